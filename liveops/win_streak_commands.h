#pragma once
// The win streak's commands and queries, and the controller that lets the
// level flow reach them: a won level adds one to the streak while it is shown
// and below the top of the tower, a lost level left for the hall breaks it
// (unless it reached the top), and entering the hall grants every box the
// streak has reached and opens the tower.
//
// The streak runs only while WinStreakModel.WinStreakActivityEnable is set.
// A period begins when a won level (or the end of the last period) finds the
// streak off and the player at its unlock level: 60 hours from then.
//
// Frame loop only.
#include "framework/architecture.h"

namespace Tavol::Common {

#define TAVOL_WIN_STREAK_COMMAND(Name)                                 \
    class Name : public Tavol::Framework::AbstractCommand {            \
    protected:                                                         \
        void HandleModelData() override;                               \
        void HandleEvent() override {}                                 \
    };

// Begins a period (on, 60 hours from now) when none runs and the level has
// reached the streak's unlock level; sent after every won level and when a
// period has ended.
TAVOL_WIN_STREAK_COMMAND(CheckBeginWinStreakActivityCommand)
// The streak back to 0, unless it reached the top of the tower.
TAVOL_WIN_STREAK_COMMAND(WinStreakInterruptCommand)
// Hall entry: when the streak is shown and a box can be had, caches the
// flags, grants the boxes and opens the tower, in that order.
TAVOL_WIN_STREAK_COMMAND(CheckIfOpenWinStreakCommand)
// TempWinStreakPackageState = a copy of the stored flags.
TAVOL_WIN_STREAK_COMMAND(CacheTempWinStreakPackageStateCommand)
// Grants every box of the cached flags that is closed and reached, and opens it.
TAVOL_WIN_STREAK_COMMAND(WinStreakGiveRewardCommand)
// Opens the tower panel, without any check.
TAVOL_WIN_STREAK_COMMAND(OpenWinStreakPanelCommand)
#undef TAVOL_WIN_STREAK_COMMAND

class SetWinStreakPackageStateCommand : public Tavol::Framework::AbstractCommand {
public:
    SetWinStreakPackageStateCommand(int streakNumber, bool state) : streakNumber(streakNumber), state(state) {}
    int streakNumber;
    bool state;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class SetWinStreakUnlockedCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetWinStreakUnlockedCommand(bool value) : value(value) {}
    bool value;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class SetWinStreakCurFirstAniShowedCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetWinStreakCurFirstAniShowedCommand(bool value) : value(value) {}
    bool value;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

#define TAVOL_WIN_STREAK_QUERY(Name, T)                                \
    class Name : public Tavol::Framework::AbstractQuery<T> {           \
    protected:                                                         \
        T OnDo() override;                                             \
    };

// The player reached the win streak's unlock level and a period runs.
TAVOL_WIN_STREAK_QUERY(IsCanShowWinStreakQuery, bool)
// The streak reached the top of the tower (40).
TAVOL_WIN_STREAK_QUERY(IsArriveMaxWinStreakNumberQuery, bool)
// Some closed box has a streak number the streak has reached.
TAVOL_WIN_STREAK_QUERY(IsHaveCanObtainWinStreakPackageQuery, bool)
// The lowest streak number whose box is closed; 40 when all are open.
TAVOL_WIN_STREAK_QUERY(GetCurNearWinStreakLevelQuery, int)
// Shown, and the first presentation is due or a box can be had.
TAVOL_WIN_STREAK_QUERY(IsNeedOpenWinStreakNeedReturnHallQuery, bool)
#undef TAVOL_WIN_STREAK_QUERY

// The stored flag of a box; true for a streak number with no box.
class GetWinStreakBoxOpenStateQuery : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit GetWinStreakBoxOpenStateQuery(int streakNumber) : streakNumber(streakNumber) {}
    int streakNumber;

protected:
    bool OnDo() override;
};

// Connects the level flow, a layer below, to the win streak: listens for its
// win and interruption, and answers the level end's win-streak questions
// (LevelEndServices) from the queries above. The application installs one
// for its architecture at start-up; it is not a registered controller.
class WinStreakLevelLink final : public Tavol::Framework::ICanGetModel,
                                 public Tavol::Framework::ICanRegisterEvent,
                                 public Tavol::Framework::ICanSendCommand,
                                 public Tavol::Framework::ICanSendQuery {
public:
    // Replaces any link installed before, for whichever architecture.
    static void Install(Tavol::Framework::IArchitecture* architecture);
    // Takes the link out when `architecture` installed it.
    static void UninstallFor(const Tavol::Framework::IArchitecture* architecture);

    explicit WinStreakLevelLink(Tavol::Framework::IArchitecture& architecture);
    ~WinStreakLevelLink() override;
    WinStreakLevelLink(const WinStreakLevelLink&) = delete;
    WinStreakLevelLink& operator=(const WinStreakLevelLink&) = delete;

    Tavol::Framework::IArchitecture* GetArchitecture() const override { return mArchitecture; }

private:
    Tavol::Framework::IArchitecture* mArchitecture;
    Tavol::Framework::UnRegisterHandle mLevelWin;
    Tavol::Framework::UnRegisterHandle mInterrupt;
};

}  // namespace Tavol::Common
