/*
 * Checks that a scene switch ends with the right scene active and exactly one callback, whichever
 * way the scene gets loaded. The Truck scene can be loaded ahead and held just before activation;
 * SceneManagerInstance takes over that load on the first switch to Truck and loads anew after
 * that. Asynchronous switches advance only when the harness steps a frame, so the tests can count
 * the frames until the callback. Each scene's builder counts its runs, which tells a reused load
 * from a second one.
 */
#include "resources/scene_manager_instance.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/framework/log_capture.h"
#include "tests/support/harness.h"

namespace {

using Tavol::Common::SceneManagerInstance;
using Tavol::Testing::Harness;
using Tavol::Testing::LogCapture;

// Every test begins in GameStart with the build counts at zero.
class SceneSwitching : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"GameStart", "Truck", "Game"}) {
            // Each builder counts itself and leaves an object such as "TruckRoot", so a test can
            // see both how often a scene was built and whether its objects are still there.
            h.App().Scenes().Register(name, [this, name](Engine::Scene& s) {
                ++builds[name];
                s.CreateObject(std::string(name) + "Root");
            });
        }
        ASSERT_TRUE(h.App().Scenes().Load("GameStart"));
        // Loading GameStart has just counted one build; clearing it leaves only the builds caused
        // by the test's own switches.
        builds.clear();
    }
    std::string Active() { return h.App().Scenes().ActiveScene().Name(); }
    // Start-up's part: the garage load, held before activation.
    std::shared_ptr<Engine::SceneLoadOperation> HoldTruckLoad() {
        auto op = h.App().Scenes().LoadAsync("Truck");
        // With activation off, the load climbs to 0.9 and stays there, leaving the current scene
        // active.
        op->SetAllowSceneActivation(false);
        SceneManagerInstance::Instance()->SetTruckSceneAsyncOperation(op);
        return op;
    }
    // Steps frames until the callback count moves or the limit is reached; the frames stepped.
    int StepUntilCalled(const int& calls, int limit = 60) {
        // Only a change after this point counts, so a callback that ran inside the switch call
        // itself goes unnoticed here. Running out of frames gives -1, which is why callers check
        // for a result above 0.
        const int before = calls;
        for (int frame = 1; frame <= limit; ++frame) {
            h.StepFrames(1);
            if (calls != before) return frame;
        }
        return -1;
    }

    Harness h;
    std::map<std::string, int> builds;
};

TEST_F(SceneSwitching, HeldGarageLoadBelowNineTenthsIsWaitedForThenActivatedOnce) {
    Engine::GameObject* kept = Engine::GameObject::Create("LoadingCanvas");
    // This object must survive the switch, while GameStartRoot, which belongs to the old scene,
    // must go with it.
    Engine::DontDestroyOnLoad(kept);
    auto op = HoldTruckLoad();
    // A load gains a tenth per frame, so three frames leave it at about 0.3, and six more are
    // needed to reach 0.9.
    h.StepFrames(3);
    ASSERT_LT(op->Progress(), 0.9f);

    int calls = 0;
    std::string activeInCallback;
    SceneManagerInstance::Instance()->SwitchSceneAsync("Truck", [&] {
        ++calls;
        activeInCallback = Active();
    });
    // Six more loading frames to 0.9, the activation frame, then the routine sees it done.
    EXPECT_EQ(StepUntilCalled(calls), 8);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(activeInCallback, "Truck");
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(builds["Truck"], 1) << "the held load is the one activated, not a second load";
    // The held operation is given up after use; otherwise a later switch to Truck would find a
    // load that is already finished.
    EXPECT_FALSE(SceneManagerInstance::Instance()->TruckSceneOperation());
    EXPECT_EQ(h.Find("LoadingCanvas"), kept);
    EXPECT_FALSE(h.Find("GameStartRoot"));

    h.StepFrames(20);
    EXPECT_EQ(calls, 1) << "a switch calls back once";
}

TEST_F(SceneSwitching, HeldGarageLoadAtNineTenthsActivatesOnTheNextFrame) {
    auto op = HoldTruckLoad();
    // Far more frames than the nine it takes to reach 0.9, which shows that a held load waits
    // there without activating by itself.
    h.StepFrames(30);
    ASSERT_EQ(op->Progress(), 0.9f);
    ASSERT_EQ(Active(), "GameStart");

    int calls = 0;
    SceneManagerInstance::Instance()->SwitchSceneAsync("Truck", [&] { ++calls; });
    EXPECT_EQ(StepUntilCalled(calls), 2) << "activation in the first frame, the callback when the routine sees it";
    EXPECT_EQ(Active(), "Truck");
    EXPECT_EQ(builds["Truck"], 1);
}

TEST_F(SceneSwitching, LaterSwitchesLoadTheirSceneAnewAndReplaceTheOldOne) {
    auto op = HoldTruckLoad();
    int truckCalls = 0, gameCalls = 0, backCalls = 0;
    // This first switch uses up the held load and accounts for the first Truck build; the return
    // from Game below makes the second.
    SceneManagerInstance::Instance()->SwitchSceneAsync("Truck", [&] { ++truckCalls; });
    ASSERT_GT(StepUntilCalled(truckCalls), 0);

    SceneManagerInstance::Instance()->SwitchSceneAsync("Game", [&] { ++gameCalls; });
    ASSERT_GT(StepUntilCalled(gameCalls), 0);
    EXPECT_EQ(Active(), "Game");
    EXPECT_FALSE(h.Find("TruckRoot"));
    EXPECT_TRUE(h.Find("GameRoot"));

    SceneManagerInstance::Instance()->SwitchSceneAsync("Truck", [&] { ++backCalls; });
    ASSERT_GT(StepUntilCalled(backCalls), 0);
    EXPECT_EQ(Active(), "Truck");
    EXPECT_EQ(builds["Truck"], 2) << "the held load is used once; the way back loads the garage again";
    EXPECT_EQ((std::vector<int>{truckCalls, gameCalls, backCalls}), (std::vector<int>{1, 1, 1}));
}

// With nothing to load, the callback runs inside the call, before any frame is stepped. The 15
// frames afterwards show that no load was started and no second callback follows.
TEST_F(SceneSwitching, NothingToLoadStillCallsBackAndLogs) {
    struct Case {
        const char* scene;
        const char* logged;
    };
    const Case cases[] = {
        {"GameStart", "already the active scene"},
        {"Garage", "no scene named \"Garage\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LogCapture log;
        int calls = 0;
        SceneManagerInstance::Instance()->SwitchSceneAsync(c.scene, [&] { ++calls; });
        EXPECT_EQ(calls, 1) << "the caller behind the closed door must hear back";
        EXPECT_TRUE(log.Contains(c.logged));
        h.StepFrames(15);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Active(), "GameStart");
        EXPECT_TRUE(builds.empty());
    }
}

TEST_F(SceneSwitching, CallbackMayStartTheNextSwitch) {
    std::vector<std::string> order;
    SceneManagerInstance* scenes = SceneManagerInstance::Instance();
    scenes->SwitchSceneAsync("Game", [&] {
        order.push_back("game:" + Active());
        // Starting a switch inside a callback only sets it going: the outer callback runs to its
        // end first, and Truck becomes active some frames later.
        scenes->SwitchSceneAsync("Truck", [&] { order.push_back("truck:" + Active()); });
        order.push_back("game callback ends");
    });
    // Enough frames for both loads, one after the other.
    h.StepFrames(40);
    EXPECT_EQ(order, (std::vector<std::string>{"game:Game", "game callback ends", "truck:Truck"}));
}

TEST_F(SceneSwitching, SwitchWithUnloadLoadsTheSceneAndCallsBack) {
    int calls = 0;
    SceneManagerInstance::Instance()->SwitchSceneWithUnload("Game", [&] { ++calls; });
    ASSERT_GT(StepUntilCalled(calls), 0);
    EXPECT_EQ(Active(), "Game");
    // The second switch starts from a scene that was itself reached this way, so the method is
    // shown to work repeatedly. The counter is shared, hence the total of 2.
    SceneManagerInstance::Instance()->SwitchSceneWithUnload("Truck", [&] { ++calls; });
    ASSERT_GT(StepUntilCalled(calls), 0);
    EXPECT_EQ(Active(), "Truck");
    EXPECT_EQ(calls, 2);
}

// No frames are stepped here: the scene has to be active by the time SwitchScene returns. Asking
// for the active scene builds nothing, so its objects are not replaced.
TEST_F(SceneSwitching, SynchronousSwitchSkipsTheActiveScene) {
    SceneManagerInstance::Instance()->SwitchScene("GameStart");
    EXPECT_TRUE(builds.empty());
    SceneManagerInstance::Instance()->SwitchScene("Game");
    EXPECT_EQ(Active(), "Game");
    EXPECT_EQ(builds["Game"], 1);
}

TEST_F(SceneSwitching, TimestampIsUtcMilliseconds) {
    h.Clock().SetUtcMillis(1000);
    EXPECT_EQ(SceneManagerInstance::GetCurrentTimestamp(), 1000);
    // This value does not fit in 32 bits and does not end on a full second, so a narrower type or
    // a rounding to seconds would both show.
    h.Clock().SetUtcMillis(1767225600123LL);
    EXPECT_EQ(SceneManagerInstance::GetCurrentTimestamp(), 1767225600123LL);
}

}  // namespace
