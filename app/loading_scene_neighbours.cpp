// The work start-up hands to the garage, the hall, the live events and the
// puzzle: each call is one line here so the order in loading_scene.cpp reads
// as the start-up order.
#include "app/loading_scene.h"

#include "framework/log_utils.h"
#include "garage/download_truck_no_network_panel.h"
#include "garage/truck_manager.h"
#include "garage/truck_resource_load_controller.h"
#include "hall/can_minus_user_heart.h"
#include "hall/guide_manager.h"
#include "hall/pay_util_sdk.h"
#include "liveops/feature_timer_commands.h"
#include "puzzle/game_playing_panel.h"
#include "puzzle/init_level_command.h"
#include "puzzle/level_model.h"
#include "puzzle/puzzle_layer.h"
#include "resources/resource_paths.h"
#include "services/platform.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

void LoadingScene::SendFeatureTimerCommands() {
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
    PayUtilSDK::SetArchitecture(GetArchitecture());
    if (PayUtilSDK* store = PayUtilSDK::Instance()) store->InitPurchasing();
}

void LoadingScene::InitGuide() {
    if (GuideManager* guide = GuideManager::Instance()) {
        guide->SetArchitecture(GetArchitecture());
        guide->Init();
    }
}

void LoadingScene::StartTruckDownload(int truckId) {
    if (TruckResourceLoadController* loader = TruckResourceLoadController::Instance()) {
        loader->SetArchitecture(GetArchitecture());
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
    garage->SetArchitecture(GetArchitecture());
    garage->Init(std::move(onFinished));
}

void LoadingScene::CreatePuzzleBoardOnGameLayer() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!GameLayer || !architecture) return;
    // The playing screen and its panels work on the same architecture as the board.
    RegisterPlayingScreenTypes(architecture);
    CreatePuzzleBoard(*GameLayer, *architecture);
}

}  // namespace Tavol::Common
