/*
 * Carries out two small commands: one hands its text to a tip panel opened on the AlwayTop layer,
 * the other copies a flag into the level model.
 */
#include "hall/small_pop_commands.h"

#include <memory>

#include "framework/log_utils.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "ui/common_pop_panel.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

void PopCommonTipPanelCommand::HandleModelData() {
    auto data = std::make_shared<CommonTipData>();
    data->tip = TipText;
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::COMMON_TIP, Tavol::Framework::UILevel::AlwayTop,
                                       Tavol::Framework::PanelOpenAction::Normal, "common.ab", data);
}

// Without a level model the flag is dropped, and the error log is the only sign.
void SetIsHallOpenPanelAnimCommand::HandleModelData() {
    LevelModel* level = GetModel<LevelModel>();
    if (!level) {
        Tavol::Framework::LogUtils::LogError("SetIsHallOpenPanelAnimCommand: no level model");
        return;
    }
    level->IsHallNeedShowOpenAnim = mIsHallNeedShowOpenAnim;
}

}  // namespace Tavol::Common
