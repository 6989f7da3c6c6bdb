// The user profile across starts: what is computed once per device, what is
// counted per start and reset per day, the unlock map, and the group and plan
// computations with the queries built on them.
#include "app/device_plan_queries.h"
#include "app/hall_storage_model.h"
#include "app/user_model.h"
#include "config/config_model.h"
#include "config/global_config_func.h"
#include "config/table_mgr.h"

#include "tests/config/config_files_fixture.h"
#include "tests/config/config_test_support.h"
#include "tests/config/fresh_architecture.h"

#include <gtest/gtest.h>

#include "engine/platform/clock.h"
#include "engine/platform/kv_store.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tavol::Common::DevicePlan;
using Tavol::Common::DevicePlan2;
using Tavol::Common::UserModel;
using Tavol::Common::UserPlatform;
namespace Math = Tavol::Common::DevicePlanMath;

// Each test runs against a hand-driven clock and an invented device identity. Start builds a new
// set of models, while the key-value store carries over between starts within a test, so a second
// Start shows what was really saved rather than what was still in memory.
class UserProfile : public ConfigTest::ConfigFolders {
protected:
    // The tests expect contents they do not write themselves, such as heart_cd 900 for group 0 and
    // tables named tbunlock5 and tbunlock12, so the base fixture is told not to use a built-in
    // folder of its own.
    bool UsesOwnBuiltinFolder() const override { return false; }
    void SetUp() override {
        ConfigFolders::SetUp();
        // The clock is set globally by pointer and mClock dies with the fixture, so the previous
        // one is remembered here and put back in TearDown.
        mPreviousClock = &Engine::GetClock();
        Engine::SetClock(&mClock);
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        // The reader captures this and counts its calls, which lets a test prove that a later
        // start does not ask for the identity again.
        UserModel::SetPlatform(UserPlatform{[this] {
            ++mDeviceIdReads;
            return mDeviceId;
        }});
    }
    void TearDown() override {
        // The reader from SetUp points into this fixture, so it must be replaced before the
        // fixture is destroyed. The player group source and the clock are global as well and are
        // undone for the same reason.
        UserModel::SetPlatform(UserModel::DefaultPlatform());
        Tavol::Common::GlobalConfigFunc::SetPlayerGroupSource(nullptr);
        Engine::SetClock(mPreviousClock);
        ConfigFolders::TearDown();
    }

    // One start of the game over the same store.
    UserModel& Start() {
        // Assigning here drops the previous architecture. A UserModel reference from an earlier
        // Start must not be used afterwards, so tests copy the values they want to compare later.
        mArchitecture = std::make_unique<ConfigTest::FreshArchitecture>([this](ConfigTest::FreshArchitecture& arch) {
            auto config = std::make_shared<Tavol::Common::ConfigModel>();
            // Ownership passes to the architecture through the shared pointers. The raw pointers
            // kept in the fixture are plain views of the newest start's models.
            mConfig = config.get();
            arch.RegisterModel(config);
            auto user = std::make_shared<UserModel>();
            mUser = user.get();
            arch.RegisterModel(user);
        });
        mArchitecture->Start();
        return *mUser;
    }
    template <typename Q>
    auto Ask(Q query) {
        return mArchitecture->SendQuery(std::move(query));
    }

    Engine::ManualClock mClock;
    Engine::Clock* mPreviousClock = nullptr;
    // The digits are judged by character code: '3' is 51 and '2' is 50, which gives plans 2 and 1
    // and therefore the report plan 21.
    std::string mDeviceId = "device-123";  // group 3, last '3' odd: plan 2, '2' even: plan2 1
    int mDeviceIdReads = 0;
    std::unique_ptr<ConfigTest::FreshArchitecture> mArchitecture;
    Tavol::Common::ConfigModel* mConfig = nullptr;
    UserModel* mUser = nullptr;
};

TEST_F(UserProfile, FirstStartFixesTheDeviceAndLaterStartsOnlyCount) {
    UserModel& first = Start();
    EXPECT_EQ(first.DeviceId, "device-123");
    EXPECT_EQ(first.LaunchGameNum, 1);
    EXPECT_EQ(first.playerGroup.Value(), 3);
    EXPECT_EQ(first.DevicePlan, DevicePlan::planB);
    EXPECT_EQ(first.DevicePlan2, DevicePlan2::planA);
    EXPECT_EQ(first.ReportPlan, 21);
    // The profile keeps this time as a float, so the expected value is narrowed in the same way;
    // comparing with the unrounded seconds could fail.
    EXPECT_EQ(first.FirstLaunchTime.Value(), static_cast<float>(mClock.LocalSeconds()));
    // Copied out because the next Start replaces the model behind first.
    const float firstLaunch = first.FirstLaunchTime.Value();
    EXPECT_EQ(Engine::Prefs().GetString("UserModel.DeviceId"), "device-123");
    EXPECT_EQ(Engine::Prefs().GetInt("UserModel.UserGroupIndex"), 3);
    EXPECT_EQ(Engine::Prefs().GetInt("UserModel.DevicePlan"), 2);
    EXPECT_EQ(Engine::Prefs().GetInt("UserModel.DevicePlan2"), 1);
    EXPECT_EQ(Engine::Prefs().GetInt("UserModel.LaunchGameNum"), 1);
    EXPECT_EQ(first.RegisterVersionCode.Value(), "1.0.1");
    EXPECT_FALSE(first.IsUserLogin());
    // The last rate-prompt level is declared with its key and never created.
    EXPECT_EQ(UserModel::kLastPopRatePanelLevelKey, "UserModel.lastPopRatePanelLevel");
    EXPECT_EQ(first.lastPopRatePanelLevel, nullptr);
    EXPECT_FALSE(Engine::Prefs().HasKey(UserModel::kLastPopRatePanelLevelKey));

    // The platform now reports another identity: nothing of the device changes.
    mDeviceId = "another-device-b";
    // An hour is enough to expose a recomputed first launch time despite float rounding: for
    // second counts between one and two billion, neighbouring floats are at most 128 apart.
    mClock.Advance(3600);
    const int readsBefore = mDeviceIdReads;
    UserModel& second = Start();
    EXPECT_EQ(mDeviceIdReads, readsBefore) << "nothing is computed again";
    EXPECT_EQ(second.DeviceId, "device-123");
    EXPECT_EQ(second.LaunchGameNum, 2);
    EXPECT_EQ(second.playerGroup.Value(), 3);
    EXPECT_EQ(second.DevicePlan, DevicePlan::planB);
    EXPECT_EQ(second.DevicePlan2, DevicePlan2::planA);
    EXPECT_EQ(second.FirstLaunchTime.Value(), firstLaunch);
    EXPECT_EQ(Start().LaunchGameNum, 3);
}

TEST_F(UserProfile, AnEmptyFirstReadOfTheIdentityIsReadOnceMore) {
    std::vector<std::string> answers = {"", "x1"};
    UserModel::SetPlatform(UserPlatform{[&answers] {
        std::string next = answers.front();
        // The last answer is never removed, so any further read repeats "x1" and front() is not
        // called on an empty vector.
        if (answers.size() > 1) answers.erase(answers.begin());
        return next;
    }});
    EXPECT_EQ(Start().DeviceId, "x1");
}

TEST_F(UserProfile, ANewDayResetsTheDailyCountersAndTellsSpinListeners) {
    UserModel& user = Start();
    user.dayCount.Value(4);
    user.freeCoinTodayReceiveCount.Value(2);
    user.freeHeartTodayReceiveCount.Value(3);
    user.spinTodayUseCount.Value(2);
    user.AddTodayLoginCount();
    user.AddTodayLoginCount();
    user.dailyPopRatePanelCount.Value(1);
    user.dailyPushLevelCount.Value(12);
    user.dayRewardCount.Value(5);
    std::vector<int> spins;
    // Registered after the count was set to 2, so the list holds what the reset itself sends:
    // exactly one notification, with the value 0.
    auto handle = user.spinTodayUseCount.Register([&spins](const int& value) { spins.push_back(value); });

    user.ResetDataWhenNewDay();
    EXPECT_EQ(user.dayCount.Value(), 5);
    EXPECT_EQ(spins, std::vector<int>{0});
    EXPECT_EQ(user.dayRewardCount.Value(), 5) << "not a daily counter";

    // Reading through a new start proves that the reset values were saved. The clock has not
    // moved, so the day count stays at 5.
    UserModel& next = Start();
    EXPECT_EQ(next.dayCount.Value(), 5);
    for (auto [name, value] : std::vector<std::pair<const char*, int>>{
             {"free coin", next.freeCoinTodayReceiveCount.Value()},
             {"free heart", next.freeHeartTodayReceiveCount.Value()},
             {"spin", next.spinTodayUseCount.Value()},
             {"logins", next.TodayLoginCount.Value()},
             {"rate prompts", next.dailyPopRatePanelCount.Value()},
             {"levels won", next.dailyPushLevelCount.Value()}})
        EXPECT_EQ(value, 0) << name;
    // The fallback of -1 tells a stored 0 from a missing key. This key carries no "UserModel."
    // prefix, unlike the others checked here.
    EXPECT_EQ(Engine::Prefs().GetInt("DailyPushLevelCount", -1), 0);
}

TEST_F(UserProfile, TheUnlockMapHoldsEveryFeatureOfTheGroupsTable) {
    UserModel& user = Start();
    EXPECT_EQ(user.UnlockDic().size(), static_cast<size_t>(cfg::kUnlockTypeCount));
    // A level of -1 means locked. The map is filled from the table of group 3, yet it takes no
    // levels from there: every feature starts at -1 until SetFunUnlock is called.
    for (const auto& [type, level] : user.UnlockDic()) EXPECT_EQ(level, -1);

    user.SetFunUnlock(cfg::UnlockType::SPIN, 6);
    EXPECT_EQ(user.GetFunUnlockLevel(cfg::UnlockType::SPIN), 6);
    const std::string stored = Engine::Prefs().GetString("UserModel.unlockDic");
    EXPECT_NE(stored.find(R"("SPIN":6)"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("DAY_REWARD":-1)"), std::string::npos) << stored;

    EXPECT_EQ(Start().GetFunUnlockLevel(cfg::UnlockType::SPIN), 6) << "a later start keeps the levels";
}

TEST_F(UserProfile, AFeatureMissingFromTheMapIsAddedLocked) {
    // Stored before Start, so the profile takes this group instead of computing one; computed
    // groups run from 1 to 12.
    Engine::Prefs().SetInt("UserModel.UserGroupIndex", 13);  // a group with no table: nothing is added at start
    UserModel& user = Start();
    EXPECT_TRUE(user.UnlockDic().empty());
    // This lookup also writes: a missing feature is inserted with -1 and the map is saved, as the
    // exact stored text below shows.
    EXPECT_EQ(user.GetFunUnlockLevel(cfg::UnlockType::NUTS_PASS), -1);
    EXPECT_EQ(Engine::Prefs().GetString("UserModel.unlockDic"), R"({"NUTS_PASS":-1})");
}

TEST_F(UserProfile, AnUnreadableUnlockMapIsKeptAsideAndStartsEmpty) {
    // The text lacks its closing brace and holds a word where a number belongs. The raw text must
    // survive under the ".corrupt" key while the profile goes on with an empty map.
    const std::string broken = R"({"SPIN":"six")";
    Engine::Prefs().SetString("UserModel.unlockDic", broken);
    // With a group that has a table, the start would fill the map again and hide that it was
    // emptied.
    Engine::Prefs().SetInt("UserModel.UserGroupIndex", 13);
    UserModel& user = Start();
    EXPECT_TRUE(user.UnlockDic().empty());
    EXPECT_EQ(Engine::Prefs().GetString("UserModel.unlockDic.corrupt"), broken);

    // Names that are no feature are dropped; the rest is kept.
    Engine::Prefs().SetString("UserModel.unlockDic", R"({"SPIN":4,"JETPACK":2})");
    EXPECT_EQ(Start().GetFunUnlockLevel(cfg::UnlockType::SPIN), 4);
    // Group 13 is still in the store, so no table adds features and the single entry is SPIN.
    EXPECT_EQ(mUser->UnlockDic().size(), 1u);
}

TEST_F(UserProfile, AnUnlockListShorterThanTheFeatureCountsAsLocked) {
    nlohmann::json rows = nlohmann::json::array();
    // The rows cover feature values 0 to 4. Keys start at 1 but feature values at 0, so a lookup
    // by key would return the row of the feature before, which the last check of this test would
    // catch.
    for (int i = 0; i < 5; ++i)
        rows.push_back({{"key", i + 1}, {"unlock_type", i}, {"unlock_level", 3}, {"unlock_pos", 0}, {"order", 0}});
    cfg::UnlockTable shortTable(rows, "tbunlocka");
    ConfigTest::LogCapture log;
    EXPECT_EQ(UserModel::UnlockRowOf(&shortTable, cfg::UnlockType::WIN_STREAK), nullptr);
    // A table that is too short logs one error. The count is taken before the call with a null
    // table, so this test does not settle whether that call logs too.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(UserModel::UnlockRowOf(nullptr, cfg::UnlockType::SPIN), nullptr);
    ASSERT_NE(UserModel::UnlockRowOf(&shortTable, cfg::UnlockType::HAMMER), nullptr);
    EXPECT_EQ(UserModel::UnlockRowOf(&shortTable, cfg::UnlockType::HAMMER)->UnlockType, cfg::UnlockType::HAMMER);
}

TEST_F(UserProfile, GroupQueriesAndTheGroupsUnlockTable) {
    Start();
    EXPECT_EQ(Ask(Tavol::Common::GetUserGroupIndexQuery{}), 3);
    EXPECT_EQ(Ask(Tavol::Common::GetCurPlanTbUnLockList{})->FileName(), "tbunlockc");
    struct Case {
        int group;
        const char* table;
    };
    // Low groups have lettered tables and 5 to 12 numbered ones, sampled here at both ends; 0 and
    // 13 lie just outside the range and give null.
    for (const Case& c : {Case{0, nullptr}, Case{1, "tbunlocka"}, Case{4, "tbunlockd"}, Case{5, "tbunlock5"},
                          Case{12, "tbunlock12"}, Case{13, nullptr}}) {
        SCOPED_TRACE(c.group);
        // The group changes on the running model, so the query has to read it at each call rather
        // than remember the one found at start.
        mUser->playerGroup.Value(c.group);
        auto table = Ask(Tavol::Common::GetCurPlanTbUnLockList{});
        if (!c.table) {
            EXPECT_EQ(table, nullptr);
        } else {
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->FileName(), c.table);
        }
    }
    mUser->playerGroup.Value(7);
    // A first argument of 0 stands for the profile's own group, here 7. Any other number is tested
    // in its place, so 8 matches {2, 8} although the profile is in 7. An empty list matches no
    // group.
    EXPECT_TRUE(Ask(Tavol::Common::IsUserGroupMatchTargetGroupQuery(0, {2, 7})));
    EXPECT_FALSE(Ask(Tavol::Common::IsUserGroupMatchTargetGroupQuery(0, {2, 8})));
    EXPECT_TRUE(Ask(Tavol::Common::IsUserGroupMatchTargetGroupQuery(8, {2, 8})));
    EXPECT_FALSE(Ask(Tavol::Common::IsUserGroupMatchTargetGroupQuery(0, {})));
}

TEST_F(UserProfile, TheGlobalConfigFollowsTheProfilesGroup) {
    UserModel& user = Start();
    auto& config = Tavol::Common::GlobalConfigFunc::instance();
    // One refresh is enough: both group changes below must show in GetHeartCd without another.
    config.RefreshConfigData();
    user.playerGroup.Value(0);
    EXPECT_EQ(config.GetHeartCd(), 900);
    user.playerGroup.Value(7);
    const auto* file7 = config.ConfigOfGroup(7);
    ASSERT_NE(file7, nullptr);
    // The expected value comes from the group's own file, so retuning that file does not break the
    // test.
    EXPECT_EQ(config.GetHeartCd(), file7->data.at("heart_cd").value);
}

TEST_F(UserProfile, PlansPickTheVariantAndItsSet) {
    Start();
    mArchitecture->SendCommand<Tavol::Common::InitBoardPuzzleCommonConfigCommand>();
    struct Case {
        int plan, plan2, variant, big, small;
        const char* set;
    };
    // With both plans set, the variant is (plan - 1) * 2 + plan2: plans 2 and 1 give 3, hence set
    // C. If either plan is 0, everything falls back to the first variant, so plans 2 and 0 report
    // 1 for the big test too.
    const Case cases[] = {
        {1, 1, 1, 1, 1, "boardPuzzleCommonConfigA"}, {1, 2, 2, 1, 2, "boardPuzzleCommonConfigB"},
        {2, 1, 3, 2, 1, "boardPuzzleCommonConfigC"}, {2, 2, 4, 2, 2, "boardPuzzleCommonConfigD"},
        {0, 2, 1, 1, 1, "boardPuzzleCommonConfigA"}, {2, 0, 1, 1, 1, "boardPuzzleCommonConfigA"},
        {0, 0, 1, 1, 1, "boardPuzzleCommonConfigA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.plan) + "," + std::to_string(c.plan2));
        // The casts let the table include 0, the value for a plan that is not set.
        mUser->DevicePlan = static_cast<DevicePlan>(c.plan);
        mUser->DevicePlan2 = static_cast<DevicePlan2>(c.plan2);
        EXPECT_EQ(Ask(Tavol::Common::CheckIsABCDTestQuery{}), c.variant);
        EXPECT_EQ(Ask(Tavol::Common::CheckIsBigABTestQuery{}), c.big);
        EXPECT_EQ(Ask(Tavol::Common::CheckIsSmallABTestQuery{}), c.small);
        EXPECT_EQ(Ask(Tavol::Common::GetCurPlanBoardPuzzleCommonConfig{})->FileName(), c.set);
        EXPECT_FALSE(Ask(Tavol::Common::IsNeedSpecialShowBeforeTenLevelSmallABTestQuery{}));
    }
}

TEST_F(UserProfile, ReportPlanIsFixedAtStartWhileGetReportPlanFollowsChanges) {
    UserModel& user = Start();
    // Assigning the fields changes memory alone; the store still holds 2 and 1 from the start.
    user.DevicePlan = DevicePlan::planA;
    user.DevicePlan2 = DevicePlan2::planB;
    EXPECT_EQ(user.ReportPlan, 21);
    EXPECT_EQ(user.GetReportPlan(), 12);
    // The argument names which plan to save, not the value to give it: 1 writes DevicePlan and 2
    // writes DevicePlan2, each from its current field. 0 and 3 name neither, so the stored 2
    // stays.
    user.SaveDevicePlan(0);
    user.SaveDevicePlan(3);
    EXPECT_EQ(Engine::Prefs().GetInt("UserModel.DevicePlan"), 2);
    user.SaveDevicePlan(1);
    EXPECT_EQ(Engine::Prefs().GetInt("UserModel.DevicePlan"), 1);
    // Saving the first plan leaves the second one's stored value alone, although its field already
    // differs.
    EXPECT_EQ(Engine::Prefs().GetInt("UserModel.DevicePlan2"), 1);
    user.SaveDevicePlan(2);
    EXPECT_EQ(Engine::Prefs().GetInt("UserModel.DevicePlan2"), 2);
    // The next start reads plans 1 and 2 back from the store and fixes its report plan as 1 * 10 +
    // 2.
    EXPECT_EQ(Start().ReportPlan, 12);
}

TEST_F(UserProfile, LoginAndConsent) {
    UserModel& user = Start();
    // A session id that is not empty is what counts as logged in.
    user.Sessionid = "s-1";
    EXPECT_TRUE(user.IsUserLogin());

    Tavol::Common::HallStorageModel hall;
    // The argument is the answer to give while nothing is stored. Loading must not save it, or the
    // second call would return true. Once a choice is saved, it wins over the argument.
    EXPECT_TRUE(hall.LoadPrivacyCheck(true));
    EXPECT_FALSE(hall.LoadPrivacyCheck(false));
    hall.SavePrivacyCheck(true);
    EXPECT_EQ(Engine::Prefs().GetInt("HallStorageModel.privacyCheck"), 1);
    EXPECT_TRUE(hall.LoadPrivacyCheck(false));
    hall.SavePrivacyCheck(false);
    EXPECT_FALSE(hall.LoadPrivacyCheck(true));
}

// --- The computations --------------------------------------------------------

TEST(DevicePlanMathTest, PlansFromTheLastTwoCharacters) {
    struct Case {
        const char* id;
        int plan;
        int plan2;
    };
    // An odd character code gives plan 2 and an even one plan 1; a character that does not exist
    // counts as plan 1. Characters are counted, not bytes, so a two-byte character is a single
    // one. The literal before "0" is split because a hex escape would otherwise swallow the digit.
    const Case cases[] = {
        {"", 1, 1},
        {"a", 2, 1},    // 'a' is 97, odd; one character: no second-to-last, never read before the start
        {"b", 1, 1},
        {"ab", 1, 2},   // last 'b' 98 even; second-last 'a' odd
        {"ba", 2, 1},
        {"x\xc3\xbc", 2, 1},         // last character is outside ASCII: '?' 63, odd
        {"\xc3\xbc" "0", 1, 2},      // second-last outside ASCII: odd
        {"\xc3\xbc", 2, 1},          // one two-byte character
        {"device-123", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Math::GetDevicePlan(c.id), c.plan);
        EXPECT_EQ(Math::GetDevicePlan2(c.id), c.plan2);
    }
}

TEST(DevicePlanMathTest, GroupFromTheDigest) {
    // Expected values from an independent MD5: first four bytes little-endian, signed.
    struct Case {
        const char* id;
        int group;
    };
    // The group is the magnitude of the signed number modulo 12, plus 1. For the empty id the
    // digest starts d4 1d 8c d9, a negative number of magnitude 645128748, which 12 divides
    // exactly, so the group is 1.
    for (const Case& c : {Case{"", 1}, Case{"a", 5}, Case{"device-123", 3},
                          Case{"3f2a9c0d1e8b4f67a1c2d3e4f5a6b7c8", 7}, Case{"\xc3\xbc", 9}, Case{"android-42", 7}})
        EXPECT_EQ(Math::GetUserGroupIndex(c.id), c.group) << c.id;

    // The smallest int has no positive counterpart in 32 signed bits, so the magnitude must be
    // unsigned.
    EXPECT_EQ(Math::UnsignedMagnitude(INT32_MIN), 2147483648u);
    EXPECT_EQ(Math::UnsignedMagnitude(-1), 1u);
    EXPECT_EQ(Math::UnsignedMagnitude(INT32_MAX), 2147483647u);
    // 2147483648 leaves 8 when divided by 12, so even this extreme lands in group 9, inside the
    // range of 1 to 12.
    EXPECT_EQ(static_cast<int>(Math::UnsignedMagnitude(INT32_MIN) % 12u) + 1, 9);
}

}  // namespace
