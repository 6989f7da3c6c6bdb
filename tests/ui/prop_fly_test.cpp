// The reward fly-in end to end: the command prepares the request, PropFly
// plays it on the stepped clock, and the pending prop counts, the counter's
// count-up, the click block and the caller's callback come at their times.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "config/table_mgr.h"
#include "engine/platform/kv_store.h"
#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "framework/timer.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/inventory_events.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/prop_fly.h"
#include "framework/architecture_locator.h"
#include "tests/support/test_architecture.h"

namespace {

using Tavol::Common::FlyPropItemCommand;
using Tavol::Common::GameDataModel;
using Tavol::Common::GamePropCountTextChangeEvent;
using Tavol::Common::PropFly;
using Tavol::Common::PropFlyParam;
using Tavol::Common::PropID;

// Measures a reward flight by sending FlyPropItemCommand into a freshly built architecture and
// watching the scene one frame at a time. The fixture supplies the caller, the target widget and
// its coin spot, and NewRun leaves 30 coins and 3 hearts pending before a request is sent. Step
// advances the world and the frame counter together, so Now() gives seconds since the counter was
// last zeroed. The remaining tests cover overlapping requests, a scene with no PropFly, the choice
// of landing point, and the pure path and time functions that the timeline figures rest on.
constexpr double kFrame = Tavol::Testing::Harness::kFrameSeconds;


// Shared world for the flight tests. It owns the architecture through mArch and keeps raw pointers
// to scene objects. AddPropFly is left to each test, because one of them needs a scene without a
// PropFly.
class FlyPropItemTest : public UIKitTesting::UIKitFixture {
protected:
    // The base SetUp has already packed the panel templates, so the two prefabs are added to the
    // same source folder and the whole folder is packed again. Init then runs once more after the
    // new pack. Since the key is the one the base gave the loader, the second pack can be read
    // without setting it again.
    void SetUp() override {
        UIKitFixture::SetUp();
        // The real fly item and landing effect, packed into this run's "common.ab".
        Source(Tavol::Common::TemplateRes::FLY_PROP_ITEM,
               UIKitTesting::ReadSource("assets/common/prefab/prefab_fly_prop_item.prefab"));
        Source(Tavol::Common::TemplateRes::FX_DESTINATION,
               UIKitTesting::ReadSource("assets/common/effect/prefab/Fx_Destination.prefab"));
        auto report = Tavol::Framework::AssetBundles::PackAssetFolders(mRoot / "src", BuiltinBundles(),
                                                                        BundleTest::kKey);
        ASSERT_TRUE(report.ok) << report.error;
        Tavol::Framework::ResourcesLoad::Instance().Init("Android");

        // The design tables as they stand in the source tree.
        Tavol::Common::TableTextSource tables;
        // Maps a bare table name to its exported JSON. The source stays installed beyond this
        // fixture, so TearDown puts the default one back.
        tables.builtin = [](const std::string& file) {
            return UIKitTesting::ReadSource("assets/resources/luban_export/" + file + ".json");
        };
        Tavol::Common::TableMgr::SetTextSource(std::move(tables));

        // Runs before the scene objects exist; it needs only the tables and the prefs it writes
        // itself. A failed assertion inside it returns from NewRun alone, and SetUp carries on.
        NewRun();

        Engine::GameObject* layer = Root().LevelContainer(Tavol::Framework::UILevel::Panel);
        mCaller = Engine::GameObject::Create("caller", layer);
        mWidget = Engine::GameObject::Create("widget_coin", layer);
        // The widget and its spot stand at different places, (300, 500) and (280, 510), so a test
        // can tell from the position which of the two was chosen.
        mWidget->GetTransform().SetPosition({300.0f, 500.0f, 0.0f});
        mSpot = Engine::GameObject::Create("img_coin", mWidget);
        mSpot->GetTransform().SetPosition({280.0f, 510.0f, 0.0f});
    }
    // The order matters: the event handle and the PropFly host go while the architecture they are
    // attached to still exists, and the stepped frame lets the destruction take effect. The
    // locator is cleared before mArch is freed so that it is not left pointing at a dead object.
    void TearDown() override {
        if (mCountUps) mCountUps.UnRegister();
        if (mFlyHost) Engine::Destroy(mFlyHost);
        H().StepFrames(1);
        Tavol::Framework::ArchitectureLocator::Reset();
        mArch.reset();
        Tavol::Framework::Timer::RemoveAll();
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        UIKitFixture::TearDown();
    }

    // A fresh game data model, and a reward of 30 coins and 3 hearts granted
    // as pending counts; only coins fly.
    void NewRun() {
        // The old subscription belongs to the architecture that is replaced below, so it is
        // dropped first. On the first call the handle is empty and this is skipped.
        if (mCountUps) mCountUps.UnRegister();
        // The stored counts must be in the prefs before Start brings up the new model. The empty
        // second dictionary means that no pending counts are carried in from an earlier run.
        Engine::Prefs().SetString("GameDataModel.propDic", R"({"1001":{"Value":100},"1002":{"Value":2}})");
        Engine::Prefs().SetString("GameDataModel.propCatchDic", R"({})");
        Tavol::Framework::Timer::RemoveAll();
        mArch = std::make_unique<Tavol::Testing::TestArchitecture>(
            [](Tavol::Testing::TestArchitecture& a) { a.RegisterModel(std::make_shared<GameDataModel>()); });
        mArch->Start();
        Tavol::Framework::ArchitectureLocator::Set(mArch.get());
        mCountUps = mArch->RegisterEvent<GamePropCountTextChangeEvent>(
            [this](const GamePropCountTextChangeEvent& e) { mCountUpEvents.push_back({Now(), e}); });
        using Tavol::Common::IncreaseCachePropCountCommand;
        using Tavol::Common::PropProduceType;
        // Sent after the subscription, with the reward going into the pending counts. GetPropCount
        // then includes the 30 coins while GetStoredPropCount does not, which is what the
        // assertion at the end checks.
        mArch->SendCommand(IncreaseCachePropCountCommand({{PropID::CoinId, 30}, {PropID::HeartId, 3}},
                                                         PropProduceType::GameVictoryNormal));
        // A new model takes over whatever an earlier one left stored.
        mCoins = mArch->GetModel<GameDataModel>()->GetStoredPropCount(PropID::CoinId);
        // The baselines are read from the model instead of being assumed to be the seeded 100 and
        // 2, and later expectations are written as baseline plus reward.
        mHearts = mArch->GetModel<GameDataModel>()->GetStoredPropCount(PropID::HeartId);
        ASSERT_EQ(mArch->GetModel<GameDataModel>()->GetPropCount(PropID::CoinId), mCoins + 30);
    }

    // Builds the host by hand on the Tip layer, with the two containers that the component refers
    // to. The timeline test looks for icons and landing effects under mOn. mFlyHost is overwritten
    // here, so an earlier host has to be destroyed before a second call.
    PropFly& AddPropFly() {
        Engine::GameObject* layer = Root().LevelContainer(Tavol::Framework::UILevel::Tip);
        mFlyHost = Engine::GameObject::Create("PropFly", layer);
        mUnder = Engine::GameObject::Create("AnimationUnder", mFlyHost);
        mOn = Engine::GameObject::Create("AnimationOn", mFlyHost);
        auto* fly = mFlyHost->AddComponent<PropFly>();
        fly->AnimationUnder = mUnder;
        fly->AnimationOn = mOn;
        return *fly;
    }
    GameDataModel& Data() { return *mArch->GetModel<GameDataModel>(); }
    // Counts only frames taken through Step. Frames run with H().StepFrames or H().StepSeconds
    // move the world but leave this clock where it is.
    double Now() const { return mFrames * kFrame; }
    void Step() {
        H().StepFrame();
        ++mFrames;
    }
    // Fixes everything but the icon count, the target and the callback, so the cases differ in
    // those alone. The flying prop is the coin; the pending hearts are left to be moved without
    // any icon.
    void Send(int flyNum, Engine::GameObject* target, std::function<void()> callBack) {
        mArch->SendCommand(FlyPropItemCommand(PropID::CoinId, flyNum, glm::vec3(0.0f), target, mCaller, 0, false,
                                              true, 10, glm::vec3(0.0f), glm::vec3(0.0f),
                                              FlyPropItemCommand::kDefaultStartAudio,
                                              FlyPropItemCommand::kDefaultEndAudio, false, true, true, 1.0f, 0.4f,
                                              std::move(callBack)));
    }
    // Looks at direct children only and matches the exact name. Objects already marked as
    // destroyed but still attached to the parent are left out, so an empty result means that
    // nothing live is there.
    std::vector<Engine::GameObject*> Children(Engine::GameObject* parent, std::string_view name) const {
        std::vector<Engine::GameObject*> out;
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            Engine::GameObject* c = parent->Child(i);
            if (c->Name() == name && !c->IsDestroyed()) out.push_back(c);
        }
        return out;
    }

    // An event together with the Now() at which it arrived, so that a test can check both its
    // content and its time.
    struct CountUp {
        double at;
        GamePropCountTextChangeEvent e;
    };
    std::unique_ptr<Tavol::Testing::TestArchitecture> mArch;
    Tavol::Framework::UnRegisterHandle mCountUps;
    std::vector<CountUp> mCountUpEvents;
    Engine::GameObject* mCaller = nullptr;
    Engine::GameObject* mWidget = nullptr;
    Engine::GameObject* mSpot = nullptr;
    Engine::GameObject* mFlyHost = nullptr;
    Engine::GameObject* mUnder = nullptr;
    Engine::GameObject* mOn = nullptr;
    int mFrames = 0;
    int mCoins = 0;   // stored before the reward
    int mHearts = 0;
};

// One request and its expected times. The figures add up from 0.8 s of pop, a 0.4 s base flight
// and the last icon's offset: five icons flush at 0.8 + 0.4 + 0.27 = 1.47 s, and the callback
// follows 0.6 s later at 2.07 s. A count of 0 still spawns one icon; -1 spawns none but keeps the
// 1.2 s flush.
struct TimelineCase {
    int flyNum;
    int icons;                 // icons actually spawned
    std::vector<double> lands; // seconds from the request
    double flush;              // every pending count moved
    double callback;
};

TEST_F(FlyPropItemTest, RewardTimelineOnASteppedClock) {
    const std::vector<TimelineCase> cases = {
        {1, 1, {1.2}, 1.2, 1.8},
        {2, 2, {1.07, 1.17}, 1.17, 1.77},
        {5, 5, {1.07, 1.17, 1.27, 1.37, 1.47}, 1.47, 2.07},
        {0, 1, {1.2}, 1.2, 1.8},
        {-1, 0, {}, 1.2, 1.8},
    };
    // Events are seen at frame boundaries, so a time can be late by part of a frame; one and a
    // half frames leaves room for that and for rounding.
    const double tol = 1.5 * kFrame;
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE("flyNum " + std::to_string(c.flyNum));
        // The host listens on the architecture it woke with: it goes before
        // its architecture, and a fresh one wakes with the next.
        if (mFlyHost) Engine::Destroy(mFlyHost);
        // Lets the host's destruction finish while the old architecture is alive, because NewRun
        // replaces that architecture next.
        H().StepFrames(1);
        NewRun();
        AddPropFly();
        H().StepFrames(1);
        // Whatever the setup frames produced is dropped and the clock is zeroed just before the
        // request, so the times below count from Send.
        mCountUpEvents.clear();
        mFrames = 0;

        std::optional<double> callbackAt;
        Send(c.flyNum, mWidget, [&] { callbackAt = Now(); });
        EXPECT_EQ(Root().GetCurBlockClickCount(), 1);
        EXPECT_TRUE(Children(mCaller, "prefab_fly_prop_item").empty()) << "the template outlives the request";

        // Read with no frame stepped since Send: the icons must already exist when the request
        // returns.
        std::vector<Engine::GameObject*> icons = Children(mOn, "prefab_fly_prop_item");
        ASSERT_EQ(static_cast<int>(icons.size()), c.icons);
        // Landed icons are destroyed during the loop, which would leave raw pointers dangling. A
        // handle yields null once its object is gone.
        std::vector<Engine::Handle<Engine::GameObject>> handles(icons.begin(), icons.end());
        std::vector<glm::vec3> spawnedAt;
        for (auto* i : icons) spawnedAt.push_back(i->GetTransform().Position());
        std::vector<std::optional<double>> startAt(icons.size()), landAt(icons.size());
        std::optional<double> flushAt;
        std::optional<double> effectAt;
        glm::vec3 effectPos{0.0f};

        // Runs past the latest callback at 2.07 s, and past the end of an effect started by the
        // last landing, 1.47 + 0.5 = 1.97 s. The checks after the loop can therefore expect
        // everything to be over.
        while (Now() < 2.5) {
            Step();
            for (size_t i = 0; i < handles.size(); ++i) {
                Engine::GameObject* icon = handles[i].Get();
                // An icon counts as landed in the first frame in which it is gone. The continue
                // also keeps the position check below from touching a missing object.
                if (!icon || icon->IsDestroyed()) {
                    if (!landAt[i]) landAt[i] = Now();
                    continue;
                }
                // Only movement marks the start of the flight; a change of scale during the pop
                // does not count.
                if (!startAt[i] && glm::length(icon->GetTransform().Position() - spawnedAt[i]) > 1e-3f)
                    startAt[i] = Now();
            }
            // Hearts have no icon, so their stored count reaching the baseline plus 3 shows that
            // the whole pending reward was moved, not just the coins that flew.
            if (!flushAt && Data().GetStoredPropCount(PropID::HeartId) == mHearts + 3) flushAt = Now();
            if (!effectAt) {
                auto fx = Children(mOn, "Fx_Destination");
                if (!fx.empty()) {
                    effectAt = Now();
                    effectPos = fx[0]->GetTransform().Position();
                }
            }
            // The block must hold in each frame up to the callback. The frame in which the
            // callback runs is skipped, since callbackAt is already set by then.
            if (!callbackAt) EXPECT_EQ(Root().GetCurBlockClickCount(), 1) << "at " << Now();
        }

        for (size_t i = 0; i < handles.size(); ++i) {
            SCOPED_TRACE("icon " + std::to_string(i));
            ASSERT_TRUE(startAt[i] && landAt[i]);
            // All icons pop together for 0.8 s, then each flies for its own time.
            EXPECT_NEAR(*startAt[i], 0.8, tol);
            EXPECT_NEAR(*landAt[i], c.lands[i], tol);
        }
        if (c.icons > 0) {
            // The first landing starts the coin counter's 0.8 s count-up from
            // the stored count to stored plus pending, and shows the effect
            // on the coin's spot in the widget.
            ASSERT_EQ(mCountUpEvents.size(), 1u);
            EXPECT_NEAR(mCountUpEvents[0].at, c.lands[0], tol);
            EXPECT_EQ(mCountUpEvents[0].e.PropId, PropID::CoinId);
            EXPECT_EQ(mCountUpEvents[0].e.BeginCount, mCoins);
            EXPECT_EQ(mCountUpEvents[0].e.EndCount, mCoins + 30);
            EXPECT_FLOAT_EQ(mCountUpEvents[0].e.DurationTime, 0.8f);
            ASSERT_TRUE(effectAt);
            EXPECT_NEAR(*effectAt, c.lands[0], tol);
            EXPECT_NEAR(effectPos.x, 280.0f, 1e-3f);
            EXPECT_NEAR(effectPos.y, 510.0f, 1e-3f);
        } else {
            // With no icon there is no landing to start the count-up, yet the flush and callback
            // checks below still apply.
            EXPECT_TRUE(mCountUpEvents.empty());
        }
        ASSERT_TRUE(flushAt);
        EXPECT_NEAR(*flushAt, c.flush, tol);
        EXPECT_EQ(Data().GetStoredPropCount(PropID::CoinId), mCoins + 30);
        ASSERT_TRUE(callbackAt);
        EXPECT_NEAR(*callbackAt, c.callback, tol);
        EXPECT_EQ(Root().GetCurBlockClickCount(), 0);
        EXPECT_TRUE(Children(mOn, "Fx_Destination").empty()) << "landing effects live 0.5 s";
    }
}

// With no host in the scene the command finishes inside Send: the callback, the grant and the
// lowered block are all checked before a frame is stepped. The initial -1 cannot be mistaken for a
// block count the callback saw.
TEST_F(FlyPropItemTest, WithoutAPropFlyTheRewardIsStillGrantedAndTheCallbackRuns) {
    int calls = 0;
    int blockSeenByCallback = -1;
    Send(5, mWidget, [&] {
        ++calls;
        blockSeenByCallback = Root().GetCurBlockClickCount();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(blockSeenByCallback, 1) << "the callback runs before the block is lowered";
    EXPECT_EQ(Root().GetCurBlockClickCount(), 0);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::CoinId), mCoins + 30);
    EXPECT_EQ(Data().GetStoredPropCount(PropID::HeartId), mHearts + 3);
    // Gives the template's destruction a frame to complete before the caller is searched.
    H().StepFrames(1);
    EXPECT_TRUE(Children(mCaller, "prefab_fly_prop_item").empty());
}

// The block is a count, not a flag. At 0.3 + 1.6 = 1.9 s the first request has ended at 1.8 s
// while the second runs until 2.07 s, so one level must remain; at 2.2 s both are done.
TEST_F(FlyPropItemTest, TwoRequestsRaiseAndLowerTheClickBlockInTurn) {
    AddPropFly();
    int calls = 0;
    Send(1, mWidget, [&] { ++calls; });
    H().StepSeconds(0.3);
    Send(2, mWidget, [&] { ++calls; });
    EXPECT_EQ(Root().GetCurBlockClickCount(), 2);
    H().StepSeconds(1.6);  // the first ends at 1.8 s
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Root().GetCurBlockClickCount(), 1);
    H().StepSeconds(0.3);  // the second at 0.3 + 1.77 s
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Root().GetCurBlockClickCount(), 0);
}

// Calls the static function directly, without a flight. The start point (5, 6) differs from the
// other positions, so the null target case can pass only by returning the start itself.
TEST_F(FlyPropItemTest, LandingPointPrefersThePropsSpotThenTheWidget) {
    Engine::GameObject* bare = Engine::GameObject::Create("widget_plain", mCaller);
    bare->GetTransform().SetPosition({-40.0f, 90.0f, 0.0f});
    const glm::vec3 start{5.0f, 6.0f, 0.0f};
    struct Case {
        int propId;
        Engine::GameObject* target;
        glm::vec3 expected;
    };
    const std::vector<Case> cases = {
        {PropID::CoinId, mWidget, {280.0f, 510.0f, 0.0f}},  // its child "img_coin"
        {PropID::CoinId, bare, {-40.0f, 90.0f, 0.0f}},      // no "img_coin": the widget itself
        {PropID::HeartId, mWidget, {300.0f, 500.0f, 0.0f}}, // no "heart_img"
        {1004, mWidget, {300.0f, 500.0f, 0.0f}},            // a prop without a spot
        {PropID::CoinId, nullptr, start},                   // no widget: lands where it starts
    };
    for (const Case& c : cases) {
        const glm::vec3 got = FlyPropItemCommand::LandingPoint(c.propId, c.target, start);
        EXPECT_NEAR(glm::length(got - c.expected), 0.0f, 1e-3f) << c.propId;
    }
}

// The same fallback as above, seen through a whole flight. The spot is destroyed and a frame
// stepped before the request, so the search no longer finds it. The wait ends two frames after the
// 1.2 s landing, well within the effect's 0.5 s of life. The empty callback shows that a request
// may come without one.
TEST_F(FlyPropItemTest, AWidgetWithoutItsSpotReceivesTheIcons) {
    AddPropFly();
    Engine::Destroy(mSpot);
    H().StepFrames(1);
    Send(1, mWidget, {});
    H().StepSeconds(1.2 + 2 * kFrame);
    auto fx = Children(mOn, "Fx_Destination");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_NEAR(glm::length(fx[0]->GetTransform().Position() - glm::vec3(300.0f, 500.0f, 0.0f)), 0.0f, 1e-3f);
}

// A zero vector stands for a point that was not given, and the given points are used only when
// both are set. In the first case the second point is x = 100 + 40 and y = 400 - 200, giving (140,
// 200).
TEST(PropFlyPath, ControlPointsDipBelowAndSwingOutward) {
    struct Case {
        glm::vec3 start, end, pos1, pos2;
        glm::vec3 c1, c2;
    };
    const std::vector<Case> cases = {
        // span 400 (y): both dip 200 below, the end swings 40 to the right for End.x > 0
        {{0, 0, 0}, {100, 400, 0}, {0, 0, 0}, {0, 0, 0}, {0, -200, 0}, {140, 200, 0}},
        // End.x <= 0 swings to the left
        {{0, 0, 0}, {-100, 400, 0}, {0, 0, 0}, {0, 0, 0}, {0, -200, 0}, {-140, 200, 0}},
        {{0, 0, 0}, {0, 400, 0}, {0, 0, 0}, {0, 0, 0}, {0, -200, 0}, {-40, 200, 0}},
        // both given: used as they are
        {{0, 0, 0}, {100, 400, 0}, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}},
        // one given: both computed
        {{0, 0, 0}, {100, 400, 0}, {1, 2, 3}, {0, 0, 0}, {0, -200, 0}, {140, 200, 0}},
    };
    for (const Case& c : cases) {
        PropFlyParam p;
        p.Start = c.start;
        p.End = c.end;
        p.Pos1 = c.pos1;
        p.Pos2 = c.pos2;
        const auto points = PropFly::PathControlPoints(p);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_NEAR(glm::length(points[0] - c.c1), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(points[1] - c.c2), 0.0f, 1e-4f);
    }
}

// A request that fills only where and what flies gets the record's defaults:
// one coin icon, scattered within 10, popping, with its start sound.
TEST(PropFlyParamTest, ANewRecordCarriesTheDefaultsOfAPlainCoinFlight) {
    // A const object without an initializer compiles only if the type gives its members defaults,
    // so this line also guards against a field added without one.
    const PropFlyParam p;
    EXPECT_EQ(p.FlyNum, 1);
    EXPECT_EQ(p.propId, 1001);
    EXPECT_TRUE(p.IsHaveRandomPos);
    EXPECT_EQ(p.RandomRange, 10);
    EXPECT_FALSE(p.IsOn);
    EXPECT_FLOAT_EQ(p.FlyTime, 0.0f);
    EXPECT_FLOAT_EQ(p.StartScale, 1.0f);
    EXPECT_FLOAT_EQ(p.EndScale, 0.4f);
    EXPECT_TRUE(p.IsPop);
    EXPECT_TRUE(p.IsHaveSound);
    EXPECT_TRUE(p.IsUseBezier);
    EXPECT_FALSE(p.IsVibrate);
    EXPECT_FALSE(p.doNotDealObj);
    EXPECT_FLOAT_EQ(p.flyDelay, 0.0f);
}

// The base flight is 0.4 s. With several icons the first takes 0.27 s and each later one 0.1 s
// more, so the fifth takes 0.67 s. The last offset is that time minus the base: 0.67 - 0.4 = 0.27,
// and for two icons 0.37 - 0.4 = -0.03, which is why it can be negative.
TEST(PropFlyPath, IconTimesAndLastIconOffset) {
    struct Case {
        int icons;
        std::vector<float> times;
        float lastOffset;
    };
    const std::vector<Case> cases = {
        {1, {0.4f}, 0.0f},
        {2, {0.27f, 0.37f}, -0.03f},
        {5, {0.27f, 0.37f, 0.47f, 0.57f, 0.67f}, 0.27f},
        {-3, {}, 0.0f},  // no icons: nothing to wait for
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_NEAR(PropFly::IconFlyTime(0.4f, c.icons, static_cast<int>(i)), c.times[i], 1e-5f);
        EXPECT_NEAR(PropFly::LastIconOffset(c.icons), c.lastOffset, 1e-5f) << c.icons;
    }
}

}  // namespace
