// Every dialog the game opens shows its title and a close button a player
// can see and tap: after a real start-up, on phones of two shapes, each
// shipped dialog template is opened and left to finish its opening; its title
// must be a non-empty text inside the screen with nothing drawn over it, and
// its close button inside the screen, drawn over by nothing, the first thing
// a tap at its centre reaches, and closing the dialog when tapped. Every template of the content is either
// in the table or listed with the reason it has neither. (What opens each
// dialog in play is proved by the tests of its feature.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/platform/input.h"
#include "engine/scene/rect_transform.h"
#include "garage/panels/truck_preview_panel.h"
#include "hall/unlock_panels.h"
#include "puzzle/panels/add_prop_panel.h"
#include "tests/app/start_up_fixture.h"
#include "ui/common_pop_panel.h"
#include "ui/widgets/scale_ani_btn.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

struct DialogCase {
    std::string path;   // the template, as opened
    std::string title;  // the title's text, under the panel
    std::string close;  // the button that closes it (or leads away), under the panel
    std::function<Tavol::Framework::UIDataPtr()> data = nullptr;
    // A second page reached through this button: its title must show, and the close as well.
    std::string nextPageButton = "";
    std::string nextPageTitle = "";
};

std::vector<DialogCase> Dialogs() {
    const std::string p = "common/prefab/";
    return {
        {p + "prefab_add_heart_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "prefab_add_prop_panel.prefab", "Frame/TitleText", "Frame/btn_close",
         [] { return std::make_shared<AddPropPanelData>(1004); }},
        {p + "prefab_common_pop_panel.prefab", "Frame/Title", "Frame/Close",
         [] { return std::make_shared<CommonPopPanelData>("tip", "Title", CommonPopType::None); }},
        {p + "prefab_day_reward_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "prefab_feed_back_panel.prefab", "Frame/Title", "Frame/Close"},
        {p + "prefab_free_pack_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "prefab_limit_time_tip_panel.prefab", "Frame/title", "Frame/btn_close"},
        {p + "prefab_newbie_pack_panel.prefab", "Frame/Title", "Frame/Close"},
        {p + "prefab_nuts_pass_activate_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "prefab_nuts_pass_des_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "prefab_nuts_pass_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "prefab_nuts_pass_phase_end_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "prefab_nuts_pass_start_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "prefab_nuts_pass_tip_end_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "prefab_nuts_treasure_panel.prefab", "Frame/Title", "Frame/Close"},
        {p + "prefab_quit_panel.prefab", "Frame/Title", "Frame/Close"},
        {p + "prefab_rate_us_panel.prefab", "Frame/Title", "Frame/Close"},
        {p + "prefab_rate_us_review_panel.prefab", "Frame/Title", "Frame/Close"},
        {p + "prefab_remove_ads_panel.prefab", "Frame/Title", "Frame/Close"},
        {p + "prefab_setting_panel.prefab", "Frame/Title", "Frame/Close"},
        {p + "prefab_shop_panel.prefab", "ctn_shop/top_bar/Title", "ctn_shop/top_bar/Close"},
        {p + "prefab_spin_panel.prefab", "CtnBody/Title", "CtnBody/btn_close"},
        {p + "prefab_terms_panel.prefab", "Frame/Title", "Frame/Close"},
        {p + "prefab_unlock_prop_panel.prefab", "Frame/Title", "Frame/btn_close",
         [] { return std::make_shared<GameUnlockPropPanelData>(1004); }},
        {p + "prefab_unlock_new_feature_panel.prefab", "Frame/ctn_container/Title", "Frame/btn_close",
         [] { return std::make_shared<GameUnlockNewFeaturePanelData>(cfg::UnlockType::FEATURE_SYMBOL); },
         "Frame/ctn_container/btn_img", "Frame/ctn_newFeatureGuide/title_bar/text_title"},
        {p + "prefab_update_panel.prefab", "Frame/Title", "Frame/CloseBtn"},
        {p + "prefab_win_streak_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "prefab_wrench_token_not_enough_panel.prefab", "Frame/Title", "Frame/btn_close"},
        {p + "truck/TruckPreviewPanel.prefab", "Frame/text_title", "Frame/btn_close",
         [] {
             auto data = std::make_shared<TruckPreviewPanelData>();
             data->truckName = "Rusty Pickup";
             return data;
         }},
        {p + "truck/TruckRefitPanel.prefab", "Frame/text_title", "Frame/btn_close"},
        {p + "truck/TruckResourceDownloadPanel.prefab", "Frame/Title", "Frame/btnClose"},
    };
}

// Templates that are not dialogs with a title and a close button, and why.
const std::set<std::string> kNotDialogs = {
    "CommonGuideHandPanel.prefab",                   // a pointing hand
    "guide/GuidePanel.prefab",                       // the tutorial's dim layer; the highlighted button ends it
    "prefab_boss_level_panel.prefab",                // a banner that closes itself
    "prefab_common_tip_panel.prefab",                // a toast that closes itself
    "prefab_debug_panel.prefab",                     // developers only
    "prefab_download_truck_no_network_panel.prefab", // holds start-up until a retry; it must not be closed
    "prefab_enter_game_ani_panel.prefab",            // a transition
    "prefab_fly_prop_item.prefab",                   // a flying icon
    "prefab_gain_reward_panel.prefab",               // a reward shown by its pictures; Collect leads away
    "prefab_game_fail_panel.prefab",                 // level-end screens, reached and left in the level tests
    "prefab_game_revive_panel.prefab",
    "prefab_game_victory_panel.prefab",
    "prefab_gaming_panel.prefab",                    // the playing screen
    "prefab_hall_panel.prefab",                      // never opened
    "prefab_nuts_pass_unclaimed_reward_pop_panel.prefab",  // a reward notice that closes by its button
    "prefab_runtime_console.prefab",                 // developers only
    "prefab_unlock_new_feature_guide_panel.prefab",  // never opened
    "truck/RollerDoorPanel.prefab",                  // the scene curtain
    "truck/TruckHallNavigationPanel.prefab",         // the hall's tab bar
    "truck/TruckMainPanel.prefab",                   // the hall
    "truck/TruckMultiSelectOnePanel.prefab",         // a forced choice: a choice closes it
    "truck/TruckNewVehicleLetsDoItPanel.prefab",     // its one button accepts the new vehicle
    "truck/TruckVehiclesPanel.prefab",               // a tab of the hall's tab bar
    "truck/story/StoryPanel.prefab",                 // the dialogue scene, with its Skip button
    "truck/widget_new_vehicle_button.prefab",        // a widget, not a panel
};

struct Shape {
    int width, height;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class PanelTemplatesTest : public HallPlayerFixture, public ::testing::WithParamInterface<Shape> {
protected:
    // Graphics drawn after `target` (in hierarchy order under `root`, outside
    // the target itself) that cover its centre and can be seen.
    static std::vector<std::string> DrawnOver(const Engine::GameObject& root, const Engine::GameObject& target) {
        const glm::vec2 at = Engine::Input::DesignToScreen(TapPosOf(target));
        std::vector<std::string> over;
        bool after = false;
        for (Engine::Graphic* g : root.GetComponentsInChildren<Engine::Graphic>()) {
            const Engine::GameObject& o = g->GetGameObject();
            bool inTarget = false;
            for (const Engine::GameObject* up = &o; up; up = up->Parent()) inTarget = inTarget || up == &target;
            if (inTarget) {
                after = true;
                continue;
            }
            if (!after || !g->Enabled() || !o.ActiveInHierarchy() || g->Alpha() * Engine::GroupStateOf(o).alpha < 0.05f)
                continue;
            if (g->ContainsScreenPoint(at) && !ClippedAt(o, at)) over.push_back(o.Name());
        }
        return over;
    }
    // Whether a rect mask above `object` cuts the screen point away.
    static bool ClippedAt(const Engine::GameObject& object, glm::vec2 at) {
        for (const Engine::GameObject* up = object.Parent(); up; up = up->Parent()) {
            const Engine::RectTransform* rect = up->GetRectTransform();
            if (!up->GetComponent<Engine::RectMask>() || !rect) continue;
            glm::vec2 local;
            if (!Engine::ScreenPointToLocalPoint(*rect, at, local)) return true;
            const glm::vec2 min = -rect->Size() * rect->Pivot();
            const glm::vec2 max = min + rect->Size();
            if (local.x < min.x || local.y < min.y || local.x > max.x || local.y > max.y) return true;
        }
        return false;
    }
    static ::testing::AssertionResult OnScreen(const Engine::GameObject& object) {
        const Engine::Canvas* canvas = object.GetComponentInParent<Engine::Canvas>();
        Engine::Canvas* root = canvas ? const_cast<Engine::Canvas*>(canvas)->RootCanvas() : nullptr;
        if (!root || !object.GetRectTransform()) return ::testing::AssertionFailure() << "not on a canvas";
        const Engine::RectF screen = Engine::CanvasRectOf(*root->GetGameObject().GetRectTransform());
        const Engine::RectF r = Engine::CanvasRectOf(*object.GetRectTransform());
        constexpr float kSlack = 1.0f;
        if (r.x < screen.x - kSlack || r.y < screen.y - kSlack || r.x + r.w > screen.x + screen.w + kSlack ||
            r.y + r.h > screen.y + screen.h + kSlack)
            return ::testing::AssertionFailure() << "outside the screen: " << r.x << "," << r.y << " " << r.w << "x"
                                                 << r.h << " of " << screen.w << "x" << screen.h;
        return ::testing::AssertionSuccess();
    }
    void ExpectTitleShown(const Tavol::Framework::UIPanel& panel, const std::string& path) {
        SCOPED_TRACE("title " + path);
        Engine::GameObject* title = panel.GetGameObject().Find(path);
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(title->ActiveInHierarchy());
        const Engine::Text* text = title->GetComponent<Engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->GetText().empty());
        EXPECT_TRUE(OnScreen(*title));
        EXPECT_EQ(DrawnOver(panel.GetGameObject(), *title), std::vector<std::string>{});
    }
    void ExpectCloseShown(const Tavol::Framework::UIPanel& panel, const std::string& path) {
        SCOPED_TRACE("close " + path);
        Engine::GameObject* close = panel.GetGameObject().Find(path);
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(close->ActiveInHierarchy());
        EXPECT_TRUE(OnScreen(*close));
        EXPECT_EQ(DrawnOver(panel.GetGameObject(), *close), std::vector<std::string>{});
        const Engine::Graphic* top = h.Events()->RaycastTop(Engine::Input::DesignToScreen(TapPosOf(*close)));
        EXPECT_TRUE(OnTop(*close, TapPosOf(*close)))
            << "a tap at its centre reaches " << (top ? top->GetGameObject().Name() : std::string("nothing"));
    }
};

TEST_P(PanelTemplatesTest, EveryDialogShowsItsTitleAndAVisibleCloseButton) {
    h.SetScreenSize(GetParam().width, GetParam().height);
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    for (const DialogCase& c : Dialogs()) {
        SCOPED_TRACE(c.path);
        std::set<std::string> before;
        for (Tavol::Framework::UIPanel* open : UIKit::Table().All()) before.insert(open->GetGameObject().Name());
        Tavol::Framework::UIPanel* panel =
            UIKit::OpenPanel(c.path, UILevel::Panel, PanelOpenAction::Normal, "common.ab", c.data ? c.data() : nullptr);
        ASSERT_NE(panel, nullptr);
        h.StepSeconds(1.5);  // its opening animation
        // A dialog may open another over it the first time (the season
        // pass's rules): the player closes that one first.
        std::vector<std::string> over;
        for (Tavol::Framework::UIPanel* other : UIKit::Table().All())
            if (other != panel && !before.count(other->GetGameObject().Name())) over.push_back(other->GetGameObject().Name());
        for (const std::string& name : over) UIKit::ClosePanel(name);
        h.StepSeconds(0.5);
        ExpectTitleShown(*panel, c.title);
        ExpectCloseShown(*panel, c.close);
        if (!c.nextPageButton.empty()) {
            Engine::GameObject* next = panel->GetGameObject().Find(c.nextPageButton);
            ASSERT_NE(next, nullptr);
            ASSERT_TRUE(TapWhenFree(*next));
            h.StepSeconds(2.0);
            ExpectTitleShown(*panel, c.nextPageTitle);
            ExpectCloseShown(*panel, c.close);
        }
        // The close button closes it.
        Engine::GameObject* close = panel->GetGameObject().Find(c.close);
        ASSERT_NE(close, nullptr);
        h.Tap(TapPosOf(*close));
        EXPECT_TRUE(StepUntil([&] { return UIKit::GetPanel(c.path) == nullptr; }, 120)) << "its close button left it open";
        if (UIKit::GetPanel(c.path)) UIKit::ClosePanel(c.path);
        h.StepSeconds(0.5);
    }
}

TEST(PanelTemplates, EveryTemplateIsADialogOrSaysWhyItIsNot) {
    const std::filesystem::path root = std::filesystem::path(TAVOL_SOURCE_DIR) / "assets" / "common" / "prefab";
    std::set<std::string> dialogs;
    for (const DialogCase& c : Dialogs()) dialogs.insert(c.path.substr(std::string("common/prefab/").size()));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".prefab") continue;
        const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
        EXPECT_TRUE(dialogs.count(name) + kNotDialogs.count(name) == 1) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, PanelTemplatesTest, ::testing::Values(Shape{720, 1280}, Shape{720, 1600}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
