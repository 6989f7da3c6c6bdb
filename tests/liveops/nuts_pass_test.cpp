// The season pass: its stored claim records, the phase cycle on the clock,
// the screw-nut walk up the levels, the gathering of claimable rewards and
// the activation of the premium track.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "config/global_config_func.h"
#include "config/table_mgr.h"
#include "engine/platform/kv_store.h"
#include "framework/time_utility.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/nuts_pass_commands.h"
#include "liveops/nuts_pass_model.h"
#include "puzzle/flow/game_data_model.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;
using Lvl = NutsPassRewardType;
using St = RewardItemState;

// Levels 0, 1, 2 at 0, 3 and 7 screw nuts. Prop 1003 is on both tracks of level 1.
constexpr const char* kPassTable = R"([
  {"pass_level": 0, "pass_level_exp": 0, "basic_reward": [[1001, 10]], "premium_reward": [[1004, 2]]},
  {"pass_level": 1, "pass_level_exp": 3, "basic_reward": [[1003, 1]], "premium_reward": [[1001, 20], [1003, 2]]},
  {"pass_level": 2, "pass_level_exp": 7, "basic_reward": [[1001, 5], [1004, 1]], "premium_reward": [[1005, 1]]}
])";

// Fixture for the pass with a small table of its own. The preferences live outside the world, so
// destroying the world and making another one acts as a restart of the game.
class NutsPassTest : public ::testing::Test {
protected:
    // The table goes in before the world is made, because the pass model builds its claim records
    // from the levels in it. Derived fixtures pass another table here.
    explicit NutsPassTest(const char* table = kPassTable) {
        TableMgr::Reload("tbnutspassreward", table);
        world = MakeWorld();
    }
    // The world goes first, while its table is still loaded. Then the default text source returns,
    // so later tests do not read this table.
    ~NutsPassTest() override {
        world.reset();
        TableMgr::SetTextSource(TableMgr::DefaultTextSource());
    }

    static std::unique_ptr<GarageTesting::World> MakeWorld() {
        return std::make_unique<GarageTesting::World>(
            [](GarageTesting::World& w) { w.With<GameDataModel>().With<NutsPassModel>(); });
    }
    NutsPassModel& Pass() { return world->Model<NutsPassModel>(); }
    GameDataModel& Data() { return world->Model<GameDataModel>(); }
    int64_t Now() const { return Tavol::Framework::TimeUtility().GetCurTimeNum(); }
    // Reads the stored records, not the cache that is kept for display.
    St State(int level, Lvl type) {
        return world->SendQuery(GetRewardItemStateLocalRecordsFromIndexAndTypeQuery(level, type));
    }
    // Opens both tracks of the levels up to the given one without adding screw nuts. Only locked
    // entries are touched, so a reward already claimed is not opened again.
    void Reach(int levelsUpTo) {
        for (int l = 0; l <= levelsUpTo; ++l)
            for (Lvl t : {Lvl::Normal, Lvl::Romantic})
                if (State(l, t) == St::Lock) world->SendCommand(SetRewardItemStateCommand(l, t, St::Unlock));
    }
    // The timer has to exist before the phase begins, hence this order.
    void Begin() {
        world->SendCommand(InitNutsPassTimerCommand());
        world->SendCommand(BeginNutsPassActivityCommand());
    }

    Tavol::Testing::Harness harness;
    std::unique_ptr<GarageTesting::World> world;
};

TEST_F(NutsPassTest, AFreshRecordSetIsStoredAtOnceInItsExactForm) {
    // Compares the stored text itself, so a change of key names, order or numbers is noticed even
    // if the game could still read its own new form. Level 0 starts unlocked (1) on both tracks,
    // the others locked (0).
    EXPECT_EQ(Engine::Prefs().GetString(NutsPassModel::REWARD_ITEM_STATE_LOCAL_RECORDS, {}),
              R"({"0":{"Id":0,"StateDic":{"Normal":1,"Romantic":1}},"1":{"Id":1,"StateDic":{"Normal":0,"Romantic":0}},)"
              R"("2":{"Id":2,"StateDic":{"Normal":0,"Romantic":0}}})");
    // 1166400 s are 13.5 days, the full length of a phase.
    EXPECT_EQ(Pass().CurActivityRemainingTime.Value(), 1166400);
    EXPECT_EQ(Pass().ScrewNutCountCache, 0);
    EXPECT_EQ(world->SendQuery(GetNutsPassMaxLevelQuery()), 2);
}

TEST_F(NutsPassTest, StoredRecordsLoadByTheirKeyAndUnreadableOnesAreRebuilt) {
    struct Case {
        const char* name;
        const char* stored;
        int level;
        St normal;
        bool corruptKept;
    };
    const Case cases[] = {
        {"KeyWinsOverId", R"({"3":{"Id":7,"StateDic":{"Normal":2,"Romantic":1}}})", 3, St::Claimed, false},
        {"NotJson", "{\"0\":", 0, St::Unlock, true},
        {"ATrackMissingIsSkipped", R"({"1":{"Id":1,"StateDic":{"Normal":2}},"2":{"Id":2,"StateDic":{"Normal":1,"Romantic":0}}})",
         2, St::Unlock, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old world is gone before the text is planted, so the records come from a model that
        // reads this text at its creation.
        world.reset();
        // Removes the copy a former case may have left, so that the check at the end speaks for
        // this case alone.
        Engine::Prefs().DeleteKey(std::string(NutsPassModel::REWARD_ITEM_STATE_LOCAL_RECORDS) + ".corrupt");
        Engine::Prefs().SetString(NutsPassModel::REWARD_ITEM_STATE_LOCAL_RECORDS, c.stored);
        world = MakeWorld();
        ASSERT_TRUE(Pass().RewardItemStateLocalRecords.count(c.level));
        // Under key "3" with a stored Id of 7, the record ends up with Id 3.
        EXPECT_EQ(Pass().RewardItemStateLocalRecords.at(c.level).Id, c.level);
        EXPECT_EQ(State(c.level, Lvl::Normal), c.normal);
        // Loading fills the cache as well, so both give the same answer after a start.
        EXPECT_EQ(world->SendQuery(GetRewardItemStateLocalRecordsCacheFromIndexAndTypeQuery(c.level, Lvl::Normal)),
                  c.normal);
        // Text that cannot be parsed is kept under a second key before new records replace it. A
        // record that merely lacks a track leaves no such copy.
        EXPECT_EQ(Engine::Prefs().HasKey(std::string(NutsPassModel::REWARD_ITEM_STATE_LOCAL_RECORDS) + ".corrupt"),
                  c.corruptKept);
    }
    // The skipped record reads as locked.
    EXPECT_EQ(State(1, Lvl::Normal), St::Lock);
}

TEST_F(NutsPassTest, ScrewNutsWalkUpTheLevelsAndStopAtTheTop) {
    Begin();
    int changed = 0;
    auto listening = world->RegisterEvent<NutsScrewNutCountChangedEvent>([&](const NutsScrewNutCountChangedEvent&) { ++changed; });
    struct Step {
        int count;
        int level;
        bool newReward;
    };
    // The thresholds are 3 and 7, so the third and the seventh nut raise the level and report a
    // reward. The eighth send finds the count at the top threshold and leaves it at 7.
    const Step steps[] = {{1, 0, false}, {2, 0, false}, {3, 1, true}, {4, 1, false}, {5, 1, false},
                          {6, 1, false}, {7, 2, true},  {7, 2, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        // Cleared before each nut, since otherwise the flag raised by the third would still be up
        // at the fourth.
        Pass().IsNutsPassHaveNewReward.Value(false);
        world->SendCommand(AddNutsPassScrewNutCountCommand());
        EXPECT_EQ(Pass().ScrewNutCount.Value(), s.count);
        EXPECT_EQ(Pass().NutsPassLevel.Value(), s.level);
        EXPECT_EQ(Pass().IsNutsPassHaveNewReward.Value(), s.newReward);
        EXPECT_EQ(State(s.level, Lvl::Normal), St::Unlock);
        EXPECT_EQ(State(s.level, Lvl::Romantic), St::Unlock);
    }
    // The event is sent for the eighth nut too, although it changed nothing.
    EXPECT_EQ(changed, 8);
}

// No phase was begun here. The count stays 0, but listeners still hear of the won level.
TEST_F(NutsPassTest, AWonLevelWithoutAPhaseAddsNothingButIsAnnounced) {
    int changed = 0;
    auto listening = world->RegisterEvent<NutsScrewNutCountChangedEvent>([&](const NutsScrewNutCountChangedEvent&) { ++changed; });
    world->SendCommand(AddNutsPassScrewNutCountCommand());
    EXPECT_EQ(Pass().ScrewNutCount.Value(), 0);
    EXPECT_EQ(changed, 1);
}

// Levels 1 and 2 share the threshold 3, so a single nut passes both.
class NutsPassDuplicateExpTest : public NutsPassTest {
protected:
    NutsPassDuplicateExpTest()
        : NutsPassTest(R"([{"pass_level": 0, "pass_level_exp": 0, "basic_reward": [], "premium_reward": []},
                           {"pass_level": 1, "pass_level_exp": 3, "basic_reward": [], "premium_reward": []},
                           {"pass_level": 2, "pass_level_exp": 3, "basic_reward": [], "premium_reward": []},
                           {"pass_level": 3, "pass_level_exp": 9, "basic_reward": [], "premium_reward": []}])") {}
};

TEST_F(NutsPassDuplicateExpTest, OneScrewNutCanSkipALevelWhichStaysLocked) {
    Begin();
    for (int i = 0; i < 3; ++i) world->SendCommand(AddNutsPassScrewNutCountCommand());
    // The third nut takes the level from 0 straight to 2. Only the level arrived at is unlocked,
    // and level 1 keeps its lock.
    EXPECT_EQ(Pass().NutsPassLevel.Value(), 2);
    EXPECT_EQ(State(2, Lvl::Normal), St::Unlock);
    EXPECT_EQ(State(1, Lvl::Normal), St::Lock);
}

TEST_F(NutsPassTest, BeginningRunsAPhaseOnTheClockWithTheLastDayTipOnce) {
    Begin();
    EXPECT_TRUE(Pass().NutsPassActivityEnable.Value());
    EXPECT_EQ(Pass().EndTime.Value(), Now() + 1166400);
    EXPECT_EQ(Pass().NutsPassPopCountPerDay.Value(), 1);
    EXPECT_TRUE(Pass().IsCurPhasePopped.Value());
    // Two ticks take two seconds off the 1166400.
    harness.StepSeconds(2.05);
    EXPECT_EQ(Pass().CurActivityRemainingTime.Value(), 1166398);

    struct Case {
        int64_t left;
        bool tip;
    };
    // The tip is due from exactly one day left: 86401 s is too early, 86400 s is in time.
    for (const Case& c : {Case{86401, false}, Case{86400, true}}) {
        SCOPED_TRACE(c.left);
        // Writes the time left directly, which saves stepping through almost two weeks.
        Pass().CurActivityRemainingTime.Value(c.left);
        EXPECT_EQ(world->SendQuery(IsNeedEndNutsPassLastPhaseQuery()), c.tip);
        world->SendCommand(CheckIsNeedEndNutsPassLastPhaseCommand());
        // The flag stays up while the tip is still owed and goes down once the command has shown
        // it.
        EXPECT_EQ(Pass().IsNeedTipEndNutsPassCurPhase.Value(), !c.tip);
    }
    // There are still 86400 s left, so it is the cleared flag that keeps the tip from coming
    // twice.
    EXPECT_FALSE(world->SendQuery(IsNeedEndNutsPassLastPhaseQuery()));  // shown once
}

TEST_F(NutsPassTest, APhaseFoundOverAtStartHandsItsRewardsOverOnce) {
    Reach(1);
    // Leaves the state of a game closed during a phase that ended 30 s before this start.
    Pass().NutsPassActivityEnable.Value(true);
    Pass().EndTime.Value(Now() - 30);
    Data().SavePropCount(1003, 0);

    // Finding the phase over, the command switches it off, marks the open rewards as claimed and
    // keeps them in a list. Nothing is paid out yet.
    world->SendCommand(InitNutsPassTimerCommand());
    EXPECT_FALSE(Pass().NutsPassActivityEnable.Value());
    EXPECT_TRUE(Pass().IsNeedEndNutsPassLastPhase.Value());
    EXPECT_EQ(State(0, Lvl::Normal), St::Claimed);
    EXPECT_EQ(State(1, Lvl::Normal), St::Claimed);
    EXPECT_EQ(State(1, Lvl::Romantic), St::Unlock);  // not bought
    // The free track of levels 0 and 1. Their premium rewards are missing because the pass was not
    // bought.
    const NutsPassRewardList gathered{{1001, 10}, {1003, 1}};
    EXPECT_EQ(Pass().UnClaimedRewards, gathered);
    EXPECT_TRUE(world->SendQuery(IsNutsPassNeedReturnHallQuery()));

    // Pays out the gathered list, then drops both the flag and the stored list, so the second call
    // further down finds nothing to give.
    world->SendCommand(CheckIsNeedEndNutsPassLastPhaseCommand());
    // With coins among them, the rewards wait for their fly-in.
    EXPECT_EQ(Data().GetPropCount(1003), 1);
    EXPECT_EQ(Data().GetPropCatchCount(1001), 10);
    EXPECT_FALSE(Pass().IsNeedEndNutsPassLastPhase.Value());
    EXPECT_FALSE(Engine::Prefs().HasKey(NutsPassModel::UN_CLAIMED_REWARDS));
    world->SendCommand(CheckIsNeedEndNutsPassLastPhaseCommand());
    EXPECT_EQ(Data().GetPropCount(1003), 1);
}

TEST_F(NutsPassTest, GatheringTakesTheFreeTrackThenThePremiumOnceBoughtMergingById) {
    Reach(2);
    NutsPassRewardList first;
    GatherNutsPassRewards(*world, first);
    // Coins (1001) come from levels 0 and 2, 10 and 5, and are merged into one entry at the place
    // of the first.
    EXPECT_EQ(first, (NutsPassRewardList{{1001, 15}, {1003, 1}, {1004, 1}}));
    // The premium track is unlocked but not bought, so it does not count as claimable and its
    // states stay as they were.
    EXPECT_FALSE(world->SendQuery(IsHaveNutsPassRewardCanClaimQuery()));
    for (int l = 0; l <= 2; ++l) EXPECT_EQ(State(l, Lvl::Romantic), St::Unlock);

    world->SendCommand(ActivateNutsPassCommand());
    EXPECT_TRUE(world->SendQuery(IsHaveNutsPassRewardCanClaimQuery()));
    NutsPassRewardList second;
    // The free track was claimed by the first call, so this one brings the premium rewards alone.
    GatherNutsPassRewards(*world, second);
    // Level 1's premium 1003 merges into one entry with the others.
    EXPECT_EQ(second, (NutsPassRewardList{{1004, 2}, {1001, 20}, {1003, 2}, {1005, 1}}));
    // The list starts with an entry of its own: gathering adds to what is there, and with nothing
    // left to claim it leaves the list as it was.
    NutsPassRewardList none{{1001, 1}};
    GatherNutsPassRewards(*world, none);
    EXPECT_EQ(none, (NutsPassRewardList{{1001, 1}}));

    NutsPassRewardList both;
    MergeRewards(both, {{1003, 1}});
    MergeRewards(both, {{1001, 20}, {1003, 2}});
    // Equal ids are added up, 1 and 2 making 3, and the entries keep the order in which each id
    // first came.
    EXPECT_EQ(both, (NutsPassRewardList{{1003, 3}, {1001, 20}}));
}

TEST_F(NutsPassTest, ActivationFillsHeartsToTheNewCapButNeverLowersThem) {
    // Buying the pass raises the heart cap by 3.
    const int cap = GlobalConfigFunc::instance().GetHeartLimitMax() + 3;
    struct Case {
        int before;
        int after;
    };
    // Two hearts are filled up to the new cap, while a count 4 above the cap stays as it is.
    for (const Case& c : {Case{2, cap}, Case{cap + 4, cap + 4}}) {
        SCOPED_TRACE(c.before);
        Data().SavePropCount(1002, c.before);
        int activated = 0;
        auto handle = world->RegisterEvent<NutsPassActivatedEvent>([&](const NutsPassActivatedEvent&) { ++activated; });
        world->SendCommand(ActivateNutsPassCommand());
        // Activating twice must be harmless to the hearts, yet each activation is announced, which
        // gives the two events counted below.
        world->SendCommand(ActivateNutsPassCommand());  // both pass products delivered
        EXPECT_EQ(Data().GetStoredPropCount(1002), c.after);
        EXPECT_EQ(world->SendQuery(GetCurHeartLimitMaxCountQuery()), cap);
        EXPECT_EQ(activated, 2);
    }
}

TEST_F(NutsPassTest, TheCacheFollowsOnlyWhenAskedAndEqualsTheStoreAfterARestart) {
    Begin();
    for (int i = 0; i < 3; ++i) world->SendCommand(AddNutsPassScrewNutCountCommand());
    // Three nuts have raised the stored level to 1, but the cache still shows the level, count and
    // states from before until the update command copies them over.
    EXPECT_EQ(world->SendQuery(GetCurNutsPassLevelCacheQuery()), 0);
    EXPECT_EQ(world->SendQuery(GetRewardItemStateLocalRecordsCacheFromIndexAndTypeQuery(1, Lvl::Normal)), St::Lock);
    world->SendCommand(UpdateNutsPassCacheCommand());
    EXPECT_EQ(world->SendQuery(GetCurNutsPassLevelCacheQuery()), 1);
    EXPECT_EQ(world->SendQuery(GetNutsPassScrewNutCountCacheQuery()), 3);
    EXPECT_EQ(world->SendQuery(GetRewardItemStateLocalRecordsCacheFromIndexAndTypeQuery(1, Lvl::Normal)), St::Unlock);
}

// Killed between a phase's end and its hand-over, the game still hands the
// rewards over at its next start.
TEST_F(NutsPassTest, AKillBetweenThePhasesEndAndItsGatheringKeepsTheReward) {
    // mkdtemp writes the final name into this array, so it must be writable and end in the six X.
    char dir[] = "/tmp/tavol-passkill-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/prefs.db";
    // The world is destroyed before the preferences are replaced, so that its models do not
    // outlive the store they were built on. The file is needed for the state to survive a killed
    // process.
    world.reset();
    Engine::SetPrefs(Engine::KeyValueStore::Open(file));
    world = MakeWorld();
    Reach(1);
    Pass().NutsPassActivityEnable.Value(true);
    Pass().EndTime.Value(Now() - 30);
    // The frame commits the writes to the file, which gives the child process a fixed state to
    // start from.
    harness.StepFrame();  // committed: a phase past its end, levels 0 and 1 reached

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A start finds the phase over and gathers its rewards (marked
        // claimed); the frame commits; the game is killed before the hand-over.
        world = MakeWorld();
        world->SendCommand(InitNutsPassTimerCommand());
        // Read before the frame and used after it: exit code 5 tells the parent that the child
        // never gathered the rewards, as it then did not end by a signal.
        const bool gathered = State(0, Lvl::Normal) == St::Claimed;
        harness.StepFrame();
        if (!gathered) _exit(5);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to save anything. What
        // the parent finds is what the frame had committed.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The parent still holds its state from before the fork. It drops the world and opens the file
    // again to see what the child left there.
    world.reset();
    Engine::SetPrefs(Engine::KeyValueStore::Open(file));
    world = MakeWorld();
    // The rewards are already marked as claimed, so they cannot be gathered a second time. The
    // flag and the list kept in the store are what still lead to the hand-over.
    world->SendCommand(InitNutsPassTimerCommand());
    EXPECT_TRUE(Pass().IsNeedEndNutsPassLastPhase.Value());
    Data().SavePropCount(1003, 0);
    world->SendCommand(CheckIsNeedEndNutsPassLastPhaseCommand());
    EXPECT_EQ(Data().GetPropCount(1003), 1);
    EXPECT_EQ(Data().GetPropCatchCount(1001), 10);
    // Takes things down from the inside out: the world, then the store it used, then the directory
    // that holds the file.
    world.reset();
    Engine::SetPrefs(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
