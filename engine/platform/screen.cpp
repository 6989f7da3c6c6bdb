/*
 * Keeps the screen's size, safe area, sleep setting and pending window request in one
 * function-local state shared by all the methods. The sleep setting stays in place beside a
 * counter that a reader compares with the last value it saw. A resolution request is instead
 * handed out once and then cleared.
 */
#include "engine/platform/screen.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"

namespace Engine {
namespace {

struct ScreenState {
    int width = static_cast<int>(kDesignWidth);
    int height = static_cast<int>(kDesignHeight);
    RectF safeArea{0, 0, kDesignWidth, kDesignHeight};
    SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
    int sleepVersion = 0;
    std::optional<ResolutionRequest> resolution;
};

ScreenState& State() {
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
    // Overwrites earlier insets, so SetSafeArea has to come after SetSize.
    s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

RectF Screen::SafeArea() { return State().safeArea; }

void Screen::SetSafeArea(const RectF& area) { State().safeArea = area; }

void Screen::SetSleepTimeout(SleepTimeout timeout) {
    ScreenState& s = State();
    s.sleepTimeout = timeout;
    // Counts calls, not differences: setting the same timeout again also raises it.
    ++s.sleepVersion;
}
SleepTimeout Screen::GetSleepTimeout() { return State().sleepTimeout; }
int Screen::SleepTimeoutVersion() { return State().sleepVersion; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        LogError("Screen::SetResolution: " + std::to_string(width) + " x " + std::to_string(height) +
                 " is no window size; ignored");
        return;
    }
    // A second request made before the first is taken replaces it.
    State().resolution = ResolutionRequest{width, height, fullScreen};
}

std::optional<ResolutionRequest> Screen::TakeResolutionRequest() {
    std::optional<ResolutionRequest> request = State().resolution;
    State().resolution.reset();
    return request;
}

void Screen::Reset() {
    // Saved because the assignment below zeroes the counter: a reader that last saw 5 must find 6.
    const int version = State().sleepVersion;
    State() = ScreenState{};
    // A reset is a change too: a driver that applied NeverSleep puts it back.
    State().sleepVersion = version + 1;
}

}  // namespace Engine
