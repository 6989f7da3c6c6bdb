#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <map>

#include <nlohmann/json.hpp>

#include "config/global_config_func.h"
#include "config/table_mgr.h"
#include "engine/ui/canvas.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "framework/architecture.h"
#include "puzzle/board/game_board.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/game_nail_routing.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "tests/puzzle/puzzle_models_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/puzzle_board_support.h"

namespace {

using namespace Tavol::Common;
using Tavol::Testing::Harness;

using Tavol::Testing::BareArchitecture;
using Tavol::Testing::BuiltinLevelConfig;
using Tavol::Testing::PlainScrewsOnly;
using Tavol::Testing::Screw;
using Tavol::Testing::ScrewTapRule;

// A level on a canvas, its board origin at the canvas centre (360, 640), so
// a screw's design position is its offset from the board root plus that.
struct Table {
    static constexpr int kFramesAfterTap = 6;
    static constexpr int kSettleFrames = 120;

    Table() {
        Engine::Canvas* canvas = h.MakeCanvas();
        Engine::GameObject* root = Tavol::Testing::MakePuzzleRoot(*canvas);
        play = root->AddComponent<GamePlayController>();
        play->Init(arch);
        arch.RegisterEvent<ScrewNutGameVictoryEvent>(Tavol::Framework::TypeEventSystem::Handler<ScrewNutGameVictoryEvent>(
            std::function<void(const ScrewNutGameVictoryEvent&)>([this](const ScrewNutGameVictoryEvent&) { ++victories; }))).KeepForever();
        mRoot = root;
    }

    glm::vec2 ScreenPos(const GameNail& nail) const {
        return Tavol::Testing::ScreenPosUnderRoot(*mRoot, nail.CurView()->GetTransform().Position());
    }

    // The player's rule, limited to screws inside the 720 x 1280 screen.
    ScrewTapRule rule;
    GameNail* Pick() const {
        return rule.Pick(*play, [this](const GameNail& nail) {
            const glm::vec2 pos = ScreenPos(nail);
            return pos.x >= 0 && pos.x <= 720 && pos.y >= 0 && pos.y <= 1280;
        });
    }

    // One tap of a recorded game: the frames waited before it, and the screw
    // (none for the closing wait).
    struct Move {
        int waitFrames;
        std::string nailId;
    };

    // Plays until victory, fail or the frame budget; the taps, in order.
    // hashes, when given, gets the state hash before every tap.
    std::vector<Move> PlayByRule(int maxFrames, std::vector<std::size_t>* hashes = nullptr) {
        std::vector<Move> taps;
        std::vector<std::size_t> ownHashes;
        if (!hashes) hashes = &ownHashes;
        int frames = 0;
        int waited = 0;
        while (frames < maxFrames && !play->IsVictory() && play->LastFailType() == GameFailType::None) {
            GameNail* nail = play->Boxes().BoxMoving() ? nullptr : Pick();
            if (!nail) {
                h.StepFrames(1);
                ++frames;
                ++waited;
                continue;
            }
            if (hashes) hashes->push_back(StateHash());
            taps.push_back({waited, nail->GetGameNailData().nailId});
            waited = 0;
            h.Tap(ScreenPos(*nail));
            h.StepFrames(kFramesAfterTap);
            frames += 2 + kFramesAfterTap;
        }
        taps.push_back({waited, ""});  // the wait after the last tap
        h.StepFrames(kSettleFrames);  // let the last flights and boxes settle
        PrintRunHashes(taps.size(), hashes);
        return taps;
    }

    // With TAVOL_PRINT_STATE_HASHES set, one line per scripted run: the test,
    // the habit, the taps, the hash over every state before a tap and the end
    // state's hash. Two builds that play alike print the same lines.
    void PrintRunHashes(std::size_t tapCount, const std::vector<std::size_t>* hashes) const {
        if (!std::getenv("TAVOL_PRINT_STATE_HASHES")) return;
        std::size_t steps = 0;
        if (hashes)
            for (std::size_t v : *hashes) steps ^= v + 0x9e3779b97f4a7c15ULL + (steps << 6) + (steps >> 2);
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::printf("state-hash %s.%s habit=%d taps=%zu steps=%016zx end=%016zx victory=%d fail=%d\n",
                    info ? info->test_suite_name() : "?", info ? info->name() : "?", rule.habit, tapCount, steps,
                    StateHash(), play->IsVictory() ? 1 : 0, static_cast<int>(play->LastFailType()));
    }

    // Replays recorded taps on the same frames, by screw id.
    void Replay(const std::vector<Move>& taps, std::vector<std::size_t>& hashes) {
        for (const Move& move : taps) {
            h.StepFrames(move.waitFrames);
            if (move.nailId.empty()) break;
            GameNail* nail = play->Logical().GetNailByNailId(move.nailId);
            ASSERT_NE(nail, nullptr);
            ASSERT_NE(nail->CurView(), nullptr);
            hashes.push_back(StateHash());
            h.Tap(ScreenPos(*nail));
            h.StepFrames(kFramesAfterTap);
        }
        h.StepFrames(kSettleFrames);
    }

    // Screws (place, flags, position), planks (position, angle) and boxes.
    std::size_t StateHash() const {
        std::size_t seed = 0;
        auto mix = [&seed](std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
        auto mixF = [&mix](float f) { mix(std::hash<long long>{}(static_cast<long long>(f * 100.0f))); };
        for (const auto& nail : play->Logical().AllLevelNail()) {
            mix(nail->BeenCollected());
            mix(nail->IsNailMoving);
            mix(static_cast<std::size_t>(nail->FrozenLevel() + 10));
            mix(nail->ShiftOpenState());
            mix(static_cast<std::size_t>(nail->CurBoomRound() + 10));
            mix(nail->IsNailLocked);
            mix(nail->BindNails().size());
            if (Engine::GameObject* v = nail->CurView()) {
                const glm::vec3 p = v->GetTransform().Position();
                mixF(p.x);
                mixF(p.y);
            } else {
                mix(7);
            }
        }
        for (GameBoard* board : play->Logical().AllGameBoard()) {
            const glm::vec3 p = board->View()->GetTransform().Position();
            mixF(p.x);
            mixF(p.y);
            mix(static_cast<std::size_t>(board->CurNailCount()));
        }
        for (const auto& box : play->Boxes().AllGameBox()) mix(static_cast<std::size_t>(box->CurFillCount()));
        mix(play->Boxes().AllGameBox().size());
        return seed;
    }

    Harness h;
    BareArchitecture arch;
    GamePlayController* play = nullptr;
    int victories = 0;

private:
    Engine::GameObject* mRoot = nullptr;
};

constexpr int kFrameBudget = 60 * 240;  // four minutes of play per level

// A player who loses starts the level again with another habit.
// True once a habit wins; the losses, for the message.
bool WinsWithSomeHabit(const GameChildLevelData& level, std::string& lost) {
    for (int habit = 0; habit < ScrewTapRule::kHabitCount; ++habit) {
        Table table;
        table.rule.habit = habit;
        table.play->StartLevel(level);
        table.h.StepFrames(2);
        const auto taps = table.PlayByRule(kFrameBudget);
        if (table.play->IsVictory() && table.play->LastFailType() == GameFailType::None) return true;
        lost += " [habit " + std::to_string(habit) + ": " + std::to_string(taps.size()) + " taps, " +
                std::to_string(table.play->Boxes().AllGameBox().size()) + " boxes left, fail type " +
                std::to_string(static_cast<int>(table.play->LastFailType())) + "]";
    }
    return false;
}


// The built-in level ids, plain or with special screws, read when the tests
// are listed so every level is a test of its own.
std::vector<std::string> BuiltinLevelIds(bool plain) {
    std::vector<std::string> ids;
    if (auto config = BuiltinLevelConfig())
        for (const auto& [id, level] : config->Levels())
            if (PlainScrewsOnly(level) == plain) ids.push_back(id);
    return ids;
}

std::string LevelTestName(const testing::TestParamInfo<std::string>& info) { return "Level" + info.param; }

// Without this an empty or unreadable level file would list no level tests
// and pass silently.
TEST(ScriptedPlayer, BuiltInLevelsIncludePlainAndSpecialOnes) {
    ASSERT_TRUE(BuiltinLevelConfig().has_value());
    EXPECT_FALSE(BuiltinLevelIds(true).empty());
    EXPECT_FALSE(BuiltinLevelIds(false).empty());
}

class ScriptedPlayerOnBuiltInLevel : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        mConfig = BuiltinLevelConfig();
        ASSERT_TRUE(mConfig.has_value());
        level = mConfig->Find(GetParam());
        ASSERT_NE(level, nullptr);
    }

    const GameChildLevelData* level = nullptr;

private:
    std::optional<GameLevelConfig> mConfig;
};

class ScriptedPlayerOnPlainLevel : public ScriptedPlayerOnBuiltInLevel {};
class ScriptedPlayerOnSpecialLevel : public ScriptedPlayerOnBuiltInLevel {};

TEST_P(ScriptedPlayerOnPlainLevel, WinsByTappingUncoveredScrews) {
    ASSERT_TRUE(PlainScrewsOnly(*level));
    Table table;
    table.play->StartLevel(*level);
    table.h.StepFrames(2);
    const auto taps = table.PlayByRule(kFrameBudget);
    EXPECT_TRUE(table.play->IsVictory()) << taps.size() << " taps, boxes left "
                                         << table.play->Boxes().AllGameBox().size();
    EXPECT_FALSE(table.play->IsFreeHolesFullFail());
    EXPECT_EQ(table.victories, table.play->IsVictory() ? 1 : 0);
}

TEST_P(ScriptedPlayerOnSpecialLevel, WinsWithSomeHabit) {
    ASSERT_FALSE(PlainScrewsOnly(*level));
    std::string lost;
    EXPECT_TRUE(WinsWithSomeHabit(*level, lost)) << lost;
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, ScriptedPlayerOnPlainLevel, testing::ValuesIn(BuiltinLevelIds(true)), LevelTestName);
INSTANTIATE_TEST_SUITE_P(BuiltIn, ScriptedPlayerOnSpecialLevel, testing::ValuesIn(BuiltinLevelIds(false)),
                         LevelTestName);

// --- The levels as the difficulty rewrite leaves them

// The level numbers some player group's plan rewrites, read from the plan
// tables as they ship when the tests are listed.
std::vector<int> RewrittenLevelNumbers() {
    std::vector<int> numbers;
    for (const char* plan : {"a", "b", "c", "d", "5", "6", "7", "8", "9", "10", "11", "12"}) {
        auto text = Engine::Files::ReadFile(std::filesystem::path(TAVOL_SOURCE_DIR) / "assets" / "resources" /
                                            "luban_export" / ("tbleveldifficulty" + std::string(plan) + ".json"));
        if (!text) continue;
        const nlohmann::json rows = nlohmann::json::parse(*text, nullptr, false);
        if (!rows.is_array()) continue;
        for (const auto& row : rows)
            if (row.value("is_fix_level", 0) > 1) numbers.push_back(row.value("level_num", 0));
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// What decides how a level plays: the boxes' holes and colours and every
// screw's colour and shape, with the colours named by first appearance. Two
// rewrites that differ only in which colours they use play tap for tap alike
// (the player matches colours, never reads them), so each is played once.
std::string PlayedShape(const GameChildLevelData& level) {
    std::map<int, int> names;
    auto name = [&names](int colour) {
        return std::to_string(names.try_emplace(colour, static_cast<int>(names.size())).first->second);
    };
    std::string shape;
    for (const GameNailBoxData& box : level.gameNailBoxData) {
        shape += "box " + name(box.colorIndex) + ":";
        for (NailType hole : box.allNailHole) shape += std::to_string(static_cast<int>(hole));
        shape += ";";
    }
    auto screws = [&](const std::vector<GameNailData>& list) {
        for (const GameNailData& n : list)
            shape += n.nailId + "=" + name(n.colorIndex) + "/" + std::to_string(static_cast<int>(n.nailType)) + ";";
    };
    screws(level.allUnderNailData);
    for (const GameBoardData& board : level.allGameBoard) screws(board.allNailData);
    return shape;
}

// A level number and which half of its distinct rewrites to play: the
// rewrites in first-seen order alternate between the two halves, so no test
// plays them all (the sanitizer build is slow at it).
struct RewriteSlice {
    int levelNum;
    int half;  // 0 or 1
};

void PrintTo(const RewriteSlice& s, std::ostream* os) { *os << "level " << s.levelNum << ", half " << s.half + 1; }

std::vector<RewriteSlice> RewriteSlices() {
    std::vector<RewriteSlice> slices;
    for (int levelNum : RewrittenLevelNumbers())
        for (int half : {0, 1}) slices.push_back({levelNum, half});
    return slices;
}

class ScriptedPlayerOnRewrittenLevel : public PuzzleTest::PuzzleModelsTest,
                                       public testing::WithParamInterface<RewriteSlice> {
protected:
    void SetUp() override {
        PuzzleModelsTest::SetUp();
        // Every group's plan and files as they ship.
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        mConfig = BuiltinLevelConfig();
        ASSERT_TRUE(mConfig.has_value());
    }
    void TearDown() override {
        GlobalConfigFunc::SetPlayerGroupSource(nullptr);
        PuzzleModelsTest::TearDown();
    }

    // The level at levelNum as a fresh player of the group starts it.
    std::optional<GameChildLevelData> Rewritten(int playerGroup, int levelNum) {
        Engine::SetPrefs(nullptr);  // a fresh player: capabilities at their start values
        group = playerGroup;
        GlobalConfigFunc::SetPlayerGroupSource([playerGroup] { return playerGroup; });
        Start();
        Level().SetBoardPuzzleGameLevelConfig(*mConfig);
        GameChildLevelData* data = Arch().SendQuery(GetCurLevelDataQuery(levelNum));
        if (!data) return std::nullopt;
        Arch().SendCommand(DynamicChangeLevelDataCommand(levelNum, data));
        return *data;
    }

private:
    std::optional<GameLevelConfig> mConfig;
};

TEST(ScriptedPlayer, SomeBuiltInLevelsAreRewrittenForDifficulty) { EXPECT_FALSE(RewrittenLevelNumbers().empty()); }

TEST_P(ScriptedPlayerOnRewrittenLevel, EveryPlayerGroupsRewriteIsWon) {
    const int levelNum = GetParam().levelNum;
    std::vector<std::string> shapes;  // first seen first
    std::map<std::string, std::vector<int>> groupsByShape;
    std::map<std::string, GameChildLevelData> levels;
    int changed = 0;
    for (int g = 1; g <= 12; ++g) {
        std::optional<GameChildLevelData> level = Rewritten(g, levelNum);
        ASSERT_TRUE(level.has_value()) << "group " << g;
        changed += !Level().DebugChainTokenUnderHoleList.empty();
        const std::string shape = PlayedShape(*level);
        if (levels.try_emplace(shape, *level).second) shapes.push_back(shape);
        groupsByShape[shape].push_back(g);
    }
    EXPECT_GT(changed, 0) << "no group's rewrite took place";
    if (shapes.size() <= static_cast<std::size_t>(GetParam().half))
        GTEST_SKIP() << "every group plays one rewrite; the first half plays it";
    for (std::size_t k = GetParam().half; k < shapes.size(); k += 2) {
        std::string who;
        for (int g : groupsByShape.at(shapes[k])) who += " " + std::to_string(g);
        std::string lost;
        EXPECT_TRUE(WinsWithSomeHabit(levels.at(shapes[k]), lost)) << "groups" << who << ":" << lost;
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, ScriptedPlayerOnRewrittenLevel, testing::ValuesIn(RewriteSlices()),
                         [](const testing::TestParamInfo<RewriteSlice>& info) {
                             return "Level" + std::to_string(info.param.levelNum) + "Half" +
                                    std::to_string(info.param.half + 1);
                         });

TEST(ScriptedPlayer, StartGameEventBuildsTheLevelAndAllBoxesLeavingWins) {
    GameChildLevelData level;
    level.freeHoleCount = 2;
    for (int i = 0; i < 3; ++i) {
        GameNailData n;
        n.nailId = "s" + std::to_string(i);
        n.colorIndex = 2;
        n.localPos = BoardVector(-150.0f + 150.0f * static_cast<float>(i), -100, 1, 1);
        level.allUnderNailData.push_back(n);
    }
    level.gameNailBoxData.push_back({2, {NailType::Cross, NailType::Cross, NailType::Cross}});
    Table table;
    table.arch.SendEvent(StartGameEvent{&level, GameMode::Normal});
    table.h.StepFrames(2);
    ASSERT_EQ(table.play->Logical().AllGameNail().size(), 3u);
    ASSERT_EQ(table.play->Boxes().AllGameBox().size(), 1u);
    table.PlayByRule(60 * 30);
    EXPECT_TRUE(table.play->IsVictory());
    EXPECT_EQ(table.victories, 1);
    for (const auto& nail : table.play->Logical().AllLevelNail()) EXPECT_TRUE(nail->BeenCollected());
}

TEST(ScriptedPlayer, FreeHolesFullWithNoMatchRecordsTheFail) {
    // Three red screws, a blue box and two free holes: the third tap finds no place.
    GameChildLevelData level;
    level.freeHoleCount = 2;
    for (int i = 0; i < 3; ++i) {
        GameNailData n;
        n.nailId = "r" + std::to_string(i);
        n.colorIndex = 1;
        n.localPos = BoardVector(-150.0f + 150.0f * static_cast<float>(i), -100, 1, 1);
        level.allUnderNailData.push_back(n);
    }
    level.gameNailBoxData.push_back({4, {NailType::Cross}});
    Table table;
    table.play->StartLevel(level);
    table.h.StepFrames(2);
    table.PlayByRule(60 * 30);
    EXPECT_TRUE(table.play->IsFreeHolesFullFail());
    EXPECT_FALSE(table.play->IsVictory());
    EXPECT_EQ(table.play->Routing().OccupiedFreeHoleCount(), 2);
}

TEST(ScriptedPlayer, SameLevelAndTapsEndInTheSameState) {
    auto config = BuiltinLevelConfig();
    ASSERT_TRUE(config.has_value());
    const GameChildLevelData* level = nullptr;
    for (const auto& [id, l] : config->Levels())
        if (PlainScrewsOnly(l) && l.allGameBoard.size() >= 4) {
            level = &l;
            break;
        }
    ASSERT_NE(level, nullptr);
    std::vector<Table::Move> taps;
    std::vector<std::size_t> firstHashes;
    std::size_t first = 0;
    {
        Table table;
        table.play->StartLevel(*level);
        table.h.StepFrames(2);
        taps = table.PlayByRule(kFrameBudget, &firstHashes);
        first = table.StateHash();
    }
    ASSERT_GT(taps.size(), 1u);
    Table again;
    again.play->StartLevel(*level);
    again.h.StepFrames(2);
    std::vector<std::size_t> hashes;
    again.Replay(taps, hashes);
    EXPECT_EQ(hashes, firstHashes);  // every step of the way, planks swinging and falling included
    EXPECT_EQ(again.StateHash(), first);
    EXPECT_TRUE(again.play->IsVictory());
}

// One screw of every special kind, a rope, a chain, a key and its lock, and
// a plank over a plain screw; every screw fits the boxes.
GameChildLevelData EveryKindLevel() {
    using K = NailExternalType;
    GameChildLevelData level;
    level.freeHoleCount = 5;
    GameNailData shift = Screw("s", -80, -150, 0, K::Shift);
    shift.shiftOpenState = true;
    GameNailData bomb = Screw("bomb", 90, -150, 0, K::Boom);
    bomb.boomRound = 9;
    level.allUnderNailData = {Screw("p1", -250, -350), Screw("p2", -80, -350), Screw("p3", 90, -350),
                              Screw("p4", 260, -350), Screw("f", -250, -150, 0, K::Frozen), shift, bomb,
                              Screw("c", 260, -150, 0, K::Chained, {"x"}), Screw("x", -250, 50),
                              Screw("a", -80, 50, 0, K::Connected, {"q"}), Screw("q", 90, 50, 0, K::None, {"a"}),
                              Screw("key", 260, 50, 9, K::Key), Screw("lock", -250, 250, 2, K::Lock),
                              Screw("u", 100, 300)};
    GameBoardData bar;
    bar.boardId = "3";
    bar.belongLayer = 1;
    bar.pos = BoardVector(100, 300, 0, 1);
    bar.allNailData = {Screw("h1", -130, 0, 1), Screw("h2", 130, 0, 1)};
    level.allGameBoard = {bar};
    for (int b = 0; b < 4; ++b) level.gameNailBoxData.push_back({0, std::vector<NailType>(4, NailType::Cross)});
    return level;
}

TEST(ScriptedPlayer, ALevelWithEverySpecialKindPlaysTheSameTwice) {
    const GameChildLevelData level = EveryKindLevel();
    std::vector<Table::Move> taps;
    std::vector<std::size_t> firstHashes;
    std::size_t first = 0;
    {
        Table table;
        table.play->StartLevel(level);
        table.h.StepFrames(2);
        taps = table.PlayByRule(kFrameBudget, &firstHashes);
        first = table.StateHash();
        ASSERT_TRUE(table.play->IsVictory()) << taps.size() << " taps, fail type "
                                             << static_cast<int>(table.play->LastFailType());
    }
    Table again;
    again.play->StartLevel(level);
    again.h.StepFrames(2);
    std::vector<std::size_t> hashes;
    again.Replay(taps, hashes);
    EXPECT_EQ(hashes, firstHashes);
    EXPECT_EQ(again.StateHash(), first);
    EXPECT_TRUE(again.play->IsVictory());
}

TEST(ScriptedPlayer, ATappedScrewLandsInItsBoxHoleAfterTheMoveTime) {
    GameChildLevelData level;
    GameNailData n;
    n.nailId = "s";
    n.colorIndex = 3;
    n.nailType = NailType::Hexagonal;
    n.localPos = BoardVector(0, -200, 1, 1);
    level.allUnderNailData.push_back(n);
    level.gameNailBoxData.push_back({3, {NailType::Cross, NailType::Hexagonal}});
    Table table;
    table.play->StartLevel(level);
    table.h.StepFrames(2);
    GameNail* screw = table.play->Logical().GetNailByNailId("s");
    ASSERT_NE(screw, nullptr);
    table.h.Tap(table.ScreenPos(*screw));
    EXPECT_TRUE(table.play->Logical().AllGameNail().empty());  // booked: off the board at once
    GameNailBox* box = table.play->Boxes().AllGameBox().at(0).get();
    EXPECT_EQ(box->AllBoxNailHole()[1].CurGameNail(), screw);
    EXPECT_FALSE(screw->ClickEnabled());
    table.h.StepSeconds(0.5);
    EXPECT_TRUE(screw->IsNailMoving);
    EXPECT_EQ(box->CurFillCount(), 0);
    table.h.StepSeconds(0.15);
    EXPECT_FALSE(screw->IsNailMoving);
    EXPECT_TRUE(screw->BeenCollected());
    EXPECT_EQ(box->CurFillCount(), 1);
    Engine::GameObject* hole = box->CurView()->Find("ctn_view/ctn_nailBox/box_hole_1");
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(screw->CurView()->Parent(), hole);
}

TEST(ScriptedPlayer, ClearingMidFlightDropsTheLandingAndTheLevelPlaysAgain) {
    GameChildLevelData level;
    level.freeHoleCount = 1;
    for (int i = 0; i < 2; ++i) {
        GameNailData n;
        n.nailId = "s" + std::to_string(i);
        n.colorIndex = i;  // s0 fits the box, s1 parks in the free hole
        n.localPos = BoardVector(-100.0f + 200.0f * static_cast<float>(i), -100, 1, 1);
        level.allUnderNailData.push_back(n);
    }
    level.gameNailBoxData.push_back({0, {NailType::Cross}});
    level.gameNailBoxData.push_back({1, {NailType::Cross}});
    Table table;
    table.play->StartLevel(level);
    table.h.StepFrames(2);
    for (const char* id : {"s1", "s0"}) {
        GameNail* nail = table.play->Logical().GetNailByNailId(id);
        ASSERT_NE(nail, nullptr);
        table.h.Tap(table.ScreenPos(*nail));
    }
    table.h.StepSeconds(0.3);
    ASSERT_TRUE(table.play->AnythingMoving());
    table.arch.SendEvent<GameClearEvent>();
    table.h.StepSeconds(1.0);
    EXPECT_TRUE(table.play->Logical().AllLevelNail().empty());
    EXPECT_TRUE(table.play->Boxes().AllGameBox().empty());
    EXPECT_FALSE(table.play->AnythingMoving());
    EXPECT_FALSE(table.play->IsVictory());

    table.arch.SendEvent(StartGameEvent{&level, GameMode::Normal});
    table.h.StepFrames(2);
    table.PlayByRule(60 * 30);
    EXPECT_TRUE(table.play->IsVictory());
    EXPECT_EQ(table.victories, 1);
}

}  // namespace
