// Defaults every test program starts with, before main: no display, no sound
// device, and the built-in folder of this build. A value already set in the
// environment wins, so a developer can point a run elsewhere. The game
// server's endpoints point at a closed loopback port, so no test reaches the
// network; tests that need a server start one on loopback and say so.
#include <cstdlib>

namespace {
struct TestEnvironmentDefaults {
    TestEnvironmentDefaults() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("TAVOL_BUILTIN_DIR", TAVOL_BINARY_DIR "/builtin", 0);
        setenv("TAVOL_SERVER_HOST", "http://127.0.0.1:9", 0);
        setenv("TAVOL_SERVER_HOST_INNER", "http://127.0.0.1:9", 0);
        setenv("TAVOL_SERVER_HOST_ART", "http://127.0.0.1:9", 0);
        // Vehicle bundles keep their table's addresses unless a test names a host.
        unsetenv("TAVOL_BUNDLE_HOST");
    }
};
const TestEnvironmentDefaults gDefaults;
}  // namespace
