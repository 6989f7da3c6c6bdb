/*
 * Schedules the delayed announcements of special levels and keeps handles to them so that they can
 * be withdrawn. Each command checks the current level, builds a tween sequence and gives it to the
 * LevelIntroSchedule, if there is one. The time-limit sequence later starts a coroutine, which
 * joins the same schedule while it waits. Cancel then stops whatever stage an intro has reached:
 * sequence, coroutine or open banner.
 */
#include "puzzle/flow/level_intro_commands.h"

#include <algorithm>
#include <memory>

#include "framework/log_utils.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

void LevelIntroSchedule::Cancel() {
    // Copies first: killing a tween may run callbacks that touch the lists.
    std::vector<Engine::Tween> tweens;
    // Swapping leaves the members empty, so a callback that calls Keep or Cancel during the loops
    // below cannot invalidate the vectors being walked.
    tweens.swap(mTweens);
    std::vector<Engine::RoutineHandle> routines;
    routines.swap(mRoutines);
    for (Engine::Tween& tween : tweens) tween.Kill();
    for (Engine::RoutineHandle routine : routines) Engine::StopRoutine(routine);
    if (mBossShowing) {
        // Lowered before the panel is closed, so a nested Cancel finds nothing left to close.
        mBossShowing = false;
        UIKit::ClosePanel(TemplateRes::BOSS_LEVEL_PANEL, false, true, true);
    }
}

// Finished tweens and routines stay in the lists until Cancel, so their presence proves nothing;
// each one is asked whether it still runs.
bool LevelIntroSchedule::HasPending() const {
    return mBossShowing ||
           std::any_of(mTweens.begin(), mTweens.end(), [](const Engine::Tween& t) { return t.IsActive(); }) ||
           std::any_of(mRoutines.begin(), mRoutines.end(),
                       [](Engine::RoutineHandle r) { return Engine::IsRoutineRunning(r); });
}

void EnterBossLevelCommand::HandleModelData() {
    auto* level = GetModel<LevelModel>();
    if (!level) return;
    if (!SendQuery(IsDifficultLevelQuery(level->GetLevelNum()))) return;

    // The callbacks fire long after this command has returned, so they capture a copy of the
    // pointer rather than the command itself. The schedule cancels its tweens when destroyed,
    // which keeps the pointer from being used after that.
    LevelIntroSchedule* schedule = mSchedule;
    Engine::Sequence sequence = Engine::Sequence::Create();
    sequence.AppendInterval(kOpenDelay)
        .AppendCallback([schedule] {
            UIKit::OpenPanel(TemplateRes::BOSS_LEVEL_PANEL, UILevel::Panel, PanelOpenAction::Fade, "common.ab",
                             nullptr, true, true, true);
            if (schedule) schedule->SetBossBannerShowing(true);
        })
        .AppendInterval(kShowSeconds)
        .AppendCallback([schedule] {
            // The flag falls before the close, so a Cancel triggered by closing does not close the
            // banner a second time.
            if (schedule) schedule->SetBossBannerShowing(false);
            UIKit::ClosePanel(TemplateRes::BOSS_LEVEL_PANEL, false, true, true);
        });
    if (schedule) schedule->Keep(sequence);
}

void EnterLimitLevelCommand::HandleModelData() {
    auto* level = GetModel<LevelModel>();
    if (!level) return;
    if (!SendQuery(IsLimitTimeLevelQuery(level->GetLevelNum()))) return;

    LevelIntroSchedule* schedule = mSchedule;
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    Engine::Sequence sequence = Engine::Sequence::Create();
    // The 0.6 s delay ends after the boss banner's 0.5 s, so on a level with both intros the
    // banner is already open when the routine first counts panels.
    sequence.AppendInterval(kStartDelay).AppendCallback([schedule, architecture] {
        Engine::RoutineHandle routine = Engine::StartRoutine(ShowLimitTimeTipPanel(architecture));
        // A routine that has already ended by the time StartRoutine returns needs no cancelling
        // and is not kept.
        if (schedule && routine && Engine::IsRoutineRunning(routine)) schedule->Keep(routine);
    });
    if (schedule) schedule->Keep(sequence);
}

Engine::Routine ShowLimitTimeTipPanel(Tavol::Framework::IArchitecture* architecture) {
    Engine::WaitUntil noPanel([] { return UIKit::GetPanelCount() == 0; });
    co_await noPanel;
    // Looked up after the wait, which can last any number of frames, so the tip shows the limit of
    // the level current at that moment. The architecture pointer must stay valid throughout the
    // wait.
    auto* level = architecture ? architecture->GetModel<LevelModel>() : nullptr;
    if (!level) {
        LogUtils::LogError("ShowLimitTimeTipPanel: no level model; no tip");
        co_return;
    }
    const int seconds = architecture->SendQuery(GetLimitTimeLevelSeconds(level->GetLevelNum()));
    UIKit::OpenPanel(TemplateRes::LIMIT_TIME_TIP_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab",
                     std::make_shared<GameLimitTimeTipPanelData>(seconds), true, true, true);
}

}  // namespace Tavol::Common
