/*
 * Runs coroutines on the engine's frame loop and checks on which frame they resume, what ends them
 * and when their frames are freed. A routine is started through a component, which then owns it,
 * or through the engine without an owner; it runs at once up to its first wait, and stepping the
 * harness carries it on from there. Routines report through references and pointers to the test's
 * own variables, such as frame numbers, step counts and flags. Waits and cancellations are driven
 * by tables, the other rules by single tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/recorder.h"
#include "tests/support/harness.h"

namespace {

using Engine::GameObject;
using Engine::Routine;
using Tavol::Testing::CallLog;
using Tavol::Testing::Harness;
using Tavol::Testing::Recorder;

// The count is 0 until the harness takes its first step and 1 during that step, so anything
// recorded before a routine's first wait shows frame 0.
uint64_t Frame() { return Engine::Time::FrameCount(); }

// Writes into a flag when the routine frame holding it is destroyed.
struct FrameGuard {
    // Points outside the routine, because the guard itself is a local in the coroutine frame and
    // is gone by the time a test looks at the flag.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Adds nothing to Component; it only gives routines an owner that can be disabled, deactivated or
// destroyed.
class Host : public Engine::Component {};

struct WaitCase {
    const char* name;
    float timeScale;
    std::function<Routine(std::vector<uint64_t>&)> routine;  // records the frame of each resume
    int frames;
    std::vector<uint64_t> expected;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

// The time scale is set before the routine starts so that its first wait is already measured with
// it. Comparing the whole list catches a missing or an extra resume as well as a late one.
TEST_P(RoutineWaits, ResumeOnTheExpectedFrame) {
    Harness h;
    Engine::Time::SetTimeScale(GetParam().timeScale);
    std::vector<uint64_t> resumes;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartRoutine(GetParam().routine(resumes));
    h.StepFrames(GetParam().frames);
    EXPECT_EQ(resumes, GetParam().expected);
}

Routine NextFrames(std::vector<uint64_t>& out) {
    out.push_back(Frame());
    co_await Engine::NextFrame();
    out.push_back(Frame());
    co_await Engine::NextFrame();
    out.push_back(Frame());
}

// At 60 frames a second, one second ends on frame 60 and the following half second on frame 90.
// The second wait counts from the resume, not from the start. At half speed the same waits end on
// frames 120 and 180, and at scale 0 neither ends.
Routine OneSecond(std::vector<uint64_t>& out) {
    co_await Engine::WaitForSeconds(1.0);
    out.push_back(Frame());
    co_await Engine::WaitForSeconds(0.5);
    out.push_back(Frame());
}

Routine OneRealSecond(std::vector<uint64_t>& out) {
    co_await Engine::WaitForSecondsRealtime(1.0);
    out.push_back(Frame());
}

Routine ZeroSeconds(std::vector<uint64_t>& out) {
    co_await Engine::WaitForSeconds(0.0);
    out.push_back(Frame());
}

// The condition is false on frames 0 to 4, so the first resume falls on frame 5. The second wait
// records 5 again, since a condition that already holds lets the routine go straight on.
Routine UntilFrameFive(std::vector<uint64_t>& out) {
    co_await Engine::WaitUntil([] { return Engine::Time::FrameCount() >= 5; });
    out.push_back(Frame());
    co_await Engine::WaitUntil([] { return true; });  // already true: no frame spent
    out.push_back(Frame());
}

Routine ChildTwoFrames(std::vector<uint64_t>& out) {
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    out.push_back(Frame());
}

// The child's two waits end on frame 2, where it records 2. The caller goes on in that frame and
// records 2 as well, then 3 after its own wait.
Routine AwaitsChild(std::vector<uint64_t>& out) {
    co_await ChildTwoFrames(out);
    out.push_back(Frame());  // the same frame the child ended
    co_await Engine::NextFrame();
    out.push_back(Frame());
}

const WaitCase kWaitCases[] = {
    {"NextFrameResumesOncePerFrame", 1.0f, NextFrames, 5, {0, 1, 2}},
    {"ScaledSecondsAtSixtyFramesPerSecond", 1.0f, OneSecond, 120, {60, 90}},
    {"ScaledSecondsAtHalfSpeedTakeTwiceTheFrames", 0.5f, OneSecond, 200, {120, 180}},
    {"ScaledSecondsNeverEndWhileTimeIsStopped", 0.0f, OneSecond, 200, {}},
    {"RealtimeSecondsIgnoreAStoppedTimeScale", 0.0f, OneRealSecond, 100, {60}},
    {"ZeroSecondsStillWaitsOneFrame", 1.0f, ZeroSeconds, 3, {1}},
    {"WaitUntilChecksOncePerFrame", 1.0f, UntilFrameFive, 10, {5, 5}},
    {"AwaitingARoutineGoesOnWhenItEnds", 1.0f, AwaitsChild, 5, {2, 2, 3}},
};

INSTANTIATE_TEST_SUITE_P(Engine, RoutineWaits, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

Routine EndOfFrameRoutine(CallLog& log) {
    co_await Engine::EndOfFrame();
    log.push_back("end of frame");
    co_await Engine::EndOfFrame();
    log.push_back("end of next frame");
}

TEST(RoutineEndOfFrame, ResumesAfterLateUpdateOfTheSameFrame) {
    CallLog log;  // outlives the world, whose teardown still writes to it
    Harness h;
    auto* r = GameObject::Create("A")->AddComponent<Recorder>(log);
    h.StepFrames(1);
    // Drops what the first frame logged, so the comparison starts with frame 2.
    log.clear();
    r->onUpdate = [&] {
        // The frame test makes the routine start once, in the middle of frame 2; without it the
        // Update of frame 3 would start another. The first wait ends after LateUpdate of frame 2,
        // and the second, begun at that point, lasts until the end of frame 3.
        if (Frame() == 2) r->StartRoutine(EndOfFrameRoutine(log));
    };
    h.StepFrames(2);
    EXPECT_EQ(log, (CallLog{"A.Update", "A.LateUpdate", "end of frame", "A.Update", "A.LateUpdate",
                            "end of next frame"}));
}

// Counts one step at the start and one for each frame after it, so the step count tells how long
// the routine lived.
Routine Forever(bool* destroyed, int* steps) {
    FrameGuard guard{destroyed};
    while (true) {
        ++*steps;
        co_await Engine::NextFrame();
    }
}

Routine ForeverChild(bool* destroyed, int* steps) {
    FrameGuard guard{destroyed};
    while (true) {
        ++*steps;
        // 0.01 s is shorter than a frame of 1/60 s, so this resumes every frame while going
        // through the timed wait rather than NextFrame.
        co_await Engine::WaitForSeconds(0.01);
    }
}

// Stays suspended on the child for good, so neither routine ends by itself and both flags can be
// set only by frames being destroyed.
Routine ForeverParent(bool* parentDestroyed, bool* childDestroyed, int* steps) {
    FrameGuard guard{parentDestroyed};
    co_await ForeverChild(childDestroyed, steps);
}

struct CancelCase {
    const char* name;
    std::function<void(GameObject& object, Host& host)> act;
    bool cancelled;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class RoutineCancel : public ::testing::TestWithParam<CancelCase> {};

// Each case acts on a running pair of routines and then lets three more frames pass. Only the
// outer routine is started on the host; the child has to be freed through it.
TEST_P(RoutineCancel, DiesWithItsOwnerAndFreesItsFrames) {
    Harness h;
    GameObject* parent = GameObject::Create("parent");
    GameObject* object = parent->CreateChild("object");
    auto* host = object->AddComponent<Host>();
    bool parentFrame = false, childFrame = false;
    int steps = 0;
    host->StartRoutine(ForeverParent(&parentFrame, &childFrame, &steps));
    h.StepFrames(3);
    const int before = steps;
    GetParam().act(*object, *host);
    h.StepFrames(3);
    EXPECT_EQ(parentFrame, GetParam().cancelled);
    EXPECT_EQ(childFrame, GetParam().cancelled) << "the awaited routine goes with its caller";
    // One step more is tolerated after a cancellation. A routine that lives on gains about one
    // step in each of the three frames, so the two outcomes cannot be confused.
    if (GetParam().cancelled)
        EXPECT_LE(steps, before + 1);
    else
        EXPECT_GT(steps, before + 1);
}

// The cases reach the owner at three levels: the component, its object and the object's parent.
// Disabling the component is the exception that leaves its routines running, unlike deactivating
// the object.
const CancelCase kCancelCases[] = {
    {"OwnerComponentDestroyed", [](GameObject&, Host& c) { Engine::Destroy(&c); }, true},
    {"OwnerObjectDestroyed", [](GameObject& o, Host&) { Engine::Destroy(&o); }, true},
    {"ParentOfOwnerDestroyed", [](GameObject& o, Host&) { Engine::Destroy(o.Parent()); }, true},
    {"OwnerObjectDeactivated", [](GameObject& o, Host&) { o.SetActive(false); }, true},
    {"ParentOfOwnerDeactivated", [](GameObject& o, Host&) { o.Parent()->SetActive(false); }, true},
    {"StopAllRoutines", [](GameObject&, Host& c) { c.StopAllRoutines(); }, true},
    {"OwnerComponentDisabledKeepsRunning", [](GameObject&, Host& c) { c.SetEnabled(false); }, false},
};

INSTANTIATE_TEST_SUITE_P(Engine, RoutineCancel, ::testing::ValuesIn(kCancelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoutineControl, StopRoutineAndIsRunning) {
    Harness h;
    bool destroyed = false;
    int steps = 0;
    auto handle = Engine::StartRoutine(Forever(&destroyed, &steps));
    ASSERT_TRUE(handle);
    EXPECT_EQ(steps, 1) << "starting runs up to the first wait";
    h.StepFrames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(Engine::IsRoutineRunning(handle));
    Engine::StopRoutine(handle);
    // Checked without a step in between: StopRoutine frees the frame at once rather than on the
    // next frame.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(Engine::IsRoutineRunning(handle));
    Engine::StopRoutine(handle);  // twice is harmless
    h.StepFrames(2);
    EXPECT_EQ(steps, 3);
}

// Takes a pointer because the handle exists only once StartRoutine has returned, and the part
// before the first wait runs inside that call. Reading *self is therefore left until after the
// wait.
Routine StopsItself(Engine::RoutineHandle* self, int* steps) {
    ++*steps;
    co_await Engine::NextFrame();
    ++*steps;
    Engine::StopRoutine(*self);
    co_await Engine::NextFrame();
    ++*steps;  // never reached
}

TEST(RoutineControl, ARoutineMayStopItself) {
    Harness h;
    int steps = 0;
    Engine::RoutineHandle handle;
    handle = Engine::StartRoutine(StopsItself(&handle, &steps));
    h.StepFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(Engine::IsRoutineRunning(handle));
}

// The wait comes first so that the exception is thrown while a frame is stepped, not inside
// StartRoutine.
Routine Throws(bool* destroyed) {
    FrameGuard guard{destroyed};
    co_await Engine::NextFrame();
    throw std::runtime_error("boom");
}

Routine AwaitsThrower(bool* childDestroyed, bool* parentResumed) {
    co_await Throws(childDestroyed);
    *parentResumed = true;
}

TEST(RoutineControl, AThrowingRoutineIsLoggedAndStoppedWithItsCaller) {
    Harness h;
    std::vector<std::string> errors;
    const int sink = Engine::AddLogSink([&](Engine::LogLevel level, std::string_view line) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(line);
    });
    bool childDestroyed = false, parentResumed = false;
    auto handle = Engine::StartRoutine(AwaitsThrower(&childDestroyed, &parentResumed));
    h.StepFrames(2);
    // The sink refers to the local list of errors, so it is removed before the list goes away, and
    // ahead of the ASSERT below, which may leave the test early.
    Engine::RemoveLogSink(sink);
    EXPECT_TRUE(childDestroyed);
    EXPECT_FALSE(parentResumed);
    EXPECT_FALSE(Engine::IsRoutineRunning(handle));
    // Two routines end here, but a single error is logged for the one exception.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST(RoutineControl, StartingOnAnInactiveObjectIsRefused) {
    Harness h;
    GameObject* o = GameObject::Create("o");
    auto* host = o->AddComponent<Host>();
    o->SetActive(false);
    bool destroyed = false;
    int steps = 0;
    // Calling Forever only creates the coroutine; its body has not begun. The guard is a local of
    // that body, so freeing the unrun frame leaves the flag false.
    EXPECT_FALSE(host->StartRoutine(Forever(&destroyed, &steps)));
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(destroyed) << "a refused routine never runs (its frame is freed unrun)";
}

TEST(RoutineControl, RoutinesLeftRunningAreFreedWithTheWorld) {
    // Declared outside the inner block because the guards write to the flags while the harness is
    // being destroyed.
    bool owned = false, free = false;
    int steps = 0;
    {
        Harness h;
        GameObject::Create("o")->AddComponent<Host>()->StartRoutine(Forever(&owned, &steps));
        Engine::StartRoutine(Forever(&free, &steps));
        h.StepFrames(2);
    }
    EXPECT_TRUE(owned);
    EXPECT_TRUE(free);
}

}  // namespace
