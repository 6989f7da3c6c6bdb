/*
 * Spends one hole or toolbox prop in the current level and announces its effect by event. Each
 * refusal comes before the first change, so a use that fails a check leaves the stock and the
 * level's counts untouched.
 */
#include "puzzle/flow/prop_use_command.h"

#include <string>

#include "framework/log_utils.h"
#include "puzzle/panels/add_prop_panel.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_model.h"
#include "services/report_model.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

void UsePropCommand::HandleModelData() {
    // Only these two work through this command; spending anything else here
    // would take a prop and give nothing for it.
    if (mPropId != PropID::HoleId && mPropId != PropID::ToolboxId) {
        LogUtils::LogError("UsePropCommand: prop " + std::to_string(mPropId) + " cannot be used this way; nothing taken");
        return;
    }
    auto* data = GetModel<GameDataModel>();
    auto* level = GetModel<LevelModel>();
    if (!data || !level) {
        LogUtils::LogError("UsePropCommand: the game data or level model is missing; nothing taken");
        return;
    }
    if (data->GetPropCount(mPropId) <= 0) {
        OpenAddPropPanel(mPropId);
        return;
    }
    // The cast relies on the PropConsumeType values following the prop ids at an offset of 1002:
    // 1003 gives 1 and 1005 gives 3.
    SendCommand(DecreasePropCountCommand(mPropId, 1, static_cast<PropConsumeType>(mPropId - 1002)));
    level->SetPropUseThisLevelCount(mPropId, level->GetPropUseThisLevelCount(mPropId) + 1);
    auto* report = GetModel<ReportModel>();
    if (mPropId == PropID::ToolboxId) {
        // The report model is optional: without it the tally is skipped, but the prop still takes
        // effect.
        if (report) report->rewardUseToolBox.Value(report->rewardUseToolBox.Value() + 1);
        SendEvent(UseToolBoxPropEvent{});
    } else {
        if (report) report->rewardUseHole.Value(report->rewardUseHole.Value() + 1);
        SendEvent(UseAddHolePropEvent{1});
    }
    level->IsUserHasOperation.Value(true);
}

}  // namespace Tavol::Common
