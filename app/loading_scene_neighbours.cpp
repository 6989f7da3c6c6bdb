// The work start-up hands to the garage, the hall, the live events and the
// puzzle: each call is one line here so the order in loading_scene.cpp reads
// as the start-up order.
#include "app/loading_scene.h"

#include "app/game_quality.h"
#include "app/user_model.h"
#include "framework/log_utils.h"
#include "garage/download_truck_no_network_panel.h"
#include "garage/truck_manager.h"
#include "garage/truck_resource_load_controller.h"
#include "hall/can_minus_user_heart.h"
#include "hall/guide_manager.h"
#include "hall/hall_panels.h"
#include "app/device_plan_queries.h"
#include "liveops/free_pack_commands.h"
#include "hall/pay_util_sdk.h"
#include "hall/setting_queries.h"
#include "liveops/feature_timer_commands.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/init_level_command.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_layer.h"
#include "resources/resource_paths.h"
#include "services/platform.h"
#include "ui/prop_fly.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

// The free-claim timers count today's claims on the player's profile.
void InstallFreeClaimCounters(Tavol::Framework::IArchitecture* architecture) {
    FreeClaimCounters::Install([architecture](FreeClaimFamily family) {
        FreeClaimCounters counters;
        UserModel* user = architecture ? architecture->GetModel<UserModel>() : nullptr;
        if (!user) return counters;
        switch (family) {
            case FreeClaimFamily::Coin:
                counters.todayCount = [user] { return user->freeCoinTodayReceiveCount.Value(); };
                counters.setTodayCount = [user](int count) { user->freeCoinTodayReceiveCount.Value(count); };
                counters.unlocked = [user] { return user->btnFreeCoinUnlock.Value(); };
                counters.setUnlocked = [user](bool on) { user->btnFreeCoinUnlock.Value(on); };
                break;
            case FreeClaimFamily::Heart:
                counters.todayCount = [user] { return user->freeHeartTodayReceiveCount.Value(); };
                counters.setTodayCount = [user](int count) { user->freeHeartTodayReceiveCount.Value(count); };
                counters.unlocked = [user] { return user->btnFreeHeartUnlock.Value(); };
                counters.setUnlocked = [user](bool on) { user->btnFreeHeartUnlock.Value(on); };
                break;
            case FreeClaimFamily::Spin:
                counters.todayCount = [user] { return user->spinTodayUseCount.Value(); };
                counters.setTodayCount = [user](int count) { user->spinTodayUseCount.Value(count); };
                counters.unlocked = [user] { return user->btnFreeSpinUnlock.Value(); };
                counters.setUnlocked = [user](bool on) { user->btnFreeSpinUnlock.Value(on); };
                break;
        }
        return counters;
    });
    // The 7-day reward's counter lives on the profile as well.
    UserModel* user = architecture ? architecture->GetModel<UserModel>() : nullptr;
    if (!user) return;
    DayRewardRecord::Install({[user] { return user->dayRewardCount.Value(); },
                              [user](int count) { user->dayRewardCount.Value(count); },
                              [user] { return user->dayRewardTime.Value(); },
                              [user](int64_t time) { user->dayRewardTime.Value(time); }});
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
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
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
    // The garage runs at the low frame rate, its render scale by the device's level.
    TruckManager::SetSceneQualityStep([] {
        GameQuality* quality = GameQuality::Instance();
        if (!quality) return;
        quality->SetTargetFrameRate(TargetFrameRateLevel::Low);
        switch (quality->GetPerformanceLevel()) {
            case DevicePerformanceLevel::Ultra: quality->SetRenderPipelineRenderScale(0.8f); break;
            case DevicePerformanceLevel::High: quality->SetRenderPipelineRenderScale(0.75f); break;
            default: quality->SetRenderPipelineRenderScale(0.7f); break;
        }
    });
    // Leaving a level for the hall brings the garage up the same way.
    LevelEndScreens::Current().initGarage = [](std::function<void()> whenReady) {
        if (TruckManager* manager = TruckManager::Instance()) {
            manager->Init(std::move(whenReady));
        } else if (whenReady) {
            whenReady();
        }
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
