#pragma once
// The announcements of special levels when the playing screen opens: a hard
// level (its plan row has Difficulty above 0) shows the boss banner from
// 0.5 s to 3.5 s; a time-limited level shows the time-limit tip 0.6 s in,
// once no panel of the Panel layer is in the way (so after the boss banner
// on a level that is both).
//
// The intros belong to the opening of the playing screen that started them:
// the screen hands the commands its LevelIntroSchedule and cancels it when it
// closes or opens again, so leaving the level (or restarting it) before an
// intro shows drops it, and a banner already showing is closed with it.
// Sent without a schedule, the intros run to their end on their own.
//
// Commands run at once on the frame loop; the intros run there later.
#include <vector>

#include "engine/anim/routine.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "ui/ui_kit_types.h"

namespace Tavol::Common {

class GameLimitTimeTipPanelData : public Tavol::Framework::UIPanelData {
public:
    explicit GameLimitTimeTipPanelData(int seconds) : Seconds(seconds) {}
    int Seconds;
};

// What the intros of one opening have left running.
class LevelIntroSchedule {
public:
    LevelIntroSchedule() = default;
    LevelIntroSchedule(const LevelIntroSchedule&) = delete;
    LevelIntroSchedule& operator=(const LevelIntroSchedule&) = delete;
    ~LevelIntroSchedule() { Cancel(); }

    void Keep(const Engine::Tween& tween) { mTweens.push_back(tween); }
    void Keep(Engine::RoutineHandle routine) { mRoutines.push_back(routine); }
    // The boss banner is on screen and ours to close.
    void SetBossBannerShowing(bool showing) { mBossShowing = showing; }
    // Kills every pending intro; a boss banner still showing is closed.
    void Cancel();
    // Something is still waiting to show or to close.
    bool HasPending() const;

private:
    std::vector<Engine::Tween> mTweens;
    std::vector<Engine::RoutineHandle> mRoutines;
    bool mBossShowing = false;
};

class EnterBossLevelCommand : public Tavol::Framework::AbstractCommand {
public:
    static constexpr float kOpenDelay = 0.5f;
    static constexpr float kShowSeconds = 3.0f;

    EnterBossLevelCommand() = default;
    explicit EnterBossLevelCommand(LevelIntroSchedule* schedule) : mSchedule(schedule) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    LevelIntroSchedule* mSchedule = nullptr;
};

class EnterLimitLevelCommand : public Tavol::Framework::AbstractCommand {
public:
    static constexpr float kStartDelay = 0.6f;

    EnterLimitLevelCommand() = default;
    explicit EnterLimitLevelCommand(LevelIntroSchedule* schedule) : mSchedule(schedule) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    LevelIntroSchedule* mSchedule = nullptr;
};

// Waits, once per frame, until the Panel layer holds no panel, then opens the
// time-limit tip with the current level's limit.
Engine::Routine ShowLimitTimeTipPanel(Tavol::Framework::IArchitecture* architecture);

}  // namespace Tavol::Common
