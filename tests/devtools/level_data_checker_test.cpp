/*
 * Feeds small hand-made levels to the level checker and compares the error lines it logs, word for
 * word and in order. Plan builds the table of level ids, Nail and Level build the level data, and
 * CheckerLog catches the log lines and the checker's file output while a check runs. Because the
 * capture works through a log sink and the working directory, a CheckerLog has to exist before the
 * check is called and go away before the next one is made. The last test runs the same check over
 * the shipped plans and levels, which must give no errors.
 */
#include "devtools/level_data_checker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/json_parse.h"
#include "engine/platform/log.h"
#include "tests/devtools/read_all.h"

namespace Tavol::DevTools {
namespace {

using Common::GameBoardData;
using Common::GameChildLevelData;
using Common::GameLevelConfig;
using Common::GameNailBoxData;
using Common::GameNailData;
using Common::NailExternalType;
using Common::NailType;

// Every line written while it lives; runs in a scratch folder, as the tie
// findings append to "game.log" in the working directory.
class CheckerLog {
public:
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's files. The checker opens its file by a relative name, so the working directory
    // itself has to change.
    CheckerLog() {
        mOld = std::filesystem::current_path();
        mDir = std::filesystem::temp_directory_path() / ("checker-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir);
        std::filesystem::current_path(mDir);
        // Error lines go to one list and every other level to the second. The sink holds a pointer
        // to this object, so the object must stay where it was made until the sink is removed.
        mToken = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view line) {
            (level == Engine::LogLevel::Error ? errors : infos).emplace_back(line);
        });
    }
    // Undoes the constructor in reverse: the sink goes before the lists it fills, and the old
    // directory is restored before the scratch folder, which is the current one until then, is
    // deleted.
    ~CheckerLog() {
        Engine::RemoveLogSink(mToken);
        std::filesystem::current_path(mOld);
        std::filesystem::remove_all(mDir);
    }
    // Read at the time of the call and only while the scratch folder exists. The tests take an
    // empty result to mean that nothing was written.
    std::string GameLog() const { return Testing::ReadAll(mDir / "game.log"); }
    std::vector<std::string> errors, infos;

private:
    std::filesystem::path mOld, mDir;
    int mToken = 0;
};

// Builds a plan with one row per id, numbered from 1 in the order given. The other columns are all
// zero. Callers pass the raw pointer of the temporary result, which lives until the end of the
// full call expression.
std::shared_ptr<const cfg::LevelDifficultyTable> Plan(const std::vector<int>& levelIds) {
    nlohmann::json rows = nlohmann::json::array();
    int num = 1;
    for (int id : levelIds) {
        rows.push_back({{"level_num", num++}, {"level_id", id}, {"difficulty", 0}, {"is_fix_level", 0},
                        {"dd_type", 0}, {"add_dd_after_vic", 0}, {"win_streak_count", 0},
                        {"add_dd_after_win_streak", 0}, {"fail_streak_count", 0}, {"minus_dd_after_fail_streak", 0}});
    }
    return std::make_shared<cfg::LevelDifficultyTable>(rows, "tbleveldifficultya");
}

// By default a screw is a Cross with no special state and no ties, so each case spells out only
// what matters to it.
GameNailData Nail(std::string id, int colour, NailType type = NailType::Cross,
                  NailExternalType ext = NailExternalType::None, std::vector<std::string> bind = {}) {
    GameNailData n;
    n.nailId = std::move(id);
    n.colorIndex = colour;
    n.nailType = type;
    n.nailExternalType = ext;
    n.bindNailId = std::move(bind);
    return n;
}

struct CheckerCase {
    const char* name;
    GameChildLevelData level;
    std::vector<std::string> errors;  // exactly these, in order
    // Whether the case must also leave text in the scratch folder's file.
    bool toGameLog;
};

// Screws can be loose or sit on a board. A board is added only when there are screws for it, so a
// level without them has no boards at all.
GameChildLevelData Level(std::vector<GameNailBoxData> boxes, std::vector<GameNailData> loose,
                         std::vector<GameNailData> onBoard = {}) {
    GameChildLevelData level;
    level.gameNailBoxData = std::move(boxes);
    level.allUnderNailData = std::move(loose);
    if (!onBoard.empty()) {
        GameBoardData board;
        board.allNailData = std::move(onBoard);
        level.allGameBoard.push_back(std::move(board));
    }
    return level;
}

TEST(LevelDataCheckerTest, FindingsOfOneLevel) {
    // Holes and screws are matched by a key of colour and type such as 0_Cross, with loose and
    // board screws added up: 2 + 1 = 3 in the first case. A tie is written connected screw first,
    // so B listing A also gives A_B. In the last case each side has one tie, A_X against A_B, so
    // the counts agree and only the two lookups fail.
    const std::vector<CheckerCase> cases = {
        {"two holes against three screws",
         Level({{0, {NailType::Cross, NailType::Cross}}}, {Nail("1", 0), Nail("2", 0)}, {Nail("3", 0)}),
         {"nowLevelID: 10001 boxDic = 2 nailDic = 3 key = 0_Cross"}, false},
        {"a hole with no screw; a screw with no hole is fine",
         Level({{5, {NailType::Triangle}}}, {Nail("1", 5), Nail("2", 7, NailType::Hexagonal)}),
         {"nowLevelID: 10001 5_Triangle not  exists"}, false},
        {"a tie both sides list",
         Level({}, {Nail("A", 0, NailType::Cross, NailExternalType::Connected, {"B"}),
                    Nail("B", 0, NailType::Cross, NailExternalType::None, {"A"})}),
         {}, false},
        {"a tie only the connected screw lists",
         Level({}, {Nail("A", 0, NailType::Cross, NailExternalType::Connected, {"B"}), Nail("B", 0)}),
         {"nowLevelID: 10001 masterBindNailRelationList.Count != slaveBindNailRelationList.Count \n",
          "nowLevelID: 10001 A_B not in slaveBindNailRelationList \n"},
         true},
        {"a chained screw tied to nothing; a chained list joins no tie",
         Level({}, {Nail("C", 0, NailType::Cross, NailExternalType::Chained),
                    Nail("D", 0, NailType::Cross, NailExternalType::Chained, {"E"})}),
         {"nowLevelID: 10001 C Chained bindNailId.Count == 0 \n"}, true},
        {"a bound screw naming a connected screw that does not list it",
         Level({}, {Nail("A", 0, NailType::Cross, NailExternalType::Connected, {"X"})},
               {Nail("B", 0, NailType::Cross, NailExternalType::Shift, {"A"})}),
         {"nowLevelID: 10001 A_X not in slaveBindNailRelationList \n",
          "nowLevelID: 10001 A_B not in masterBindNailRelationList \n"},
         true},
    };
    for (const CheckerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so neither lines nor file text carry over from the one before.
        CheckerLog log;
        GameLevelConfig set;
        set.Set("10001", c.level);
        CheckAllLevelIsCorrect(Plan({10001}).get(), set);
        EXPECT_EQ(log.errors, c.errors);
        // The completion lines appear whether or not the level has errors.
        ASSERT_EQ(log.infos.size(), 3u);
        EXPECT_NE(log.infos[0].find("螺丝数量校验完毕"), std::string::npos);
        EXPECT_NE(log.infos[2].find("螺丝绳子锁链状态校验完毕"), std::string::npos);
        EXPECT_EQ(!log.GameLog().empty(), c.toGameLog) << "only the tie findings go to the file";
    }
}

TEST(LevelDataCheckerTest, TheIdRunStopsAtTheFirstGap) {
    std::vector<int> ids;
    GameLevelConfig set;
    // The plan asks for 10001 to 10500, but the levels end at 10499. The last row therefore finds
    // no level, and the run of existing ids is 499 long against 500 planned.
    for (int i = 0; i < 500; ++i) ids.push_back(10001 + i);
    for (int i = 0; i < 499; ++i) set.Set(std::to_string(10001 + i), Level({}, {}));
    const std::vector<std::string> want = {"StartGameCommand levelData.TryGetValue = null",
                                           "StartGameCommand levelDifficultMapCount != maxExistLevelID",
                                           "levelDifficultMapCount: 500 maxExistLevelID: 499"};
    {
        CheckerLog log;
        CheckAllLevelIsCorrect(Plan(ids).get(), set);
        EXPECT_EQ(log.errors, want);
    }
    // Leaves the gap at 10500 open. If the checker took the highest id instead of counting up from
    // the first, the result would change here.
    set.Set("10600", Level({}, {}));
    CheckerLog log;
    CheckAllLevelIsCorrect(Plan(ids).get(), set);
    EXPECT_EQ(log.errors, want) << "a level past the gap does not extend the run";
}

TEST(LevelDataCheckerTest, WithoutLevelsOrPlan) {
    {
        CheckerLog log;
        // No level set at all differs from an empty one: each of the two rows logs its own line,
        // and the comparison of counts is left out.
        CheckAllLevelIsCorrect(Plan({10001, 10002}).get(), std::nullopt);
        EXPECT_EQ(log.errors, (std::vector<std::string>{"StartGameCommand allCfg = null \n",
                                                       "StartGameCommand allCfg = null \n"}))
            << "one line a row, and no id run";
        EXPECT_EQ(log.infos.size(), 3u);
    }
    {
        CheckerLog log;
        CheckAllLevelIsCorrect(Plan({}).get(), GameLevelConfig{});
        EXPECT_TRUE(log.errors.empty());
        EXPECT_EQ(log.infos.size(), 3u) << "an empty plan logs only the three completion lines";
    }
    CheckerLog log;
    // A null plan returns before the completion lines, unlike the empty plan above, which still
    // logs all three.
    CheckAllLevelIsCorrect(nullptr, GameLevelConfig{});
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(log.infos.empty()) << "no plan, nothing checked or logged";
}

TEST(LevelDataCheckerTest, EveryShippedPlanAndLevelPassesClean) {
    const std::filesystem::path root = std::filesystem::path(TAVOL_SOURCE_DIR) / "assets/resources";
    auto levels = Common::ParseLevelConfig(Testing::ReadAll(root / "config/boardLevelConfig.json"));
    ASSERT_TRUE(levels.has_value());
    int plans = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "luban_export")) {
        const std::string name = entry.path().stem().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that skips the other exported tables.
        if (name.rfind("tbleveldifficulty", 0) != 0) continue;
        SCOPED_TRACE(name);
        auto json = Engine::ParseJson(Testing::ReadAll(entry.path()));
        ASSERT_TRUE(json.has_value());
        cfg::LevelDifficultyTable table(*json, name);
        CheckerLog log;
        CheckAllLevelIsCorrect(&table, levels);
        // The message part runs only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        ++plans;
    }
    // Without a lower limit the test would also pass if the folder held no matching file and the
    // loop checked nothing.
    EXPECT_GE(plans, 12);
}

}  // namespace
}  // namespace Tavol::DevTools
