#pragma once
// Queries on the player group's level plan and on the difficulty capability.
//
// The plan is the level-difficulty table of the player group (A, B, C, D for
// groups 1 to 4, then 5 .. 12): one row per level number with the level id to
// play, whether the level is shown as hard, whether it takes part in dynamic
// difficulty (IsFixLevel above 1), its difficulty type and how wins and
// streaks move the capability. A group outside 1..12 has no plan; every plan
// query then answers as for a missing row (0, false, a count of 0), and so do
// they for a row a short or empty plan lacks.
//
// The capability queries read the capability of the level's difficulty type
// (GetDynamicDiffTypeQuery); a type other than 1, 2, 3 reads as 0.
#include <memory>

#include "config/table.h"
#include "framework/architecture.h"

namespace Tavol::Common {

// The plan of the player group; null when the group has none.
class GetCurPlanTbLevelDifficultyDataMap
    : public Tavol::Framework::AbstractQuery<std::shared_ptr<const cfg::LevelDifficultyTable>> {
protected:
    std::shared_ptr<const cfg::LevelDifficultyTable> OnDo() override;
};

// The plan row of a level number (nullptr when absent); the table pointer
// keeps the row alive.
struct PlanRow {
    std::shared_ptr<const cfg::LevelDifficultyTable> table;
    const cfg::LevelDifficulty* row = nullptr;
    explicit operator bool() const { return row != nullptr; }
    const cfg::LevelDifficulty* operator->() const { return row; }
};
PlanRow PlanRowOf(std::shared_ptr<const cfg::LevelDifficultyTable> table, int levelNum);

// LevelId of the row; 0 without one.
class GetCurPlanTbLevelDifficultyLevelId : public Tavol::Framework::AbstractQuery<int> {
public:
    explicit GetCurPlanTbLevelDifficultyLevelId(int levelNum) : mLevelNum(levelNum) {}

protected:
    int OnDo() override;

private:
    int mLevelNum;
};

// Difficulty of the row; 0 without one.
class GetCurPlanTbLevelDifficultyLevelDifficulty : public Tavol::Framework::AbstractQuery<int> {
public:
    explicit GetCurPlanTbLevelDifficultyLevelDifficulty(int levelNum) : mLevelNum(levelNum) {}

protected:
    int OnDo() override;

private:
    int mLevelNum;
};

// Number of rows.
class GetCurPlanTbLevelDifficultyContentCount : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

class IsCurPlanTbLevelDifficultyContainKeys : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit IsCurPlanTbLevelDifficultyContainKeys(int levelNum) : mLevelNum(levelNum) {}

protected:
    bool OnDo() override;

private:
    int mLevelNum;
};

// The row's IsFixLevel is above 1; false without a row.
class IsCurrentLevelNeedDynamicDiffQuery : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit IsCurrentLevelNeedDynamicDiffQuery(int levelNum) : mLevelNum(levelNum) {}

protected:
    bool OnDo() override;

private:
    int mLevelNum;
};

// DdType of the row of min(level number, row count), so a number past the
// plan reads the last row; 0 (logged) when that row does not exist.
class GetDynamicDiffTypeQuery : public Tavol::Framework::AbstractQuery<int> {
public:
    explicit GetDynamicDiffTypeQuery(int levelNum) : mLevelNum(levelNum) {}

protected:
    int OnDo() override;

private:
    int mLevelNum;
};

// Which capability value of the level's type a capability query reads.
enum class CapabilityReading { Current, Last, EnterGameCurrent, EnterGameLast };

template <CapabilityReading Reading>
class CapabilityInLevelQuery : public Tavol::Framework::AbstractQuery<int> {
public:
    explicit CapabilityInLevelQuery(int levelNum) : mLevelNum(levelNum) {}

protected:
    int OnDo() override;

private:
    int mLevelNum;
};

// Current capability, last-value, and the two level-start snapshots.
using GetUserDDCapabilityInLevelQuery = CapabilityInLevelQuery<CapabilityReading::Current>;
using GetUserDDLastCapabilityInLevelQuery = CapabilityInLevelQuery<CapabilityReading::Last>;
using GetUserEnterGameDDCapabilityInLevelQuery = CapabilityInLevelQuery<CapabilityReading::EnterGameCurrent>;
using GetUserEnterGameDDLastCapabilityInLevelQuery = CapabilityInLevelQuery<CapabilityReading::EnterGameLast>;

extern template class CapabilityInLevelQuery<CapabilityReading::Current>;
extern template class CapabilityInLevelQuery<CapabilityReading::Last>;
extern template class CapabilityInLevelQuery<CapabilityReading::EnterGameCurrent>;
extern template class CapabilityInLevelQuery<CapabilityReading::EnterGameLast>;

// The capability change today's heart-loss rule gives a difficulty type (1..3)
// at a heart count (after the spend); 0 when no rule applies.
class GetTodayDDHeartMinusCapabilityQuery : public Tavol::Framework::AbstractQuery<int> {
public:
    GetTodayDDHeartMinusCapabilityQuery(int levelType, int heartCount) : mLevelType(levelType), mHeartCount(heartCount) {}

protected:
    int OnDo() override;

private:
    int mLevelType;
    int mHeartCount;
};

}  // namespace Tavol::Common
