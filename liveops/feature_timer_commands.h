#pragma once
// The ten feature timers start-up sets going, one command each. Every one
// attaches its feature's one-second step to a looping, unscaled timer,
// catches up on the time that passed while the game was closed, and then
// runs or pauses the timer from the feature's stored state.
//
// The five reward timers (hearts, free coins, free spin, free heart,
// unlimited hearts) are GameDataModel's; the five event timers (newbie pack,
// weekly treasure, win streak, season pass, free pack) are created here and
// kept in their models. An event whose time runs out is switched off here;
// what else its end brings (rewards, the next phase) is the event's own.
//
// The free-claim counters of today (claims made, the claim-button flag) are
// the player profile's, which lives above this layer: the application
// installs them with FreeClaimCounters::Install. Until then the three
// free-claim timers stay paused (logged).
//
// Frame loop only.
#include <functional>

#include "framework/architecture.h"

namespace Tavol::Common {

enum class FreeClaimFamily { Coin = 0, Heart = 1, Spin = 2 };

// Today's claims of one family and its claim-button flag.
struct FreeClaimCounters {
    std::function<int()> todayCount;
    std::function<bool()> unlocked;
    std::function<void(bool)> setUnlocked;

    using Source = std::function<FreeClaimCounters(FreeClaimFamily)>;
    static void Install(Source source);
    // The installed counters of the family; empty functions when none.
    static FreeClaimCounters Of(FreeClaimFamily family);
};

#define TAVOL_FEATURE_TIMER_COMMAND(Name)                       \
    class Name : public Tavol::Framework::AbstractCommand {     \
    protected:                                                  \
        void HandleModelData() override;                        \
        void HandleEvent() override {}                          \
    };

TAVOL_FEATURE_TIMER_COMMAND(InitHeartRecoveryTimerCommand)
TAVOL_FEATURE_TIMER_COMMAND(InitGainFreeCoinTimerCommand)
TAVOL_FEATURE_TIMER_COMMAND(InitGainFreeSpinTimerCommand)
TAVOL_FEATURE_TIMER_COMMAND(InitGainFreeHeartTimerCommand)
TAVOL_FEATURE_TIMER_COMMAND(InitNoLimitHeartTimerCommand)
TAVOL_FEATURE_TIMER_COMMAND(InitNewbiePackTimerCommand)
TAVOL_FEATURE_TIMER_COMMAND(InitNutsTreasureTimerCommand)
TAVOL_FEATURE_TIMER_COMMAND(InitWinStreakTimerCommand)
TAVOL_FEATURE_TIMER_COMMAND(InitNutsPassTimerCommand)
TAVOL_FEATURE_TIMER_COMMAND(InitFreePackTimerCommand)

#undef TAVOL_FEATURE_TIMER_COMMAND

// The heart cap: the global heart_limit_max, 3 more with the season pass bought.
int GetCurHeartLimitMaxCount(const Tavol::Framework::IArchitecture& architecture);

}  // namespace Tavol::Common
