// One frame of a board with 10 chains and 10 ropes in motion: the board's
// logic, the rope refresh timers, the flights and the physics step of every
// link (the goal: under 1 ms). A second run adds the drawing of the whole
// board into the null renderer, for reference. Each round, outside the
// timing, the level is built and every bound screw tapped: chains break and
// scatter, ropes follow their flying screws, then break and fall; the round
// ends once the wall has removed every string.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/app.h"
#include "engine/ui/canvas.h"
#include "engine/platform/clock.h"
#include "engine/scene/game_object.h"
#include "engine/platform/kv_store.h"
#include "engine/backends/null_renderer.h"
#include "engine/scene/rect_transform.h"
#include "engine/render/render_system.h"
#include "framework/architecture.h"
#include "puzzle/board/game_chain_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/level_data.h"
#include "tests/support/puzzle_board_support.h"

namespace {

using namespace Tavol::Common;

using Tavol::Testing::BareArchitecture;

constexpr int kPairs = 10;

GameNailData Screw(std::string id, float x, float y, NailExternalType kind = NailExternalType::None,
                   std::vector<std::string> bound = {}) {
    GameNailData n;
    n.nailId = std::move(id);
    n.localPos = BoardVector(x, y, 1, 1);
    n.nailExternalType = kind;
    n.bindNailId = std::move(bound);
    return n;
}

// Ten chains in the upper rows and ten ropes below, each pair 60 to 150 px
// apart; one box takes every screw.
GameChildLevelData ChainRopeLevel() {
    GameChildLevelData level;
    for (int i = 0; i < kPairs; ++i) {
        const float x = -300.0f + 130.0f * static_cast<float>(i % 5);
        const float y = 300.0f - 110.0f * static_cast<float>(i / 5);
        const std::string n = std::to_string(i);
        level.allUnderNailData.push_back(Screw("c" + n, x, y, NailExternalType::Chained, {"a" + n}));
        level.allUnderNailData.push_back(Screw("a" + n, x + 60.0f + 10.0f * i, y - 40.0f));
        level.allUnderNailData.push_back(
            Screw("r" + n, x, y - 300.0f, NailExternalType::Connected, {"b" + n}));
        level.allUnderNailData.push_back(Screw("b" + n, x + 70.0f + 8.0f * i, y - 360.0f));
    }
    level.gameNailBoxData.push_back({0, std::vector<NailType>(level.allUnderNailData.size(), NailType::Cross)});
    return level;
}

void TapBoundScrews(GamePlayController& play) {
    for (int i = 0; i < kPairs; ++i)
        for (const char* prefix : {"a", "b"})
            if (GameNail* nail = play.Logical().GetNailByNailId(prefix + std::to_string(i)))
                if (nail->CurView() && !nail->IsNailMoving && !nail->BeenCollected()) nail->OnClickNail();
}

void BM_FrameWithTenChainsAndTenRopesInMotion(benchmark::State& state) {
    const GameChildLevelData level = ChainRopeLevel();
    Engine::SetPrefs(nullptr);
    Engine::ManualClock clock;
    Engine::SetClock(&clock);
    {
        Engine::App app;
        Engine::NullRenderer renderer;
        std::unique_ptr<Engine::RenderSystem> render;
        if (state.range(0) != 0) render = std::make_unique<Engine::RenderSystem>(app, renderer);
        BareArchitecture arch;
        Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::CanvasScaler>();
        Engine::GameObject* root = Engine::GameObject::Create("PuzzleRoot", canvasObject);
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
        auto* play = root->AddComponent<GamePlayController>();
        play->Init(arch);
        auto step = [&clock, &app] {
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
        };
        auto newRound = [&] {
            play->StartLevel(level);
            step();
            step();
            TapBoundScrews(*play);
        };
        newRound();
        double strings = 0, frames = 0;
        for (auto _ : state) {
            GameChainController& chains = play->Chains();
            if (chains.ChainCount() + chains.CordCount() == 0) {
                state.PauseTiming();
                newRound();
                state.ResumeTiming();
            }
            strings += static_cast<double>(chains.ChainCount() + chains.CordCount());
            ++frames;
            step();
        }
        // Strings alive in an average timed frame (20 at most).
        state.counters["strings"] = frames > 0 ? strings / frames : 0;
    }
    Engine::SetClock(nullptr);
}

BENCHMARK(BM_FrameWithTenChainsAndTenRopesInMotion)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(BenchSupport::Repetitions(9))
    ->ReportAggregatesOnly(true);

}  // namespace
