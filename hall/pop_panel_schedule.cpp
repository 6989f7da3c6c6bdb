/*
 * Decides which pop-up, if any, opens when the hall or a level asks for a check. The two check
 * commands walk a fixed order of priority and stop at the first match, handing the chosen unlock
 * type to a command that opens the panel and updates the counters limiting it. Gates and panel
 * openers come from a replaceable set of hooks, which has to be installed first, since an unset
 * opener opens nothing. On a boss level most opens are put off, and one shared record of the
 * waiting open makes later checks stand back.
 */
#include "hall/pop_panel_schedule.h"

#include <algorithm>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/anim/routine.h"
#include "framework/log_utils.h"
#include "hall/newbie_pack.h"
#include "hall/guide_model.h"
#include "liveops/free_pack_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_commands.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "services/report_model.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using cfg::UnlockPos;
using cfg::UnlockType;
using Tavol::Framework::IArchitecture;
using Tavol::Framework::LogUtils;
using Rows = std::vector<std::shared_ptr<const cfg::TbUnlock>>;

namespace {

// This is the shortest wait only: the open also needs a panel count of zero, so it may come later
// than 3.5 seconds.
constexpr double kBossLevelWaitSeconds = 3.5;

// A hook may be unset, so callers go through Ask and Run or test the hook before calling it.
PopUpHooks& Hooks() {
    static PopUpHooks hooks;
    return hooks;
}

// An unset gate counts as closed, so a missing hook does not let a pop-up through.
bool Ask(const std::function<bool()>& gate) { return gate && gate(); }
void Run(const std::function<void()>& action) {
    if (action) action();
}

// The one delayed open that may be waiting.
struct DelayedOpen {
    // Shared with the waiting routine, which sets it true just before opening. Null means that no
    // delayed open has been recorded since the last Install.
    std::shared_ptr<bool> done;
    Engine::Handle<Engine::GameObject> anchor;
    // Tells an open that never had an anchor from one whose anchor has been destroyed, since the
    // handle yields null in both cases.
    bool anchored = false;
};
DelayedOpen& Pending() {
    static DelayedOpen pending;
    return pending;
}

// The refit step after the 7-day reward or rate-us pop-up closes.
void OpenRefitPanel() {
    const PopUpHooks& hooks = Hooks();
    if (Ask(hooks.haveStepCanRefit) && hooks.openRefit) hooks.openRefit(500);
}

// The unlock row of a type: row i describes type i.
std::shared_ptr<const cfg::TbUnlock> RowOf(UnlockType type) {
    const PopUpHooks& hooks = Hooks();
    if (!hooks.unlockRows) return nullptr;
    const Rows rows = hooks.unlockRows();
    // The index is valid only in the full table: ScheduledRows filters and reorders, after which a
    // row's position no longer matches its type. A type past the end gives null.
    const auto index = static_cast<std::size_t>(type);
    return index < rows.size() ? rows[index] : nullptr;
}

bool CanShowNutsPass(IArchitecture* architecture) {
    // An installed hook replaces the query's answer completely; the query is only the fallback.
    if (Hooks().canShowNutsPass) return Hooks().canShowNutsPass();
    return architecture && architecture->SendQuery(IsCanShowNutsPassQuery());
}

bool NeedOpenNutsPassStart(IArchitecture* architecture) {
    if (Hooks().needOpenNutsPassStart) return Hooks().needOpenNutsPassStart();
    return architecture && architecture->SendQuery(IsNeedOpenNutsPassStartPanelQuery());
}

Rows RowsOf(bool inHall) {
    const PopUpHooks& hooks = Hooks();
    return hooks.unlockRows ? ScheduledRows(hooks.unlockRows(), inHall) : Rows{};
}

int FunUnlockLevel(UnlockType type) {
    const PopUpHooks& hooks = Hooks();
    // Without the hook the answer is -1, which the level check reads as never shown.
    return hooks.funUnlockLevel ? hooks.funUnlockLevel(type) : -1;
}

void SetFunUnlock(UnlockType type, int level) {
    if (Hooks().setFunUnlock) Hooks().setFunUnlock(type, level);
}

// Runs `open` after the boss-level wait, on the anchor panel, unless another
// delayed open is waiting.
void OpenAfterBossLevelWait(std::function<void()> open) {
    const PopUpHooks& hooks = Hooks();
    // Off a boss level the open runs at once, inside the caller, and nothing is recorded as
    // pending.
    if (!Ask(hooks.bossLevelPlaying)) {
        open();
        return;
    }
    Engine::GameObject* anchor = hooks.delayAnchor ? hooks.delayAnchor() : nullptr;
    auto done = std::make_shared<bool>(false);
    // Recorded before the routine starts, so a check made during the wait already finds it.
    Pending() = DelayedOpen{done, anchor, anchor != nullptr};
    // The lambda captures nothing and takes its data as parameters, because parameters are moved
    // into the coroutine's frame and live as long as the wait. Captures would belong to the lambda
    // object, which is gone once this function returns.
    auto routine = [](std::function<void()> open, std::shared_ptr<bool> done) -> Engine::Routine {
        co_await Engine::WaitForSeconds(kBossLevelWaitSeconds);
        // The banner may still be fading out, or the player may have opened
        // another panel meanwhile: the pop-up never opens over one of its layer.
        Engine::WaitUntil layerFree([] { return Tavol::Framework::UIKit::GetPanelCount() == 0; });
        co_await layerFree;
        *done = true;
        // The flag is already true here, so a check triggered by the opened panel does not find
        // this open still pending.
        open();
    };
    if (anchor) {
        // IsDelayedPopUpPending relies on the routine running on the anchor: it takes a destroyed
        // or inactive anchor to mean that the open is lost and lets new checks go ahead.
        anchor->StartRoutine(routine(std::move(open), done));
    } else {
        Engine::StartRoutine(routine(std::move(open), done));
    }
}

}  // namespace

// The pending record is reset with the hooks, so a wait noted under the previous set no longer
// holds back checks.
void PopUpHooks::Install(PopUpHooks hooks) {
    Hooks() = std::move(hooks);
    Pending() = {};
}
const PopUpHooks& PopUpHooks::Current() { return Hooks(); }

bool IsDelayedPopUpPending() {
    const DelayedOpen& pending = Pending();
    if (!pending.done || *pending.done) return false;
    if (!pending.anchored) return true;
    // An anchor gone or put away took the open with it.
    Engine::GameObject* anchor = pending.anchor.Get();
    return anchor && anchor->ActiveInHierarchy();
}

// Order 0 takes a row out of the schedule, and the stable sort keeps table order between equal
// values. Rows A, B, C, D with orders 2, 0, 1, 2 and a matching position come out as C, A, D.
Rows ScheduledRows(const Rows& rows, bool inHall) {
    Rows kept;
    for (const auto& row : rows) {
        if (!row || row->Order == 0) continue;
        const bool both = row->UnlockPos == UnlockPos::IN_GAME_AND_HALL;
        if (both || row->UnlockPos == (inHall ? UnlockPos::IN_HALL : UnlockPos::IN_GAMING)) kept.push_back(row);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a->Order < b->Order; });
    return kept;
}

// Each branch that picks something ends the check, so one call opens one pop-up at most. Every
// path past the model test runs clear(), so a request for the default refit panel that lost to
// another pop-up is not left over for a later check.
void CheckPopPanelInHallCommand::HandleModelData() {
    LevelModel* level = GetModel<LevelModel>();
    GameDataModel* data = GetModel<GameDataModel>();
    FreePackModel* freePack = GetModel<FreePackModel>();
    if (!level || !data) {
        LogUtils::LogError("CheckPopPanelInHallCommand: no level or game data model");
        return;
    }
    auto clear = [this] { SendCommand(SetIsNeedDefaultPanelPopCommand(false)); };
    if (IsDelayedPopUpPending()) {
        LogUtils::Log("hall pop-up check: a delayed pop-up is waiting; nothing more opens");
        clear();
        return;
    }
    const int levelNum = level->GetLevelNum();
    // 1. A pending tutorial step comes first.
    if (SendQuery(CheckIsHaveGuideNeedShow())) {
        clear();
        return;
    }
    // 2-3. The free pack: for a player out of hearts, and once per run.
    const bool packOn = freePack && freePack->FreePackActivityEnable.Value();
    // This opening leaves PopCountPerLoginGame alone, so it can repeat at later checks and does
    // not use up the once-per-run opening below.
    if (packOn && data->GetStoredPropCount(1002) <= 0 && !data->IsNoLimitHeartState) {
        clear();
        Run(Hooks().openFreePack);
        return;
    }
    if (packOn && freePack->PopCountPerLoginGame <= 0) {
        clear();
        Run(Hooks().openFreePack);
        // PopFreePackPanelCommand raises the same counter, so a pack shown in a level also uses up
        // this opening.
        ++freePack->PopCountPerLoginGame;
        return;
    }
    const Rows rows = RowsOf(true);
    // 4. A feature reached and not shown at its current unlock level.
    for (const auto& row : rows) {
        // Compares the recorded level with the row's present one. With UnlockLevel 10, a player at
        // level 12 and a record of -1, the feature shows and 12 is recorded; the next check finds
        // 12 < 10 false. If the row later moves to 15, it shows once more from level 15 on.
        if (FunUnlockLevel(row->UnlockType) < row->UnlockLevel && row->UnlockLevel <= levelNum) {
            clear();
            // Recorded before the command is sent, because for NUTS_PASS the command may ask
            // IsNeedOpenNutsPassStartPanelQuery, which wants a recorded level of at least
            // UnlockLevel.
            SetFunUnlock(row->UnlockType, levelNum);
            // The check ends here even if the command opens nothing, as for BANNER or a pack at
            // its daily limit; the remaining rows wait for the next check.
            SendCommand(PopPanelCommand(row->UnlockType));
            return;
        }
    }
    // 5. The first daily pop-up whose gate passes.
    for (const auto& row : rows) {
        if (SendQuery(IsCanPopDailyPanelQuery(row->UnlockType))) {
            clear();
            SendCommand(PopDailyPanelCommand(row->UnlockType));
            return;
        }
    }
    // 6. The season pass's phase end, else the refit panel by default.
    if (SendQuery(IsNeedEndNutsPassLastPhaseQuery())) {
        clear();
        SendCommand(CheckIsNeedEndNutsPassLastPhaseCommand());
        return;
    }
    // On this path clear() runs last, since the query must still see the request that clear()
    // withdraws.
    if (SendQuery(GetIsNeedDefaultPanelPopQuery()) && Ask(Hooks().truckMainPanelOpen) && Hooks().openRefit)
        Hooks().openRefit(1000);
    clear();
}

void CheckPopPanelInGamingCommand::HandleModelData() {
    LevelModel* level = GetModel<LevelModel>();
    FreePackModel* freePack = GetModel<FreePackModel>();
    if (!level) {
        LogUtils::LogError("CheckPopPanelInGamingCommand: no level model");
        return;
    }
    if (IsDelayedPopUpPending()) {
        LogUtils::Log("level pop-up check: a delayed pop-up is waiting; nothing more opens");
        return;
    }
    const int levelNum = level->GetLevelNum();
    // 1. The free pack, when this start begins its activity.
    if (freePack && !freePack->FreePackActivityEnable.Value()) {
        // The hook may switch the activity on, hence the second look at the same value. A pack
        // already running skips this step, so it opens here only at the start that begins it.
        Run(Hooks().checkBeginFreePack);
        if (freePack->FreePackActivityEnable.Value()) {
            SendCommand(PopFreePackPanelCommand());
            return;
        }
    }
    const Rows rows = RowsOf(false);
    // 2. A feature reached and never shown. On a boss level its banner
    // plays first; the unlock is recorded when it shows, so a level left
    // during the wait shows it at the next start.
    for (const auto& row : rows) {
        // Stricter than the hall's test: any recorded level blocks the row. A feature recorded at
        // 12 whose UnlockLevel later becomes 15 is shown again by the hall check, not by this one.
        if (FunUnlockLevel(row->UnlockType) == -1 && row->UnlockLevel <= levelNum) {
            IArchitecture* architecture = GetArchitecture();
            const UnlockType type = row->UnlockType;
            // Captures plain values instead of the command or the row, because the open may run
            // seconds after this command has finished. The record still comes before the command,
            // as in the hall.
            OpenAfterBossLevelWait([architecture, type, levelNum] {
                SetFunUnlock(type, levelNum);
                if (architecture) architecture->SendCommand(PopPanelCommand(type));
            });
            return;
        }
    }
    // 3. The first daily pop-up whose gate passes.
    for (const auto& row : rows) {
        if (SendQuery(IsCanPopDailyPanelQuery(row->UnlockType))) {
            SendCommand(PopDailyPanelCommand(row->UnlockType));
            return;
        }
    }
}

void PopPanelCommand::HandleModelData() {
    const PopUpHooks& hooks = Hooks();
    switch (mUnlockType) {
        case UnlockType::NEWBIE_PACK:
            // The limit is tested here because an unlock pop-up does not pass the daily gate, yet
            // both kinds share one count: an unlock shown today leaves one daily showing fewer.
            if (NewbieModel* m = GetModel<NewbieModel>(); m && m->PopCountPerDay.Value() < m->LimitPopCountPerDay) {
                Run(hooks.openNewbiePack);
                m->PopCountPerDay.Value(m->PopCountPerDay.Value() + 1);
            }
            return;
        case UnlockType::NUTS_TREASURE:
            if (NutsTreasureModel* m = GetModel<NutsTreasureModel>();
                m && m->NutsTreasurePopCountPerDay.Value() < m->LimitPopCountPerDay) {
                Run(hooks.openNutsTreasure);
                m->NutsTreasurePopCountPerDay.Value(m->NutsTreasurePopCountPerDay.Value() + 1);
                // Marks the phase as shown, which closes the next-phase route in
                // IsCanPopNextPhaseActivityPanelQuery until the mark is taken back.
                m->IsCurPhasePopped.Value(true);
            }
            return;
        case UnlockType::NUTS_PASS:
            // The daily count limits this opening but is not raised by it.
            if (NutsPassModel* m = GetModel<NutsPassModel>();
                m && m->NutsPassPopCountPerDay.Value() < m->LimitPopCountPerDay && NeedOpenNutsPassStart(GetArchitecture()))
                Run(hooks.openNutsPassStart);
            return;
        // These types have no panel to open; the caller has already recorded the unlock, so they
        // are not picked again for it.
        case UnlockType::BANNER:
        case UnlockType::INTERSTITIAL_AD:
        case UnlockType::WIN_STREAK:
            return;
        default: {
            // Only the 7-day reward and rate-us lead on to the refit panel
            // when they close; a prop or puzzle feature's unlock shows in a
            // level, where a refit panel has no place.
            const bool refitAfter = mUnlockType == UnlockType::DAY_REWARD || mUnlockType == UnlockType::RATE_US;
            if (hooks.openUnlockPanel) hooks.openUnlockPanel(mUnlockType, refitAfter ? OpenRefitPanel : nullptr);
            return;
        }
    }
}

void PopDailyPanelCommand::HandleModelData() {
    const UnlockType type = mUnlockType;
    // Rate-us opens at once, without the boss-level wait, and leads on to the refit panel when it
    // closes.
    if (type == UnlockType::RATE_US) {
        if (Hooks().openUnlockPanel) Hooks().openUnlockPanel(type, OpenRefitPanel);
        return;
    }
    // Other types are turned away before the wait; otherwise a type with nothing to open could
    // occupy the pending record and hold back real pop-ups.
    if (type != UnlockType::REMOVE_AD_POP && type != UnlockType::NEWBIE_PACK && type != UnlockType::NUTS_TREASURE &&
        type != UnlockType::NUTS_PASS)
        return;
    IArchitecture* architecture = GetArchitecture();
    OpenAfterBossLevelWait([architecture, type] {
        // The gate is asked again: the day or the offer may have changed meanwhile.
        if (!architecture || !architecture->SendQuery(IsCanPopDailyPanelQuery(type))) return;
        const PopUpHooks& hooks = Hooks();
        switch (type) {
            case UnlockType::REMOVE_AD_POP:
                Run(hooks.openRemoveAd);
                if (ReportModel* m = architecture->GetModel<ReportModel>())
                    m->removeAdPanelPopCountToday.Value(m->removeAdPanelPopCountToday.Value() + 1);
                break;
            case UnlockType::NEWBIE_PACK:
                Run(hooks.openNewbiePack);
                if (NewbieModel* m = architecture->GetModel<NewbieModel>())
                    m->PopCountPerDay.Value(m->PopCountPerDay.Value() + 1);
                break;
            case UnlockType::NUTS_TREASURE:
                Run(hooks.openNutsTreasure);
                if (NutsTreasureModel* m = architecture->GetModel<NutsTreasureModel>()) {
                    m->NutsTreasurePopCountPerDay.Value(m->NutsTreasurePopCountPerDay.Value() + 1);
                    m->IsCurPhasePopped.Value(true);
                }
                break;
            case UnlockType::NUTS_PASS:
                // The start panel goes first and changes no counter here. Only the ordinary pass
                // panel uses up a daily showing and marks the phase as shown.
                if (NeedOpenNutsPassStart(architecture)) {
                    Run(hooks.openNutsPassStart);
                } else if (NutsPassModel* m = architecture->GetModel<NutsPassModel>()) {
                    Run(hooks.openNutsPass);
                    m->NutsPassPopCountPerDay.Value(m->NutsPassPopCountPerDay.Value() + 1);
                    m->IsCurPhasePopped.Value(true);
                }
                break;
            default: break;
        }
    });
}

void PopFreePackPanelCommand::HandleModelData() {
    IArchitecture* architecture = GetArchitecture();
    // The architecture is captured by value because the command may be gone when the open runs.
    // The counter rises with the opening, so a wait that is lost does not use up the hall's
    // showing.
    OpenAfterBossLevelWait([architecture] {
        Run(Hooks().openFreePack);
        if (FreePackModel* m = architecture ? architecture->GetModel<FreePackModel>() : nullptr)
            ++m->PopCountPerLoginGame;
    });
}

bool GetIsNeedDefaultPanelPopQuery::OnDo() {
    const GameDataModel* data = GetModel<GameDataModel>();
    return data && data->IsNeedDefaultPanelPop;
}

bool CheckIsHaveGuideNeedShow::OnDo() {
    const GuideModel* guide = GetModel<GuideModel>();
    // An empty guide id means that no tutorial step is waiting.
    return guide && !guide->curGuideId.Value().empty();
}

bool IsCanPopDailyPanelQuery::OnDo() {
    const PopUpHooks& hooks = Hooks();
    const LevelModel* level = GetModel<LevelModel>();
    // Without a level model both counts are 0, so each threshold on wins or fails below stays
    // unmet.
    const int wins = level ? level->TodayGameVictoryCount.Value() : 0;
    const int fails = level ? level->TodayGameFailCount.Value() : 0;
    switch (mType) {
        case UnlockType::RATE_US: return Ask(hooks.canPopRatePanel);
        case UnlockType::REMOVE_AD_POP: {
            const ReportModel* m = GetModel<ReportModel>();
            // Needs three interstitials watched today and no earlier showing today, so the first
            // showing also closes this gate.
            return m && m->watchInterstitialAdToday.Value() >= 3 && m->removeAdPanelPopCountToday.Value() <= 0 &&
                   Ask(hooks.canShowRemoveAd);
        }
        case UnlockType::NEWBIE_PACK: {
            const NewbieModel* m = GetModel<NewbieModel>();
            return m && wins >= 5 && m->PopCountPerDay.Value() < m->LimitPopCountPerDay && Ask(hooks.canShowNewbiePack);
        }
        case UnlockType::NUTS_TREASURE: {
            const NutsTreasureModel* m = GetModel<NutsTreasureModel>();
            // Two routes lead to the treasure: nine fails today, or the next-phase query with
            // three wins. Nine fails pass even in a phase already shown, while 3 wins and 2 fails
            // pass only in a phase not yet shown. Both respect the daily limit.
            if (m && fails >= 9 && m->NutsTreasurePopCountPerDay.Value() < m->LimitPopCountPerDay &&
                Ask(hooks.canShowNutsTreasure))
                return true;
            return SendQuery(IsCanPopNextPhaseActivityPanelQuery(mType));
        }
        case UnlockType::NUTS_PASS: {
            if (NeedOpenNutsPassStart(GetArchitecture())) return true;
            // Both routes below need a reward to claim; only the start panel above does without
            // one.
            if (!SendQuery(IsHaveNutsPassRewardCanClaimQuery())) return false;
            const NutsPassModel* m = GetModel<NutsPassModel>();
            // With a reward to claim, 1 win, no fails and no new reward, this test fails and the
            // next-phase query decides, which passes only if the phase has not been shown.
            if (m && (fails >= 3 || SendQuery(IsNutsPassHaveNewRewardQuery())) &&
                m->NutsPassPopCountPerDay.Value() < m->LimitPopCountPerDay && CanShowNutsPass(GetArchitecture()))
                return true;
            return SendQuery(IsCanPopNextPhaseActivityPanelQuery(mType));
        }
        default: return false;
    }
}

bool IsCanShowNutsPassQuery::OnDo() {
    const LevelModel* level = GetModel<LevelModel>();
    const NutsPassModel* pass = GetModel<NutsPassModel>();
    const auto row = RowOf(UnlockType::NUTS_PASS);
    // A missing unlock table leaves the row null, so the pass counts as not available.
    if (!level || !pass || !row || level->GetLevelNum() < row->UnlockLevel) return false;
    return pass->NutsPassActivityEnable.Value();
}

bool IsNeedOpenNutsPassStartPanelQuery::OnDo() {
    constexpr int kLastLevel = 250;
    const LevelModel* level = GetModel<LevelModel>();
    const NutsPassModel* pass = GetModel<NutsPassModel>();
    const auto row = RowOf(UnlockType::NUTS_PASS);
    if (!level || !pass || !row) return false;
    // The recorded level must lie between UnlockLevel and 250, so -1 for never shown fails where
    // UnlockLevel is 0 or more. The present level is bounded too: a pass recorded at 22 can still
    // open its start panel at level 250 but not at 251.
    const int unlocked = FunUnlockLevel(UnlockType::NUTS_PASS);
    return unlocked >= row->UnlockLevel && unlocked <= kLastLevel && level->GetLevelNum() <= kLastLevel &&
           pass->IsNeedOpenNutsPassStartPanel.Value() && !pass->IsCurPhasePopped.Value();
}

// The route for an activity phase not yet shown: it asks for fewer results than the daily gate,
// one win for the pass and three for the treasure, but closes once IsCurPhasePopped is set. Other
// types get false.
bool IsCanPopNextPhaseActivityPanelQuery::OnDo() {
    const LevelModel* level = GetModel<LevelModel>();
    const int wins = level ? level->TodayGameVictoryCount.Value() : 0;
    if (mType == UnlockType::NUTS_PASS) {
        const NutsPassModel* m = GetModel<NutsPassModel>();
        return m && wins >= 1 && !m->IsNeedEndNutsPassLastPhase.Value() &&
               m->NutsPassPopCountPerDay.Value() < m->LimitPopCountPerDay && !m->IsCurPhasePopped.Value() &&
               CanShowNutsPass(GetArchitecture());
    }
    if (mType == UnlockType::NUTS_TREASURE) {
        const NutsTreasureModel* m = GetModel<NutsTreasureModel>();
        return m && wins >= 3 && m->NutsTreasurePopCountPerDay.Value() < m->LimitPopCountPerDay &&
               !m->IsCurPhasePopped.Value() && Ask(Hooks().canShowNutsTreasure);
    }
    return false;
}

// Call once per architecture, as each call registers both handlers again. They keep a plain
// pointer to the architecture they are registered on, so it must outlive them.
void InstallInGamePopUpChecks(Tavol::Framework::IArchitecture& architecture) {
    Tavol::Framework::IArchitecture* owner = &architecture;
    architecture.RegisterEvent<CheckPopPanelInGamingEvent>([owner](const CheckPopPanelInGamingEvent&) {
        owner->SendCommand(CheckPopPanelInGamingCommand());
    }).KeepForever();
    architecture.RegisterEvent<RefreshNewbiePackStateEvent>([owner](const RefreshNewbiePackStateEvent&) {
        owner->SendCommand(RefreshNewbiePackStateCommand());
    }).KeepForever();
}

}  // namespace Tavol::Common
