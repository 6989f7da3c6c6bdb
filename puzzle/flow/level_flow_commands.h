#pragma once
// The commands that carry a level from its start to its win, and the level's
// bookkeeping in between. Every one is sent through the architecture: its
// HandleModelData runs first, then its HandleEvent, synchronously, on the
// frame loop.
//
// GameStartCommand counts the entry, resolves the level through the player
// group's plan, lets the difficulty rewrite reorder the level data, and, when
// level data was found, resets the per-level counters, reports the entry,
// opens the playing screen and sends StartGameEvent (the board builds from
// it). GameVictoryCommand records the win, reports, moves the player on, then
// closes the playing screen and opens the victory panel.
//
// The screen steps (opening and closing panels, the click-block counter) go
// through LevelFlowScreens, which defaults to the UI kit; tests swap it.
#include <functional>
#include <string>

#include "framework/architecture.h"
#include "puzzle/board/level_data.h"
#include "ui/ui_kit_types.h"

namespace Tavol::Common {

// Where the level flow opens and closes its screens.
struct LevelFlowScreens {
    std::function<void(const std::string& panelName, Tavol::Framework::UILevel level,
                       Tavol::Framework::PanelOpenAction action)>
        openPanel;
    std::function<void(const std::string& panelName)> closePanel;
    // The UI root's click-block counter, always with the 4-second release.
    std::function<void(int delta)> changeBlockClickCount;

    // The one in use; starts as the UI kit's.
    static LevelFlowScreens& Current();
    static LevelFlowScreens UIKitScreens();
};

// Rewrites the level data in place for the player's difficulty capability,
// when the level takes part in dynamic difficulty; then tells the debug
// read-out (DDUserCapabilityChangeEvent) whether or not anything changed.
class DynamicChangeLevelDataCommand : public Tavol::Framework::AbstractCommand {
public:
    DynamicChangeLevelDataCommand(int levelNum, GameChildLevelData* levelData)
        : mLevelNum(levelNum), mLevelData(levelData) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    int mLevelNum;
    GameChildLevelData* mLevelData;
};

// The per-level statistics and flags back to their start values.
class ResetLevelDataCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// The free-hole gap statistics back to their start values.
class ResetGapTimeDataCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// Exactly one free hole is left empty: the moment is noted (Unix milliseconds).
class SetGapTimeDataCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// No free hole is left: the time since the noted moment is one gap; the
// level keeps its shortest (not below 0) and longest (at most 60000 ms).
class UpdateGapTimeDataCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// The level keeps the largest number of free holes taken at once.
class SetMaxOccupiedHoleCountCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetMaxOccupiedHoleCountCommand(int maxOccupiedHoleCount) : mMaxOccupiedHoleCount(maxOccupiedHoleCount) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    int mMaxOccupiedHoleCount;
};

// Whether the victory panel may send the player back to the garage when a
// refit step is affordable (GameDataModel.IsHelpPlayerReturnHall, stored).
class SetIsHelpPlayerReturnHallCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetIsHelpPlayerReturnHallCommand(bool isHelpPlayerReturnHall)
        : mIsHelpPlayerReturnHall(isHelpPlayerReturnHall) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    bool mIsHelpPlayerReturnHall;
};

class GameStartCommand : public Tavol::Framework::AbstractCommand {
public:
    GameStartCommand(int enterGameType, int gameMode) : mEnterGameType(enterGameType), mGameMode(gameMode) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    int mEnterGameType;
    int mGameMode;
    GameChildLevelData* mLevelData = nullptr;  // borrowed from the loaded level set
};

class GameVictoryCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override;
};

}  // namespace Tavol::Common
