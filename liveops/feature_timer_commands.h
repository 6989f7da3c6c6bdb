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
    std::function<void(int)> setTodayCount;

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

class GetCurHeartLimitMaxCountQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// Books one claim of a family (the shop's free coin and free heart, the
// spin): today's count + 1, the cool-down restarted from now, the button
// locked. Refused (false, nothing counted, logged) when today's limit is
// reached or no counters are installed, and for the free heart while the
// stored hearts are at or above the cap: the caller grants the reward only
// on true.
bool ClaimFreeReward(Tavol::Framework::IArchitecture& architecture, FreeClaimFamily family);

// The day rollover while the game runs: each family's today count is back to
// 0, so a timer that stopped at yesterday's limit runs again (its button opens
// once the cool-down since the last claim has passed).
void ResumeFreeClaimTimersWhenNewDay(Tavol::Framework::IArchitecture& architecture);

// The spin's daily limit: spins made today below the plan's spinLimitCount.
class IsCanUseSpin : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// --- The 7-day reward's counter (claims so far, never reset, and the time
// of the last). The player profile holds it; the application installs it.
struct DayRewardRecord {
    std::function<int()> count;
    std::function<void(int)> setCount;
    std::function<int64_t()> time;
    std::function<void(int64_t)> setTime;

    static void Install(DayRewardRecord record);
    static const DayRewardRecord& Installed();
};

class GetDayRewardCountQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// A new 7-day reward is due: the last claim lies before now, on another day.
class CanRefreshDayRewardQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class AddDayRewardCountCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

}  // namespace Tavol::Common
