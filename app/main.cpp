// The game's entry point. Opens the window (or, with no display, runs
// offscreen) and drives the frame loop until the player closes it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/log.h"

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    }
    if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) headless = true;
    if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Engine::LogError(std::string("could not start SDL: ") + SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Tornaval", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          405, 720, SDL_WINDOW_RESIZABLE);
    if (!window) {
        Engine::LogError(std::string("could not open the window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    if (headless) Engine::LogInfo("no display: running headless for 300 frames");
    bool running = true;
    for (int frame = 0; running && (!headless || frame < 300); ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
        }
        SDL_Delay(headless ? 0 : 16);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (headless) std::printf("headless run finished cleanly\n");
    return 0;
}
