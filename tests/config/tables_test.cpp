/*
 * Covers the config tables at two levels. The first tests build one table from a JSON root and
 * check order, lookup and failure. The others go through TableMgr, whose tables are shared by the
 * process, built together on first use from a replaceable text source, and swapped one at a time
 * by Reload. Every test in the fixture therefore begins by setting the default source, so that it
 * meets tables not yet built.
 */
#include "config/table_mgr.h"
#include "config/tables.h"

#include "config_test_support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using cfg::TableError;
using nlohmann::json;
using Tavol::Common::TableMgr;
using Tavol::Common::TableTextSource;

// Gives the keys in the map's own walking order, unsorted, because that order is what the caller
// checks.
std::vector<int32_t> Keys(const cfg::UnlockTable& table) {
    std::vector<int32_t> keys;
    for (const auto& [key, row] : table.DataMap()) keys.push_back(key);
    return keys;
}

// Makes a valid table text with keys 1 to `rows` and levels counting up from firstLevel.
// UnlockText(3, 10) has levels 10, 11 and 12, so key 2 unlocks at 11.
std::string UnlockText(int rows, int firstLevel) {
    json array = json::array();
    for (int i = 0; i < rows; ++i)
        array.push_back({{"key", i + 1}, {"unlock_type", i}, {"unlock_level", firstLevel + i}, {"unlock_pos", 0},
                         {"order", 0}});
    return array.dump();
}

// ---- one table from its JSON root ----

TEST(Table, BuildsRowsInFileOrderAndByKey) {
    cfg::TbUnlockA table(json::parse(UnlockText(3, 10)));
    ASSERT_EQ(table.DataList().size(), 3u);
    EXPECT_EQ(table.Get(2).UnlockLevel, 11);
    EXPECT_EQ(&table[2], table.DataList()[1].get());  // list and map share the rows
    // A missing key gives null here, whereas Get throws KeyNotFound for it.
    EXPECT_EQ(table.GetOrDefault(9), nullptr);

    // Keys out of order: the map still walks in file order.
    cfg::TbUnlockA shuffled(json::parse(R"([
        {"key": 5, "unlock_type": 0, "unlock_level": 1, "unlock_pos": 0, "order": 0},
        {"key": 1, "unlock_type": 1, "unlock_level": 1, "unlock_pos": 0, "order": 0},
        {"key": 3, "unlock_type": 2, "unlock_level": 1, "unlock_pos": 0, "order": 0}])"));
    EXPECT_EQ(Keys(shuffled), (std::vector<int32_t>{5, 1, 3}));
}

TEST(Table, EmptyArrayIsAnEmptyTable) {
    cfg::TbProp table(json::array());
    EXPECT_TRUE(table.DataList().empty());
    EXPECT_EQ(table.GetOrDefault(1001), nullptr);
    try {
        table.Get(1001);
        FAIL() << "Get of an absent key returned";
    } catch (const TableError& e) {
        EXPECT_EQ(e.GetKind(), TableError::Kind::KeyNotFound);
    }
}

TEST(Table, BadFilesFailTheWholeTable) {
    struct Case {
        const char* name;
        const char* text;
        TableError::Kind kind;
    };
    // One bad row fails the table, wherever it stands. A repeated key is an Argument error, so a
    // later row does not replace an earlier one, and a string that contains a JSON object is
    // refused and not parsed a second time.
    const Case cases[] = {
        {"duplicate key",
         R"([{"key": 1, "reward": []}, {"key": 2, "reward": []}, {"key": 1, "reward": [[1001, 1]]}])",
         TableError::Kind::Argument},
        {"row that is a number", R"([{"key": 1, "reward": []}, 7])", TableError::Kind::Serialization},
        {"row that is a string", R"(["{\"key\": 1, \"reward\": []}"])", TableError::Kind::Serialization},
        {"row that is an array", R"([[1, []]])", TableError::Kind::Serialization},
        {"root that is an object", R"({"key": 1, "reward": []})", TableError::Kind::Serialization},
        {"bad member in a later row", R"([{"key": 1, "reward": []}, {"key": 2}])", TableError::Kind::Serialization},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            cfg::TbDayReward table(json::parse(c.text));
            ADD_FAILURE() << "the table built";
        } catch (const TableError& e) {
            EXPECT_EQ(e.GetKind(), c.kind);
            // The message has to carry the table's file name, since the kind alone does not say
            // which table was at fault.
            EXPECT_NE(std::string(e.what()).find("tbdayreward"), std::string::npos) << e.what();
        }
    }
}

// ---- the root and the manager ----

class TableMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigTest::UseBuiltinFolder();
        TableMgr::SetTextSource(TableMgr::DefaultTextSource());
    }
    // Some tests install lambdas that refer to their local variables, so the default source is put
    // back before the next test runs.
    void TearDown() override { TableMgr::SetTextSource(TableMgr::DefaultTextSource()); }
};

TEST_F(TableMgrTest, BuildsEveryTableOnFirstUse) {
    cfg::Tables& tables = TableMgr::Tables();
    EXPECT_EQ(&tables, &TableMgr::Tables());
    EXPECT_EQ(tables.TbProp()->Get(1001).Id, 1001);
    EXPECT_EQ(tables.TbUnlock12()->DataList().size(), 21u);
    EXPECT_FALSE(tables.TbLevelDifficulty7()->DataMap().empty());
    // Key 0 is a real row in this table, not a mark for a missing one.
    EXPECT_EQ(tables.TbNutsPassReward()->Get(0).PassLevelExp, 0);
}

TEST_F(TableMgrTest, PlayerGroupPicksTheFamilyMember) {
    cfg::Tables& tables = TableMgr::Tables();
    struct Case {
        int group;
        // Raw pointers are enough here, because `tables` keeps the owners alive and nothing is
        // reloaded during the test. Groups outside 1 to 12 give null, so callers have to check the
        // result.
        const cfg::UnlockTable* unlock;
        const cfg::LevelDifficultyTable* difficulty;
    };
    const Case cases[] = {
        {0, nullptr, nullptr},
        {1, tables.TbUnlockA().get(), tables.TbLevelDifficultyA().get()},
        {4, tables.TbUnlockD().get(), tables.TbLevelDifficultyD().get()},
        {5, tables.TbUnlock5().get(), tables.TbLevelDifficulty5().get()},
        {12, tables.TbUnlock12().get(), tables.TbLevelDifficulty12().get()},
        {13, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(tables.UnlockTableOfGroup(c.group).get(), c.unlock);
        EXPECT_EQ(tables.LevelDifficultyTableOfGroup(c.group).get(), c.difficulty);
    }
}

TEST_F(TableMgrTest, ReloadReplacesTheTableButKeepsListsHandedOut) {
    cfg::Tables& tables = TableMgr::Tables();
    // This shared pointer keeps the old table alive after the reload. oldList is a reference into
    // that table, so `before` has to stay in scope for as long as the list is read.
    auto before = tables.UnlockTableOfGroup(1);
    const auto& oldList = before->DataList();
    int32_t oldLevel = oldList[0]->UnlockLevel;
    auto otherBefore = tables.TbUnlockB();

    TableMgr::Reload("tbunlocka", UnlockText(21, 500));

    // The table has to be looked up again: a reload puts a new object in place and leaves pointers
    // handed out earlier on the old one.
    auto after = tables.UnlockTableOfGroup(1);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->DataList()[0]->UnlockLevel, 500);
    // The holder of the old table still reads the old rows.
    EXPECT_EQ(oldList.size(), 21u);
    EXPECT_EQ(oldList[0]->UnlockLevel, oldLevel);
    // No other table changed.
    EXPECT_EQ(tables.TbUnlockB(), otherBefore);
}

TEST_F(TableMgrTest, FailedReloadKeepsTheTableAndSaysWhy) {
    cfg::Tables& tables = TableMgr::Tables();
    auto before = tables.TbUnlockA();
    // The first row is complete and the second lacks "order", so a reload that took rows one by
    // one would already have changed the table before it failed.
    const std::string bad =
        R"([{"key": 1, "unlock_type": 0, "unlock_level": 1, "unlock_pos": 0, "order": 0},
            {"key": 2, "unlock_type": 1, "unlock_level": 1, "unlock_pos": 0}])";
    // Besides the incomplete row, these are a text cut short, an empty text, an array with rows
    // that do not fit, and a valid array followed by a stray character.
    const std::string texts[] = {bad, "[{\"key\": 1,", "", R"([{"key": 1}, 3])", UnlockText(2, 1) + "x"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        try {
            TableMgr::Reload("tbunlocka", text);
            ADD_FAILURE() << "the reload passed";
        } catch (const TableError& e) {
            // The outer error is Argument whatever went wrong, so code that needs the real reason
            // has to look at the nested one.
            EXPECT_EQ(e.GetKind(), TableError::Kind::Argument);
            std::string message = e.what();
            EXPECT_NE(message.find("Reload Fail tableName : tbunlocka jsonStr : " + text), std::string::npos);
            // The cause travels with it.
            try {
                // Throws the stored cause if there is one and returns quietly otherwise, which is
                // how the failure on the next line can be reached.
                std::rethrow_if_nested(e);
                ADD_FAILURE() << "no nested cause";
            } catch (const TableError& cause) {
                EXPECT_EQ(cause.GetKind(), TableError::Kind::Serialization) << cause.what();
            }
        }
        // Compares the pointers, so this proves that the same table object is still in use and not
        // an equal copy.
        EXPECT_EQ(tables.TbUnlockA(), before);
    }
}

TEST_F(TableMgrTest, ReloadOfAnUnknownNameDoesNothing) {
    cfg::Tables& tables = TableMgr::Tables();
    auto before = tables.TbUnlockA();
    // Names match exactly, in lower case and within the known set. The text passed along is valid,
    // so any name that matched would replace the table and fail the pointer check.
    for (const char* name : {"TbUnlockA", "tbunlock13", "TBUNLOCKA", ""}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(TableMgr::Reload(name, UnlockText(21, 900)));
        EXPECT_EQ(tables.TbUnlockA(), before);
    }
}

TEST_F(TableMgrTest, ReloadBeforeFirstUseBuildsEverythingFirst) {
    // No table has been asked for since SetUp, so this call has to build all of them before it can
    // replace one. The single row seen below comes from this text, while the neighbouring table
    // keeps its built-in rows.
    TableMgr::Reload("tbleveldifficultyc", R"([{"level_num": 1, "level_id": 10007, "difficulty": 0,
        "is_fix_level": 1, "dd_type": 1, "add_dd_after_vic": 5, "win_streak_count": 3,
        "add_dd_after_win_streak": 5, "fail_streak_count": 3, "minus_dd_after_fail_streak": -10}])");
    cfg::Tables& tables = TableMgr::Tables();
    EXPECT_EQ(tables.TbLevelDifficultyC()->DataList().size(), 1u);
    EXPECT_EQ(tables.TbLevelDifficultyC()->Get(1).LevelId, 10007);
    EXPECT_GT(tables.TbLevelDifficultyB()->DataList().size(), 1u);
}

TEST_F(TableMgrTest, BadDownloadedCopyFallsBackToTheBuiltInOne) {
    const std::map<std::string, std::string> downloads = {
        {"tbunlocka", "[{\"key\": 1, \"unlock_type\": 0"},                       // cut short
        {"tbunlockb", R"([{"key": 1, "unlock_type": 0, "unlock_level": 2}])"},  // fails its row checks
        {"tbprop", R"([{"id": 1001, "name": "Coin", "default_count": 777, "asset_name": "",
                        "bundle_name": ""}])"},                                   // valid: used
        {"tbspin", ""},                                                          // empty: none
    };
    // The first function offers a downloaded copy and the second reads the built-in one. The first
    // refers to the local map, so the source is usable only while this test body runs; TearDown
    // replaces it.
    TableMgr::SetTextSource(TableTextSource{
        [&downloads](const std::string& file) -> std::optional<std::string> {
            auto it = downloads.find(file);
            if (it == downloads.end()) return std::nullopt;
            return it->second;
        },
        &Tavol::Common::ReadBuiltinTableText});
    // Has to exist before the first use of the tables, because the errors are logged while they
    // are built.
    ConfigTest::LogCapture log;

    cfg::Tables& tables = TableMgr::Tables();
    EXPECT_EQ(tables.TbUnlockA()->DataList().size(), 21u);
    EXPECT_EQ(tables.TbUnlockB()->DataList().size(), 21u);
    // One row instead of the full list proves that the downloaded copy was taken whole, without
    // merging in built-in rows.
    EXPECT_EQ(tables.TbProp()->DataList().size(), 1u);
    EXPECT_EQ(tables.TbProp()->Get(1001).DefaultCount, 777);
    EXPECT_EQ(tables.TbSpin()->DataList().size(), 8u);

    // An empty download counts as none and falls back without an error, so tbspin is not logged.
    // The two entries follow the order in which the tables are loaded.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("tbunlocka"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[1].find("tbunlockb"), std::string::npos) << log.Errors()[1];
}

TEST_F(TableMgrTest, BrokenBuiltInTableFailsTheFirstBuild) {
    TableMgr::SetTextSource(TableTextSource{nullptr, [](const std::string& file) {
        // This row lacks its other members. With no download function there is nothing left to
        // fall back on, so the error reaches the caller and no set of tables is kept.
        if (file == "tbwinstreakpackage") return std::string(R"([{"key": 1}])");
        return Tavol::Common::ReadBuiltinTableText(file);
    }});
    EXPECT_THROW(TableMgr::Tables(), TableError);
    // The next use tries again and, with good data, succeeds.
    TableMgr::SetTextSource(TableMgr::DefaultTextSource());
    EXPECT_EQ(TableMgr::Tables().TbWinStreakPackage()->DataList().size(), 9u);
}

TEST_F(TableMgrTest, MissingBuiltInFileIsAClearError) {
    Engine::Files::SetBuiltinPath("/nonexistent-tavol-builtin");
    TableMgr::SetTextSource(TableMgr::DefaultTextSource());
    try {
        TableMgr::Tables();
        ADD_FAILURE() << "built without files";
    } catch (const TableError& e) {
        // The error names the file with its folder, so a wrong built-in path can be recognised
        // from the message.
        EXPECT_NE(std::string(e.what()).find("luban_export/tbprop.json"), std::string::npos) << e.what();
    }
    // The path is set for the whole process, so it is cleared and the test folder set again before
    // other tests read files.
    Engine::Files::SetBuiltinPath({});
    ConfigTest::UseBuiltinFolder();
}

}  // namespace
