#pragma once
// The screen the game draws on: its size in pixels and the safe area (the part
// not covered by notches and rounded corners), both in pixels with (0, 0) at
// the lower left. The platform driver sets them from the window's drawable
// size; tests set them directly. A minimised window reports 0 x 0: readers
// must cope with that (the canvas keeps its design size, camera adapters keep
// their camera as it is).
#include "engine/render_types.h"

namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    // Negative sizes are taken as 0. Resets the safe area to the whole screen.
    static void SetSize(int width, int height);

    // The safe area in pixels; the whole screen unless set.
    static RectF SafeArea();
    static void SetSafeArea(const RectF& area);

    // Back to the design size of 720 x 1280 with no insets (a fresh App).
    static void Reset();
};

}  // namespace Engine
