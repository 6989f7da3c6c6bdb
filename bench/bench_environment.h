#pragma once
// What every benchmark program shares about how it runs
// (bench/bench_environment.cpp, linked into each of them).

namespace BenchSupport {

// The repetitions a benchmark asks for: `wanted`, or 1 when TAVOL_BENCH_ONCE
// is set, for the test that only checks that every program runs (a
// benchmark's own Repetitions() outranks the command line's).
int Repetitions(int wanted);

}  // namespace BenchSupport
