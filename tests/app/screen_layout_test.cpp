// What a player sees on phones of every common shape, from 3:4 to 9:21
// portrait (each shape with and without a notch, a small and a very narrow
// screen among them): the arrival dialogue's skip button, the hall's counters
// and buttons, the shop the heart counter opens, the refit panel's counter,
// progress and steps, the playing screen's bars,
// boxes and holes and its settings all lie on the screen and inside its safe
// area, its props above a banner ad's strip, no two counters or bar buttons
// overlap,
// the waiting box stays clear of the active one and looks unlike it, the
// toolbox pair fits, and the roller door is wholly gone once it has opened.
// Everything is measured where it is drawn: each rectangle in screen pixels
// through its canvas's scaler.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/screen.h"
#include "garage/panels/truck_main_panel.h"
#include "hall/guide_model.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail_routing.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/flow/puzzle_layer.h"
#include "resources/resource_paths.h"
#include "tests/app/start_up_fixture.h"
#include "ui/ui_kit.h"
#include "ui/desktop_ad_view.h"
#include "ui/ui_root.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Engine::GameObject;
using Engine::RectF;
using Tavol::Framework::UIKit;

struct Shape {
    const char* name;
    int width, height;
    int notch;  // pixels the screen's top hides
};

std::ostream& operator<<(std::ostream& out, const Shape& s) { return out << s.name; }

// Where a rectangle is drawn, in screen pixels (y up).
RectF ScreenRect(const GameObject& object) {
    const Engine::RectTransform* rect = object.GetRectTransform();
    Engine::Canvas* canvas = object.GetComponentInParent<Engine::Canvas>();
    if (!rect || !canvas) return {};
    const float s = canvas->ScaleFactor();
    const RectF r = Engine::CanvasRectOf(*rect);
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

bool Overlap(const RectF& a, const RectF& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

bool Within(const RectF& inner, const RectF& outer) {
    constexpr float kSlack = 0.5f;  // rounding of the scaled rectangles
    return inner.w > 0 && inner.h > 0 && inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.XMax() <= outer.XMax() + kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

std::string Describe(const RectF& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ") " +
           std::to_string(static_cast<int>(r.w)) + " x " + std::to_string(static_cast<int>(r.h));
}

class ScreenLayoutTest : public StartUpFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        const Shape& shape = GetParam();
        h.SetScreenSize(shape.width, shape.height);
        Engine::Screen::SetSafeArea(
            {0.0f, 0.0f, static_cast<float>(shape.width), static_cast<float>(shape.height - shape.notch)});
    }

    RectF ScreenArea() const {
        return {0.0f, 0.0f, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    }
    RectF SafeArea() const { return Engine::Screen::SafeArea(); }

    TruckMainPanel* MainPanel() { return UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL); }
    GamingPanel* PlayingScreen() { return UIKit::GetPanel<GamingPanel>(TemplateRes::GAMING_PANEL); }
    GamePlayController* Board() {
        GameObject* host = loading && loading->GameLayer ? loading->GameLayer->Find(kPuzzleBoardHostName) : nullptr;
        return host ? host->GetComponent<GamePlayController>() : nullptr;
    }

    // Each named rectangle is drawn, on the screen and clear of the notch.
    void ExpectInsideSafeArea(const std::vector<std::pair<std::string, const GameObject*>>& items) {
        for (const auto& [name, object] : items) {
            ASSERT_NE(object, nullptr) << name;
            EXPECT_TRUE(object->ActiveInHierarchy()) << name << " is not shown";
            const RectF r = ScreenRect(*object);
            EXPECT_TRUE(Within(r, ScreenArea())) << name << " at " << Describe(r) << " leaves the screen";
            EXPECT_TRUE(Within(r, SafeArea())) << name << " at " << Describe(r) << " lies under the notch";
        }
    }
    void ExpectApart(const std::vector<std::pair<std::string, const GameObject*>>& items) {
        for (const auto& [name, object] : items)
            if (!object) {
                ADD_FAILURE() << name << " is missing";
                return;
            }
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(Overlap(ScreenRect(*items[i].second), ScreenRect(*items[j].second)))
                    << items[i].first << " at " << Describe(ScreenRect(*items[i].second)) << " overlaps "
                    << items[j].first << " at " << Describe(ScreenRect(*items[j].second));
    }
    // The roller door and every slat of it lie wholly off the screen.
    void ExpectDoorGone(const char* when) {
        Tavol::Framework::RollerDoorPanel* door = Tavol::Framework::UIRoot::Instance()->RollerDoor->Door();
        ASSERT_NE(door, nullptr) << when;
        std::vector<const GameObject*> parts;
        std::vector<const GameObject*> open{door->root.Get()};
        while (!open.empty()) {
            const GameObject* part = open.back();
            open.pop_back();
            if (!part->ActiveInHierarchy()) continue;
            parts.push_back(part);
            for (size_t i = 0; i < part->ChildCount(); ++i) open.push_back(part->Child(i));
        }
        for (const GameObject* part : parts)
            EXPECT_FALSE(Overlap(ScreenRect(*part), ScreenArea()))
                << when << ": " << part->Name() << " of the door at " << Describe(ScreenRect(*part)) << " is on screen";
    }

    // The box views and hole sockets of the active boxes, and the free holes.
    void ExpectBoxesAndHolesOnScreen(const char* when) {
        GameBoxController& boxes = Board()->Boxes();
        std::vector<std::pair<std::string, const GameObject*>> drawn;
        for (int b = 0; b < boxes.CurActiveBoxCount(); ++b) {
            const GameNailBox& box = *boxes.AllGameBox().at(static_cast<size_t>(b));
            drawn.emplace_back(std::string(when) + " box " + std::to_string(b), box.CurView());
            for (int i = 0; i < box.HoleCount(); ++i)
                drawn.emplace_back(std::string(when) + " box " + std::to_string(b) + " hole " + std::to_string(i),
                                   box.CurView()->Find("ctn_view/ctn_nailBox/box_hole_" + std::to_string(i) +
                                                       "/img_socket"));
        }
        for (size_t i = 0; i < Board()->Routing().AllGameFreeHole().size(); ++i)
            drawn.emplace_back(std::string(when) + " free hole " + std::to_string(i),
                               Board()->Routing().AllGameFreeHole()[i]->CurView());
        ExpectInsideSafeArea(drawn);
    }
};

TEST_P(ScreenLayoutTest, HallAndPlayingScreenKeepEveryControlOnScreenAndApart) {
    // A player past the tutorial: the hall as it stays, nothing lifted over it.
    Game()->GetModel<GuideModel>()->isShowGuide.Value(false);
    Boot();
    ASSERT_TRUE(ReachHall());
    // The first vehicle's arrival dialogue: its skip button clears the notch.
    auto story = [] { return UIKit::GetPanel(TemplateRes::STORY_PANEL); };
    ASSERT_TRUE(StepUntil([&] { return story() != nullptr; }));
    h.StepSeconds(1.0);
    ExpectInsideSafeArea({{"skip button", story()->GetGameObject().Find("btn_skip")}});
    // It closes; then the hall shows.
    ASSERT_TRUE(StepUntil([&] {
        if (story()) UIKit::ClosePanel(TemplateRes::STORY_PANEL);
        return MainPanel() && MainPanel()->IsContentShown();
    }));
    h.StepSeconds(1.0);
    ExpectInsideSafeArea({{"refit button", MainPanel()->GetGameObject().Find(TruckMainPanel::kRefitButtonPath)}});

    // The hall's main panel.
    GameObject& hall = MainPanel()->GetGameObject();
    const std::string items = "AnimatedPanel/Content/NormalArea/weight_items/";
    const std::vector<std::pair<std::string, const GameObject*>> counters{
        {"heart counter", hall.Find(items + "widget_heart")},
        {"coin counter", hall.Find(items + "widget_coin")},
        {"wrench counter", hall.Find(items + "widget_wrench_token")},
    };
    ExpectInsideSafeArea(counters);
    ExpectApart(counters);
    // The top-left buttons come down with the counters and keep clear of them.
    std::vector<std::pair<std::string, const GameObject*>> topLeft = counters;
    topLeft.emplace_back("settings gear", hall.Find(TruckMainPanel::kSettingButtonPath));
    topLeft.emplace_back("shop button", hall.Find(std::string(TruckMainPanel::kNormalAreaPath) + "/ctn_left_widgets/widget_shop"));
    ExpectInsideSafeArea(topLeft);
    ExpectApart(topLeft);
    ExpectInsideSafeArea({{"level label", hall.Find(TruckMainPanel::kLevelTextPath)},
                          {"play button", hall.Find(TruckMainPanel::kPlayButtonPath)}});
    ExpectDoorGone("in the hall");

    // The shop from the heart counter: its top bar under the notch's edge,
    // the heart offer in its view.
    h.Tap(TapPosOf(*hall.Find(items + "widget_heart/btn_heart")));
    ASSERT_TRUE(StepUntil([] { return UIKit::GetPanel(TemplateRes::SHOP_PANEL) != nullptr; }, 60));
    h.StepSeconds(1.0);
    GameObject& shop = UIKit::GetPanel(TemplateRes::SHOP_PANEL)->GetGameObject();
    const std::vector<std::pair<std::string, const GameObject*>> shopBar{
        {"shop's coins", shop.Find("ctn_shop/top_bar/widget_coin")},
        {"shop's hearts", shop.Find("ctn_shop/top_bar/widget_heart")},
        {"shop's close", shop.Find("ctn_shop/top_bar/Close")},
    };
    ExpectInsideSafeArea(shopBar);
    ExpectApart(shopBar);
    ExpectInsideSafeArea({{"heart offer", shop.Find("ctn_shop/body/ScrollViewPort/Content/Content1/FreeHeart")}});
    const RectF shopBarRect = ScreenRect(*shop.Find("ctn_shop/top_bar"));
    const RectF shopBody = ScreenRect(*shop.Find("ctn_shop/body"));
    EXPECT_LE(shopBody.YMax(), shopBarRect.y + 0.5f)
        << "the shop's list " << Describe(shopBody) << " runs under its top bar " << Describe(shopBarRect);
    UIKit::ClosePanel(TemplateRes::SHOP_PANEL);
    h.StepSeconds(0.5);

    // The refit panel from the hall's refit button: its wrench counter, its
    // progress bar and its list of steps each clear of its header and of
    // one another.
    h.Tap(TapPosOf(*hall.Find(TruckMainPanel::kRefitButtonPath)));
    ASSERT_TRUE(StepUntil([] { return UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL) != nullptr; }, 60));
    h.StepSeconds(1.0);
    GameObject& refit = UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL)->GetGameObject();
    const std::vector<std::pair<std::string, const GameObject*>> refitParts{
        {"refit header", refit.Find("Frame/Header")},
        {"refit wrench counter", refit.Find("widget_wrench_token")},
        {"refit progress", refit.Find("Frame/ctn_progress")},
        {"refit steps", refit.Find("Frame/Viewport")},
    };
    ExpectInsideSafeArea(refitParts);
    ExpectApart(refitParts);
    UIKit::ClosePanel(TemplateRes::TRUCK_REFIT_PANEL);
    h.StepSeconds(0.5);

    // Play, and the level under the playing screen.
    MainPanel()->OnEnterGameButtonClick();
    ASSERT_TRUE(StepUntil([this] { return PlayingScreen() && !Board()->Logical().AllGameNail().empty(); }, 600));
    h.StepSeconds(1.5);
    ExpectDoorGone("in the level");

    GameObject& screen = PlayingScreen()->GetGameObject();
    // Shown here whatever the level: the remove-ads button and, as on a
    // time-limited level, the clock in place of the level label.
    GameObject* removeAd = screen.Find("ctn_top/btn_remove_ad");
    ASSERT_NE(removeAd, nullptr);
    removeAd->SetActive(true);
    const std::vector<std::pair<std::string, const GameObject*>> bar{
        {"pause", screen.Find("ctn_top/btn_pause")},
        {"remove ads", removeAd},
        {"level label", screen.Find("ctn_top/LevelBg")},
        {"replay", screen.Find("ctn_top/btn_replay")},
    };
    ExpectInsideSafeArea(bar);
    ExpectApart(bar);
    GameObject* clock = screen.Find("ctn_top/CtnLimitClock");
    ASSERT_NE(clock, nullptr);
    clock->SetActive(true);
    // The clock's face lies over the end of its bar: each against the buttons.
    for (const char* part : {"img_clock", "ctn_progress_bar"}) {
        const std::vector<std::pair<std::string, const GameObject*>> clockBar{
            {"pause", bar[0].second},
            {"remove ads", removeAd},
            {std::string("clock ") + part, clock->Find(part)},
            {"replay", bar[3].second},
        };
        ExpectInsideSafeArea(clockBar);
        ExpectApart(clockBar);
    }
    // The level's settings from the gear: all of the frame on the screen.
    h.Tap(TapPosOf(*screen.Find("ctn_top/btn_pause")));
    ASSERT_TRUE(StepUntil([] { return UIKit::GetPanel(TemplateRes::SETTING_PANEL) != nullptr; }, 60));
    h.StepSeconds(1.0);
    GameObject& settings = UIKit::GetPanel(TemplateRes::SETTING_PANEL)->GetGameObject();
    ExpectInsideSafeArea({{"settings close", settings.Find("Frame/Close")}, {"settings home", settings.Find("Frame/Buttons/BtnHome")}});
    UIKit::ClosePanel(TemplateRes::SETTING_PANEL);
    h.StepSeconds(0.5);

    const std::vector<std::pair<std::string, const GameObject*>> props{
        {"extra hole", screen.Find("PropGroup/prop_hole")},
        {"hammer", screen.Find("PropGroup/prop_hammer")},
        {"toolbox", screen.Find("PropGroup/prop_toolbox")},
    };
    ExpectInsideSafeArea(props);
    ExpectApart(props);
    // From the banner's unlock on, a banner ad takes the bottom strip of the
    // screen (and its taps): the props stay above it.
    for (const auto& [name, prop] : props) {
        const float scale = prop->GetComponentInParent<Engine::Canvas>()->ScaleFactor();
        EXPECT_GE(ScreenRect(*prop).y, Tavol::Framework::DesktopAdView::kBannerHeight * scale - 0.5f)
            << name << " at " << Describe(ScreenRect(*prop)) << " lies under the banner's strip";
    }

    // The box row and the free holes: on screen, under the bar, apart.
    GameBoxController& boxes = Board()->Boxes();
    ASSERT_GE(boxes.AllGameBox().size(), 2u) << "level 1 has a waiting box";
    ExpectBoxesAndHolesOnScreen("one active");
    const GameObject* active = boxes.AllGameBox()[0]->CurView();
    const GameObject* waiting = boxes.AllGameBox()[1]->CurView();
    std::vector<std::pair<std::string, const GameObject*>> row{{"active box", active}, {"waiting box", waiting}};
    for (const auto& [name, button] : bar) row.emplace_back(name, button);
    for (size_t i = 0; i < Board()->Routing().AllGameFreeHole().size(); ++i)
        row.emplace_back("free hole " + std::to_string(i), Board()->Routing().AllGameFreeHole()[i]->CurView());
    ExpectApart(row);
    EXPECT_LT(ScreenRect(*waiting).h, ScreenRect(*active).h) << "the waiting box is drawn smaller";
    const auto* fade = waiting->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(fade, nullptr);
    EXPECT_LT(fade->alpha, 1.0f) << "and dimmed";

    // The toolbox: both active boxes whole on screen, side by side.
    boxes.AddOneActiveBox();
    h.StepSeconds(1.0);
    ASSERT_EQ(boxes.CurActiveBoxCount(), 2);
    ExpectBoxesAndHolesOnScreen("two active");
    std::vector<std::pair<std::string, const GameObject*>> pair{{"first active box", boxes.AllGameBox()[0]->CurView()},
                                                                {"second active box", boxes.AllGameBox()[1]->CurView()}};
    for (const auto& [name, button] : bar) pair.emplace_back(name, button);
    ExpectApart(pair);
    EXPECT_EQ(boxes.AllGameBox()[1]->CurView()->GetComponent<Engine::CanvasGroup>()->alpha, 1.0f)
        << "the second box looks active once it is";
}

// Each shape bare and with a notch of a tenth of its width (a tablet: its
// status bar).
INSTANTIATE_TEST_SUITE_P(PortraitPhones, ScreenLayoutTest,
                         ::testing::Values(Shape{"3x4", 960, 1280, 0}, Shape{"3x4_statusbar", 960, 1280, 48},
                                           Shape{"9x16", 1080, 1920, 0}, Shape{"9x16_notch", 1080, 1920, 108},
                                           Shape{"9x19_5", 1080, 2340, 0}, Shape{"9x19_5_notch", 1080, 2340, 108},
                                           Shape{"9x20", 1080, 2400, 0}, Shape{"9x20_notch", 1080, 2400, 110},
                                           Shape{"9x21", 1080, 2520, 0}, Shape{"9x21_notch", 1080, 2520, 108},
                                           Shape{"9x20_small", 576, 1280, 0}, Shape{"9x20_small_notch", 576, 1280, 58},
                                           Shape{"5x16", 400, 1280, 0}, Shape{"5x16_notch", 400, 1280, 40}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
