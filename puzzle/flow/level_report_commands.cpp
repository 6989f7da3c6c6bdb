/*
 * Turns the state of the current level into server and analytics records. Each command gathers one
 * snapshot of facts and builds both of its records from it, so the two agree even if the models
 * change between sending and tracking. The Fill templates copy the values that several record
 * types share, and the record methods add what is particular to one. Gather reads the models as
 * they stand, so a command has to run while they still describe the level being reported.
 */
#include "puzzle/flow/level_report_commands.h"

#include "engine/platform/clock.h"
#include "framework/log_utils.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "services/af_report_commands.h"

namespace Tavol::Common {

namespace {

// Keys into the level model's per-level prop use counts; Gather reads the three counts with them.
constexpr int kPropHole = 1003;
constexpr int kPropHammer = 1004;
constexpr int kPropToolbox = 1005;

// The nine values every level analytics record opens with.
template <typename Event>
void FillHead(Event& e, const LevelReportFacts& f) {
    // In the analytics records customsPassId is the level number as text and onlyPassId holds the
    // level id. The server records use customsPassId for the level id instead, so the two fields
    // can't be compared by name.
    e.customsPassId = std::to_string(f.levelNum);
    e.levelType = f.gameMode;
    e.entryType = f.enterType;
    e.abilityValue = f.ability;
    e.difficultyType = f.difficultyType;
    // Signed: ability 60 after 75 is reported as -15.
    e.abilityChangeValue = f.ability - f.lastAbility;
    e.entryNumber = f.entryNumber;
    e.onlyPassId = f.levelId;
    e.HealthState = f.healthState;
}

template <typename Event>
void FillResult(Event& e, const LevelReportFacts& f) {
    FillHead(e, f);
    e.duration = f.duration;
    e.effSteps = f.effectiveSteps;
    e.quitType = f.exitType;
    e.propBoxTimes = f.toolboxUses;
    e.propHammerTimes = f.hammerUses;
    e.propHoleTimes = f.holeUses;
    // The revive figures are the level model's fail counts, so they count losses, not revives the
    // player accepted.
    e.reviveTimes = f.failsThisLevel;
    e.holeReviveTimes = f.holeFailsThisLevel;
    e.extremeHandlingTimes = f.extremeHandlings;
}

// The revive and end server records share every value but the end's own.
template <typename Record>
void FillServerResult(Record& r, const LevelReportFacts& f) {
    r.level_total = f.levelsPassed;
    r.level = f.levelNum;
    r.level_type = f.gameMode;
    r.failmode = f.exitType;
    // Both move fields carry the effective step count, so they are equal in every revive and end
    // record.
    r.moves = f.effectiveSteps;
    r.validmove = f.effectiveSteps;
    // The sum of both fail counts: 2 fails and 1 hole fail give 3, while reviveTimes and
    // holeReviveTimes below still send 2 and 1 separately.
    r.deadend = f.holeFailsThisLevel + f.failsThisLevel;
    r.startat = f.startTime;
    r.duration = f.duration;
    r.customsPassId = f.levelId;
    r.enterType = f.enterType;
    r.healthState = f.healthState;
    r.entryNumber = f.entryNumber;
    r.propBoxTimes = f.toolboxUses;
    r.propHammerTimes = f.hammerUses;
    r.propHoleTimes = f.holeUses;
    r.reviveTimes = f.failsThisLevel;
    r.holeReviveTimes = f.holeFailsThisLevel;
    r.extremeHandlingTimes = f.extremeHandlings;
}

}  // namespace

// Later steps use fields filled earlier: levelNum keys the entry count, startTime decides the end
// time and cappedLevelNum feeds the difficulty queries, so keep that order. Without a level model
// the commands still send their records, built from the struct's defaults.
LevelReportFacts LevelReportFacts::Gather(Tavol::Framework::IArchitecture& architecture) {
    LevelReportFacts f;
    const LevelModel* level = architecture.GetModel<LevelModel>();
    if (!level) {
        Tavol::Framework::LogUtils::LogError("level report: no level model; the report carries zeros");
        return f;
    }
    f.levelNum = level->GetLevelNum();
    // Past the last level the two numbers differ: at progress 53 with 50 playable levels, levelNum
    // stays 53 for the reports and cappedLevelNum is 50 for the difficulty queries.
    f.cappedLevelNum = architecture.SendQuery(GetCurLevelNumberQuery());
    f.gameMode = static_cast<int>(level->GetGameMode());
    f.levelsPassed = level->GetTotalLevelPassCount();
    f.levelId = level->GetNowLevelId();
    f.enterType = static_cast<int>(level->GetEnterGameType());
    f.exitType = static_cast<int>(level->GetExitGameType());
    f.entryNumber = level->GetLevelEnterCount(f.levelNum);
    f.effectiveSteps = level->GetEffectiveStep();
    f.failsThisLevel = level->GetGamePlayFailThisLevelCount();
    f.holeFailsThisLevel = level->GetHoleFailThisLevelCount();
    f.startTime = level->GetLevelStartTime();
    // The playing screen stores the end time when it closes, which on every
    // way out of a level comes after the end report: until then the stored
    // time is an earlier level's, and the level ends now.
    const int64_t storedEnd = level->GetLevelEndTime();
    // With a start of 1000, a stored end of 900 is stale and the clock is read, while 1300 is
    // kept. Of the records, only EndRecord uses this value.
    f.endTime = storedEnd > f.startTime ? storedEnd : Engine::GetClock().LocalSeconds();
    // Taken from the level model rather than computed as endTime minus startTime, so the two need
    // not match.
    f.duration = level->GetLevelDuration();
    f.toolboxUses = level->GetPropUseThisLevelCount(kPropToolbox);
    f.hammerUses = level->GetPropUseThisLevelCount(kPropHammer);
    f.holeUses = level->GetPropUseThisLevelCount(kPropHole);
    f.extremeHandlings = level->GetCurLevelExtremeHandlingTimesSum();
    f.maxOccupiedHoleCount = level->MaxOccupiedHoleCount;
    f.lastTwoFreeHoleGapTimeMin = level->LastTwoFreeHoleGapTimeMin;
    f.lastTwoFreeHoleGapTimeMax = level->LastTwoFreeHoleGapTimeMax;
    const GameDataModel* data = architecture.GetModel<GameDataModel>();
    // && binds tighter than ?:, so a missing game-data model gives 1, the same as limited hearts.
    f.healthState = data && data->IsNoLimitHeartState ? 2 : 1;
    f.ability = architecture.SendQuery(GetUserEnterGameDDCapabilityInLevelQuery(f.cappedLevelNum));
    f.lastAbility = architecture.SendQuery(GetUserEnterGameDDLastCapabilityInLevelQuery(f.cappedLevelNum));
    // The type is asked for only when the level needs dynamic difficulty; otherwise 0 stands for
    // none.
    f.difficultyType = architecture.SendQuery(IsCurrentLevelNeedDynamicDiffQuery(f.cappedLevelNum))
                           ? architecture.SendQuery(GetDynamicDiffTypeQuery(f.cappedLevelNum))
                           : 0;
    return f;
}

// Ability and difficulty are left out here as in the other server records; they go only into the
// analytics events.
WebLevelEnterReportEvent LevelReportFacts::EnterRecord() const {
    WebLevelEnterReportEvent r;
    r.level_type = gameMode;
    r.level_total = levelsPassed;
    r.level = levelNum;
    r.customPassId = levelId;
    r.enterType = enterType;
    r.healthState = healthState;
    r.entryNumber = entryNumber;
    return r;
}

WebLevelReviveReportEvent LevelReportFacts::ReviveRecord() const {
    WebLevelReviveReportEvent r;
    FillServerResult(r, *this);
    return r;
}

// Adds the end time and the hole figures, which the revive record lacks, to the shared values.
WebLevelEndReportEvent LevelReportFacts::EndRecord() const {
    WebLevelEndReportEvent r;
    FillServerResult(r, *this);
    r.endat = endTime;
    r.maxOccupiedHoleCount = maxOccupiedHoleCount;
    r.lastTwoFreeHoleGapTimeMin = lastTwoFreeHoleGapTimeMin;
    r.lastTwoFreeHoleGapTimeMax = lastTwoFreeHoleGapTimeMax;
    return r;
}

LevelEnterTAEvent LevelReportFacts::EnterEvent() const {
    LevelEnterTAEvent e;
    FillHead(e, *this);
    return e;
}

ReviveLevelTAEvent LevelReportFacts::ReviveEvent() const {
    ReviveLevelTAEvent e;
    FillResult(e, *this);
    return e;
}

LevelExitTAEvent LevelReportFacts::ExitEvent() const {
    LevelExitTAEvent e;
    FillResult(e, *this);
    e.maxOccupiedHoleCount = maxOccupiedHoleCount;
    e.lastTwoFreeHoleGapTimeMin = lastTwoFreeHoleGapTimeMin;
    e.lastTwoFreeHoleGapTimeMax = lastTwoFreeHoleGapTimeMax;
    return e;
}

void ReportLevelEnterCommand::HandleEvent() {
    const LevelReportFacts facts = LevelReportFacts::Gather(*GetArchitecture());
    SendEvent(facts.EnterRecord());
    facts.EnterEvent().Track();
    // Gets none of the gathered facts, so it has to work out for itself whether this level is a
    // milestone.
    SendCommand(AfReportLevelFirstEnterCommand());
}

void ReportLevelReviveCommand::HandleEvent() {
    const LevelReportFacts facts = LevelReportFacts::Gather(*GetArchitecture());
    SendEvent(facts.ReviveRecord());
    facts.ReviveEvent().Track();
}

// Has to run before the level model's counts and ids move on to another level, or the end would be
// reported with that level's facts.
void ReportLevelEndCommand::HandleEvent() {
    const LevelReportFacts facts = LevelReportFacts::Gather(*GetArchitecture());
    SendEvent(facts.EndRecord());
    facts.ExitEvent().Track();
}

}  // namespace Tavol::Common
