#pragma once
// The commands that take a level that can no longer be won to one of its
// ends: a revive that pays coins and clears the cause, a replay of the same
// level (it may cost a heart), or the return to the garage hall.
//
// GameFailCommand records the fail and opens the revive panel (or, when the
// free-hole row is already at its longest, the fail panel). While the revive
// or fail panel is open the level is frozen: a second failure of the same
// board in that time is neither counted nor reported again.
// GameReviveCommand charges the revive and sends the clean-up event of the
// fail type; GameReplayCommand restarts the level; GameReturnHallCommand
// leaves the puzzle for the garage behind the roller door. GamePauseCommand
// (the playing screen's pause button) does nothing.
//
// Every command is sent through the architecture and runs synchronously on
// the frame loop. Panels are opened through LevelFlowScreens.
#include <functional>
#include <string>

#include "framework/architecture.h"
#include "puzzle/flow/game_fail_judge.h"
#include "puzzle/flow/level_model.h"
#include "ui/ui_kit_types.h"

namespace Tavol::Common {

// Where the level end reaches the screens, the scenes and the garage. The
// defaults go through the UI kit, the UI root's roller door and the scene
// manager; tests swap them. initGarage is installed by the garage (it lies
// above the puzzle); without it the door simply rises again.
struct LevelEndScreens {
    std::function<void(const std::string& panelName, Tavol::Framework::UILevel level,
                       Tavol::Framework::PanelOpenAction action, Tavol::Framework::UIDataPtr data)>
        openPanel;
    std::function<bool(const std::string& panelName)> isPanelOpen;
    std::function<void(const std::string& panelName)> closePanel;
    std::function<void()> clearPanelStack;
    std::function<void(std::function<void()> whenDown)> closeRollerDoor;
    std::function<void(std::function<void()> whenUp)> openRollerDoor;
    std::function<void(const std::string& sceneName, std::function<void()> whenLoaded)> switchScene;
    std::function<void(std::function<void()> onFinished)> initGarage;

    static LevelEndScreens& Current();
    static LevelEndScreens UIKitScreens();
};

// The answers of the hall and the live events that the level end asks for
// (the win streak, the season pass, the garage's refit steps) and the panels
// of theirs it opens. Those layers lie above the puzzle and install their
// answers; until then every answer is "nothing to show".
struct LevelEndServices {
    std::function<bool()> isCanShowWinStreak;
    std::function<int()> winStreakCount;
    std::function<bool()> isArriveMaxWinStreakNumber;
    std::function<bool(int streak)> winStreakBoxOpenState;
    std::function<int()> curNearWinStreakLevel;
    std::function<bool()> isHaveCanObtainWinStreakPackage;
    std::function<bool()> isNeedOpenWinStreakNeedReturnHall;
    std::function<bool()> isWinStreakFirstUnlocked;
    std::function<void(bool)> setWinStreakUnlocked;
    std::function<void()> openWinStreakPanel;
    std::function<bool()> isNutsPassNeedReturnHall;
    std::function<bool()> isNutsPassHaveNewReward;
    std::function<void()> openNutsPassPanel;
    std::function<bool()> truckHasStepCanRefit;

    static LevelEndServices& Current();

    // The calls with their "nothing to show" answers.
    bool CanShowWinStreak() const { return isCanShowWinStreak && isCanShowWinStreak(); }
    int WinStreakCount() const { return winStreakCount ? winStreakCount() : 0; }
    bool ArriveMaxWinStreak() const { return isArriveMaxWinStreakNumber && isArriveMaxWinStreakNumber(); }
    bool WinStreakBoxOpened(int streak) const { return winStreakBoxOpenState && winStreakBoxOpenState(streak); }
    int NearWinStreakLevel() const { return curNearWinStreakLevel ? curNearWinStreakLevel() : 40; }
    bool CanObtainWinStreakPackage() const {
        return isHaveCanObtainWinStreakPackage && isHaveCanObtainWinStreakPackage();
    }
    bool WinStreakNeedsHall() const { return isNeedOpenWinStreakNeedReturnHall && isNeedOpenWinStreakNeedReturnHall(); }
    bool WinStreakFirstUnlocked() const { return isWinStreakFirstUnlocked && isWinStreakFirstUnlocked(); }
    bool NutsPassNeedsHall() const { return isNutsPassNeedReturnHall && isNutsPassNeedReturnHall(); }
    bool NutsPassHasNewReward() const { return isNutsPassHaveNewReward && isNutsPassHaveNewReward(); }
    bool TruckHasStepCanRefit() const { return truckHasStepCanRefit && truckHasStepCanRefit(); }
};

enum class GameFailPanelEntryType : int { GoHome = 0, Replay = 1, GiveUp = 2 };

class GameFailPanelData : public Tavol::Framework::UIPanelData {
public:
    GameFailPanelData() = default;
    explicit GameFailPanelData(GameFailPanelEntryType entryType) : EntryType(entryType) {}
    GameFailPanelEntryType EntryType = GameFailPanelEntryType::GoHome;
};

class GameRevivePanelInitData : public Tavol::Framework::UIPanelData {
public:
    GameRevivePanelInitData() = default;
    explicit GameRevivePanelInitData(GameFailType failType) : FailType(failType) {}
    GameFailType FailType = GameFailType::None;
};

// From inside a level (enterType 1) the add-heart panel restarts the level
// with the entry type after a refill.
class AddHeartPanelData : public Tavol::Framework::UIPanelData {
public:
    AddHeartPanelData(int enterType, Tavol::Common::EnterGameType enterGameType)
        : EnterType(enterType), EnterGameType(enterGameType) {}
    int EnterType;
    Tavol::Common::EnterGameType EnterGameType;
};

// The coins a revive of this fail type costs, from the player group's global
// configuration (0 for a type that has no revive).
int GetReviveCoinPrice(Tavol::Framework::IArchitecture& architecture, int failType);

class GameFailCommand : public Tavol::Framework::AbstractCommand {
public:
    GameFailCommand() = default;
    explicit GameFailCommand(GameFailType failType) : FailType(failType) {}

    GameFailType FailType = GameFailType::None;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class OpenRevivePanelCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit OpenRevivePanelCommand(int failType) : mFailType(failType) {}

protected:
    void HandleModelData() override {}
    void HandleEvent() override;

private:
    int mFailType;
};

class GameReviveCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit GameReviveCommand(int failType) : mFailType(failType) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    int mFailType;
};

class GameReplayCommand : public Tavol::Framework::AbstractCommand {
public:
    GameReplayCommand() = default;
    explicit GameReplayCommand(Tavol::Common::EnterGameType enterGameType) : EnterGameType(enterGameType) {}

    Tavol::Common::EnterGameType EnterGameType = Tavol::Common::EnterGameType::GameReplay;

    // True after a send that found no heart and no unlimited hearts: nothing
    // changed, the level stays as it was, and the caller keeps its panel.
    bool WasRefused() const { return mRefused; }

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    void Restart();
    bool mRefused = false;
};

class GameReturnHallCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit GameReturnHallCommand(bool isNeedReportLevelEnd) : mIsNeedReportLevelEnd(isNeedReportLevelEnd) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    bool mIsNeedReportLevelEnd;
};

// One more multiplied victory reward in the report counters.
class AddRewardGameVictoryMultiCountCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// Asks the hall to open the refit panel after the return.
class SetIsNeedDefaultPanelPopCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetIsNeedDefaultPanelPopCommand(bool isNeed) : mIsNeed(isNeed) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    bool mIsNeed;
};

// The playing screen's pause button; the game does not pause.
class GamePauseCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override {}
    void HandleEvent() override {}
};

}  // namespace Tavol::Common
