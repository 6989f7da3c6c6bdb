// The services' seams over a test architecture holding the game's models:
// the player-state source reads and writes through to the models, the server
// client's header values come from the profile and the level, the platform's
// reports reach the architecture's bus, and the web records keep their
// fields in order.
#include "app/game_services.h"
#include "app/user_model.h"
#include "config/config_model.h"
#include "config/table_mgr.h"
#include "garage/data/truck_model.h"
#include "hall/setting_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_events.h"
#include "puzzle/flow/level_model.h"
#include "services/platform.h"
#include "services/web_events.h"
#include "services/web_manager.h"

#include "tests/config/config_files_fixture.h"
#include "tests/config/fresh_architecture.h"

#include <gtest/gtest.h>

#include "engine/platform/clock.h"
#include "framework/json_utils.h"
#include "framework/architecture_locator.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tavol::Common;
using Tavol::Framework::IArchitecture;

// Runs the real services over an architecture that holds real models. The tests change a model and
// read the result through a service, or the other way round, so both ends of each seam are
// visible.
class GameServices : public ConfigTest::ConfigFolders {
protected:
    bool UsesOwnBuiltinFolder() const override { return false; }
    void SetUp() override {
        ConfigFolders::SetUp();
        // The old clock has to be remembered before the new one is set. In the other order this
        // would point at mClock, and TearDown would leave the engine with a clock that dies with
        // the fixture.
        mPreviousClock = &Engine::GetClock();
        Engine::SetClock(&mClock);
        // Set after the base class has done its own set-up, so this source is the one in force
        // when the models start. The unlock table test needs rows to read.
        TableMgr::SetTextSource(TableMgr::DefaultTextSource());
        // Gives a fixed device id, so no test depends on the machine it runs on. It is in place
        // before the models are created.
        UserModel::SetPlatform(UserPlatform{[] { return std::string("device-123"); }});
        mArchitecture = std::make_unique<ConfigTest::FreshArchitecture>([this](ConfigTest::FreshArchitecture& arch) {
            // The config model is registered without Keep because no test touches it directly; it
            // is there for the others to use.
            arch.RegisterModel(std::make_shared<ConfigModel>());
            arch.RegisterModel(Keep(mLevel));
            arch.RegisterModel(Keep(mData));
            arch.RegisterModel(Keep(mUser));
            arch.RegisterModel(Keep(mSetting));
            arch.RegisterModel(Keep(mTruck));
        });
        mArchitecture->Start();
        // The lambda looks up mArchitecture on each call and captures the fixture, so the services
        // must be detached before either one goes away.
        InstallGameServices([this]() -> IArchitecture* { return mArchitecture.get(); });
    }
    // Undoes SetUp from the users down to what they use: first the player state, the web identity
    // and the locator let go of the architecture, then it is destroyed. The clock is restored
    // after that, so models still see the manual clock while they are torn down.
    void TearDown() override {
        PlayerState::Install(nullptr);
        Tavol::Net::WebManager::SetIdentitySource({});
        Tavol::Framework::ArchitectureLocator::Reset();
        mArchitecture.reset();
        UserModel::SetPlatform(UserModel::DefaultPlatform());
        Engine::SetClock(mPreviousClock);
        ConfigFolders::TearDown();
    }

    // Creates a model, stores its address in the given field and hands ownership to the caller,
    // which passes it to the architecture. The type is deduced from the field, so the field alone
    // decides which model is registered.
    template <typename M>
    static std::shared_ptr<M> Keep(M*& raw) {
        auto model = std::make_shared<M>();
        raw = model.get();
        return model;
    }

    Engine::ManualClock mClock;
    Engine::Clock* mPreviousClock = nullptr;
    std::unique_ptr<ConfigTest::FreshArchitecture> mArchitecture;
    // These pointers do not own their models. They are filled while the architecture is being set
    // up and must not be used after TearDown has reset it.
    LevelModel* mLevel = nullptr;
    GameDataModel* mData = nullptr;
    UserModel* mUser = nullptr;
    SettingModel* mSetting = nullptr;
    TruckModel* mTruck = nullptr;
};

// Sets the models first, then reads everything back in one snapshot. Neighbouring fields get
// different values, such as 11, 12 and 13 for the three sums or 5 to 8 for the props, so two
// fields swapped by mistake are noticed.
TEST_F(GameServices, TheSourceReadsEveryFieldFromTheModels) {
    mUser->DeviceId = "dev-7";
    mUser->ReportPlan = 21;
    mUser->playerGroup.Value(5);
    mUser->dayCount.Value(9);
    mUser->LaunchGameNum = 14;
    mUser->Userid = 4242;
    mUser->LoginNaturalDay.Value(6);
    mUser->TodayLoginCount.Value(3);
    mUser->IsReturnUser.Value(true);
    mUser->freeCoinTodayReceiveCount.Value(2);
    mLevel->SetLevelNum(37);
    mLevel->SetTotalPlayCount(58);
    mLevel->TodayGameVictoryCount.Value(4);
    mLevel->SetExtremeHandlingTimesSum(11);
    mLevel->SetExtremeHandlingLevelWinSum(12);
    mLevel->SetExtremeHandlingFailSum(13);
    // The snapshot must report 925 coins: the saved 900 plus the 25 still pending.
    mData->SavePropCount(PropID::CoinId, 900);
    mData->SavePropCatchCount(PropID::CoinId, 25);  // the pending part counts too
    mData->SavePropCount(PropID::HeartId, 5);
    mData->SavePropCount(PropID::HoleId, 6);
    mData->SavePropCount(PropID::HammerId, 7);
    mData->SavePropCount(PropID::ToolboxId, 8);
    mData->SavePropCount(PropID::WrenchToken, 33);
    mData->IsNoLimitHeartState = true;
    // Two finished steps on the first vehicle and one on the second make the 3 expected for
    // truckCompleteSteps, so the count runs over all vehicles and not just one.
    mTruck->TruckPerVehicleDatasDic[1].truckPerStepDatasDic[1].isFinished = true;
    mTruck->TruckPerVehicleDatasDic[1].truckPerStepDatasDic[2].isFinished = true;
    mTruck->TruckPerVehicleDatasDic[2].truckPerStepDatasDic[1].isFinished = true;
    mTruck->maxRefitStepValue->Value(20101);

    // Taken after all the writes above. It is a copy of the values, unlike the source used further
    // down, which answers from the models at the time of each call.
    const PlayerAnalyticsSnapshot s = PlayerState::Get().AnalyticsSnapshot();
    EXPECT_EQ(s.deviceId, "dev-7");
    struct Field {
        const char* name;
        int actual;
        int expected;
    };
    // The flags are held as whole numbers in the snapshot, so a true value is expected as 1. The
    // name is printed on failure, since the loop would otherwise not tell which field was wrong.
    for (const Field& f : {
             Field{"reportPlan", s.reportPlan, 21},
             Field{"playerGroup", s.playerGroup, 5},
             Field{"dayCount", s.dayCount, 9},
             Field{"launchGameNum", s.launchGameNum, 14},
             Field{"userId", s.userId, 4242},
             Field{"loginNaturalDay", s.loginNaturalDay, 6},
             Field{"todayLoginCount", s.todayLoginCount, 3},
             Field{"isReturnUser", s.isReturnUser, 1},
             Field{"freeCoinTodayReceiveCount", s.freeCoinTodayReceiveCount, 2},
             Field{"levelNum", s.levelNum, 37},
             Field{"totalPlayCount", s.totalPlayCount, 58},
             Field{"todayGameVictoryCount", s.todayGameVictoryCount, 4},
             Field{"extremeHandlingTimesSum", s.extremeHandlingTimesSum, 11},
             Field{"extremeHandlingLevelWinSum", s.extremeHandlingLevelWinSum, 12},
             Field{"extremeHandlingFailSum", s.extremeHandlingFailSum, 13},
             Field{"coins", s.coins, 925},
             Field{"hearts", s.hearts, 5},
             Field{"holes", s.holes, 6},
             Field{"hammers", s.hammers, 7},
             Field{"toolboxes", s.toolboxes, 8},
             Field{"wrenchTokens", s.wrenchTokens, 33},
             Field{"noLimitHeart", s.noLimitHeart, 1},
             Field{"truckCompleteSteps", s.truckCompleteSteps, 3},
             Field{"truckStepMax", s.truckStepMax, 20101},
         }) {
        EXPECT_EQ(f.actual, f.expected) << f.name;
    }

    IPlayerStateSource& source = PlayerState::Get();
    EXPECT_EQ(source.DeviceId(), "dev-7");
    EXPECT_EQ(source.LevelNum(), 37);
    EXPECT_TRUE(source.AdState());
    mSetting->adState.Value(false);
    EXPECT_FALSE(source.AdState()) << "ad removal bought";
    // The user id is already 4242 here, yet the user does not count as logged in. Only a session
    // id that is not empty changes the answer.
    EXPECT_FALSE(source.IsUserLogin());
    mUser->Sessionid = "s-1";
    EXPECT_TRUE(source.IsUserLogin());
    // Still false with ads removed and a session present, so neither of these lets the player skip
    // a reward ad.
    EXPECT_FALSE(source.CanIgnoreRewardAd());
}

TEST_F(GameServices, TheSourceWritesThroughToTheProfile) {
    IPlayerStateSource& source = PlayerState::Get();
    source.SetFirebaseMessiagingToken("tok-1");
    source.SetFirebaseNotifyData(R"({"k":"v"})");
    EXPECT_EQ(mUser->FirebaseMessiagingToken, "tok-1");
    EXPECT_EQ(mUser->FirebaseNotifyData, R"({"k":"v"})");
    // Changes the profile behind the source's back. A source with its own copy would still answer
    // "tok-1".
    mUser->FirebaseMessiagingToken.clear();
    EXPECT_EQ(source.FirebaseMessiagingToken(), "") << "read back from the profile, not cached";

    EXPECT_EQ(source.GetFunUnlockLevel(cfg::UnlockType::HAMMER), -1) << "a type never seen is locked";
    source.SetFunUnlock(cfg::UnlockType::HAMMER, 12);
    EXPECT_EQ(mUser->UnlockDic().at(cfg::UnlockType::HAMMER), 12);
    // Parses the stored preference instead of asking the model, because the model would give 12
    // even if nothing had been saved. If the entry is missing, at() throws and the test fails.
    EXPECT_EQ(UnlockDicFromJson(Engine::Prefs().GetString(std::string(UserModel::kUnlockDicKey)))
                  .at(cfg::UnlockType::HAMMER),
              12)
        << "the unlock is stored";
    EXPECT_EQ(source.GetFunUnlockLevel(cfg::UnlockType::HAMMER), 12);
}

TEST_F(GameServices, TheTableUnlockLevelComesFromThePlayersPlanTable) {
    IPlayerStateSource& source = PlayerState::Get();
    // No group is set in this test, so the query has to find a table for the profile as it starts.
    const auto table = mArchitecture->SendQuery(GetCurPlanTbUnLockList{});
    ASSERT_NE(table, nullptr);
    const auto row = UserModel::UnlockRowOf(table.get(), cfg::UnlockType::HAMMER);
    ASSERT_NE(row, nullptr);
    // The expected level is read from the table row and not written here as a number, so the test
    // holds when the table's level is changed.
    EXPECT_EQ(source.TableUnlockLevel(cfg::UnlockType::HAMMER), row->UnlockLevel);

    mUser->playerGroup.Value(0);  // unassigned: no table, the feature stays shut
    // This differs from the -1 of a level never stored. INT_MAX works as a required level that no
    // player reaches, while -1 says that no unlock has been recorded.
    EXPECT_EQ(source.TableUnlockLevel(cfg::UnlockType::HAMMER), INT_MAX);
}

TEST_F(GameServices, MissingModelsGiveTheServicesDefaults) {
    // No set-up function is given, so this architecture starts without the models the fixture
    // registers.
    ConfigTest::FreshArchitecture empty(nullptr);
    empty.Start();
    // The same answers are required for an architecture without models and for none at all. The
    // casts give both list entries one type, which the loop needs.
    for (IArchitecture* architecture : {static_cast<IArchitecture*>(&empty), static_cast<IArchitecture*>(nullptr)}) {
        SCOPED_TRACE(architecture ? "empty architecture" : "no architecture");
        // A source of its own, because the installed one would answer from the fixture's filled
        // architecture.
        GamePlayerStateSource source([architecture] { return architecture; });
        EXPECT_EQ(source.DeviceId(), "");
        EXPECT_FALSE(source.IsUserLogin());
        EXPECT_EQ(source.LevelNum(), 0);
        // Ads count as on when the setting cannot be read, the same answer as for a player who has
        // not bought their removal.
        EXPECT_TRUE(source.AdState());
        EXPECT_EQ(source.GetFunUnlockLevel(cfg::UnlockType::SPIN), -1);
        EXPECT_EQ(source.TableUnlockLevel(cfg::UnlockType::SPIN), INT_MAX);
        // Writes with no model to take them must pass without effect; the token read back below
        // stays empty.
        source.SetFunUnlock(cfg::UnlockType::SPIN, 3);
        source.SetFirebaseMessiagingToken("t");
        EXPECT_EQ(source.FirebaseMessiagingToken(), "");
        const PlayerAnalyticsSnapshot s = source.AnalyticsSnapshot();
        EXPECT_EQ(s.levelNum, 0);
        EXPECT_EQ(s.coins, 0);
        const Tavol::Net::WebClientIdentity identity = GameWebClientIdentity(architecture);
        EXPECT_EQ(identity.deviceId, "");
        EXPECT_EQ(identity.levelNum, 0);
    }
}

TEST_F(GameServices, TheCommonHeadersCarryTheProfileAndTheLevel) {
    mUser->DeviceId = "dev-9";
    mUser->ReportPlan = 12;
    mUser->LaunchGameNum = 4;
    mUser->AdID = "ad-1";
    mLevel->SetLevelNum(21);
    // The level travels as a string inside a small JSON text, not as a number. The session id is
    // empty but its header is still expected to be there.
    std::vector<std::pair<std::string, std::string>> wanted = {
        {"deviceid", "dev-9"},   {"sessionid", ""}, {"plan", "12"},
        {"launch", "4"},         {"cookiejson", R"({"level":"21"})"},
    };
    // Returns a marker for a header that is absent, so it cannot be confused with one sent empty.
    // This matters for sessionid, whose expected value is an empty string.
    auto header = [](const Engine::HttpFields& headers, const std::string& name) {
        for (const auto& [key, value] : headers) {
            if (key == name) return value;
        }
        return std::string("<missing>");
    };
    Engine::HttpFields headers = Tavol::Net::WebManager::Instance()->GetCookies();
    for (const auto& [name, value] : wanted) EXPECT_EQ(header(headers, name), value) << name;
    // Searches for one pair only, so other entries in this JSON value can change without breaking
    // the test.
    EXPECT_NE(header(headers, "thirdpartyid").find(R"("googleads_id":"ad-1")"), std::string::npos);

    // The values are read afresh for each request.
    mUser->Sessionid = "sess-2";
    // Both a text and a number are changed between two requests on the same manager, so a header
    // list kept from the first call would fail here.
    mLevel->SetLevelNum(22);
    headers = Tavol::Net::WebManager::Instance()->GetCookies();
    EXPECT_EQ(header(headers, "sessionid"), "sess-2");
    EXPECT_EQ(header(headers, "cookiejson"), R"({"level":"22"})");
}

TEST_F(GameServices, PlatformReportsReachTheArchitecturesBus) {
    // Checked first, because a report sent to another architecture would just leave the list empty
    // and hide the reason.
    ASSERT_EQ(Tavol::Framework::ArchitectureLocator::Get(), mArchitecture.get());
    std::vector<WebPostReportEvent> posted;
    // Each event is copied, as the reference is only good during the callback. The list is
    // declared before the registration and so outlives it.
    auto registration = mArchitecture->RegisterEvent<WebPostReportEvent>(
        [&posted](const WebPostReportEvent& e) { posted.push_back(e); });
    Platform::Instance()->OnReportEvent(ReportEvent::AppOpen, ReportKey::value, "1", "", "", "", false);
    // No frame is stepped in between, so the event must arrive during the call itself. The text
    // "AppOpen" is the name of the enum value passed in.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].eventType, "AppOpen");
    EXPECT_EQ(posted[0].value, "1");
}

// Designated initialisers only compile when they follow declaration order, so
// these records fail to build if a field moves.
TEST(WebEventRecords, FieldsStayInDeclarationOrder) {
    const WebPropChangeEvent change{.propid = 1001, .debtid = 7, .chgnum = -30, .newnum = 70,
                                    .timestamp = 1700000000123};
    // Compares the whole text, so the order of the keys counts as well as their values. The
    // timestamp is far above 2147483647 and would be damaged by a 32-bit field.
    EXPECT_EQ(Tavol::Framework::Json(change).dump(),
              R"({"propid":1001,"debtid":7,"chgnum":-30,"newnum":70,"timestamp":1700000000123})");
    WebPropChangeEvent back = Tavol::Framework::Json::parse(Tavol::Framework::Json(change).dump()).get<WebPropChangeEvent>();
    EXPECT_EQ(back.timestamp, 1700000000123) << "a long survives the round trip";

    const WebPostReportEvent report{.eventType = "OpenPanel", .key = "name", .value = "v", .extra1 = "a",
                                    .extra2 = "b", .extra3 = "c"};
    // The one field not named in the initialiser, which must therefore come from its default.
    EXPECT_EQ(report.deals, "0");
    // Here level_type stands before level, while the revive and end records have level first. The
    // pass id is also spelled customPassId here and customsPassId there, so the initialisers
    // cannot be copied from one record to another.
    const WebLevelEnterReportEvent enter{.level_total = 40, .level_type = 1, .level = 12, .customPassId = "p12",
                                         .enterType = 2, .healthState = 1, .entryNumber = 3};
    EXPECT_EQ(enter.customPassId, "p12");
    // The values count up from 1 in the order of the fields, with a text for the pass id, so the
    // last check on 18 stands for the end of the list.
    const WebLevelReviveReportEvent revive{.level_total = 1, .level = 2, .level_type = 3, .failmode = 4, .moves = 5,
                                           .validmove = 6, .deadend = 7, .startat = 8, .duration = 9,
                                           .customsPassId = "c", .enterType = 10, .healthState = 11,
                                           .entryNumber = 12, .propBoxTimes = 13, .propHammerTimes = 14,
                                           .propHoleTimes = 15, .reviveTimes = 16, .holeReviveTimes = 17,
                                           .extremeHandlingTimes = 18};
    EXPECT_EQ(revive.extremeHandlingTimes, 18);
    // Begins with the same fields as the revive record but has endat after duration and three more
    // hole figures at the end. The start and end differ by 9, the same number as the duration.
    const WebLevelEndReportEvent end{.level_total = 1, .level = 2, .level_type = 3, .failmode = 4, .moves = 5,
                                     .validmove = 6, .deadend = 7, .startat = 4102444800000, .duration = 9,
                                     .endat = 4102444800009, .customsPassId = "c", .enterType = 10,
                                     .healthState = 11, .entryNumber = 12, .propBoxTimes = 13,
                                     .propHammerTimes = 14, .propHoleTimes = 15, .reviveTimes = 16,
                                     .holeReviveTimes = 17, .extremeHandlingTimes = 18,
                                     .maxOccupiedHoleCount = 19, .lastTwoFreeHoleGapTimeMin = 20,
                                     .lastTwoFreeHoleGapTimeMax = 21};
    EXPECT_EQ(end.endat, 4102444800009) << "the long fields hold times past 2038";
    const WebGetGoogleOrderEvent order{.productid = "com.tornaval.coins1"};
    EXPECT_EQ(order.productid, "com.tornaval.coins1");
}

}  // namespace
