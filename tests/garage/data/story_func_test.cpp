// The dialogue tables: lines parsed from the story file, roles looked up, and
// the content faults that make a story unplayable. Also the delivery rules of
// the garage's events that the dialogue and the hand-over rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/easy_event.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_guard.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// Works on its own StoryFunc object with small tables set by hand, so the shared instance is not
// touched.
class StoryFuncTest : public ::testing::Test {
protected:
    void SetUp() override {
        StoryConfigData story;
        // A line is a row of cells: role id, side, text key. Story 7 is well formed and has the
        // same role speak twice, on different sides.
        story.data["7"] = StoryData{"7", {{"1", "1", "hello"}, {"2", "2", "hi"}, {"2", "0", "bye"}}};
        // Two cells where three are needed: the text key is missing.
        story.data["8"] = StoryData{"8", {{"1", "1"}}};
        // The side must be a number, and "x" is not one.
        story.data["9"] = StoryData{"9", {{"1", "x", "k"}}};
        // The row itself is well formed, but role 3 is not in the role table below.
        story.data["10"] = StoryData{"10", {{"3", "1", "k"}}};
        RoleConfigData role;
        role.data["1"] = RoleData{"1", "name_1", 1, "common/texture/role/a.png"};
        role.data["2"] = RoleData{"2", "name_2", 2, "truckAsset/truck_2/texture/b.png"};
        stories.SetConfig(story, role);
    }
    StoryFunc stories;
};

TEST_F(StoryFuncTest, LinesComeInOrderWithTheirSide) {
    const std::vector<StoryViewData> lines = stories.GetStoryViewData("7");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].roleId, "1");
    EXPECT_EQ(lines[0].direction, 1);
    EXPECT_EQ(lines[1].textKey, "hi");
    EXPECT_EQ(lines[2].direction, 0);
    EXPECT_EQ(stories.GetRoleData("2").nameColor, 2);
    EXPECT_TRUE(stories.IsHaveStoryId("7"));
    // Ids are compared whole, so 70 is not found just because 7 exists.
    EXPECT_FALSE(stories.IsHaveStoryId("70"));
    EXPECT_TRUE(stories.IsHaveRoleId("1"));
    EXPECT_FALSE(stories.IsHaveRoleId("3"));
}

TEST_F(StoryFuncTest, ContentFaultsRaiseAndMakeTheStoryUnplayable) {
    struct Case {
        const char* story;
        bool throws;
        bool plays;
    };
    // Story 10 is the case to note: its lines parse without an error, and only the role lookup
    // makes it unplayable. An unknown id and an empty id raise like a broken row does.
    for (const Case& c : {Case{"7", false, true}, Case{"8", true, false}, Case{"9", true, false},
                          Case{"10", false, false}, Case{"70", true, false}, Case{"", true, false}}) {
        SCOPED_TRACE(c.story);
        if (c.throws) {
            EXPECT_THROW(stories.GetStoryViewData(c.story), TruckConfigError);
        } else {
            EXPECT_NO_THROW(stories.GetStoryViewData(c.story));
        }
        // Also called for the stories that raise, so the check has to turn the error into false
        // and not let it out.
        EXPECT_EQ(stories.IsStoryPlayable(c.story), c.plays);
    }
    EXPECT_THROW(stories.GetRoleData("3"), TruckConfigError);
}

TEST(StoryFuncBuiltIn, TheShippedFilesLoadThroughTheConfigLoader) {
    StoryFunc stories;
    stories.RefreshConfigData();
    EXPECT_TRUE(stories.IsStoryPlayable("10001"));
    EXPECT_TRUE(stories.IsStoryPlayable("201"));
    EXPECT_FALSE(stories.RoleConfig().data.empty());
}

// --- Event delivery --------------------------------------------------------

class TruckEventDeliveryTest : public ::testing::Test {
protected:
    Tavol::Testing::Harness harness;
    // No models are added; sending and receiving events needs none.
    GarageTesting::World world{[](GarageTesting::World&) {}};
};

TEST_F(TruckEventDeliveryTest, HandlersRunInRegistrationOrderAndARemovalHoldsFromTheNextDelivery) {
    std::vector<std::string> heard;
    // Declared ahead of the first handler, which captures it by reference and removes it during a
    // delivery. It is filled by the registration below, before the first event is sent.
    Tavol::Framework::UnRegisterHandle second;
    auto first = world.RegisterEvent<TruckStepCompleteEvent>([&](const TruckStepCompleteEvent& e) {
        heard.push_back("view " + std::to_string(e.stepIndex));
        if (second) second.UnRegister();  // the main panel closes while the step is delivered
    });
    second = world.RegisterEvent<TruckStepCompleteEvent>(
        [&](const TruckStepCompleteEvent& e) { heard.push_back("panel " + std::to_string(e.stepIndex)); });
    auto third = world.RegisterEvent<TruckStepCompleteEvent>(
        [&](const TruckStepCompleteEvent& e) { heard.push_back("tutorial " + std::to_string(e.stepIndex)); });

    world.SendEvent(TruckStepCompleteEvent{1, 3, 0, 0});
    heard.erase(std::remove(heard.begin(), heard.end(), "panel 3"), heard.end());  // either way in this delivery
    // Here the removal must have taken effect. A "panel 4" is not erased from the list, so it
    // would make the comparison fail.
    world.SendEvent(TruckStepCompleteEvent{1, 4, 0, 0});

    EXPECT_EQ(heard, (std::vector<std::string>{"view 3", "tutorial 3", "view 4", "tutorial 4"}));
    first.UnRegister();
    third.UnRegister();
    // With the last two handlers gone the step 5 event adds nothing, and the list stays at its
    // four entries.
    world.SendEvent(TruckStepCompleteEvent{1, 5, 0, 0});
    EXPECT_EQ(heard.size(), 4u);
    // An event nobody listens to is lost without harm.
    world.SendEvent(TruckLoadEvent{});
}

TEST_F(TruckEventDeliveryTest, ALookupErrorInAHandlerIsLoggedAndTheOthersStillRun) {
    std::vector<std::string> heard;
    // TruckGuarded wraps the handler and catches the TruckConfigError inside it, so the delivery
    // goes on to the next handler. The failing one is registered first on purpose: were the error
    // to escape, "preview 9" would be missing.
    auto failing = world.RegisterEvent<TruckPreviewEvent>(TruckGuarded<TruckPreviewEvent>(
        "vehicles list", [&](const TruckPreviewEvent&) { throw TruckConfigError("no vehicle 9"); }));
    auto after = world.RegisterEvent<TruckPreviewEvent>(
        [&](const TruckPreviewEvent& e) { heard.push_back("preview " + std::to_string(e.truckId)); });
    EXPECT_NO_THROW(world.SendEvent(TruckPreviewEvent{9}));
    EXPECT_EQ(heard, (std::vector<std::string>{"preview 9"}));
    // The result tells whether the body ran through: false after a caught lookup error, true
    // otherwise.
    EXPECT_FALSE(TruckGuard("a panel", [] { throw TruckConfigError("x"); }));
    EXPECT_TRUE(TruckGuard("a panel", [] {}));
}

}  // namespace
