/*
 * Packs real templates into encrypted bundles, starts a headless or rendered harness and runs the
 * playing screen on top of them. SetUp prepares the files, the UI and the player state, but no
 * architecture; a test then calls StartWith to build the models and level tables, and StartLevel
 * to open the screen. Level, Data, Report, Arch and Record dereference the architecture, so they
 * need StartWith first. Record and LinesContaining let a test look at events and log lines
 * afterwards. Much of the state is process-wide, so TearDown puts it back for the next test.
 */
#pragma once
// A world for the playing screen and its in-level panels: a panel root, a
// packed "common.ab" holding the real templates of the playing screen, the
// add-prop, boss, time-limit, splash, toast and reward panels, the language
// file, the puzzle's models on a fresh store, a player group plan the test
// writes, and a level set with the time limits the test asks for. Frames are
// stepped on the harness's clock; nothing sleeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/table_mgr.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/scene/prefab.h"
#include "engine/platform/time.h"
#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "framework/timer.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/asset_bundle_packer.h"
#include "resources/load_asset_bundle.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "resources/resources_load.h"
#include "services/player_state_source.h"
#include "services/report_model.h"
#include "tests/resources/bundle_fixture.h"
#include "tests/support/harness.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"
#include "framework/architecture_locator.h"
#include "tests/support/test_architecture.h"
#include "tests/support/source_files.h"

namespace PlayingScreenTest {

namespace fs = std::filesystem;
using Tavol::Common::AudioRes;
using Tavol::Common::TemplateRes;
using Tavol::Framework::UIKit;

using Tavol::Testing::ReadSource;

// The level's models with the report model the screen writes.
inline std::unique_ptr<Tavol::Testing::TestArchitecture> MakeScreenArchitecture(
    std::shared_ptr<Tavol::Common::PuzzlePlayerProfile> profile) {
    // The profile is captured by value, so the shared pointer stays alive for as long as the
    // architecture keeps this callback.
    return std::make_unique<Tavol::Testing::TestArchitecture>([profile](Tavol::Testing::TestArchitecture& a) {
        Tavol::Testing::RegisterPuzzleModels(a, profile);
        a.RegisterModel(std::make_shared<Tavol::Common::ReportModel>());
    });
}

// One level of the level set.
struct LevelRow {
    int limitSeconds = 0;  // 0: no time limit
    int difficulty = 0;    // above 0: a hard level
};

class PlayingScreenFixture : public BundleTest::BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        WriteSource(mRoot / "builtin" / "UIRoot.prefab", ReadSource("assets/resources/UIRoot.prefab"));
        std::error_code ec;
        fs::create_directory_symlink(fs::path(TAVOL_BINARY_DIR) / "builtin" / "fonts", mRoot / "builtin" / "fonts", ec);
        fs::create_directory_symlink(fs::path(TAVOL_SOURCE_DIR) / "assets" / "resources" / "config",
                                     mRoot / "builtin" / "config", ec);
        // Templates name their fonts relative to the working folder, as the game runs.
        mPreviousCwd = fs::current_path();
        // The working folder belongs to the whole process, so the old one is saved first and
        // restored in TearDown. The fonts and config links made above lie inside the new folder.
        fs::current_path(mRoot / "builtin");
        // Each constant is a path relative both to assets and to the folder being packed, so a
        // template keeps its name inside the bundle. Whatever a test wants to open from the
        // bundles must be written before PackAssetFolders runs.
        for (const std::string* path :
             {&TemplateRes::GAMING_PANEL, &TemplateRes::ADD_PROP_PANEL, &TemplateRes::BOSS_LEVEL_PANEL,
              &TemplateRes::LIMIT_TIME_TIP_PANEL, &TemplateRes::ENTER_GAME_ANI_PANEL, &TemplateRes::COMMON_TIP,
              &TemplateRes::GAIN_REWARD_PANEL})
            WriteSource(mRoot / "src" / *path, ReadSource("assets/" + *path));
        WriteSource(mRoot / "src" / "language" / "en.json", ReadSource("assets/language/en.json"));
        // The garage main panel only as far as "is it open".
        WriteSource(mRoot / "src" / TemplateRes::TRUCK_MAIN_PANEL,
                    R"({"name": "Garage", "rect": {"size": [720, 1280]}, "components": [{"type": "UIPanel"}]})");
        for (const std::string* sound : {&AudioRes::BTN_CLICK, &AudioRes::REFRESH, &AudioRes::LIMIT_TIME_LAST_10,
                                         &AudioRes::BOSS_LEVEL})
            WriteSource(mRoot / "src" / *sound, ReadSource("assets/" + *sound));
        auto report = Tavol::Framework::AssetBundles::PackAssetFolders(mRoot / "src", BuiltinBundles(), BundleTest::kKey);
        // A failed ASSERT leaves SetUp and GoogleTest skips the test body, but TearDown still
        // runs, so it must cope with a harness and an architecture that were never made.
        ASSERT_TRUE(report.ok) << report.error;
        // Loading needs the same key the bundles were just packed with.
        Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(BundleTest::kKey);
        Tavol::Framework::ResourcesLoad::Instance().Init("Android");
        mHarness = std::make_unique<Tavol::Testing::Harness>();
        // SetUp runs on the fully constructed object, so an override of Rendered in a derived
        // fixture is the one called here.
        if (Rendered()) {
            ASSERT_TRUE(mHarness->UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
            mHarness->EnableUi();
        }
        // The panel stack and table are static and outlive a test, so they are emptied here as
        // well as in TearDown.
        UIKit::ClearUIPanelStack();
        UIKit::Table().Clear();
        ASSERT_NE(Tavol::Framework::UIRoot::Instance(), nullptr);
        // The language is pinned before the file is loaded, because en.json is the only language
        // file written above; the machine's own language must not decide.
        Tavol::Framework::Localization::SetSystemLanguageSource([] { return std::string("en"); });
        Tavol::Framework::Localization::LoadLocalLanguageFile(true);

        mPlayer = std::make_shared<Tavol::Common::MemoryPlayerStateSource>();
        // Hole, hammer and toolbox are unlocked from level 1 on, while 1000 lies far beyond the
        // level numbers a short level set reaches. Tests can change the entries through mPlayer,
        // which stays shared with the installed source.
        mPlayer->tableUnlockLevels = {{cfg::UnlockType::HOLE, 1},
                                      {cfg::UnlockType::HAMMER, 1},
                                      {cfg::UnlockType::TOOLBOX, 1},
                                      {cfg::UnlockType::REMOVE_AD_POP, 1000}};
        Tavol::Common::PlayerState::Install(mPlayer);
        // The view is copied into a string, since it need not outlive the call. The sink comes
        // last in SetUp, so mLines holds nothing logged during the preparation above.
        mLogSink = Engine::AddLogSink([this](Engine::LogLevel, std::string_view line) { mLines.emplace_back(line); });
    }
    void TearDown() override {
        // The sink writes into this fixture, so it goes first; lines logged by the rest of the
        // teardown are not collected.
        Engine::RemoveLogSink(mLogSink);
        mHandles.clear();
        UIKit::ClearUIPanelStack();
        UIKit::Table().Clear();
        Engine::Time::SetTimeScale(1.0f);
        mHarness.reset();
        // The locator was given a bare pointer, so it has to let go before the architecture is
        // destroyed on the next line.
        Tavol::Framework::ArchitectureLocator::Reset();
        mArchitecture.reset();
        Tavol::Framework::Timer::RemoveAll();
        Tavol::Common::PlayerState::Install(nullptr);
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        Tavol::Framework::Localization::SetSystemLanguageSource({});
        Tavol::Framework::ResourcesLoad::Instance().Init("Android");
        std::error_code ec;
        // The path is empty if SetUp stopped before saving it. The process leaves the test's
        // folder before the base fixture takes down its own part.
        if (!mPreviousCwd.empty()) fs::current_path(mPreviousCwd, ec);
        BundleFixture::TearDown();
    }
    virtual bool Rendered() const { return false; }

    // ASSERT returns only from this helper: a failed write marks the test as failed, but the
    // caller carries on with its next line.
    static void WriteSource(const fs::path& file, const std::string& bytes) {
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(file, bytes));
    }

    // Levels 1..n play ids 10001..; the plan marks hard levels.
    void StartWith(const std::vector<LevelRow>& levels, int levelNum = 1) {
        // The plan row and the level data must agree on the id. For {{0, 0}, {90, 1}} level 1
        // becomes id 10001 without a limit, and level 2 becomes id 10002 with 90 seconds and
        // difficulty 1, stored in the set under "10002".
        nlohmann::json plan = nlohmann::json::array();
        Tavol::Common::GameLevelConfig set;
        for (size_t i = 0; i < levels.size(); ++i) {
            const int num = static_cast<int>(i) + 1;
            plan.push_back({{"level_num", num}, {"level_id", 10000 + num}, {"difficulty", levels[i].difficulty},
                            {"is_fix_level", 0}, {"dd_type", 1}, {"add_dd_after_vic", 0}, {"win_streak_count", 0},
                            {"add_dd_after_win_streak", 0}, {"fail_streak_count", 0},
                            {"minus_dd_after_fail_streak", 0}});
            Tavol::Common::GameChildLevelData level;
            level.haveTimeLimit = levels[i].limitSeconds > 0;
            level.limitTime = levels[i].limitSeconds;
            set.Set(std::to_string(10000 + num), level);
        }
        const std::string planText = plan.dump();
        Tavol::Common::TableTextSource source;
        // Only the difficulty plan is replaced; every other table comes from the real export. The
        // text is captured by value because the source is used long after this function has
        // returned.
        source.builtin = [planText](const std::string& file) {
            if (file == "tbleveldifficultya") return planText;
            return ReadSource("assets/resources/luban_export/" + file + ".json");
        };
        Tavol::Common::TableMgr::SetTextSource(std::move(source));

        auto profile = std::make_shared<Tavol::Common::PuzzlePlayerProfile>();
        // Fixed answers keep the outcome independent of the day and of earlier launches; the
        // shared config is a null pointer, meaning there is none.
        profile->userGroupIndex = [] { return 1; };
        profile->dayCount = [] { return 1; };
        profile->launchGameNum = [] { return 1; };
        profile->boardPuzzleCommonConfig = [] { return std::shared_ptr<const Tavol::Common::BoardPuzzleCommonConfig>(); };
        // Timers are global, so leftovers are dropped before the new models start and may add
        // their own.
        Tavol::Framework::Timer::RemoveAll();
        mArchitecture = MakeScreenArchitecture(profile);
        mArchitecture->Start();
        Level().SetBoardPuzzleGameLevelConfig(std::move(set));
        Level().SetLevelNum(levelNum);
        Tavol::Framework::ArchitectureLocator::Set(mArchitecture.get());
        Tavol::Common::RegisterPlayingScreenTypes();
    }

    // The level start as the garage's play button sends it.
    Tavol::Common::GamingPanel* StartLevel() {
        Arch().SendCommand(Tavol::Common::GameStartCommand(static_cast<int>(Tavol::Common::EnterGameType::HallPlay),
                                                           static_cast<int>(Tavol::Common::GameMode::Normal)));
        // The command alone is not relied on to show the screen; one frame is stepped before the
        // lookup. The result is null if the panel did not open, so tests should check it.
        H().StepFrame();
        return Screen();
    }
    static Tavol::Common::GamingPanel* Screen() {
        return UIKit::GetPanel<Tavol::Common::GamingPanel>(TemplateRes::GAMING_PANEL);
    }
    static bool IsOpen(const std::string& path) { return UIKit::GetPanel(path) != nullptr; }

    // Collects copies of every T sent from this call on. The handler and the caller share the
    // vector, and the handle stays in mHandles until TearDown, so the registration lasts for the
    // whole test.
    template <typename T>
    std::shared_ptr<std::vector<T>> Record() {
        auto events = std::make_shared<std::vector<T>>();
        mHandles.push_back(mArchitecture->RegisterEvent<T>([events](const T& e) { events->push_back(e); }));
        return events;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int LinesContaining(const std::string& part) const {
        int n = 0;
        for (const std::string& l : mLines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    Tavol::Testing::Harness& H() { return *mHarness; }
    Tavol::Framework::IArchitecture& Arch() { return *mArchitecture; }
    // The reference points into the current architecture, so it must be fetched again after
    // another StartWith.
    Tavol::Common::LevelModel& Level() { return *mArchitecture->GetModel<Tavol::Common::LevelModel>(); }
    Tavol::Common::GameDataModel& Data() { return *mArchitecture->GetModel<Tavol::Common::GameDataModel>(); }
    Tavol::Common::ReportModel& Report() { return *mArchitecture->GetModel<Tavol::Common::ReportModel>(); }

    std::unique_ptr<Tavol::Testing::Harness> mHarness;
    std::unique_ptr<Tavol::Testing::TestArchitecture> mArchitecture;
    std::shared_ptr<Tavol::Common::MemoryPlayerStateSource> mPlayer;
    std::vector<Tavol::Framework::UnRegisterHandle> mHandles;
    std::vector<std::string> mLines;
    int mLogSink = 0;
    fs::path mPreviousCwd;
};

}  // namespace PlayingScreenTest
