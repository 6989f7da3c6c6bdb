// The level check on a small well-formed level and on each kind of fault, and
// the checks every built-in level and difficulty file must pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "config/table_mgr.h"
#include "config/tables.h"
#include "engine/platform/files.h"
#include "puzzle/board/board_shape.h"
#include "puzzle/board/level_check.h"
#include "puzzle/board/level_data.h"
#include "puzzle/difficulty/level_rewrite.h"

namespace Tavol::Common {
namespace {

// Fills in just the four fields each screw in this test needs. Position, bound ids and external
// kind keep their defaults, so a caller that wants a rope, key, lock or bomb sets it afterwards.
GameNailData Nail(const std::string& id, int colour, NailType type, int layer) {
    GameNailData n;
    n.nailId = id;
    n.colorIndex = colour;
    n.nailType = type;
    n.layerIndex = layer;
    return n;
}

// One loose screw and two planks of two screws; two boxes of three holes; a
// rope between "a" and "b", a key and a lock, a bomb.
GameChildLevelData GoodLevel() {
    // The starting point the other level tests copy and then alter. The fault cases reach into it
    // by index (loose screw 1, plank 0 screw 1, chain entry 5), so reordering anything here
    // changes what they break.
    GameChildLevelData l;
    l.allUnderNailData.push_back(Nail("a", 1, NailType::Cross, 0));
    // The rope is written from both ends: "a" lists "b" here and "b" lists "a" below. Clearing
    // either list gives a rope tied at one end only.
    l.allUnderNailData[0].nailExternalType = NailExternalType::Connected;
    l.allUnderNailData[0].bindNailId = {"b"};
    GameBoardData p0;
    p0.boardId = "2";
    // A plank's layer and the layer of its screws have to agree, which is why 1 stands both here
    // and in the two screws, and 4 in the next plank.
    p0.belongLayer = 1;
    p0.allNailData = {Nail("b", 1, NailType::Cross, 1), Nail("c", 1, NailType::Triangle, 1)};
    p0.allNailData[0].bindNailId = {"a"};
    p0.allNailData[1].nailExternalType = NailExternalType::Key;
    GameBoardData p1;
    p1.boardId = "7";
    p1.belongLayer = 4;
    p1.allNailData = {Nail("d", 3, NailType::Cross, 4), Nail("e", 3, NailType::Cross, 4)};
    // One lock is matched by the one key on "c". Turning that key into a lock is how a later case
    // gets 2 locks and 0 keys.
    p1.allNailData[0].nailExternalType = NailExternalType::Lock;
    p1.allNailData[1].nailExternalType = NailExternalType::Boom;
    // A bomb screw needs a round count of at least 1.
    p1.allNailData[1].boomRound = 3;
    l.allGameBoard = {p0, p1};
    // Second in the loose list, so its chain key is -1_1, and it supplies the third colour 3 Cross
    // that the second box needs.
    l.allUnderNailData.push_back(Nail("f", 3, NailType::Cross, 0));
    // Holes and screws balance for each colour and head: colour 1 has two Cross ("a", "b") and one
    // Triangle ("c"), colour 3 has three Cross ("d", "e", "f").
    l.gameNailBoxData = {{1, {NailType::Cross, NailType::Cross, NailType::Triangle}},
                         {3, {NailType::Cross, NailType::Cross, NailType::Cross}}};
    // Keys are plank index, underscore, screw index, with -1 for the loose list. Entry n belongs
    // to the nth hole counted through the boxes in order: entries 0 to 2 fill box 0 and 3 to 5
    // fill box 1. The third entry must therefore be a Triangle, and 0_1 is "c".
    l.nailCollectChain = {"-1_0", "0_0", "0_1", "1_0", "1_1", "-1_1"};
    return l;
}

// Passes when at least one problem contains the text, so a test stays valid if further problems
// are reported beside the expected one.
bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const auto& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

TEST(LevelCheck, AWellFormedLevelHasNoProblems) {
    std::vector<std::string> problems = CheckLevel(GoodLevel());
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list. The same pattern is used further down.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Each fault is named, and those that leave the level unplayable as written
// (it cannot be won, or part of it is not built where the level puts it) are
// marked so: a downloaded level file with such a level is refused.
TEST(LevelCheck, EachFaultIsReportedAndTheUnplayableOnesAreMarked) {
    // The flag belongs to the one problem that contains the text, not to the level as a whole.
    // Recolouring box 1 to 5 shows the difference: "5_Cross: 3 holes but 0 screws" is unplayable,
    // while "3_Cross: 3 screws but no box hole" from the same change is not.
    struct Case {
        const char* name;
        std::function<void(GameChildLevelData&)> breakIt;
        const char* mentions;
        bool unplayable;
    };
    const std::vector<Case> cases = {
        {"screw layer 10", [](GameChildLevelData& l) { l.allUnderNailData[1].layerIndex = 10; }, "outside 0 to 9", false},
        {"plank layer -1",
         [](GameChildLevelData& l) {
             l.allGameBoard[0].belongLayer = -1;
             // The screws move with their plank. Otherwise they would differ from the plank's
             // layer, and the case would also bring up the separate fault of a screw in another
             // layer.
             for (auto& n : l.allGameBoard[0].allNailData) n.layerIndex = -1;
         },
         "outside 0 to 9", false},
        {"plank screw in another layer", [](GameChildLevelData& l) { l.allGameBoard[1].allNailData[0].layerIndex = 5; },
         "screw 1_0 (id \"d\") is held by no plank: it is in layer 5 but its plank in layer 4", true},
        // Plank "2" is 260 x 64: a screw 20 px past its right end floats beside it.
        {"plank screw beside its plank", [](GameChildLevelData& l) { l.allGameBoard[0].allNailData[1].localPos = {150, 0, 1, 1}; },
         "screw 0_1 (id \"c\") is held by no plank: it stands at (150, 0), outside its plank of 260 x 64", true},
        {"plank screw off a plank squashed by its scale",
         [](GameChildLevelData& l) {
             // The position is measured against the scaled plank. This shape is 220 high, so a
             // quarter of that is 55 and reaches 27.5 from the centre. A screw at -40 is outside,
             // though it would be well inside the unscaled 110.
             l.allGameBoard[1].scale = {1, 0.25f, 1, 1};
             l.allGameBoard[1].allNailData[0].localPos = {0, -40, 1, 1};
         },
         "screw 1_0 (id \"d\") is held by no plank", true},
        {"unknown plank shape", [](GameChildLevelData& l) { l.allGameBoard[0].boardId = "259"; }, "no board template", true},
        {"unknown plank shape without screws",
         [](GameChildLevelData& l) {
             // Same unknown shape as the case before, but with no screws on it. Nothing that has
             // to be collected is lost, so the problem is reported without making the level
             // unplayable. It is added last so that the keys of the existing planks in the chain
             // still hold.
             GameBoardData bare;
             bare.boardId = "259";
             l.allGameBoard.push_back(bare);
         },
         "no board template", false},
        {"duplicate screw id", [](GameChildLevelData& l) { l.allUnderNailData[1].nailId = "d"; }, "used twice", false},
        {"chain misses a screw", [](GameChildLevelData& l) { l.nailCollectChain.pop_back(); }, "misses screw -1_1", false},
        {"chain names no screw", [](GameChildLevelData& l) { l.nailCollectChain[5] = "3_0"; }, "which is no screw", false},
        {"chain names a screw twice", [](GameChildLevelData& l) { l.nailCollectChain[5] = "-1_0"; }, "twice", false},
        {"chain gives a hole the wrong shape",
         [](GameChildLevelData& l) { std::swap(l.nailCollectChain[1], l.nailCollectChain[2]); }, "box 0 hole 1", false},
        {"hole colours do not match the screws",
         [](GameChildLevelData& l) { l.gameNailBoxData[1].colorIndex = 5; }, "5_Cross: 3 holes but 0 screws", true},
        {"screws without a hole", [](GameChildLevelData& l) { l.gameNailBoxData[1].colorIndex = 5; },
         "3_Cross: 3 screws but no box hole", false},
        {"more screws than holes", [](GameChildLevelData& l) { l.allUnderNailData[1].colorIndex = 1; },
         "1_Cross: 2 holes but 3 screws", false},
        {"more holes than the chain", [](GameChildLevelData& l) { l.gameNailBoxData[1].allNailHole.push_back(NailType::Cross); },
         "entries for 7 box holes", false},
        {"a hole no screw fills", [](GameChildLevelData& l) { l.gameNailBoxData[1].allNailHole.push_back(NailType::Cross); },
         "3_Cross: 4 holes but 3 screws", true},
        {"box without holes", [](GameChildLevelData& l) { l.gameNailBoxData.push_back({2, {}}); }, "box 2 has no hole", true},
        {"no box", [](GameChildLevelData& l) { l.gameNailBoxData.clear(); }, "the level has no box", true},
        {"bound id names nothing", [](GameChildLevelData& l) { l.allGameBoard[1].allNailData[1].bindNailId = {"zz"}; },
         "which names no screw", false},
        {"rope tied at one end", [](GameChildLevelData& l) { l.allGameBoard[0].allNailData[0].bindNailId.clear(); },
         "tied at one end only", false},
        {"rope partner lists a non-rope screw",
         [](GameChildLevelData& l) { l.allGameBoard[0].allNailData[0].bindNailId = {"a", "f"}; }, "lists \"f\"", false},
        {"rope to two screws", [](GameChildLevelData& l) { l.allUnderNailData[0].bindNailId = {"b", "f"}; },
         "a rope ties exactly one", false},
        {"chained screw without partners",
         [](GameChildLevelData& l) { l.allUnderNailData[1].nailExternalType = NailExternalType::Chained; },
         "bound to no screw", false},
        {"more locks than keys",
         [](GameChildLevelData& l) { l.allGameBoard[0].allNailData[1].nailExternalType = NailExternalType::Lock; },
         "2 lock screws but only 0 keys", true},
        {"bomb without rounds", [](GameChildLevelData& l) { l.allGameBoard[1].allNailData[1].boomRound = 0; },
         "needs at least 1", false},
        {"no free hole", [](GameChildLevelData& l) { l.freeHoleCount = 0; }, "0 free holes", false},
        {"colour outside the nine", [](GameChildLevelData& l) {
             // Valid colour indices run from 0 to 8, so 9 is the first value past the end.
             l.allUnderNailData[1].colorIndex = 9;
         }, "outside 0 to 8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for every case, so that one fault does not carry over into the next.
        GameChildLevelData l = GoodLevel();
        c.breakIt(l);
        const std::vector<LevelProblem> problems = FindLevelProblems(l);
        // One change can cause several problems, so the wanted one is looked up by its text
        // instead of by its place in the list.
        const auto found = std::find_if(problems.begin(), problems.end(), [&](const LevelProblem& p) {
            return p.text.find(c.mentions) != std::string::npos;
        });
        // This must stop the test, because the next line dereferences the iterator. The message
        // checks for an empty list itself, as it is built exactly when nothing matched.
        ASSERT_NE(found, problems.end()) << (problems.empty() ? "no problem reported" : problems.front().text);
        EXPECT_EQ(found->unplayable, c.unplayable) << found->text;
    }
}

// A screw on the rim of its plank, or on a turned plank, is still held.
TEST(LevelCheck, AScrewOnItsPlanksEdgeIsHeld) {
    GameChildLevelData l = GoodLevel();
    // Half of 260 x 64 is 130 x 32, so the screw sits exactly on the corner and the limits count
    // as inside.
    l.allGameBoard[0].allNailData[0].localPos = {130, -32, 1, 1};  // the corner of 260 x 64
    // Screw positions are in the plank's own frame, so turning the plank must not matter. Held
    // against the turned outline, 64 wide, an x of 130 would fall outside.
    l.allGameBoard[0].rotation = 90;
    // The opposite of the squashed plank: 220 x 1.5 is 330, which reaches 165 from the centre and
    // holds a screw at 160. Unscaled, the reach of 110 would not.
    l.allGameBoard[1].scale = {1.5f, 1.5f, 1, 1};
    l.allGameBoard[1].allNailData[1].localPos = {-160, 160, 1, 1};  // inside 330 x 330
    const std::vector<std::string> problems = CheckLevel(l);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(LevelCheck, TheLevelSetIsUnplayableWhenOneLevelIs) {
    GameLevelConfig set;
    set.Set("10001", GoodLevel());
    GameChildLevelData chainless = GoodLevel();
    // An empty chain is a content fault but not an unplayable one, so the set still gives no
    // reason after this level joins it.
    chainless.nailCollectChain.clear();
    set.Set("10002", chainless);
    EXPECT_EQ(UnplayableLevelsReason(set), std::nullopt) << "a collect chain does not decide whether a level can be won";

    GameChildLevelData boxless = GoodLevel();
    boxless.gameNailBoxData.clear();
    set.Set("10003", boxless);
    // The same fault under two ids shows how the reason is put together: it counts both levels but
    // spells out just the first, 10003.
    set.Set("10004", boxless);
    EXPECT_EQ(UnplayableLevelsReason(set), "2 levels cannot be played; level 10003: the level has no box");
}

// The id check is tested on keys alone, so the levels behind them are left at their defaults.
GameLevelConfig IdsOnly(const std::vector<std::string>& ids) {
    GameLevelConfig c;
    for (const auto& id : ids) c.Set(id, GameChildLevelData{});
    return c;
}

TEST(LevelCheck, IdsRunFrom10001AndCoverThePlans) {
    // Plan ids may come in any order and repeat, as they do when several plans name the same
    // level.
    EXPECT_TRUE(CheckLevelIds(IdsOnly({"10001", "10002", "10003"}), {10001, 10003, 10002, 10001}).empty());
    // Two levels must be 10001 and 10002, so a gap shows up as an id beyond the range that the
    // count allows.
    EXPECT_TRUE(Mentions(CheckLevelIds(IdsOnly({"10001", "10003"}), {}), "\"10003\" lies outside"));
    // The leading zero matters because levels are looked up by the plain decimal text of their
    // number; "010002" would not be found for 10002.
    EXPECT_TRUE(Mentions(CheckLevelIds(IdsOnly({"10001", "010002"}), {}), "\"010002\""));
    EXPECT_TRUE(Mentions(CheckLevelIds(IdsOnly({"10002"}), {}), "no level 10001"));
    EXPECT_TRUE(Mentions(CheckLevelIds(IdsOnly({"10001", "10002"}), {10003}), "level id 10003"));
}

// ---- the built-in content ----

std::filesystem::path Builtin() {
    // A folder named in the environment is taken as it is, without a check that it exists. A wrong
    // one therefore shows up as an unreadable level file instead of falling back to another copy.
    if (const char* dir = std::getenv("TAVOL_BUILTIN_DIR"); dir && *dir) return dir;
    // The build's own copy, for runs that do not pass the folder on.
    std::filesystem::path own = std::filesystem::path(TAVOL_BINARY_DIR) / "builtin";
    if (std::filesystem::is_directory(own)) return own;
    return Engine::Files::BuiltinPath();
}

// Gives nullopt both for a file that cannot be read and for one that does not parse, so callers
// assert on the result before they use it.
std::optional<GameLevelConfig> LoadBuiltinLevels() {
    auto text = Engine::Files::ReadFile(Builtin() / "config" / "boardLevelConfig.json");
    if (!text) return std::nullopt;
    return ParseLevelConfig(*text);
}

// Level ids the plan tables name, when the tables are built in.
std::vector<int> PlanLevelIds() {
    // Ids are gathered without removing repeats. Tables that are absent add nothing, and with none
    // at all the id check is left with the numbering of the levels alone.
    std::vector<int> ids;
    const char* groups[] = {"a", "b", "c", "d", "5", "6", "7", "8", "9", "10", "11", "12"};
    for (const char* g : groups) {
        auto text = Engine::Files::ReadFile(Builtin() / "luban_export" / (std::string("tbleveldifficulty") + g + ".json"));
        if (!text) continue;
        // With exceptions switched off, bad JSON comes back as a discarded value, which is no
        // array, and the table is skipped on the next line.
        auto rows = nlohmann::json::parse(*text, nullptr, false);
        if (!rows.is_array()) continue;
        for (const auto& row : rows)
            if (row.is_object() && row.contains("level_id") && row["level_id"].is_number_integer())
                ids.push_back(row["level_id"].get<int>());
    }
    return ids;
}

TEST(BuiltinLevels, EveryLevelPassesTheCheck) {
    auto config = LoadBuiltinLevels();
    ASSERT_TRUE(config) << "no readable level file under " << Builtin();
    EXPECT_GE(config->Size(), 40u);
    std::vector<std::string> idProblems = CheckLevelIds(*config, PlanLevelIds());
    EXPECT_TRUE(idProblems.empty()) << idProblems.front();
    // Expectations instead of assertions, so one run names every faulty level, each with its first
    // problem.
    for (const auto& [id, level] : config->Levels()) {
        std::vector<std::string> problems = CheckLevel(level);
        EXPECT_TRUE(problems.empty()) << "level " << id << ": " << problems.front();
    }
}

TEST(BuiltinLevels, TogetherUseEveryShapeColourKindAndRowLength) {
    auto config = LoadBuiltinLevels();
    ASSERT_TRUE(config);
    std::set<std::string> planks;
    std::set<int> colours, heads, rows;
    std::set<int> kinds;
    int timed = 0;
    for (const auto& [id, level] : config->Levels()) {
        // Turns an id into a running number: 10001 becomes 1 and 10014 becomes 14, the last level
        // held to plain screws below.
        const int number = std::stoi(id) - 10000;
        for (const auto& b : level.allGameBoard) planks.insert(b.boardId);
        rows.insert(level.freeHoleCount);
        // Adds 1 for a level with a real limit; a raised flag with a limit of zero does not count
        // as timed.
        timed += level.haveTimeLimit && level.limitTime > 0;
        auto look = [&](const GameNailData& n) {
            colours.insert(n.colorIndex);
            heads.insert(static_cast<int>(n.nailType));
            kinds.insert(static_cast<int>(n.nailExternalType));
            if (number < 15) EXPECT_EQ(n.nailExternalType, NailExternalType::None) << "level " << id;
        };
        for (const auto& n : level.allUnderNailData) look(n);
        for (const auto& b : level.allGameBoard)
            for (const auto& n : b.allNailData) look(n);
    }
    // Equal size together with the loop below, which finds every known shape, also rules out plank
    // ids that are not in the shape table.
    EXPECT_EQ(planks.size(), kBoardShapes.size());
    for (const auto& s : kBoardShapes) EXPECT_TRUE(planks.count(std::string(s.id))) << "plank " << s.id;
    // A count is enough here, since EveryLevelPassesTheCheck holds the colours to 0 to 8; nine
    // different ones must be all of them.
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(kNailColorCount));
    EXPECT_EQ(heads.size(), static_cast<std::size_t>(kNailTypeCount));
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kNailExternalTypeCount));
    EXPECT_GE(rows.size(), 3u);
    EXPECT_GE(timed, 2);
}

// The collect chain lists the screws hole by hole, so the rewrite with the
// easiest order list keeps every box's holes.
TEST(BuiltinLevels, EasiestRewriteKeepsTheBoxes) {
    auto config = LoadBuiltinLevels();
    ASSERT_TRUE(config);
    for (const auto& [id, level] : config->Levels()) {
        // The rewrite works in place, so it gets a copy and the original stays available for
        // comparing the boxes.
        GameChildLevelData copy = level;
        // The first list names each valid colour index once.
        ASSERT_TRUE(ChangeLevelData(copy, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {1}, {1})) << "level " << id;
        for (std::size_t b = 0; b < level.gameNailBoxData.size(); ++b)
            EXPECT_EQ(copy.gameNailBoxData[b].allNailHole, level.gameNailBoxData[b].allNailHole) << "level " << id;
        std::vector<std::string> problems = CheckLevel(copy);
        EXPECT_TRUE(problems.empty()) << "level " << id << ": " << problems.front();
    }
}

// A missing file gives a null value and a malformed one a discarded value. Neither is an object,
// so the is_object() assertion in the caller catches both.
nlohmann::json LoadDifficultyFile(const std::string& name) {
    auto text = Engine::Files::ReadFile(Builtin() / "config" / (name + ".json"));
    if (!text) return nullptr;
    return nlohmann::json::parse(*text, nullptr, false);
}

// Expects every key from firstKey to lastKey, written as a decimal string, to hold a non-empty
// list of integers from lo to hi, both ends included. Keys outside that span are not looked at. A
// failed assertion leaves just this helper, and the calling test goes on.
void ExpectIntLists(const nlohmann::json& doc, const char* member, int firstKey, int lastKey, int lo, int hi) {
    ASSERT_TRUE(doc.is_object());
    ASSERT_TRUE(doc["data"].is_object());
    for (int key = firstKey; key <= lastKey; ++key) {
        SCOPED_TRACE(key);
        const auto& entry = doc["data"][std::to_string(key)];
        ASSERT_TRUE(entry.is_object());
        const auto& list = entry[member];
        ASSERT_TRUE(list.is_array());
        EXPECT_FALSE(list.empty());
        for (const auto& v : list) {
            // Checked before get<int>(), which would quietly convert a fraction or throw on text.
            ASSERT_TRUE(v.is_number_integer());
            EXPECT_GE(v.get<int>(), lo);
            EXPECT_LE(v.get<int>(), hi);
        }
    }
}

// A puzzle feature's unlock pop-up explains it at the level where the player
// first meets it: in every group, the unlock row of each screw kind (and of
// the time limit) names the first level number whose level holds it, and
// that row pops at a level's start. The feature progress of the victory
// panel needs them in rising order, so the content must bring them in that
// order too.
TEST(BuiltinLevels, EachFeaturesUnlockPopsAtTheLevelWhereItFirstAppears) {
    auto config = LoadBuiltinLevels();
    ASSERT_TRUE(config);
    // The table reader below is given nothing but a file name, so the folder has to be set before
    // the tables are built.
    Engine::Files::SetBuiltinPath(Builtin());
    cfg::Tables tables([](const std::string& file) { return ParseTableText(ReadBuiltinTableText(file)); });
    using Kind = NailExternalType;
    // Builds a level test from a screw test, looking at loose and plank screws alike. The screw
    // test is captured by value because the returned function outlives this call.
    auto hasScrew = [](std::function<bool(const GameNailData&)> is) {
        return [is](const GameChildLevelData& level) {
            for (const auto& n : level.allUnderNailData)
                if (is(n)) return true;
            for (const auto& b : level.allGameBoard)
                for (const auto& n : b.allNailData)
                    if (is(n)) return true;
            return false;
        };
    };
    auto kind = [&](std::initializer_list<Kind> kinds) {
        // Copied into a vector because the storage behind an initializer_list is gone by the time
        // the returned test runs.
        std::vector<Kind> wanted(kinds);
        return hasScrew([wanted](const GameNailData& n) {
            return std::find(wanted.begin(), wanted.end(), n.nailExternalType) != wanted.end();
        });
    };
    // The order of the rows is part of the test: each feature must first appear at a later level
    // than the one above it. Key and Lock share a row, so whichever comes first counts as the lock
    // feature's start.
    const struct {
        cfg::UnlockType type;
        std::function<bool(const GameChildLevelData&)> holds;
    } features[] = {
        {cfg::UnlockType::FEATURE_SYMBOL, hasScrew([](const GameNailData& n) { return n.nailType != NailType::Cross; })},
        {cfg::UnlockType::FEATURE_FROZEN, kind({Kind::Frozen})},
        {cfg::UnlockType::FEATURE_CONNECT, kind({Kind::Connected})},
        {cfg::UnlockType::FEATURE_SHIFT, kind({Kind::Shift})},
        {cfg::UnlockType::FEATURE_CHAIN, kind({Kind::Chained})},
        {cfg::UnlockType::FEATURE_LOCK, kind({Kind::Key, Kind::Lock})},
        {cfg::UnlockType::FEATURE_BOOM, kind({Kind::Boom})},
        {cfg::UnlockType::FEATURE_LIMIT_TIME,
         [](const GameChildLevelData& level) { return level.haveTimeLimit && level.limitTime > 0; }},
    };
    for (int group = 1; group <= 12; ++group) {
        SCOPED_TRACE("group " + std::to_string(group));
        auto plan = tables.LevelDifficultyTableOfGroup(group);
        auto unlocks = tables.UnlockTableOfGroup(group);
        ASSERT_TRUE(plan && unlocks);
        // Starts again for each group, since every group has its own plan and unlock table.
        int previous = 0;
        for (const auto& feature : features) {
            SCOPED_TRACE(cfg::EnumText(feature.type));
            int first = 0;
            // The plan maps level numbers to level ids, and unlock rows speak of numbers. Stopping
            // at the first match gives the earliest level only as long as the map is walked in
            // rising order.
            for (const auto& [number, row] : plan->DataMap()) {
                const GameChildLevelData* level = config->Find(std::to_string(row->LevelId));
                ASSERT_NE(level, nullptr) << row->LevelId;
                if (feature.holds(*level)) {
                    first = number;
                    break;
                }
            }
            // Zero means that no level in this group's plan matched.
            ASSERT_GT(first, 0) << "no shipped level holds the feature";
            // The row is found by position, with the enum value as index, so the unlock table has
            // to keep its rows in the order of UnlockType. A table that is too short makes at()
            // throw.
            const cfg::TbUnlock& unlock = *unlocks->DataList().at(static_cast<size_t>(feature.type));
            EXPECT_EQ(unlock.UnlockLevel, first);
            EXPECT_NE(unlock.Order, 0);
            EXPECT_TRUE(unlock.UnlockPos == cfg::UnlockPos::IN_GAMING || unlock.UnlockPos == cfg::UnlockPos::IN_GAME_AND_HALL);
            // Strictly greater: two features that both start at level 20 would fail here.
            EXPECT_GT(first, previous) << "the features come in the victory panel's order";
            previous = first;
        }
    }
}

TEST(BuiltinDifficultyFiles, AllTwentySixExistWithTheirKeys) {
    // Ten keys, 0 to 9, and 35 in the next file, 0 to 34. With two files for each of the 12 groups
    // that makes 2 + 24 = 26.
    ExpectIntLists(LoadDifficultyFile("PreDifficulty"), "diffData", 0, 9, 1, 50);
    ExpectIntLists(LoadDifficultyFile("PostDifficulty"), "diffData", 0, 34, 1, 50);
    for (int group = 1; group <= 12; ++group) {
        SCOPED_TRACE(group);
        nlohmann::json colours = LoadDifficultyFile("BoxColor" + std::to_string(group));
        // Has to come before the lookup of "data": on a null document, operator[] would silently
        // create an object instead of reporting the missing file.
        ASSERT_TRUE(colours.is_object());
        ASSERT_GE(colours["data"].size(), 1u);
        // The last key is taken from the number of entries, so the keys must run from 1 without a
        // gap: three entries have to be "1", "2" and "3".
        ExpectIntLists(colours, "colorList", 1, static_cast<int>(colours["data"].size()), 0, kNailColorCount - 1);
        nlohmann::json hearts = LoadDifficultyFile("DDHeart" + std::to_string(group));
        ASSERT_TRUE(hearts.is_object());
        ASSERT_GE(hearts["data"].size(), 1u);
        // The keys are free here and serve only to label a failure. A rule that lacks a member
        // fails the type check, because operator[] on this non-const document yields null for it.
        for (const auto& [day, rule] : hearts["data"].items()) {
            for (const char* key : {"todayPassLevelCount", "triggerCount", "normalMinus", "hardMinus", "superHandMinus"})
                EXPECT_TRUE(rule[key].is_number_integer()) << day << " " << key;
            EXPECT_TRUE(rule["triggerHeartCountList"].is_array());
        }
    }
}

}  // namespace
}  // namespace Tavol::Common
