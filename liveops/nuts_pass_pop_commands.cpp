/*
 * Opens the season pass's panels from the common bundle and keeps the flag of the first-time tip.
 * The two end-of-phase commands share a pattern: their model step opens a panel and then sends the
 * command that sets the last-phase end flag to false, while their event step sends
 * NutsPassPhaseEndEvent. The tip's flag is written by a command and read by a query, both through
 * NutsPassModel.
 */
#include "liveops/nuts_pass_pop_commands.h"

#include <memory>

#include "framework/log_utils.h"
#include "liveops/nuts_pass_commands.h"
#include "puzzle/flow/game_data_model.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;
using Tavol::Framework::PanelOpenAction;

namespace {
const std::string kCommonBundle = "common.ab";
}  // namespace

void OpenNutsPassStartPanelCommand::HandleModelData() {
    UIKit::OpenPanel(TemplateRes::NUTS_PASS_START_PANEL, UILevel::Panel, PanelOpenAction::Scale, kCommonBundle);
}

void PopNutsPassUnclaimedRewardPanelCommand::HandleModelData() {
    // Without a coin flight the pending prop counts are flushed here, before the panel opens. With
    // one they are left untouched by this command, and the flag travels on to the panel in its
    // data.
    if (!mIsNeedFlyCoin) {
        if (GameDataModel* data = GetModel<GameDataModel>())
            data->FlushAllPropCatchData();
        else
            Tavol::Framework::LogUtils::LogError(
                "PopNutsPassUnclaimedRewardPanelCommand: no GameDataModel; pending counts stay pending");
    }
    UIKit::OpenPanel(TemplateRes::NUTS_PASS_UNCLAIMED_REWARD_POP_PANEL, UILevel::PopUI, PanelOpenAction::Fade,
                     kCommonBundle, std::make_shared<NutsPassUnclaimedRewardPopPanelData>(mRewardList, mIsNeedFlyCoin));
    SendCommand(SetIsNeedEndNutsPassLastPhaseCommand(false));
}

void PopNutsPassUnclaimedRewardPanelCommand::HandleEvent() { SendEvent(NutsPassPhaseEndEvent{}); }

void PopNutsPassPhaseEndPanelCommand::HandleModelData() {
    UIKit::OpenPanel(TemplateRes::NUTS_PASS_PHASE_END_PANEL, UILevel::Panel, PanelOpenAction::Scale, kCommonBundle);
    SendCommand(SetIsNeedEndNutsPassLastPhaseCommand(false));
}

void PopNutsPassPhaseEndPanelCommand::HandleEvent() { SendEvent(NutsPassPhaseEndEvent{}); }

void SetIsFirstPopPlayTipCommand::HandleModelData() {
    if (NutsPassModel* model = GetModel<NutsPassModel>()) model->IsFirstPopPlayTip.Value(mValue);
}

bool IsFirstPopPlayTipQuery::OnDo() {
    Tavol::Framework::IArchitecture* arch = GetArchitecture();
    // A missing architecture or model reads as false, the same answer as a flag that is off.
    const NutsPassModel* model = arch ? arch->GetModel<NutsPassModel>() : nullptr;
    return model && model->IsFirstPopPlayTip.Value();
}

}  // namespace Tavol::Common
