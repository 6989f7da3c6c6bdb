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

void PopGainRewardPanelCommand::HandleModelData() {
    using Tavol::Framework::UIKit;
    auto* model = GetModel<GameDataModel>();
    // Without a fly-in nothing else moves the pending counts: they are made
    // visible before the pop-up opens, so it shows the new counts at once.
    if (!mIsNeedFlyCoin && model) model->FlushAllPropCatchData();
    auto data = std::make_shared<GainRewardPanelData>(mIsHaveNoAdsReward, mRewards, mIsNeedFlyCoin);
    // On PopUI, above the panel layer's shop and offers; the win streak's
    // tower opens on PopUI too, before its reward, so the reward comes over it.
    Tavol::Framework::UIPanel* panel =
        UIKit::OpenPanel(TemplateRes::GAIN_REWARD_PANEL, Tavol::Framework::UILevel::PopUI,
                         Tavol::Framework::PanelOpenAction::Fade, "common.ab", data, true, true, true);
    if (!panel && mIsNeedFlyCoin && model) {
        LogUtils::LogError("PopGainRewardPanelCommand: the reward pop-up did not open; the rewards land without their fly-in");
        model->FlushAllPropCatchData();
    }
}

}  // namespace Tavol::Common
