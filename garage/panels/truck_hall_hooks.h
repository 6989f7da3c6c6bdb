#pragma once
// What the garage's panels ask of the hall's main panel: hide and show its
// interface, fade the screen through black, show or hide its weak guide.
// The main panel installs these while it is open; a panel asks only while
// TruckManager reports the main panel open, and an unset hook is skipped
// (the black fade then runs its dark callback at once).
#include <functional>

#include "engine/anim/tween_ease.h"
#include "garage/data/truck_config.h"

namespace Tavol::Common {

struct TruckHallHooks {
    std::function<void()> HideMainUI;
    std::function<void()> ShowMainUI;
    // Fades a black layer in over `duration` after `firstDelay`, runs onDark
    // at full black, waits `delay` and fades out again, then runs onEnd.
    std::function<void(float duration, float delay, std::function<void()> onDark, std::function<void()> onEnd,
                       float firstDelay)>
        ScreenDark;
    std::function<void()> CheckAndShowWeakGuide;
    std::function<void()> HideWeakGuide;
    // Moves the garage camera to the pose over `seconds` (TruckManager's
    // camera move); unset, the camera stays and onEnd runs at once.
    std::function<void(const TruckCameraData& pose, float seconds, Engine::Ease ease, std::function<void()> onEnd)>
        TruckCameraMove;

    // Opens the bundle download tip (size, confirm, progress) for a vehicle:
    // ok starts the download, downloadingClose runs when the tip is closed
    // while the download runs (may be empty). Unset, the download starts at
    // once, as on a free network.
    std::function<void(int truckId, std::function<void()> ok, std::function<void()> downloadingClose)>
        OpenDownloadTip;

    // The garage manager's workshop: empty it, build a vehicle with all its
    // recorded steps, put the camera on the current vehicle's default view at
    // once, and bound the hall camera to a vehicle's area.
    std::function<void()> ClearTruckWorkShop;
    std::function<void(int truckId)> LoadOneVehicleByTruckId;
    std::function<void()> SetDefaultViewImmediately;
    std::function<void(int truckId)> RefreshCameraAreaData;

    static TruckHallHooks& Get();
    // Whether the garage main panel is open (TruckManager's answer).
    static bool MainPanelOpen();
    // The calls below do nothing while the main panel is closed.
    static void HideMain();
    static void ShowMain();
    static void Dark(float duration, float delay, std::function<void()> onDark, std::function<void()> onEnd,
                     float firstDelay);
    static void ShowWeakGuide();
    static void HideGuide();
    static void DownloadTip(int truckId, std::function<void()> ok, std::function<void()> downloadingClose);
    static void CameraMove(const TruckCameraData& pose, float seconds, Engine::Ease ease, std::function<void()> onEnd);
};

}  // namespace Tavol::Common
