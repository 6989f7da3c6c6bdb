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
//
// UI tests ask for a canvas-ready world: MakeCanvas() starts the event system
// and a render system over the null renderer (UseRealRenderer() first for
// pixels: GL offscreen), then Tap / Drag play pointer input through the same
// path as SDL's events, in design positions (720 x 1280, y up).
#include <filesystem>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Canvas;
class EventSystem;
class NullRenderer;
class RenderSystem;
class Renderer;
}  // namespace Engine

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

    // --- Canvas-ready world
    // Starts the event system and the render system (null renderer unless
    // UseRealRenderer ran first). Called by MakeCanvas; safe to call twice.
    void EnableUi();
    // Renders with GL offscreen instead (one GL context for the whole test
    // program). False, with the reason logged, when GL cannot start.
    bool UseRealRenderer();
    // A root canvas scaled with the screen from 720 x 1280 (match 0.5).
    Engine::Canvas* MakeCanvas(std::string name = "Canvas", int sortingOrder = 0);
    // The screen in pixels (the renderer follows it).
    void SetScreenSize(int width, int height);
    Engine::Renderer* GetRenderer();
    Engine::NullRenderer* GetNullRenderer();  // nullptr with the real renderer
    Engine::EventSystem* Events() { return mEvents.get(); }

    // Pointer input at design positions, one frame per step.
    void Tap(glm::vec2 designPos, int pointerId = 0);
    void PointerDown(glm::vec2 designPos, int pointerId = 0);  // and one frame
    void PointerMove(glm::vec2 designPos, int pointerId = 0);
    void PointerUp(glm::vec2 designPos, int pointerId = 0);
    // Press at `from`, `steps` moves to `to` (one frame each), release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10, int pointerId = 0);
    // Renders the current state and writes it as a PNG. False (logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& path);

private:
    std::filesystem::path mDataDir;
    Engine::ManualClock mClock;
    Engine::Clock* mPreviousClock;
    std::unique_ptr<Engine::App> mApp;
    std::unique_ptr<Engine::NullRenderer> mNullRenderer;
    Engine::Renderer* mRenderer = nullptr;
    std::unique_ptr<Engine::EventSystem> mEvents;
    std::unique_ptr<Engine::RenderSystem> mRender;
    bool mWantRealRenderer = false;
};

}  // namespace Tavol::Testing
