// One frame of 1,000 live tweens: a mix of moves, scales, fades and value
// tweens, a tenth of them inside sequences, on their own objects. The goal:
// a median under 0.5 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <vector>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/scene/game_object.h"
#include "engine/platform/kv_store.h"
#include "engine/scene/transform.h"
#include "engine/anim/tween.h"
#include "engine/anim/tweens.h"

namespace {

// Fills a scene with objects whose tweens loop without end, then times how long a frame takes to
// advance them. The remainder of i by 5 picks what an object gets; the fade case reads and writes
// this component's alpha through a getter and a setter. Creation and the first frame stay outside
// the timed loop, and a hand-driven clock gives every frame the same 1/60 s step.
class Faded : public Engine::Component {
public:
    float alpha = 1.0f;
};

void BM_FrameOfLiveTweens(benchmark::State& state) {
    Engine::SetPrefs(nullptr);  // an in-memory store: the commit phase must not touch the disk
    Engine::ManualClock clock;
    Engine::SetClock(&clock);
    {
        Engine::App app;
        const int count = static_cast<int>(state.range(0));
        std::vector<float> values(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto* object = Engine::GameObject::Create("tweened");
            Engine::Transform& t = object->GetTransform();
            switch (i % 5) {
                // The loop count of -1, used in every case, keeps the load constant: a tween that
                // ended mid-run would make later frames cheaper.
                case 0: Engine::Tweens::MoveLocal(t, {10, 5, 0}, 2.0f).SetLoops(-1, Engine::LoopType::Yoyo); break;
                case 1: Engine::Tweens::Scale(t, 2.0f, 2.0f).SetLoops(-1, Engine::LoopType::Yoyo); break;
                case 2: {
                    auto* faded = object->AddComponent<Faded>();
                    Engine::Handle<Faded> h(faded);
                    Engine::Tweens::Fade({faded, [h] { return h->alpha; }, [h](float a) { h->alpha = a; }}, 0.0f, 2.0f)
                        .SetLoops(-1, Engine::LoopType::Yoyo);
                    break;
                }
                case 3:
                    Engine::Tweens::Float(0, 1, 2.0f, [&values, i](float v) { values[static_cast<size_t>(i)] = v; })
                        .SetLoops(-1, Engine::LoopType::Restart)
                        .SetLink(object);
                    break;
                case 4:
                    // Splits this case in half: 4, 14, 24 build a sequence and 9, 19, 29 a single
                    // rotation, so 1,000 objects give 100 sequences.
                    if (i % 10 == 4) {
                        Engine::Sequence s = Engine::Sequence::Create();
                        // The move to 5 and the full turn share the first second, and the move
                        // back to 0 fills the next, so one pass lasts 2 s like the other tweens.
                        s.Append(Engine::Tweens::MoveLocalX(t, 5, 1.0f))
                            .Join(Engine::Tweens::RotateLocal(t, {0, 0, 360}, 1.0f,
                                                              Engine::Tweens::RotateMode::FastBeyond360))
                            .Append(Engine::Tweens::MoveLocalX(t, 0, 1.0f));
                        s.SetLoops(-1);
                    } else {
                        Engine::Tweens::RotateLocal(t, {0, 0, 360}, 2.0f, Engine::Tweens::RotateMode::FastBeyond360)
                            .SetLoops(-1);
                    }
                    break;
            }
        }
        clock.Advance(1.0 / 60.0);
        app.RunFrame();  // starts everything
        for (auto _ : state) {
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
        }
        state.counters["tweens"] = static_cast<double>(Engine::Tweens::ActiveCount());
        benchmark::DoNotOptimize(values.data());
    }
    // The clock is a local, so the global pointer is cleared before it dies, and only after the
    // inner block has destroyed the app.
    Engine::SetClock(nullptr);
}

BENCHMARK(BM_FrameOfLiveTweens)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(BenchSupport::Repetitions(9))
    ->ReportAggregatesOnly(true);

}  // namespace
