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

#include "framework/architecture.h"
#include "framework/stored_property.h"
#include "framework/timer.h"

namespace Tavol::Common {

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
protected:
    void OnInit() override {}
};

}  // namespace Tavol::Common
