#pragma once
// What one rendered frame costs the game itself, beside its wall time: the
// CPU time of the thread that runs the frame (the game thread; the software
// GL driver's own threads are left out, as a phone's GPU would be), and the
// draw calls and triangles it sends. Measure the timed loop, then report.
// On Mesa's software driver the game thread's CPU still holds the driver's
// own geometry work (llvmpipe shades vertices and bins triangles on the
// calling thread), so build_frame_ms gives the game's part alone.
#include <ctime>

#include <benchmark/benchmark.h>

#include "engine/render/renderer.h"

namespace BenchSupport {

// CPU seconds the calling thread has used.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Starts with the loop; Report after it.
class FrameCost {
public:
    FrameCost() : mStart(ThreadCpuSeconds()) {}

    // game_thread_ms: the game thread's CPU per frame; draw_calls and
    // triangles: those of the last frame.
    void Report(benchmark::State& state, const Engine::RenderStats& last) const {
        const double frames = static_cast<double>(state.iterations());
        state.counters["game_thread_ms"] = frames > 0 ? (ThreadCpuSeconds() - mStart) * 1e3 / frames : 0.0;
        state.counters["draw_calls"] = last.drawCalls;
        state.counters["triangles"] = last.triangles;
    }

private:
    double mStart;
};

// The calling thread's CPU per call of `f`, in ms, over `calls` calls: what
// building a frame's draw lists (RenderSystem::BuildFrame, no GL) costs the
// game, apart from what the GL driver does on the same thread.
template <class F>
double ThreadCpuMsPerCall(int calls, F&& f) {
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < calls; ++i) f();
    return (ThreadCpuSeconds() - start) * 1e3 / calls;
}

}  // namespace BenchSupport
