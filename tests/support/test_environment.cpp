// Defaults every test program starts with, before main: no display, no sound
// device, and the built-in folder of this build. A value already set in the
// environment wins, so a developer can point a run elsewhere.
#include <cstdlib>

namespace {
struct TestEnvironmentDefaults {
    TestEnvironmentDefaults() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("TAVOL_BUILTIN_DIR", TAVOL_BINARY_DIR "/builtin", 0);
    }
};
const TestEnvironmentDefaults gDefaults;
}  // namespace
