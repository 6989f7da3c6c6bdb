// The fly-to targets of rewards: each finder takes the widget of the first
// open panel that shows one, in its own order of panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/flow/game_func.h"
#include "tests/ui/ui_kit_fixture.h"

namespace {

using Tavol::Common::GameFunc;
using Tavol::Common::TemplateRes;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

// Leading part of the path to the garage's widgets, shared by the heart and wrench-token tests.
const std::string kGarageItems = "AnimatedPanel/Content/NormalArea/weight_items/";

// Where a panel shows a widget; an empty path for a panel that has none.
struct Placement {
    // Compared by address, not by text, so it must point at the TemplateRes constant itself; a
    // copy of the string would match nothing.
    const std::string* panel;
    std::string path;
};

class GameFuncWidgetsTest : public UIKitTesting::UIKitFixture {
protected:
    bool WithDoor() const override { return false; }

    // Packs stand-ins of the shop, victory, garage, refit and win-streak
    // panels, each holding a widget at its path in placements (and leaf in it).
    void Pack(const std::vector<Placement>& placements, const std::string& leaf) {
        // The five panels are packed whatever the placements say, so a test can open one that
        // holds no widget.
        const std::string* panels[] = {&TemplateRes::SHOP_PANEL, &TemplateRes::GAME_VICTORY_PANEL,
                                       &TemplateRes::TRUCK_MAIN_PANEL, &TemplateRes::TRUCK_REFIT_PANEL,
                                       &TemplateRes::WIN_STREAK_PANEL};
        for (const std::string* panel : panels) {
            // A panel without a placement gets its child at this path. It opens normally, but a
            // finder looking for the widget comes away empty.
            std::string path = "nothing";
            for (const Placement& p : placements)
                if (p.panel == panel) path = p.path;
            Source(*panel, UIKitTesting::PanelWithChildAt("StandIn", path, leaf));
        }
        auto report = Tavol::Framework::AssetBundles::PackAssetFolders(mRoot / "src", BuiltinBundles(),
                                                                        BundleTest::kKey);
        // ASSERT leaves only Pack, not the test that called it; the test records the failure and
        // runs on.
        ASSERT_TRUE(report.ok) << report.error;
        // Comes after the packing, so that the bundles are in place when resources are loaded from
        // them.
        Tavol::Framework::ResourcesLoad::Instance().Init("Android");
    }
    // Opens the panel even when path is empty, and then returns null: that is how a panel is
    // opened for its presence alone. A panel that fails to open is reported and also gives null.
    Engine::GameObject* OpenAndFind(const std::string& panel, const std::string& path) {
        Tavol::Framework::UIPanel* p = UIKit::OpenPanel(panel, UILevel::Panel, Tavol::Framework::PanelOpenAction::Normal);
        EXPECT_NE(p, nullptr) << panel;
        return p && !path.empty() ? p->GetGameObject().Find(path) : nullptr;
    }

    // open lists the panels in the order they are opened. winner is matched by address against
    // those entries, so it must be one of them or null.
    struct Case {
        const char* name;
        std::vector<const std::string*> open;
        const std::string* winner;  // whose widget; null for none
    };
    // The finder is passed as a pointer to a const member function, so the heart and wrench-token
    // tests share this loop.
    void ExpectFinds(Engine::GameObject* (GameFunc::*finder)() const, const std::vector<Placement>& placements,
                     const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Panels from the previous row would still be found and could win this one. The frame
            // lets the closing finish before new ones open.
            UIKit::CloseAllPanel();
            H().StepFrames(1);
            Engine::GameObject* expected = nullptr;
            for (const std::string* panel : c.open) {
                std::string path;
                for (const Placement& p : placements)
                    if (p.panel == panel) path = p.path;
                Engine::GameObject* widget = OpenAndFind(*panel, path);
                if (panel == c.winner) expected = widget;
            }
            if (c.winner) ASSERT_NE(expected, nullptr) << c.name;
            EXPECT_EQ((GameFunc::Instance().*finder)(), expected) << c.name;
        }
    }
};

// The expected result is btn_heart, the object at the placement path, not the heart_img leaf
// inside it.
TEST_F(GameFuncWidgetsTest, HeartCounterOfTheShopThenTheVictoryPanelThenTheGarage) {
    const std::vector<Placement> places = {
        {&TemplateRes::SHOP_PANEL, "ctn_shop/top_bar/widget_heart/btn_heart"},
        {&TemplateRes::GAME_VICTORY_PANEL, "ctn_top/ctn_widget/widget_heart/btn_heart"},
        {&TemplateRes::TRUCK_MAIN_PANEL, kGarageItems + "widget_heart/btn_heart"},
    };
    Pack(places, "heart_img");
    const std::string* shop = &TemplateRes::SHOP_PANEL;
    const std::string* victory = &TemplateRes::GAME_VICTORY_PANEL;
    const std::string* garage = &TemplateRes::TRUCK_MAIN_PANEL;
    const std::string* streak = &TemplateRes::WIN_STREAK_PANEL;
    // The win streak has no placement, so in its row it is the last panel opened and still must
    // not keep the garage from being found.
    ExpectFinds(&GameFunc::FindWidgetHeart, places,
                {
                    {"nothing open", {}, nullptr},
                    {"garage alone", {garage}, garage},
                    // Unlike the coins, the hearts still fly to the garage under the win streak.
                    {"garage under the win streak", {garage, streak}, garage},
                    {"victory before garage", {garage, victory}, victory},
                    {"shop before everything", {garage, victory, shop}, shop},
                });
}

// The shop is packed without this widget, so opening it alone must give null. Each later row adds
// a panel that ranks above the garage while the garage stays open.
TEST_F(GameFuncWidgetsTest, WrenchTokenWidgetOfTheRefitPanelThenTheVictoryPanelThenTheGarage) {
    const std::vector<Placement> places = {
        {&TemplateRes::TRUCK_REFIT_PANEL, "widget_wrench_token"},
        {&TemplateRes::GAME_VICTORY_PANEL, "ctn_top/ctn_widget/widget_wrench_token"},
        {&TemplateRes::TRUCK_MAIN_PANEL, kGarageItems + "widget_wrench_token"},
    };
    Pack(places, "img_wrench");
    const std::string* refit = &TemplateRes::TRUCK_REFIT_PANEL;
    const std::string* victory = &TemplateRes::GAME_VICTORY_PANEL;
    const std::string* garage = &TemplateRes::TRUCK_MAIN_PANEL;
    const std::string* shop = &TemplateRes::SHOP_PANEL;
    ExpectFinds(&GameFunc::FindWidgetWrenchToken, places,
                {
                    {"nothing open", {}, nullptr},
                    {"only the shop, which has none", {shop}, nullptr},
                    {"garage alone", {garage}, garage},
                    {"victory before garage", {garage, victory}, victory},
                    {"refit before everything", {garage, victory, refit}, refit},
                });
}

// An open panel that ranks higher but lacks its widget must not end the search: the garage below
// it is still found.
TEST_F(GameFuncWidgetsTest, AnOpenPanelWithoutItsWidgetGivesWayWithAWarning) {
    // The refit panel does contain the widget, but under another parent, so the path the finder
    // uses leads nowhere.
    const std::vector<Placement> places = {
        {&TemplateRes::TRUCK_REFIT_PANEL, "moved/widget_wrench_token"},
        {&TemplateRes::TRUCK_MAIN_PANEL, kGarageItems + "widget_wrench_token"},
    };
    Pack(places, "img_wrench");
    Engine::GameObject* garage = OpenAndFind(TemplateRes::TRUCK_MAIN_PANEL, kGarageItems + "widget_wrench_token");
    // Opened with an empty path because only its presence matters; nothing in it is expected to be
    // found.
    OpenAndFind(TemplateRes::TRUCK_REFIT_PANEL, "");
    // Counted before the search and compared as a difference, so lines already in the log do not
    // matter and exactly one warning must be added.
    const int warnings = LinesContaining("has no wrench-token widget");
    EXPECT_EQ(GameFunc::Instance().FindWidgetWrenchToken(), garage);
    EXPECT_EQ(LinesContaining("has no wrench-token widget"), warnings + 1);
}

}  // namespace
