/*
 * Runs garage panels inside a test world of their own, with story tables, working directory and
 * SDKs swapped for the test and put back afterwards. SetUp prepares the files first, then the
 * world with its level, game-data and truck models, and installs the vehicle tables last. A test
 * then grants tokens, clicks nodes by path, and reads back texts, step records and tracked calls.
 * Derived fixtures must call this SetUp before they touch the world, and this TearDown after they
 * have dropped their own hooks.
 */
#pragma once
// The garage's panels from their real templates in a packed "common.ab",
// over a small vehicle table. Vehicle 1 has the groups [1, 2] and [3, 4]:
// 1 an install at 10 tokens; 2 a paint choice of five colours at 15, the
// camera free to move; 3 the lift-height slider at 5, its view cut through
// black, no camera moves; 4 the hand-over at 5. Vehicle 2 has one group [1].
// Analytics go to a recording SDK.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "garage/panels/prop_count_widget.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "hall/prop_widgets.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/resource_paths.h"
#include "services/sdk/sdk_layers.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "tests/support/recording_sdks.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/ui_root.h"
#include "ui/widgets/scale_ani_btn.h"

namespace GarageTesting {

inline const std::string kMechanicAvatar = "common/texture/role/mechanic.png";
inline const std::string kNewVehicleButton = Tavol::Common::TemplateRes::WIDGET_NEW_VEHICLE_BUTTON;

class GaragePanelFixture : public UIKitTesting::UIKitFixture {
protected:
    // As the first member it is built before SetUp runs and destroyed after the members below.
    // Tables() installs a story of its own, so the copy has to be taken before that.
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    void SetUp() override {
        namespace fs = std::filesystem;
        Tavol::Common::RegisterHallTypes();
        sdks = Tavol::Sdk::RecordingSdks::Install();
        UIKitFixture::SetUp();
        for (const char* folder : {"fonts", "luban_export", "config"}) {
            std::error_code ec;
            // The folders are linked from the build tree into the test's own root. The error code
            // is passed but not checked, so a failed link doesn't throw here.
            fs::create_directory_symlink(fs::path(TAVOL_BINARY_DIR) / "builtin" / folder, mRoot / "builtin" / folder, ec);
        }
        // The working directory belongs to the whole process, so the old one is kept for TearDown.
        // Relative paths resolve inside the test's "builtin" folder from here on.
        mPreviousCwd = fs::current_path();
        fs::current_path(mRoot / "builtin");
        // The callback runs inside World's constructor, before SetUp has assigned the world
        // pointer, so it must use w. The profile is installed ahead of the models, with the user
        // group fixed at 1; World's destructor uninstalls it.
        world = std::make_unique<World>([](World& w) {
            auto profile = std::make_shared<Tavol::Common::PuzzlePlayerProfile>();
            profile->userGroupIndex = [] { return 1; };
            Tavol::Common::PuzzlePlayerProfile::Install(&w, profile);
            w.With<Tavol::Common::LevelModel>().With<Tavol::Common::GameDataModel>().With<Tavol::Common::TruckModel>();
        });
        // Tables() is evaluated first and installs story "1" on the way, so the vehicles already
        // have their arrival story when SetTables receives them.
        Tavol::Common::TruckFunc::Instance()->SetTables(Tables());
    }
    // The world is released only after the base has torn down, so panels closed there can still
    // reach it. The desktop SDKs come back last.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::current_path(mPreviousCwd, ec);
        UIKitFixture::TearDown();
        world.reset();
        Tavol::Sdk::SdkLayers::UseDesktop();
    }
    bool WithDoor() const override {
        // The base declares this method const, while Source changes the fixture, hence the cast.
        // The override also supplies the garage templates and the avatar texture; a new template
        // these tests open belongs in this list.
        auto* self = const_cast<GaragePanelFixture*>(this);
        using Tavol::Common::TemplateRes;
        for (const std::string* path :
             {&TemplateRes::TRUCK_REFIT_PANEL, &TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL, &TemplateRes::STORY_PANEL,
              &TemplateRes::WRENCH_TOKEN_NOT_ENOUGH_PANEL, &TemplateRes::COMMON_TIP, &TemplateRes::TRUCK_MAIN_PANEL,
              &TemplateRes::TRUCK_HALL_NAVIGATION_PANEL, &TemplateRes::TRUCK_VEHICLES_PANEL, &TemplateRes::TRUCK_PREVIEW_PANLE,
              &TemplateRes::TRUCK_NEW_VEHICLE_LETS_DO_IT_PANEL, &TemplateRes::COMMON_POP_PANEL, &kNewVehicleButton})
            self->Source(*path, UIKitTesting::ReadSource("assets/" + *path));
        self->Source(kMechanicAvatar, UIKitTesting::ReadSource("assets/" + kMechanicAvatar));
        return true;
    }

    // Starts from the plain one-step tables and reworks vehicle 1 only. Its four steps cost 10 +
    // 15 + 5 + 5 = 35 tokens in all, so tests can work out how much to grant. Vehicle 2 keeps its
    // single step at price 1.
    static Tavol::Common::TruckTables Tables() {
        using namespace Tavol::Common;
        TruckTables tables = VehicleTables({{1, "", 0}, {2, "", 0}});
        tables.region.data[1].truckstep = {{1, 2}, {3, 4}};
        auto step = [&](int id, int type, int price, std::vector<std::string> choice, int camMoveType) {
            TruckStepConfigData s;
            s.buildid = id;
            s.type = type;
            s.tokenCount = price;
            s.name = "step_" + std::to_string(id);
            s.stepIconName = "icon_" + std::to_string(id);
            s.choice = std::move(choice);
            s.camMoveType = camMoveType;
            s.relateModel = {"p1"};
            // Writes to vehicle 1 by step id, so step 1 replaces the one VehicleTables made there,
            // and its price goes from 1 to 10.
            tables.step.data[1][id] = s;
        };
        step(1, 2, 10, {}, 0);
        step(2, 5, 15, {"c1", "c2", "c3", "c4", "c5"}, 0);
        step(3, 12, 5, {}, 1);
        step(4, 8, 5, {}, 0);
        tables.step.data[1][2].canMoveCam = true;
        // "c1" is already there from VehicleTables; these four complete the five choices that step
        // 2 names.
        for (const char* c : {"c2", "c3", "c4", "c5"})
            tables.color.data[1][c] = TruckColorConfigData{c, {255, 0, 0}, {255, 0, 0}, c};
        return tables;
    }

    void Grant(int tokens) {
        world->SendCommand(Tavol::Common::IncreasePropCountCommand(1007, tokens, Tavol::Common::PropProduceType::Unknown));
    }
    int Tokens() { return world->SendQuery(Tavol::Common::GetWrenchTokenCountQuery{}); }
    Tavol::Common::TruckModel& Truck() { return world->Model<Tavol::Common::TruckModel>(); }
    // The current vehicle's step record, or null.
    const Tavol::Common::TruckPerStepData* StepRecord(int step) {
        // Null comes from either lookup: the current vehicle has no record yet, or it has none for
        // this step. The pointer refers to the model's own data, so fetch it again after a
        // command.
        const auto* vehicle = Truck().TruckPerVehicleDatasDic.Find(Truck().TruckIndex);
        return vehicle ? vehicle->truckPerStepDatasDic.Find(step) : nullptr;
    }
    int Blocks() { return Tavol::Framework::UIRoot::Instance()->GetCurBlockClickCount(); }
    // One string per recorded call, so size() tells how often an event was tracked.
    std::vector<std::string> Tracked(const std::string& event) const {
        std::vector<std::string> properties;
        for (const std::string& call : sdks->log->CallsOf("ProductAnalytics.Track " + event))
            properties.push_back(call);
        return properties;
    }

    // Invokes the button's onClick directly, without a pointer or hit test, so a covered or
    // blocked button fires as well. The ASSERTs leave only this helper: after a missing node the
    // calling test goes on.
    static void Click(Engine::GameObject& root, const std::string& path) {
        Engine::GameObject* node = root.Find(path);
        ASSERT_NE(node, nullptr) << path;
        auto* button = node->GetComponent<Tavol::Common::ScaleAniBtn>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }
    static std::string TextAt(const Engine::GameObject& root, const std::string& path) {
        Engine::GameObject* node = root.Find(path);
        Engine::Text* text = node ? node->GetComponent<Engine::Text>() : nullptr;
        // A missing node or text gives a marker string instead of a crash, so the comparison in
        // the test fails and shows it.
        return text ? text->GetText() : "<none>";
    }

    std::unique_ptr<World> world;
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks;
    std::filesystem::path mPreviousCwd;
};

}  // namespace GarageTesting
