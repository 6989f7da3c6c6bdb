#pragma once
// The pop-up scheduler: on every hall entry (CheckPopPanelInHallCommand) and
// at every level start (CheckPopPanelInGamingCommand) at most one pop-up is
// chosen, walking fixed steps: a pending tutorial step, the free pack, the
// first appearance of a newly reached feature, the daily offers and
// reminders, the season-pass phase end and, in the hall, the default refit
// panel.
//
// The unlock rows of the player's group are filtered by where they may pop
// (UnlockPos; CLOSE rows and Order 0 never) and stable-sorted by Order.
//
// A daily offer, and a feature's unlock at a level's start, open after the
// boss-level wait (3.5 s of game time when a boss level's playing screen is
// open, then until no other panel of the panel layer is open), so the boss
// banner plays alone first. That delayed open runs on its anchor
// panel (the playing screen, else the hall): when the level ends the screen
// goes, and the open with it. While one is waiting, further checks open
// nothing, so a check that arrives meanwhile never adds a second panel.
//
// The player's profile and the panels of other features live elsewhere; what
// the scheduler asks of them goes through PopUpHooks, which start-up (and
// tests) install. A hook left empty answers false or does nothing.
//
// Frame loop only.
#include <functional>
#include <memory>
#include <vector>

#include "config/records.h"
#include "framework/architecture.h"

namespace Engine {
class GameObject;
}

namespace Tavol::Common {

struct PopUpHooks {
    // The unlock rows of the player's group, in table order.
    std::function<std::vector<std::shared_ptr<const cfg::TbUnlock>>()> unlockRows;
    // The level at which a feature's unlock was recorded; -1 never.
    std::function<int(cfg::UnlockType)> funUnlockLevel;
    std::function<void(cfg::UnlockType, int level)> setFunUnlock;

    // What an unlock of a type shows, for the types whose panel is a
    // feature's own (day reward, spin, rate-us, the prop and puzzle-feature
    // unlocks, remove-ads); `refit` is the refit step to run on its close.
    std::function<void(cfg::UnlockType, std::function<void()> refit)> openUnlockPanel;
    std::function<bool()> canPopRatePanel;
    std::function<void()> openFreePack;
    std::function<void()> checkBeginFreePack;
    std::function<void()> openRemoveAd;
    std::function<bool()> canShowRemoveAd;
    std::function<void()> openNewbiePack;
    std::function<bool()> canShowNewbiePack;
    std::function<void()> openNutsTreasure;
    std::function<bool()> canShowNutsTreasure;
    std::function<void()> openNutsPassStart;
    std::function<void()> openNutsPass;
    // Replace IsCanShowNutsPassQuery / IsNeedOpenNutsPassStartPanelQuery
    // when given (tests); the queries answer otherwise.
    std::function<bool()> canShowNutsPass;
    std::function<bool()> needOpenNutsPassStart;
    // The refit panel from the game after delayMs; whether a step can be paid.
    std::function<void(int delayMs)> openRefit;
    std::function<bool()> haveStepCanRefit;
    // The garage's main panel is open.
    std::function<bool()> truckMainPanelOpen;
    // The anchor of a delayed open: the open playing screen, else the hall;
    // null for none (the open then runs unanchored).
    std::function<Engine::GameObject*()> delayAnchor;
    // A boss level's playing screen is open (the 3.5 s wait applies).
    std::function<bool()> bossLevelPlaying;

    static void Install(PopUpHooks hooks);
    static const PopUpHooks& Current();
};

// The rows a check walks: Order not 0, UnlockPos of that check (or both),
// stable-sorted by Order.
std::vector<std::shared_ptr<const cfg::TbUnlock>> ScheduledRows(
    const std::vector<std::shared_ptr<const cfg::TbUnlock>>& rows, bool inHall);

// Whether a delayed open is waiting.
bool IsDelayedPopUpPending();

// The playing screen lives below the hall and only tells that it opened:
// start-up has its events run the in-level pop-up check and the newbie
// pack's state refresh. Once per architecture; the listeners go with it.
void InstallInGamePopUpChecks(Tavol::Framework::IArchitecture& architecture);

#define TAVOL_SCHEDULE_COMMAND(Name)                          \
    class Name : public Tavol::Framework::AbstractCommand {   \
    protected:                                                \
        void HandleModelData() override;                      \
        void HandleEvent() override {}                        \
    };

TAVOL_SCHEDULE_COMMAND(CheckPopPanelInHallCommand)
TAVOL_SCHEDULE_COMMAND(CheckPopPanelInGamingCommand)
TAVOL_SCHEDULE_COMMAND(PopFreePackPanelCommand)

#undef TAVOL_SCHEDULE_COMMAND

#define TAVOL_SCHEDULE_TYPE_COMMAND(Name)                                      \
    class Name : public Tavol::Framework::AbstractCommand {                    \
    public:                                                                    \
        explicit Name(cfg::UnlockType type) : mUnlockType(type) {}             \
                                                                               \
    protected:                                                                 \
        void HandleModelData() override;                                       \
        void HandleEvent() override {}                                         \
                                                                               \
    private:                                                                   \
        cfg::UnlockType mUnlockType;                                           \
    };

TAVOL_SCHEDULE_TYPE_COMMAND(PopPanelCommand)
TAVOL_SCHEDULE_TYPE_COMMAND(PopDailyPanelCommand)

#undef TAVOL_SCHEDULE_TYPE_COMMAND

// SetIsNeedDefaultPanelPopCommand is the level flow's (puzzle/level_end_commands.h).
class GetIsNeedDefaultPanelPopQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// A tutorial step is pending.
class CheckIsHaveGuideNeedShow : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class IsCanPopDailyPanelQuery : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit IsCanPopDailyPanelQuery(cfg::UnlockType type) : mType(type) {}

protected:
    bool OnDo() override;

private:
    cfg::UnlockType mType;
};

// The season pass shows (its widget, its panel): a phase runs and the level
// has reached the pass's unlock row. False without unlock rows.
class IsCanShowNutsPassQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// The pass's start panel is due: the pass was unlocked for the player (at
// most at level 250), the level is at most 250, and the phase is Ready and
// not yet put before the player.
class IsNeedOpenNutsPassStartPanelQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class IsCanPopNextPhaseActivityPanelQuery : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit IsCanPopNextPhaseActivityPanelQuery(cfg::UnlockType type) : mType(type) {}

protected:
    bool OnDo() override;

private:
    cfg::UnlockType mType;
};

}  // namespace Tavol::Common
