// Event delivery cost: one record sent to 10 registered handlers, through the
// type event bus (as SendEvent does) and through a bare EasyEvent.
#include <benchmark/benchmark.h>

#include "framework/type_event_system.h"

namespace {

using Tavol::Framework::EasyEvent;
using Tavol::Framework::TypeEventSystem;

struct ScoreEvent {
    int score = 0;
};

struct Receiver {
    int64_t sum = 0;
    void OnScore(const ScoreEvent& e) { sum += e.score; }
};

void BM_TypeEventSendTo10Handlers(benchmark::State& state) {
    TypeEventSystem bus;
    Receiver receivers[10];
    for (Receiver& r : receivers) bus.Register<ScoreEvent>(&r, &Receiver::OnScore).KeepForever();
    ScoreEvent e{1};
    for (auto _ : state) {
        bus.Send(e);
        benchmark::DoNotOptimize(receivers[9].sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeEventSendTo10Handlers);

void BM_EasyEventTriggerTo10Handlers(benchmark::State& state) {
    EasyEvent<int> event;
    int64_t sum = 0;
    for (int i = 0; i < 10; ++i) event.Register([&sum](int v) { sum += v; }).KeepForever();
    for (auto _ : state) {
        event.Trigger(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EasyEventTriggerTo10Handlers);

}  // namespace
