#pragma once
// The hall's settings, rate-us, feedback, shop and offer panels from their
// real templates in a packed "common.ab", over a small world of the models
// they read, a recorded SDK set and an in-memory player state. Buttons are
// pressed by real taps at their place on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/hall_profile_source.h"
#include "app/user_model.h"
#include "config/global_config_func.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "hall/hall_profile.h"
#include "hall/newbie_pack.h"
#include "hall/nuts_treasure_panel.h"
#include "hall/prop_widgets.h"
#include "hall/setting_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_treasure_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/localization.h"
#include "resources/localization_text.h"
#include "resources/resource_paths.h"
#include "services/player_state_source.h"
#include "services/sdk/sdk_layers.h"
#include "tests/garage/garage_world.h"
#include "tests/puzzle/puzzle_models_fixture.h"
#include "tests/support/recording_sdks.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/ui_kit.h"

namespace SettingsShopTesting {

namespace fs = std::filesystem;
using namespace Tavol::Common;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

class SettingsShopFixture : public UIKitTesting::UIKitFixture {
protected:
    void SetUp() override {
        RegisterHallTypes();
        Tavol::Framework::RegisterLocalizationTextType();
        UIKitFixture::SetUp();
        for (const char* folder : {"fonts", "luban_export", "config"}) {
            std::error_code ec;
            fs::create_directory_symlink(fs::path(TAVOL_BINARY_DIR) / "builtin" / folder, mRoot / "builtin" / folder, ec);
        }
        mPreviousCwd = fs::current_path();
        fs::current_path(mRoot / "builtin");
        Tavol::Framework::Localization::SetSystemLanguageSource([] { return std::string("en"); });
        Tavol::Framework::Localization::LoadLocalLanguageFile(true);
        sdks = Tavol::Sdk::RecordingSdks::Install();
        player = std::make_shared<MemoryPlayerStateSource>();
        PlayerState::Install(player);
        world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) {
            auto profile = std::make_shared<PuzzlePlayerProfile>();
            profile->userGroupIndex = [] { return 1; };
            Tavol::Common::PuzzlePlayerProfile::Install(&w, profile);
            w.With<LevelModel>().With<GameDataModel>().With<UserModel>().With<SettingModel>();
            w.With<NewbieModel>().With<NutsTreasureModel>();
        });
        HallProfile::Install(GameHallProfile());
        // No player group: every global value is its default (five free claims
        // a day, 25 coins each, five hearts), whatever group the device id picks.
        GlobalConfigFunc::SetPlayerGroupSource([] { return 0; });
        // Levels 1..100 exist, so the current level number is not capped below them.
        Level().SetBoardPuzzleGameLevelConfig(PuzzleTest::LevelSetWithIds(PuzzleTest::IdRun(10001, 10100)));
    }
    void TearDown() override {
        std::error_code ec;
        fs::current_path(mPreviousCwd, ec);
        UIKitFixture::TearDown();
        world.reset();
        GlobalConfigFunc::SetPlayerGroupSource({});  // the profile pointed it at this world
        HallProfile::Install({});
        PlayerState::Install(nullptr);
        Tavol::Sdk::SdkLayers::UseDesktop();
        Tavol::Framework::Localization::SetSystemLanguageSource({});
    }
    bool WithDoor() const override {
        auto* self = const_cast<SettingsShopFixture*>(this);
        for (const std::string* path :
             {&TemplateRes::SETTING_PANEL, &TemplateRes::SHOP_PANEL, &TemplateRes::RATE_US_PANEL,
              &TemplateRes::RATE_US_REVIEW_PANEL, &TemplateRes::FEED_BACK_PANEL, &TemplateRes::TERMS_PANEL,
              &TemplateRes::UPDATE_PANEL, &TemplateRes::QUIT_PANEl, &TemplateRes::REMOVE_ADS_PANEL,
              &TemplateRes::NEWBIE_PACK_PANEL, &TemplateRes::NUTS_TREASURE_PANEL, &TemplateRes::COMMON_TIP,
              &TemplateRes::GAIN_REWARD_PANEL})
            self->Source(*path, UIKitTesting::ReadSource("assets/" + *path));
        self->Source("language/en.json", UIKitTesting::ReadSource("assets/language/en.json"));
        // The playing screen stands in as a plain panel: only whether it is open matters here.
        self->Source(TemplateRes::GAMING_PANEL, UIKitTesting::PanelTemplate("GamingStandIn"));
        return true;
    }

    template <class P>
    P* Open(const std::string& path, Tavol::Framework::UIDataPtr data = nullptr, UILevel level = UILevel::Panel) {
        auto* panel = dynamic_cast<P*>(UIKit::OpenPanel(path, level, PanelOpenAction::Scale, "common.ab", data));
        H().StepSeconds(0.6);  // the opening effect has played
        return panel;
    }
    // A real tap at the middle of the node.
    void TapAt(const Engine::GameObject& root, const std::string& path) {
        Engine::GameObject* node = root.Find(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->ActiveInHierarchy()) << path << " is hidden";
        H().Tap(glm::vec2(node->GetTransform().Position()));
    }
    static Engine::GameObject* NodeOf(const Engine::GameObject& root, const std::string& path) { return root.Find(path); }
    static std::string TextOf(const Engine::GameObject& root, const std::string& path) {
        Engine::GameObject* node = root.Find(path);
        Engine::Text* text = node ? node->GetComponent<Engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    static bool Shown(const Engine::GameObject& root, const std::string& path) {
        Engine::GameObject* node = root.Find(path);
        return node && node->ActiveInHierarchy();
    }
    bool IsOpen(const std::string& path) { return UIKit::GetPanel(path) != nullptr; }

    SettingModel& Settings() { return world->Model<SettingModel>(); }
    LevelModel& Level() { return world->Model<LevelModel>(); }
    GameDataModel& Data() { return world->Model<GameDataModel>(); }
    UserModel& User() { return world->Model<UserModel>(); }

    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks;
    std::shared_ptr<MemoryPlayerStateSource> player;
    std::unique_ptr<GarageTesting::World> world;
    fs::path mPreviousCwd;
};

}  // namespace SettingsShopTesting
