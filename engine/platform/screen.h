#pragma once
// The screen the game draws on: its size in pixels and the safe area (the part
// not covered by notches and rounded corners), both in pixels with (0, 0) at
// the lower left. The platform driver sets them from the window's drawable
// size; tests set them directly. A minimised window reports 0 x 0: readers
// must cope with that (the canvas keeps its design size, camera adapters keep
// their camera as it is).
#include <optional>

#include "engine/render/render_types.h"

namespace Engine {

// How long the display may stay idle before it dims and sleeps.
enum class SleepTimeout { NeverSleep = -1, SystemSetting = -2 };

// A window size the game asked for, in pixels.
struct ResolutionRequest {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
};

class Screen {
public:
    static int Width();
    static int Height();
    // Negative sizes are taken as 0. Resets the safe area to the whole screen.
    static void SetSize(int width, int height);

    // The safe area in pixels; the whole screen unless set.
    static RectF SafeArea();
    static void SetSafeArea(const RectF& area);

    // --- Requests the platform driver applies (the desktop one through SDL)
    // NeverSleep keeps the display awake while the game runs; SystemSetting
    // (the default) leaves it to the system.
    static void SetSleepTimeout(SleepTimeout timeout);
    static SleepTimeout GetSleepTimeout();
    // Counts every change of the timeout, so a driver can tell it has one to apply.
    static int SleepTimeoutVersion();
    // Asks for a window of that size (sizes below 1 are refused, logged);
    // the driver takes the request at its next frame.
    static void SetResolution(int width, int height, bool fullScreen);
    static std::optional<ResolutionRequest> TakeResolutionRequest();

    // Back to the design size of 720 x 1280 with no insets and no requests
    // (a fresh App).
    static void Reset();
};

}  // namespace Engine
