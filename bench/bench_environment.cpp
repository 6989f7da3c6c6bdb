// Defaults every benchmark program starts with, before main, so it runs from
// wherever it is started: the built-in folder of this build (the game reads
// $TAVOL_BUILTIN_DIR before the folder beside its executable, and a
// benchmark's executable has none beside it), no display, no sound device,
// no log on the terminal. A value already set in the environment wins.
#include "bench/bench_environment.h"

#include <cstdlib>

namespace BenchSupport {

int Repetitions(int wanted) {
    const char* once = std::getenv("TAVOL_BENCH_ONCE");
    return once && *once && *once != '0' ? 1 : wanted;
}

}  // namespace BenchSupport

namespace {
struct BenchEnvironmentDefaults {
    BenchEnvironmentDefaults() {
        setenv("TAVOL_BUILTIN_DIR", TAVOL_BINARY_DIR "/builtin", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("TAVOL_QUIET_LOG", "1", 0);
    }
};
const BenchEnvironmentDefaults gDefaults;
}  // namespace
