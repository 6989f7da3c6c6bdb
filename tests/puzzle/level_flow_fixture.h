/*
 * Runs the real level flow in a test process, with a hand-filled board in place of the puzzle.
 * SetUp prepares process-wide state (bundles, language, player state, ad layer), and StartWith
 * then builds the architecture, the level plan and the fail judge, so it must come before
 * StartLevel and before the accessors that dereference mArchitecture. A loss travels from
 * FillFreeHoles to the judge, through its sendFail hook as a GameFailCommand, and on to the panels
 * that the tests look up by template path. Events come back the same way: added holes and a
 * cleared game change mBoard, which the judge reads by reference. Time passes only through Step
 * and StepSeconds, and TearDown takes the world down in dependency order.
 */
#pragma once
// A world for a level from its start to its end: a panel root, a packed
// "common.ab" with the real templates of the playing screen and of the
// victory, revive and fail panels (and the toast and the reward fly-in), the
// language file, the puzzle's models on a fresh store, a plan of plain levels,
// the desktop ad stand-in, a reward fly-in that listens, and a fail judge
// over a stand-in board whose free holes the test fills. Frames are stepped
// on the harness's clock; nothing sleeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/table_mgr.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/time.h"
#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "framework/timer.h"
#include "garage/panels/prop_count_widget.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/game_fail_judge.h"
#include "puzzle/panels/game_fail_panel.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/panels/game_revive_panel.h"
#include "puzzle/panels/game_victory_panel.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/asset_bundle_packer.h"
#include "resources/load_asset_bundle.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "resources/resources_load.h"
#include "services/ad_sdk.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/report_model.h"
#include "services/server_def.h"
#include "services/revenue_model.h"
#include "services/sdk/sdk_layers.h"
#include "tests/resources/bundle_fixture.h"
#include "tests/support/harness.h"
#include "ui/prop_fly.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"
#include "framework/architecture_locator.h"
#include "tests/support/test_architecture.h"
#include "tests/support/source_files.h"

namespace LevelFlowTest {

namespace fs = std::filesystem;
using Tavol::Common::TemplateRes;
using Tavol::Framework::UIKit;

using Tavol::Testing::ReadSource;

// The level's models with the report and revenue models the level end writes.
inline std::unique_ptr<Tavol::Testing::TestArchitecture> MakeFlowArchitecture(
    std::shared_ptr<Tavol::Common::PuzzlePlayerProfile> profile) {
    // The lambda holds its own shared_ptr to the profile, so the profile stays alive for as long
    // as the registration callback does.
    return std::make_unique<Tavol::Testing::TestArchitecture>([profile](Tavol::Testing::TestArchitecture& a) {
        Tavol::Testing::RegisterPuzzleModels(a, profile);
        a.RegisterModel(std::make_shared<Tavol::Common::ReportModel>());
        a.RegisterModel(std::make_shared<Tavol::Common::RevenueModel>());
    });
}

// The board as the fail judge reads it: plain screws that can always be
// tapped, and a free-hole row the test fills. Added holes arrive through the
// same event a revive sends.
class StandInBoard : public Tavol::Common::IFailBoardState, public Tavol::Common::IReviveBoard {
public:
    // A row counts as full when parked reaches freeHoles. Raising freeHoles alone therefore
    // unblocks the board: 5 of 5 is full, and after two added holes 5 of 7 is not.
    int freeHoles = 5;
    int parked = 0;  // free holes holding a screw

    // One default screw is still uncollected on every call, so the judge never sees a finished
    // board, and nothing frozen, chained or timed is set here that could compete with the
    // free-hole loss.
    std::vector<Tavol::Common::FailNailState> UncollectedNails() const override {
        Tavol::Common::FailNailState nail;
        nail.nailId = "n1";
        return {nail};
    }
    bool IsAllFreeHoleFullFill() const override { return parked >= freeHoles; }
    // The three box answers stay consistent with each other: the box is empty, hence not full, and
    // no parked screw matches it, so a full row cannot be relieved by moving a screw into the box.
    bool CurActiveBoxIsFull() const override { return false; }
    bool CurActiveBoxIsEmpty() const override { return true; }
    bool CheckFreeHoleNailHaveSameColorInCurBox() const override { return false; }
    int FreeHoleCount() const override { return freeHoles; }

    // With no revive nails to hand out, a revive has nothing to thaw or defuse here; its effect on
    // this board is the added holes, which arrive by event.
    std::vector<Tavol::Common::IReviveNail*> UncollectedReviveNails() override { return {}; }
    void ClearAllCord() override {}
    void ClearAllChain() override {}
    void RemoveBoomNailTimer(Tavol::Common::IReviveNail&) override {}
};

class LevelFlowFixture : public BundleTest::BundleFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the paths below are built on mRoot.
        BundleFixture::SetUp();
        Tavol::Common::RegisterLevelEndPanelTypes();
        Tavol::Common::RegisterPropCountWidgetType();
        // The UI root is written as a loose built-in file, while the panel templates further down
        // go to "src" and are packed into a bundle.
        WriteSource(mRoot / "builtin" / "UIRoot.prefab", ReadSource("assets/resources/UIRoot.prefab"));
        std::error_code ec;
        // The error_code overload reports a failed link through ec instead of throwing out of
        // SetUp.
        fs::create_directory_symlink(fs::path(TAVOL_BINARY_DIR) / "builtin" / "fonts", mRoot / "builtin" / "fonts", ec);
        // The global configuration (prices, rewards) is read from the built-in files.
        fs::create_directory_symlink(fs::path(TAVOL_BINARY_DIR) / "builtin" / "config", mRoot / "builtin" / "config", ec);
        // Templates name their fonts relative to the working folder, as the game runs.
        mPreviousCwd = fs::current_path();
        // The working folder belongs to the whole process, which is why the previous one is saved
        // first and put back in TearDown.
        fs::current_path(mRoot / "builtin");
        for (const std::string* path :
             {&TemplateRes::GAMING_PANEL, &TemplateRes::GAME_VICTORY_PANEL, &TemplateRes::GAME_REVIVE_PANEL,
              &TemplateRes::GAME_FAIL_PANEL, &TemplateRes::COMMON_TIP, &TemplateRes::FLY_PROP_ITEM,
              &TemplateRes::LIMIT_TIME_TIP_PANEL, &TemplateRes::ENTER_GAME_ANI_PANEL, &TemplateRes::FX_DESTINATION,
              &TemplateRes::ROLLER_DOOR_PANEL})
            WriteSource(mRoot / "src" / *path, ReadSource("assets/" + *path));
        WriteSource(mRoot / "src" / "language" / "en.json", ReadSource("assets/language/en.json"));
        // Packing and loading must use the same key: the loader is given kKey just below, before
        // the resource system is initialised and the first template is asked for.
        auto report = Tavol::Framework::AssetBundles::PackAssetFolders(mRoot / "src", BuiltinBundles(), BundleTest::kKey);
        ASSERT_TRUE(report.ok) << report.error;
        Tavol::Framework::AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(BundleTest::kKey);
        Tavol::Framework::ResourcesLoad::Instance().Init("Android");
        mHarness = std::make_unique<Tavol::Testing::Harness>();
        // Rendered is virtual and is called from SetUp rather than a constructor, so a derived
        // fixture's override takes effect. Without one, the tests run with no real renderer.
        if (Rendered()) {
            ASSERT_TRUE(mHarness->UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
            mHarness->EnableUi();
        }
        // The panel stack and table are static and outlive a single test, so they are emptied here
        // as well as in TearDown; a leftover panel would be found by the lookups below.
        UIKit::ClearUIPanelStack();
        UIKit::Table().Clear();
        ASSERT_NE(Tavol::Framework::UIRoot::Instance(), nullptr);
        // The language is pinned before the file is loaded, because the tests compare panel texts
        // with the English strings.
        Tavol::Framework::Localization::SetSystemLanguageSource([] { return std::string("en"); });
        Tavol::Framework::Localization::LoadLocalLanguageFile(true);

        // Holes, hammer and toolbox are unlocked from level 1. The ad features wait for level
        // 1000, which the short plans of these tests never reach, so no pop-up, banner or
        // interstitial unlock interferes with the flow.
        mPlayer = std::make_shared<Tavol::Common::MemoryPlayerStateSource>();
        mPlayer->tableUnlockLevels = {{cfg::UnlockType::HOLE, 1},          {cfg::UnlockType::HAMMER, 1},
                                      {cfg::UnlockType::TOOLBOX, 1},       {cfg::UnlockType::REMOVE_AD_POP, 1000},
                                      {cfg::UnlockType::BANNER, 1000},     {cfg::UnlockType::INTERSTITIAL_AD, 1000}};
        Tavol::Common::PlayerState::Install(mPlayer);
        Tavol::Sdk::SdkLayers::UseDesktop();
        // The ad reports go to the game server: keep them on this machine, where nothing listens.
        for (auto endpoint : {Tavol::Net::ServerEndpoint::Outer, Tavol::Net::ServerEndpoint::Inner,
                              Tavol::Net::ServerEndpoint::Art})
            Tavol::Net::ServerDef::SetEndpoint(endpoint, std::string("http://127.0.0.1:9"));
    }
    void TearDown() override {
        // The judge goes first: it was built with references to the architecture and to mBoard,
        // and its hook sends commands through Arch().
        mJudge.reset();
        // Event handles are released while the architecture they were registered with still
        // exists.
        mHandles.clear();
        UIKit::ClearUIPanelStack();
        UIKit::Table().Clear();
        // The time scale is process-wide, so it is set back to normal speed for whatever test runs
        // next.
        Engine::Time::SetTimeScale(1.0f);
        Tavol::Common::Platform::Instance()->OnDestroy();
        mHarness.reset();
        // The locator holds a raw pointer to mArchitecture, so it is cleared before the object
        // behind it is destroyed.
        Tavol::Framework::ArchitectureLocator::Reset();
        mArchitecture.reset();
        Tavol::Framework::Timer::RemoveAll();
        Tavol::Common::PlayerState::Install(nullptr);
        Tavol::Sdk::SdkLayers::UseDesktop();
        for (auto endpoint : {Tavol::Net::ServerEndpoint::Outer, Tavol::Net::ServerEndpoint::Inner,
                              Tavol::Net::ServerEndpoint::Art})
            Tavol::Net::ServerDef::SetEndpoint(endpoint, std::nullopt);
        // The source installed by StartWith serves a generated plan; putting the default back
        // keeps that plan out of later tests.
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        Tavol::Framework::Localization::SetSystemLanguageSource({});
        Tavol::Framework::ResourcesLoad::Instance().Init("Android");
        std::error_code ec;
        // mPreviousCwd is empty if SetUp stopped before saving it. The folder is changed before
        // the base tear-down so that the process no longer stands inside mRoot by then.
        if (!mPreviousCwd.empty()) fs::current_path(mPreviousCwd, ec);
        BundleFixture::TearDown();
    }
    virtual bool Rendered() const { return false; }

    // A gtest ASSERT returns from the function it stands in, so a failed write marks the test as
    // failed and leaves this helper, but the caller carries on.
    static void WriteSource(const fs::path& file, const std::string& bytes) {
        ASSERT_TRUE(Engine::Files::WriteFileAtomic(file, bytes));
    }

    // Levels 1..count play ids 10001..; limits[i] > 0 makes level i + 1 timed.
    void StartWith(int count, int levelNum, std::vector<int> limits = {}) {
        // The plan and the level set are built in one loop because they must agree on ids: level 2
        // is listed as level_id 10002, and its data is stored under the key "10002".
        nlohmann::json plan = nlohmann::json::array();
        Tavol::Common::GameLevelConfig set;
        for (int num = 1; num <= count; ++num) {
            plan.push_back({{"level_num", num}, {"level_id", 10000 + num}, {"difficulty", 0}, {"is_fix_level", 0},
                            {"dd_type", 1}, {"add_dd_after_vic", 0}, {"win_streak_count", 0},
                            {"add_dd_after_win_streak", 0}, {"fail_streak_count", 0},
                            {"minus_dd_after_fail_streak", 0}});
            Tavol::Common::GameChildLevelData level;
            // A short or empty limits list is allowed, and levels beyond its end are untimed. With
            // {0, 40, 0}, num 2 reads limits[1] and gets 40 seconds, while levels 1 and 3 get 0
            // and no limit.
            const int limit = static_cast<size_t>(num - 1) < limits.size() ? limits[num - 1] : 0;
            level.haveTimeLimit = limit > 0;
            level.limitTime = limit;
            set.Set(std::to_string(10000 + num), level);
        }
        const std::string planText = plan.dump();
        Tavol::Common::TableTextSource source;
        // planText is captured by value because the table source lives on after StartWith returns.
        // Just the one difficulty table is replaced; other names are read from the exported
        // tables.
        source.builtin = [planText](const std::string& file) {
            if (file == "tbleveldifficultya") return planText;
            return ReadSource("assets/resources/luban_export/" + file + ".json");
        };
        Tavol::Common::TableMgr::SetTextSource(std::move(source));

        auto profile = std::make_shared<Tavol::Common::PuzzlePlayerProfile>();
        profile->userGroupIndex = [] { return 1; };
        // Some tests call StartWith once per case, so timers of the previous world are dropped
        // before its architecture is replaced.
        Tavol::Framework::Timer::RemoveAll();
        mArchitecture = MakeFlowArchitecture(profile);
        mArchitecture->Start();
        Level().SetBoardPuzzleGameLevelConfig(std::move(set));
        Level().SetLevelNum(levelNum);
        Tavol::Common::RegisterPlayingScreenTypes();
        Tavol::Framework::ArchitectureLocator::Set(mArchitecture.get());
        AddPropFly();
        Tavol::Common::AdSdk::Instance()->Init({});
        // The harness is stepped directly instead of through Step, which would update mJudge. On a
        // repeated StartWith that is still the judge of the previous architecture until the new
        // one is made below.
        H().StepFrames(3);  // the stand-in ad layer starts and loads

        // The judge decides and this hook acts: its verdict becomes the same GameFailCommand that
        // a test can send by hand to skip the board.
        Tavol::Common::GameFailJudge::Hooks hooks;
        hooks.sendFail = [this](Tavol::Common::GameFailType type) {
            Arch().SendCommand(Tavol::Common::GameFailCommand(type));
        };
        hooks.extremeHandlingStartUserSetOnce = [] {};
        mJudge = std::make_unique<Tavol::Common::GameFailJudge>(Arch(), mBoard, mBoard, hooks);
        // A revive reaches the board through this event alone; with a count of 2 the row grows
        // from 5 to 7 and parked is left as it was.
        mHandles.push_back(Arch().RegisterEvent<Tavol::Common::UseAddHolePropEvent>(
            [this](const Tavol::Common::UseAddHolePropEvent& e) { mBoard.freeHoles += e.Count; }));
        // The reset assigns into the same object instead of making a new one, so the judge's
        // references stay valid while the counts return to 5 free holes and 0 parked.
        mHandles.push_back(Arch().RegisterEvent<Tavol::Common::GameClearEvent>(
            [this](const Tavol::Common::GameClearEvent&) { mBoard = StandInBoard{}; }));
    }

    void AddPropFly() {
        Engine::GameObject* layer = Tavol::Framework::UIRoot::Instance()->LevelContainer(Tavol::Framework::UILevel::Tip);
        Tavol::Framework::ArchitectureLocator::Set(mArchitecture.get());  // before it starts listening
        Engine::GameObject* host = Engine::GameObject::Create("PropFly", layer);
        Engine::GameObject* under = Engine::GameObject::Create("AnimationUnder", host);
        Engine::GameObject* on = Engine::GameObject::Create("AnimationOn", host);
        auto* fly = host->AddComponent<Tavol::Common::PropFly>();
        fly->AnimationUnder = under;
        fly->AnimationOn = on;
    }

    // The level start as the garage's play button sends it.
    void StartLevel() {
        Arch().SendCommand(Tavol::Common::GameStartCommand(static_cast<int>(Tavol::Common::EnterGameType::HallPlay),
                                                           static_cast<int>(Tavol::Common::GameMode::Normal)));
        // One frame is enough for the playing screen to be found, and the judge gets its first
        // update in it.
        Step(1);
    }
    // Fills every free hole, then lets the board come to rest.
    void FillFreeHoles() {
        // The judge is told directly that the board is at rest, since no physics runs here to
        // settle it. Callers then step a frame before looking for the revive panel.
        mBoard.parked = mBoard.freeHoles;
        mJudge->OnBoardAtRest();
    }
    // Frames with the judge's per-frame step, as the board runs it.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            H().StepFrame();
            // The judge runs after the frame, so it sees what that frame's events did to the
            // board. The check lets frames be stepped while no judge exists.
            if (mJudge) mJudge->Update();
        }
    }
    // Converts at 60 frames a second; adding 0.5 before the cast rounds to the nearest frame, so
    // 1.5 seconds is 90 frames and 42 seconds is 2520.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Like the three lookups after it, this returns null when no such panel is open, which is how
    // the tests check that one has closed.
    static Tavol::Common::GamingPanel* Screen() {
        return UIKit::GetPanel<Tavol::Common::GamingPanel>(TemplateRes::GAMING_PANEL);
    }
    static Tavol::Common::GameRevivePanel* Revive() {
        return UIKit::GetPanel<Tavol::Common::GameRevivePanel>(TemplateRes::GAME_REVIVE_PANEL);
    }
    static Tavol::Common::GameFailPanel* Fail() {
        return UIKit::GetPanel<Tavol::Common::GameFailPanel>(TemplateRes::GAME_FAIL_PANEL);
    }
    static Tavol::Common::GameVictoryPanel* Victory() {
        return UIKit::GetPanel<Tavol::Common::GameVictoryPanel>(TemplateRes::GAME_VICTORY_PANEL);
    }

    template <typename T>
    std::shared_ptr<std::vector<T>> Record() {
        // The list is shared between the caller and the handler, so either may outlive the other.
        // The handle is kept in mHandles, and recording goes on until it is released or the
        // architecture is replaced.
        auto events = std::make_shared<std::vector<T>>();
        mHandles.push_back(mArchitecture->RegisterEvent<T>([events](const T& e) { events->push_back(e); }));
        return events;
    }

    Tavol::Testing::Harness& H() { return *mHarness; }
    Tavol::Framework::IArchitecture& Arch() { return *mArchitecture; }
    Tavol::Common::LevelModel& Level() { return *mArchitecture->GetModel<Tavol::Common::LevelModel>(); }
    Tavol::Common::GameDataModel& Data() { return *mArchitecture->GetModel<Tavol::Common::GameDataModel>(); }
    Tavol::Common::ReportModel& Report() { return *mArchitecture->GetModel<Tavol::Common::ReportModel>(); }

    std::unique_ptr<Tavol::Testing::Harness> mHarness;
    std::unique_ptr<Tavol::Testing::TestArchitecture> mArchitecture;
    std::shared_ptr<Tavol::Common::MemoryPlayerStateSource> mPlayer;
    // Held by value and never moved: the judge and the event handlers keep pointing at this one
    // object.
    StandInBoard mBoard;
    std::unique_ptr<Tavol::Common::GameFailJudge> mJudge;
    std::vector<Tavol::Framework::UnRegisterHandle> mHandles;
    fs::path mPreviousCwd;
};

}  // namespace LevelFlowTest
