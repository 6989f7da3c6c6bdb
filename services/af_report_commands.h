#pragma once
// The attribution milestones: each command turns a count (or a first-day
// duration mark) into at most one milestone event sent to the attribution
// SDK; counts that are not milestones send nothing.
#include <optional>
#include <string_view>

#include "framework/architecture.h"
#include "services/platform.h"

namespace Tavol::Common {

// The member name is the text sent to the server and to app analytics.
enum class AFReportEvent : int {
    Level1 = 0,
    Level5 = 1,
    Level10 = 2,
    Level15 = 3,
    Level20 = 4,
    FirstDayDuration10 = 5,
    FirstDayDuration15 = 6,
    FirstDayDuration25 = 7,
    RewardedAd1 = 8,
    RewardedAd3 = 9,
    RewardedAd5 = 10,
    Interstitial3 = 11,
    Interstitial5 = 12,
    Interstitial9 = 13,
    IAP = 14,
    RewardGameVictoryMulti1 = 15,
    RewardGameVictoryMulti3 = 16,
    RewardGameVictoryMulti5 = 17,
    RewardUseHammer1 = 18,
    RewardUseHammer3 = 19,
    RewardUseHammer5 = 20,
    RewardUseToolBox1 = 21,
    RewardUseToolBox3 = 22,
    RewardUseToolBox5 = 23,
    RewardUseHole1 = 24,
    RewardUseHole3 = 25,
    RewardUseHole5 = 26,
};

// The member name; "" for a value outside the enumeration.
std::string_view AFReportEventName(AFReportEvent event);

// The attribution service's event tokens by milestone name.
struct AdjustEventMap {
    // The token of the name; "" for a name that is not a milestone.
    static std::string_view GetCodeByEevnt(std::string_view name);
};

// A level entry: levels 1, 5, 10, 15 and 20 are milestones, every time.
class AfReportLevelFirstEnterCommand : public Tavol::Framework::AbstractCommand {
public:
    // The milestone of a level number; none for other levels.
    static std::optional<AFReportEvent> MilestoneOf(int levelNum);

protected:
    void HandleModelData() override {}
    void HandleEvent() override;
};

// Sent after each completed rewarded ad; the counters' listeners do the
// reporting, so it does nothing itself.
class AFRewardReportCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override {}
    void HandleEvent() override {}
};

class AfReportFirstDayDurationCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit AfReportFirstDayDurationCommand(AFReportEvent event) : mEvent(event) {}

protected:
    void HandleModelData() override {}
    void HandleEvent() override;

private:
    AFReportEvent mEvent;
};

// A command that sends the milestone of the count, if the count is one.
class AfReportCountCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit AfReportCountCommand(int count) : mCount(count) {}
    // The milestone for this command's kind and count; none for other counts.
    virtual std::optional<AFReportEvent> MilestoneOf(int count) const = 0;

protected:
    void HandleModelData() override {}
    void HandleEvent() override;

private:
    int mCount;
};

#define TAVOL_AF_COUNT_COMMAND(Name)                                          \
    class Name : public AfReportCountCommand {                                \
    public:                                                                   \
        using AfReportCountCommand::AfReportCountCommand;                     \
        std::optional<AFReportEvent> MilestoneOf(int count) const override;   \
    };

TAVOL_AF_COUNT_COMMAND(AfReportRewardedADCommand)
TAVOL_AF_COUNT_COMMAND(AfReportInterstitialADCommand)
TAVOL_AF_COUNT_COMMAND(AfReportRewardGameVictoryMultiCommand)
TAVOL_AF_COUNT_COMMAND(AfReportRewardUseHammerCommand)
TAVOL_AF_COUNT_COMMAND(AfReportRewardUseToolBoxCommand)
TAVOL_AF_COUNT_COMMAND(AfReportRewardUseHoleCommand)

#undef TAVOL_AF_COUNT_COMMAND

}  // namespace Tavol::Common
