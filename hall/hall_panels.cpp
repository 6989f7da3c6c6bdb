#include "hall/hall_panels.h"

#include <memory>

#include "hall/add_heart_panel.h"
#include "hall/day_reward_panel.h"
#include "hall/free_pack_panel.h"
#include "hall/guide_panel.h"
#include "framework/architecture_locator.h"
#include "hall/pop_panel_schedule.h"
#include "hall/spin_panel.h"
#include "hall/unlock_panels.h"
#include "liveops/free_pack_commands.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using cfg::UnlockType;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

void RegisterHallPanelTypes() {
    RegisterGuidePanelTypes();
    RegisterUnlockPanelTypes();
    RegisterAddHeartTypes();
    RegisterDayRewardTypes();
    RegisterSpinTypes();
    RegisterFreePackTypes();
}

namespace {

// The refit step (or whatever the scheduler continues with) runs when the panel closes.
void ContinueOnClose(Tavol::Framework::UIPanel* panel, std::function<void()> next) {
    if (!next) return;
    if (!panel) {
        next();
        return;
    }
    panel->OnClosed(std::move(next));
}

bool OpenUnlock(UnlockType type, const std::function<void()>& next) {
    switch (type) {
        case UnlockType::DAY_REWARD: OpenDayRewardPanel(next); return true;
        case UnlockType::SPIN:
            if (!SpinTable::FromGameTables()) {
                if (next) next();
                return true;
            }
            ContinueOnClose(UIKit::OpenPanel(TemplateRes::SPIN_PANEL, UILevel::Panel, PanelOpenAction::Scale), next);
            return true;
        case UnlockType::HOLE:
        case UnlockType::HAMMER:
        case UnlockType::TOOLBOX: {
            const int propId = 1003 + (static_cast<int>(type) - static_cast<int>(UnlockType::HOLE));
            ContinueOnClose(UIKit::OpenPanel(TemplateRes::UNLOCK_PROP_PANEL, UILevel::Panel, PanelOpenAction::Normal,
                                             "common.ab", std::make_shared<GameUnlockPropPanelData>(propId)),
                            next);
            return true;
        }
        case UnlockType::FEATURE_SYMBOL:
        case UnlockType::FEATURE_FROZEN:
        case UnlockType::FEATURE_CONNECT:
        case UnlockType::FEATURE_SHIFT:
        case UnlockType::FEATURE_CHAIN:
        case UnlockType::FEATURE_LOCK:
        case UnlockType::FEATURE_BOOM:
        case UnlockType::FEATURE_LIMIT_TIME:
            ContinueOnClose(UIKit::OpenPanel(TemplateRes::UNLOCK_NEW_FEATURE_PANEL, UILevel::Panel,
                                             PanelOpenAction::Normal, "common.ab",
                                             std::make_shared<GameUnlockNewFeaturePanelData>(type)),
                            next);
            return true;
        default: return false;
    }
}

}  // namespace

void InstallHallPanelPopUps() {
    PopUpHooks hooks = PopUpHooks::Current();
    auto previous = hooks.openUnlockPanel;
    hooks.openUnlockPanel = [previous](UnlockType type, std::function<void()> next) {
        if (OpenUnlock(type, next)) return;
        if (previous) {
            previous(type, std::move(next));
        } else if (next) {
            next();
        }
    };
    hooks.openFreePack = [] {
        if (auto* architecture = Tavol::Framework::ArchitectureLocator::Get()) {
            architecture->SendCommand(OpenFreePackPanelCommand{});
        }
    };
    hooks.checkBeginFreePack = [] {
        if (auto* architecture = Tavol::Framework::ArchitectureLocator::Get()) {
            architecture->SendCommand(CheckBeginFreePackActivityCommand{});
        }
    };
    PopUpHooks::Install(std::move(hooks));
}

}  // namespace Tavol::Common
