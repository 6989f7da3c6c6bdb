/*
 * Drives the tween and sequence API on a hand-stepped clock and compares what comes out with
 * values worked out by hand. Each test builds a Harness, makes tweens, then steps frames of a
 * chosen length and looks at the setter's last value, the callback log, the handle or the
 * transform. Nothing moves between steps, so a wrong value points at one known frame.
 * Parameterised suites keep their numbers in case tables, and their test bodies hold the steps the
 * cases share. Tweens belong to the running world and not to their handles, which is why many
 * handles are dropped at once and ActiveCount is used to look for leftovers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/anim/tween.h"
#include "engine/anim/tweens.h"
#include "tests/engine/recorder.h"
#include "tests/support/harness.h"

namespace {

using Engine::Ease;
using Engine::GameObject;
using Engine::LoopType;
using Engine::Sequence;
using Engine::Tween;
using Tavol::Testing::Harness;
namespace Tweens = Engine::Tweens;

// Stamps log entries and resume times. The first stepped frame of a fresh Harness counts as 1,
// which the expected strings such as "start@1" rely on.
uint64_t Frame() { return Engine::Time::FrameCount(); }

// A component whose alpha a fade can drive.
class AlphaHolder : public Engine::Component {
public:
    float alpha = 1.0f;
    // The component itself goes first as the owner, followed by the getter and the setter. The
    // fade_of_a_component case depends on that owner: destroying its object has to end the fade.
    Engine::Fadable AsFadable() {
        Engine::Handle<AlphaHolder> self(this);
        return {this, [self] { return self->alpha; }, [self](float a) { self->alpha = a; }};
    }
};

// Has no behaviour; it only gives a routine a component to run on.
class Host : public Engine::Component {};

// --- Timing on a stepped clock

struct TimingCase {
    const char* name;
    float delay;
    float duration;
    int loops;
    LoopType type;
    // The test indexes values and active by the position in steps, so the three lists of a case
    // must have the same length.
    std::vector<double> steps;                 // the seconds of each frame
    std::vector<std::optional<float>> values;  // the value after each frame (none: not written yet)
    std::vector<bool> active;                  // still active after each frame
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// in place of a raw byte dump. The other case structs below have one for the same reason.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class TweenTimingTest : public testing::TestWithParam<TimingCase> {};

TEST_P(TweenTimingTest, ValuesFollowDelayDurationAndLoops) {
    const TimingCase& c = GetParam();
    Harness h;
    // Optional, so that a setter that has not been called can be told from one that wrote 0. In
    // delay_then_play the first frame must write nothing and the second must write 0.
    std::optional<float> value;
    Tween t = Tweens::Float(0.0f, 1.0f, c.duration, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetDelay(c.delay)
                  .SetLoops(c.loops, c.type);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        h.StepFrame(c.steps[i]);
        // An ASSERT, because the comparison below dereferences c.values[i]; that is valid only
        // once both sides agree on whether a value exists.
        ASSERT_EQ(value.has_value(), c.values[i].has_value()) << "after frame " << i + 1;
        if (value) {
            EXPECT_NEAR(*value, *c.values[i], 1e-5) << "after frame " << i + 1;
        }
        EXPECT_EQ(t.IsActive(), c.active[i]) << "after frame " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenTimingTest,
    testing::Values(
        TimingCase{"plain", 0, 1, 1, LoopType::Restart, {.25, .25, .25, .25, .25},
                   {.25f, .5f, .75f, 1.0f, 1.0f}, {true, true, true, false, false}},
        TimingCase{"delay_then_play", .5f, 1, 1, LoopType::Restart, {.25, .25, .25, .3, .3},
                   {std::nullopt, 0.0f, .25f, .55f, .85f}, {true, true, true, true, true}},
        TimingCase{"delay_leftover_counts", .5f, 1, 1, LoopType::Restart, {.3, .3}, {std::nullopt, .1f},
                   {true, true}},
        TimingCase{"restart_twice", 0, 1, 2, LoopType::Restart, {.25, .25, .3, .3, .3, .3, .3},
                   {.25f, .5f, .8f, .1f, .4f, .7f, 1.0f}, {true, true, true, true, true, true, false}},
        TimingCase{"yoyo_twice", 0, 1, 2, LoopType::Yoyo, {.25, .25, .3, .3, .3, .3, .3},
                   {.25f, .5f, .8f, .9f, .6f, .3f, 0.0f}, {true, true, true, true, true, true, false}},
        TimingCase{"incremental_twice", 0, 1, 2, LoopType::Incremental, {.25, .25, .3, .3, .3, .3, .3},
                   {.25f, .5f, .8f, 1.1f, 1.4f, 1.7f, 2.0f}, {true, true, true, true, true, true, false}},
        TimingCase{"zero_duration_ends_on_first_step", 0, 0, 1, LoopType::Restart, {.25}, {1.0f}, {false}},
        TimingCase{"zero_loops_play_once", 0, .5f, 0, LoopType::Restart, {.25, .25}, {.5f, 1.0f},
                   {true, false}}),
    [](const testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// As a float, 0.3f lies slightly above 0.3, so a strict comparison with eighteen summed steps
// could leave the tween running for a nineteenth frame. The end test therefore needs a little
// tolerance, and the last write must still be exactly 1.
TEST(TweenTest, EndsOnTheFrameThatReachesItsDurationDespiteFloatSteps) {
    Harness h;
    float value = 0.0f;
    Tween t = Tweens::Float(0.0f, 1.0f, 0.3f, [&](float v) { value = v; });
    h.StepFrames(17);
    EXPECT_TRUE(t.IsActive());
    h.StepFrames(1);  // 18 frames of 1/60 s are 0.3 s
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 1.0f);
}

TEST(TweenTest, EndlessLoopKeepsGoingUntilKilled) {
    Harness h;
    float value = 0.0f;
    Tween t = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo);
    // Ten loops are over, so the current one is the eleventh. Yoyo runs the first, third and later
    // odd-numbered passes forwards, which is why the value reads 0.25 and not 0.75.
    for (int i = 0; i < 41; ++i) h.StepFrame(0.25);  // 10.25 s: an even loop, a quarter in
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(value, 0.25f, 1e-4);
    // With endless loops there is no final loop to jump to. The current pass runs forwards, so
    // completing lands on 1.
    t.Complete();  // the end of the loop it is in
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(value, 1.0f);
}

TEST(TweenTest, DefaultEaseIsOutQuad) {
    Harness h;
    float value = 0.0f;
    // No SetEase here, so the default applies: 1 - (1 - 0.25)^2 = 0.4375. The returned handle is
    // dropped at once and the tween still plays.
    Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    h.StepFrame(0.25);
    EXPECT_NEAR(value, 0.4375f, 1e-6);
}

// A tween made inside a frame has not lived through that frame's time.
TEST(TweenTest, MadeDuringAFrameFirstMovesOnTheNextFrame) {
    Tavol::Testing::CallLog calls;  // outlives the world that writes into it
    Harness h;
    std::optional<float> value;
    uint64_t madeIn = 0;
    auto* host = GameObject::Create("host")->AddComponent<Tavol::Testing::Recorder>(calls);
    host->onUpdate = [&] {
        // Lets only the first update make a tween. Frame numbers start at 1, so 0 can stand for
        // "not made yet".
        if (madeIn) return;
        madeIn = Frame();
        Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    };
    h.StepFrame(0.25);
    EXPECT_EQ(madeIn, 1u);
    EXPECT_FALSE(value.has_value());
    // Two frames of 0.25 s have now passed but only the second counts, so the value is 0.25.
    // Counting the frame of creation as well would give 0.5.
    h.StepFrame(0.25);
    ASSERT_TRUE(value.has_value());
    EXPECT_NEAR(*value, 0.25f, 1e-6);
}

TEST(TweenTest, UnscaledTweenRunsWhileTimeScaleIsZero) {
    Harness h;
    float scaled = -1.0f;
    float unscaled = -1.0f;
    Tween a = Tweens::Float(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tween b = Tweens::Float(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    // Set after both tweens exist, so the scale must act on running tweens. SetUpdate(true) is
    // what puts b on the unscaled clock.
    Engine::Time::SetTimeScale(0.0f);
    h.StepFrame(0.25);
    // With no scaled time passing, the tween still takes its first step at progress 0, so its
    // setter replaces -1 with the start value.
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-6);
    h.StepFrame(0.25);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(a.IsActive());
    // The frozen tween resumes from 0 with no catching up: one frame of 0.25 s out of 0.5 s gives
    // 0.5.
    Engine::Time::SetTimeScale(1.0f);
    h.StepFrame(0.25);
    EXPECT_NEAR(scaled, 0.5f, 1e-6);
}

// --- Callbacks

TEST(TweenTest, CallbacksRunInOrderOnceEach) {
    Harness h;
    std::vector<std::string> log;
    // Each closure reads Frame() when it is called, not when it is made. It keeps only the pointer
    // in what, so the argument has to outlive the tween, as a string literal does.
    auto note = [&](const char* what) { return [&log, what] { log.push_back(what + std::string("@") + std::to_string(Frame())); }; };
    // A null setter is accepted and the callbacks run regardless. Frame 1 uses up the 0.25 s delay
    // exactly, so the tween starts there and updates at progress 0. Frames 2 and 3 bring it to
    // 0.25 s and 0.5 s; on the last one update comes before complete, and complete before kill.
    // Frames 4 and 5 must add nothing.
    Tweens::Float(0.0f, 1.0f, 0.5f, nullptr)
        .SetDelay(0.25f)
        .OnStart(note("start"))
        .OnUpdate(note("update"))
        .OnComplete(note("complete"))
        .OnKill(note("kill"));
    for (int i = 0; i < 5; ++i) h.StepFrame(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "update@1", "update@2", "update@3", "complete@3", "kill@3"}));
}

struct KillCase {
    const char* name;
    // Receives both the handle and the target object, and each case uses the one it needs. Killing
    // through a handle returns no count, hence the -1.
    std::function<int(Tween&, GameObject*)> kill;  // answers how many it stopped (-1: no count)
    // Whether the kill is asked to complete the tween first; this selects which log, value and
    // IsComplete result the test expects.
    bool complete;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class TweenKillTest : public testing::TestWithParam<KillCase> {};

TEST_P(TweenKillTest, KillsOnlyItsTweenAndCompletesWhenAsked) {
    const KillCase& c = GetParam();
    Harness h;
    GameObject* mine = GameObject::Create("mine");
    GameObject* other = GameObject::Create("other");
    std::vector<std::string> log;
    float value = 0.0f;
    // Carries an id, a tag and a target together, so that each kill route in the table can reach
    // this one tween. The bystander below differs in all three, so a route that matches too widely
    // would stop it as well.
    Tween t = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetId(7)
                  .SetTag("door")
                  .SetTarget(mine)
                  .OnUpdate([&] { log.push_back("update"); })
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    float bystanderValue = 0.0f;
    Tween bystander = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { bystanderValue = v; })
                          .SetId(8)
                          .SetTag("window")
                          .SetTarget(other);
    h.StepFrame(0.25);
    // Drops the update logged by the frame above, leaving only what the kill itself causes.
    log.clear();
    const int stopped = c.kill(t, mine);
    if (stopped >= 0) {
        EXPECT_EQ(stopped, 1);
    }
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(t.IsComplete(), c.complete);
    // A completing kill writes the end value and runs update, complete and kill, in that order,
    // before the call returns. A plain kill runs only the kill callback and leaves the value at
    // 0.25, where the last frame put it.
    if (c.complete) {
        EXPECT_EQ(log, (std::vector<std::string>{"update", "complete", "kill"}));
        EXPECT_EQ(value, 1.0f);
    } else {
        EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
        EXPECT_NEAR(value, 0.25f, 1e-6);
    }
    // One more frame shows that the bystander still plays and that the killed tween no longer
    // counts among the active ones.
    h.StepFrame(0.25);
    EXPECT_TRUE(bystander.IsActive());
    EXPECT_GT(bystanderValue, 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenKillTest,
    testing::Values(
        KillCase{"handle", [](Tween& t, GameObject*) { t.Kill(); return -1; }, false},
        KillCase{"handle_complete", [](Tween& t, GameObject*) { t.Kill(true); return -1; }, true},
        KillCase{"by_target", [](Tween&, GameObject* o) { return Tweens::Kill(o); }, false},
        KillCase{"by_target_complete", [](Tween&, GameObject* o) { return Tweens::Kill(o, true); }, true},
        KillCase{"by_id", [](Tween&, GameObject*) { return Tweens::KillById(7); }, false},
        KillCase{"by_id_complete", [](Tween&, GameObject*) { return Tweens::KillById(7, true); }, true},
        KillCase{"by_tag", [](Tween&, GameObject*) { return Tweens::KillByTag("door"); }, false},
        KillCase{"by_tag_complete", [](Tween&, GameObject*) { return Tweens::KillByTag("door", true); }, true}),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

TEST(TweenTest, IdsOfDifferentKindsDoNotMatch) {
    Harness h;
    GameObject* panel = GameObject::Create("panel");
    Tween byNumber = Tweens::Float(0, 1, 1, nullptr).SetId(1);
    Tween byText = Tweens::Float(0, 1, 1, nullptr).SetId("1");
    Tween byObject = Tweens::Float(0, 1, 1, nullptr).SetId(panel);
    // The text "1" and the number 1 are different ids, so exactly one tween is stopped and
    // byNumber keeps running.
    EXPECT_EQ(Tweens::KillById("1"), 1);
    EXPECT_TRUE(byNumber.IsActive());
    EXPECT_FALSE(byText.IsActive());
    EXPECT_EQ(Tweens::KillById(panel), 1);
    EXPECT_FALSE(byObject.IsActive());
    EXPECT_EQ(Tweens::KillById(Engine::TweenId{}), 0);  // an empty id matches nothing
    EXPECT_TRUE(byNumber.IsActive());
}

TEST(TweenTest, KillingItselfFromOnUpdateStopsAtOnce) {
    Harness h;
    std::vector<std::string> log;
    // Declared before the tween is built because the callback captures it by reference. The
    // callback first runs in a step, by which time the assignment has been made.
    Tween t;
    int updates = 0;
    t = Tweens::Float(0, 1, 1, nullptr)
            .OnUpdate([&] {
                log.push_back("update");
                // The second update falls at 0.5 s of 1 s. Nothing but the kill callback may
                // follow it: no further update in the remaining frames and no complete.
                if (++updates == 2) t.Kill();
            })
            .OnComplete([&] { log.push_back("complete"); })
            .OnKill([&] { log.push_back("kill"); });
    for (int i = 0; i < 6; ++i) h.StepFrame(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "kill"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The first tween's callback empties the list of tweens while the step is still going through it.
// The second tween is due in that same step and must be skipped, so its counter stays at 0.
TEST(TweenTest, KillAllDuringAStepLeavesTheRestUntouched) {
    Harness h;
    int laterUpdates = 0;
    Tweens::Float(0, 1, 1, nullptr).OnUpdate([] { Tweens::KillAll(); });
    Tweens::Float(0, 1, 1, nullptr).OnUpdate([&] { ++laterUpdates; });
    h.StepFrame(0.25);
    EXPECT_EQ(laterUpdates, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Panels kill their running sequence and start a new one from inside the old
// one's callbacks; the old sequence must let go of its parts only afterwards.
TEST(TweenTest, KillingARunningTweenFromInsideItsOwnWorkIsSafe) {
    Harness h;
    GameObject* bar = GameObject::Create("bar");
    Sequence current = Sequence::Create();
    Sequence replacement;
    int replacementSteps = 0;
    // The callback at 0.2 s is crossed inside the first 0.25 s frame. It kills the sequence while
    // that sequence is being stepped, so the MoveLocalY part, due at 0.5 s, must not begin and y
    // stays 0.
    current.Append(Tweens::MoveLocalX(bar->GetTransform(), 5, 0.5f))
        .InsertCallback(0.2f, [&] {
            current.Kill();
            replacement = Sequence::Create();
            // Added to a sequence created in the middle of a step. It lasts 0.5 s, so it has time
            // to play and end within the frames stepped below.
            replacement.Append(Tweens::Float(0, 1, 0.5f, [&](float) { ++replacementSteps; }));
        })
        .Append(Tweens::MoveLocalY(bar->GetTransform(), 5, 0.5f));
    Tween counter;
    int lastCount = -1;
    // With the default OutQuad ease the first frame gives 10 * 0.4375 = 4.375, rounded to 4. The
    // second gives 10 * 0.75 = 7.5, rounded to the even 8, and the setter kills its own tween. The
    // line after the kill still uses the captures, so the closure must stay alive until it
    // returns; lastCount ends at 8, inside the range checked below.
    counter = Tweens::Int(0, 10, 1.0f, [&](int v) {
        if (v >= 5) counter.Kill();  // from inside its own value setter, which then goes on
        lastCount = v;
    });
    for (int i = 0; i < 8; ++i) h.StepFrame(0.25);
    EXPECT_FALSE(current.IsActive());
    EXPECT_FALSE(current.IsComplete());
    EXPECT_EQ(bar->GetTransform().LocalPosition().y, 0.0f);  // its later part never ran
    EXPECT_GT(replacementSteps, 0);
    EXPECT_FALSE(replacement.IsActive());
    EXPECT_FALSE(counter.IsActive());
    EXPECT_GE(lastCount, 5);
    EXPECT_LT(lastCount, 10);
}

// --- Lifetime

struct DeathCase {
    const char* name;
    // Builds the tween on `victim` (an object about to be destroyed) and `keeper`.
    std::function<Tween(GameObject* victim, GameObject* keeper)> build;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class TweenTargetDeathTest : public testing::TestWithParam<DeathCase> {};

TEST_P(TweenTargetDeathTest, DestroyedTargetKillsTheTweenWithoutCompleting) {
    Harness h;
    GameObject* victim = GameObject::Create("victim");
    // Added up front for the anchored_position case, which dereferences the victim's RectTransform
    // while building its tween.
    victim->AddComponent<Engine::RectTransform>();
    GameObject* keeper = GameObject::Create("keeper");
    bool completed = false;
    int kills = 0;
    Tween t = GetParam().build(victim, keeper);
    // Hooked on through the Tween handle that build returned, so the sequence cases, which return
    // a Sequence as a Tween, are watched in the same way as single tweens.
    t.OnComplete([&] { completed = true; }).OnKill([&] { ++kills; });
    h.StepFrame(0.25);
    Engine::Destroy(victim);
    h.StepFrame(0.25);  // the victim lives out this frame and is freed at its end
    h.StepFrame(0.25);
    // Losing the target counts as a kill and not as an end: the kill callback runs exactly once
    // and complete does not run at all.
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(kills, 1);
    for (int i = 0; i < 8; ++i) h.StepFrame(0.25);  // well past its end
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenTargetDeathTest,
    testing::Values(
        DeathCase{"move", [](GameObject* v, GameObject*) { return Tweens::MoveLocal(v->GetTransform(), {10, 0, 0}, 1); }},
        DeathCase{"still_in_its_delay",
                  [](GameObject* v, GameObject*) { return Tweens::Scale(v->GetTransform(), 2.0f, 1).SetDelay(2); }},
        DeathCase{"anchored_position",
                  [](GameObject* v, GameObject*) { return Tweens::AnchorPosX(*v->GetRectTransform(), 100, 1); }},
        DeathCase{"fade_of_a_component",
                  [](GameObject* v, GameObject*) {
                      // The fade is tied to a component rather than a transform, so the tween has
                      // to notice the death through the owner given by AsFadable.
                      return Tweens::Fade(v->AddComponent<AlphaHolder>()->AsFadable(), 0.0f, 1);
                  }},
        DeathCase{"value_linked_to_it",
                  [](GameObject* v, GameObject*) { return Tweens::Int(0, 100, 1, [](int) {}).SetLink(v); }},
        DeathCase{"sequence_of_its_tweens",
                  [](GameObject* v, GameObject*) {
                      // Both parts are on the victim, and only the first has begun when the object
                      // goes. The sequence as a whole must end.
                      Sequence s = Sequence::Create();
                      s.Append(Tweens::MoveLocalX(v->GetTransform(), 5, 0.5f))
                          .Append(Tweens::MoveLocalY(v->GetTransform(), 5, 0.5f));
                      return s;
                  }},
        DeathCase{"sequence_whose_second_tween_is_on_it",
                  [](GameObject* v, GameObject* k) {
                      // A sequence takes its target from its first tween, here the keeper, which
                      // survives. The death therefore has to be noticed through the joined part,
                      // and it must end the whole sequence.
                      Sequence s = Sequence::Create();
                      s.Append(Tweens::MoveLocalX(k->GetTransform(), 5, 0.5f))
                          .Join(Tweens::MoveLocalX(v->GetTransform(), 5, 1.5f));
                      return s;
                  }},
        DeathCase{"tween_of_a_child", [](GameObject* v, GameObject*) {
                      // The child is not destroyed directly; it goes with its parent, and the
                      // tween on it must end just the same.
                      GameObject* child = v->CreateChild("child");
                      return Tweens::RotateLocal(child->GetTransform(), {0, 0, 90}, 1);
                  }}),
    [](const testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

TEST(TweenTest, RoutineWaitsForCompletionOrKill) {
    Harness h;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<uint64_t> resumed;
    Tween done = Tweens::Float(0, 1, 0.5f, nullptr);
    Tween killed = Tweens::Float(0, 1, 5.0f, nullptr);
    // The lambda captures nothing and takes everything as parameters. A coroutine keeps its
    // parameters in its own frame, while captures would live in the temporary lambda, which is
    // gone after this statement. The handles are copied, and out refers to the test's vector.
    host->StartRoutine([](Tween a, Tween b, std::vector<uint64_t>& out) -> Engine::Routine {
        co_await a.WaitForCompletion();
        out.push_back(Frame());
        co_await b.WaitForCompletion();
        out.push_back(Frame());
    }(done, killed, resumed));
    h.StepFrame(0.25);
    h.StepFrame(0.25);  // completes in this frame's tween phase
    // The tween completes in frame 2 after routines have had their turn, so the waiting routine
    // resumes in frame 3.
    EXPECT_TRUE(resumed.empty());
    h.StepFrame(0.25);
    EXPECT_EQ(resumed, (std::vector<uint64_t>{3}));
    // A kill wakes a waiting routine just as completion does. It happens between frames 3 and 4,
    // so the resume is recorded in frame 4.
    killed.Kill();
    h.StepFrame(0.25);
    EXPECT_EQ(resumed, (std::vector<uint64_t>{3, 4}));
}

// --- Sequences

TEST(SequenceTest, AppendJoinInsertAndPrependLayOutTheTimeLine) {
    Harness h;
    std::vector<std::string> starts;
    // Makes a part that logs its name and the game time when it starts. That time is the end of
    // the frame in which the start was reached, so d, placed at 0, logs 0.25. std::to_string
    // writes six decimals, and the first four characters keep two of them.
    auto part = [&](const char* name, float duration) {
        return Tweens::Float(0, 1, duration, nullptr).SetEase(Ease::Linear).OnStart([&starts, name] {
            starts.push_back(name + std::string("@") + std::to_string(Engine::Time::GameTime()).substr(0, 4));
        });
    };
    Sequence s = Sequence::Create();
    s.Append(part("a", 1.0f))           // 0.5 .. 1.5 once d is prepended
        .Join(part("b", 0.5f))          // with a
        .Insert(0.25f, part("c", 0.5f))  // before the end: 0.75 .. 1.25 after the prepend
        .AppendInterval(0.5f)
        .Prepend(part("d", 0.5f));  // 0 .. 0.5, moving everything later
    // The longest joined part gives 1.0 s, the trailing interval adds 0.5 s although nothing plays
    // in it, and the prepended part adds another 0.5 s.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    for (int i = 0; i < 7; ++i) h.StepFrame(0.25);
    EXPECT_TRUE(s.IsActive());
    h.StepFrame(0.25);
    EXPECT_FALSE(s.IsActive());
    // a and b share one start time and begin in the order they were placed. c was inserted at
    // 0.25, and the prepend of 0.5 s moved it to 0.75.
    EXPECT_EQ(starts, (std::vector<std::string>{"d@0.25", "a@0.50", "b@0.50", "c@0.75"}));
}

TEST(SequenceTest, InsertedCallbacksFireInTimeOrderWhateverOrderTheyWerePlacedIn) {
    Harness h;
    std::vector<std::string> log;
    auto note = [&](const char* what) { return [&log, what] { log.push_back(what + std::string("@") + std::to_string(Frame())); }; };
    // Each step's time is the last one plus an offset, and an offset may be negative.
    const float hook = 1.2f;
    const float flush = hook - 0.03f;
    const float done = flush + 0.6f;
    // The callbacks are placed at 1.2, 1.17 and 1.77 s, so the order of placement is not the order
    // of time. The last one also sets the length of the sequence, which is why complete comes in
    // the same frame as done. As a float, 1.2 lies slightly above 72 steps of 1/60 s, so callbacks
    // need the same rounding tolerance as a tween's end.
    Sequence s = Sequence::Create();
    s.InsertCallback(hook, note("hook")).InsertCallback(flush, note("flush")).InsertCallback(done, note("done"));
    s.OnComplete(note("complete"));
    h.StepSeconds(2.0);
    // Frame n ends at n/60 s: 1.17 s falls in frame 71, 1.2 s in 72, 1.77 s in 107.
    EXPECT_EQ(log, (std::vector<std::string>{"flush@71", "hook@72", "done@107", "complete@107"}));
}

TEST(SequenceTest, InsertAtANegativeTimeLandsAtTheStart) {
    Harness h;
    std::vector<std::string> log;
    // Negative times are raised to 0 and, unlike a prepend, move nothing else, so the length stays
    // at 0.5 s. Once both parts sit at 0 they run in the order placed, even though the callback
    // asked for the earlier time.
    Sequence s = Sequence::Create();
    s.AppendInterval(0.5f)
        .Insert(-0.25f, Tweens::Float(0, 1, 0.25f, nullptr).OnStart([&] { log.push_back("tween"); }))
        .InsertCallback(-1.0f, [&] { log.push_back("callback"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    h.StepFrame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"tween", "callback"}));
}

TEST(SequenceTest, TweensOnOneValueTakeTheirStartWhenReached) {
    Harness h;
    GameObject* icon = GameObject::Create("icon");
    icon->GetTransform().SetLocalScale(glm::vec3(0.0f));
    Sequence s = Sequence::Create();
    // Placed latest first: the later tween must still start from where the earlier ends.
    s.Insert(0.4f, Tweens::Scale(icon->GetTransform(), 4.0f, 0.2f).SetEase(Ease::Linear))
        .Insert(0.2f, Tweens::Scale(icon->GetTransform(), 2.0f, 0.2f).SetEase(Ease::Linear));
    // The tween placed at 0.2 s is halfway from 0 to 2.
    h.StepFrame(0.3);
    EXPECT_NEAR(icon->GetTransform().LocalScale().x, 1.0f, 1e-5);
    // Moves from 0.3 to 0.45 s. The earlier tween must first finish at 2 so that the later one can
    // take that as its start; a quarter of the way from 2 to 4 is 2.5. Taking the start too soon,
    // at 1, would give 1.75.
    h.StepFrame(0.15);  // over the boundary at 0.4 in one step
    EXPECT_NEAR(icon->GetTransform().LocalScale().x, 2.5f, 1e-5);
    h.StepFrame(0.2);
    EXPECT_NEAR(icon->GetTransform().LocalScale().x, 4.0f, 1e-5);
    EXPECT_FALSE(s.IsActive());
}

struct SequenceLoopCase {
    const char* name;
    LoopType type;
    std::vector<float> x;  // after each 0.3 s frame
};

void PrintTo(const SequenceLoopCase& c, std::ostream* os) { *os << c.name; }

class SequenceLoopTest : public testing::TestWithParam<SequenceLoopCase> {};

TEST_P(SequenceLoopTest, LoopsReplayTheTimeLine) {
    Harness h;
    GameObject* box = GameObject::Create("box");
    std::vector<std::string> calls;
    Sequence s = Sequence::Create();
    s.Append(Tweens::MoveLocalX(box->GetTransform(), 10.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { calls.push_back("half"); });
    s.SetLoops(2, GetParam().type);
    // Seven frames of 0.3 s make 2.1 s, just past two loops of 1 s. The fourth ends at 1.2 s,
    // where a restart reads 2 and a yoyo reads 8.
    for (float expected : GetParam().x) {
        h.StepFrame(0.3);
        EXPECT_NEAR(box->GetTransform().LocalPosition().x, expected, 1e-4) << "at frame " << Frame();
    }
    EXPECT_FALSE(s.IsActive());
    // The yoyo's second pass crosses 0.5 s backwards and must not fire the callback again; the
    // other two types cross it forwards twice.
    EXPECT_EQ(calls.size(), GetParam().type == LoopType::Yoyo ? 1u : 2u);  // callbacks fire going forwards
}

INSTANTIATE_TEST_SUITE_P(
    Sequence, SequenceLoopTest,
    testing::Values(SequenceLoopCase{"restart", LoopType::Restart, {3, 6, 9, 2, 5, 8, 10}},
                    SequenceLoopCase{"yoyo", LoopType::Yoyo, {3, 6, 9, 8, 5, 2, 0}},
                    SequenceLoopCase{"incremental_plays_as_restart", LoopType::Incremental, {3, 6, 9, 2, 5, 8, 10}}),
    [](const testing::TestParamInfo<SequenceLoopCase>& info) { return std::string(info.param.name); });

TEST(SequenceTest, SequencesNestAndLoopsInsideCountInTheirLength) {
    Harness h;
    GameObject* box = GameObject::Create("box");
    Engine::Transform& t = box->GetTransform();
    Sequence inner = Sequence::Create();
    inner.Append(Tweens::MoveLocalX(t, 4.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocalY(t, 4.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo));
    Sequence outer = Sequence::Create();
    outer.AppendInterval(0.25f).Append(inner).Append(Tweens::MoveLocalZ(t, 2.0f, 0.5f).SetEase(Ease::Linear));
    // The inner length is 0.5 s for x plus two loops of 0.5 s for y. The outer adds its 0.25 s
    // interval and 0.5 s for z, giving 2.25 s, or nine frames of 0.25 s.
    EXPECT_FLOAT_EQ(inner.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(outer.Duration(), 2.25f);
    // Positions at the end of each frame. At 1.0 s the inner sequence is at 0.75 s, halfway up the
    // first y loop, so y is 2. At 1.5 s it is halfway down the second loop and y is 2 again.
    const std::vector<glm::vec3> expected = {
        {0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {4, 4, 0}, {4, 2, 0}, {4, 0, 0}, {4, 0, 1}, {4, 0, 2}};
    for (const glm::vec3& e : expected) {
        h.StepFrame(0.25);
        const glm::vec3 p = t.LocalPosition();
        EXPECT_NEAR(glm::length(p - e), 0.0f, 1e-4) << "at " << Engine::Time::GameTime() << ": " << p.x << ", "
                                                      << p.y << ", " << p.z;
    }
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST(SequenceTest, EaseAppliesToTheWholeTimeLine) {
    Harness h;
    float value = 0.0f;
    Sequence s = Sequence::Create();
    s.Append(Tweens::Float(0, 1, 1, [&](float v) { value = v; }).SetEase(Ease::Linear));
    // This ease bends the sequence's own time before any part sees it: InOutQuad at 0.25 is 2 *
    // 0.25^2 = 0.125. The part inside is linear and passes that on unchanged.
    s.SetEase(Ease::InOutQuad);
    h.StepFrame(0.25);
    EXPECT_NEAR(value, 0.125f, 1e-5);
}

TEST(SequenceTest, CompletingJumpsEveryPartToItsEndAndRunsItsCallbacks) {
    Harness h;
    GameObject* box = GameObject::Create("box");
    int callbacks = 0;
    Sequence s = Sequence::Create();
    s.Append(Tweens::MoveLocalX(box->GetTransform(), 3.0f, 1.0f))
        .AppendCallback([&] { ++callbacks; })
        .Append(Tweens::MoveLocalY(box->GetTransform(), 4.0f, 1.0f));
    // Only the x part has begun here. The callback at 1 s and the y part are still ahead, so the
    // kill below has to run through both.
    h.StepFrame(0.25);
    EXPECT_TRUE(Tweens::IsTweening(&box->GetTransform()));
    // The count is 1 although two parts move this transform, because the sequence is stopped as
    // one unit.
    EXPECT_EQ(Tweens::Kill(&box->GetTransform(), true), 1);  // the sequence took its first tween's target
    EXPECT_EQ(box->GetTransform().LocalPosition(), glm::vec3(3, 4, 0));
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(s.IsComplete());
}

TEST(SequenceTest, BuildingAfterItStartedOrReusingAPlacedTweenIsRefused) {
    Harness h;
    Tween placed = Tweens::Float(0, 1, 1, nullptr);
    Sequence first = Sequence::Create();
    first.Append(placed);
    Sequence second = Sequence::Create();
    second.Append(placed);  // already in `first`
    // The refused append leaves the second sequence empty instead of sharing the tween between two
    // owners.
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
    // The first step closes the sequence to further building, so the append that follows is
    // ignored and the length stays at 1.
    h.StepFrame(0.25);
    first.Append(Tweens::Float(0, 1, 1, nullptr));  // first is playing now
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);
    placed.Kill();  // a tween inside a sequence answers to the sequence only
    EXPECT_TRUE(placed.IsActive());
    // Ending the sequence also ends the parts it holds, which is the way to stop a placed tween.
    first.Kill();
    EXPECT_FALSE(placed.IsActive());
}

// --- Rotation

struct RotateCase {
    const char* name;
    float startZ;
    float targetZ;
    Tweens::RotateMode mode;
    float halfwayZ;  // as read back, 0..360
    float turned;    // degrees turned in all, signed
};

void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

class RotateTest : public testing::TestWithParam<RotateCase> {};

// Folds an angle difference into -180 up to but not including 180, so that a step over the 0/360
// seam counts as the small turn it was: 350 becomes -10 and -350 becomes 10. std::fmod keeps the
// sign of its first argument, so negative results need the other shift.
float Fold180(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return d < 0.0f ? d + 180.0f : d - 180.0f;
}

TEST_P(RotateTest, TurnsTheShortWayOrTheWholeAngle) {
    const RotateCase& c = GetParam();
    Harness h;
    Engine::Transform& t = GameObject::Create("disc")->GetTransform();
    t.SetLocalEulerAngles({0, 0, c.startZ});
    Tweens::RotateLocal(t, {0, 0, c.targetZ}, 1.0f, c.mode).SetEase(Ease::Linear);
    float last = t.LocalEulerAngles().z;
    float turned = 0.0f;
    // Summing small steps recovers the full signed turn, which a single angle between 0 and 360
    // cannot show. A frame must turn less than 180 degrees for Fold180 to get the direction right;
    // the largest case turns 450 degrees in 20 frames, or 22.5 per frame.
    for (int i = 1; i <= 20; ++i) {
        h.StepFrame(0.05);
        const float z = t.LocalEulerAngles().z;
        turned += Fold180(z - last);
        last = z;
        // Ten frames of 0.05 s are half of the 1 s tween. Adding 360 before the remainder brings a
        // reading such as -5 to 355, the form used in the table.
        if (i == 10) {
            EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), c.halfwayZ, 1e-2);
        }
    }
    EXPECT_NEAR(turned, c.turned, 1e-2);
}

// Fast takes the shorter way round, so 0 to 350 turns -10 and a target of 360 does not turn at
// all. FastBeyond360 turns by target minus start: 90 to -360 is -450, and halfway is 90 - 225 =
// -135, read back as 225.
INSTANTIATE_TEST_SUITE_P(
    Tween, RotateTest,
    testing::Values(RotateCase{"short_way_down", 0, 350, Tweens::RotateMode::Fast, 355, -10},
                    RotateCase{"whole_angle_up", 0, 350, Tweens::RotateMode::FastBeyond360, 175, 350},
                    RotateCase{"one_whole_turn", 0, 360, Tweens::RotateMode::FastBeyond360, 180, 360},
                    RotateCase{"full_turn_is_no_turn_the_short_way", 0, 360, Tweens::RotateMode::Fast, 0, 0},
                    RotateCase{"beyond_a_turn_backwards", 90, -360, Tweens::RotateMode::FastBeyond360, 225, -450},
                    RotateCase{"short_way_over_zero", 270, 10, Tweens::RotateMode::Fast, 320, 100}),
    [](const testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });

// Unscrewing turns +360 and screwing back in turns -360: one turn each way,
// even though the angle reads 0 again between them.
TEST(RotateTest, WholeTurnThenBackIsOneTurnEachWay) {
    Harness h;
    Engine::Transform& t = GameObject::Create("head")->GetTransform();
    // The second tween takes its start when it is reached and reads 0, not 360. Its target of -360
    // is therefore one turn back; starting from 360 would make it two.
    Sequence s = Sequence::Create();
    s.Append(Tweens::RotateLocal(t, {0, 0, 360}, 0.5f, Tweens::RotateMode::FastBeyond360).SetEase(Ease::Linear))
        .Append(Tweens::RotateLocal(t, {0, 0, -360}, 0.5f, Tweens::RotateMode::FastBeyond360).SetEase(Ease::Linear));
    float last = 0.0f;
    float up = 0.0f;
    float down = 0.0f;
    // The first ten frames cover the 0.5 s of the first tween and are summed in up; the rest go to
    // down. At 36 degrees per frame the steps stay well within what Fold180 can tell apart.
    for (int i = 1; i <= 20; ++i) {
        h.StepFrame(0.05);
        const float z = t.LocalEulerAngles().z;
        (i <= 10 ? up : down) += Fold180(z - last);
        last = z;
    }
    EXPECT_NEAR(up, 360.0f, 1e-2);
    EXPECT_NEAR(down, -360.0f, 1e-2);
}

// --- Shortcuts

struct ShortcutCase {
    const char* name;
    std::function<Tween(GameObject*)> make;       // a 0.5 s linear tween
    std::function<glm::vec3(GameObject*)> read;
    glm::vec3 halfway;
    glm::vec3 end;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

class ShortcutTest : public testing::TestWithParam<ShortcutCase> {};

TEST_P(ShortcutTest, DrivesItsValueAndLeavesTheOthers) {
    Harness h;
    // Offset by 100 in x so that world and local positions differ: the child is at x 4 locally and
    // 104 in the world. Mixing up the two spaces would then show in the numbers.
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({100, 0, 0});
    GameObject* o = parent->CreateChild("o");
    auto& rect = *o->AddComponent<Engine::RectTransform>();
    rect.SetAnchoredPosition({4, 6});
    // Repeats the anchored x and y, so both ways of reading the position start from the same
    // numbers, and adds a z of 8 so that a tween touching the wrong axis is noticed.
    o->GetTransform().SetLocalPosition({4, 6, 8});
    // The table's lambdas set no ease, so linear is set here for all of them; without it the
    // halfway values would follow the default OutQuad.
    GetParam().make(o).SetEase(Ease::Linear);
    h.StepFrame(0.25);
    const glm::vec3 half = GetParam().read(o);
    h.StepFrame(0.25);
    const glm::vec3 end = GetParam().read(o);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(half[i], GetParam().halfway[i], 1e-3) << "halfway, axis " << i;
        EXPECT_NEAR(end[i], GetParam().end[i], 1e-3) << "end, axis " << i;
    }
}

glm::vec3 Local(GameObject* o) { return o->GetTransform().LocalPosition(); }
glm::vec3 World(GameObject* o) { return o->GetTransform().Position(); }
// Widens the 2D position with a z of 0 so that it fits the shared vec3 comparison.
glm::vec3 Anchored(GameObject* o) { return glm::vec3(o->GetRectTransform()->AnchoredPosition(), 0); }

// Halfway is the mean of start and end: move_world goes from {104, 6, 8} to 0 and passes {52, 3,
// 4}, while move_world_x must leave y and z at 6 and 8. For local_jump the straight line is at y 3
// halfway, and the jump height of 20 on top gives 23.
INSTANTIATE_TEST_SUITE_P(
    Tween, ShortcutTest,
    testing::Values(
        ShortcutCase{"move_world", [](GameObject* o) { return Tweens::Move(o->GetTransform(), {0, 0, 0}, 0.5f); },
                     World, {52, 3, 4}, {0, 0, 0}},
        ShortcutCase{"move_world_x", [](GameObject* o) { return Tweens::MoveX(o->GetTransform(), 0, 0.5f); }, World,
                     {52, 6, 8}, {0, 6, 8}},
        ShortcutCase{"move_local_y", [](GameObject* o) { return Tweens::MoveLocalY(o->GetTransform(), 10, 0.5f); },
                     Local, {4, 8, 8}, {4, 10, 8}},
        ShortcutCase{"anchored_x", [](GameObject* o) { return Tweens::AnchorPosX(*o->GetRectTransform(), 0, 0.5f); },
                     Anchored, {2, 6, 0}, {0, 6, 0}},
        ShortcutCase{"anchored", [](GameObject* o) { return Tweens::AnchorPos(*o->GetRectTransform(), {0, 0}, 0.5f); },
                     Anchored, {2, 3, 0}, {0, 0, 0}},
        ShortcutCase{"size_delta",
                     [](GameObject* o) { return Tweens::SizeDelta(*o->GetRectTransform(), {84, 170}, 0.5f); },
                     [](GameObject* o) { return glm::vec3(o->GetRectTransform()->SizeDelta(), 0); }, {92, 135, 0},
                     {84, 170, 0}},
        ShortcutCase{"scale_uniform", [](GameObject* o) { return Tweens::Scale(o->GetTransform(), 3.0f, 0.5f); },
                     [](GameObject* o) { return o->GetTransform().LocalScale(); }, {2, 2, 2}, {3, 3, 3}},
        ShortcutCase{"local_jump",
                     [](GameObject* o) { return Tweens::LocalJump(o->GetTransform(), {0, 0, 0}, 20, 1, 0.5f); },
                     Local, {2, 23, 4}, {0, 0, 0}},
        ShortcutCase{"fade", [](GameObject* o) { return Tweens::Fade(o->AddComponent<AlphaHolder>()->AsFadable(), 0, 0.5f); },
                     [](GameObject* o) { return glm::vec3(o->GetComponent<AlphaHolder>()->alpha); }, glm::vec3(0.5f),
                     glm::vec3(0.0f)}),
    [](const testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

TEST(TweenTest, ColourTweenBlendsEveryChannel) {
    Harness h;
    Engine::Color colour{1, 0, 0, 1};
    // The empty first element means that no owner is named; the getter and setter work on a plain
    // local variable.
    Tweens::ColorTo({{}, [&] { return colour; }, [&](const Engine::Color& c) { colour = c; }}, {0, 1, 1, 0}, 0.5f)
        .SetEase(Ease::Linear);
    h.StepFrame(0.25);
    EXPECT_NEAR(colour.r, 0.5f, 1e-5);
    EXPECT_NEAR(colour.g, 0.5f, 1e-5);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5);
    h.StepFrame(0.25);
    EXPECT_EQ(colour, (Engine::Color{0, 1, 1, 0}));
}

TEST(TweenTest, IntTweenRoundsToNearestWithTiesToEven) {
    Harness h;
    std::vector<int> seen;
    Tweens::Int(0, 5, 1.0f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
    for (int i = 0; i < 4; ++i) h.StepFrame(0.25);
    // The second frame shows the rule: 2.5 goes to the even 2, where rounding halves up would give
    // 3.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 5}));  // 1.25, 2.5, 3.75, 5
}

// The curve starts at the origin, so at parameter 0.5 its x is (0 + 3 * 1 + 3 * 1 + 10) / 8 = 2.
// Feeding progress straight in as the curve parameter would give that 2 and fail the check for 5.
TEST(TweenTest, PathTravelsTheCurveAtAnEvenSpeed) {
    Harness h;
    Engine::Transform& t = GameObject::Create("coin")->GetTransform();
    // Control points bunched near the start: halfway in curve parameter is x = 2,
    // halfway along the length is x = 5.
    Tweens::Path(t, {1, 0, 0}, {1, 0, 0}, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    h.StepFrame(0.25);
    h.StepFrame(0.25);
    EXPECT_NEAR(t.Position().x, 5.0f, 1e-3);
    h.StepFrame(0.25);
    h.StepFrame(0.25);
    EXPECT_EQ(t.Position(), glm::vec3(10, 0, 0));
}

TEST(TweenTest, CurvedPathStaysNearTheBezierAndEndsOnIt) {
    Harness h;
    Engine::Transform& t = GameObject::Create("coin")->GetTransform();
    t.SetPosition({0, 0, 0});
    const glm::vec3 c1{0, -5, 0};
    const glm::vec3 c2{11, -5, 0};
    const glm::vec3 end{10, 0, 0};
    Tweens::Path(t, c1, c2, end, 1.0f, 50);
    float lowest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        h.StepFrame(1.0 / 60.0);
        lowest = std::min(lowest, t.Position().y);
    }
    // At the middle y is (0 - 15 - 15 + 0) / 8 = -3.75. The tolerance is there because frames need
    // not land exactly on that point.
    EXPECT_NEAR(lowest, -3.75f, 0.05f);  // the curve's lowest point, at its middle
    EXPECT_EQ(t.Position(), end);
}

TEST(TweenTest, PunchSwingsTowardsThePunchAndSettlesBack) {
    Harness h;
    Engine::Transform& t = GameObject::Create("widget")->GetTransform();
    Tweens::PunchScale(t, glm::vec3(0.2f), 0.5f);
    h.StepFrame(1.0 / 60.0);
    EXPECT_GT(t.LocalScale().x, 1.0f);
    float highest = 0.0f;
    // Together with the frame above this makes 41 frames, well past the 0.5 s of the punch, so the
    // final comparison sees the settled scale and can be exact.
    for (int i = 0; i < 40; ++i) {
        h.StepFrame(1.0 / 60.0);
        highest = std::max(highest, t.LocalScale().x);
    }
    // The swing may not go beyond the starting scale of 1 plus the punch of 0.2.
    EXPECT_LE(highest, 1.2f + 1e-5f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

TEST(TweenTest, ShakeStaysWithinItsStrengthAndReturnsToStart) {
    Harness h;
    Engine::Transform& t = GameObject::Create("view")->GetTransform();
    const glm::vec3 start{7, 8, 9};
    t.SetLocalPosition(start);
    Tween shake = Tweens::ShakePosition(t, 0.3f, {3, 3, 0}, 100, 50);
    float farthest = 0.0f;
    // Eighteen frames of 1/60 s are the whole 0.3 s, so the loop also covers the last step, which
    // must put the start position back exactly. The strength on z is 0, so that axis may not move
    // at all.
    for (int i = 0; i < 18; ++i) {
        h.StepFrame(1.0 / 60.0);
        const glm::vec3 d = t.LocalPosition() - start;
        EXPECT_LE(std::abs(d.x), 3.0f + 1e-4f);
        EXPECT_LE(std::abs(d.y), 3.0f + 1e-4f);
        EXPECT_EQ(d.z, 0.0f);
        farthest = std::max(farthest, std::abs(d.x) + std::abs(d.y));
    }
    // Without this, a shake that never moved would pass the limits above.
    EXPECT_GT(farthest, 1.0f);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(t.LocalPosition(), start);
}

TEST(TweenTest, BadDurationsAndFadablesAreRefusedSafely) {
    Harness h;
    float value = -1.0f;
    Tween nan = Tweens::Float(0, 1, NAN, [&](float v) { value = v; });
    h.StepFrame(0.25);
    EXPECT_EQ(value, 1.0f);  // counts as 0 s: ends on its first step
    EXPECT_FALSE(nan.IsActive());
    // An empty Fadable has nothing to read or write, so no tween is made and the handle comes back
    // inactive.
    Tween none = Tweens::Fade(Engine::Fadable{}, 0, 1);
    EXPECT_FALSE(none.IsActive());
    none.SetEase(Ease::InSine).OnComplete([] {}).Kill(true);  // an empty handle ignores everything
}

TEST(TweenTest, TweensEndWithTheirApp) {
    // The counter and the handle are declared outside the block so that they outlive the Harness
    // and can still be read after its world is gone.
    int kills = 0;
    Tween survivor;
    {
        Harness h;
        survivor = Tweens::Float(0, 1, 5, nullptr).OnKill([&] { ++kills; });
        h.StepFrame(0.25);
    }
    EXPECT_FALSE(survivor.IsActive());
    EXPECT_EQ(kills, 0);  // dropped with the world, no callbacks into it
    // A second world must begin with no tweens left from the first, and new ones must play
    // normally in it.
    Harness next;
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    float value = 0.0f;
    Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    next.StepFrame(0.25);
    EXPECT_NEAR(value, 0.5f, 1e-6);
}

}  // namespace
