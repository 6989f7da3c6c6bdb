// Keyframe clips and their players: sampling each kind of track between and
// beyond its keys, paths that find nothing, clips read from data (and bad
// data skipped), the Animator's states and lengths, its time keeping (speed,
// the time scale, unscaled time, events and the end), and the older
// Animation player.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/platform/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/time.h"
#include "engine/scene/transform.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;

// Error lines logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        // The sink captures this object, so the token has to be removed in the destructor; a later
        // log line would otherwise write into a dead vector.
        mToken = AddLogSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) lines.emplace_back(m);
        });
    }
    ~ErrorLog() { RemoveLogSink(mToken); }
    bool Mentions(std::string_view text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int mToken;
};

// A vehicle-like tree (Truck / Body / Door with two material slots) and a
// UI panel (Panel with a rect, a canvas group and an image).
class AnimationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        truck = GameObject::Create("Truck");
        body = truck->CreateChild("Body");
        door = body->CreateChild("Door");
        renderer = door->AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Box();
        // SetMaterial fills slot 0 and AppendMaterial adds slot 1. The two materials are separate
        // objects, so a write to the wrong slot shows up.
        renderer->SetMaterial(std::make_shared<Material>());
        renderer->AppendMaterial(std::make_shared<Material>());
        panel = truck->CreateChild("Panel");
        rect = panel->AddComponent<RectTransform>();
        // The panel has a group but no graphic, and the icon below has a graphic but no group, so
        // the two ways an alpha track can find its target are tested apart.
        group = panel->AddComponent<CanvasGroup>();
        icon = truck->CreateChild("Icon");
        icon->AddComponent<RectTransform>();
        image = icon->AddComponent<Image>();
    }
    // Destroying the root takes the whole tree with it, while the harness, being a member, is
    // still alive.
    void TearDown() override { Destroy(truck); }

    Harness h;
    GameObject* truck = nullptr;
    GameObject* body = nullptr;
    GameObject* door = nullptr;
    GameObject* panel = nullptr;
    GameObject* icon = nullptr;
    MeshRenderer* renderer = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
};

// One clip over every kind of track; the keys sit at 0, 0.5 and 1 s.
constexpr const char* kEveryTrack = R"({
  "name": "Every",
  "tracks": [
    {"path": "Body/Door", "property": "localPosition", "keys": [[0, 0, 0, 0], [1, 2, 4, -2]]},
    {"path": "Body/Door", "property": "localEulerAngles", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
    {"path": "Body", "property": "localRotation", "keys": [[0, 0, 0, 0, 1], [1, 0, 0, 0.7071068, 0.7071068]]},
    {"path": "Body/Door", "property": "localScale", "keys": [[0, 1, 1, 1], [0.5, 3, 3, 3]]},
    {"path": "Body", "property": "active", "keys": [[0, 0], [0.5, 1]]},
    {"path": "Body/Door", "property": "material._Disso_Int", "slot": 1, "keys": [[0, 0], [1, 1]]},
    {"path": "Body/Door", "property": "material._CoatMask", "keys": [[0, 0.2], [0.5, 0.8]], "interpolation": "step"},
    {"path": "Panel", "property": "anchoredPosition", "keys": [[0, 0, 500], [1, 0, -40]]},
    {"path": "Panel", "property": "sizeDelta", "keys": [[0, 100, 50], [1, 200, 150]]},
    {"path": "Panel", "property": "rectScale", "keys": [[0, 0, 0, 1], [0.5, 1, 1, 1]]},
    {"path": "Panel", "property": "alpha", "keys": [[0, 0], [1, 1]]},
    {"path": "Icon", "property": "alpha", "keys": [[0, 1], [1, 0]]}
  ]})";

// The expected pose at one time, with one value for each of the twelve tracks of the clip above.
struct SampleCase {
    float time;
    glm::vec3 doorPosition;
    float doorYaw;
    float bodyZRotation;  // degrees about z, from the quaternion track
    float doorScale;
    bool bodyActive;
    float disso;  // slot 1
    float coat;   // slot 0, a step track
    glm::vec2 anchored;
    glm::vec2 size;
    float rectScaleX;
    float groupAlpha;
    float imageAlpha;
};

// Worked for t = 0.25: the door is a quarter of the way to (2, 4, -2), so (0.5, 1, -0.5), and the
// anchored y is 500 - 540 * 0.25 = 365. The scale track ends at 0.5, so it is already halfway from
// 1 to 3, giving 2, and holds 3 from there on.
const SampleCase kSampleCases[] = {
    // time  door position       yaw   z rot  scale active disso coat  anchored     size          rect  alpha  image
    {0.0f, {0, 0, 0}, 0, 0, 1, false, 0, 0.2f, {0, 500}, {100, 50}, 0, 0, 1},
    {0.25f, {0.5f, 1, -0.5f}, 22.5f, 22.5f, 2, false, 0.25f, 0.2f, {0, 365}, {125, 75}, 0.5f, 0.25f, 0.75f},
    {0.5f, {1, 2, -1}, 45, 45, 3, true, 0.5f, 0.8f, {0, 230}, {150, 100}, 1, 0.5f, 0.5f},
    {0.75f, {1.5f, 3, -1.5f}, 67.5f, 67.5f, 3, true, 0.75f, 0.8f, {0, 95}, {175, 125}, 1, 0.75f, 0.25f},
    {1.0f, {2, 4, -2}, 90, 90, 3, true, 1, 0.8f, {0, -40}, {200, 150}, 1, 1, 0},
    {5.0f, {2, 4, -2}, 90, 90, 3, true, 1, 0.8f, {0, -40}, {200, 150}, 1, 1, 0},  // past the end holds the last keys
};

TEST_F(AnimationFixture, SamplesEveryKindOfTrackBetweenAndBeyondItsKeys) {
    std::shared_ptr<AnimationClip> clip = AnimationClip::Parse(kEveryTrack, "test");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->tracks.size(), 12u);
    EXPECT_FLOAT_EQ(clip->length, 1.0f) << "the length defaults to the last key";
    // Binding resolves the paths against this root once; each Apply then only writes values to the
    // targets found here.
    ClipBinding binding(clip, *truck);
    EXPECT_EQ(binding.BoundTracks(), 12u);
    // Sample in a shuffled order so a value left over from the previous time cannot pass.
    for (int i : {2, 0, 5, 1, 4, 3}) {
        const SampleCase& c = kSampleCases[i];
        SCOPED_TRACE("t=" + std::to_string(c.time));
        binding.Apply(c.time);
        const Transform& d = door->GetTransform();
        EXPECT_NEAR(glm::distance(d.LocalPosition(), c.doorPosition), 0.0f, 1e-4f);
        EXPECT_NEAR(d.LocalEulerAngles().y, c.doorYaw, 1e-2f);
        // The quaternion key is 90 degrees about z, so t = 0.25 must give 22.5. Blending the
        // components and normalising would give about 21.6, well outside the tolerance. The angle
        // says nothing about the axis.
        EXPECT_NEAR(glm::degrees(glm::angle(body->GetTransform().LocalRotation())), c.bodyZRotation, 1e-2f)
            << "quaternion keys slerp at a constant rate";
        EXPECT_NEAR(d.LocalScale().x, c.doorScale, 1e-4f);
        // A flag cannot be half set, so it stays false until the key at 0.5 is reached.
        EXPECT_EQ(body->ActiveSelf(), c.bodyActive);
        EXPECT_NEAR(renderer->MaterialAt(1)->GetFloat("_Disso_Int"), c.disso, 1e-4f);
        // A track without a slot goes to slot 0, so this also shows that the two material tracks
        // do not mix.
        EXPECT_FALSE(renderer->MaterialAt(0)->HasProperty("_Disso_Int")) << "slot 1 only";
        EXPECT_NEAR(renderer->MaterialAt(0)->GetFloat("_CoatMask"), c.coat, 1e-5f);
        EXPECT_NEAR(glm::distance(rect->AnchoredPosition(), c.anchored), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(rect->SizeDelta(), c.size), 0.0f, 1e-3f);
        EXPECT_NEAR(rect->LocalScale().x, c.rectScaleX, 1e-4f);
        EXPECT_NEAR(group->alpha, c.groupAlpha, 1e-4f);
        EXPECT_NEAR(image->Alpha(), c.imageAlpha, 1e-4f) << "an object without a group fades its graphic";
    }
}

TEST(AnimationTrack, EulerKeysTurnThroughTheAnglesWrittenAndStepsHoldUntilTheNextKey) {
    AnimationClip clip;
    AnimationTrack& spin = clip.AddTrack("", AnimationProperty::LocalEulerAngles);
    clip.AddKey(spin, 0.0f, glm::vec3(0, 350, 0));
    clip.AddKey(spin, 1.0f, glm::vec3(0, 10, 0));
    // Plain numbers are blended: halfway from 350 to 10 is 180. A rotation blend would take the
    // short way through 360 instead.
    EXPECT_NEAR(spin.Evaluate(0.5f).y, 180.0f, 1e-3f) << "Euler keys go the long way when written so";

    AnimationTrack& step = clip.AddTrack("", AnimationProperty::LocalPosition, AnimationInterpolation::Step);
    // A single number lands in x, which is where one-value tracks are read.
    clip.AddKey(step, 0.5f, 2.0f);
    clip.AddKey(step, 0.0f, 1.0f);  // added out of order: kept sorted
    clip.AddKey(step, 0.5f, 3.0f);  // the same time replaces
    ASSERT_EQ(step.keys.size(), 2u);
    // The keys are now 1 at time 0 and 3 at time 0.5. A step track keeps the earlier value right
    // up to the next key and switches exactly on it.
    EXPECT_EQ(step.Evaluate(0.49f).x, 1.0f);
    EXPECT_EQ(step.Evaluate(0.5f).x, 3.0f);
    EXPECT_EQ(step.Evaluate(std::nanf("")).x, 1.0f) << "a time that is not a number reads the first key";
    EXPECT_EQ(AnimationTrack{}.Evaluate(1.0f), glm::vec4(0.0f)) << "no keys, no value";
    // (Adding a track may move the others: `spin` and `step` are not used after this.)
    EXPECT_EQ(clip.AddTrack("", AnimationProperty::Active, AnimationInterpolation::Linear).interpolation,
              AnimationInterpolation::Step)
        << "the active flag never blends";
}

TEST_F(AnimationFixture, APathThatFindsNothingIsLoggedOnceAndOnlyItsTrackIsSkipped) {
    AnimationClip clip;
    clip.name = "Broken";
    // The track reference returned by AddTrack is used at once, before another AddTrack can move
    // the tracks.
    clip.AddKey(clip.AddTrack("Body/Lid", AnimationProperty::LocalPosition), 1.0f, glm::vec3(9));
    clip.AddKey(clip.AddMaterialFloatTrack("Body", "_Disso_Int"), 1.0f, 1.0f);  // Body has no renderer
    clip.AddKey(clip.AddTrack("Body", AnimationProperty::AnchoredPosition), 1.0f, glm::vec3(1));  // no rect
    clip.AddKey(clip.AddTrack("Body", AnimationProperty::Alpha), 1.0f, 0.5f);  // no group, no graphic
    AnimationTrack& good = clip.AddTrack("Body/Door", AnimationProperty::LocalPosition);
    clip.AddKey(good, 0.0f, glm::vec3(0));
    clip.AddKey(good, 1.0f, glm::vec3(1, 0, 0));
    // Copied only after the last key went in; keys added to the local clip from here on would not
    // reach the binding.
    auto shared = std::make_shared<AnimationClip>(clip);

    // Has to exist before the binding, because missing targets are reported while the paths are
    // being resolved.
    ErrorLog errors;
    ClipBinding binding(shared, *truck);
    // Five tracks, four of them without a target: a missing child, renderer, rect and alpha target
    // each cost their own track only.
    EXPECT_EQ(binding.BoundTracks(), 1u);
    ASSERT_EQ(errors.lines.size(), 4u);
    EXPECT_TRUE(errors.Mentions("Body/Lid"));
    EXPECT_TRUE(errors.Mentions("_Disso_Int"));
    binding.Apply(0.5f);
    binding.Apply(1.0f);
    EXPECT_EQ(errors.lines.size(), 4u) << "sampling does not log again";
    // The good track is the last in the list, so the four before it neither stopped it nor shifted
    // its values.
    EXPECT_EQ(door->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));

    // The binding still refers to the door, and the frame lets the destruction finish before it is
    // sampled again.
    Destroy(door);
    h.StepFrames(1);
    binding.Apply(0.5f);  // its target is gone: nothing to write, nothing breaks
}

TEST_F(AnimationFixture, ABindingOutlivesTracksRemovedFromItsClipAndLoopsWrap) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Wobble";
    clip->loop = true;
    AnimationTrack& move = clip->AddTrack("Body/Door", AnimationProperty::LocalPosition);
    clip->AddKey(move, 0.0f, glm::vec3(0));
    clip->AddKey(move, 1.0f, glm::vec3(4, 0, 0));
    // With a single key the value is the same at every time, so this track is here only to be
    // removed later.
    clip->AddKey(clip->AddMaterialFloatTrack("Body/Door", "_Disso_Int"), 1.0f, 1.0f);
    auto* player = truck->AddComponent<Animator>();
    player->AddClip(clip);
    std::vector<std::string> finished;
    player->onStateFinished = [&](const std::string& s) { finished.push_back(s); };
    ASSERT_TRUE(player->Play("Wobble"));
    h.StepSeconds(2.25);
    EXPECT_TRUE(player->IsPlaying()) << "a looping clip never ends";
    // The normalised time keeps counting passes instead of wrapping: 2.25 means two full passes
    // and a quarter. Only the sampling wraps, and a quarter of the way to x = 4 is 1.
    EXPECT_NEAR(player->NormalizedTime(), 2.25f, 0.02f);
    EXPECT_NEAR(door->GetTransform().LocalPosition().x, 1.0f, 0.1f) << "the third pass samples from its own start";
    EXPECT_TRUE(finished.empty());

    // The clip is shared with the player, which bound two tracks. The second no longer exists, so
    // reading it by its old place would run past the end of the list.
    clip->tracks.pop_back();  // edited while bound: the player must not read the removed track
    // The remaining track keeps its place and keys but now means another property; position values
    // must not be written as a scale, nor the other way round.
    clip->tracks.front().property = AnimationProperty::LocalScale;
    h.StepFrames(3);
    EXPECT_NEAR(door->GetTransform().LocalPosition().x, 1.0f, 0.1f) << "a track whose kind changed is left alone: the door stays put";
    player->Play("Wobble");  // bound again: the edited track now drives the scale
    h.StepFrames(1);
    // Playing restarts near time 0, where the keys are close to zero, so the scale can no longer
    // be the untouched 1.
    EXPECT_NE(door->GetTransform().LocalScale(), glm::vec3(1.0f));
}

// The label does three jobs: it is the source name given to Parse, the text expected in the error,
// and the test's name. It must therefore be unique and made of letters, digits or underscores.
struct BadClipCase {
    const char* label;
    const char* text;
    bool clipKept;
    size_t tracksKept;
};

// Errors in the clip itself, such as broken JSON, no name or tracks that are not a list, lose the
// whole clip. Errors inside one track lose that track and keep the clip, so five rows expect a
// clip with no tracks and the last keeps its good one.
const BadClipCase kBadClips[] = {
    {"NotJson", "{\"name\": ", false, 0},
    {"NotAnObject", "[1, 2]", false, 0},
    {"NoName", R"({"tracks": []})", false, 0},
    {"TracksNotAList", R"({"name": "A", "tracks": {}})", false, 0},
    {"UnknownProperty", R"({"name": "A", "tracks": [{"property": "colour", "keys": [[0, 1]]}]})", true, 0},
    {"KeyWithTooFewValues", R"({"name": "A", "tracks": [{"property": "localPosition", "keys": [[0, 1, 2]]}]})", true, 0},
    {"NegativeTime", R"({"name": "A", "tracks": [{"property": "alpha", "keys": [[-1, 1]]}]})", true, 0},
    {"NoKeys", R"({"name": "A", "tracks": [{"property": "alpha", "keys": []}]})", true, 0},
    {"BadInterpolation", R"({"name": "A", "tracks": [{"property": "alpha", "interpolation": "cubic", "keys": [[0, 1]]}]})", true, 0},
    {"OneBadOneGood",
     R"({"name": "A", "tracks": [{"property": "alpha", "keys": "x"}, {"property": "alpha", "keys": [[0, 1], [2, 0]]}]})",
     true, 1},
};

// GoogleTest finds this by argument lookup and prints the label instead of the raw bytes of the
// case.
void PrintTo(const BadClipCase& c, std::ostream* os) { *os << c.label; }

class BadClipData : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(BadClipData, IsLoggedAndSkipped) {
    const BadClipCase& c = GetParam();
    // Opened before parsing, since the errors are logged during the call.
    ErrorLog errors;
    std::shared_ptr<AnimationClip> clip = AnimationClip::Parse(c.text, c.label);
    EXPECT_EQ(clip != nullptr, c.clipKept);
    // A refused clip is null, so the track count is checked only where there is a clip.
    if (clip) EXPECT_EQ(clip->tracks.size(), c.tracksKept);
    EXPECT_TRUE(errors.Mentions(c.label)) << "the error names what was being read";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadClipData, ::testing::ValuesIn(kBadClips),
                         [](const ::testing::TestParamInfo<BadClipCase>& info) { return info.param.label; });

TEST(AnimationClip, ReadsLengthLoopAndEventsFromData) {
    std::shared_ptr<AnimationClip> clip = AnimationClip::Parse(
        R"({"name": "Spin", "length": 2.5, "loop": true,
            "tracks": [{"property": "localScale", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]]}],
            "events": [{"time": 2, "name": "Late"}, {"time": 0.5, "name": "Early"}]})",
        "test");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Spin");
    // The last key is at 1 and the last event at 2, so 2.5 can only come from the written length.
    EXPECT_FLOAT_EQ(clip->length, 2.5f) << "an explicit length beats the last key";
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->events.size(), 2u);
    // The data lists Late first, so the order here shows that reading sorts by time.
    EXPECT_EQ(clip->events[0].name, "Early") << "events are kept in time order";
}

// --- The Animator

constexpr const char* kTruckTemplate = R"({
  "name": "Truck",
  "components": [{"type": "Animator", "clips": [
    {"name": "enter", "tracks": [{"path": "Body", "property": "localPosition", "keys": [[0, 0, 0, -10], [2, 0, 0, 0]]}],
     "events": [{"time": 1, "name": "Halfway"}]},
    {"name": "TruckShake", "length": 0.4, "tracks": [{"path": "Body", "property": "localEulerAngles", "keys": [[0, 0, 0, 0], [0.2, 0, 0, 5], [0.4, 0, 0, 0]]}]},
    {"name": "broken", "tracks": "none"},
    {"name": "enter", "length": 9},
    {"name": "deliverAni", "length": 1.0006}
  ]}],
  "children": [{"name": "Body"}]
})";

// Builds the animator through a template, so the tests cover reading its clip list as well as
// playing it.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefab = Prefab::Parse(kTruckTemplate, "truck.prefab");
        ASSERT_TRUE(prefab);
        // Opened after Parse and before Instantiate: the bad clip is therefore reported while the
        // object is being built, not when the template text is read.
        ErrorLog errors;
        truck = Instantiate(*prefab);
        EXPECT_TRUE(errors.Mentions("broken")) << "a bad clip of the list is logged";
        animator = truck->GetComponent<Animator>();
        ASSERT_TRUE(animator);
        body = truck->Find("Body");
    }
    void TearDown() override { Destroy(truck); }
    float BodyZ() const { return body->GetTransform().LocalPosition().z; }

    Harness h;
    std::shared_ptr<const Prefab> prefab;
    GameObject* truck = nullptr;
    GameObject* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ListsItsClipsInOrderWithTheirLengthsAndPlaysTheFirstOfAName) {
    std::vector<std::string> names;
    std::vector<float> lengths;
    for (const auto& clip : animator->runtimeAnimatorController->animationClips) {
        names.push_back(clip->name);
        lengths.push_back(clip->length);
    }
    // The broken clip is dropped without leaving a gap, while the second clip named enter stays in
    // the list although playing by name does not reach it.
    EXPECT_EQ(names, (std::vector<std::string>{"enter", "TruckShake", "enter", "deliverAni"}));
    // The lengths are compared exactly. The first comes from its last key at 2; the others are
    // written in the data and must arrive unrounded, 1.0006 included.
    EXPECT_EQ(lengths, (std::vector<float>{2.0f, 0.4f, 9.0f, 1.0006f}));
    EXPECT_TRUE(animator->HasState("TruckShake"));
    EXPECT_FALSE(animator->HasState("broken"));
    EXPECT_FLOAT_EQ(animator->FindClip("enter")->length, 2.0f) << "the first clip of a name is the state's";
}

TEST_F(AnimatorTest, PlaysAStateFromANormalisedTimeAndStopsOnItsLastPose) {
    std::vector<std::string> finished;
    animator->onStateFinished = [&](const std::string& state) { finished.push_back(state); };
    // Layer -1 and layer 0 both select the single layer; layer 1 is refused further down.
    ASSERT_TRUE(animator->Play("enter", -1, 0.0f));
    // Checked before any frame is stepped, so Play itself must write the pose. Otherwise the old
    // pose would show for a frame.
    EXPECT_FLOAT_EQ(BodyZ(), -10.0f) << "playing samples the start pose at once";
    EXPECT_TRUE(animator->IsPlaying("enter"));

    // Playing the running state again restarts it at the given point: half of 2 s is 1 s, where z
    // is -10 + 5 = -5. Another 0.5 s gives 1.5 s, so 0.75 normalised and z = -2.5.
    ASSERT_TRUE(animator->Play("enter", 0, 0.5f));
    EXPECT_NEAR(BodyZ(), -5.0f, 1e-4f);
    h.StepSeconds(0.5);
    EXPECT_NEAR(animator->NormalizedTime(), 0.75f, 1e-3f);
    EXPECT_NEAR(BodyZ(), -2.5f, 1e-3f);
    h.StepSeconds(1.0);
    // The time would be 2.5 s here, past the 2 s length, so it is held at the end and the last key
    // is hit exactly.
    EXPECT_FLOAT_EQ(BodyZ(), 0.0f);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_TRUE(animator->IsFinished());
    EXPECT_EQ(finished, (std::vector<std::string>{"enter"}));
    h.StepSeconds(0.5);
    EXPECT_EQ(finished.size(), 1u) << "the end is reported once";

    // Starting at the very end is allowed. It poses the object at once and, after a frame, counts
    // as one more finish.
    ASSERT_TRUE(animator->Play("enter", -1, 1.0f));
    EXPECT_FLOAT_EQ(BodyZ(), 0.0f) << "normalised time 1 is the last pose";
    h.StepFrames(1);
    EXPECT_EQ(finished.size(), 2u);

    ErrorLog errors;
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_FALSE(animator->Play("enter", 1, 0.0f)) << "the animator has one layer";
    // Both refusals are logged, the unknown state and the layer that does not exist.
    EXPECT_EQ(errors.lines.size(), 2u);
    EXPECT_EQ(animator->CurrentStateName(), "enter") << "a refused play changes nothing";
}

// The expected time is seconds * speed * timeScale, leaving out the time scale when unscaled is
// set.
struct TimeCase {
    const char* label;
    float speed;
    float timeScale;
    bool unscaled;
    double seconds;       // of the clock
    float expectedTime;   // seconds into "enter"
};

// For SpeedTimesScale, 1.0 * 2 * 0.25 = 0.5 s into the clip, so z = -10 + 2.5 = -7.5. A speed that
// is not a number must count as no movement, or it would spoil the time for good.
const TimeCase kTimeCases[] = {
    {"Normal", 1.0f, 1.0f, false, 1.0, 1.0f},
    {"DoubleSpeed", 2.0f, 1.0f, false, 0.5, 1.0f},
    {"HalfTimeScale", 1.0f, 0.5f, false, 1.0, 0.5f},
    {"PausedTime", 1.0f, 0.0f, false, 1.0, 0.0f},
    {"UnscaledIgnoresTheTimeScale", 1.0f, 0.0f, true, 1.0, 1.0f},
    {"SpeedTimesScale", 2.0f, 0.25f, false, 1.0, 0.5f},
    {"SpeedNotANumberHoldsTheStart", std::nanf(""), 1.0f, false, 1.0, 0.0f},
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.label; }

// AnimatorTest already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base in a second time.
class AnimatorTime : public AnimatorTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(AnimatorTime, FollowsSpeedAndTheTimeScale) {
    const TimeCase& c = GetParam();
    animator->speed = c.speed;
    animator->unscaledTime = c.unscaled;
    Time::SetTimeScale(c.timeScale);
    animator->Play("enter");
    h.StepSeconds(c.seconds);
    // The time scale is global, so it is put back before anything is checked and cannot leak into
    // later tests.
    Time::SetTimeScale(1.0f);
    // The body covers 10 units in 2 s, so each second of clip time adds 5 to the starting z of
    // -10.
    EXPECT_NEAR(BodyZ(), -10.0f + 5.0f * c.expectedTime, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorTime, ::testing::ValuesIn(kTimeCases),
                         [](const ::testing::TestParamInfo<TimeCase>& info) { return info.param.label; });

TEST_F(AnimatorTest, ReportsEventsAsItsTimePassesThemAndPlaysItsDefaultStateOnActivation) {
    std::vector<std::string> events;
    animator->onAnimationEvent = [&](const AnimationEvent& e) { events.push_back(e.name); };
    animator->Play("enter");
    // The event sits at 1 s. At 0.9 it is still ahead, at 1.1 it has been passed, and running on
    // beyond the clip's end must not report it again.
    h.StepSeconds(0.9);
    EXPECT_TRUE(events.empty());
    h.StepSeconds(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"Halfway"}));
    h.StepSeconds(2.0);
    EXPECT_EQ(events.size(), 1u);

    animator->defaultState = "TruckShake";
    // The object is already active when the default state is set, so it has to be switched off and
    // on for the activation to happen. The default then replaces the finished state.
    truck->SetActive(false);
    truck->SetActive(true);
    EXPECT_TRUE(animator->IsPlaying("TruckShake"));
}

// --- The older player

TEST_F(AnimationFixture, LegacyAnimationPlaysClipsByTheNameTheyWereAddedUnder) {
    auto clip = std::make_shared<AnimationClip>();
    // The clip's own name differs from the one it is added under, so a lookup by the wrong name
    // cannot pass.
    clip->name = "camera";
    AnimationTrack& t = clip->AddTrack("Body", AnimationProperty::LocalPosition);
    clip->AddKey(t, 0.0f, glm::vec3(0));
    clip->AddKey(t, 1.0f, glm::vec3(0, 3, 0));

    auto* player = truck->AddComponent<Animation>();
    std::vector<std::string> ended;
    player->onFinished = [&](const std::string& name) { ended.push_back(name); };
    player->AddClip(clip, "deliverCameraAni2");
    EXPECT_EQ(player->GetClip("deliverCameraAni2"), clip);
    EXPECT_EQ(player->GetClip("camera"), nullptr) << "the clip is known by the name it was added under";
    EXPECT_EQ(player->GetClipCount(), 1u);

    ASSERT_TRUE(player->Play("deliverCameraAni2"));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->IsPlaying("deliverCameraAni2"));
    // Half of the 1 s clip gives y = 1.5. The further 0.6 s makes 1.1 s, past the end, so the clip
    // finishes and reports the name it was added under.
    h.StepSeconds(0.5);
    EXPECT_NEAR(body->GetTransform().LocalPosition().y, 1.5f, 1e-3f);
    h.StepSeconds(0.6);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ended, (std::vector<std::string>{"deliverCameraAni2"}));

    // An equal copy at another address, so comparing the pointers tells the new clip from the
    // replaced one.
    auto other = std::make_shared<AnimationClip>(*clip);
    player->AddClip(other, "deliverCameraAni2");  // the same name replaces
    EXPECT_EQ(player->GetClipCount(), 1u);
    EXPECT_EQ(player->GetClip("deliverCameraAni2"), other);

    ErrorLog errors;
    EXPECT_FALSE(player->Play("nothing"));
    EXPECT_FALSE(player->Play()) << "no default clip";
    player->AddClip(nullptr, "null");
    // One error each for the unknown name, the missing default clip and the null clip. The null
    // one is not stored, so the count below stays at 1.
    EXPECT_EQ(errors.lines.size(), 3u);
    EXPECT_EQ(player->GetClipCount(), 1u);
}

TEST(AnimationTemplate, PlaysItsDefaultClipAutomaticallyWhenActivated) {
    Harness h;
    std::shared_ptr<const Prefab> prefab = Prefab::Parse(R"({
      "name": "Effect", "active": false,
      "components": [{"type": "Animation", "clip": "paint", "playAutomatically": true, "clips": [
        {"name": "polish", "length": 1},
        {"name": "paint", "tracks": [{"path": "Spray", "property": "localScale", "keys": [[0, 0, 0, 0], [1, 1, 1, 1]]}]}]}],
      "children": [{"name": "Spray"}]})",
                                                         "effect.prefab");
    ASSERT_TRUE(prefab);
    GameObject* effect = Instantiate(*prefab);
    auto* player = effect->GetComponent<Animation>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetClipCount(), 2u);
    // Polish has a length but no tracks, and still counts as a clip that can be looked up.
    ASSERT_TRUE(player->GetClip("polish"));
    // The automatic start belongs to activation, not to building, so an object built inactive has
    // to wait.
    EXPECT_FALSE(player->IsPlaying()) << "built inactive";
    effect->SetActive(true);
    // The default is the second clip in the list, so it is chosen by its name and not by its
    // position.
    EXPECT_TRUE(player->IsPlaying("paint"));
    // No frame has been stepped yet, so the start pose was written during activation and the
    // effect does not flash at full size.
    EXPECT_EQ(effect->Find("Spray")->GetTransform().LocalScale(), glm::vec3(0));
    h.StepSeconds(2.0);
    // Two seconds run well past the 1 s clip. It does not loop, so the last pose stays.
    EXPECT_EQ(effect->Find("Spray")->GetTransform().LocalScale(), glm::vec3(1));
    // Destroyed by hand because no fixture does it here, and before the harness goes out of scope.
    Destroy(effect);
}

}  // namespace
}  // namespace Engine
