/*
 * Turns stored start and end times into running countdowns: the init commands hang tick handlers
 * on one-second timers and first settle the time that passed while nothing ticked. Hearts and free
 * claims count whole periods since a stored start, most events and unlimited hearts run the stored
 * seconds-and-end pair, and the treasure event follows the calendar. The lasting state sits in the
 * models; the helper structs only point into it and are kept alive by the callbacks that capture
 * them. Player counters and the day record come from outside through Install, and the counters
 * must be there before the free-claim init commands run, because those copy them once.
 */
#include "liveops/feature_timer_commands.h"

#include <algorithm>
#include <memory>
#include <string>

#include "config/global_config_func.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "framework/timer.h"
#include "liveops/feature_countdown.h"
#include "liveops/free_pack_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_commands.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_model.h"
#include "liveops/win_streak_commands.h"
#include "liveops/win_streak_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/puzzle_player_profile.h"

namespace Tavol::Common {

using Tavol::Framework::IArchitecture;
using Tavol::Framework::LogUtils;
using Tavol::Framework::Timer;
using TimerPtr = std::shared_ptr<Timer>;

namespace {

constexpr int kHeart = 1002;
constexpr int kNoLimitHeart = 1006;

// A function-local static is built on first use, so installing works whatever the order of static
// initialisation. It stays empty until Install, which is why Of tests it before calling it.
FreeClaimCounters::Source& InstalledSource() {
    static FreeClaimCounters::Source source;
    return source;
}

int64_t Now(const IArchitecture* architecture) { return CountdownNow(architecture); }

// Whole periods of p seconds since s; 0 for a period of 0 or less.
int64_t WholePeriods(int64_t now, int64_t start, int64_t period) {
    // The division truncates: 250 seconds at a period of 100 give 2. A start that lies ahead of
    // now can give a negative result (150 ahead gives -1), so a caller that adds the result to a
    // count has to clamp it, as HeartRecovery::Grant does.
    return period > 0 ? (now - start) / period : 0;
}

// Accepts an empty pointer because callers pass a model's timer field without testing it first.
void Pause(const TimerPtr& timer) {
    if (timer) timer->SetIsPause(true);
}
void Resume(const TimerPtr& timer) {
    if (timer) timer->SetIsPause(false);
}

// A fresh looping one-second timer on real time; an older one of the same
// feature is stopped first, so a second send never leaves two running.
TimerPtr FreshTimer(TimerPtr& slot) {
    // The slot is the model's own field by reference, so the handlers that later pause the timer
    // through the model reach the same timer that is returned here.
    if (slot) Timer::DelTimer(slot);
    slot = Timer::AddTimer(1.0f, "", true, true);
    return slot;
}

// --- Hearts

struct HeartRecovery {
    // Both pointers are borrowed. The timer handler and the heart listener share this object, so
    // the architecture and the model must outlive them.
    IArchitecture* architecture;
    GameDataModel* data;

    // Asked anew on every use because the season pass raises the cap while it is active; a cached
    // value would keep ticks and listeners on the old one.
    int Cap() const { return GetCurHeartLimitMaxCount(*architecture); }
    int64_t Period() const { return GlobalConfigFunc::instance().GetHeartCd(); }

    void PauseTimer() {
        // -1 means that no recovery is running. Tick writes 0 for a heart that is due, so the two
        // states stay apart.
        data->heartNextTime.Value(-1);
        Pause(data->HeartRecoveryTimer);
    }
    // Grants the whole periods passed since the recovery start, up to the cap.
    void Grant(int count, int64_t now) {
        // Say the cap is 5, the count 2, the period 600 and the start 1000. At 2300 two periods
        // have passed: 4 is stored and the start moves to 2200, so the 100 seconds already waited
        // count towards the next heart. At 2900 three periods reach the cap: 5 is stored and the
        // start becomes now, since a full store carries no remainder over.
        const int cap = Cap();
        // The clamp matters after the clock was set back: a negative number of periods would
        // otherwise push the start backwards.
        const int64_t n = std::max<int64_t>(0, WholePeriods(now, data->heartRecoveryStartTime.Value(), Period()));
        if (count + n < cap) {
            if (n > 0) data->SavePropCount(kHeart, count + static_cast<int>(n));
            data->heartRecoveryStartTime.Value(data->heartRecoveryStartTime.Value() + n * Period());
        } else {
            data->SavePropCount(kHeart, cap);
            data->heartRecoveryStartTime.Value(now);
        }
    }
    // Recovery reads and writes the stored count only: hearts still flying
    // in are added by their fly-in, so counting them here would grant them
    // twice once they land.
    void CatchUp(int64_t now) {
        // A negative stored count is repaired to 0 first, so the periods passed are added to a
        // real count. A count at or above the cap returns with the start untouched.
        int count = data->GetStoredPropCount(kHeart);
        if (count < 0) {
            data->SavePropCount(kHeart, 0);
            count = 0;
        }
        if (count >= Cap()) return;
        Grant(count, now);
    }
    void Tick() {
        const int64_t now = Now(architecture);
        const int count = data->GetStoredPropCount(kHeart);
        if (count < Cap()) {
            const int64_t period = Period();
            // With a start of 1000 and a period of 600, 400 seconds are left at 1200. A late tick
            // gives a negative value, shown as 0, and the Grant below then pays out the periods
            // that passed.
            int64_t left = data->heartRecoveryStartTime.Value() + period - now;
            if (left < 0) {
                left = 0;
            } else if (left > period) {  // the clock went back
                // Restarting the period at now limits the wait to one period; with the old start,
                // a clock set back an hour would add that hour to the wait.
                data->heartRecoveryStartTime.Value(now);
                left = period;
            }
            data->heartNextTime.Value(left);
            Grant(count, now);
        }
        // The count is read again because Grant may just have filled it. Hearts above the cap, as
        // when the cap has dropped, are not trimmed; recovery merely pauses.
        if (data->GetStoredPropCount(kHeart) >= Cap()) PauseTimer();
    }
    void OnHeartChange() {
        if (data->GetStoredPropCount(kHeart) >= Cap()) {
            // Only a paused timer gets a new start. Going from 5 of 5 to 4 begins a period now,
            // while going on from 4 to 3 finds the timer running and must not throw away the
            // seconds already waited.
            PauseTimer();
        } else if (data->HeartRecoveryTimer && data->HeartRecoveryTimer->IsPause()) {
            data->heartRecoveryStartTime.Value(Now(architecture));
            Resume(data->HeartRecoveryTimer);
        }
    }
};

// --- Free claims

struct FreeClaim {
    // One family's view of the shared model: the accessors below pick its fields, so SetUp, Tick
    // and ClaimFreeReward need no cases of their own. The data pointer may be null as long as only
    // the counters and Limit are used; TimerOf, Start and Next go through it.
    IArchitecture* architecture;
    GameDataModel* data;
    FreeClaimFamily family;
    FreeClaimCounters counters;

    TimerPtr TimerOf() const {
        switch (family) {
            case FreeClaimFamily::Coin: return data->GainFreeCoinTimer;
            case FreeClaimFamily::Heart: return data->GainFreeHeartTimer;
            case FreeClaimFamily::Spin: return data->GainFreeSpinTimer;
        }
        return nullptr;
    }
    // Returns a reference, so there is no null to fall back on; Spin leaves the switch and shares
    // the final return with a value outside the enum.
    Tavol::Framework::StoredLongProperty& Start() const {
        switch (family) {
            case FreeClaimFamily::Coin: return data->freeCoinCountRecoveryStartTime;
            case FreeClaimFamily::Heart: return data->freeHeartCountRecoveryStartTime;
            case FreeClaimFamily::Spin: break;
        }
        return data->freeSpinCountRecoveryStartTime;
    }
    Tavol::Framework::StoredLongProperty& Next() const {
        switch (family) {
            case FreeClaimFamily::Coin: return data->freeCoinCountNextTime;
            case FreeClaimFamily::Heart: return data->freeHeartCountNextTime;
            case FreeClaimFamily::Spin: break;
        }
        return data->freeSpinCountNextTime;
    }
    int64_t CoolDown() const {
        switch (family) {
            case FreeClaimFamily::Coin: return GlobalConfigFunc::instance().GetFreeCoinCd();
            case FreeClaimFamily::Heart: return GlobalConfigFunc::instance().GetFreeHeartCd();
            case FreeClaimFamily::Spin: break;
        }
        // The spin cool-down comes from the player's current plan. Without a plan it is 0, which
        // Periods treats as always due.
        auto config = PlayerProfileOf(architecture).CurPlanBoardPuzzleCommonConfig();
        return config ? config->spinCD : 0;
    }
    int Limit() const {
        switch (family) {
            case FreeClaimFamily::Coin: return GlobalConfigFunc::instance().GetFreeCoinLimit();
            case FreeClaimFamily::Heart: return GlobalConfigFunc::instance().GetFreeHeartLimit();
            case FreeClaimFamily::Spin: break;
        }
        auto config = PlayerProfileOf(architecture).CurPlanBoardPuzzleCommonConfig();
        // Unlike the cool-down, a missing plan falls back to the global spin limit here.
        return config ? config->spinLimitCount : GlobalConfigFunc::instance().GetSpinLimit();
    }
    // Callers only ask whether the result is above 0. With a cool-down of 300 and a start of 1000
    // it is 0 at 1299 and 1 at 1300.
    int64_t Periods(int64_t now) const {
        const int64_t cd = CoolDown();
        // A spin without a cool-down is always due.
        if (family == FreeClaimFamily::Spin && cd == 0) return 1;
        return WholePeriods(now, Start().Value(), cd);
    }
    void PauseTimer() {
        Next().Value(0);
        Pause(TimerOf());
    }
    void SetUp() {
        const int today = counters.todayCount();
        const int64_t now = Now(architecture);
        // With no claim made today the first one is open at once, even if the cool-down of
        // yesterday's last claim is still running. Later claims need both a passed cool-down and
        // room under the limit.
        counters.setUnlocked((Periods(now) > 0 && today < Limit()) || today == 0);
        if (today < Limit()) {
            Resume(TimerOf());
        } else {
            PauseTimer();
        }
    }
    void Tick() {
        const int today = counters.todayCount();
        // The wait matters only while the claim is locked. Once unlocked, the start is left alone
        // until ClaimFreeReward writes a new one and locks the claim again.
        if (!counters.unlocked() && today < Limit()) {
            const int64_t now = Now(architecture);
            // With a start of 1000 and a cool-down of 300, 200 seconds are left at 1100. From 1300
            // on this is 0, and the next line unlocks the claim.
            Next().Value(std::max<int64_t>(0, Start().Value() + CoolDown() - now));
            counters.setUnlocked(Periods(now) > 0);
        }
        if (today >= Limit()) PauseTimer();
    }
};

FreeClaim ClaimOf(IArchitecture& architecture, GameDataModel* data, FreeClaimFamily family) {
    return FreeClaim{&architecture, data, family, FreeClaimCounters::Of(family)};
}

// The claim is shared with the timer's handler and so lives as long as that handler does. The
// counters are copied into it here, so a source installed later does not reach it.
void InitFreeClaim(IArchitecture* architecture, FreeClaimFamily family) {
    GameDataModel* data = architecture ? architecture->GetModel<GameDataModel>() : nullptr;
    if (!data) return;
    FreeClaimCounters counters = FreeClaimCounters::Of(family);
    auto claim = std::make_shared<FreeClaim>(FreeClaim{architecture, data, family, counters});
    TimerPtr timer = claim->TimerOf();
    // Calling an empty function would throw on the first tick, so a missing counter stops the
    // set-up here. setTodayCount is not tested because the timer does not use it; ClaimFreeReward
    // checks it itself.
    if (!counters.todayCount || !counters.unlocked || !counters.setUnlocked) {
        LogUtils::LogWarning("Free-claim timer " + std::to_string(static_cast<int>(family)) +
                             ": no player counters installed; the timer stays paused");
        Pause(timer);
        return;
    }
    if (timer) timer->AddEvent([claim] { claim->Tick(); });
    // Runs even without a timer, so that the unlocked flag is right from the start.
    claim->SetUp();
}

// --- Event countdowns (newbie pack, win streak, season pass, free pack)

// Binds an event's switch to its countdown: off pauses; on resumes and takes
// the time left from the stored end (capped), or ends the event when none is
// left.
struct EventCountdown {
    // The property pointers lead into the event's model and are not owned. The object itself is
    // held by the timer's handler and by the listener on the switch, which is registered for good.
    IArchitecture* architecture;
    TimerPtr timer;
    Tavol::Framework::StoredBindableBooleanProperty* enable;
    Tavol::Framework::StoredLongProperty* endTime;
    Tavol::Framework::StoredBindableLongProperty* remaining;
    int64_t cap;
    // What the event's end does besides stopping; switching the event off
    // when not given. atResume: found over at a start or a switch-on.
    std::function<void(bool atResume)> timeUp;

    // The zero and the pause come before the hook so that the hook has the last word: the win
    // streak's hook resumes the timer, and a pause after it would undo that.
    void TimeUp(bool atResume) {
        remaining->Value(0);
        Pause(timer);
        if (timeUp) {
            timeUp(atResume);
        } else {
            enable->Value(false);
        }
    }
    void Tick() {
        // With 100 seconds stored but only 40 left until the end, the tick stores 40 and not 99,
        // so time spent without ticks comes off in one step.
        if (TickCountdown(*remaining, *endTime, Now(architecture)) <= 0) TimeUp(false);
    }
    void OnEnable(bool on) {
        if (!on) {
            Pause(timer);
            return;
        }
        // Resumed before the check because TimeUp may pause again; the other way round, a
        // countdown found over would be left running.
        Resume(timer);
        if (ResumeCountdown(*remaining, *endTime, Now(architecture), cap) <= 0) TimeUp(true);
    }
};

// Registering also runs OnEnable with the switch's present value, which may already end the event.
// The timeUp hook must therefore be set before this call.
void StartEventCountdown(const std::shared_ptr<EventCountdown>& countdown) {
    countdown->timer->AddEvent([countdown] { countdown->Tick(); });
    countdown->enable->RegisterWithInitValue([countdown](const bool& on) { countdown->OnEnable(on); }).KeepForever();
}


DayRewardRecord& DayRecord() {
    static DayRewardRecord record;
    return record;
}

}  // namespace

// Replaces the source for later calls of Of; claims already bound to a timer keep the counters
// they copied.
void FreeClaimCounters::Install(Source source) { InstalledSource() = std::move(source); }

FreeClaimCounters FreeClaimCounters::Of(FreeClaimFamily family) {
    // Without a source the result has empty functions, which callers test for to tell that no
    // counters are installed.
    return InstalledSource() ? InstalledSource()(family) : FreeClaimCounters{};
}

int GetCurHeartLimitMaxCountQuery::OnDo() { return GetCurHeartLimitMaxCount(*GetArchitecture()); }

// Books a claim and returns true; it hands out nothing itself, so the reward is the caller's part.
// Every refusal returns before the first write and leaves the counters and the start as they were.
bool ClaimFreeReward(IArchitecture& architecture, FreeClaimFamily family) {
    GameDataModel* data = architecture.GetModel<GameDataModel>();
    const std::string name = "free claim " + std::to_string(static_cast<int>(family));
    if (!data) {
        LogUtils::LogError(name + " refused: no game data model");
        return false;
    }
    FreeClaim claim = ClaimOf(architecture, data, family);
    if (!claim.counters.todayCount || !claim.counters.setTodayCount || !claim.counters.setUnlocked) {
        LogUtils::LogError(name + " refused: no player counters installed");
        return false;
    }
    const int today = claim.counters.todayCount();
    if (today >= claim.Limit()) {
        LogUtils::LogWarning(name + " refused: today's limit is reached");
        return false;
    }
    // Refused here, a player with full hearts does not use up one of the day's claims for a heart
    // that has no room.
    if (family == FreeClaimFamily::Heart && data->GetStoredPropCount(kHeart) >= GetCurHeartLimitMaxCount(architecture)) {
        LogUtils::LogWarning(name + " refused: hearts are full");
        return false;
    }
    claim.counters.setTodayCount(today + 1);
    // The new start is written before the claim locks, so a reaction to the lock already reads the
    // new cool-down and not the one that has passed.
    claim.Start().Value(Now(&architecture));
    claim.counters.setUnlocked(false);
    // With a limit of 3, the claim made at a count of 2 is the last: the timer stops and the shown
    // wait becomes 0 now instead of at the next tick.
    if (today + 1 >= claim.Limit()) claim.PauseTimer();
    return true;
}

// Restarts the timers that stopped at yesterday's limit. Today's counts must be reset before this
// call, since a family still at its limit is passed over; the stored starts are not touched.
void ResumeFreeClaimTimersWhenNewDay(IArchitecture& architecture) {
    GameDataModel* data = architecture.GetModel<GameDataModel>();
    if (!data) return;
    for (FreeClaimFamily family : {FreeClaimFamily::Coin, FreeClaimFamily::Heart, FreeClaimFamily::Spin}) {
        FreeClaim claim = ClaimOf(architecture, data, family);
        if (claim.counters.todayCount && claim.counters.todayCount() < claim.Limit()) Resume(claim.TimerOf());
    }
}

bool IsCanUseSpin::OnDo() {
    // No model is needed because only the counters and Limit are read.
    FreeClaim claim = ClaimOf(*GetArchitecture(), nullptr, FreeClaimFamily::Spin);
    return claim.counters.todayCount && claim.counters.todayCount() < claim.Limit();
}

void DayRewardRecord::Install(DayRewardRecord record) { DayRecord() = std::move(record); }
const DayRewardRecord& DayRewardRecord::Installed() { return DayRecord(); }

int GetDayRewardCountQuery::OnDo() {
    const DayRewardRecord& record = DayRecord();
    return record.count ? record.count() : 0;
}

bool CanRefreshDayRewardQuery::OnDo() {
    const DayRewardRecord& record = DayRecord();
    if (!record.time) return false;
    const int64_t last = record.time();
    const int64_t now = Now(GetArchitecture());
    Tavol::Framework::TimeUtility fallback;
    auto* time = GetArchitecture()->GetUtility<Tavol::Framework::TimeUtility>();
    // Both tests are needed: a clock set back to an earlier day is also a different day, but there
    // the last reward lies ahead of now and the refresh is refused.
    return last < now && !(time ? *time : fallback).IsSameDay(last, now);
}

void AddDayRewardCountCommand::HandleModelData() {
    const DayRewardRecord& record = DayRecord();
    // All the functions are checked before anything is written, so the count cannot go up without
    // its time being stored as well.
    if (!record.count || !record.setCount || !record.setTime) {
        LogUtils::LogError("AddDayRewardCountCommand: no 7-day reward record installed");
        return;
    }
    record.setCount(record.count() + 1);
    record.setTime(Now(GetArchitecture()));
}

int GetCurHeartLimitMaxCount(const IArchitecture& architecture) {
    const NutsPassModel* pass = architecture.GetModel<NutsPassModel>();
    // An activated pass adds 3 to the configured limit, so 5 becomes 8. Without a pass model the
    // plain limit holds.
    return GlobalConfigFunc::instance().GetHeartLimitMax() + (pass && pass->IsActivatedNutsPass.Value() ? 3 : 0);
}

void InitHeartRecoveryTimerCommand::HandleModelData() {
    GameDataModel* data = GetModel<GameDataModel>();
    if (!data) return;
    // Each send adds another handler and listener to the model's existing timer and property, so
    // this command belongs once in a start-up.
    auto hearts = std::make_shared<HeartRecovery>(HeartRecovery{GetArchitecture(), data});
    if (data->HeartRecoveryTimer) data->HeartRecoveryTimer->AddEvent([hearts] { hearts->Tick(); });
    // Time away is settled before the count is compared with the cap; the periods that passed may
    // have filled it, and then the timer has nothing to do.
    hearts->CatchUp(Now(GetArchitecture()));
    if (data->GetStoredPropCount(kHeart) < hearts->Cap()) {
        Resume(data->HeartRecoveryTimer);
    } else {
        hearts->PauseTimer();
    }
    if (Tavol::Framework::StoredIntProperty* stored = data->GetPropIntProperty(kHeart)) {
        // Added after CatchUp, so that a count stored there does not come back through
        // OnHeartChange, which may set the recovery start to now while Grant is still moving it.
        stored->OnValueChanged.AddListener([hearts](const int&) { hearts->OnHeartChange(); });
    }
}

void InitGainFreeCoinTimerCommand::HandleModelData() { InitFreeClaim(GetArchitecture(), FreeClaimFamily::Coin); }
void InitGainFreeSpinTimerCommand::HandleModelData() { InitFreeClaim(GetArchitecture(), FreeClaimFamily::Spin); }
void InitGainFreeHeartTimerCommand::HandleModelData() { InitFreeClaim(GetArchitecture(), FreeClaimFamily::Heart); }

void InitNoLimitHeartTimerCommand::HandleModelData() {
    GameDataModel* data = GetModel<GameDataModel>();
    if (!data) return;
    IArchitecture* architecture = GetArchitecture();
    TimerPtr timer = data->NoLimitHeartTimer;
    if (timer) {
        // Seconds spent in the background come off at the first tick back.
        timer->AddEvent([data, architecture] {
            if (TickCountdown(data->noLimitHeartNextTime, data->noLimitHeartEndTime, Now(architecture)) <= 0)
                Pause(data->NoLimitHeartTimer);
        });
    }
    const int64_t now = Now(architecture);
    // Measured from the later of now and the start, so a clock set back before the start cannot
    // lengthen the time. With a start of 1000 and an end of 1600, 400 seconds are left at 1200,
    // 600 at 900 and 0 at 2000.
    data->noLimitHeartNextTime.Value(
        std::max<int64_t>(0, data->noLimitHeartEndTime.Value() - std::max(now, data->noLimitHeartStartTime.Value())));
    if (data->noLimitHeartNextTime.Value() <= 0) {
        Pause(timer);
    } else {
        Resume(timer);
    }
    // Units of unlimited-heart time granted as item 1006 turn into seconds.
    Tavol::Framework::StoredIntProperty* units = data->GetPropIntProperty(kNoLimitHeart);
    if (!units) return;
    auto convert = [data, architecture](const int& count) {
        // Saving 0 below changes the property this listener watches; the return on 0 ends that
        // second call.
        if (count == 0) return;
        const int64_t at = Now(architecture);
        // The start moves only when no time is running. Otherwise the units extend it: with 100
        // seconds left and 600 per unit, 2 units give 1300, and the end is then set 1300 from now.
        if (data->noLimitHeartNextTime.Value() <= 0) data->noLimitHeartStartTime.Value(at);
        data->noLimitHeartNextTime.Value(data->noLimitHeartNextTime.Value() +
                                         int64_t{count} * GlobalConfigFunc::instance().GetNoLimitHeartDurationCd());
        data->noLimitHeartEndTime.Value(at + data->noLimitHeartNextTime.Value());
        data->SavePropCount(kNoLimitHeart, 0);
        Resume(data->NoLimitHeartTimer);
    };
    // Units already stored before the listener existed are converted here; the listener takes
    // those granted from now on.
    convert(units->Value());
    units->OnValueChanged.AddListener(convert);
}

void InitNewbiePackTimerCommand::HandleModelData() {
    NewbieModel* model = GetModel<NewbieModel>();
    if (!model) return;
    IArchitecture* architecture = GetArchitecture();
    TimerPtr timer = FreshTimer(model->NewbiePackTimer);
    timer->AddEvent([model, architecture] {
        if (TickCountdown(model->NewbiePackCountdown, model->EndTime, Now(architecture)) <= 0) {
            Pause(model->NewbiePackTimer);
            model->NewbiePackCountdown.Value(0);
            model->TimeIsUpOrPurchased.Value(true);
        }
    });
    // Until the pack has been displayed its stored seconds and end stay untouched, so the offer
    // does not run down unseen.
    if (!model->AlreadyDisplayed.Value()) {
        Pause(timer);
        return;
    }
    // If the time ran out while away, the flag is set at once. The timer is still running then;
    // its first tick finds 0 and pauses it.
    if (ResumeCountdown(model->NewbiePackCountdown, model->EndTime, Now(architecture),
                        NewbieModel::NewbiePackDuration) <= 0) {
        model->TimeIsUpOrPurchased.Value(true);
    }
}

void InitNutsTreasureTimerCommand::HandleModelData() {
    NutsTreasureModel* model = GetModel<NutsTreasureModel>();
    if (!model) return;
    IArchitecture* architecture = GetArchitecture();
    TimerPtr timer = FreshTimer(model->NutsTreasureTimer);
    timer->AddEvent([model, architecture] {
        Tavol::Framework::TimeUtility fallback;
        auto* time = architecture ? architecture->GetUtility<Tavol::Framework::TimeUtility>() : nullptr;
        const Tavol::Framework::TimeUtility& clock = time ? *time : fallback;
        // The calendar alone gives the remaining time, so there is nothing to catch up after time
        // away. The switch is written only when it differs from the calendar, which makes the
        // refresh below run once per closing and not every second.
        model->CurPhaseRemainingTime.Value(clock.GetCurLastTimeToSundayMidnight());
        const bool open = clock.IsBetweenMondayNoonAndSundayMidnight();
        if (open && !model->NutsTreasureActivityEnable.Value()) {
            model->NutsTreasureActivityEnable.Value(true);
        } else if (!open && model->NutsTreasureActivityEnable.Value()) {
            // The switch goes off before the storage is refreshed, so a reaction to the closing
            // does not meet the next phase's data.
            model->NutsTreasureActivityEnable.Value(false);
            model->NextPhaseRefreshStorageConfig();
        }
    });
}

void InitWinStreakTimerCommand::HandleModelData() {
    WinStreakModel* model = GetModel<WinStreakModel>();
    if (!model) return;
    auto countdown = std::make_shared<EventCountdown>(
        EventCountdown{GetArchitecture(), FreshTimer(model->WinStreakTimer), &model->WinStreakActivityEnable,
                       &model->EndTime, &model->CurActivityRemainingTime, WinStreakModel::DurationTimeWinStreakActivity, {}});
    // A period that ran out while the game was closed ends at the first tick;
    // one that runs out on the clock starts the tower over.
    IArchitecture* architecture = GetArchitecture();
    // The hook is stored inside the countdown itself; a shared pointer in it would form a cycle
    // and the object would never be freed.
    std::weak_ptr<EventCountdown> weak = countdown;
    countdown->timeUp = [model, architecture, weak](bool atResume) {
        if (atResume) {
            // TimeUp has just paused the timer and set the seconds to 0. Resumed, the next tick
            // again finds nothing left and calls the hook with false, which does the reset.
            if (auto self = weak.lock()) Resume(self->timer);
            return;
        }
        model->ResetDataWhenTimeIsUp();
        if (architecture) architecture->SendCommand(CheckBeginWinStreakActivityCommand());
    };
    model->WinStreakActivityEnable.Register([model](const bool& on) {
        if (!on) model->CurFirstAniShowed.Value(false);
    }).KeepForever();
    // Register reacts to later changes only, so a switch that is already off at the start is
    // handled here.
    if (!model->WinStreakActivityEnable.Value()) model->CurFirstAniShowed.Value(false);
    StartEventCountdown(countdown);
}

void InitNutsPassTimerCommand::HandleModelData() {
    NutsPassModel* model = GetModel<NutsPassModel>();
    if (!model) return;
    IArchitecture* architecture = GetArchitecture();
    auto countdown = std::make_shared<EventCountdown>(
        EventCountdown{architecture, FreshTimer(model->NutsPassTimer), &model->NutsPassActivityEnable,
                       &model->EndTime, &model->CurActivityRemainingTime, NutsPassModel::DurationTimeNutsPassActivity, {}});
    // A phase ends through the model: off, its end due, no tip. Found over
    // at a start, its claimable rewards are gathered (and stored) at once.
    countdown->timeUp = [model, architecture](bool atResume) {
        // The reset closes the phase before the command gathers its rewards. Unlike the win
        // streak, a phase found over ends right here, without waiting for a tick.
        model->ResetDataWhenTimeIsUp();
        if (atResume && architecture) architecture->SendCommand(UpdateUnclaimedRewardCommand());
    };
    StartEventCountdown(countdown);
}

void InitFreePackTimerCommand::HandleModelData() {
    FreePackModel* model = GetModel<FreePackModel>();
    if (!model) return;
    // Because a hook is given, TimeUp does not turn the switch off; its pause alone stops the
    // ticks when the time is up.
    StartEventCountdown(std::make_shared<EventCountdown>(
        EventCountdown{GetArchitecture(), FreshTimer(model->FirstRewardTimer), &model->FreePackActivityEnable,
                       &model->EndTime, &model->CurRemainingTime, FreePackModel::FirstRewardCD,
                       // The hour's end brings the timed reward back; the event stays on.
                       [model](bool) { model->ResetDataWhenTimeIsUp(); }}));
}

}  // namespace Tavol::Common
