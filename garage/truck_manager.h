#pragma once
// TruckManager: brings the garage up whenever the "Truck" scene is entered.
// Init runs its steps on successive frames:
//   1. waits until the garage's root exists, then one more frame;
//   2. switches the background and game cameras off, applies the garage's
//      quality, takes the current vehicle, puts the camera on its default
//      view and opens the garage main panel;
//   3. sets the current vehicle up in the workshop;
//   4. sends TruckEnterEvent and lets the main panel enter;
//   5. runs onFinished, then starts the next vehicle's bundle download when
//      one is due.
// The manager keeps no progress between entries; each Init starts afresh
// (an Init still running is dropped).
//
// A scene singleton kept across scene switches. Frame loop only.
#include <functional>

#include "engine/routine.h"
#include "framework/architecture.h"
#include "framework/scene_singleton.h"
#include "garage/truck_config.h"

namespace Tavol::Common {

class TruckRoot;
class TruckMainPanel;

class TruckManager final : public Tavol::Framework::SceneSingleton<TruckManager> {
public:
    // The architecture the garage talks to; unset, the platform bridge's.
    static Tavol::Framework::IArchitecture* GetArchitecture();
    // The device-quality step of entering the garage (low frame rate, render
    // scale by performance level). It lives with the application's quality
    // settings, which install it; unset, the step is skipped.
    static void SetSceneQualityStep(std::function<void()> step) { sQualityStep = std::move(step); }

    void Init(std::function<void()> onFinished);

    // The garage root hands itself over when its scene starts.
    void SetTruckRoot(TruckRoot* root);
    TruckRoot* GetTruckRoot() const;
    // The vehicle shown (0 before the first set-up).
    int CurTruckId() const { return mCurTruckId; }
    // Moves the camera back to the vehicle's default view over `seconds`
    // (the camera rig puts it there at once for now) and calls onEnd when
    // the move's time is up.
    void SetDefaultView(float seconds, std::function<void()> onEnd);
    // Takes the current vehicle again after the player moved on to the next one.
    void RefreshTruckManager();
    // The garage camera's present pose: the camera target's local height and
    // depth, the camera's local Z, the target's pitch and yaw and the field
    // of view (all zero while no garage is shown).
    TruckCameraData GetCurTruckSceneCameraParamData() const;
    // The main panel's component while it is open.
    TruckMainPanel* GetTruckMainPanelScript() const;

    // The next vehicle's bundle, when it has a row and needs a download or
    // an update (on a network that allows it).
    void CheckDownloadNextCar();
    // 0 no network, 1 Wi-Fi or wired, 2 carrier data. A desktop is always on
    // a wired or wireless network; a transfer that cannot connect fails and
    // reports through the download's error.
    static int GetTruckDownloadNetState() { return 1; }

private:
    Engine::Routine IEInit(std::function<void()> onFinished);
    void SetDefaultViewImmediately();
    void InitCurTruck();

    static inline std::function<void()> sQualityStep;
    Engine::Handle<TruckRoot> mTruckRoot;
    Engine::RoutineHandle mInitRoutine{};
    bool mInitRunning = false;
    int mCurTruckId = 0;
};

}  // namespace Tavol::Common
