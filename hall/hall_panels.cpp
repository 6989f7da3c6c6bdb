/*
 * Connects the hall's feature panels to the pop-up scheduler. InstallHallPanelPopUps fills the
 * scheduler's hooks; its unlock hook goes to OpenUnlock, which picks a panel by unlock type and
 * passes on the scheduler's continuation, next. The rule throughout is that next must not get
 * lost: it waits for a panel to close, or runs at once when there is nothing to wait for.
 * Otherwise the scheduler would stop at that step.
 */
#include "hall/hall_panels.h"

#include <memory>

#include "hall/add_heart_panel.h"
#include "hall/day_reward_panel.h"
#include "hall/free_pack_panel.h"
#include "hall/guide_panel.h"
#include "framework/architecture_locator.h"
#include "hall/newbie_pack.h"
#include "hall/nuts_treasure_panel.h"
#include "hall/rate_us.h"
#include "hall/remove_ads.h"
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

// Registers the template types of the panels opened here, which has to happen before their
// templates are created.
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
    // A panel that failed to open will never close, so the continuation runs right away.
    if (!panel) {
        next();
        return;
    }
    panel->OnClosed(std::move(next));
}

// Returning true means this function has taken charge of next, even where no panel was opened.
// Returning false means next was not touched, and the caller still has to run it or hand it on.
bool OpenUnlock(UnlockType type, const std::function<void()>& next) {
    switch (type) {
        case UnlockType::DAY_REWARD: OpenDayRewardPanel(next); return true;
        case UnlockType::SPIN:
            // Without a spin table there is no wheel to show. The step counts as handled and the
            // scheduler goes on.
            if (!SpinTable::FromGameTables()) {
                if (next) next();
                return true;
            }
            ContinueOnClose(UIKit::OpenPanel(TemplateRes::SPIN_PANEL, UILevel::Panel, PanelOpenAction::Scale), next);
            return true;
        case UnlockType::HOLE:
        case UnlockType::HAMMER:
        case UnlockType::TOOLBOX: {
            // HOLE gives prop 1003, and the other two add their distance from HOLE: a type two
            // places after it gives 1005. This holds only while these enum values keep the same
            // order and spacing as the prop ids.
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
        case UnlockType::RATE_US: {
            Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get();
            if (!architecture) {
                if (next) next();
                return true;
            }
            // The continuation travels inside the command here, since this code gets no panel back
            // on which to wait for the close.
            PopRatePanelCommand command;
            command.callBack = next;
            architecture->SendCommand(command);
            return true;
        }
        // The unlock shows the offer itself: no gate, no count.
        case UnlockType::REMOVE_AD_POP: ContinueOnClose(OpenRemoveAdsPanel(), next); return true;
        // Other types belong to features outside this set and go back to the hook that was
        // installed earlier.
        default: return false;
    }
}

// Wraps a command as a hook. The architecture is looked up and the command built when the hook
// runs, not when it is installed, so the hook keeps no pointer that could go stale. Without an
// architecture it does nothing.
template <typename Command>
std::function<void()> Sends() {
    return [] {
        if (auto* architecture = Tavol::Framework::ArchitectureLocator::Get()) architecture->SendCommand(Command{});
    };
}

// The same for a yes-or-no query. Without an architecture the answer is false, so the gate stays
// shut and the offer is not shown.
template <typename Query>
std::function<bool()> Asks() {
    return [] {
        auto* architecture = Tavol::Framework::ArchitectureLocator::Get();
        return architecture && architecture->SendQuery(Query{});
    };
}

}  // namespace

// Starts from a copy of the current hooks, so those not assigned below keep their values. The
// unlock hook is chained to the earlier one, while the others assigned here replace theirs.
// Features whose unlock opens should act as a fallback must therefore be installed before this
// runs.
void InstallHallPanelPopUps() {
    PopUpHooks hooks = PopUpHooks::Current();
    auto previous = hooks.openUnlockPanel;
    hooks.openUnlockPanel = [previous](UnlockType type, std::function<void()> next) {
        // OpenUnlock takes next by const reference and copies it where needed, so after a false it
        // is still whole and can be moved on to the earlier hook.
        if (OpenUnlock(type, next)) return;
        if (previous) {
            previous(type, std::move(next));
        } else if (next) {
            next();
        }
    };
    hooks.openFreePack = Sends<OpenFreePackPanelCommand>();
    hooks.checkBeginFreePack = Sends<CheckBeginFreePackActivityCommand>();
    // The offers' own gated opens and gates, asked of the current game on each call.
    hooks.canPopRatePanel = Asks<CheckIfPopRatePanelQuery>();
    hooks.openRemoveAd = Sends<OpenRemoveAdPanelCommand>();
    hooks.canShowRemoveAd = Asks<IsCanShowRemoveADPanelQuery>();
    hooks.openNewbiePack = Sends<OpenNewbiePackPanelCommand>();
    hooks.canShowNewbiePack = Asks<IsCanShowNewbiePackQuery>();
    hooks.openNutsTreasure = Sends<OpenNutsTreasurePanelCommand>();
    hooks.canShowNutsTreasure = Asks<IsCanShowNutsTreasureQuery>();
    PopUpHooks::Install(std::move(hooks));
}

}  // namespace Tavol::Common
