/*
 * Moves the difficulty capability of the level types after wins, give-ups, heart losses and a
 * player's return. Each trigger command works out a signed change and sends it, directly or
 * through the level-number command, to the level-type command, which bounds and stores it. The
 * streak counters live in LevelModel and the heart firings in DynamicDiffModel, so they outlast
 * the commands that update them. Separate commands take the level-start snapshot and reload
 * configuration files by name.
 */
#include "puzzle/difficulty/dynamic_diff_commands.h"

#include <algorithm>
#include <cstdint>

#include "config/global_config_func.h"
#include "framework/log_utils.h"
#include "puzzle/difficulty/dynamic_diff_func.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

// Works on units and tens apart. 23 with -5 has a units sum of -2, cut to 0, and gives 20 where
// plain addition gives 18; 28 with 15 has units 13 and tens 3 and gives 43.
int AddCapabilityDigits(int oldValue, int change) {
    // C++ division and remainder truncate toward zero, as the rule needs.
    const int64_t units = static_cast<int64_t>(change % 10) + oldValue % 10;
    // Everything above the units counts as tens, so 123 contributes 12 and no hundreds are lost.
    const int64_t tens = static_cast<int64_t>(change / 10) + oldValue / 10;
    const int64_t sum = std::max<int64_t>(units, 0) + 10 * std::max<int64_t>(tens, 0);
    // The 64-bit sums cannot overflow, and as both parts are at least 0 by now, only the upper end
    // needs a cut before the cast.
    return static_cast<int>(std::min<int64_t>(sum, INT32_MAX));
}

// --- One change ----------------------------------------------------------------

void DDUpdateUserCapabilityByLevelTypeCommand::HandleModelData() {
    // An early return below leaves 0 here for HandleEvent to report.
    mApplied = 0;
    auto* model = GetModel<DynamicDiffModel>();
    if (!model) {
        LogUtils::LogError("DDUpdateUserCapabilityByLevelTypeCommand: DynamicDiffModel is not registered");
        return;
    }
    auto* current = model->CapabilityOfType(mLevelType);
    auto* last = model->LastCapabilityOfType(mLevelType);
    if (!current || !last) return;

    const CapabilityBounds bounds = DynamicDiffModel::BoundsOfType(mLevelType);
    const int old = current->Value();
    // Has to come before the new value is stored. It also runs for a change of 0, which then makes
    // the last-value equal to the current one.
    last->Value(old);
    int next = AddCapabilityDigits(old, mChangeValue);
    next = std::max(next, bounds.lower);
    next = std::min(next, bounds.upper);
    current->Value(next);
    // The difference is taken after the bounds: 48 with a change of 5 and an upper bound of 50
    // ends at 50 and records 2, not 5.
    mApplied = next - old;
}

void DDUpdateUserCapabilityByLevelTypeCommand::HandleEvent() {
    AbilityChangeValueTypeTAEvent record;
    record.abilityChangeValueType = static_cast<int>(mCause);
    record.difficultyType = mLevelType;
    record.abilityChangeValue = mApplied;
    SendEvent(record);
    record.Track();
}

void DDUpdateUserCapabilityByLevelNumCommand::HandleModelData() {
    if (mChangeAll) {
        for (int type = 1; type <= 3; ++type)
            SendCommand(DDUpdateUserCapabilityByLevelTypeCommand(type, mChangeValue, mCause));
        return;
    }
    const int type = SendQuery(GetDynamicDiffTypeQuery(mLevelNum));
    SendCommand(DDUpdateUserCapabilityByLevelTypeCommand(type, mChangeValue, mCause));
}

// --- Win and give-up -----------------------------------------------------------

void DDChangeUserCapacityAfterWinCommand::HandleModelData() {
    // Runs before the checks, so a win that changes nothing still leaves the last-value equal to
    // the current value and no older difference stays behind.
    SendCommand(DDEqualLastUserToUserCapabilityCommand(mLevelNum));
    if (!SendQuery(IsCurrentLevelNeedDynamicDiffQuery(mLevelNum))) return;
    auto* levelModel = GetModel<LevelModel>();
    PlanRow row = PlanRowOf(SendQuery(GetCurPlanTbLevelDifficultyDataMap()), mLevelNum);
    if (!levelModel || !row) return;

    levelModel->GameDDWinStreakCount.Value(levelModel->GameDDWinStreakCount.Value() + 1);
    levelModel->GameDDFailStreakCount.Value(0);
    // With a WinStreakCount of 3, the first and second wins add AddDdAfterVic alone; the third
    // adds both amounts and the streak restarts from 0.
    if (levelModel->GameDDWinStreakCount.Value() < row->WinStreakCount) {
        SendCommand(DDUpdateUserCapabilityByLevelNumCommand(mLevelNum, row->AddDdAfterVic, DDAbilityChangeType::Win, false));
        return;
    }
    // Both amounts go out as one change, so the last-value keeps the capability from before the
    // win. Two commands would leave it at the value in between and send two records.
    SendCommand(DDUpdateUserCapabilityByLevelNumCommand(mLevelNum, row->AddDdAfterVic + row->AddDdAfterWinStreak,
                                                        DDAbilityChangeType::WinStreak, false));
    levelModel->GameDDWinStreakCount.Value(0);
}

void DDChangeUserCapacityAfterWinCommand::HandleEvent() { SendEvent(DDUserCapabilityChangeEvent{mLevelNum}); }

void DDChangeUserCapacityAfterFailCommand::HandleModelData() {
    SendCommand(DDEqualLastUserToUserCapabilityCommand(mLevelNum));
    if (!SendQuery(IsCurrentLevelNeedDynamicDiffQuery(mLevelNum))) return;
    auto* levelModel = GetModel<LevelModel>();
    PlanRow row = PlanRowOf(SendQuery(GetCurPlanTbLevelDifficultyDataMap()), mLevelNum);
    if (!levelModel || !row) return;

    // A counted give-up ends the win streak even when it is too early in the fail streak to change
    // the capability.
    levelModel->GameDDWinStreakCount.Value(0);
    levelModel->GameDDFailStreakCount.Value(levelModel->GameDDFailStreakCount.Value() + 1);
    // Exactly at the threshold: further give-ups change nothing until a win resets the streak.
    if (levelModel->GameDDFailStreakCount.Value() == row->FailStreakCount)
        SendCommand(DDUpdateUserCapabilityByLevelNumCommand(mLevelNum, row->MinusDdAfterFailStreak,
                                                            DDAbilityChangeType::FailStreak, false));
}

void DDChangeUserCapacityAfterFailCommand::HandleEvent() { SendEvent(DDUserCapabilityChangeEvent{mLevelNum}); }

// --- Returning player ----------------------------------------------------------

void DDChangeReturnUserCapabilityCommand::HandleModelData() {
    if (PlayerProfileOf(GetArchitecture()).LaunchGameNum() <= 1) return;
    // The 1 is only a placeholder level number, since with changeAll set the command never reads
    // it.
    SendCommand(DDUpdateUserCapabilityByLevelNumCommand(1, GlobalConfigFunc::instance().GetReturnUserMinusCapability(),
                                                        DDAbilityChangeType::ReturnUser, true));
}

// --- Heart loss ----------------------------------------------------------------

void DDMinusHeartChangeUserCapabilityCommand::HandleModelData() {
    int change[3];
    for (int type = 1; type <= 3; ++type)
        change[type - 1] = SendQuery(GetTodayDDHeartMinusCapabilityQuery(type, mHeartCount));
    // With no change for any type the firing is not counted, and last-values and analytics stay
    // untouched.
    if (change[0] == 0 && change[1] == 0 && change[2] == 0) return;

    auto* model = GetModel<DynamicDiffModel>();
    if (!model) return;
    ++model->DDHeartMinusRecord[mHeartCount];  // one firing per heart count, whatever the types
    // Once one type has a change, all three are sent. A type whose change is 0 still gets its
    // last-value renewed and sends its own record.
    for (int type = 1; type <= 3; ++type)
        SendCommand(DDUpdateUserCapabilityByLevelTypeCommand(type, change[type - 1], DDAbilityChangeType::Heart));
}

void DDMinusHeartChangeUserCapabilityCommand::HandleEvent() {
    auto* levelModel = GetModel<LevelModel>();
    // Level number 0 goes out when there is no level model.
    SendEvent(DDUserCapabilityChangeEvent{levelModel ? levelModel->GetLevelNum() : 0});
}

// --- Snapshot and last-value ---------------------------------------------------

void DDUpdateEnterGameUserCapabilityCommand::HandleModelData() {
    auto* model = GetModel<DynamicDiffModel>();
    if (!model) return;
    // These are copies of the values, so capability changes during the level leave the snapshot as
    // it was until this command runs again.
    model->EnterGameUserCapabilityInNormal = model->UserCapabilityInNormal.Value();
    model->EnterGameUserCapabilityInHard = model->UserCapabilityInHard.Value();
    model->EnterGameUserCapabilityInSuperHard = model->UserCapabilityInSuperHard.Value();
    model->EnterGameLastUserCapabilityInNormal = model->LastUserCapabilityInNormal.Value();
    model->EnterGameLastUserCapabilityInHard = model->LastUserCapabilityInHard.Value();
    model->EnterGameLastUserCapabilityInSuperHard = model->LastUserCapabilityInSuperHard.Value();
}

void DDEqualLastUserToUserCapabilityCommand::HandleModelData() {
    auto* model = GetModel<DynamicDiffModel>();
    if (!model) return;
    const int type = SendQuery(GetDynamicDiffTypeQuery(mLevelNum));
    auto* current = model->CapabilityOfType(type);
    auto* last = model->LastCapabilityOfType(type);
    // Writes the last-value directly, without the level-type command, so no analytics record is
    // sent.
    if (current && last) last->Value(current->Value());
}

// --- Reloads after a download ---------------------------------------------------

void UpdateBoxColorConfigCommand::HandleModelData() { DynamicDiffFunc::instance().UpdateBoxColorConfig(FileName); }

void UpdateDDHeartConfigCommand::HandleModelData() { DynamicDiffFunc::instance().UpdateDDHeartConfig(FileName); }

}  // namespace Tavol::Common
