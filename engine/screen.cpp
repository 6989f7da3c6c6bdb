/*
 * Keeps one screen record for the whole process behind static calls, starting at the design size.
 */
#include "engine/screen.h"

#include <algorithm>

namespace Engine {
namespace {

struct ScreenState {
    int width = static_cast<int>(kDesignWidth);
    int height = static_cast<int>(kDesignHeight);
    RectF safeArea{0, 0, kDesignWidth, kDesignHeight};
};

ScreenState& State() {
    // Built on the first call, so it is ready even for code running during static initialisation.
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    s.width = std::max(0, width);
    s.height = std::max(0, height);
    // Overwrites a safe area set earlier, so SetSafeArea must follow SetSize.
    s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

RectF Screen::SafeArea() { return State().safeArea; }

void Screen::SetSafeArea(const RectF& area) { State().safeArea = area; }

void Screen::Reset() { State() = ScreenState{}; }

}  // namespace Engine
