// The first vehicle's arrival dialogue as a new player meets it on phones
// 900 and 720 pixels wide: it opens over the hall on the Guide layer, and
// every line's speaker shows a portrait the size the panel gives it, slid
// fully onto the screen on its own side, the other side empty. The player
// reads it line by line with taps on the mask until it closes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "garage/data/story_func.h"
#include "garage/panels/story_panel.h"
#include "resources/resource_paths.h"
#include "tests/app/start_up_fixture.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;

struct Phone {
    const char* name;
    int width, height;
};

class GarageStoryTest : public HallPlayerFixture, public ::testing::WithParamInterface<Phone> {
protected:
    void SetUp() override {
        HallPlayerFixture::SetUp();
        h.SetScreenSize(GetParam().width, GetParam().height);
    }
    StoryPanel* Story() { return UIKit::GetPanel<StoryPanel>(TemplateRes::STORY_PANEL); }

    // Where a rectangle is drawn in its root canvas's units, and that canvas's size.
    static Engine::RectF CanvasRect(const Engine::GameObject& o) { return Engine::CanvasRectOf(*o.GetRectTransform()); }
    static glm::vec2 CanvasSize(const Engine::GameObject& o) {
        const Engine::Canvas* canvas = o.GetComponentInParent<Engine::Canvas>()->RootCanvas();
        return canvas->GetGameObject().GetRectTransform()->Size();
    }
};

TEST_P(GarageStoryTest, TheArrivalDialogueShowsEachSpeakersPortraitOnItsSideOnTheGuideLayer) {
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(StepUntil([this] { return Story() != nullptr; }, 60 * 10)) << "vehicle 1 drove in without its dialogue";
    StoryPanel& story = *Story();
    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(story.GetGameObject().Parent(), root->LevelContainer(Tavol::Framework::UILevel::Guide))
        << "the dialogue opens on the Guide layer";

    const std::vector<StoryViewData> lines = story.mStoryViewData;
    ASSERT_GE(lines.size(), 2u);
    std::set<int> sides;
    for (size_t line = 0; line < lines.size(); ++line) {
        SCOPED_TRACE("line " + std::to_string(line + 1));
        h.StepSeconds(0.7);  // an exit, then the show
        ASSERT_EQ(Story(), &story);
        const bool left = lines[line].direction == 1;
        Engine::Image* speaker = left ? story.img_roleLeft : story.img_roleRight;
        Engine::Image* other = left ? story.img_roleRight : story.img_roleLeft;
        ASSERT_TRUE(speaker && other);
        EXPECT_TRUE(speaker->GetGameObject().ActiveInHierarchy());
        EXPECT_FALSE(other->GetGameObject().ActiveInHierarchy()) << "one speaker at a time";
        EXPECT_TRUE(speaker->HasSprite()) << "role " << lines[line].roleId << " has no portrait";
        // A portrait fills the place the panel keeps for it; a stand-in icon
        // at its own small size does not.
        const Engine::RectF r = CanvasRect(speaker->GetGameObject());
        EXPECT_GE(r.w, 200.0f);
        EXPECT_GE(r.h, 200.0f);
        const glm::vec2 canvas = CanvasSize(speaker->GetGameObject());
        EXPECT_GE(r.x, -0.5f) << "cut by the left edge";
        EXPECT_LE(r.x + r.w, canvas.x + 0.5f) << "cut by the right edge at x " << r.x << " of " << canvas.x;
        EXPECT_EQ(r.x + r.w * 0.5f < canvas.x * 0.5f, left) << "drawn on its own side";
        sides.insert(lines[line].direction == 1 ? 1 : 2);
        Engine::GameObject* mask = story.GetGameObject().Find("img_mask");
        ASSERT_NE(mask, nullptr);
        h.Tap(TapPosOf(*mask));
    }
    EXPECT_EQ(sides.size(), 2u) << "speakers on both sides";
    ASSERT_TRUE(StepUntil([this] { return Story() == nullptr; }, 60)) << "the last tap closes the dialogue";
    EXPECT_TRUE(StepUntil([this] { return MainPanel() && MainPanel()->IsContentShown(); }, 60 * 3));
    EXPECT_FALSE(Logged("'StoryPanel'")) << "the panel's clips play without a complaint";
}

INSTANTIATE_TEST_SUITE_P(Phones, GarageStoryTest,
                         ::testing::Values(Phone{"Wide900", 900, 1600}, Phone{"Narrow720", 720, 1600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
