#pragma once
// For the engine's own tests that must speak SDL: the SDL input backend
// together with SDL's event types, so a test can feed it raw SDL events. Only
// the engine's test program links the seam (CMake target
// tavol_engine_sdl_seam); nothing above the engine includes SDL.
#include <SDL.h>

#include "engine/backends/sdl_input.h"
