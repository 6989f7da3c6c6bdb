/*
 * Steps a test application frame by frame and checks how asynchronous scene loads progress, wait
 * and switch scenes. LoadAsync returns an operation that the tests poll after each frame; until it
 * is activated, the old scene stays active and the new one is not built. The fixture registers
 * small scenes and loads "Start" first, so the tests share a known starting point. Pending loads
 * run one after another, and a held one blocks those behind it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/harness.h"

namespace {

using Engine::GameObject;
using Engine::SceneLoadOperation;
using Tavol::Testing::Harness;

class SceneLoadAsync : public ::testing::Test {
protected:
    void SetUp() override {
        h.App().Scenes().Register("Start", [](Engine::Scene& s) { s.CreateObject("StartRoot"); });
        // Counts its builds, so a test can show that a held load builds nothing and that a
        // finished one builds just once.
        h.App().Scenes().Register("Truck", [this](Engine::Scene& s) {
            ++truckBuilds;
            s.CreateObject("TruckRoot");
        });
        h.App().Scenes().Register("Game", [](Engine::Scene& s) { s.CreateObject("GameRoot"); });
        ASSERT_TRUE(h.App().Scenes().Load("Start"));
    }
    std::string Active() { return h.App().Scenes().ActiveScene().Name(); }

    Harness h;
    int truckBuilds = 0;
};

TEST_F(SceneLoadAsync, HeldLoadStopsAtNineTenthsUntilAllowedThenSwitchesNextFrame) {
    GameObject* kept = GameObject::Create("Kept");
    Engine::DontDestroyOnLoad(kept);
    std::shared_ptr<SceneLoadOperation> op = h.App().Scenes().LoadAsync("Truck");
    ASSERT_TRUE(op);
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);

    // Loading covers the range up to 0.9, here in nine steps of 0.1. The repeated values at the
    // end are frames in which the load is complete but still held.
    const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.9f, 0.9f, 0.9f};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        h.StepFrames(1);
        EXPECT_NEAR(op->Progress(), expected[frame], 1e-6) << "frame " << frame + 1;
        EXPECT_FALSE(op->IsDone()) << "frame " << frame + 1;
        EXPECT_EQ(Active(), "Start") << "a held load must not build its scene";
    }
    EXPECT_EQ(op->Progress(), 0.9f) << "the waiting point is exactly 0.9, the value callers compare with";
    EXPECT_EQ(truckBuilds, 0);
    EXPECT_TRUE(h.Find("StartRoot"));

    op->SetAllowSceneActivation(true);
    h.StepFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(Active(), "Truck");
    EXPECT_EQ(truckBuilds, 1);
    EXPECT_FALSE(h.Find("StartRoot"));
    EXPECT_TRUE(h.Find("TruckRoot"));
    EXPECT_EQ(h.Find("Kept"), kept) << "objects marked to survive stay across the switch";
    EXPECT_FALSE(h.App().Scenes().HasAsyncLoad());

    h.StepFrames(3);
    EXPECT_EQ(truckBuilds, 1) << "a finished load never switches again";
}

TEST_F(SceneLoadAsync, UnheldLoadSwitchesInTheFrameItIsLoaded) {
    h.App().Scenes().SetAsyncLoadFrames(3);
    auto op = h.App().Scenes().LoadAsync("Game");
    ASSERT_TRUE(op);
    struct Step {
        float progress;
        bool done;
        const char* active;
    };
    // Three loading frames share the 0.9, so the first two show 0.3 and 0.6. The third completes
    // the load and, with no hold, switches at once and reads 1.0.
    const Step steps[] = {{0.3f, false, "Start"}, {0.6f, false, "Start"}, {1.0f, true, "Game"}};
    for (const Step& s : steps) {
        h.StepFrames(1);
        EXPECT_NEAR(op->Progress(), s.progress, 1e-6);
        EXPECT_EQ(op->IsDone(), s.done);
        EXPECT_EQ(Active(), s.active);
    }
}

TEST_F(SceneLoadAsync, LoadsAskedForDuringAFrameStartStepping) {
    h.App().Scenes().SetAsyncLoadFrames(2);
    std::shared_ptr<SceneLoadOperation> op;
    Engine::Subscription hook = h.App().AddPhaseHook(Engine::Phase::Update, [&] {
        // The hook runs in each Update, so the check keeps the second frame from asking for
        // another load.
        if (!op) op = h.App().Scenes().LoadAsync("Game");
    });
    h.StepFrames(1);
    ASSERT_TRUE(op);
    EXPECT_NEAR(op->Progress(), 0.45f, 1e-6) << "the frame that asked already counts as a loading frame";
    h.StepFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(Active(), "Game");
    EXPECT_TRUE(h.Find("GameRoot"));
}

TEST_F(SceneLoadAsync, HeldLoadKeepsLaterLoadsWaitingInOrder) {
    // With a single loading frame per scene, the five frames below would be enough for both loads
    // if the second did not wait.
    h.App().Scenes().SetAsyncLoadFrames(1);
    auto first = h.App().Scenes().LoadAsync("Truck");
    first->SetAllowSceneActivation(false);
    auto second = h.App().Scenes().LoadAsync("Game");
    h.StepFrames(5);
    EXPECT_FLOAT_EQ(first->Progress(), 0.9f);
    EXPECT_FLOAT_EQ(second->Progress(), 0.0f) << "loads run one at a time";
    EXPECT_EQ(Active(), "Start");

    first->SetAllowSceneActivation(true);
    h.StepFrames(1);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(Active(), "Truck");
    EXPECT_FALSE(second->IsDone());
    // The second load starts only now that the first has switched, and its one loading frame is
    // enough to finish.
    h.StepFrames(1);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(Active(), "Game");
}

TEST_F(SceneLoadAsync, UnknownSceneGivesNoOperationAndChangesNothing) {
    EXPECT_EQ(h.App().Scenes().LoadAsync("Nowhere"), nullptr);
    EXPECT_FALSE(h.App().Scenes().HasAsyncLoad());
    // More frames than a load needs by default, so one started by mistake would have switched
    // scenes by now.
    h.StepFrames(12);
    EXPECT_EQ(Active(), "Start");
    EXPECT_TRUE(h.Find("StartRoot"));
}

}  // namespace
