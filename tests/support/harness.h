#pragma once
// The headless test harness: one fresh world per test. It makes a temporary
// persistent folder (removed afterwards) with its own key-value store,
// installs a ManualClock, and builds a new Engine::App. Frames are stepped
// with the clock: StepFrames(n) advances 1/60 s and runs one frame, n times.
//
//     Tavol::Testing::Harness h;
//     auto* panel = Engine::GameObject::Create("Panel");
//     h.StepFrames(2);
//     EXPECT_EQ(h.Find("Panel"), panel);
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/game_object.h"

namespace Tavol::Testing {

class Harness {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine::App& App() { return *mApp; }
    Engine::ManualClock& Clock() { return mClock; }
    const std::filesystem::path& DataDir() const { return mDataDir; }

    // Each frame: the clock advances by 1/60 s, then one frame runs.
    void StepFrames(int frames);
    // As many 1/60 s frames as fit in `seconds` (rounded to the nearest frame).
    void StepSeconds(double seconds);
    // One frame after advancing the clock by `seconds`.
    void StepFrame(double seconds = kFrameSeconds);

    // An object by "root/child/..." in the loaded scenes; nullptr when missing.
    Engine::GameObject* Find(std::string_view path);

private:
    std::filesystem::path mDataDir;
    Engine::ManualClock mClock;
    Engine::Clock* mPreviousClock;
    std::unique_ptr<Engine::App> mApp;
};

}  // namespace Tavol::Testing
