#pragma once
// TruckMainPanel: the hall of the game, laid over the garage scene while no
// level runs. It shows the current level with the Play button, the refit
// button with the count of affordable steps (or, while a finished vehicle
// waits for its successor, the new-vehicle button), the coin, heart and
// wrench-token counters that rewards fly to, and opens the tab bar whenever
// its main UI shows. It owns the garage camera controller and follows the
// garage's flow events: a bought step's end, the delivery of a finished
// vehicle and the hand-over to the next one, the preview of another vehicle,
// dialogue scenes and the start of a level.
//
// Hand-over: delivery ends -> transit flag, finished list shown 3 s (input
// blocked) -> behind the door the workshop is cleared and the new-vehicle
// button shows -> the player taps it (the bundle downloaded first when
// needed) -> behind the door the next vehicle is loaded and drives in ->
// the lets-do-it panel -> the index advances, the main UI and the camera
// area follow the new vehicle, its arrival dialogue plays and the bundle
// after it starts downloading. The stored transit flag resumes the
// hand-over after a restart.
//
// What the hall's neighbours do on entry (the pop-up scheduler, the
// newbie-pack refresh, the win-streak check, the hall-music switch) and the
// tutorial's answer for the weak guide come through hooks the application
// installs (SetHallServices); unset, those steps are skipped.
//
// Template: TemplateRes::TRUCK_MAIN_PANEL in "common.ab"; paths below.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "garage/data/truck_config.h"
#include "puzzle/flow/level_model.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

struct StartGameEvent;
struct StoryStartEvent;
struct StoryEndEvent;
struct TruckClickEnterLevelEvent;
struct TruckConvertOldToNewEvent;
struct TruckNewVehicleDisplayEvent;
struct TruckNewVehicleDoItEvent;
struct TruckPreviewEvent;
struct TruckStepCompleteEvent;
struct TruckRefitAniEffectEndEvent;
struct TruckDeliverAniEndEvent;
class ScaleAniBtn;
class TruckCameraController;
class WidgetNewVehicleButton;

// What the hall asks of the layers above the garage.
struct TruckHallServices {
    // On every hall entry: the music switch, then the newbie-pack refresh,
    // the pop-up scheduler and the win-streak check, in that order.
    std::function<void()> onHallEnter;
    // Whether a tutorial step is complete ("1003" for the weak guide).
    std::function<bool(const std::string&)> isGuideComplete;
    // Leaving the garage for a level: the default frame rate again.
    std::function<void()> onLeaveGarage;
    // The pointing hand's data for the weak guide at the Play button.
    std::function<Tavol::Framework::UIDataPtr(ScaleAniBtn* playButton)> guideHandData;
};

class TruckMainPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr std::string_view kContentPath = "AnimatedPanel/Content";
    static constexpr std::string_view kNormalAreaPath = "AnimatedPanel/Content/NormalArea";
    static constexpr std::string_view kLevelTextPath = "AnimatedPanel/Content/NormalArea/LevelText";
    static constexpr std::string_view kPlayButtonPath = "AnimatedPanel/Content/NormalArea/btn_play";
    static constexpr std::string_view kHardIconPath = "AnimatedPanel/Content/NormalArea/btn_play/img_hard";
    static constexpr std::string_view kRefitButtonPath = "AnimatedPanel/Content/NormalArea/refitBtn";
    static constexpr std::string_view kRedPointPath = "AnimatedPanel/Content/NormalArea/refitBtn/RedPoint";
    static constexpr std::string_view kRedPointTextPath = "AnimatedPanel/Content/NormalArea/refitBtn/RedPoint/Text";
    static constexpr std::string_view kNewVehiclePath = "AnimatedPanel/Content/NormalArea/btn_newVehicleContainer";
    // The new-vehicle button widget, built into its container when the panel opens.
    static constexpr std::string_view kNewVehicleButtonPath =
        "AnimatedPanel/Content/NormalArea/btn_newVehicleContainer/widget_new_vehicle";
    static constexpr std::string_view kSettingButtonPath = "AnimatedPanel/Content/NormalArea/btn_setting";
    static constexpr std::string_view kGuideHandPath = "AnimatedPanel/Content/guideHand";
    static constexpr std::string_view kDebugAreaPath = "AnimatedPanel/Content/debugArea";
    static constexpr std::string_view kTouchCanvasPath = "AnimatedPanel/TouchCanvas";
    static constexpr std::string_view kTouchAreaPath = "AnimatedPanel/TouchCanvas/TouchArea";
    static constexpr std::string_view kDarkLayerPath = "AnimatedPanel/darkImageLayer";
    static constexpr std::string_view kWrenchWidgetPath = "AnimatedPanel/Content/NormalArea/weight_items/widget_wrench_token";
    static constexpr std::string_view kLevelKey = "level";
    static constexpr std::string_view kPlayKey = "truck_main_play";
    static constexpr std::string_view kClickSound = "common/sound/btn_click.mp3";

    static Tavol::Framework::IArchitecture* GetArchitecture();
    // Makes the panel and its counters known to templates (idempotent).
    static void RegisterTypes();
    static void SetHallServices(TruckHallServices services) { sServices = std::move(services); }
    static const TruckHallServices& HallServices() { return sServices; }
    // "Level N" in the current language.
    static std::string LevelLabel(int levelNumber);

    void Enter();
    void Exit();
    void ShowMainUI();
    void HideMainUI();
    void OpenTruckRefitPanel(TruckRefitPanelOpenType openType);
    void InitCameraController(Engine::Transform* cameraTarget, Engine::Camera* camera, int truckId);
    void CheckAndShowWeakGuide();
    void HideWeakGuide();
    void RefreshHardIcon();
    void RefreshRedPoint();
    void SwitchBtnTransitionState(bool value);
    void SetTouchCanvasState(bool state);
    void ScreenDark(float duration, float delay, std::function<void()> darkCallback, std::function<void()> endCallback,
                    float firstDelay);
    void SwitchBtnView(bool isShow);
    void OnSettingClick();
    void OnEnterGameButtonClick();
    void OnRefitButtonClick();

    // --- Exposed parts and state (tutorial, tests) ---
    ScaleAniBtn* LevelBtn() const { return enterGameBtn; }
    ScaleAniBtn* RefitBtn() const { return refitBtn; }
    TruckCameraController* GetCameraController() const { return truckCameraController; }
    bool HasEntered() const { return mEntered; }
    bool IsContentShown() const;
    bool IsNewVehicleButtonShown() const;
    // The new-vehicle button in btn_newVehicleContainer (null before the
    // panel first opened, or when its template is missing).
    WidgetNewVehicleButton* NewVehicleButton() const { return mNewVehicleButton; }
    int RedPointCount() const { return mRedPointCount; }
    EnterGameType GetEnterGameType() const { return mEnterGameType; }
    bool IsDoorRunning() const { return mDoorRunning; }
    // How often the refit panel was asked for, and the last open type.
    int RefitPanelOpenCount() const { return mRefitOpenCount; }
    TruckRefitPanelOpenType LastRefitPanelOpenType() const { return mLastRefitOpenType; }

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
    void OnBeforeDestroy() override;

private:
    void FindParts();
    void BuildNewVehicleButton();
    void RefreshLevelLabel();
    void ChangeSceneAndBeginNutsGame();
    void CloseDoor(std::function<void()> whenDown);
    void OpenDoor();
    void InstallHooks();
    void Unsubscribe();
    void ChangeBlock(int delta);

    void OnTruckClickEnterLevel(const TruckClickEnterLevelEvent& e);
    void OnTruckConvertOldToNew(const TruckConvertOldToNewEvent& e);
    void OnTruckNewVehicleDisplay(const TruckNewVehicleDisplayEvent& e);
    void OnTruckNewVehicleDoIt(const TruckNewVehicleDoItEvent& e);
    void OnTruckPreview(const TruckPreviewEvent& e);
    void OnTruckStepComplete(const TruckStepCompleteEvent& e);
    void OnTruckRefitAniEffectEnd(const TruckRefitAniEffectEndEvent& e);
    void OnTruckDeliverAniEnd(const TruckDeliverAniEndEvent& e);
    void OnStoryStart(const StoryStartEvent& e);
    void OnStoryEnd(const StoryEndEvent& e);

    static inline TruckHallServices sServices;

    Engine::GameObject* content = nullptr;
    Engine::Text* text_level = nullptr;
    Engine::Image* darkImageLayer = nullptr;
    Engine::GameObject* touchCanvas = nullptr;
    ScaleAniBtn* enterGameBtn = nullptr;
    ScaleAniBtn* refitBtn = nullptr;
    Engine::GameObject* btn_newVehicleContainer = nullptr;
    TruckCameraController* truckCameraController = nullptr;
    Engine::GameObject* img_hard = nullptr;
    EnterGameType mEnterGameType = EnterGameType::HallPlay;
    Engine::GameObject* normalAreaGo = nullptr;
    Engine::GameObject* redPointGo = nullptr;
    Engine::Text* redPintTMPText = nullptr;
    Engine::GameObject* guideHandGo = nullptr;
    Engine::GameObject* debugAreaGo = nullptr;
    WidgetNewVehicleButton* mNewVehicleButton = nullptr;

    bool mEntered = false;
    bool mOpen = false;
    bool mDoorRunning = false;
    bool mLevelStarted = false;
    bool mBannerBlocked = false;
    int mRedPointCount = 0;
    int mRefitOpenCount = 0;
    TruckRefitPanelOpenType mLastRefitOpenType = TruckRefitPanelOpenType::Unknown;
    Engine::Subscription mPlayClick;
    Engine::Subscription mRefitClick;
    Engine::Subscription mSettingClick;
    std::vector<Tavol::Framework::UnRegisterHandle> mHandles;
    int mEnterTimer = 0;
};

}  // namespace Tavol::Common
