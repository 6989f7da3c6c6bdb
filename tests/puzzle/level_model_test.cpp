// The level model: fresh-install values, the stored keys (the entry type's
// comma key included), the read caps, the start-count and prop-use maps and
// the two resets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/kv_store.h"
#include "puzzle/flow/level_model.h"
#include "tests/puzzle/puzzle_models_fixture.h"

namespace Tavol::Common {
namespace {

using LevelModelTest = PuzzleTest::PuzzleModelsTest;

// Runs the level model against a preference store that the tests can also read and write, so a
// rule can be checked both through the getters and in what is saved. Start() brings up a model
// that loads from the store: a test that seeds a key does so before Start(), and a second Start()
// stands for a new run of the game. Setters save at once, while the caps on times apply when
// reading. The reset tests fill many values, call one reset, then check what went to zero and what
// stayed.
TEST_F(LevelModelTest, FreshInstallReadsTheDefaults) {
    Start();
    LevelModel& m = Level();
    EXPECT_EQ(m.GetLevelNum(), 1);
    EXPECT_EQ(m.GetNowLevelId(), "10001");
    EXPECT_EQ(m.GetEnterGameType(), EnterGameType::HallPlay);
    EXPECT_EQ(m.GetExitGameType(), ExitGameType::GoHome);
    EXPECT_EQ(m.GetGameMode(), GameMode::Normal);
    // Level 1 and prop 1003 have no entry in their maps yet, so the last two values also show that
    // a missing entry reads as 0.
    const std::vector<int> counts = {m.GetTotalPlayCount(), m.GetTotalLevelPassCount(), m.GetEffectiveStep(),
                                     m.GetGamePlayFailThisLevelCount(), m.GetHoleFailThisLevelCount(),
                                     m.GetExtremeHandlingTimesSum(), m.GetCurLevelExtremeHandlingTimesSum(),
                                     m.GetExtremeHandlingLevelWinSum(), m.GetExtremeHandlingFailSum(),
                                     m.TodayGameVictoryCount.Value(), m.TodayGameFailCount.Value(),
                                     m.WeekGameVictoryCount.Value(),
                                     m.GameDDWinStreakCount.Value(), m.GameDDFailStreakCount.Value(),
                                     m.GetLevelEnterCount(1), m.GetPropUseThisLevelCount(1003)};
    for (int c : counts) EXPECT_EQ(c, 0);
    EXPECT_EQ(m.GetLevelDuration(), 0);
    EXPECT_EQ(m.GetTodayLevelTime(), 0);
    EXPECT_FALSE(m.IsUserHasOperation.Value());
    EXPECT_FALSE(m.GetBoardPuzzleGameLevelConfig().has_value());
    // Nothing is written before a value changes.
    EXPECT_FALSE(Engine::Prefs().HasKey("LevelModel.mLevelNum"));
    // The count of level 1 was already looked up above, so this also shows that a lookup alone
    // does not save the map.
    EXPECT_FALSE(Engine::Prefs().HasKey("EnterLevelDic"));
}

// Each setter writes its own key; saved games depend on these names.
TEST_F(LevelModelTest, EverySetterWritesItsStoredKey) {
    Start();
    LevelModel& m = Level();
    struct Case {
        const char* key;
        std::function<void()> set;
        int expectedInt;
    };
    // The first three rows also pin the numbers behind the enums, for example FailReplay as 5.
    // Saved games hold these numbers, so reordering the enumerators would change what an old save
    // means.
    const std::vector<Case> cases = {
        {"LevelModel.mGameMode", [&] { m.SetGameMode(GameMode::Challenge); }, 1},
        {"LevelModel.,mEnterGameType", [&] { m.SetEnterGameType(EnterGameType::FailReplay); }, 5},
        {"LevelModel.mExitGameType", [&] { m.SetExitGameType(ExitGameType::FailHole); }, 3},
        {"LevelModel.mLevelNum", [&] { m.SetLevelNum(12); }, 12},
        {"LevelModel.mTotalPlayCount", [&] { m.SetTotalPlayCount(4); }, 4},
        {"LevelModel.mTotalLevelPassCount", [&] { m.SetTotalLevelPassCount(3); }, 3},
        {"LevelModel.mEffectiveStep", [&] { m.SetEffectiveStep(9); }, 9},
        {"LevelModel.mGamePlayFailThisLevelCount", [&] { m.SetGamePlayFailThisLevelCount(2); }, 2},
        {"LevelModel.mHoleFailThisLevelCount", [&] { m.SetHoleFailThisLevelCount(6); }, 6},
        {"LevelModel.mExtremeHandlingTimesSum", [&] { m.SetExtremeHandlingTimesSum(7); }, 7},
        {"LevelModel.mCurExtremeHandlingTimesSum", [&] { m.SetCurLevelExtremeHandlingTimesSum(8); }, 8},
        {"LevelModel.mExtremeHandlingLevelWinSum", [&] { m.SetExtremeHandlingLevelWinSum(10); }, 10},
        {"LevelModel.mExtremeHandlingFailSum", [&] { m.SetExtremeHandlingFailSum(11); }, 11},
        {"LevelModel.TodayGameVictoryCount", [&] { m.TodayGameVictoryCount.Value(13); }, 13},
        {"LevelModel.TodayGameFailCount", [&] { m.TodayGameFailCount.Value(14); }, 14},
        {"LevelModel.WeekGameVictoryCount", [&] { m.WeekGameVictoryCount.Value(17); }, 17},
        {"LevelModel.GameDDWinStreakCount", [&] { m.GameDDWinStreakCount.Value(15); }, 15},
        {"LevelModel.GameDDFailStreakCount", [&] { m.GameDDFailStreakCount.Value(16); }, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set();
        // The fallback of -1 is not among the expected values, so a key that was never written
        // cannot pass by accident.
        EXPECT_EQ(Engine::Prefs().GetInt(c.key, -1), c.expectedInt);
    }
    m.SetNowLevelId("10042");
    EXPECT_EQ(Engine::Prefs().GetString("LevelModel.mNowLevelId"), "10042");
    // Longs are stored as decimal text.
    m.SetLevelStartTime(1767225600);
    m.SetLevelEndTime(1767225700);
    m.SetLevelDuration(100);
    m.SetTodayLevelTime(3600);
    EXPECT_EQ(Engine::Prefs().GetString("LevelModel.mLevelStartTime"), "1767225600");
    EXPECT_EQ(Engine::Prefs().GetString("LevelModel.mLevelEndTime"), "1767225700");
    EXPECT_EQ(Engine::Prefs().GetString("LevelModel.mLevelDuration"), "100");
    EXPECT_EQ(Engine::Prefs().GetString("LevelModel.mTodayLevelTime"), "3600");
    // The entry type never touches the key without the comma.
    EXPECT_FALSE(Engine::Prefs().HasKey("LevelModel.mEnterGameType"));
}

TEST_F(LevelModelTest, EntryTypeIsReadOnlyFromTheCommaKey) {
    struct Case {
        const char* seededKey;
        EnterGameType expected;
    };
    const std::vector<Case> cases = {
        {"LevelModel.,mEnterGameType", EnterGameType::VictoryPlay},
        {"LevelModel.mEnterGameType", EnterGameType::HallPlay},  // ignored: the default stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seededKey);
        // Drops the previous row's store; otherwise the second row would still find the comma key
        // seeded by the first. The seed has to follow this call and come before Start(), when the
        // model loads its values.
        Engine::SetPrefs(nullptr);
        // 4 is the saved number of VictoryPlay. It differs from the default HallPlay, so the
        // result tells whether the seeded key was read.
        Engine::Prefs().SetInt(c.seededKey, 4);
        Start();
        EXPECT_EQ(Level().GetEnterGameType(), c.expected);
    }
}

TEST_F(LevelModelTest, DurationAndTodayTimeReadCapped) {
    Start();
    LevelModel& m = Level();
    struct Case {
        int64_t stored;
        int64_t duration;
        int64_t today;
    };
    // The rows lie on both sides of each cap: 600 s for a level and 86400 s (24 x 3600) for a day.
    // The caps are independent: a stored 601 reads as 600 for the level but as 601 for the day.
    const std::vector<Case> cases = {
        {0, 0, 0},           {599, 599, 599},       {600, 600, 600},       {601, 600, 601},
        {700, 600, 700},     {86400, 600, 86400},   {86401, 600, 86400},   {200000, 600, 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        m.SetLevelDuration(c.stored);
        m.SetTodayLevelTime(c.stored);
        EXPECT_EQ(m.GetLevelDuration(), c.duration);
        EXPECT_EQ(m.GetTodayLevelTime(), c.today);
    }
}

// The playing screen reads, adds one and writes back each second: a level
// played for 700 s settles at a stored 601 and keeps reading 600.
TEST_F(LevelModelTest, PerSecondCountingSettlesJustAboveTheCap) {
    Start();
    LevelModel& m = Level();
    // Call 600 writes 600, and call 601 reads 600 and writes 601. Each of the other 99 calls reads
    // the stored 601 as 600 and writes 601 again. With the cap in the setter instead, the stored
    // text would stop at 600.
    for (int second = 0; second < 700; ++second) m.SetLevelDuration(m.GetLevelDuration() + 1);
    EXPECT_EQ(m.GetLevelDuration(), 600);
    EXPECT_EQ(Engine::Prefs().GetString("LevelModel.mLevelDuration"), "601");
}

TEST_F(LevelModelTest, PositiveEffectiveStepMarksAnOperationAndZeroLeavesIt) {
    Start();
    LevelModel& m = Level();
    m.SetEffectiveStep(0);
    EXPECT_FALSE(m.IsUserHasOperation.Value());
    m.SetEffectiveStep(1);
    EXPECT_TRUE(m.IsUserHasOperation.Value());
    // Writing 0 does not lower the flag, so a level reset has to clear it separately from the step
    // count; the level-reset test checks that it does.
    m.SetEffectiveStep(0);
    EXPECT_TRUE(m.IsUserHasOperation.Value());
}

TEST_F(LevelModelTest, StartCountsAreSavedInInsertionOrderAndSurviveARestart) {
    Start();
    EXPECT_EQ(Level().GetLevelEnterCount(7), 0);
    // The setter replaces the count and does not add to it, so the caller reads, adds one and
    // writes back: 0 becomes 1 here and 2 on the next line.
    Level().SetLevelEnterCount(7, Level().GetLevelEnterCount(7) + 1);
    Level().SetLevelEnterCount(7, Level().GetLevelEnterCount(7) + 1);
    EXPECT_EQ(Engine::Prefs().GetString("EnterLevelDic"), R"({"7":2})");
    Level().SetLevelEnterCount(3, 1);
    EXPECT_EQ(Engine::Prefs().GetString("EnterLevelDic"), R"({"7":2,"3":1})");

    Start();  // a new run reads the stored map
    EXPECT_EQ(Level().GetLevelEnterCount(7), 2);
    EXPECT_EQ(Level().GetLevelEnterCount(3), 1);
    Level().SetLevelEnterCount(10, 1);
    // Loading has to keep the stored order as well, with new levels added at the end. A map sorted
    // by number would put 3 first, and one sorted as text would put 10 first.
    EXPECT_EQ(Engine::Prefs().GetString("EnterLevelDic"), R"({"7":2,"3":1,"10":1})");
}

TEST_F(LevelModelTest, UnreadableStoredMapsLoadEmptyAndAreKept) {
    struct Case {
        const char* text;
        int countOf7;
    };
    // The first rows are unusable as a whole; the array, for instance, is valid JSON but not an
    // object. The last two are objects with bad members: a key that is no number, a count given as
    // a word, 2^64 - 1, which does not fit an int and must not wrap round to -1, and 2.5, which
    // must not be cut to 2.
    const std::vector<Case> cases = {
        {"", 0},
        {"not json", 0},
        {"[1,2]", 0},
        {R"({"7":2,"x":4,"8":"three"})", 2},  // bad members are skipped, good ones kept
        {R"({"7":18446744073709551615,"8":2.5})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Engine::SetPrefs(nullptr);
        Engine::Prefs().SetString("EnterLevelDic", c.text);
        Start();
        EXPECT_EQ(Level().GetLevelEnterCount(7), c.countOf7);
        // Level 8 is either absent or has a value that is not a whole number, so it reads as 0 in
        // each row.
        EXPECT_EQ(Level().GetLevelEnterCount(8), 0);
    }
    Engine::SetPrefs(nullptr);
    Engine::Prefs().SetString("PropUseThisLevelDic", "{broken");
    Start();
    // The unreadable text is kept under a second key, so saving the map again later does not
    // destroy the only copy.
    EXPECT_EQ(Engine::Prefs().GetString("PropUseThisLevelDic.corrupt"), "{broken");
}

TEST_F(LevelModelTest, LevelResetClearsThisLevelOnly) {
    Start();
    LevelModel& m = Level();
    m.SetLevelEnterCount(4, 3);
    m.SetPropUseThisLevelCount(1003, 2);
    m.SetPropUseThisLevelCount(1004, 1);
    // Checked before the reset, so that the "{}" expected later is known to be a change and not a
    // map that was never filled.
    EXPECT_EQ(Engine::Prefs().GetString("PropUseThisLevelDic"), R"({"1003":2,"1004":1})");
    m.SetLevelDuration(120);
    m.SetEffectiveStep(5);
    m.SetGamePlayFailThisLevelCount(1);
    m.SetHoleFailThisLevelCount(2);
    m.SetCurLevelExtremeHandlingTimesSum(3);
    m.MaxOccupiedHoleCount = 4;
    m.IsGameVictory = true;
    m.OpenPanelCountInGamingPanel.Value(2);
    m.SetTotalPlayCount(9);
    m.SetExtremeHandlingTimesSum(6);
    m.TodayGameVictoryCount.Value(5);
    m.SetTodayLevelTime(500);

    // The values set above are not zero or false, so one that the reset wrongly skips, or wrongly
    // clears, shows up in the checks below.
    m.ResetLevelData();

    EXPECT_EQ(m.GetLevelDuration(), 0);
    EXPECT_EQ(m.GetEffectiveStep(), 0);
    EXPECT_EQ(m.GetPropUseThisLevelCount(1003), 0);
    // The emptied map is saved as well. If only the copy in memory were cleared, the old prop
    // counts would come back on the next start.
    EXPECT_EQ(Engine::Prefs().GetString("PropUseThisLevelDic"), "{}");
    EXPECT_EQ(m.GetGamePlayFailThisLevelCount(), 0);
    EXPECT_EQ(m.GetHoleFailThisLevelCount(), 0);
    EXPECT_EQ(m.GetCurLevelExtremeHandlingTimesSum(), 0);
    EXPECT_EQ(m.MaxOccupiedHoleCount, 0);
    EXPECT_FALSE(m.IsGameVictory);
    EXPECT_EQ(m.OpenPanelCountInGamingPanel.Value(), 0);
    EXPECT_FALSE(m.IsUserHasOperation.Value());
    // Untouched: the start counts, the all-time and the per-day values.
    EXPECT_EQ(m.GetLevelEnterCount(4), 3);
    EXPECT_EQ(Engine::Prefs().GetString("EnterLevelDic"), R"({"4":3})");
    EXPECT_EQ(m.GetTotalPlayCount(), 9);
    EXPECT_EQ(m.GetExtremeHandlingTimesSum(), 6);
    EXPECT_EQ(m.TodayGameVictoryCount.Value(), 5);
    EXPECT_EQ(m.GetTodayLevelTime(), 500);
}

TEST_F(LevelModelTest, NewDayZeroesTodaysValuesAndNothingElse) {
    Start();
    LevelModel& m = Level();
    // Above the daily cap, so it is stored as 90000 but would read as 86400; the reset has to
    // bring the stored number itself down to 0.
    m.SetTodayLevelTime(90000);
    m.TodayGameVictoryCount.Value(3);
    m.TodayGameFailCount.Value(2);
    m.SetLevelDuration(50);
    m.SetTotalLevelPassCount(8);
    m.GameDDWinStreakCount.Value(2);
    m.SetPropUseThisLevelCount(1005, 1);
    m.WeekGameVictoryCount.Value(4);

    m.ResetDataWhenNewDay();

    EXPECT_EQ(m.GetTodayLevelTime(), 0);
    EXPECT_EQ(Engine::Prefs().GetString("LevelModel.mTodayLevelTime"), "0");
    EXPECT_EQ(m.TodayGameVictoryCount.Value(), 0);
    EXPECT_EQ(m.TodayGameFailCount.Value(), 0);
    // A day can change in the middle of a level, so the running level keeps its duration and its
    // prop counts, and the win streak carries over midnight.
    EXPECT_EQ(m.GetLevelDuration(), 50);
    EXPECT_EQ(m.GetTotalLevelPassCount(), 8);
    EXPECT_EQ(m.GameDDWinStreakCount.Value(), 2);
    EXPECT_EQ(m.GetPropUseThisLevelCount(1005), 1);
    EXPECT_EQ(m.WeekGameVictoryCount.Value(), 4);
}

TEST_F(LevelModelTest, NewWeekZeroesTheWeeksWinsAndNothingElse) {
    Start();
    LevelModel& m = Level();
    m.WeekGameVictoryCount.Value(6);
    m.TodayGameVictoryCount.Value(2);
    m.SetTodayLevelTime(300);
    m.SetTotalPlayCount(11);

    // The weekly reset leaves today's wins and play time alone, just as the daily one leaves the
    // week's wins. When a new week also begins a new day, both have to be called.
    m.ResetDataWhenNewWeek();

    EXPECT_EQ(m.WeekGameVictoryCount.Value(), 0);
    EXPECT_EQ(Engine::Prefs().GetInt("LevelModel.WeekGameVictoryCount"), 0);
    EXPECT_EQ(m.TodayGameVictoryCount.Value(), 2);
    EXPECT_EQ(m.GetTodayLevelTime(), 300);
    EXPECT_EQ(m.GetTotalPlayCount(), 11);
}

TEST_F(LevelModelTest, LevelNumChangeIsAnnounced) {
    Start();
    std::vector<int> seen;
    Level().OnLevelNumChanged().AddListener([&](const int& n) { seen.push_back(n); });
    Level().SetLevelNum(2);
    Level().SetLevelNum(3);
    // Listeners hear only later changes: if adding one also reported the current level, the list
    // would hold an extra entry before the 2. Each change is reported once, in order, with the new
    // number.
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace Tavol::Common
