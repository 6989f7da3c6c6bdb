// Planks stay on the screws that hold them, whatever order the screws are
// taken in: every built-in level, played by many seeded random players
// through real taps. After every move:
//   - a plank with one of its own screws still on the board is still listed
//     and is not falling, and
//   - that screw stands inside the ring of one of the plank's holes, and
//   - a plank counts exactly its own screws (the levels put no screw of one
//     plank in a hole of another).
// So no plank leaves before its last screw, a plank with one screw left
// hangs from it, and no screw is left standing where its plank was.
// A game lost for want of free holes must also be lost for good: once the
// board has settled, no screw a player could tap fits a box. And a game never
// hangs: within two seconds of every move either a move is open again or the
// level has been judged lost (swinging planks or not).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/game_board.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/flow/game_fail_judge.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/game_nail_routing.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/level_data.h"
#include "tests/support/puzzle_board_support.h"
#include "tests/support/puzzle_play_table.h"

namespace {

using namespace Tavol::Common;
using Tavol::Testing::ScrewTapRule;

constexpr int kSeedsPerLevel = 4;
constexpr int kFramesAfterTap = 15;  // a plank that lost its hold slides off within these (and later frames check on)
constexpr int kFrameBudget = 60 * 120;
constexpr int kJudgedWithinFrames = 2 * 60;  // from the tap

struct RandomPlayer : Tavol::Testing::PuzzlePlayTable {
    explicit RandomPlayer(const GameChildLevelData& level) { Start(level); }

    // The screws a player could tap now that have somewhere to go (all of
    // them when none has: the tap is refused and the level may be lost).
    // Which one is tapped is left to chance: the order is the point.
    std::vector<GameNail*> Tappable() const {
        const std::vector<GameNail*> all = Reachable();
        const GameNailRouting& routing = play->Routing();
        if (routing.OccupiedFreeHoleCount() < static_cast<int>(routing.AllGameFreeHole().size())) return all;
        std::vector<GameNail*> placed;
        for (GameNail* nail : all)
            if (play->Boxes().GainFirstCanInsertBoxHole(*nail)) placed.push_back(nail);
        return placed.empty() ? all : placed;
    }

    std::vector<GameNail*> Reachable() const {
        std::vector<GameNail*> out;
        for (GameNail* nail : play->Logical().AllGameNail()) {
            if (!nail->CurView() || nail->IsNailMoving || !nail->ClickEnabled() || nail->IsNailCovered()) continue;
            if (!nail->CnaBeCollect(true) || !ScrewTapRule::RopeLetsGo(*nail)) continue;
            if (nail->GetGameNailData().nailExternalType == NailExternalType::Lock && nail->IsNailLocked) continue;
            const glm::vec2 p = ScreenPos(*nail);
            if (p.x < 0 || p.x > 720 || p.y < 0 || p.y > 1280) continue;
            out.push_back(nail);
        }
        return out;
    }

    // The first broken hold, described; empty when every plank holds.
    std::string BrokenHold() const {
        const GameLogicalController& logical = play->Logical();
        for (GameNail* nail : logical.AllGameNail()) {
            const int plankIndex = nail->Location().fatherBoardIndex;
            if (plankIndex < 0 || !nail->CurView()) continue;
            const std::string name = "screw \"" + nail->GetGameNailData().nailId + "\"";
            const GameBoard* plank = nullptr;
            for (const GameBoard* b : logical.AllGameBoard())
                if (b->BoardIndex() == plankIndex) plank = b;
            if (!plank) return name + " is on the board but its plank " + std::to_string(plankIndex) + " is gone";
            if (plank->CurNailCount() == 0) return name + " is on the board but its plank falls";
            const glm::vec3 s = nail->CurView()->GetTransform().Position();
            float nearest = 1e9f;
            for (Engine::GameObject* hole : plank->AllHole()) {
                const glm::vec3 p = hole->GetTransform().Position();
                nearest = std::min(nearest, std::hypot(p.x - s.x, p.y - s.y));
            }
            if (nearest > BoardTemplates::kHoleRingInner)
                return name + " stands " + std::to_string(nearest) + " px from the nearest hole of plank " +
                       std::to_string(plankIndex);
        }
        // Nor does a plank hang on screws that are not its own (a plank that
        // fell or swung past another plank's screw).
        for (const GameBoard* plank : logical.AllGameBoard()) {
            int own = 0;
            for (GameNail* nail : logical.AllGameNail())
                if (nail->Location().fatherBoardIndex == plank->BoardIndex()) ++own;
            if (plank->CurNailCount() != std::min(own, 2))
                return "plank " + std::to_string(plank->BoardIndex()) + " counts " +
                       std::to_string(plank->CurNailCount()) + " screws with " + std::to_string(own) +
                       " of its own on the board";
        }
        return {};
    }

    bool Over() const { return play->IsVictory() || play->LastFailType() != GameFailType::None; }

    // A screw a player could tap now has somewhere to go, or none is left
    // (the boxes leave and the level is won).
    bool MoveOpen() const {
        if (play->Logical().AllGameNail().empty()) return true;
        const GameNailRouting& routing = play->Routing();
        const bool freeHoleLeft = routing.OccupiedFreeHoleCount() < static_cast<int>(routing.AllGameFreeHole().size());
        for (GameNail* nail : Reachable())
            if (freeHoleLeft || play->Boxes().GainFirstCanInsertBoxHole(*nail)) return true;
        return false;
    }
};

std::vector<std::string> AllBuiltinLevelIds() {
    std::vector<std::string> ids;
    if (auto config = Tavol::Testing::BuiltinLevelConfig())
        for (const auto& [id, level] : config->Levels()) ids.push_back(id);
    return ids;
}

// One game per test, so each stays short also in the sanitizer build.
using LevelAndSeed = std::tuple<std::string, int>;
class RandomTapOrderOnBuiltInLevel : public testing::TestWithParam<LevelAndSeed> {};

TEST_P(RandomTapOrderOnBuiltInLevel, PlanksHangOnTheirScrewsAndALossLeavesNoMove) {
    const auto& [levelId, seed] = GetParam();
    const std::optional<GameLevelConfig> config = Tavol::Testing::BuiltinLevelConfig();
    ASSERT_TRUE(config.has_value());
    const GameChildLevelData* level = config->Find(levelId);
    ASSERT_NE(level, nullptr);
    RandomPlayer player(*level);
    std::mt19937 random(static_cast<uint32_t>(seed));
    std::vector<std::string> taps;
    int frames = 0;
    while (frames < kFrameBudget && !player.Over()) {
        const std::vector<GameNail*> candidates =
            player.play->Boxes().BoxMoving() ? std::vector<GameNail*>{} : player.Tappable();
        if (candidates.empty()) {
            player.h.StepFrames(1);
            ++frames;
            continue;
        }
        GameNail* nail = candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(random)];
        taps.push_back(nail->GetGameNailData().nailId);
        player.h.Tap(player.ScreenPos(*nail));
        std::string broken;
        for (int f = 0; f < kFramesAfterTap && broken.empty(); ++f) {
            player.h.StepFrames(1);
            broken = player.BrokenHold();
        }
        frames += 2 + kFramesAfterTap;
        std::string order;
        for (const std::string& t : taps) order += " " + t;
        if (!broken.empty()) FAIL() << "after taps" << order << ": " << broken;
        int f = kFramesAfterTap;
        for (; f < kJudgedWithinFrames && !player.Over() && !player.MoveOpen(); ++f) player.h.StepFrames(1);
        frames += f - kFramesAfterTap;
        if (!player.Over() && !player.MoveOpen())
            FAIL() << "after taps" << order << " no move is open and the level was not judged lost within 2 s";
    }
    if (player.play->IsFreeHolesFullFail()) {
        player.h.StepFrames(180);
        for (GameNail* nail : player.Reachable())
            EXPECT_EQ(player.play->Boxes().GainFirstCanInsertBoxHole(*nail), nullptr)
                << "lost with the free holes full, yet screw \"" << nail->GetGameNailData().nailId << "\" fits a box";
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, RandomTapOrderOnBuiltInLevel,
                         testing::Combine(testing::ValuesIn(AllBuiltinLevelIds()), testing::Range(1, kSeedsPerLevel + 1)),
                         [](const testing::TestParamInfo<LevelAndSeed>& info) {
                             return "Level" + std::get<0>(info.param) + "Seed" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace