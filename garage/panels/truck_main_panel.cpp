/*
 * Runs the garage hall: it shows the hall's buttons and labels, starts a level from the Play
 * button, and walks the player from a finished vehicle to the next one. OnOpen hides the hall,
 * subscribes to clicks and events and fills TruckHallHooks; Enter later brings the hall back
 * through ShowMainUI, and OnClose undoes what OnOpen set up. Most scene changes happen in a
 * callback run behind the closed roller door, which is opened again afterwards. Those callbacks
 * hold an Engine::Handle and look the panel up again, because it can be gone by the time they run.
 * Whether the refit or the new-vehicle button shows depends on the transiting flag, which is
 * written by commands and read by queries.
 */
#include "garage/panels/truck_main_panel.h"

#include <cmath>
#include <memory>
#include <mutex>

#include "engine/ui/pointer_events.h"
#include "engine/scene/prefab.h"
#include "engine/platform/time.h"
#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "framework/timer_manager.h"
#include "garage/panels/garage_panel_types.h"
#include "garage/panels/prop_count_widget.h"
#include "garage/data/story_func.h"
#include "garage/view/truck.h"
#include "garage/view/truck_camera_controller.h"
#include "garage/data/truck_commands.h"
#include "garage/panels/truck_download_tip_panel.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_guard.h"
#include "garage/panels/truck_hall_hooks.h"
#include "garage/view/truck_manager.h"
#include "garage/panels/truck_preview_panel.h"
#include "garage/data/truck_queries.h"
#include "garage/panels/truck_refit_panel.h"
#include "garage/view/truck_root.h"
#include "garage/panels/widget_new_vehicle_button.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_queries.h"
#include "resources/audio/audio_kit.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "resources/scene_manager_instance.h"
#include "resources/template_asset.h"
#include "services/ad_commands.h"
#include "services/ad_sdk.h"
#include "services/ta_events.h"
#include "ui/camera_controller.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

namespace {

// The clip name is copied into a std::string for the call; the sound comes from the same
// "common.ab" bundle as the panels.
void ClickSound() { Tavol::Framework::Audio::AudioKit::PlaySound(std::string(TruckMainPanel::kClickSound), "common.ab"); }

// The option is 0 for a step without a choice and counts from 1 otherwise; the callers do that
// conversion, not this helper.
void TrackModifyDone(int truckstep, bool isChosen, int option) {
    TruckModifyDoneTAEvent event;
    event.truckstep = truckstep;
    event.isChosen = isChosen;
    event.truckstep_option = option;
    event.Track();
}

// The vehicle's name from its region row; empty for an unknown vehicle.
std::string VehicleName(int truckId) {
    TruckFunc* func = TruckFunc::Instance();
    const TruckRegionConfigData* row = func ? func->GetTruckRegionDataFromExcel(truckId) : nullptr;
    return row ? row->name : std::string();
}

// Gives null both when the path leads nowhere and when the node lacks the component, so one null
// test at the caller covers both.
template <class T>
T* At(Engine::GameObject& root, std::string_view path) {
    Engine::GameObject* node = root.Find(path);
    return node ? node->GetComponent<T>() : nullptr;
}

}  // namespace

// The result can be null, so the methods here test it before sending a query or command.
Tavol::Framework::IArchitecture* TruckMainPanel::GetArchitecture() { return Tavol::Framework::ArchitectureLocator::Get(); }

// The once_flag makes repeated calls harmless: the registrations run a single time per process.
// The readers for TruckMainPanel and TruckCameraController are empty because neither takes
// properties from the template; FindParts looks the parts up by path instead.
void TruckMainPanel::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        RegisterPropCountWidgetType();
        RegisterGaragePanelTypes();
        TruckDownLoadTipPanel::RegisterTypes();
        Engine::RegisterComponentType<TruckMainPanel>("TruckMainPanel", [](TruckMainPanel&, Engine::PropertyReader&) {});
        Engine::RegisterComponentType<TruckCameraController>("TruckCameraController",
                                                             [](TruckCameraController&, Engine::PropertyReader&) {});
    });
}

// Joins the translated word and the number, so level 7 without a translation reads "Level 7".
std::string TruckMainPanel::LevelLabel(int levelNumber) {
    std::string word = Tavol::Framework::Localization::GetString(std::string(kLevelKey));
    // A missing translation shows up either as an empty string or as the key itself; both fall
    // back to the English word, so the player does not see a raw key.
    if (word.empty() || word == kLevelKey) word = "Level";
    return word + " " + std::to_string(levelNumber);
}

// --- Open and close ------------------------------------------------------------

void TruckMainPanel::FindParts() {
    // Paths are resolved once, from OnInit, and the pointers kept. Any of them may stay null,
    // which is why later methods test a part before using it.
    Engine::GameObject& self = GetGameObject();
    content = self.Find(kContentPath);
    text_level = At<Engine::Text>(self, kLevelTextPath);
    darkImageLayer = At<Engine::Image>(self, kDarkLayerPath);
    touchCanvas = self.Find(kTouchCanvasPath);
    enterGameBtn = At<ScaleAniBtn>(self, kPlayButtonPath);
    refitBtn = At<ScaleAniBtn>(self, kRefitButtonPath);
    btn_newVehicleContainer = self.Find(kNewVehiclePath);
    img_hard = self.Find(kHardIconPath);
    normalAreaGo = self.Find(kNormalAreaPath);
    redPointGo = self.Find(kRedPointPath);
    redPintTMPText = At<Engine::Text>(self, kRedPointTextPath);
    guideHandGo = self.Find(kGuideHandPath);
    debugAreaGo = self.Find(kDebugAreaPath);
    truckCameraController = self.GetComponent<TruckCameraController>();
    // The controller is created here when the template does not carry one, so the touch area below
    // can be set without another null test.
    if (!truckCameraController) truckCameraController = self.AddComponent<TruckCameraController>();
    // A touch area that is already assigned wins; the path lookup only fills an empty one.
    if (!truckCameraController->event_cameraTouchArea) {
        truckCameraController->event_cameraTouchArea = At<Engine::EventTrigger>(self, kTouchAreaPath);
    }
    // A lacking part is logged and nothing more: the hall still opens, with the features that
    // depend on that part doing nothing.
    if (!content || !enterGameBtn || !refitBtn || !normalAreaGo) {
        LogUtils::LogError("TruckMainPanel: the template lacks part of the hall (content, Play or refit button)");
    }
}

// Templates do not nest, so the hall's new-vehicle button is its own
// template, built into the container once per panel. It stays inactive with
// the container until a finished vehicle waits, and then handles its taps and
// the next vehicle's download by itself.
void TruckMainPanel::BuildNewVehicleButton() {
    // OnOpen calls this on every opening, so an existing button ends it here. Without the
    // container there is nowhere to build it.
    if (mNewVehicleButton || !btn_newVehicleContainer) return;
    Engine::GameObject* widget = Tavol::Framework::InstantiateTemplate(TemplateRes::WIDGET_NEW_VEHICLE_BUTTON,
                                                                       "common.ab", btn_newVehicleContainer);
    mNewVehicleButton = widget ? widget->GetComponent<WidgetNewVehicleButton>() : nullptr;
    // The half-built widget is destroyed and the pointer stays null, so the next opening tries
    // again without leaving a dead copy in the container.
    if (!mNewVehicleButton) {
        LogUtils::LogError("TruckMainPanel: the new-vehicle button could not be built; a finished vehicle cannot be "
                           "replaced from the hall");
        if (widget) Engine::Destroy(widget);
    }
}

void TruckMainPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    FindParts();
    // The template's own label stays unless a real translation exists; an empty result or the key
    // itself does not count as one.
    const std::string play = Tavol::Framework::Localization::GetString(std::string(kPlayKey));
    Engine::Text* label = At<Engine::Text>(GetGameObject(), std::string(kPlayButtonPath) + "/Label");
    if (label && !play.empty() && play != kPlayKey) label->SetText(play);
}

// Leaves the hall hidden. The buttons are wired here, but the content appears only with a later
// ShowMainUI, normally from the timer that Enter starts.
void TruckMainPanel::OnOpen(const Tavol::Framework::UIDataPtr&) {
    // Clears leftovers first, so that opening twice without a close does not deliver each click
    // and event twice.
    Unsubscribe();
    mOpen = true;
    mDoorRunning = false;
    // Paired with the false in OnClose, so multi-touch is on only while the hall is open.
    GameFunc::Instance().SetGameMultiTouchEnabled(true);
    HideMainUI();
    if (enterGameBtn) mPlayClick = enterGameBtn->onClick.Add([this] { OnEnterGameButtonClick(); });
    if (refitBtn) mRefitClick = refitBtn->onClick.Add([this] { OnRefitButtonClick(); });
    if (auto* setting = At<ScaleAniBtn>(GetGameObject(), kSettingButtonPath)) {
        mSettingClick = setting->onClick.Add([this] { OnSettingClick(); });
    }
    BuildNewVehicleButton();
    RefreshLevelLabel();
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        // The handles are collected in mHandles so that Unsubscribe can drop every event
        // registration with one clear.
        mHandles.push_back(architecture->RegisterEvent<TruckClickEnterLevelEvent>(this, &TruckMainPanel::OnTruckClickEnterLevel));
        mHandles.push_back(architecture->RegisterEvent<TruckConvertOldToNewEvent>(this, &TruckMainPanel::OnTruckConvertOldToNew));
        mHandles.push_back(architecture->RegisterEvent<TruckNewVehicleDisplayEvent>(this, &TruckMainPanel::OnTruckNewVehicleDisplay));
        mHandles.push_back(architecture->RegisterEvent<TruckNewVehicleDoItEvent>(this, &TruckMainPanel::OnTruckNewVehicleDoIt));
        mHandles.push_back(architecture->RegisterEvent<TruckPreviewEvent>(this, &TruckMainPanel::OnTruckPreview));
        mHandles.push_back(architecture->RegisterEvent<TruckStepCompleteEvent>(this, &TruckMainPanel::OnTruckStepComplete));
        mHandles.push_back(architecture->RegisterEvent<TruckRefitAniEffectEndEvent>(this, &TruckMainPanel::OnTruckRefitAniEffectEnd));
        mHandles.push_back(architecture->RegisterEvent<TruckDeliverAniEndEvent>(this, &TruckMainPanel::OnTruckDeliverAniEnd));
        mHandles.push_back(architecture->RegisterEvent<StoryStartEvent>(this, &TruckMainPanel::OnStoryStart));
        mHandles.push_back(architecture->RegisterEvent<StoryEndEvent>(this, &TruckMainPanel::OnStoryEnd));
        // This flag is how ChangeSceneAndBeginNutsGame learns that a level really began. The
        // lambda holds this directly, so its handle must go before the panel does; OnClose and
        // OnBeforeDestroy both clear mHandles.
        mHandles.push_back(architecture->RegisterEvent<StartGameEvent>([this](const StartGameEvent&) { mLevelStarted = true; }));
    }
    if (debugAreaGo) debugAreaGo->SetActive(false);
    // Has to follow HideMainUI, which closes the guide hand again.
    CheckAndShowWeakGuide();
    InstallHooks();
    // Adds one to a shared block count. mBannerBlocked remembers that this panel did so, which
    // keeps the count balanced: a second OnOpen does not add another, and OnClose takes away one
    // only if one was added.
    if (AdSdk* ads = AdSdk::Instance(); ads && !mBannerBlocked) {
        Tavol::Framework::IArchitecture* architecture = GetArchitecture();
        ads->ChangeBlockBannerAdCount(1, architecture && architecture->SendQuery(CheckPlayBannerAds{}));
        mBannerBlocked = true;
    }
    // Resets the entry type for the plain Play button; OnTruckClickEnterLevel overwrites it when
    // the level is entered from elsewhere.
    mEnterGameType = EnterGameType::HallPlay;
}

// Fills the shared hook table so other garage code can drive the hall without holding a pointer to
// it. The hooks that need the panel capture a handle and do nothing once it is gone; the ones that
// need only TruckManager or UIKit capture nothing.
void TruckMainPanel::InstallHooks() {
    Engine::Handle<TruckMainPanel> self(this);
    TruckHallHooks& hooks = TruckHallHooks::Get();
    hooks.HideMainUI = [self] { if (auto* p = self.Get()) p->HideMainUI(); };
    hooks.ShowMainUI = [self] { if (auto* p = self.Get()) p->ShowMainUI(); };
    hooks.ScreenDark = [self](float duration, float delay, std::function<void()> onDark, std::function<void()> onEnd,
                              float firstDelay) {
        if (auto* p = self.Get()) {
            p->ScreenDark(duration, delay, std::move(onDark), std::move(onEnd), firstDelay);
        } else {
            // Callers continue their flow inside these callbacks, so both still run, in the same
            // order, when there is no panel to darken.
            if (onDark) onDark();
            if (onEnd) onEnd();
        }
    };
    hooks.CheckAndShowWeakGuide = [self] { if (auto* p = self.Get()) p->CheckAndShowWeakGuide(); };
    hooks.HideWeakGuide = [self] { if (auto* p = self.Get()) p->HideWeakGuide(); };
    hooks.TruckCameraMove = [](const TruckCameraData& pose, float seconds, Engine::Ease ease, std::function<void()> onEnd) {
        if (TruckManager* manager = TruckManager::Instance()) {
            manager->TruckCameraMove(pose, seconds, ease, std::move(onEnd));
        } else if (onEnd) {
            // Without a manager the camera does not move, but the caller's next step still has to
            // run.
            onEnd();
        }
    };
    hooks.OpenDownloadTip = [](int truckId, std::function<void()> ok, std::function<void()> downloadingClose) {
        auto data = std::make_shared<TruckDownloadTipPanelData>(truckId, std::move(ok), nullptr, std::move(downloadingClose));
        UIKit::OpenPanel(TemplateRes::TRUCK_RESOURCE_DOWNLOADPANEL, UILevel::PopUI, PanelOpenAction::Scale, "common.ab",
                         data);
    };
    hooks.ClearTruckWorkShop = [] {
        if (TruckManager* manager = TruckManager::Instance()) manager->ClearTruckWorkShop();
    };
    hooks.LoadOneVehicleByTruckId = [](int truckId) {
        if (TruckManager* manager = TruckManager::Instance()) manager->LoadOneVehicleByTruckId(truckId);
    };
    hooks.SetDefaultViewImmediately = [] {
        if (TruckManager* manager = TruckManager::Instance()) manager->SetDefaultViewImmediately();
    };
    // Refreshes the area limits for the given vehicle and then the circling state, both for the
    // same truckId, so the camera does not mix the data of two vehicles.
    hooks.RefreshCameraAreaData = [self](int truckId) {
        TruckMainPanel* panel = self.Get();
        if (!panel || !panel->truckCameraController) return;
        panel->truckCameraController->RefreshCameraAreaData(truckId);
        if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
            panel->truckCameraController->SetCameraDoCircleState(
                architecture->SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(truckId)));
        }
    };
}

// Can be called repeatedly: empty subscriptions and an empty list are simply cleared again.
// OnOpen, OnClose and OnBeforeDestroy all rely on that.
void TruckMainPanel::Unsubscribe() {
    mHandles.clear();
    mPlayClick = {};
    mRefitClick = {};
    mSettingClick = {};
    // An id above 0 means the timer from Enter is still pending; its callback sets the id to 0
    // when it fires. Removing it keeps a closed hall from being shown late.
    if (mEnterTimer > 0) {
        if (auto* timers = Tavol::Framework::TimerManager::Instance()) timers->Remove(mEnterTimer);
        mEnterTimer = 0;
    }
}

void TruckMainPanel::OnClose() {
    // Cleared first, so that a timer or refit callback arriving during the close sees a closed
    // hall and does not call ShowMainUI.
    mOpen = false;
    Unsubscribe();
    GameFunc::Instance().SetGameMultiTouchEnabled(false);
    HideWeakGuide();
    // Empties the whole table, including the hooks that do not use the panel. Callers must
    // therefore expect empty functions while no hall is open.
    TruckHallHooks::Get() = {};
    if (mBannerBlocked) {
        // The flag drops even when the ad service is no longer there, so a later opening starts
        // from a clean state.
        mBannerBlocked = false;
        if (AdSdk* ads = AdSdk::Instance()) {
            Tavol::Framework::IArchitecture* architecture = GetArchitecture();
            ads->ChangeBlockBannerAdCount(-1, architecture && architecture->SendQuery(CheckPlayBannerAds{}));
        }
    }
    UIPanel::OnClose();
}

void TruckMainPanel::OnBeforeDestroy() {
    // Covers destruction without a prior close; otherwise multi-touch, the hooks and the banner
    // count would stay as OnOpen set them. When OnClose has already run, mOpen is false and it is
    // not repeated.
    if (mOpen) OnClose();
    Unsubscribe();
    UIPanel::OnBeforeDestroy();
}

// --- Entering the hall -----------------------------------------------------------

void TruckMainPanel::Enter() {
    // Shows the hall after a delay instead of at once: 3000 ms when the current vehicle still has
    // to drive in, else about one frame.
    mEntered = true;
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    const bool needEnter = architecture && architecture->SendQuery(TruckDataQueryNeedEnterTruck(architecture->SendQuery(GetCurTruckIndexQuery{})));
    // The frame time in whole milliseconds, but at least 1: a frame of 0.0167 s gives 16, and one
    // of 0.0005 s would truncate to 0 and is raised to 1.
    const int delay = needEnter ? 3000 : std::max(1, static_cast<int>(Engine::Time::DeltaTime() * 1000.0f));
    Engine::Handle<TruckMainPanel> self(this);
    auto fire = [self, needEnter] {
        TruckMainPanel* panel = self.Get();
        // The panel may have been destroyed or closed while the timer ran; in both cases the hall
        // must stay hidden.
        if (!panel || !panel->mOpen) return;
        panel->mEnterTimer = 0;
        if (needEnter) {
            Tavol::Framework::IArchitecture* a = GetArchitecture();
            TruckFunc* func = TruckFunc::Instance();
            const int current = a ? a->SendQuery(GetCurTruckIndexQuery{}) : 1;
            const TruckRegionConfigData* row = func ? func->GetTruckRegionDataFromExcel(current) : nullptr;
            // The dialogue after the drive-in shows the hall when it ends (and
            // the garage shows it when that dialogue cannot open). Without a
            // vehicle to drive in no dialogue follows.
            TruckManager* manager = TruckManager::Instance();
            // All the conditions are needed for a dialogue to follow. If the row, its storyId or
            // the vehicle is missing, no StoryEndEvent would bring the hall back, so the code goes
            // on to ShowMainUI.
            if (row && !row->storyId.empty() && manager && manager->CurTruck()) return;
        }
        panel->ShowMainUI();
    };
    if (auto* timers = Tavol::Framework::TimerManager::Instance()) {
        // The id is kept so that Unsubscribe can cancel the wait. Without a timer manager the hall
        // is shown immediately.
        mEnterTimer = timers->SetTimeout([fire](const Tavol::Framework::TimerArgs&) { fire(); }, this, delay);
    } else {
        fire();
    }
    Tavol::Framework::Audio::AudioKit::PlayMusic(AudioRes::BG_MUSIC, "", true, {}, {}, true);
    // The service call is wrapped in TruckGuard under its own label and comes last, after the
    // timer and music are already set up.
    if (sServices.onHallEnter) TruckGuard("TruckMainPanel hall entry", [] { sServices.onHallEnter(); });
}

void TruckMainPanel::Exit() {
    HideMainUI();
    Tavol::Framework::Audio::AudioKit::StopMusic();
}

bool TruckMainPanel::IsContentShown() const { return content && content->ActiveSelf(); }

bool TruckMainPanel::IsNewVehicleButtonShown() const {
    return btn_newVehicleContainer && btn_newVehicleContainer->ActiveSelf();
}

// Falls back to level 1 when there is no architecture to ask.
void TruckMainPanel::RefreshLevelLabel() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    const int level = architecture ? architecture->SendQuery(GetCurLevelNumberQuery{}) : 1;
    if (text_level) text_level->SetText(LevelLabel(level));
}

// Brings the hall back and recomputes everything that may have changed while it was hidden: label,
// hard icon, red point, guide hand, camera and the button pair. It may be called when the hall is
// already visible.
void TruckMainPanel::ShowMainUI() {
    if (content) content->SetActive(true);
    RefreshLevelLabel();
    RefreshHardIcon();
    RefreshRedPoint();
    CheckAndShowWeakGuide();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    // The steps above cope with a missing architecture by themselves; what follows needs one for
    // its queries.
    if (!architecture) return;
    if (truckCameraController) {
        truckCameraController->SetCameraDoCircleState(architecture->SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(-1)));
    }
    // A running changeover shows the new-vehicle button. If none is recorded but the current
    // vehicle has all its steps done and is not the last, the changeover is recorded here and the
    // button shown as well. In other cases the buttons are left as they are; only
    // OnTruckNewVehicleDoIt switches them back.
    if (architecture->SendQuery(TruckDataQueryIsTruckTransiting{})) {
        SwitchBtnTransitionState(true);
    } else if (!architecture->SendQuery(TruckDataQueryIsLastTruck{}) &&
               architecture->SendQuery(TruckDataQueryIsCurTruckIsAllStepRefitCompleted{})) {
        architecture->SendCommand(SetIsTruckTransitingCommand(true));
        SwitchBtnTransitionState(true);
    }
    // Checked first because ShowMainUI can run several times in a row, and one tab bar is enough.
    if (!UIKit::GetPanel(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL)) {
        UIKit::OpenPanel(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL, UILevel::NavigationPanel, PanelOpenAction::Normal,
                         "common.ab");
    }
}

// The reverse of ShowMainUI for the content, guide hand and tab bar. It leaves the transiting flag
// and the button pair alone, so the next ShowMainUI finds them unchanged.
void TruckMainPanel::HideMainUI() {
    if (content) content->SetActive(false);
    HideWeakGuide();
    if (UIKit::GetPanel(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL)) UIKit::ClosePanel(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL);
}

void TruckMainPanel::RefreshHardIcon() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!img_hard || !architecture) return;
    const int level = architecture->SendQuery(GetCurLevelNumberQuery{});
    // Difficulty 0 hides the icon; 1 and above show it.
    img_hard->SetActive(architecture->SendQuery(GetCurPlanTbLevelDifficultyLevelDifficulty(level)) > 0);
}

// Counts the refits now possible and shows the number; with a count of 0 the point is hidden and
// its old text left in place, since nobody sees it. The template's own guide hand is switched off
// here in either case.
void TruckMainPanel::RefreshRedPoint() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    mRedPointCount = architecture ? architecture->SendQuery(TruckDataQueryGetCurCanRefitCount(false)) : 0;
    if (redPointGo) redPointGo->SetActive(mRedPointCount > 0);
    if (redPintTMPText && mRedPointCount > 0) redPintTMPText->SetText(std::to_string(mRedPointCount));
    if (guideHandGo) guideHandGo->SetActive(false);
}

// The hand shows only on level 1 with guide "1003" complete; otherwise an open one is closed.
// Without an architecture the level counts as 0, which also hides it.
void TruckMainPanel::CheckAndShowWeakGuide() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    const int level = architecture ? architecture->SendQuery(GetCurLevelNumberQuery{}) : 0;
    const bool guideDone = sServices.isGuideComplete && sServices.isGuideComplete("1003");
    if (level == 1 && guideDone) {
        // OnOpen and ShowMainUI both call this, so a hand that is already up is kept rather than
        // opened again.
        if (UIKit::GetPanel(TemplateRes::COMMON_GUIDE_HAND_PANEL)) return;
        UIKit::OpenPanel(TemplateRes::COMMON_GUIDE_HAND_PANEL, UILevel::GuideHand, PanelOpenAction::Normal, "common.ab",
                         sServices.guideHandData ? sServices.guideHandData(enterGameBtn) : nullptr);
        return;
    }
    HideWeakGuide();
}

void TruckMainPanel::HideWeakGuide() {
    if (UIKit::GetPanel(TemplateRes::COMMON_GUIDE_HAND_PANEL)) UIKit::ClosePanel(TemplateRes::COMMON_GUIDE_HAND_PANEL);
}

// The two buttons exclude each other: true shows the new-vehicle button and hides refit, false
// does the opposite.
void TruckMainPanel::SwitchBtnTransitionState(bool value) {
    if (btn_newVehicleContainer) btn_newVehicleContainer->SetActive(value);
    if (refitBtn) refitBtn->GetGameObject().SetActive(!value);
}

void TruckMainPanel::SetTouchCanvasState(bool state) {
    if (touchCanvas) touchCanvas->SetActive(state);
}

void TruckMainPanel::SwitchBtnView(bool isShow) {
    LogUtils::Log(std::string("SwitchBtn:::") + (isShow ? "True" : "False"));
    if (!normalAreaGo) return;
    // Switches the children, not the area itself. The area and its TouchArea child are then forced
    // on, so hiding the buttons with false still leaves TouchArea active.
    for (size_t i = 0; i < normalAreaGo->ChildCount(); ++i) normalAreaGo->Child(i)->SetActive(isShow);
    normalAreaGo->SetActive(true);
    if (Engine::GameObject* area = normalAreaGo->Find("TouchArea")) area->SetActive(true);
}

void TruckMainPanel::InitCameraController(Engine::Transform* cameraTarget, Engine::Camera* camera, int truckId) {
    if (!truckCameraController) return;
    truckCameraController->Init(cameraTarget, camera);
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    // A negative id stands for the current vehicle: with -1 and a current index of 3, the area
    // data of vehicle 3 is loaded.
    const int id = truckId < 0 && architecture ? architecture->SendQuery(GetCurTruckIndexQuery{}) : truckId;
    truckCameraController->RefreshCameraAreaData(id);
    if (architecture) {
        truckCameraController->SetCameraDoCircleState(architecture->SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(-1)));
    }
}

// Fades to black, runs darkCallback, waits, fades back and runs endCallback. With duration 0.5,
// delay 1 and firstDelay 0.2, the screen is black at 0.7 s, starts to clear at 1.7 s and is clear
// at 2.2 s.
void TruckMainPanel::ScreenDark(float duration, float delay, std::function<void()> darkCallback,
                                std::function<void()> endCallback, float firstDelay) {
    // Without the layer there is nothing to fade, but callers put their next steps in the
    // callbacks, so both run at once and in order.
    if (!darkImageLayer) {
        if (darkCallback) darkCallback();
        if (endCallback) endCallback();
        return;
    }
    Engine::Image* layer = darkImageLayer;
    layer->GetGameObject().SetActive(true);
    // Starts from transparent whatever alpha the layer was left with, so the fade does not begin
    // with a jump.
    layer->SetAlpha(0.0f);
    Engine::Handle<Engine::Image> handle(layer);
    Engine::Tweens::Fade(Engine::FadableOf(layer), 1.0f, duration)
        .SetEase(Engine::Ease::Linear)
        .SetDelay(firstDelay)
        .SetLink(layer)
        .OnComplete([handle, duration, delay, darkCallback = std::move(darkCallback),
                     endCallback = std::move(endCallback)]() mutable {
            // Scene changes belong in this callback, while the picture is fully covered. It may
            // destroy the layer, which is why the handle is read only afterwards.
            if (darkCallback) TruckGuard("ScreenDark", [&] { darkCallback(); });
            Engine::Image* image = handle.Get();
            if (!image) {
                if (endCallback) endCallback();
                return;
            }
            // endCallback is moved on into this second tween, which is why the outer lambda has to
            // be mutable.
            Engine::Tweens::Fade(Engine::FadableOf(image), 0.0f, duration)
                .SetEase(Engine::Ease::Linear)
                .SetDelay(delay)
                .SetLink(image)
                .OnComplete([handle, endCallback = std::move(endCallback)] {
                    // Switches the layer off again before endCallback runs, so the callback
                    // already finds the screen uncovered.
                    if (Engine::Image* done = handle.Get()) done->GetGameObject().SetActive(false);
                    if (endCallback) TruckGuard("ScreenDark end", [&] { endCallback(); });
                });
        });
}

// --- Buttons -----------------------------------------------------------------------

void TruckMainPanel::OnSettingClick() {
    ClickSound();
    UIKit::OpenPanel(TemplateRes::SETTING_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab");
}

// Without a door the callback runs immediately, inside this call. Callers must therefore finish
// setting their own state before they call.
void TruckMainPanel::CloseDoor(std::function<void()> whenDown) {
    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    if (root && root->RollerDoor) {
        root->RollerDoor->Close(std::move(whenDown));
    } else if (whenDown) {
        whenDown();
    }
}

void TruckMainPanel::OpenDoor() {
    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    if (root && root->RollerDoor) root->RollerDoor->Open({});
}

// Checks in order: a door already moving, then hearts, then the door is started. Every way into a
// level from this panel passes through here.
void TruckMainPanel::OnEnterGameButtonClick() {
    ClickSound();
    // The door is already on its way down for the first tap.
    if (mDoorRunning) return;
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    GameDataModel* data = architecture ? architecture->GetModel<GameDataModel>() : nullptr;
    // Either a heart in stock or the unlimited state is enough: 0 hearts with the unlimited state
    // still plays. A missing data model counts as no heart and leads to the add-heart panel.
    const bool hasHeart = data && (data->GetPropCount(PropID::HeartId) > 0 || data->IsNoLimitHeartState);
    if (!hasHeart) {
        UIKit::OpenPanel(TemplateRes::ADD_HEART_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab");
        return;
    }
    // Set before CloseDoor, because the callback can run within that call and the load step clears
    // the flag; setting it afterwards would block all later taps.
    mDoorRunning = true;
    Engine::Handle<TruckMainPanel> self(this);
    CloseDoor([self] {
        if (TruckMainPanel* panel = self.Get()) panel->ChangeSceneAndBeginNutsGame();
    });
}

void TruckMainPanel::ChangeSceneAndBeginNutsGame() {
    // The refit panel goes first: its CloseCallback calls ShowMainUI, which opens the tab bar, so
    // the tab bar has to be closed second.
    if (UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL)) UIKit::ClosePanel(TemplateRes::TRUCK_REFIT_PANEL);
    if (UIKit::GetPanel(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL)) {
        UIKit::ClosePanel(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL, false, false);
    }
    // Copied now because the load callback may run after the panel is gone, and it still needs the
    // type for GameStartCommand.
    const EnterGameType enterType = mEnterGameType;
    Engine::Handle<TruckMainPanel> self(this);
    auto whenLoaded = [self, enterType] {
        if (CameraController* cameras = CameraController::Instance()) {
            if (Engine::Camera* bg = cameras->BgCamera.Get()) bg->SetEnabled(true);
            if (Engine::Camera* game = cameras->GameCamera.Get()) game->SetEnabled(true);
        }
        // The level is built over the garage, which stays loaded: its camera
        // must not cover the level.
        if (TruckManager* manager = TruckManager::Instance()) {
            if (Engine::Camera* camera = manager->TruckCamera()) camera->SetEnabled(false);
        }
        TruckMainPanel* panel = self.Get();
        if (panel) {
            panel->mDoorRunning = false;
            // Cleared directly before the command, so that a true value afterwards can only come
            // from this start.
            panel->mLevelStarted = false;
        }
        if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
            architecture->SendCommand(GameStartCommand(static_cast<int>(enterType), static_cast<int>(GameMode::Normal)));
        }
        Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
        // The panel is looked up again because the command may have destroyed it. If it is still
        // there and no StartGameEvent has arrived by the time the command returns, the start
        // counts as failed.
        if ((panel = self.Get()) && !panel->mLevelStarted) {
            // No level came of it (its data could not be had): the player
            // stays in the garage instead of facing an empty screen.
            LogUtils::LogError("TruckMainPanel: the level did not start; back to the garage");
            // Puts the three cameras back as they were for the garage: level cameras off, truck
            // camera on. Then the door opens on the hall, which was not closed.
            if (CameraController* cameras = CameraController::Instance()) {
                if (Engine::Camera* bg = cameras->BgCamera.Get()) bg->SetEnabled(false);
                if (Engine::Camera* game = cameras->GameCamera.Get()) game->SetEnabled(false);
            }
            if (TruckManager* manager = TruckManager::Instance()) {
                if (Engine::Camera* camera = manager->TruckCamera()) camera->SetEnabled(true);
            }
            if (root && root->RollerDoor) root->RollerDoor->Open({});
            return;
        }
        // On success the garage is left and the hall closed while the door still covers the view;
        // opening the door comes last and reveals the level.
        if (sServices.onLeaveGarage) sServices.onLeaveGarage();
        if (panel) panel->CloseSelf(true);
        if (root && root->RollerDoor) root->RollerDoor->Open({});
    };
    if (SceneManagerInstance* scenes = SceneManagerInstance::Instance()) {
        scenes->SwitchSceneAsync("Game", whenLoaded);
    } else {
        whenLoaded();
    }
}

// Hides the hall and opens the refit list over it. If the list is already open nothing happens,
// and neither the open count nor the last type changes.
void TruckMainPanel::OpenTruckRefitPanel(TruckRefitPanelOpenType openType) {
    if (UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL)) return;
    ++mRefitOpenCount;
    mLastRefitOpenType = openType;
    HideMainUI();
    auto data = std::make_shared<TruckRefitPanelData>();
    Engine::Handle<TruckMainPanel> self(this);
    data->CloseCallback = [self] {
        // Closing the list brings the hall back, but only while the hall is open; after a close
        // the callback must not reopen the tab bar.
        if (TruckMainPanel* panel = self.Get(); panel && panel->mOpen) panel->ShowMainUI();
    };
    data->OpenType = openType;
    if (!UIKit::OpenPanel(TemplateRes::TRUCK_REFIT_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab", data)) {
        LogUtils::LogError("TruckMainPanel: the refit panel cannot open; the hall stays");
        // The hall was hidden before the attempt, so a failed opening has to show it again, or the
        // player would be left without buttons.
        ShowMainUI();
    }
}

void TruckMainPanel::OnRefitButtonClick() {
    ClickSound();
    OpenTruckRefitPanel(TruckRefitPanelOpenType::Unknown);
    // Tracked for each tap, whether or not the list could open.
    TruckOpenTAEvent event;
    event.Truckopentype = 0;
    event.Track();
}

// --- Flow events -------------------------------------------------------------------

void TruckMainPanel::OnTruckClickEnterLevel(const TruckClickEnterLevelEvent& e) {
    mEnterGameType = e.enterGameType;
    if (normalAreaGo) normalAreaGo->SetActive(true);
    OnEnterGameButtonClick();
}

// A count, not a switch: each +1 needs its own -1. The +1 sent after a delivery is taken back at
// the end of listShown.
void TruckMainPanel::ChangeBlock(int delta) {
    if (Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance()) root->ChangeBlockClickCount(delta, 4);
}

void TruckMainPanel::OnTruckStepComplete(const TruckStepCompleteEvent& e) {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (truckCameraController && architecture) {
        // A finished step can change what the query answers, so the circling state is asked for
        // again with the vehicle from the event.
        truckCameraController->SetCameraDoCircleState(architecture->SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(e.truckId)));
    }
}

// After a refit effect the hall returns, the step is tracked and, beyond level 1, the refit list
// opens again at once. On level 1 the hall stays in view, where the guide hand may be pointing at
// Play.
void TruckMainPanel::OnTruckRefitAniEffectEnd(const TruckRefitAniEffectEndEvent& e) {
    ShowMainUI();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    const bool isChosen = architecture->SendQuery(TruckDataQueryIsStepHasMultipleChoice(e.stepIndex));
    // The chosen option is sent counting from 1: selectIndex 0 becomes 1 and 2 becomes 3. Steps
    // without a choice send 0, so the two cases cannot be confused.
    TrackModifyDone(TruckRefitStepValue(e.truckId, e.stepIndex, e.selectIndex), isChosen,
                    isChosen ? e.selectIndex + 1 : 0);
    if (architecture->SendQuery(GetCurLevelNumberQuery{}) > 1) OpenTruckRefitPanel(TruckRefitPanelOpenType::Unknown);
}

// After the last vehicle the conversion command is sent at once. For any other, the changeover is
// recorded, clicks are blocked and the refit list is shown for 3 s before the same command is
// sent.
void TruckMainPanel::OnTruckDeliverAniEnd(const TruckDeliverAniEndEvent& e) {
    TrackModifyDone(TruckRefitStepValue(e.truckId, e.stepId, 0), false, 0);
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    if (architecture->SendQuery(TruckDataQueryIsLastTruck{})) {
        architecture->SendCommand(StartConvertTruckOldToNewCommand{});
        return;
    }
    architecture->SendCommand(SetIsTruckTransitingCommand(true));
    ChangeBlock(1);
    if (!UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL)) {
        // Opened without panel data, unlike in OpenTruckRefitPanel, so no CloseCallback of this
        // panel brings the hall back when the list is closed.
        UIKit::OpenPanel(TemplateRes::TRUCK_REFIT_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab");
    }
    Engine::Handle<TruckMainPanel> self(this);
    auto listShown = [self] {
        if (UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL)) UIKit::ClosePanel(TemplateRes::TRUCK_REFIT_PANEL);
        if (Tavol::Framework::IArchitecture* a = GetArchitecture()) a->SendCommand(StartConvertTruckOldToNewCommand{});
        // Goes to UIRoot directly rather than through ChangeBlock, so releasing the clicks does
        // not need the panel to exist.
        if (Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance()) root->ChangeBlockClickCount(-1, 4);
    };
    if (auto* timers = Tavol::Framework::TimerManager::Instance()) {
        timers->SetTimeout([listShown](const Tavol::Framework::TimerArgs&) { TruckGuard("delivery list", listShown); },
                           this, 3000);
    } else {
        listShown();
    }
}

void TruckMainPanel::OnTruckConvertOldToNew(const TruckConvertOldToNewEvent&) {
    Engine::Handle<TruckMainPanel> self(this);
    CloseDoor([self] {
        TruckMainPanel* panel = self.Get();
        if (!panel) return;
        // The old vehicle is removed while the door hides the workshop; the hall and its
        // new-vehicle button are made ready before the door opens.
        if (TruckManager* manager = TruckManager::Instance()) manager->ClearTruckWorkShop();
        if (!panel->IsContentShown()) panel->ShowMainUI();
        panel->SwitchBtnTransitionState(true);
        panel->OpenDoor();
    });
}

// Presents the next vehicle without making it current: the hall and touch canvas go off behind the
// door, the vehicle drives in, and its name panel opens when the drive-in ends.
// OnTruckNewVehicleDoIt completes the change.
void TruckMainPanel::OnTruckNewVehicleDisplay(const TruckNewVehicleDisplayEvent&) {
    Engine::Handle<TruckMainPanel> self(this);
    CloseDoor([self] {
        TruckMainPanel* panel = self.Get();
        TruckManager* manager = TruckManager::Instance();
        Tavol::Framework::IArchitecture* architecture = GetArchitecture();
        if (!panel || !manager || !architecture) return;
        panel->HideMainUI();
        panel->SetTouchCanvasState(false);
        // With vehicle 3 current, vehicle 4 is loaded. The stored index stays 3 until
        // AddTruckIndexCommand is sent.
        const int next = architecture->SendQuery(GetCurTruckIndexQuery{}) + 1;
        manager->LoadOneVehicleByTruckId(next);
        Truck* truck = manager->CurTruck();
        if (truck) {
            truck->OnlyTruckEnter([next] {
                auto data = std::make_shared<TruckNewVehicleLetsDoItPanelData>();
                data->newVehicleName = VehicleName(next);
                UIKit::OpenPanel(TemplateRes::TRUCK_NEW_VEHICLE_LETS_DO_IT_PANEL, UILevel::Panel, PanelOpenAction::Scale,
                                 "common.ab", data);
            });
        } else {
            // Only the drive-in and the name panel are skipped in this case; the door below still
            // opens.
            LogUtils::LogError("TruckMainPanel: vehicle " + std::to_string(next) + " could not be shown");
        }
        panel->OpenDoor();
    });
}

// Makes the presented vehicle the current one. The order matters: the transiting flag is cleared
// and the index raised before ShowMainUI, which would otherwise still find the finished vehicle
// and switch to the new-vehicle button again.
void TruckMainPanel::OnTruckNewVehicleDoIt(const TruckNewVehicleDoItEvent&) {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    SwitchBtnTransitionState(false);
    SetTouchCanvasState(true);
    architecture->SendCommand(SetIsTruckTransitingCommand(false));
    if (UIKit::GetPanel(TemplateRes::TRUCK_NEW_VEHICLE_LETS_DO_IT_PANEL)) {
        UIKit::ClosePanel(TemplateRes::TRUCK_NEW_VEHICLE_LETS_DO_IT_PANEL);
    }
    architecture->SendCommand(AddTruckIndexCommand{});
    // Read after the increment, so the command and camera refresh below concern the new vehicle.
    // It has already driven in during the presentation, hence its need to enter is cleared.
    const int current = architecture->SendQuery(GetCurTruckIndexQuery{});
    architecture->SendCommand(ClearTruckNeedEnterCommand(current));
    ShowMainUI();
    if (truckCameraController) truckCameraController->RefreshCameraAreaData(current);
    TruckManager* manager = TruckManager::Instance();
    if (Truck* truck = manager ? manager->CurTruck() : nullptr) truck->OnlyShowStory(nullptr);
    if (manager) manager->CheckDownloadNextCar();
}

// Shows a vehicle in the workshop for viewing only; the current index is not changed, so the
// camera calls pass truckId explicitly. Ids of 0 or below are ignored before the door moves.
void TruckMainPanel::OnTruckPreview(const TruckPreviewEvent& e) {
    const int truckId = e.truckId;
    if (truckId <= 0) return;
    Engine::Handle<TruckMainPanel> self(this);
    CloseDoor([self, truckId] {
        TruckMainPanel* panel = self.Get();
        TruckManager* manager = TruckManager::Instance();
        if (!panel || !manager) return;
        // Clears the workshop before loading, and sets the default view only after the new vehicle
        // is there; all of it happens before the door opens.
        manager->ClearTruckWorkShop();
        panel->HideMainUI();
        manager->LoadOneVehicleByTruckId(truckId);
        manager->SetDefaultViewImmediately();
        if (panel->truckCameraController) {
            panel->truckCameraController->RefreshCameraAreaData(truckId);
            if (Tavol::Framework::IArchitecture* a = GetArchitecture()) {
                panel->truckCameraController->SetCameraDoCircleState(a->SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(truckId)));
            }
        }
        auto data = std::make_shared<TruckPreviewPanelData>();
        data->truckName = VehicleName(truckId);
        UIKit::OpenPanel(TemplateRes::TRUCK_PREVIEW_PANLE, UILevel::Panel, PanelOpenAction::Scale, "common.ab", data);
        panel->OpenDoor();
    });
}

void TruckMainPanel::OnStoryStart(const StoryStartEvent&) {
    // Skipped when the hall is already hidden, as it is during a drive-in.
    if (IsContentShown()) HideMainUI();
}

// This is what shows the hall when Enter leaves it hidden for a dialogue. If the hall is already
// visible it is not refreshed a second time.
void TruckMainPanel::OnStoryEnd(const StoryEndEvent&) {
    if (!IsContentShown()) ShowMainUI();
}

}  // namespace Tavol::Common
