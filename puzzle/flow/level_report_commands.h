#pragma once
// The level reports: one command per moment of a level, each reading the
// level's facts from the level model, the game-data model and the difficulty
// queries, then sending one server record (the web controller posts it) and
// tracking one product-analytics record. They take no arguments and change no
// state.
//   ReportLevelEnterCommand  - the level has been set up (plus the level
//                              milestone of levels 1, 5, 10, 15 and 20)
//   ReportLevelReviveCommand - a lost level is offered a revive (the server
//                              hears nothing: it has no revive report)
//   ReportLevelEndCommand    - the player leaves the level, won or lost
//
// The level flow sends them itself, at the moment each report belongs.
#include <cstdint>
#include <string>

#include "framework/architecture.h"
#include "services/ta_events.h"
#include "services/web_events.h"

namespace Tavol::Common {

// What every level report reads, gathered at once.
struct LevelReportFacts {
    int levelNum = 0;
    int cappedLevelNum = 0;
    int gameMode = 0;
    int levelsPassed = 0;
    std::string levelId;
    int enterType = 0;
    int exitType = 0;
    int entryNumber = 0;
    int effectiveSteps = 0;
    int failsThisLevel = 0;
    int holeFailsThisLevel = 0;
    int64_t startTime = 0;
    int64_t endTime = 0;
    int64_t duration = 0;
    int toolboxUses = 0;   // prop 1005
    int hammerUses = 0;    // prop 1004
    int holeUses = 0;      // prop 1003
    int extremeHandlings = 0;
    int maxOccupiedHoleCount = 0;
    int lastTwoFreeHoleGapTimeMin = 0;
    int lastTwoFreeHoleGapTimeMax = 0;
    int healthState = 1;  // 2 while hearts are unlimited
    int ability = 0;
    int lastAbility = 0;
    int difficultyType = 0;  // 0 unless the level asks for dynamic difficulty

    static LevelReportFacts Gather(Tavol::Framework::IArchitecture& architecture);

    WebLevelEnterReportEvent EnterRecord() const;
    WebLevelReviveReportEvent ReviveRecord() const;
    WebLevelEndReportEvent EndRecord() const;
    LevelEnterTAEvent EnterEvent() const;
    ReviveLevelTAEvent ReviveEvent() const;
    LevelExitTAEvent ExitEvent() const;
};

class ReportLevelEnterCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override {}
    void HandleEvent() override;
};

class ReportLevelReviveCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override {}
    void HandleEvent() override;
};

class ReportLevelEndCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override {}
    void HandleEvent() override;
};

}  // namespace Tavol::Common
