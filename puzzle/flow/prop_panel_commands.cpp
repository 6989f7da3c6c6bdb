#include "puzzle/flow/prop_panel_commands.h"

#include <memory>
#include <string>

#include "framework/log_utils.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "ui/gain_reward_panel.h"
#include "ui/ui_kit.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

void AddOpenPanelCountInGamingPanelCommand::HandleModelData() {
    auto* level = GetModel<LevelModel>();
    if (!level) {
        LogUtils::LogError("AddOpenPanelCountInGamingPanelCommand: no level model");
        return;
    }
    int count = level->OpenPanelCountInGamingPanel.Value() + mDelta;
    if (count < 0) {
        LogUtils::PlatformLogWarning("AddOpenPanelCountInGamingPanelCommand: open-panel count would fall to " +
                                     std::to_string(count) + "; kept at 0");
        count = 0;
    }
    level->OpenPanelCountInGamingPanel.Value(count);
}

void PopGainRewardPanelCommand::HandleEvent() {
    using Tavol::Framework::UIKit;
    auto data = std::make_shared<GainRewardPanelData>(mIsHaveNoAdsReward, mRewards, mIsNeedFlyCoin);
    Tavol::Framework::UIPanel* panel =
        UIKit::OpenPanel(TemplateRes::GAIN_REWARD_PANEL, Tavol::Framework::UILevel::Panel,
                         Tavol::Framework::PanelOpenAction::Scale, "common.ab", data, true, true, true);
    if (panel && mIsNeedFlyCoin) return;
    if (auto* model = GetModel<GameDataModel>()) model->FlushAllPropCatchData();
}

}  // namespace Tavol::Common
