#pragma once
// WinStreakModel: the win streak's period state: the current streak, whether
// its first presentation is still due, whether a period runs, whether the
// panel's opening animation has run in it, its start and end times and the
// seconds left.
//
// Frame loop only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/architecture.h"
#include "framework/json_utils.h"
#include "framework/stored_property.h"
#include "framework/timer.h"

namespace Tavol::Common {

// Which boxes of the tower are open: one flag per streak number, in the
// tower's order. Stored as {"PackageTotalCount": 9, "StreakNumberPackageState":
// {"3": false, ...}} (streak numbers as decimal keys).
struct WinStreakPackageState {
    int PackageTotalCount = 0;
    std::vector<std::pair<int, bool>> StreakNumberPackageState;

    // The flag of a streak number; nullptr when the tower has no box there.
    bool* Find(int streakNumber);
    const bool* Find(int streakNumber) const;
    bool operator==(const WinStreakPackageState&) const = default;
};
void to_json(Tavol::Framework::Json& json, const WinStreakPackageState& state);
// Entries with a key that is not a whole number or a value that is not
// true/false are dropped (logged).
void from_json(const Tavol::Framework::Json& json, WinStreakPackageState& state);

class WinStreakModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr int64_t DurationTimeWinStreakActivity = 216000;
    static constexpr int MaxStreakNumber = 40;
    static constexpr std::string_view WIN_STREAK_PACKAGE_STATE = "WinStreakModel.WinStreakPackageState";
    static constexpr std::string_view WIN_STREAK_LEVEL_COUNT = "WinStreakModel.WinStreakLevelCount";
    static constexpr std::string_view IS_FIRST_UNLOCKED = "WinStreakModel.IsFirstUnlocked";
    static constexpr std::string_view WIN_STREAK_ACTIVITY_ENABLE = "WinStreakModel.WinStreakActivityEnable";
    static constexpr std::string_view CUR_FIRST_ANI_SHOWED = "WinStreakModel.CurFirstAniShowed";
    static constexpr std::string_view STRAT_TIME = "WinStreakModel.StartTime";
    static constexpr std::string_view END_TIME = "WinStreakModel.EndTime";
    static constexpr std::string_view CUR_ACTIVITY_REMAINING_TIME = "WinStreakModel.CurActivityRemainingTime";

    // The stored box flags, and the flags as they were before the latest
    // rewards (not stored): the panel compares the two to show which box just opened.
    WinStreakPackageState CurWinStreakPackageStorageState;
    WinStreakPackageState TempWinStreakPackageState;
    Tavol::Framework::StoredIntProperty WinStreakLevelCount{std::string(WIN_STREAK_LEVEL_COUNT), 0};
    Tavol::Framework::StoredBooleanProperty IsFirstUnlocked{std::string(IS_FIRST_UNLOCKED), true};
    Tavol::Framework::StoredBindableBooleanProperty WinStreakActivityEnable{std::string(WIN_STREAK_ACTIVITY_ENABLE),
                                                                            false};
    Tavol::Framework::StoredBindableBooleanProperty CurFirstAniShowed{std::string(CUR_FIRST_ANI_SHOWED), false};
    Tavol::Framework::StoredLongProperty StartTime{std::string(STRAT_TIME), 0};
    Tavol::Framework::StoredLongProperty EndTime{std::string(END_TIME), 0};
    Tavol::Framework::StoredBindableLongProperty CurActivityRemainingTime{std::string(CUR_ACTIVITY_REMAINING_TIME),
                                                                          DurationTimeWinStreakActivity};

    // The period's one-second timer, made by InitWinStreakTimerCommand.
    std::shared_ptr<Tavol::Framework::Timer> WinStreakTimer;

    // Reads the stored flags against the tower as configured now: kept as
    // they are when the box count still matches, else carried over by streak
    // number (new boxes closed, boxes no longer configured dropped) and saved.
    void InitStorageConfig();
    // Every box closed again, saved.
    void NextPhaseRefreshStorageConfig();
    // One box's flag (when the tower has that box); saved in any case.
    void SetTreasureItemState(int streakNumber, bool value);
    // The period ran out: a full clock, no streak, switched off, boxes closed.
    void ResetDataWhenTimeIsUp();

    // The tower's streak numbers in its order (empty, logged, when the
    // configuration cannot be read).
    static std::vector<int> ConfiguredStreakNumbers();

protected:
    void OnInit() override;

private:
    void SaveStorageState();
};

}  // namespace Tavol::Common
