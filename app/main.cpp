// The game's entry point. Opens the window (or, with no display, runs
// offscreen) and drives the frame loop until the player closes it.
#include <cstdio>

#include "engine/app.h"
#include "engine/sdl_platform.h"

int main(int argc, char** argv) {
    Engine::SdlPlatform platform(Engine::SdlPlatform::OptionsFromCommandLine(argc, argv));
    if (!platform.Open()) return 1;
    int code = 0;
    {
        Engine::App app;
        code = platform.Run(app);
    }
    if (platform.Options().headless)
        std::printf("headless run finished cleanly after %d frames\n", platform.FramesRun());
    return code;
}
