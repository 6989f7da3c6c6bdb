// The tutorial's step chain: which event makes which step pending, what is
// shown, the refit-row steps' timers and the stored map of finished steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/kv_store.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_events.h"
#include "hall/guide_manager.h"
#include "hall/guide_model.h"
#include "hall/guide_panel.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"
#include "ui/widgets/scale_ani_btn.h"

namespace {

using namespace Tavol::Common;

// Drives GuideManager against a pretend garage: callbacks that answer from flags in the fixture,
// and a recorder in place of the guide panel. Send passes in an event or a direct call, the
// manager moves the pending id in GuideModel, and a step that gets shown reaches the recorder as
// one line of text. A table checks single transitions from a chosen pending step; the other tests
// cover storage, a closed main panel and the timer of the refit-row steps.
enum class Kind { Story, StoryBind, GuideEnd, Victory, TruckEnter };

// The fields up to showGuide prepare the world and name the event; the last two say what must come
// out. A case may change the pending step and still show nothing, as when 1002 ends and 1003
// becomes pending without a panel.
struct StepCase {
    const char* name;
    const char* pending;   // before the event
    Kind kind;
    const char* arg;       // story or step id
    int levelNum;          // the level number at a victory (already moved on)
    bool done1004;         // "1004" finished before
    bool showGuide;
    const char* wantPending;
    std::vector<std::string> wantShown;  // "id/delay/action"
};

class GuideManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuideManager::Instance()->OnDestroy();
        world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) {
            auto profile = std::make_shared<PuzzlePlayerProfile>();
            profile->userGroupIndex = [] { return 1; };
            Tavol::Common::PuzzlePlayerProfile::Install(&w, profile);
            w.With<LevelModel>().With<GuideModel>();
        });
        row = Engine::GameObject::Create("row");
        rowButton = row->CreateChild("btn_refit")->AddComponent<ScaleAniBtn>();
        mainButton = Engine::GameObject::Create("refitBtn")->AddComponent<ScaleAniBtn>();
        GuideTargets t;
        t.mainPanelOpen = [this] { return mainOpen; };
        t.refitButton = [this] { return GuideTarget{&mainButton->GetGameObject(), mainButton}; };
        t.playButton = [this] { return GuideTarget{&mainButton->GetGameObject(), mainButton}; };
        t.refitPanelOpen = [this] { return refitOpen; };
        // Stands in for the real panel: after this call refitPanelOpen answers true, and the
        // counter lets a test tell a panel the manager opened from one that was open before.
        t.openRefitPanel = [this] {
            refitOpen = true;
            ++refitOpens;
        };
        // Worked out afresh on each call, so a test can take the row away between starting a step
        // and its timer; an empty target means there is no row.
        t.firstRefitRow = [this] { return rowPresent ? GuideTarget{row, rowButton} : GuideTarget{}; };
        t.refitPanelNextShowNeedPlayAnimation = [this] { return entryAnimation; };
        t.openGuidePanel = [this](std::shared_ptr<GuidePanelData> d, int action) {
            const bool normal = action == static_cast<int>(Tavol::Framework::PanelOpenAction::Normal);
            shown.push_back(d->guideId + "/" + std::to_string(d->delay) + (normal ? "/normal" : "/scale"));
            lastData = d;
        };
        Manager().SetTargets(std::move(t));
        Manager().Init();
    }
    void TearDown() override {
        // The targets capture this fixture and the models live in the world, so the manager is
        // shut down while both still exist.
        GuideManager::Instance()->OnDestroy();
        world.reset();
    }
    GuideManager& Manager() { return *GuideManager::Instance(); }
    GuideModel& Model() { return world->Model<GuideModel>(); }
    void Send(Kind kind, const std::string& arg) {
        switch (kind) {
            case Kind::Story: world->SendEvent(StoryEndEvent{arg}); break;
            // This path is a direct call, not an event, and the table expects it to move the
            // pending step without showing it: story 10001 gives 1001 and an empty shown list.
            case Kind::StoryBind: Manager().CheckStoryBindGuide(arg); break;
            case Kind::GuideEnd: world->SendEvent(GuideEndEvent{arg}); break;
            case Kind::Victory: world->SendEvent(ScrewNutGameVictoryEvent{}); break;
            case Kind::TruckEnter: world->SendEvent(TruckEnterEvent{}); break;
        }
        harness.StepSeconds(0.6);  // past every step timer
    }

    Tavol::Testing::Harness harness;
    std::unique_ptr<GarageTesting::World> world;
    Engine::GameObject* row = nullptr;
    ScaleAniBtn* rowButton = nullptr;
    ScaleAniBtn* mainButton = nullptr;
    bool mainOpen = true;
    bool refitOpen = false;
    bool rowPresent = true;
    bool entryAnimation = false;
    int refitOpens = 0;
    std::vector<std::string> shown;
    std::shared_ptr<GuidePanelData> lastData;
};

// levelNum is the number after the win, so a victory with 2 means level 1 was beaten and makes
// 1004 pending, while 1 means level 0 was beaten and clears the pending id. With 3 and 1004
// already finished, the pending id stays as it was, whether empty or 1003.
const std::vector<StepCase> kSteps = {
    {"FirstStoryShowsTheRefitButton", "", Kind::Story, "10001", 1, false, true, "1001", {"1001/500/normal"}},
    {"SecondStoryShowsThePlayButton", "", Kind::Story, "10002", 1, false, true, "1003", {"1003/500/normal"}},
    {"OtherStoryChangesNothing", "1002", Kind::Story, "10003", 1, false, true, "1002", {}},
    {"BoundStoryOnlyMakesPending", "", Kind::StoryBind, "10001", 1, false, true, "1001", {}},
    {"BoundSecondStory", "1002", Kind::StoryBind, "10002", 1, false, true, "1003", {}},
    {"BoundOtherStoryKeepsPending", "1002", Kind::StoryBind, "10009", 1, false, true, "1002", {}},
    {"EndOf1001ShowsTheRowAtOnce", "1001", Kind::GuideEnd, "1001", 1, false, true, "1002", {"1002/300/scale"}},
    {"EndOf1002OnlyMakes1003Pending", "1002", Kind::GuideEnd, "1002", 1, false, true, "1003", {}},
    {"EndOf1003ClearsToEmpty", "1003", Kind::GuideEnd, "1003", 1, false, true, "", {}},
    {"EndOf1004ClearsToEmpty", "1004", Kind::GuideEnd, "1004", 2, false, true, "", {}},
    {"EndOf1004_2ClearsToEmpty", "1004_2", Kind::GuideEnd, "1004_2", 2, false, true, "", {}},
    {"EndOfUnknownKeepsPending", "1003", Kind::GuideEnd, "9", 1, false, true, "1003", {}},
    {"VictoryReplaces1003", "1003", Kind::Victory, "", 2, false, true, "1004", {}},
    {"Victory1004OnlyOnce", "", Kind::Victory, "", 3, true, true, "", {}},
    {"VictoryAfter1004KeepsOtherPending", "1003", Kind::Victory, "", 3, true, true, "1003", {}},
    {"VictoryOnLevelZeroClears", "1002", Kind::Victory, "", 1, false, true, "", {}},
    {"EnterShowsPending1003", "1003", Kind::TruckEnter, "", 1, false, true, "1003", {"1003/500/normal"}},
    {"EnterShowsPending1004", "1004", Kind::TruckEnter, "", 2, false, true, "1004", {"1004/500/scale"}},
    {"EnterDoesNotShow1004_2", "1004_2", Kind::TruckEnter, "", 2, false, true, "1004_2", {}},
    {"EnterWithNothingPending", "", Kind::TruckEnter, "", 1, false, true, "", {}},
    {"ShowSwitchOffStillRecords", "", Kind::Story, "10001", 1, false, false, "1001", {}},
    {"ShowSwitchOffAtEntry", "1003", Kind::TruckEnter, "", 1, false, false, "1003", {}},
};

TEST_F(GuideManagerTest, EachEventAgainstThePendingStep) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // One world serves the whole table, and cases that end a step leave it marked as finished,
        // so the map is emptied before a case adds its own 1004.
        Model().completeGuideMap.clear();
        if (c.done1004) Model().completeGuideMap["1004"] = true;
        Model().isShowGuide.Value(c.showGuide);
        Model().curGuideId.Value(c.pending);
        world->Model<LevelModel>().SetLevelNum(c.levelNum);
        refitOpen = false;
        Send(c.kind, c.arg);
        EXPECT_EQ(Model().curGuideId.Value(), c.wantPending);
        EXPECT_EQ(shown, c.wantShown);
    }
}

TEST_F(GuideManagerTest, AStepEndIsStoredOnceAndSurvivesAReload) {
    world->SendEvent(GuideEndEvent{"1003"});
    world->SendEvent(GuideEndEvent{"1003"});
    world->SendEvent(GuideEndEvent{"1004_2"});
    EXPECT_TRUE(Manager().IsGuideComplete("1003"));
    EXPECT_FALSE(Manager().IsGuideComplete("1004")) << "ids compare as exact texts";
    // The new world receives no GuideEndEvent, so what its map holds has to come from storage.
    // Three events leave two entries because the repeated 1003 falls on the same key.
    world.reset();
    world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) { w.With<GuideModel>(); });
    const auto& map = world->Model<GuideModel>().completeGuideMap;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_TRUE(map.at("1003"));
    EXPECT_TRUE(map.at("1004_2"));
}

// No time is stepped in this test: with the main panel open the show happens within the event
// itself, and the 500 is a delay handed on for the panel to wait out. The first event must still
// record 1001, or the later entry would have nothing to show.
TEST_F(GuideManagerTest, MainPanelStepsWaitForTheMainPanel) {
    mainOpen = false;
    world->SendEvent(StoryEndEvent{"10001"});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Manager().GetCurGuideId(), "1001");
    mainOpen = true;
    world->SendEvent(TruckEnterEvent{});
    ASSERT_EQ(shown, std::vector<std::string>{"1001/500/normal"});
    EXPECT_EQ(lastData->desKey, "guide_001");
    ASSERT_EQ(lastData->allBtn.size(), 1u);
    EXPECT_EQ(lastData->allBtn[0].Get(), mainButton);
    EXPECT_TRUE(lastData->needDelay);
}

// The delay handed to the panel depends on more than the step: 1004 gets 2000 when the manager had
// to open the refit panel itself and its entry animation is due, and 500 otherwise; 1002 keeps 300
// in both situations.
struct RowCase {
    const char* name;
    const char* step;
    bool refitOpenBefore;
    bool mainOpen;
    bool rowAtFire;
    bool entryAnimation;
    std::vector<std::string> wantShown;
    int wantRefitOpens;
};

TEST_F(GuideManagerTest, RefitRowStepsLookTheRowUpWhenTheTimerFires) {
    const std::vector<RowCase> cases = {
        {"AlreadyOpen1002", "1002", true, true, true, false, {"1002/300/scale"}, 0},
        {"Opened1002", "1002", false, true, true, true, {"1002/300/scale"}, 1},
        {"AlreadyOpen1004", "1004", true, true, true, true, {"1004/500/scale"}, 0},
        {"Opened1004WithEntryAnimation", "1004", false, true, true, true, {"1004/2000/scale"}, 1},
        {"Opened1004Plain", "1004", false, true, true, false, {"1004/500/scale"}, 1},
        {"NoMainPanelNoRefit", "1004", false, false, true, false, {}, 0},
        {"RowGoneWhileWaiting", "1002", true, true, false, false, {}, 0},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        refitOpens = 0;
        refitOpen = c.refitOpenBefore;
        mainOpen = c.mainOpen;
        entryAnimation = c.entryAnimation;
        rowPresent = true;
        Manager().SetCurGuideId(c.step);
        Manager().CheckCurGuideId();
        // The two waits bracket the timer: it must not have fired at 0.1 s and must have fired by
        // 0.4 s. The row's presence changes in between, so RowGoneWhileWaiting starts with a row,
        // loses it, and shows nothing.
        harness.StepSeconds(0.1);
        EXPECT_TRUE(shown.empty()) << "nothing before the timer";
        rowPresent = c.rowAtFire;
        harness.StepSeconds(0.3);
        EXPECT_EQ(shown, c.wantShown);
        EXPECT_EQ(refitOpens, c.wantRefitOpens);
        EXPECT_EQ(Manager().GetCurGuideId(), c.step) << "showing does not end a step";
    }
}

}  // namespace
