/*
 * Builds the hall's world before each test, takes it down afterwards, and gives tests short calls
 * to open panels, press buttons and read what they show. SetUp registers the panel types and
 * replaces the ad call with one that only queues the reward, then creates the models and the
 * layers rewards fly in. WithDoor supplies the sources for the bundle, and derived fixtures widen
 * it by overriding Templates, GuidePictures or WithDoor. Queued ads pay nothing until WatchAd runs
 * the oldest or a test calls a callback itself.
 */
#pragma once
// A hall world for the hall's panels: the real templates of the panels under
// test and the garage's main panel packed into "common.ab", a refit panel
// stand-in with two step rows, and a small architecture with the models the
// panels read. Taps go through the event system like a player's.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/platform/input.h"
#include "engine/scene/rect_transform.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/data/truck_model.h"
#include "hall/guide_manager.h"
#include "hall/guide_model.h"
#include "hall/guide_panel.h"
#include "hall/hall_panel_kit.h"
#include "hall/hall_panels.h"
#include "ui/common_pop_panel.h"
#include "ui/prop_fly.h"
#include "ui/ui_root.h"
#include "liveops/free_pack_model.h"
#include "hall/prop_widgets.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/resource_paths.h"
#include "tests/garage/garage_world.h"
#include "garage/data/truck_func.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace HallPanelsTesting {

using namespace Tavol::Common;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

// Rows "Content/List/row_N", each with its buy button "btn_refit".
inline std::string RefitPanelStandIn() {
    // Joins the rows as JSON text, with a comma before each one but the first. Row 0 sits at y 200
    // and row 1 at 200 - 220 = -20, so the 180 high rows do not overlap.
    std::string rows;
    for (int i = 0; i < 2; ++i) {
        if (i) rows += ",";
        rows += R"({"name": "row_)" + std::to_string(i) + R"(", "rect": {"size": [600, 180], "pos": [0, )" +
                std::to_string(200 - i * 220) + R"(]},
                  "components": [{"type": "Image", "color": "#F4EBDD"}],
                  "children": [{"name": "btn_refit", "rect": {"size": [200, 100], "pos": [180, 0]},
                                "components": [{"type": "Image", "color": "#4CAF50"}, {"type": "ScaleAniBtn", "targetGraphic": "."}]}]})";
    }
    return R"({"name": "TruckRefitPanel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
               "components": [{"type": "RecordingPanel"}],
               "children": [{"name": "Content", "rect": {"size": [700, 900]},
                             "children": [{"name": "List", "rect": {"size": [700, 900]}, "children": [)" + rows + "]}]}]}";
}

// Holds everything a hall test changes outside itself: the ad call, the working directory and the
// story tables. SetUp and TearDown must stay in step, since each of these would otherwise reach
// into the next test.
class HallPanelsFixture : public UIKitTesting::UIKitFixture {
protected:
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    void SetUp() override {
        RegisterHallTypes();
        RegisterHallPanelTypes();
        Tavol::Common::RegisterCommonPopupTypes();
        // Notes the placement and keeps the reward callback without running it, so a test decides
        // when, whether and how often an ad pays. The function holds this and is removed in
        // TearDown.
        HallPanelKit::RewardAd() = [this](int placement, std::function<void()> onReward) {
            adPlacements.push_back(placement);
            pendingAds.push_back(std::move(onReward));
        };
        UIKitFixture::SetUp();
        // Links the built data folders into the test's own root instead of copying them. The error
        // code keeps an existing or refused link from throwing.
        for (const char* folder : {"fonts", "luban_export", "config"}) {
            std::error_code ec;
            std::filesystem::create_directory_symlink(std::filesystem::path(TAVOL_BINARY_DIR) / "builtin" / folder,
                                                      mRoot / "builtin" / folder, ec);
        }
        mPreviousCwd = std::filesystem::current_path();
        // Relative paths resolve against this folder from here on, so the change comes before the
        // world and its models are created.
        std::filesystem::current_path(mRoot / "builtin");
        world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) {
            // The profile is installed before the models are added, with a fixed user group of 1,
            // so no group-dependent choice varies between runs.
            auto profile = std::make_shared<PuzzlePlayerProfile>();
            profile->userGroupIndex = [] { return 1; };
            Tavol::Common::PuzzlePlayerProfile::Install(&w, profile);
            w.With<LevelModel>().With<GameDataModel>().With<TruckModel>().With<GuideModel>().With<FreePackModel>();
        });
        // Two small vehicles, the first with a step still to buy: the hall
        // shows Play (a finished vehicle would show its hand-over instead).
        if (Tavol::Common::TruckFunc* trucks = Tavol::Common::TruckFunc::Instance()) trucks->SetTables(GarageTesting::VehicleTables({{1, "", 0}, {2, "", 0}}));
        // Rewards fly in the root's animation layers, as in the game.
        Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
        // The fly-in component lives in the upper animation layer and is told about both layers.
        // The frame stepped afterwards lets it start before a test grants anything.
        Engine::GameObject* host = Engine::GameObject::Create("PropFly", root->LevelContainer(UILevel::AnimationOn));
        auto* fly = host->AddComponent<Tavol::Common::PropFly>();
        fly->AnimationUnder = root->LevelContainer(UILevel::AnimationUnder);
        fly->AnimationOn = root->LevelContainer(UILevel::AnimationOn);
        H().StepFrames(1);
    }
    // The ad call goes first because it points into this object. The world is released last, after
    // the base has torn down the UI, so that panels going away can still reach their models.
    void TearDown() override {
        HallPanelKit::RewardAd() = nullptr;
        GuideManager::Instance()->OnDestroy();
        std::error_code ec;
        std::filesystem::current_path(mPreviousCwd, ec);
        UIKitFixture::TearDown();
        world.reset();
    }
    // The real templates go in before the fixture packs its own.
    bool WithDoor() const override {
        // The hook is const but Source changes the fixture. Templates and GuidePictures are
        // virtual, so the loops below pack the derived fixture's lists.
        auto* self = const_cast<HallPanelsFixture*>(this);
        for (const std::string& path : Templates()) self->Source(path, UIKitTesting::ReadSource("assets/" + path));
        self->Source(TemplateRes::TRUCK_REFIT_PANEL, RefitPanelStandIn());
        for (const std::string& path : GuidePictures()) self->Source(path, UIKitTesting::ReadSource("assets/" + path));
        return true;
    }
    // The new-feature pictures packed with the templates: the first page's
    // icons, then the guide pictures.
    virtual std::vector<std::string> GuidePictures() const {
        // The order is part of the contract: icons first, then guide pictures, with "time" at the
        // very end, because a derived fixture drops the last entry to test a missing picture. The
        // two sets name the same feature differently, such as shift and hatch_door.
        std::vector<std::string> paths;
        for (const char* name : {"symbol", "frozen", "connect", "shift", "chain", "key_lock", "boom", "limit_time"})
            paths.push_back(std::string("common/texture/new_feature/new_feature_") + name + ".png");
        for (const char* name : {"shaped_screw", "ice_screw", "rope", "hatch_door", "chained_screw", "lock", "bomb", "time"})
            paths.push_back(std::string("common/texture/new_feature/guide_") + name + ".png");
        return paths;
    }
    // A panel whose template is not listed here has to be added by the derived fixture before it
    // can be opened from the bundle.
    virtual std::vector<std::string> Templates() const {
        return {TemplateRes::TRUCK_MAIN_PANEL,     TemplateRes::GUIDE_PANEL,      TemplateRes::COMMON_GUIDE_HAND_PANEL,
                TemplateRes::COMMON_TIP,           TemplateRes::ADD_HEART_PANEL,  TemplateRes::DAY_REWARD_PANEL,
                TemplateRes::SPIN_PANEL,           TemplateRes::FREE_PACK_PANEL,  TemplateRes::UNLOCK_PROP_PANEL,
                TemplateRes::UNLOCK_NEW_FEATURE_PANEL, TemplateRes::UNLOCK_NEW_FEATURE_GUIDE_PANEL,
                TemplateRes::GAIN_REWARD_PANEL};
    }

    // Returns null if the panel does not open as a TruckMainPanel. Otherwise it steps until the
    // content shows, for at most 240 frames, which is 4 s at 60 frames a second, and returns the
    // panel even if that time runs out.
    TruckMainPanel* OpenMainPanel() {
        auto* panel = dynamic_cast<TruckMainPanel*>(
            UIKit::OpenPanel(TemplateRes::TRUCK_MAIN_PANEL, UILevel::Menu, PanelOpenAction::Normal, "common.ab"));
        if (panel) panel->Enter();
        H().StepFrames(2);
        // A first vehicle still to drive in keeps the hall's content hidden
        // for the drive-in's 3 s; the hall then shows.
        for (int frame = 0; panel && !panel->IsContentShown() && frame < 60 * 4; ++frame) H().StepFrames(1);
        return panel;
    }

    static Engine::RectF CanvasRect(const Engine::GameObject& object) {
        return Engine::CanvasRectOf(*object.GetRectTransform());
    }

    // Pays the oldest ad asked for.
    void WatchAd() {
        ASSERT_FALSE(pendingAds.empty()) << "no ad was asked for";
        // The callback is taken out of the queue before it runs. It may ask for another ad, and
        // that would add to the vector while its first element was still in use.
        auto reward = std::move(pendingAds.front());
        pendingAds.erase(pendingAds.begin());
        reward();
    }
    template <class P>
    P* Open(const std::string& path, Tavol::Framework::UIDataPtr data = nullptr) {
        // Gives null both when nothing opens and when the panel is of another class, so callers
        // assert on the result. The two frames let the panel start before it is read.
        auto* panel = dynamic_cast<P*>(UIKit::OpenPanel(path, UILevel::Panel, PanelOpenAction::Normal, "common.ab", data));
        H().StepFrames(2);
        return panel;
    }
    // Finds the button by its path under the panel and fires its click event directly. No pointer
    // position is involved, so a passing press does not show that the button can be reached on
    // screen.
    void Click(Tavol::Framework::UIPanel& panel, const std::string& path) {
        Engine::GameObject* node = panel.GetGameObject().Find(path);
        ASSERT_NE(node, nullptr) << path;
        ScaleAniBtn* button = node->GetComponent<ScaleAniBtn>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
        H().StepFrames(1);
    }
    // Looks at the node's own switch, not at its parents', so a node under a hidden parent can
    // still count as active. A path that is not found counts as inactive.
    static bool ActiveAt(Tavol::Framework::UIPanel& panel, const std::string& path) {
        Engine::GameObject* node = panel.GetGameObject().Find(path);
        return node && node->ActiveSelf();
    }
    static std::string TextAt(Tavol::Framework::UIPanel& panel, const std::string& path) {
        Engine::GameObject* node = panel.GetGameObject().Find(path);
        Engine::Text* text = node ? node->GetComponent<Engine::Text>() : nullptr;
        // The marker differs from an empty text, so a wrong path shows up as such in the failure
        // message.
        return text ? text->GetText() : "<none>";
    }
    GameDataModel& Data() { return world->Model<GameDataModel>(); }
    // The number of panels counted as open over the playing screen. Tests compare it before and
    // after, since a panel that forgets to give its share back leaves it too high.
    int OpenCount() { return world->Model<LevelModel>().OpenPanelCountInGamingPanel.Value(); }

    std::unique_ptr<GarageTesting::World> world;
    std::filesystem::path mPreviousCwd;
    // Keeps the placements in the order they were asked for. WatchAd takes entries from pendingAds
    // only, so this list grows until a test clears it.
    std::vector<int> adPlacements;
    std::vector<std::function<void()>> pendingAds;
};

}  // namespace HallPanelsTesting
