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

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/rect_transform.h"
#include "garage/truck_main_panel.h"
#include "garage/truck_model.h"
#include "hall/guide_manager.h"
#include "hall/guide_model.h"
#include "hall/guide_panel.h"
#include "hall/prop_widgets.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/resource_paths.h"
#include "tests/garage/garage_world.h"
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

class HallPanelsFixture : public UIKitTesting::UIKitFixture {
protected:
    void SetUp() override {
        RegisterHallTypes();
        RegisterGuidePanelTypes();
        UIKitFixture::SetUp();
        for (const char* folder : {"fonts", "luban_export", "config"}) {
            std::error_code ec;
            std::filesystem::create_directory_symlink(std::filesystem::path(TAVOL_BINARY_DIR) / "builtin" / folder,
                                                      mRoot / "builtin" / folder, ec);
        }
        mPreviousCwd = std::filesystem::current_path();
        std::filesystem::current_path(mRoot / "builtin");
        world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) {
            auto profile = std::make_shared<PuzzlePlayerProfile>();
            profile->userGroupIndex = [] { return 1; };
            w.RegisterUtility(profile);
            w.With<LevelModel>().With<GameDataModel>().With<TruckModel>().With<GuideModel>();
        });
    }
    void TearDown() override {
        GuideManager::Instance()->OnDestroy();
        std::error_code ec;
        std::filesystem::current_path(mPreviousCwd, ec);
        UIKitFixture::TearDown();
        world.reset();
    }
    // The real templates go in before the fixture packs its own.
    bool WithDoor() const override {
        auto* self = const_cast<HallPanelsFixture*>(this);
        for (const std::string& path : Templates()) self->Source(path, UIKitTesting::ReadSource("assets/" + path));
        self->Source(TemplateRes::TRUCK_REFIT_PANEL, RefitPanelStandIn());
        return true;
    }
    virtual std::vector<std::string> Templates() const {
        return {TemplateRes::TRUCK_MAIN_PANEL, TemplateRes::GUIDE_PANEL, TemplateRes::COMMON_GUIDE_HAND_PANEL,
                TemplateRes::COMMON_TIP};
    }

    TruckMainPanel* OpenMainPanel() {
        auto* panel = dynamic_cast<TruckMainPanel*>(
            UIKit::OpenPanel(TemplateRes::TRUCK_MAIN_PANEL, UILevel::Menu, PanelOpenAction::Normal, "common.ab"));
        if (panel) panel->Enter();
        H().StepFrames(2);
        return panel;
    }

    // Where Harness::Tap must press to hit the object's rect centre.
    static glm::vec2 TapPosOf(const Engine::GameObject& object) {
        Engine::Canvas* canvas = object.GetComponentInParent<Engine::Canvas>();
        if (!canvas) return {-1, -1};
        canvas = canvas->RootCanvas();
        const Engine::RectF r = Engine::CanvasRectOf(*object.GetRectTransform());
        return Engine::Input::ScreenToDesign(glm::vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f} * canvas->ScaleFactor());
    }
    void TapOn(const Engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        H().Tap(TapPosOf(*object));
        H().StepFrames(1);
    }
    static Engine::RectF CanvasRect(const Engine::GameObject& object) {
        return Engine::CanvasRectOf(*object.GetRectTransform());
    }

    std::unique_ptr<GarageTesting::World> world;
    std::filesystem::path mPreviousCwd;
};

}  // namespace HallPanelsTesting
