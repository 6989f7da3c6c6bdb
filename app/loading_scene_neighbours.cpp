// The work start-up hands to the garage, the hall, the live events and the
// puzzle: each call is one line here so the order in loading_scene.cpp reads
// as the start-up order.
#include "app/loading_scene.h"

#include "app/game_quality.h"
#include "app/user_model.h"
#include "framework/log_utils.h"
#include "devtools/profiler_test_panel.h"
#include "garage/panels/download_truck_no_network_panel.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_queries.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_resource_load_controller.h"
#include "hall/can_minus_user_heart.h"
#include "hall/guide_manager.h"
#include "hall/hall_panels.h"
#include "hall/newbie_pack.h"
#include "app/device_plan_queries.h"
#include "liveops/free_pack_commands.h"
#include "hall/pay_util_sdk.h"
#include "hall/pop_panel_schedule.h"
#include "hall/setting_model.h"
#include "resources/audio/audio_kit.h"
#include "hall/setting_queries.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/win_streak_commands.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/init_level_command.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "puzzle/flow/puzzle_layer.h"
#include "framework/architecture_locator.h"
#include "resources/resource_paths.h"
#include "services/platform.h"
#include "ui/prop_fly.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

// The free-claim timers count today's claims on the player's profile.
void InstallFreeClaimCounters(Tavol::Framework::IArchitecture*) {
    // The counters outlive any one architecture (they are process-wide, and
    // tests build several games in one run), so every call looks the profile
    // up afresh rather than keeping a pointer to it.
    const auto user = [] {
        Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get();
        return architecture ? architecture->GetModel<UserModel>() : nullptr;
    };
    const auto counted = [user](auto count, auto unlock) {
        FreeClaimCounters counters;
        counters.todayCount = [user, count] { UserModel* u = user(); return u ? (u->*count).Value() : 0; };
        counters.setTodayCount = [user, count](int value) { if (UserModel* u = user()) (u->*count).Value(value); };
        counters.unlocked = [user, unlock] { UserModel* u = user(); return u && (u->*unlock).Value(); };
        counters.setUnlocked = [user, unlock](bool on) { if (UserModel* u = user()) (u->*unlock).Value(on); };
        return counters;
    };
    FreeClaimCounters::Install([counted](FreeClaimFamily family) {
        switch (family) {
            case FreeClaimFamily::Coin: return counted(&UserModel::freeCoinTodayReceiveCount, &UserModel::btnFreeCoinUnlock);
            case FreeClaimFamily::Heart:
                return counted(&UserModel::freeHeartTodayReceiveCount, &UserModel::btnFreeHeartUnlock);
            case FreeClaimFamily::Spin: return counted(&UserModel::spinTodayUseCount, &UserModel::btnFreeSpinUnlock);
        }
        return FreeClaimCounters{};
    });
    // The 7-day reward's counter lives on the profile as well.
    DayRewardRecord::Install({[user] { UserModel* u = user(); return u ? u->dayRewardCount.Value() : 0; },
                              [user](int count) { if (UserModel* u = user()) u->dayRewardCount.Value(count); },
                              [user] { UserModel* u = user(); return u ? u->dayRewardTime.Value() : int64_t{0}; },
                              [user](int64_t time) { if (UserModel* u = user()) u->dayRewardTime.Value(time); }});
}

// The pop-up scheduler walks the unlock rows of the player's group and the
// levels at which the player's profile recorded each unlock; without them no
// feature (the season pass among them) ever unlocks or shows. Looked up
// afresh on every call, like the counters above.
void InstallUnlockRecordHooks() {
    const auto user = [] {
        Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get();
        return architecture ? architecture->GetModel<UserModel>() : nullptr;
    };
    PopUpHooks hooks = PopUpHooks::Current();
    hooks.unlockRows = [] {
        std::vector<std::shared_ptr<const cfg::TbUnlock>> rows;
        Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get();
        const auto table = architecture ? architecture->SendQuery(GetCurPlanTbUnLockList{}) : nullptr;
        if (!table) {
            LogUtils::LogError("no unlock table for the player's group: no feature unlocks");
            return rows;
        }
        rows.assign(table->DataList().begin(), table->DataList().end());
        return rows;
    };
    hooks.funUnlockLevel = [user](cfg::UnlockType type) {
        UserModel* u = user();
        return u ? u->GetFunUnlockLevel(type) : -1;
    };
    hooks.setFunUnlock = [user](cfg::UnlockType type, int level) {
        if (UserModel* u = user()) u->SetFunUnlock(type, level);
    };
    PopUpHooks::Install(std::move(hooks));
}

// What the scheduler asks of the garage and of a running level: the refit
// panel from the game and whether a step can be paid, whether the garage's
// main panel (the hall) is open, where a delayed open waits and whether a
// boss level is on screen. Panels are looked up afresh on every call.
void InstallGarageAndLevelPopUpHooks() {
    using Tavol::Framework::UIKit;
    const auto architecture = [] { return Tavol::Framework::ArchitectureLocator::Get(); };
    const auto panelObject = [](const std::string& path) -> Engine::GameObject* {
        Tavol::Framework::UIPanel* panel = UIKit::GetPanel(path);
        return panel ? &panel->GetGameObject() : nullptr;
    };
    PopUpHooks hooks = PopUpHooks::Current();
    hooks.openRefit = [architecture](int delayMs) {
        if (auto* a = architecture()) a->SendCommand(OpenRefitPanelCommand(TruckRefitPanelOpenType::FromGame, delayMs));
    };
    hooks.haveStepCanRefit = [architecture] {
        auto* a = architecture();
        return a && a->SendQuery(TruckDataQueryIsHaveStepCanRefitQuery{});
    };
    hooks.truckMainPanelOpen = [panelObject] { return panelObject(TemplateRes::TRUCK_MAIN_PANEL) != nullptr; };
    // The playing screen while a level runs, else the level-road hall if it
    // is open, else the panel layer (which outlives both).
    hooks.delayAnchor = [panelObject]() -> Engine::GameObject* {
        if (Engine::GameObject* playing = panelObject(TemplateRes::GAMING_PANEL)) return playing;
        if (Engine::GameObject* hall = panelObject(TemplateRes::HALL_PANEL)) return hall;
        Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
        return root ? root->LevelContainer(Tavol::Framework::UILevel::Panel) : nullptr;
    };
    hooks.bossLevelPlaying = [architecture, panelObject] {
        auto* a = architecture();
        const LevelModel* level = a ? a->GetModel<LevelModel>() : nullptr;
        return level && panelObject(TemplateRes::GAMING_PANEL) && a->SendQuery(IsDifficultLevelQuery(level->GetLevelNum()));
    };
    PopUpHooks::Install(std::move(hooks));
}

// The reward fly-in plays in the panel root's two animation layers.
void AddPropFly(Tavol::Framework::IArchitecture* architecture) {
    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    if (!root || PropFly::IsListening(architecture)) return;
    Engine::GameObject* under = root->LevelContainer(Tavol::Framework::UILevel::AnimationUnder);
    Engine::GameObject* on = root->LevelContainer(Tavol::Framework::UILevel::AnimationOn);
    if (!under || !on) {
        LogUtils::LogError("the panel root has no animation layers: rewards land without their fly-in");
        return;
    }
    Engine::GameObject* host = Engine::GameObject::Create("PropFly", on);
    auto* fly = host->AddComponent<PropFly>();
    fly->AnimationUnder = under;
    fly->AnimationOn = on;
}

}  // namespace

void LoadingScene::SendFeatureTimerCommands() {
    InstallFreeClaimCounters(GetArchitecture());
    SendCommand(InitHeartRecoveryTimerCommand{});
    SendCommand(InitGainFreeCoinTimerCommand{});
    SendCommand(InitGainFreeSpinTimerCommand{});
    SendCommand(InitGainFreeHeartTimerCommand{});
    SendCommand(InitNoLimitHeartTimerCommand{});
    SendCommand(InitNewbiePackTimerCommand{});
    SendCommand(InitNutsTreasureTimerCommand{});
    SendCommand(InitWinStreakTimerCommand{});
    SendCommand(InitNutsPassTimerCommand{});
    SendCommand(InitFreePackTimerCommand{});
}

void LoadingScene::InitPurchasing() {
    if (PayUtilSDK* store = PayUtilSDK::Instance()) store->InitPurchasing();
}

void LoadingScene::InitGuide() {
    if (GuideManager* guide = GuideManager::Instance()) {
        guide->Init();
    }
    // The hall's feature panels open from the pop-up scheduler; the free pack
    // asks the player's A/B group through the device plan.
    InstallHallPanelPopUps();
    InstallUnlockRecordHooks();
    InstallGarageAndLevelPopUpHooks();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (architecture) InstallInGamePopUpChecks(*architecture);
    FreePackAbSource::Install([architecture] {
        return architecture ? architecture->SendQuery(CheckIsBigABTestQuery{}) : 1;
    });
}

void LoadingScene::StartTruckDownload(int truckId) {
    if (TruckResourceLoadController* loader = TruckResourceLoadController::Instance()) {
        loader->DownloadTruckAssetBundleByTruckId(truckId, TruckDownloadType::Auto);
    }
}

bool LoadingScene::OpenTruckNoNetworkPanel() {
    Engine::Handle<LoadingScene> self(this);
    auto data = std::make_shared<DownloadTruckNoNetworkPanelData>(
        nullptr,
        [self] {
            LoadingScene* scene = self.Get();
            return scene && scene->CheckAndBeginUpdateTruckAsset();
        },
        [] {
            if (Platform* platform = Platform::Instance()) platform->MoveTaskToBack();
        });
    return Tavol::Framework::UIKit::OpenPanel(TemplateRes::DOWNLOAD_TRUCK_NO_NETWORK_PANEL,
                                              Tavol::Framework::UILevel::AlwayTop,
                                              Tavol::Framework::PanelOpenAction::Normal, "common.ab", data, true,
                                              true, true) != nullptr;
}

bool LoadingScene::AbandonedLevelCostsHeart() { return SendQuery(CanMinusUserHeart{}); }

void LoadingScene::SendLevelFileCommand() { SendCommand(InitLevelCommand{}); }

void LoadingScene::StartTruckManager(std::function<void()> onFinished) {
    TruckManager* garage = TruckManager::Instance();
    if (!garage) {
        LogUtils::LogError("no garage manager: the hall opens without the garage");
        if (onFinished) onFinished();
        return;
    }
    // The garage runs at the low frame rate, with post-processing and FXAA on
    // its main camera, its render scale by the device's level.
    TruckManager::SetSceneQualityStep([] {
        GameQuality* quality = GameQuality::Instance();
        if (!quality) return;
        quality->SetTargetFrameRate(TargetFrameRateLevel::Low);
        // The renderer draws no such passes yet; the flags are kept for the
        // one that will (the profiler overlay reads and switches the same).
        MainCameraEffects& effects = MainCameraEffects::Current();
        effects.renderPostProcessing = true;
        effects.antialiasing = MainCameraEffects::AntialiasingMode::FastApproximateAntialiasing;
        const DevicePerformanceLevel level = quality->GetPerformanceLevel();
        LogUtils::Log("TruckManager.CheckTruckSceneQuality: performanceLevel = " +
                      std::string(DevicePerformanceLevelName(level)));
        quality->SetRenderPipelineRenderScale(TruckManager::RenderScaleForPerformanceLevel(static_cast<int>(level)));
    });
    // What the hall asks of the layers above the garage.
    TruckHallServices services;
    services.onHallEnter = [] {
        Tavol::Framework::IArchitecture* architecture = TruckManager::GetArchitecture();
        if (!architecture) return;
        if (auto* settings = architecture->GetModel<SettingModel>()) {
            Tavol::Framework::Audio::AudioKit::Settings().IsMusicOn.SetValue(settings->isHallMusicOpen.Value());
        }
        // The garage's main panel is the hall: every entry refreshes the
        // newbie pack, runs the pop-up check, then grants and shows the win
        // streak's reached boxes (the streak's panel opens above the pop-up).
        architecture->SendCommand(RefreshNewbiePackStateCommand{});
        architecture->SendCommand(CheckPopPanelInHallCommand{});
        architecture->SendCommand(CheckIfOpenWinStreakCommand{});
    };
    services.onLeaveGarage = [] {
        if (GameQuality* quality = GameQuality::Instance()) quality->SetTargetFrameRate(TargetFrameRateLevel::Default);
    };
    // The weak guide at Play follows the tutorial's progress.
    InstallGuideHallServices(services);
    TruckMainPanel::SetHallServices(std::move(services));
    // Leaving a level for the hall brings the garage up the same way.
    LevelEndScreens::Current().initGarage = [](std::function<void()> whenReady) {
        if (TruckManager* manager = TruckManager::Instance()) {
            manager->Init(std::move(whenReady));
        } else if (whenReady) {
            whenReady();
        }
    };
    // The victory panel's way on asks whether a refit step can be paid now:
    // then a player past the early levels goes back to the garage, whose
    // refit panel opens, instead of straight into the next level.
    LevelEndServices::Current().truckHasStepCanRefit = [] {
        Tavol::Framework::IArchitecture* architecture = TruckManager::GetArchitecture();
        return architecture && architecture->SendQuery(TruckDataQueryIsHaveStepCanRefitQuery{});
    };
    garage->Init(std::move(onFinished));
}

void LoadingScene::CreatePuzzleBoardOnGameLayer() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!GameLayer || !architecture) return;
    RegisterPlayingScreenTypes();
    // It asks the settings for the level's music and runs at full render
    // scale and the default frame rate.
    InstallPlayingScreenSettings();
    PlayingScreenServices::Current().applyScreenQuality = [] {
        if (GameQuality* quality = GameQuality::Instance()) {
            quality->SetRenderPipelineRenderScale(1.0f);
            quality->SetTargetFrameRate(TargetFrameRateLevel::Default);
        }
    };
    AddPropFly(architecture);
    InstallGainRewardFly(architecture);
    CreatePuzzleBoard(*GameLayer, *architecture);
}

}  // namespace Tavol::Common
