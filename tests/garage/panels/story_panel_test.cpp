// The dialogue panel from its template: lines, speakers and their
// animations, skip, the start and end reports, and stories the tables
// cannot play.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "garage/data/story_func.h"
#include "garage/panels/story_panel.h"
#include "garage/data/truck_func.h"
#include "resources/resource_paths.h"
#include "tests/garage/panels/garage_panel_fixture.h"
#include "ui/ui_kit.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

// Checks how the dialogue panel picks an avatar's bundle and how it plays a story from start to
// end. The first part feeds paths to a static function. The second part fills the story and role
// tables in SetUp, opens the panel, and moves it on with taps and stepped time. Start and end
// events and the close callback write to one trace, whose end entry also records how many reports
// had gone out by then, so the order of events and reports can be compared.
struct AvatarCase {
    const char* name;
    const char* path;
    const char* bundle;  // "" when refused
};

class AvatarBundleTest : public ::testing::TestWithParam<AvatarCase> {};

TEST_P(AvatarBundleTest, TheBundleComesFromThePathsFirstFolders) {
    EXPECT_EQ(StoryPanel::GetAvatarAbByAbPath(GetParam().path), GetParam().bundle);
}

// The first two path parts, in lower case, name the bundle, so "truckAsset/truck_12/..." gives
// "truckasset/truck_12.ab"; a path under "common" uses that one folder. With one folder the file
// name becomes the second part. A ".." is refused when it is a whole part, with backslashes
// counting as separators, but "a..b.png" passes.
INSTANTIATE_TEST_SUITE_P(
    Paths, AvatarBundleTest,
    ::testing::Values(AvatarCase{"Common", "common/texture/role/mechanic.png", "common.ab"},
                      AvatarCase{"MixedCaseVehicleFolder", "truckAsset/truck_12/texture/role/owner.png", "truckasset/truck_12.ab"},
                      AvatarCase{"OneFolderOnly", "Portraits/face.png", "portraits/face.png.ab"},
                      AvatarCase{"ClimbsOut", "truckAsset/../../../etc/passwd", ""},
                      AvatarCase{"ClimbsAtTheStart", "../secret.png", ""},
                      AvatarCase{"BackslashClimb", "truckAsset\\..\\x.png", ""},
                      AvatarCase{"Rooted", "/etc/passwd", ""},
                      AvatarCase{"DriveLetter", "C:/x.png", ""},
                      AvatarCase{"Empty", "", ""},
                      AvatarCase{"DotsInsideAName", "truckAsset/truck_1/a..b.png", "truckasset/truck_1.ab"}),
    [](const auto& info) { return std::string(info.param.name); });

class StoryPanelTest : public GarageTesting::GaragePanelFixture {
protected:
    void SetUp() override {
        GaragePanelFixture::SetUp();
        StoryConfigData story;
        // Two lines by role 1 and then one by role 2: the first tap keeps the speaker and the
        // second changes it.
        story.data["101"] = StoryData{"101", {{"1", "1", "line_a"}, {"1", "1", "line_b"}, {"2", "2", "line_c"}}};
        story.data["102"] = StoryData{"102", {{"2", "2", "line_only"}}};
        // The first line is playable, but the second names role 9, which isn't in the role table.
        story.data["103"] = StoryData{"103", {{"1", "1", "line_a"}, {"9", "2", "line_b"}}};
        RoleConfigData role;
        role.data["1"] = RoleData{"1", "role_a", 1, "common/texture/role/mechanic.png"};
        // This avatar path climbs out of the bundle folders, so the picture is refused while the
        // name and side stay usable.
        role.data["2"] = RoleData{"2", "role_b", 2, "../../outside.png"};
        StoryFunc::instance().SetConfig(std::move(story), std::move(role));
        TruckAssetSource source = TruckFunc::DefaultAssetSource();
        // Just the text reader is replaced; the rest of the source stays at its default. It
        // ignores its arguments, so any text asked for gets this table.
        source.readText = [](const std::string&, const std::string&) -> std::optional<std::string> {
            return R"({"en": {"line_a": "First line.", "line_b": "Second line.", "line_c": "Third line.",
                              "line_only": "Only line.", "role_a": "Mia", "role_b": "Hollis"}})";
        };
        TruckFunc::Instance()->SetAssetSource(source);
        world->RegisterEvent<StoryStartEvent>([this](const StoryStartEvent& e) { trace.push_back("start " + e.storyId); })
            .KeepForever();
        // The counts are taken while the event is being handled: "skip 1 report 0" means the skip
        // was tracked before the event and the end report was not yet sent.
        world->RegisterEvent<StoryEndEvent>([this](const StoryEndEvent& e) {
            trace.push_back("end " + e.storyId + " skip " + std::to_string(Tracked("TruckSkip").size()) + " report " +
                            std::to_string(Tracked("TruckDialogueEnd").size()));
        }).KeepForever();
    }
    // Gives null when no StoryPanel opened. Tests that go on to use the panel assert on it first;
    // the unplayable stories ignore the result.
    StoryPanel* Open(const std::string& storyId) {
        auto data = std::make_shared<StoryPanelData>();
        data->truckId = 1;
        data->storyId = storyId;
        data->closeCallback = [this] { trace.push_back("callback"); };
        return dynamic_cast<StoryPanel*>(
            UIKit::OpenPanel(TemplateRes::STORY_PANEL, UILevel::Guide, PanelOpenAction::Normal, "common.ab", data));
    }
    static std::string Clip(StoryPanel& panel) { return panel.ani_all->CurrentStateName(); }
    bool IsOpen() const { return UIKit::GetPanel(TemplateRes::STORY_PANEL) != nullptr; }

    std::vector<std::string> trace;
};

TEST_F(StoryPanelTest, AOneLineStoryEndsOnTheFirstTap) {
    StoryPanel* panel = Open("102");
    ASSERT_NE(panel, nullptr);
    H().StepSeconds(0.3);
    EXPECT_EQ(trace, (std::vector<std::string>{"start 102"}));
    EXPECT_EQ(Tracked("TruckDialogueStart").size(), 1u);
    // The mask has faded to half black.
    EXPECT_NEAR(panel->img_mask->GetColor().a, StoryPanel::kMaskAlpha, 0.01f);
    Click(panel->GetGameObject(), "img_mask");
    H().StepFrames(2);
    EXPECT_FALSE(IsOpen());
    // The event saw no end report, yet one exists afterwards, so the report follows the end event.
    EXPECT_EQ(trace, (std::vector<std::string>{"start 102", "end 102 skip 0 report 0", "callback"}));
    EXPECT_EQ(Tracked("TruckDialogueEnd").size(), 1u);
}

// Follows story 101 through both kinds of tap. The clip name alone can't show that nothing was
// replayed, since a replay would have the same name, so the finished state is checked as well.
TEST_F(StoryPanelTest, OnlyAChangeOfSpeakerPlaysTheExitThenTheShow) {
    StoryPanel* panel = Open("101");
    ASSERT_NE(panel, nullptr);
    H().StepSeconds(0.05);
    EXPECT_EQ(Clip(*panel), "ani_story_show_left");
    EXPECT_EQ(panel->mCurRoleId, "1");
    H().StepSeconds(0.3);
    ASSERT_TRUE(panel->ani_all->IsFinished());
    // Copied before the tap, because the label is overwritten by the next line.
    const std::string first = panel->text_words->GetText();

    Click(panel->GetGameObject(), "img_mask");  // the same speaker
    H().StepSeconds(0.05);
    // Nothing played again: the show clip stays finished.
    EXPECT_EQ(Clip(*panel), "ani_story_show_left");
    EXPECT_TRUE(panel->ani_all->IsFinished());
    EXPECT_EQ(first, "First line.");
    EXPECT_EQ(panel->text_words->GetText(), "Second line.");
    EXPECT_EQ(panel->mWordsIndex, 1);

    Click(panel->GetGameObject(), "img_mask");  // another speaker, on the right
    H().StepFrames(1);
    EXPECT_EQ(Clip(*panel), "ani_story_exit_left");
    H().StepSeconds(0.2);
    // The exit clip is still on after 0.2 seconds and has given way to the show clip 0.1 seconds
    // later, so the new speaker appears after the old one has left.
    EXPECT_EQ(Clip(*panel), "ani_story_exit_left");
    H().StepSeconds(0.1);
    EXPECT_EQ(Clip(*panel), "ani_story_show_right");
    H().StepSeconds(0.3);
    EXPECT_FALSE(panel->img_roleLeft->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->img_roleRight->GetGameObject().ActiveSelf());
    // Taken from role 2's own entry, which also decides the name label shown on the plate below.
    EXPECT_EQ(panel->mCurDirection, 2);
    // The role's avatar path leaves the bundle folders: refused, and the plate
    // still shows the role's own look.
    EXPECT_GT(LinesContaining("leaves the bundle folders"), 0);
    Engine::GameObject* plate = panel->GetGameObject().Find("img_roleNameBg");
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(plate->Find("text_name_1")->ActiveSelf());
    EXPECT_TRUE(plate->Find("text_name_2")->ActiveSelf());
    EXPECT_EQ(TextAt(*plate, "text_name_2"), "Hollis");
    EXPECT_EQ(panel->text_words->GetText(), "Third line.");
}

TEST_F(StoryPanelTest, SkipReportsFirstThenEndsTheStoryOnce) {
    StoryPanel* panel = Open("101");
    ASSERT_NE(panel, nullptr);
    // Skip is pressed while the first show clip has barely begun, so it must work without waiting
    // for the animation.
    H().StepSeconds(0.05);
    Click(panel->GetGameObject(), "btn_skip");
    H().StepFrames(2);
    EXPECT_FALSE(IsOpen());
    // Two lines were still unread, yet there is one end event and one callback, just as when a
    // story is read to its end.
    EXPECT_EQ(trace, (std::vector<std::string>{"start 101", "end 101 skip 1 report 0", "callback"}));
    ASSERT_EQ(Tracked("TruckSkip").size(), 1u);
    EXPECT_NE(Tracked("TruckSkip")[0].find("101"), std::string::npos);
    EXPECT_EQ(Tracked("TruckDialogueEnd").size(), 1u);
}

class UnplayableStoryTest : public StoryPanelTest, public ::testing::WithParamInterface<const char*> {};

// Story 103 closes without a tap although its first line could be shown, so roles are checked for
// the whole story up front. The end event and the callback still come, in that order, which lets
// the hall return.
TEST_P(UnplayableStoryTest, ClosesAtOnceAndLetsTheHallShowAgain) {
    Open(GetParam());
    H().StepFrames(3);
    EXPECT_FALSE(IsOpen());
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "callback");
    EXPECT_NE(trace[trace.size() - 2].find("end " + std::string(GetParam())), std::string::npos);
    EXPECT_GT(LinesContaining("cannot play"), 0);
}

INSTANTIATE_TEST_SUITE_P(Stories, UnplayableStoryTest, ::testing::Values("999", "103"),
                         [](const auto& info) { return std::string(info.param) == "999" ? "UnknownStory" : "UnknownRole"; });

}  // namespace
