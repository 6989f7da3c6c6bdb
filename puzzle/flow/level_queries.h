#pragma once
// Read-only answers about levels for the level flow, the panels and the
// garage: the level number the player is on, how many levels can be played,
// which level id and level data a number plays, time limits, boss levels,
// and the switches of the victory panel's next-level button.
//
// A level number (1, 2, 3 ...) is the player's progress; a level id is the
// decimal key of a level in the level set ("10001"). The player group's plan
// maps numbers to ids. The playable total is the unbroken run of ids 10001,
// 10002, ... in the level set, at most the plan's row count; a number past
// the total plays the last level.
//
// Each query that takes a level number answers for that number (callers pass
// the current one). None changes state.
#include <string>

#include "framework/architecture.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common {

// The first level id; the run of playable ids starts here.
inline constexpr int kFirstLevelId = 10001;

// Playable levels: the run of ids from 10001 in the level set, limited to the
// plan's row count (a mismatch is logged "levelDifficultMapCount != maxExistLevelID").
class GetTotalLevelCountQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// LevelNum, at most the total.
class GetCurLevelNumberQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// LevelNum - 1, at least 0.
class GetCurLastCompleteLevelNumberQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// Every level has been won: the total is less than LevelNum.
class IsFinishLastLevel : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// The level id to play at a number: the plan row's id, or the id of the row
// of the total for a number without a row or past the total. When the plan
// has no row for the total either (an empty or gapped plan) it answers
// 10000 + min(number, total), or "10001" with no playable level, logged.
class GetCurLevelIDStringQuery : public Tavol::Framework::AbstractQuery<std::string> {
public:
    explicit GetCurLevelIDStringQuery(int levelNum) : mLevelNum(levelNum) {}

protected:
    std::string OnDo() override;

private:
    int mLevelNum;
};

// The level data a number plays; an id missing from the level set falls back
// to id 10000 + min(number, total) (logged). nullptr when the level set is not
// loaded or the fallback id is missing too. Valid until the level set changes.
class GetCurLevelDataQuery : public Tavol::Framework::AbstractQuery<GameChildLevelData*> {
public:
    explicit GetCurLevelDataQuery(int levelNum) : mLevelNum(levelNum) {}

protected:
    GameChildLevelData* OnDo() override;

private:
    int mLevelNum;
};

// The level data's haveTimeLimit; false (logged) when there is no level data.
class IsLimitTimeLevelQuery : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit IsLimitTimeLevelQuery(int levelNum) : mLevelNum(levelNum) {}

protected:
    bool OnDo() override;

private:
    int mLevelNum;
};

// The level data's limitTime in seconds when it has a time limit, else 0.
class GetLimitTimeLevelSeconds : public Tavol::Framework::AbstractQuery<int> {
public:
    explicit GetLimitTimeLevelSeconds(int levelNum) : mLevelNum(levelNum) {}

protected:
    int OnDo() override;

private:
    int mLevelNum;
};

// The plan has a row for the number and its Difficulty is above 0.
class IsDifficultLevelQuery : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit IsDifficultLevelQuery(int levelNum) : mLevelNum(levelNum) {}

protected:
    bool OnDo() override;

private:
    int mLevelNum;
};

// Wrench tokens held, those still flying in included.
class GetWrenchTokenCountQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// GameDataModel.IsHelpPlayerReturnHall.
class GetIsHelpPlayerReturnHallQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// false below level 6; from there whether the device plan's puzzle settings
// have returnHallAfterVictory above 0 (false, logged, without settings).
class IsNeedToReturnHallAfterVictoryABTestQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

}  // namespace Tavol::Common
