// One frame of the loop over many idle objects, each with one component whose
// Update does nothing. The goal: under 1 ms for 10,000 objects.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/scene/game_object.h"
#include "engine/platform/kv_store.h"

namespace {

class Idle : public Engine::Component {
protected:
    void Update() override {}
};

void BM_FrameOverIdleObjects(benchmark::State& state) {
    Engine::SetPrefs(nullptr);  // an in-memory store: the commit phase must not touch the disk
    Engine::ManualClock clock;
    Engine::SetClock(&clock);
    {
        Engine::App app;
        for (int64_t i = 0; i < state.range(0); ++i) Engine::GameObject::Create("idle")->AddComponent<Idle>();
        clock.Advance(1.0 / 60.0);
        app.RunFrame();  // the first frame runs every Start
        for (auto _ : state) {
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
        }
        state.counters["objects"] = static_cast<double>(state.range(0));
    }
    Engine::SetClock(nullptr);
}

BENCHMARK(BM_FrameOverIdleObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
