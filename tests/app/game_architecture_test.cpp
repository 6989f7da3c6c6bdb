// The game's architecture: what it registers and in which order, when each
// part initialises, what every model keeps in the store across starts, and
// the puzzle's view of the player.
#include "app/game_architecture.h"

#include "app/device_plan_queries.h"
#include "app/hall_storage_model.h"
#include "app/user_model.h"
#include "services/config_controller.h"
#include "engine/scene/app.h"
#include "config/config_model.h"
#include "config/config_utillity.h"
#include "config/global_config_func.h"
#include "config/table_mgr.h"
#include "framework/file_utillity.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_model.h"
#include "hall/guide_model.h"
#include "hall/nuts_pass_pop_panels.h"
#include "hall/setting_model.h"
#include "liveops/free_pack_model.h"
#include "liveops/newbie_model.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_model.h"
#include "liveops/win_streak_commands.h"
#include "liveops/win_streak_model.h"
#include "puzzle/difficulty/dynamic_diff_func.h"
#include "puzzle/difficulty/dynamic_diff_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_report_commands.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/sprite_utility.h"
#include "services/platform.h"
#include "services/report_model.h"
#include "services/revenue_model.h"
#include "tests/support/recording_sdks.h"
#include "services/sdk/sdk_layers.h"
#include "services/web_common_controller.h"
#include "ui/widgets/anim_effect_utility.h"

#include "tests/config/config_files_fixture.h"
#include "tests/framework/log_capture.h"

#include <gtest/gtest.h>

#include "engine/platform/clock.h"
#include "engine/platform/http.h"
#include "engine/platform/kv_store.h"
#include "framework/work_queue.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using namespace Tavol::Common;
using Tavol::Framework::IArchitecture;
using Tavol::Framework::IController;
using Tavol::Framework::IModel;

// The names of everything the game may register, by registration key.
const std::map<std::type_index, std::string>& KnownNames() {
    // The table is built once, on the first call. The macro takes the key and the text from the
    // same token, so the two cannot drift apart. TimeUtility and SpriteUtility are written out by
    // hand because their types need a namespace here, and the macro would print
    // "Tavol::Framework::TimeUtility", which would not match the plain name the order test
    // expects.
    static const std::map<std::type_index, std::string> names = {
#define TAVOL_NAME(type) {std::type_index(typeid(type)), #type}
        TAVOL_NAME(ConfigModel),       TAVOL_NAME(LevelModel),        TAVOL_NAME(GameDataModel),
        TAVOL_NAME(UserModel),         TAVOL_NAME(RevenueModel),      TAVOL_NAME(ReportModel),
        TAVOL_NAME(SettingModel),      TAVOL_NAME(NewbieModel),       TAVOL_NAME(WinStreakModel),
        TAVOL_NAME(NutsTreasureModel), TAVOL_NAME(NutsPassModel),     TAVOL_NAME(FreePackModel),
        TAVOL_NAME(TruckModel),        TAVOL_NAME(GuideModel),        TAVOL_NAME(DynamicDiffModel),
        TAVOL_NAME(HallStorageModel),  TAVOL_NAME(StorageUtility),    TAVOL_NAME(ConfigUtillity),
        TAVOL_NAME(FileUtillity),      TAVOL_NAME(AnimEffectUtility),
        TAVOL_NAME(ConfigController),  TAVOL_NAME(WebCommonController),
        {std::type_index(typeid(Tavol::Framework::TimeUtility)), "TimeUtility"},
        {std::type_index(typeid(Tavol::Framework::SpriteUtility)), "SpriteUtility"},
#undef TAVOL_NAME
    };
    return names;
}

// A key missing from the table does not throw: it yields "unknown " plus the compiler's type name,
// so an unlisted registration turns up as a readable difference in the trace. A newly registered
// part therefore needs an entry in the table before its name can be compared.
std::string NameOf(std::type_index key) {
    auto found = KnownNames().find(key);
    return found == KnownNames().end() ? std::string("unknown ") + key.name() : found->second;
}

// The game's architecture built fresh for one test over the current store,
// with every registration and every initialisation written to a trace.
class RecordedGame final : public GameArchitecture {
public:
    // One list for registrations and initialisations alike, so their relative order can be
    // compared as a single sequence. The recorders keep a reference to it.
    std::vector<std::string> trace;
    // Whether every model and every utility could be looked up while each
    // controller initialised.
    std::vector<bool> controllerSawEverything;

    // Both steps run on the finished object, so virtual registration calls reach the overrides
    // below; from a base constructor they would not. Returning the object lets Restart hand it
    // straight to a test.
    RecordedGame& Start() {
        Init();
        InitPending();
        return *this;
    }

protected:
    // Only the IModel the base initialises is swapped for a recorder. The key and the owner go on
    // unchanged, so a lookup by type still answers the real model and not the wrapper.
    void DoRegisterModel(std::type_index key, std::shared_ptr<void> owner, IModel& model) override {
        trace.push_back("register " + NameOf(key));
        mModelRecorders.push_back(std::make_unique<ModelInitRecorder>(model, NameOf(key), trace));
        ArchitectureBase::DoRegisterModel(key, std::move(owner), *mModelRecorders.back());
    }
    // Utilities get no recorder, so the trace holds their registration alone and the expected list
    // has no "init" entry for them.
    void DoRegisterUtility(std::type_index key, std::shared_ptr<void> owner) override {
        trace.push_back("register " + NameOf(key));
        ArchitectureBase::DoRegisterUtility(key, std::move(owner));
    }
    // A controller arrives without a key, so its name comes from its dynamic type. That has to be
    // read before the pointer is moved into the recorder. The "register" entry is written before
    // the base is called because the base initialises the controller during that very call.
    void DoRegisterController(std::shared_ptr<IController> controller) override {
        const std::string name = NameOf(std::type_index(typeid(*controller)));
        trace.push_back("register " + name);
        ArchitectureBase::DoRegisterController(
            std::make_shared<ControllerInitRecorder>(std::move(controller), name, *this));
    }

private:
    // Stands between the architecture and a model. It refers to the model without owning it, as
    // the owner handed to the base keeps the model alive.
    struct ModelInitRecorder final : IModel {
        ModelInitRecorder(IModel& inner, std::string name, std::vector<std::string>& trace)
            : mInner(inner), mName(std::move(name)), mTrace(trace) {}
        // The entry is written before the real Init runs, so the trace shows the order in which
        // initialisations begin, even if one of them reaches into another part.
        void Init() override {
            mTrace.push_back("init " + mName);
            mInner.Init();
        }
        // Both architecture calls pass through to the real model. If the recorder kept the pointer
        // to itself, the model would have no architecture to work with during Init.
        IArchitecture* GetArchitecture() const override { return mInner.GetArchitecture(); }
        void SetArchitecture(IArchitecture* architecture) override { mInner.SetArchitecture(architecture); }

        IModel& mInner;
        std::string mName;
        std::vector<std::string>& mTrace;
    };
    // Unlike the model recorder this one owns what it wraps: the base is given only the recorder,
    // so without the shared pointer the real controller would be destroyed as soon as registration
    // returned.
    struct ControllerInitRecorder final : IController {
        ControllerInitRecorder(std::shared_ptr<IController> inner, std::string name, RecordedGame& game)
            : mInner(std::move(inner)), mName(std::move(name)), mGame(game) {}
        // What is visible gets sampled before the real Init, so the answer describes the state the
        // controller finds on entry and not something its own Init might have added.
        void Init() override {
            mGame.trace.push_back("init " + mName);
            mGame.controllerSawEverything.push_back(mGame.EverythingVisible());
            mInner->Init();
        }
        IArchitecture* GetArchitecture() const override { return mInner->GetArchitecture(); }
        void SetArchitecture(IArchitecture* architecture) override { mInner->SetArchitecture(architecture); }

        std::shared_ptr<IController> mInner;
        std::string mName;
        RecordedGame& mGame;
    };

    // A lookup counts as successful when it gives a non-null pointer, and the chain stops at the
    // first miss. It names the 16 models and 6 utilities by hand, so a new part has to be added
    // here, in the name table and in the order test's lists.
    bool EverythingVisible() const {
        return GetModel<ConfigModel>() && GetModel<LevelModel>() && GetModel<GameDataModel>() &&
               GetModel<UserModel>() && GetModel<RevenueModel>() && GetModel<ReportModel>() &&
               GetModel<SettingModel>() && GetModel<NewbieModel>() && GetModel<WinStreakModel>() &&
               GetModel<NutsTreasureModel>() && GetModel<NutsPassModel>() && GetModel<FreePackModel>() &&
               GetModel<TruckModel>() && GetModel<GuideModel>() && GetModel<DynamicDiffModel>() &&
               GetModel<HallStorageModel>() && GetUtility<StorageUtility>() && GetUtility<ConfigUtillity>() &&
               GetUtility<FileUtillity>() && GetUtility<Tavol::Framework::TimeUtility>() &&
               GetUtility<AnimEffectUtility>() && GetUtility<Tavol::Framework::SpriteUtility>();
    }

    // Held through unique pointers because the base keeps references to the recorders. When the
    // vector grows only the pointers move, while the recorders stay at their addresses.
    std::vector<std::unique_ptr<ModelInitRecorder>> mModelRecorders;
};

// Gives each test a store file, a hand-set clock and recording SDKs, but starts no game. Tests
// call Restart themselves, which leaves room to put values into the store beforehand, as the
// broken-blob test does.
class GameArchitectureTest : public ConfigTest::ConfigFolders {
protected:
    // The tests count on built-in config content they never write themselves, such as story 10001
    // and the box colours read with (1, 1).
    bool UsesOwnBuiltinFolder() const override { return false; }
    // The base goes first because the store opened at the end lives in the folder that
    // Persistent() names. The clock and the SDKs are in place before any test can start a game.
    void SetUp() override {
        ConfigFolders::SetUp();
        // The clock in use is remembered before it is replaced. The engine holds a plain pointer,
        // so TearDown has to put this one back before mClock is destroyed with the fixture.
        mPreviousClock = &Engine::GetClock();
        mClock.SetUtcMillis(1'767'268'800'000);  // a Thursday, 2026-01-01 12:00 UTC
        Engine::SetClock(&mClock);
        // This setting is static and outlives a test, so it is set explicitly here and does not
        // depend on what ran earlier in the process.
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        mSdks = Tavol::Sdk::RecordingSdks::Install();
        mSdks->bridge->deviceIds = {"device-123"};  // group 3, plan 2, plan2 1
        OpenStore();
    }
    // The game goes first, while the SDKs, clock and store it ran with are still installed. The
    // remaining steps put process-wide settings back, because the next test in the same process
    // would otherwise inherit them, including a pointer to a clock that no longer exists.
    void TearDown() override {
        mGame.reset();
        Tavol::Sdk::SdkLayers::UseDesktop();
        UserModel::SetPlatform(UserModel::DefaultPlatform());
        GlobalConfigFunc::SetPlayerGroupSource(nullptr);
        Engine::SetClock(mPreviousClock);
        ConfigFolders::TearDown();
    }

    // The device's store file, opened afresh as a new process would.
    void OpenStore() {
        // The old store is given up in a call of its own. In a single call the argument would be
        // evaluated first, and the same file would be opened while the previous store still held
        // it.
        Engine::SetPrefs(nullptr);
        Engine::SetPrefs(Engine::KeyValueStore::Open(Persistent() / "prefs.db"));
    }
    // One start of the game: the previous run's architecture goes, the store
    // is closed and reopened, and a new architecture starts over it.
    RecordedGame& Restart() {
        // The old game is destroyed before its store is replaced. Leaving that to the assignment
        // below would build the new architecture while the old one was still alive, since
        // make_unique runs before the old pointer is released.
        mGame.reset();
        OpenStore();
        mGame = std::make_unique<RecordedGame>();
        // The reference is good until the next Restart or TearDown, either of which destroys the
        // game. After a second Restart, a test must not touch the first game or any model
        // reference taken from it.
        return mGame->Start();
    }

    // Nothing in these tests moves this clock after SetUp, so times taken at different moments of
    // a test can be compared for exact equality.
    Engine::ManualClock mClock;
    Engine::Clock* mPreviousClock = nullptr;
    std::shared_ptr<Tavol::Sdk::RecordingSdks> mSdks;
    // Empty until the first Restart, and holds one run at a time.
    std::unique_ptr<RecordedGame> mGame;
};

// Comparing the whole trace catches a missing, extra or swapped entry anywhere. It comes to 42
// entries: 22 registrations of models and utilities, 4 for the two controllers, and 16 model
// initialisations.
TEST_F(GameArchitectureTest, RegistersInTheFixedOrderAndInitialisesControllersBeforeAnyModel) {
    RecordedGame& game = Restart();
    // This list serves twice, for the registrations at the start and the initialisations at the
    // end, because models initialise in the order they were registered.
    const std::vector<std::string> models = {
        "ConfigModel",    "LevelModel",        "GameDataModel", "UserModel",     "RevenueModel",  "ReportModel",
        "SettingModel",   "NewbieModel",       "WinStreakModel", "NutsTreasureModel", "NutsPassModel",
        "FreePackModel",  "TruckModel",        "GuideModel",    "DynamicDiffModel", "HallStorageModel"};
    const std::vector<std::string> utilities = {"StorageUtility", "ConfigUtillity",    "FileUtillity",
                                                "TimeUtility",    "AnimEffectUtility", "SpriteUtility"};
    std::vector<std::string> expected;
    for (const auto& model : models) expected.push_back("register " + model);
    for (const auto& utility : utilities) expected.push_back("register " + utility);
    // Each controller initialises within its own registration, so the first has finished starting
    // before the second is even registered. The models wait until both are done.
    expected.insert(expected.end(), {"register ConfigController", "init ConfigController",
                                     "register WebCommonController", "init WebCommonController"});
    for (const auto& model : models) expected.push_back("init " + model);
    EXPECT_EQ(game.trace, expected);
    // Each controller, as it initialised, could already reach every model
    // and utility (none of the models had initialised yet, as the trace shows).
    EXPECT_EQ(game.controllerSawEverything, (std::vector<bool>{true, true}));
    // The game registers no system, and the lookup answers null for it.
    EXPECT_EQ(game.GetSystem<Tavol::Framework::AbstractSystem>(), nullptr);
}

TEST_F(GameArchitectureTest, ControllersListenToTheirEventsFromTheStart) {
    RecordedGame& game = Restart();
    // The requests are queued on the frame loop of a running app; no frame
    // runs here, so nothing leaves the machine.
    Engine::App app;
    // Each event is handled: the server requests go onto the work queue, the
    // config file's fetch straight to the HTTP client. An event nobody
    // listens to would leave both as they were.
    Tavol::Framework::WorkQueue& queue = *Tavol::Framework::WorkQueue::Instance();
    Engine::HttpClient& http = Engine::HttpClient::Shared();
    // The two numbers are how much the event should add to the work queue and to the HTTP client's
    // active requests, not the totals afterwards.
    struct Case {
        const char* name;
        std::function<void()> send;
        size_t queued;
        size_t fetches;
    };
    const Case cases[] = {
        {"version map", [&] { game.SendEvent(WebGetVersionConfigEvent{}); }, 1, 0},
        {"client config", [&] { game.SendEvent(WebGetClientConfigEvent{}); }, 1, 0},
        {"one config file", [&] { game.SendEvent(WebGetConfigEvent{"bramelo", "tbunlocka", "1.0.4", "", "", ""}); },
         0, 1},
        {"guest login", [&] { game.SendEvent(WebUserLoginEvent{}); }, 1, 0},
    };
    // The cases share one queue and one client, so they build on each other and their order shows
    // in the totals, though not in the differences checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken afresh for each case, because no frame drains the queue. The version map raises
        // the count by one, and the client config must then raise it by one more from there,
        // whatever the queue held at the start.
        const size_t queuedBefore = queue.Count(), fetchesBefore = http.ActiveCount();
        ASSERT_NO_THROW(c.send());
        EXPECT_EQ(queue.Count() - queuedBefore, c.queued);
        EXPECT_EQ(http.ActiveCount() - fetchesBefore, c.fetches);
    }
    // The queue belongs to the process, not to this game. Requests left in it would still be there
    // when a later test runs.
    queue.Clear();
}

// A story or role file downloaded during the run reloads both dialogue files.
TEST_F(GameArchitectureTest, DownloadedStoryFilesApplyAtOnce) {
    // The game itself is not needed here, only what its start installs: the appliers the
    // controller calls after a download.
    Restart();
    const ConfigLayerAppliers& appliers = ConfigController::LayerAppliers();
    // The applier must have been set by the game's start, as the test calls it directly in place
    // of a real download.
    ASSERT_TRUE(appliers.story);
    StoryFunc& stories = StoryFunc::instance();
    // The story holder is a singleton and may still carry what an earlier test loaded, so it reads
    // its files again before the starting state is checked.
    stories.RefreshConfigData();
    // These two checks fix the starting point: 10001 is there and 900 is not. Without them the
    // later results could be true from the outset and prove nothing.
    ASSERT_TRUE(stories.IsStoryPlayable("10001"));
    ASSERT_FALSE(stories.IsHaveStoryId("900"));

    // The whole version record is loaded and a single entry changed, so the versions of the other
    // configs stay as they were when it is saved again.
    VersionConfig recorded = ConfigUtillity::LoadVersionConfig();
    recorded.brameloConfigs.Set("story", "9.0.0");
    // The downloaded file holds story 900 and nothing else. That 10001 is gone afterwards shows
    // that a download replaces the built-in stories and is not merged into them.
    ASSERT_TRUE(ConfigUtillity::SaveConfig("brameloConfigs/story",
                                           R"({"version":"9.0.0","data":{"900":{"id":"900","storyData":[["1","1","k"]]}}})"));
    // The file and its recorded version are both written before the applier runs, since the choice
    // between downloaded and built-in data goes by version.
    ASSERT_TRUE(ConfigUtillity::SaveConfig("configVersion", Tavol::Framework::JsonUtils::ToJson(recorded)));
    appliers.story();
    EXPECT_TRUE(stories.IsStoryPlayable("900"));
    EXPECT_FALSE(stories.IsHaveStoryId("10001"));

    // Only the file is removed, while the record still says 9.0.0. The built-in stories return all
    // the same, so a recorded version without its file does not block them. This also leaves the
    // singleton with its built-in data.
    std::filesystem::remove(ConfigUtillity::DownloadedPath("story"));
    appliers.story();
    EXPECT_TRUE(stories.IsStoryPlayable("10001"));
}

// A box-colour or heart-loss file downloaded during the run is read again at
// once, by the version rule, as the level file is.
TEST_F(GameArchitectureTest, DownloadedBoxColourAndHeartLossFilesApplyAtOnce) {
    Restart();
    const ConfigLayerAppliers& appliers = ConfigController::LayerAppliers();
    ASSERT_TRUE(appliers.boxColor);
    ASSERT_TRUE(appliers.ddHeart);
    DynamicDiffFunc& diff = DynamicDiffFunc::instance();
    // Kept as a copy of the built-in answer, to be compared with what comes back once the download
    // is gone.
    const std::optional<std::vector<int>> builtinColours = diff.GetBoxColorList(1, 1);
    // Without this check the last comparison could pass with two empty results and show nothing.
    ASSERT_TRUE(builtinColours.has_value());
    const std::optional<DDHeartData> builtinHeart = diff.GetDDHeartDataByDay(1, 1);
    // The value is dereferenced at the end of the test, so it has to be present from here on.
    ASSERT_TRUE(builtinHeart.has_value());

    // What the controller leaves after the downloads: the files and their
    // recorded versions, newer than the built-in ones.
    VersionConfig recorded = ConfigUtillity::LoadVersionConfig();
    // Both entries go into the same record, which is then saved once for the two files.
    recorded.brameloConfigs.Set("BoxColor1", "9.0.0");
    recorded.brameloConfigs.Set("DDHeart1", "9.0.0");
    // Three equal colours make a list that is easy to tell apart. The key "1" under data is the
    // entry that GetBoxColorList(1, 1) must find.
    ASSERT_TRUE(ConfigUtillity::SaveConfig("brameloConfigs/BoxColor1",
                                           R"({"version":"9.0.0","data":{"1":{"colorList":[2,2,2]}}})"));
    // The checks below look at triggerCount, which is 4 here. The other fields make the entry
    // complete.
    ASSERT_TRUE(ConfigUtillity::SaveConfig(
        "brameloConfigs/DDHeart1",
        R"({"version":"9.0.0","data":{"1":{"todayPassLevelCount":9,"triggerHeartCountList":[2],"triggerCount":4,)"
        R"("normalMinus":-3,"hardMinus":-4,"superHandMinus":-5}}})"));
    ASSERT_TRUE(ConfigUtillity::SaveConfig("configVersion", Tavol::Framework::JsonUtils::ToJson(recorded)));

    // These appliers are told which config came down, whereas the story applier takes no name and
    // reloads its files together.
    appliers.boxColor("BoxColor1");
    appliers.ddHeart("DDHeart1");
    EXPECT_EQ(diff.GetBoxColorList(1, 1), (std::vector<int>{2, 2, 2}));
    // Checked with an assertion because the next line dereferences the result, and an empty
    // optional must not be dereferenced.
    ASSERT_TRUE(diff.GetDDHeartDataByDay(1, 1).has_value());
    EXPECT_EQ(diff.GetDDHeartDataByDay(1, 1)->triggerCount, 4);

    // Without the downloads the built-in files come back (and the holder is
    // left as the other tests expect it).
    std::filesystem::remove(ConfigUtillity::DownloadedPath("BoxColor1"));
    // As in the story test, the files go while the recorded versions stay, and calling the
    // appliers again is what makes the holder fall back to the built-in data.
    std::filesystem::remove(ConfigUtillity::DownloadedPath("DDHeart1"));
    appliers.boxColor("BoxColor1");
    appliers.ddHeart("DDHeart1");
    EXPECT_EQ(diff.GetBoxColorList(1, 1), builtinColours);
    EXPECT_EQ(diff.GetDDHeartDataByDay(1, 1)->triggerCount, builtinHeart->triggerCount);
}

// A level file that came down during the run replaces the levels in use only
// when every level in it can be played: one whose level 1 has no box would
// hold the player at a level that can never be won.
TEST_F(GameArchitectureTest, ALevelFileDownloadedDuringTheRunAppliesOnlyWhenEveryLevelCanBePlayed) {
    // The applier gets the file's text directly, so this test writes the version record to disk
    // but no level file.
    RecordedGame& game = Restart();
    const ConfigLayerAppliers& appliers = ConfigController::LayerAppliers();
    ASSERT_TRUE(appliers.levelFile);
    // The model belongs to the running game. The applier changes it in place, so the same pointer
    // shows the result after each call.
    LevelModel* level = game.GetModel<LevelModel>();
    ASSERT_NE(level, nullptr);
    VersionConfig recorded = ConfigUtillity::LoadVersionConfig();
    recorded.brameloConfigs.Set("boardLevelConfig", "999.0.0");
    ASSERT_TRUE(ConfigUtillity::SaveConfig("configVersion", Tavol::Framework::JsonUtils::ToJson(recorded)));

    // Capturing has to begin before the applier runs, because the reason for a refusal is reported
    // in the log and not as a return value.
    Tavol::Testing::LogCapture log;
    // Level 10001 has a nail and a collect chain but no gameNailBoxData, which is the single thing
    // the accepted file further down adds.
    appliers.levelFile("boardLevelConfig",
                       R"({"data":{"10001":{"allUnderNailData":[{"nailId":"a","localPos":{}}],"nailCollectChain":["-1_0"]}}})");
    // No level config was in place before, and a refused file leaves it that way: the model is not
    // handed a partly usable set.
    EXPECT_FALSE(level->GetBoardPuzzleGameLevelConfig().has_value());
    EXPECT_TRUE(log.Contains(
        "the downloaded level file is not applied (1 level cannot be played; level 10001: the level has no box)"));
    EXPECT_TRUE(ConfigUtillity::IsDownloadRefused("boardLevelConfig")) << "analytics keep the version in memory";

    // The same level, now with one box that has one hole. It is accepted although a file of this
    // name was refused a moment ago, so a refusal concerns the file that came down and does not
    // shut out later ones.
    appliers.levelFile("boardLevelConfig", R"({"data":{"10001":{"allUnderNailData":[{"nailId":"a","localPos":{}}],)"
                                           R"("gameNailBoxData":[{"allNailHole":[0]}],"nailCollectChain":["-1_0"]}}})");
    // Guards the dereference below. The size of 1 matches the single level in the text.
    ASSERT_TRUE(level->GetBoardPuzzleGameLevelConfig().has_value());
    EXPECT_EQ(level->GetBoardPuzzleGameLevelConfig()->Size(), 1u);
}

// The delivery of bought goods is process-wide; once the architecture that
// installed it goes, a purchase reaching a controller finds none (logged)
// instead of reaching into the freed game.
TEST_F(GameArchitectureTest, AGoneArchitectureTakesItsDeliveryOfGoodsWithIt) {
    Restart();
    // The start installed the delivery, and destroying the game must take it away again.
    // Everything after this line runs without an architecture.
    mGame.reset();
    // Declared before the sink that writes into it, as the sink holds a reference and the list has
    // to outlive it.
    std::vector<std::string> lines;
    const int sink = Engine::AddLogSink([&lines](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    // Built on its own and never registered, so any delivery it finds can only come from
    // process-wide state.
    WebCommonController controller;
    Tavol::Net::OrderResult result;
    result.productid = "bramelo_coins_1";
    result.transactionid = "t-1";
    controller.onClientDeliver(result, std::nullopt);
    // The sink is removed as soon as the call is over. Left in place, it would keep writing to a
    // local list after the test had returned.
    Engine::RemoveLogSink(sink);
    // A matching part of any line is enough, so other log output and changes to the surrounding
    // wording do no harm.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("no delivery installed") != std::string::npos; }));
}

TEST_F(GameArchitectureTest, EveryLookupAnswersTheOneRegisteredInstance) {
    RecordedGame& game = Restart();
    // The addresses are compared, not the contents: a lookup that built a new object on each call
    // would give two different pointers.
    EXPECT_EQ(game.GetModel<UserModel>(), game.GetModel<UserModel>());
    EXPECT_EQ(game.GetModel<TruckModel>(), game.GetModel<TruckModel>());
    EXPECT_EQ(game.GetUtility<StorageUtility>(), game.GetUtility<StorageUtility>());
    // The config utility the architecture built is the one the rest of the
    // game reaches as the singleton.
    EXPECT_EQ(game.GetUtility<ConfigUtillity>(), ConfigUtillity::Instance());
}

// This test goes without Restart because it looks at the shared instance and not at a
// RecordedGame. Since that instance serves the whole process, it is not destroyed by TearDown.
TEST_F(GameArchitectureTest, TheProcessWideArchitectureIsCreatedOnceAndReused) {
    IArchitecture* first = GameArchitecture::Interface();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameArchitecture::Interface(), first);
    EXPECT_NE(first->GetModel<UserModel>(), nullptr);
    // The model is asked for through both routes, which must end at the same object and not at two
    // architectures with a model each.
    EXPECT_EQ(first->GetModel<UserModel>(), GameArchitecture::Interface()->GetModel<UserModel>());
}

// One stored value of a model: how to read it, its default on a fresh device,
// how a run changes it and what the next run then reads.
struct StoredCase {
    // The key as it stands in the store. It need not match the class or field that holds the
    // value: "UserModel.watchAdToday" is read through ReportModel.
    const char* key;
    // Every value is read as text, so flags, numbers and strings can sit in one table and be
    // compared in the same way.
    std::function<std::string(RecordedGame&)> read;
    // Expected on an empty store, before anything has been changed.
    std::string fresh;
    std::function<void(RecordedGame&)> change;
    // What the next run must read. It has to differ from the default, or a value that was lost
    // would look as if it had survived.
    std::string changed;
};

// The overload is picked by the type a field's Value() returns. A string must arrive as
// std::string: a bare literal is a pointer, converts to bool more readily than to std::string, and
// would come out as "true".
std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(int value) { return std::to_string(value); }
std::string Text(int64_t value) { return std::to_string(value); }
// Prints six decimals, so zero becomes "0.000000" and not "0". That is why the cases with float
// fields build their expected text with this same function.
std::string Text(float value) { return std::to_string(value); }
std::string Text(const std::string& value) { return value; }

// The lookup result is dereferenced unchecked, so this works only for models the game registers.
template <typename M>
M& Model(RecordedGame& game) {
    return *game.GetModel<M>();
}

// The lambda captures nothing and gets the game as an argument, so the same case can be read in
// the first run and again in the second.
#define READ(M, field) [](RecordedGame& g) { return Text(Model<M>(g).field.Value()); }
// Assigns through the property and not to a plain member, which is what lets a change reach the
// store without a separate save call.
#define CHANGE(M, field, value) [](RecordedGame& g) { Model<M>(g).field.Value(value); }

// The keys are what devices already hold, so they are spelled out and not built from the field
// names. "isAdjustedMusicInGameing" is stored for the field isAdjustedMusicInGaming; correcting
// the spelling of the key would make stored values unreachable and the setting would fall back to
// its default.
std::vector<StoredCase> StoredCases() {
    // Changed values are distinct from the defaults, and one is chosen for its size: 5000000000
    // does not fit in 32 bits, so NewbieModel.StartTime would come back wrong if it were narrowed
    // on the way. The last case is written without the macros because maxRefitStepValue is reached
    // through a pointer.
    return {
        {"SettingModel.adState", READ(SettingModel, adState), "true", CHANGE(SettingModel, adState, false), "false"},
        {"SettingModel.isAdjustedMusicInGameing", READ(SettingModel, isAdjustedMusicInGaming), "false",
         CHANGE(SettingModel, isAdjustedMusicInGaming, true), "true"},
        {"SettingModel.isHallMusicOpen", READ(SettingModel, isHallMusicOpen), "true",
         CHANGE(SettingModel, isHallMusicOpen, false), "false"},
        {"SettingModel.isGamingMusicOpen", READ(SettingModel, isGamingMusicOpen), "false",
         CHANGE(SettingModel, isGamingMusicOpen, true), "true"},
        {"GuideModel.curGuideId", READ(GuideModel, curGuideId), "", CHANGE(GuideModel, curGuideId, "g3"), "g3"},
        {"GuideModel.isShowGuide", READ(GuideModel, isShowGuide), "true", CHANGE(GuideModel, isShowGuide, false),
         "false"},
        {"UserModel.watchAdToday", READ(ReportModel, watchAdToday), "0", CHANGE(ReportModel, watchAdToday, 4), "4"},
        {"UserModel.watchRewardAdToday", READ(ReportModel, watchRewardAdToday), "0",
         CHANGE(ReportModel, watchRewardAdToday, 3), "3"},
        {"UserModel.watchInterstitialAdToday", READ(ReportModel, watchInterstitialAdToday), "0",
         CHANGE(ReportModel, watchInterstitialAdToday, 2), "2"},
        {"UserModel.rewardAdLifeTimeCount", READ(ReportModel, rewardAdLifeTimeCount), "0",
         CHANGE(ReportModel, rewardAdLifeTimeCount, 30), "30"},
        {"UserModel.interstitialAdLifeTimeCount", READ(ReportModel, interstitialAdLifeTimeCount), "0",
         CHANGE(ReportModel, interstitialAdLifeTimeCount, 9), "9"},
        {"UserModel.removeAdPanelPopCountToday", READ(ReportModel, removeAdPanelPopCountToday), "0",
         CHANGE(ReportModel, removeAdPanelPopCountToday, 1), "1"},
        {"ReportModel.rewardGameVictoryMulti", READ(ReportModel, rewardGameVictoryMulti), "0",
         CHANGE(ReportModel, rewardGameVictoryMulti, 5), "5"},
        {"ReportModel.rewardUseHammer", READ(ReportModel, rewardUseHammer), "0", CHANGE(ReportModel, rewardUseHammer, 6),
         "6"},
        {"ReportModel.rewardUseToolBox", READ(ReportModel, rewardUseToolBox), "0",
         CHANGE(ReportModel, rewardUseToolBox, 7), "7"},
        // The extra-hole counter lives under the remove-ads prompt's key.
        {"ReportModel.removeAdPanelPopCount", READ(ReportModel, rewardUseHole), "0",
         CHANGE(ReportModel, rewardUseHole, 8), "8"},
        {"RevenueModel.IsFirstPay", READ(RevenueModel, IsFirstPay), "true", CHANGE(RevenueModel, IsFirstPay, false),
         "false"},
        {"RevenueModel.RechargeMoney", READ(RevenueModel, RechargeMoney), Text(0.0f),
         CHANGE(RevenueModel, RechargeMoney, 4.99f), Text(4.99f)},
        {"RevenueModel.ReportBannerAdRevenue", READ(RevenueModel, ReportBannerAdRevenue), "0",
         CHANGE(RevenueModel, ReportBannerAdRevenue, "0.5"), "0.5"},
        {"RevenueModel.LifeTimeRevenue", READ(RevenueModel, LifeTimeRevenue), "0",
         CHANGE(RevenueModel, LifeTimeRevenue, "1.25"), "1.25"},
        {"RevenueModel.LifeTimeInterstitialRevenue", READ(RevenueModel, LifeTimeInterstitialRevenue), "0",
         CHANGE(RevenueModel, LifeTimeInterstitialRevenue, "0.01"), "0.01"},
        {"RevenueModel.LifeTimeRewardRevenue", READ(RevenueModel, LifeTimeRewardRevenue), "0",
         CHANGE(RevenueModel, LifeTimeRewardRevenue, "0.02"), "0.02"},
        {"RevenueModel.LifeTimeBannerRevenue", READ(RevenueModel, LifeTimeBannerRevenue), "0",
         CHANGE(RevenueModel, LifeTimeBannerRevenue, "0.03"), "0.03"},
        {"RevenueModel.FirstDayRevenue", READ(RevenueModel, FirstDayRevenue), "0",
         CHANGE(RevenueModel, FirstDayRevenue, "0.04"), "0.04"},
        {"RevenueModel.FirstDayInterstitialRevenue", READ(RevenueModel, FirstDayInterstitialRevenue), "0",
         CHANGE(RevenueModel, FirstDayInterstitialRevenue, "0.05"), "0.05"},
        {"NewbieModel.NewbiePackCountdown", READ(NewbieModel, NewbiePackCountdown), "259200",
         CHANGE(NewbieModel, NewbiePackCountdown, int64_t{100}), "100"},
        {"NewbieModel.TimeIsUpOrPurchased", READ(NewbieModel, TimeIsUpOrPurchased), "false",
         CHANGE(NewbieModel, TimeIsUpOrPurchased, true), "true"},
        {"NewbieModel.AlreadyDisplayed", READ(NewbieModel, AlreadyDisplayed), "false",
         CHANGE(NewbieModel, AlreadyDisplayed, true), "true"},
        {"NewbieModel.StartTime", READ(NewbieModel, StartTime), "0", CHANGE(NewbieModel, StartTime, int64_t{5000000000}),
         "5000000000"},
        {"NewbieModel.EndTime", READ(NewbieModel, EndTime), "0", CHANGE(NewbieModel, EndTime, int64_t{7}), "7"},
        {"NewbieModel.PopCountPerDay", READ(NewbieModel, PopCountPerDay), "0", CHANGE(NewbieModel, PopCountPerDay, 1),
         "1"},
        {"NewbieModel.MaximumSingleRechargeAmount", READ(NewbieModel, MaximumSingleRechargeAmount), Text(0.0f),
         CHANGE(NewbieModel, MaximumSingleRechargeAmount, 9.99f), Text(9.99f)},
        {"NewbieModel.NewbiePackLevel", READ(NewbieModel, NewbiePackLevel), "12",
         CHANGE(NewbieModel, NewbiePackLevel, 14), "14"},
        {"WinStreakModel.WinStreakLevelCount", READ(WinStreakModel, WinStreakLevelCount), "0",
         CHANGE(WinStreakModel, WinStreakLevelCount, 12), "12"},
        {"WinStreakModel.IsFirstUnlocked", READ(WinStreakModel, IsFirstUnlocked), "true",
         CHANGE(WinStreakModel, IsFirstUnlocked, false), "false"},
        {"WinStreakModel.WinStreakActivityEnable", READ(WinStreakModel, WinStreakActivityEnable), "false",
         CHANGE(WinStreakModel, WinStreakActivityEnable, true), "true"},
        {"WinStreakModel.CurFirstAniShowed", READ(WinStreakModel, CurFirstAniShowed), "false",
         CHANGE(WinStreakModel, CurFirstAniShowed, true), "true"},
        {"WinStreakModel.StartTime", READ(WinStreakModel, StartTime), "0",
         CHANGE(WinStreakModel, StartTime, int64_t{11}), "11"},
        {"WinStreakModel.EndTime", READ(WinStreakModel, EndTime), "0", CHANGE(WinStreakModel, EndTime, int64_t{12}),
         "12"},
        {"WinStreakModel.CurActivityRemainingTime", READ(WinStreakModel, CurActivityRemainingTime), "216000",
         CHANGE(WinStreakModel, CurActivityRemainingTime, int64_t{13}), "13"},
        {"NutsTreasureModel.NutsTreasureActivityEnable", READ(NutsTreasureModel, NutsTreasureActivityEnable), "false",
         CHANGE(NutsTreasureModel, NutsTreasureActivityEnable, true), "true"},
        {"NutsTreasureModel.NutsTreasurePopCountPerDay", READ(NutsTreasureModel, NutsTreasurePopCountPerDay), "0",
         CHANGE(NutsTreasureModel, NutsTreasurePopCountPerDay, 1), "1"},
        {"NutsTreasureModel.IsCurPhasePopped", READ(NutsTreasureModel, IsCurPhasePopped), "false",
         CHANGE(NutsTreasureModel, IsCurPhasePopped, true), "true"},
        {"NutsPassModel.IsFirstPopPlayTip", READ(NutsPassModel, IsFirstPopPlayTip), "true",
         CHANGE(NutsPassModel, IsFirstPopPlayTip, false), "false"},
        {"NutsPassModel.IsNeedOpenNutsPassStartPanel", READ(NutsPassModel, IsNeedOpenNutsPassStartPanel), "true",
         CHANGE(NutsPassModel, IsNeedOpenNutsPassStartPanel, false), "false"},
        {"NutsPassModel.NutsPassActivityEnable", READ(NutsPassModel, NutsPassActivityEnable), "false",
         CHANGE(NutsPassModel, NutsPassActivityEnable, true), "true"},
        {"NutsPassModel.StartTime", READ(NutsPassModel, StartTime), "0", CHANGE(NutsPassModel, StartTime, int64_t{21}),
         "21"},
        {"NutsPassModel.EndTime", READ(NutsPassModel, EndTime), "0", CHANGE(NutsPassModel, EndTime, int64_t{22}), "22"},
        {"NutsPassModel.CurActivityRemainingTime", READ(NutsPassModel, CurActivityRemainingTime), "1166400",
         CHANGE(NutsPassModel, CurActivityRemainingTime, int64_t{23}), "23"},
        {"NutsPassModel.NutsPassPopCountPerDay", READ(NutsPassModel, NutsPassPopCountPerDay), "0",
         CHANGE(NutsPassModel, NutsPassPopCountPerDay, 1), "1"},
        {"NutsPassModel.IsCurPhasePopped", READ(NutsPassModel, IsCurPhasePopped), "false",
         CHANGE(NutsPassModel, IsCurPhasePopped, true), "true"},
        {"NutsPassModel.ScrewNutCount", READ(NutsPassModel, ScrewNutCount), "0", CHANGE(NutsPassModel, ScrewNutCount, 40),
         "40"},
        {"NutsPassModel.NutsPassLevel", READ(NutsPassModel, NutsPassLevel), "0", CHANGE(NutsPassModel, NutsPassLevel, 3),
         "3"},
        {"NutsPassModel.IsActivatedNutsPass", READ(NutsPassModel, IsActivatedNutsPass), "false",
         CHANGE(NutsPassModel, IsActivatedNutsPass, true), "true"},
        {"NutsPassModel.IsNutsPassHaveNewReward", READ(NutsPassModel, IsNutsPassHaveNewReward), "false",
         CHANGE(NutsPassModel, IsNutsPassHaveNewReward, true), "true"},
        {"NutsPassModel.IsNutsPassHaveCanClaimReward", READ(NutsPassModel, IsNutsPassHaveCanClaimReward), "false",
         CHANGE(NutsPassModel, IsNutsPassHaveCanClaimReward, true), "true"},
        {"NutsPassModel.IsNeedEndNutsPassLastPhase", READ(NutsPassModel, IsNeedEndNutsPassLastPhase), "false",
         CHANGE(NutsPassModel, IsNeedEndNutsPassLastPhase, true), "true"},
        {"NutsPassModel.IsNeedTipEndNutsPassCurPhase", READ(NutsPassModel, IsNeedTipEndNutsPassCurPhase), "false",
         CHANGE(NutsPassModel, IsNeedTipEndNutsPassCurPhase, true), "true"},
        {"FreePackModel.FreePackActivityEnable", READ(FreePackModel, FreePackActivityEnable), "false",
         CHANGE(FreePackModel, FreePackActivityEnable, true), "true"},
        {"FreePackModel.StartTime", READ(FreePackModel, StartTime), "0", CHANGE(FreePackModel, StartTime, int64_t{31}),
         "31"},
        {"FreePackModel.EndTime", READ(FreePackModel, EndTime), "0", CHANGE(FreePackModel, EndTime, int64_t{32}), "32"},
        {"FreePackModel.CurRemainingTime", READ(FreePackModel, CurRemainingTime), "3600",
         CHANGE(FreePackModel, CurRemainingTime, int64_t{33}), "33"},
        {"FreePackModel.CanClaimRewardCount", READ(FreePackModel, CanClaimRewardCount), "0",
         CHANGE(FreePackModel, CanClaimRewardCount, 2), "2"},
        {"FreePackModel.CanClaimFreeRewardIndex", READ(FreePackModel, CanClaimFreeRewardIndex), "0",
         CHANGE(FreePackModel, CanClaimFreeRewardIndex, 3), "3"},
        {"FreePackModel.IsFirstRewardCanClaim", READ(FreePackModel, IsFirstRewardCanClaim), "false",
         CHANGE(FreePackModel, IsFirstRewardCanClaim, true), "true"},
        {"TruckModel.MaxRefitStepValue", [](RecordedGame& g) { return Text(Model<TruckModel>(g).maxRefitStepValue->Value()); },
         "0", [](RecordedGame& g) { Model<TruckModel>(g).maxRefitStepValue->Value(31201); }, "31201"},
    };
}

#undef READ
#undef CHANGE

TEST_F(GameArchitectureTest, EveryStoredValueStartsAtItsDefaultAndSurvivesARestart) {
    const std::vector<StoredCase> cases = StoredCases();
    RecordedGame& first = Restart();
    // All defaults are read before the first change is made, so a change that also affects another
    // value cannot disturb the check of its default.
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(first), c.fresh);
        // Loading never writes a default back.
        EXPECT_FALSE(Engine::Prefs().HasKey(c.key));
    }
    // Where this starts from matters: the case's change must really change.
    for (const StoredCase& c : cases) c.change(first);
    // No save was called: setting a property must by itself put the key into the store.
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(Engine::Prefs().HasKey(c.key));
    }

    // From here on the first game and its models are gone. What the second run reads can only come
    // from the reopened file or from its own start.
    RecordedGame& second = Restart();
    // Two cases depend on each other. The free-pack count is worked out again from the claim index
    // when the rewards load: with five rewards and index 3, 5 - 3 leaves 2, which is also the
    // changed value of CanClaimRewardCount. Changing one of the two numbers alone would break the
    // other's check.
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(second), c.changed);
    }
    // The extra-hole counter never writes a key of its own name.
    EXPECT_FALSE(Engine::Prefs().HasKey("ReportModel.rewardUseHole"));
}

TEST_F(GameArchitectureTest, StoredBlobsHaveTheirShippedFormAndSurviveARestart) {
    RecordedGame& first = Restart();
    // A fresh device starts a treasure phase and the day's free-pack rewards
    // at once; the garage's records reach the store with its first save.
    EXPECT_EQ(Engine::Prefs().GetString("NutsTreasureModel.NutsTreasureStorageConfig"),
              R"({"TreasureNumber":5,"TreasureStatesDic":{"Free_1":1,"Cost_1":0,"Free_2":0,"Cost_2":0,"Free_3":0}})");
    // The text is compared exactly, names and order of fields included, because data already
    // stored on devices has to remain readable in this form.
    EXPECT_EQ(Engine::Prefs().GetString("FreePackModel.FreePackRewardConfig"),
              R"({"First":{"RewardDataDic":{"1001":20}},"Second":{"RewardDataDic":{"1001":30}},)"
              R"("Third":{"RewardDataDic":{"1001":50}},"Fourth":{"RewardDataDic":{"1006":3}},)"
              R"("Fifth":{"RewardDataDic":{"1001":100}}})");
    // Starting the game does not write these two records: the garage waits for its first Save, and
    // the guide map for its first completed entry to be saved.
    EXPECT_FALSE(Engine::Prefs().HasKey("TruckModel.TruckPerVehicleDatasDic"));
    EXPECT_FALSE(Engine::Prefs().HasKey("GuideModel.completeGuideMap"));

    // Refers into the first run, so it must not be used after the Restart further down.
    TruckModel& truck = Model<TruckModel>(first);
    EXPECT_EQ(truck.TruckIndex, 1);
    truck.Save();
    // One Save writes the default record of vehicle 1, with its step map present but empty.
    EXPECT_EQ(Engine::Prefs().GetString("TruckModel.TruckPerVehicleDatasDic"),
              R"({"1":{"truckId":1,"isSetMetalness":false,"metalnessTypeIndex":0,"isInstallContainerFinished":false,)"
              R"("needExpandViewArea":false,"needEnterTruck":true,"truckPerStepDatasDic":{}}})");
    // An empty map is stored as "{}" and not left out, so the key exists after the first save.
    EXPECT_EQ(Engine::Prefs().GetString("TruckModel.TruckAssetUrlDic"), "{}");

    // The changes reach each level of the garage data: the index, a flag of an existing vehicle, a
    // step nested inside it, a new vehicle and an asset entry.
    truck.TruckIndex = 2;
    truck.TruckPerVehicleDatasDic[1].needEnterTruck = false;
    // The values follow the declaration order of the struct. The third one, 2, is what the second
    // run reads back as stepType, so reordering the members would show up there.
    truck.TruckPerVehicleDatasDic[1].truckPerStepDatasDic[3] = TruckPerStepData{1, 3, 2, 0, 0, true, false};
    truck.TruckPerVehicleDatasDic[2].truckId = 2;
    truck.TruckAssetUrlDic[2] = "0123456789abcdef0123456789abcdef";
    // These are plain members and not properties, so nothing reaches the store until Save is
    // called.
    truck.Save();
    // No save follows this call, in contrast to the guide and the free pack below. Setting an
    // item's state has to store it by itself.
    Model<NutsTreasureModel>(first).SetTreasureItemState(TreasureIndex::Free_1, TreasureState::Purchased);
    Model<GuideModel>(first).completeGuideMap["g1"] = true;
    Model<GuideModel>(first).SaveGuideCompleteData();
    // The default amount here is 30, so reading 35 after the restart shows that the stored rewards
    // win over the defaults.
    Model<FreePackModel>(first).FreePackRewardConfig[FreePackIndex::Second].RewardDataDic[1001] = 35;
    Model<FreePackModel>(first).SaveStorageConfig();

    RecordedGame& second = Restart();
    const TruckModel& reloaded = Model<TruckModel>(second);
    EXPECT_EQ(reloaded.TruckIndex, 2);
    // The size is asserted before the entries are used. The model is const here, so they are read
    // with at(), which throws for a missing key where operator[] would have had to create one.
    ASSERT_EQ(reloaded.TruckPerVehicleDatasDic.size(), 2u);
    EXPECT_FALSE(reloaded.TruckPerVehicleDatasDic.at(1).needEnterTruck);
    EXPECT_EQ(reloaded.TruckPerVehicleDatasDic.at(1).truckPerStepDatasDic.at(3).stepType, 2);
    EXPECT_EQ(reloaded.TruckAssetUrlDic.at(2), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Model<NutsTreasureModel>(second).NutsTreasureStateConfig().TreasureStatesDic.at(TreasureIndex::Free_1),
              TreasureState::Purchased);
    EXPECT_EQ(Model<GuideModel>(second).completeGuideMap, (std::map<std::string, bool>{{"g1", true}}));
    EXPECT_EQ(Model<FreePackModel>(second).FreePackRewardConfig.at(FreePackIndex::Second).RewardDataDic.at(1001), 35);
}

TEST_F(GameArchitectureTest, BrokenBlobsAreKeptAsideAndTheModelsStartFromTheirDefaults) {
    // The four texts fail in different ways: a truncated object, valid JSON of the wrong kind,
    // text that is no JSON at all, and an object cut off after a key. They are written before any
    // game starts, so the models meet them on their first load.
    Engine::Prefs().SetString("NutsTreasureModel.NutsTreasureStorageConfig", "{broken");
    Engine::Prefs().SetString("FreePackModel.FreePackRewardConfig", "[1,2]");
    Engine::Prefs().SetString("TruckModel.TruckPerVehicleDatasDic", "not json");
    Engine::Prefs().SetString("GuideModel.completeGuideMap", "{\"g1\":");
    // Restart closes this store and reads the file again, so the values have to be on disk by
    // then.
    Engine::Prefs().Flush();

    RecordedGame& game = Restart();
    const auto& treasure = Model<NutsTreasureModel>(game).NutsTreasureStateConfig();
    // These are the values a fresh device starts with: five treasures with the first one unlocked,
    // five rewards, one vehicle and an empty guide map.
    EXPECT_EQ(treasure.TreasureNumber, 5);
    EXPECT_EQ(treasure.TreasureStatesDic.at(TreasureIndex::Free_1), TreasureState::Unlock);
    EXPECT_EQ(Model<FreePackModel>(game).FreePackRewardConfig.size(), 5u);
    EXPECT_EQ(Model<TruckModel>(game).TruckPerVehicleDatasDic.size(), 1u);
    EXPECT_TRUE(Model<GuideModel>(game).completeGuideMap.empty());
    // The broken text is moved to a key of its own and not just overwritten, so what a player had
    // stored can still be looked at after the models have begun again.
    for (const char* key : {"NutsTreasureModel.NutsTreasureStorageConfig", "FreePackModel.FreePackRewardConfig",
                            "TruckModel.TruckPerVehicleDatasDic", "GuideModel.completeGuideMap"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Engine::Prefs().HasKey(std::string(key) + ".corrupt"));
    }
}

TEST_F(GameArchitectureTest, TreasureStatesFromAnotherItemCountKeepWhatStillExists) {
    // Three items were stored, while the game now has five. The states differ (2, 1 and 0), so an
    // item given its neighbour's state would be noticed.
    Engine::Prefs().SetString("NutsTreasureModel.NutsTreasureStorageConfig",
                              R"({"TreasureNumber":3,"TreasureStatesDic":{"Free_1":2,"Cost_1":1,"Free_2":0}})");
    Engine::Prefs().Flush();
    // The result is read from the store, not from the model, so the load itself must write the
    // completed record back.
    Restart();
    // Free_1, Cost_1 and Free_2 keep 2, 1 and 0. The two items that were not stored, Cost_2 and
    // Free_3, join with state 0, and the count becomes 5.
    EXPECT_EQ(Engine::Prefs().GetString("NutsTreasureModel.NutsTreasureStorageConfig"),
              R"({"TreasureNumber":5,"TreasureStatesDic":{"Free_1":2,"Cost_1":1,"Free_2":0,"Cost_2":0,"Free_3":0}})");
}

TEST_F(GameArchitectureTest, FreePackBadgeCountsTheAdRewardsLeftWhenTheRewardsLoad) {
    Restart();
    // Only the index is set in the first run. The count is left alone, so the 3 seen after the
    // restart must have been worked out while loading.
    Model<FreePackModel>(*mGame).CanClaimFreeRewardIndex.Value(2);
    RecordedGame& game = Restart();
    // Five rewards, the second is next: three of the ad rewards are still ahead.
    EXPECT_EQ(Model<FreePackModel>(game).CanClaimRewardCount.Value(), 3);
}

TEST_F(GameArchitectureTest, DayAndWeekResetsClearWhatTheyOwnAndNothingElse) {
    RecordedGame& game = Restart();
    ReportModel& report = Model<ReportModel>(game);
    // Four daily counters and three that must outlast the day all get the same value. After the
    // reset, 0 marks what was cleared and 4 what was left alone.
    for (auto* counter : {&report.watchAdToday, &report.watchRewardAdToday, &report.watchInterstitialAdToday,
                          &report.removeAdPanelPopCountToday, &report.rewardAdLifeTimeCount,
                          &report.interstitialAdLifeTimeCount, &report.rewardUseHole}) {
        counter->Value(4);
    }
    Model<NewbieModel>(game).PopCountPerDay.Value(1);
    Model<NutsTreasureModel>(game).NutsTreasurePopCountPerDay.Value(1);
    Model<NutsPassModel>(game).NutsPassPopCountPerDay.Value(1);
    // This flag belongs to the phase and not to the day, so the day reset must leave it set.
    Model<NutsPassModel>(game).IsCurPhasePopped.Value(true);
    FreePackModel& freePack = Model<FreePackModel>(game);
    // Puts the pack near its end: the index stands at the last reward, and the Fifth entry is
    // erased from the stored config.
    freePack.CanClaimFreeRewardIndex.Value(5);
    freePack.FreePackRewardConfig.erase(FreePackIndex::Fifth);
    freePack.SaveStorageConfig();

    // Each model clears its own values, so the test has to call them one by one; resetting one
    // does not reset the others.
    report.ResetDataWhenNewDay();
    Model<NewbieModel>(game).ResetDataWhenNewDay();
    Model<NutsTreasureModel>(game).ResetDataWhenNewDay();
    Model<NutsPassModel>(game).ResetDataWhenNewDay();
    freePack.ResetDataWhenNewDay();

    EXPECT_EQ(report.watchAdToday.Value(), 0);
    EXPECT_EQ(report.watchRewardAdToday.Value(), 0);
    EXPECT_EQ(report.watchInterstitialAdToday.Value(), 0);
    EXPECT_EQ(report.removeAdPanelPopCountToday.Value(), 0);
    // The lifetime counts and the extra-hole counter keep their 4, although they sit in the same
    // model as the daily ones.
    EXPECT_EQ(report.rewardAdLifeTimeCount.Value(), 4);
    EXPECT_EQ(report.interstitialAdLifeTimeCount.Value(), 4);
    EXPECT_EQ(report.rewardUseHole.Value(), 4);
    EXPECT_EQ(Model<NewbieModel>(game).PopCountPerDay.Value(), 0);
    EXPECT_EQ(Model<NutsTreasureModel>(game).NutsTreasurePopCountPerDay.Value(), 0);
    EXPECT_EQ(Model<NutsPassModel>(game).NutsPassPopCountPerDay.Value(), 0);
    EXPECT_TRUE(Model<NutsPassModel>(game).IsCurPhasePopped.Value());
    // The clock has not moved since the reset, so the times can be compared exactly. Start and end
    // are both set to this moment.
    const int64_t now = game.GetUtility<Tavol::Framework::TimeUtility>()->GetCurTimeNum();
    EXPECT_EQ(freePack.StartTime.Value(), now);
    EXPECT_EQ(freePack.EndTime.Value(), now);
    // The index returns to 1, not to the 0 of a fresh property, and the erased fifth reward is
    // back.
    EXPECT_EQ(freePack.CanClaimFreeRewardIndex.Value(), 1);
    EXPECT_EQ(freePack.FreePackRewardConfig.size(), 5u);
    // Read from the store as well, because a reset that changed only memory would be undone by the
    // next start.
    EXPECT_EQ(Engine::Prefs().GetInt("FreePackModel.CanClaimFreeRewardIndex"), 1);

    NutsTreasureModel& treasure = Model<NutsTreasureModel>(game);
    treasure.NutsTreasureActivityEnable.Value(true);
    treasure.IsCurPhasePopped.Value(true);
    // Both states are moved away from their starting values, so the weekly reset has something to
    // put back for a free and for a paid item alike.
    treasure.SetTreasureItemState(TreasureIndex::Free_1, TreasureState::Purchased);
    treasure.SetTreasureItemState(TreasureIndex::Cost_1, TreasureState::Unlock);
    treasure.ResetDataWhenNewWeek();
    EXPECT_FALSE(treasure.NutsTreasureActivityEnable.Value());
    EXPECT_FALSE(treasure.IsCurPhasePopped.Value());
    // The record equals the one a fresh device writes: Free_1 back from purchased to 1 and Cost_1
    // back to 0.
    EXPECT_EQ(Engine::Prefs().GetString("NutsTreasureModel.NutsTreasureStorageConfig"),
              R"({"TreasureNumber":5,"TreasureStatesDic":{"Free_1":1,"Cost_1":0,"Free_2":0,"Cost_2":0,"Free_3":0}})");
}

TEST_F(GameArchitectureTest, GarageFallbackDropsEveryVehicleButTheFirstAndSaves) {
    RecordedGame& game = Restart();
    TruckModel& truck = Model<TruckModel>(game);
    // The ids leave a gap before 7, so the extra vehicles must be dropped by their keys and not by
    // counting up from 2.
    for (int id : {2, 3, 7}) {
        truck.TruckPerVehicleDatasDic[id].truckId = id;
        truck.TruckAssetUrlDic[id] = "ffffffffffffffffffffffffffffffff";
    }
    truck.TruckAssetUrlDic[1] = "00000000000000000000000000000000";
    truck.TruckIndex = 1;
    truck.RefreshDataByCheckTruckRes();
    // Three vehicles were added to the first, and the fallback leaves that one. The asset map is
    // trimmed the same way, with the entry of vehicle 1 kept unchanged.
    EXPECT_EQ(truck.TruckPerVehicleDatasDic.size(), 1u);
    EXPECT_EQ(truck.TruckAssetUrlDic, (TruckUrlMap{{1, "00000000000000000000000000000000"}}));
    EXPECT_EQ(Engine::Prefs().GetString("TruckModel.TruckAssetUrlDic"), R"({"1":"00000000000000000000000000000000"})");
    EXPECT_EQ(Engine::Prefs().DirtyCount(), 0u);  // flushed to disk
    // The query asks the architecture and not the model variable, so it shows what the rest of the
    // game would be told after the fallback.
    EXPECT_EQ(game.SendQuery(GetCurTruckIndexQuery{}), 1);
}

TEST_F(GameArchitectureTest, PuzzleSeesThePlayerThroughTheUserModel) {
    RecordedGame& first = Restart();
    // Belongs to the first game. It is fetched again for the second run because this reference
    // ends with the Restart below.
    const PuzzlePlayerProfile& profile = PlayerProfileOf(&first);
    const UserModel& user = Model<UserModel>(first);
    // The identity came from the platform bridge.
    EXPECT_EQ(user.DeviceId, "device-123");
    EXPECT_EQ(user.playerGroup.Value(), 3);
    EXPECT_EQ(profile.UserGroupIndex(), 3);
    // The first start on an empty store counts as 1. The second run reads 2, so the number is
    // stored and goes up with a start, not within one.
    EXPECT_EQ(profile.LaunchGameNum(), 1);
    // The profile was obtained before this change, so agreement on the day count afterwards shows
    // that it reads the model at the time of asking and holds no copy from the start.
    Model<UserModel>(first).ResetDataWhenNewDay();
    EXPECT_EQ(profile.DayCount(), user.dayCount.Value());

    // The profile follows the device's plan: group 3's plans 2 and 1 pick set C.
    first.SendCommand<InitBoardPuzzleCommonConfigCommand>();
    const auto set = profile.CurPlanBoardPuzzleCommonConfig();
    ASSERT_NE(set, nullptr);
    // Pointers are compared: the profile, the query and the config model must all lead to one and
    // the same set, not to equal copies that could come apart later.
    EXPECT_EQ(set, first.SendQuery(GetCurPlanBoardPuzzleCommonConfig{}));
    EXPECT_EQ(set, Model<ConfigModel>(first).SetOfVariant(3));

    RecordedGame& second = Restart();
    EXPECT_EQ(PlayerProfileOf(&second).LaunchGameNum(), 2);
    EXPECT_EQ(PlayerProfileOf(&second).UserGroupIndex(), 3);
}

// A plain test without the fixture, since it works on a local property and a static function and
// needs neither a store nor a running game.
TEST(RevenueAmounts, SumsStayInTheInvariantForm) {
    struct Case {
        const char* stored;
        double add;
        const char* expected;
    };
    // The stored text is parsed, added to and written back in the shortest plain form: 0.5 and
    // 0.25 give "0.75", "1e-3" loses its exponent and becomes "0.001", and 3 less 1 is "2" without
    // decimals. Text that is no number counts as zero, so "abc" plus 1.5 gives "1.5" and later
    // amounts are not lost.
    const Case cases[] = {
        {"0.5", 0.25, "0.75"}, {"0", 0.1, "0.1"}, {"1e-3", 0.0, "0.001"}, {"abc", 1.5, "1.5"}, {"", 2.0, "2"},
        {"3", -1.0, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Tavol::Framework::Property<std::string> amount{c.stored};
        // The sum replaces the text inside the property, so the result is read from there and not
        // from a return value.
        RevenueModel::AddToAmount(amount, c.add);
        EXPECT_EQ(amount.Value(), c.expected);
    }
}

}  // namespace
