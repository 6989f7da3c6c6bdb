/*
 * Drives whole frames through a Harness and checks what a frame does and in what order: phase
 * hooks, time, application notifications and the store's commit. Most tests build a world, let
 * callbacks write to a log or bump counters, step the clock and compare. The Harness owns the App
 * that the static engine calls work on, so it must exist before them, and the objects its teardown
 * still reaches are declared ahead of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/recorder.h"
#include "tests/support/harness.h"

namespace {

using Engine::App;
using Engine::GameObject;
using Engine::Phase;
using Engine::Routine;
using Engine::Subscription;
using Tavol::Testing::CallLog;
using Tavol::Testing::Harness;
using Tavol::Testing::Recorder;

// Writes one entry after each wait, so the log shows in which phase each kind of wait resumes.
Routine EveryWait(CallLog& log) {
    co_await Engine::NextFrame();
    log.push_back("routine next frame");
    co_await Engine::EndOfFrame();
    log.push_back("routine end of frame");
}

TEST(FrameLoop, RunsThePhasesInTheirFixedOrder) {
    CallLog log;  // outlives the world, whose teardown still writes to it
    Harness h;
    std::vector<Subscription> hooks;
    for (int p = 0; p < Engine::kPhaseCount; ++p) {
        const auto phase = static_cast<Phase>(p);
        // The expected list shows a hook's place in its phase: "Update" follows A.Update and
        // "Routines" follows the resumed routine, but "Destruction" comes before the objects are
        // flushed.
        hooks.push_back(h.App().AddPhaseHook(phase, [&log, phase] { log.push_back(Engine::PhaseName(phase)); }));
    }
    auto* r = GameObject::Create("A")->AddComponent<Recorder>(log);
    r->onDestroy = [&log] { log.push_back("flush"); };
    Engine::StartRoutine(EveryWait(log));
    // Drops the A.Awake and A.OnEnable that AddComponent has already logged, leaving just the
    // frame itself.
    log.clear();
    // Marked in LateUpdate, the component is still flushed in the same frame, because Destruction
    // comes later.
    r->onLateUpdate = [r] { Engine::Destroy(r); };
    h.StepFrames(1);
    EXPECT_EQ(log, (CallLog{"Input", "A.Start", "A.Update", "Update", "routine next frame", "Routines", "Tweens",
                            "Physics", "A.LateUpdate", "LateUpdate", "routine end of frame", "EndOfFrame",
                            "Destruction", "A.OnDisable", "A.OnDestroy", "flush", "Commit", "Render"}));
}

TEST(FrameLoop, HooksAddedDuringTheirPhaseRunNextFrameAndStopWithTheirSubscription) {
    Harness h;
    int outer = 0, inner = 0;
    Subscription innerHook;
    Subscription outerHook = h.App().AddPhaseHook(Phase::Update, [&] {
        ++outer;
        // The Active() check adds the inner hook once; without it, frame two would replace the
        // subscription.
        if (!innerHook.Active()) innerHook = h.App().AddPhaseHook(Phase::Update, [&] { ++inner; });
    });
    h.StepFrames(1);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    h.StepFrames(1);
    EXPECT_EQ(inner, 1);
    innerHook.Reset();
    outerHook.Reset();
    h.StepFrames(2);
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 1);
}

TEST(FrameLoop, AHookMayRemoveItselfWhileRunning) {
    Harness h;
    int calls = 0;
    Subscription self;
    // Captured by reference, so the running hook resets the very subscription this assignment
    // fills.
    self = h.App().AddPhaseHook(Phase::Render, [&] {
        ++calls;
        self.Reset();
    });
    h.StepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST(FrameLoop, ASubscriptionMayOutliveItsApp) {
    Subscription hook;
    {
        Harness h;
        hook = h.App().AddPhaseHook(Phase::Input, [] {});
    }
    hook.Reset();  // must not touch the freed App
    EXPECT_FALSE(hook.Active());
}

TEST(FrameLoop, RunFrameInsideAFrameIsRefused) {
    Harness h;
    bool threw = false;
    Subscription hook = h.App().AddPhaseHook(Phase::Update, [&] {
        // Caught inside the hook, so the refusal does not unwind through the outer frame.
        try {
            h.App().RunFrame();
        } catch (const Engine::UsageError&) {
            threw = true;
        }
    });
    h.StepFrames(1);
    EXPECT_TRUE(threw);
    h.StepFrames(1);  // the loop is still usable
}

// --- Time

struct TimeCase {
    const char* name;
    float timeScale;
    float maxDelta;
    double step;  // clock advance before the frame
    float delta, unscaledDelta;
};

// The clamp comes first: a 1 s stall with a 0.1 maximum at double speed gives 0.1 * 2 = 0.2, where
// scaling first would end at 0.1. The unscaled delta skips both steps and stays 1 s.
TEST(FrameTime, DeltaIsClampedThenScaled) {
    const TimeCase cases[] = {
        {"normal frame", 1.0f, 1.0f / 3, 1.0 / 60, 1.0f / 60, 1.0f / 60},
        {"half speed", 0.5f, 1.0f / 3, 0.02, 0.01f, 0.02f},
        {"stopped", 0.0f, 1.0f / 3, 0.02, 0.0f, 0.02f},
        {"long stall clamped", 1.0f, 1.0f / 3, 5.0, 1.0f / 3, 5.0f},
        {"stall at double speed", 2.0f, 0.1f, 1.0, 0.2f, 1.0f},
    };
    for (const TimeCase& c : cases) {
        // A fresh world per case starts its times and frame count at zero, so after one frame the
        // totals equal the deltas.
        Harness h;
        Engine::Time::SetTimeScale(c.timeScale);
        Engine::Time::SetMaximumDeltaTime(c.maxDelta);
        h.StepFrame(c.step);
        EXPECT_NEAR(Engine::Time::DeltaTime(), c.delta, 1e-6f) << c.name;
        EXPECT_NEAR(Engine::Time::UnscaledDeltaTime(), c.unscaledDelta, 1e-6f) << c.name;
        EXPECT_NEAR(Engine::Time::GameTime(), c.delta, 1e-6) << c.name;
        EXPECT_NEAR(Engine::Time::UnscaledTime(), c.unscaledDelta, 1e-6) << c.name;
        EXPECT_EQ(Engine::Time::FrameCount(), 1u) << c.name;
    }
}

// A refused time scale leaves the earlier 0.25 in place, and a maximum delta of zero reads back as
// 1/3.
TEST(FrameTime, RefusesNegativeOrNanTimeScale) {
    Harness h;
    Engine::Time::SetTimeScale(0.25f);
    Engine::Time::SetTimeScale(-1.0f);
    Engine::Time::SetTimeScale(std::nanf(""));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.25f);
    Engine::Time::SetMaximumDeltaTime(0.0f);
    EXPECT_NEAR(Engine::Time::MaximumDeltaTime(), 1.0f / 3, 1e-7f);
}

TEST(FrameTime, AClockSwappedForAnEarlierOneGivesAZeroFrame) {
    Harness h;
    h.StepFrames(10);
    Engine::ManualClock earlier;  // its monotonic reading starts at 0 again
    Engine::SetClock(&earlier);
    h.App().RunFrame();
    EXPECT_EQ(Engine::Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Engine::Time::GameTime(), 10.0 / 60, 1e-9);
    // The zero frame also took the new clock's reading as its base, so the next delta is the 0.5 s
    // advanced here and not a jump from the old clock.
    earlier.Advance(0.5);
    h.App().RunFrame();
    EXPECT_NEAR(Engine::Time::UnscaledDeltaTime(), 0.5f, 1e-6f);
    // `earlier` is declared after the Harness and dies first, so the engine must be given back a
    // clock that lives through the teardown.
    Engine::SetClock(&h.Clock());
}

TEST(FrameTime, StepSecondsRunsSixtyFramesPerSecond) {
    Harness h;
    h.StepSeconds(2.0);
    EXPECT_EQ(Engine::Time::FrameCount(), 120u);
    EXPECT_NEAR(Engine::Time::GameTime(), 2.0, 1e-9);
}

// --- Application notifications

TEST(ApplicationNotifications, PauseAndResumeAreEdgesAndListenersGoWithTheirToken) {
    CallLog log;  // outlives the world, whose teardown still writes to it
    Harness h;
    Subscription pause = Engine::Application::OnPause([&] { log.push_back("pause"); });
    Subscription resume = Engine::Application::OnResume([&] { log.push_back("resume"); });
    Engine::Application::NotifyResume();  // not paused: nothing
    Engine::Application::NotifyPause();
    // Already paused, so this adds no second "pause".
    Engine::Application::NotifyPause();
    EXPECT_TRUE(Engine::Application::IsPaused());
    Engine::Application::NotifyResume();
    // From here the pause listener is gone; the last pair of calls adds just the second "resume".
    pause.Reset();
    Engine::Application::NotifyPause();
    Engine::Application::NotifyResume();
    EXPECT_EQ(log, (CallLog{"pause", "resume", "resume"}));
}

TEST(ApplicationNotifications, QuitListenersRunBeforeObjectsAreTornDown) {
    CallLog log;
    Subscription quit;
    {
        Harness h;
        GameObject::Create("A")->AddComponent<Recorder>(log);
        quit = Engine::Application::OnQuit([&] {
            log.push_back(Engine::Application::IsQuitting() ? "quit (quitting)" : "quit");
        });
        h.StepFrames(1);
        // Quit only records the request. The listener runs when the Harness is destroyed at the
        // end of this block, which is why clearing the log below does not lose its entry.
        Engine::Application::Quit();
        EXPECT_TRUE(Engine::Application::QuitRequested());
        log.clear();
    }
    EXPECT_EQ(log, (CallLog{"quit (quitting)", "A.OnDisable", "A.OnDestroy"}));
}

TEST(ApplicationNotifications, TargetFrameRateFallsBackToSixty) {
    Harness h;
    Engine::Application::SetTargetFrameRate(30);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);
    Engine::Application::SetTargetFrameRate(0);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
}

// --- The store's commit at the end of the frame

TEST(FrameLoopCommit, WritesMadeDuringAFrameAreOnDiskWhenItEnds) {
    Harness h;
    Subscription hook = h.App().AddPhaseHook(Phase::Update, [] { Engine::Prefs().SetInt("Frame.count", 7); });
    h.StepFrames(1);
    EXPECT_EQ(Engine::Prefs().DirtyCount(), 0u);
    // A second store opened on the same file sees what reached the disk, not the first one's
    // memory; the default of -1 tells a missing key from the 7 written.
    auto reader = Engine::KeyValueStore::Open(h.DataDir() / "prefs.db");
    EXPECT_EQ(reader->GetInt("Frame.count", -1), 7);
}

// No Harness here on purpose: with no App, the static calls throw instead of returning a default.
TEST(NoApp, EngineCallsWithoutAnAppFailLoudly) {
    EXPECT_THROW(GameObject::Create("orphan"), Engine::UsageError);
    EXPECT_THROW(Engine::Time::DeltaTime(), Engine::UsageError);
}

TEST(NoApp, OnlyOneAppAtATime) {
    Harness h;
    EXPECT_THROW(App second, Engine::UsageError);
}

}  // namespace
