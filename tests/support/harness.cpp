/*
 * Runs an engine app inside a test, with a temporary data folder, its own preferences and a clock
 * that moves only when a frame is stepped. Construction swaps these into engine-wide state and
 * destruction restores the clock and clears the rest, so two live harnesses would disturb each
 * other. The UI systems are built on first need, on a null renderer unless UseRealRenderer has
 * already picked the shared GL one. Pointer helpers inject an input event and then step a frame so
 * the app can react to it.
 */
#include "tests/support/harness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/platform/files.h"
#include "engine/backends/gl_context.h"
#include "engine/backends/gl_renderer.h"
#include "engine/platform/input.h"
#include "engine/platform/kv_store.h"
#include "engine/backends/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/platform/screen.h"
#include "engine/backends/sdl_input.h"
#include "framework/log_utils.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Testing {
namespace {

std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavol-test-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("could not make a temporary folder for the test");
    return pattern;
}

// One GL window and renderer for the whole test program: unloading the GL
// driver of SDL's offscreen video loses a few bytes inside the driver, which
// the leak checker would report against the test.
Engine::RenderWindow* gSharedWindow = nullptr;  // kept reachable for the leak checker
Engine::GlRenderer* gSharedRenderer = nullptr;

Engine::GlRenderer* SharedGlRenderer() {
    // The static initializer runs once per program, so a failed start is remembered and later
    // calls return null without retrying.
    static const bool started = [] {
        // The last argument 0 keeps a video driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        gSharedWindow = Engine::RenderWindow::Create("test", 720, 1280, true, &error).release();
        if (!gSharedWindow) {
            LogUtils::LogError("no GL context offscreen: " + error);
            return false;
        }
        gSharedRenderer = Engine::GlRenderer::Create(720, 1280, gSharedWindow->IsGles(), &error).release();
        return gSharedRenderer != nullptr;
    }();
    return started ? gSharedRenderer : nullptr;
}

}  // namespace

Harness::Harness() : mDataDir(MakeTempDir()), mPreviousClock(&Engine::GetClock()) {
    Engine::Files::SetPersistentDataPath(mDataDir);
    Engine::SetPrefs(Engine::KeyValueStore::Open(mDataDir / "prefs.db"));
    Engine::SetClock(&mClock);
    Engine::Screen::Reset();
    Engine::Input::Reset();
    Engine::ForgetSdlFingers();
    mApp = std::make_unique<Engine::App>();
}

Harness::~Harness() {
    mApp.reset();  // components may still talk to the UI systems while they are destroyed
    // The render system was built on a reference to the renderer, so it goes before the null
    // renderer. A shared GL renderer is not owned here and survives for the next harness.
    mRender.reset();
    mEvents.reset();
    mNullRenderer.reset();
    Engine::Screen::Reset();
    Engine::Input::Reset();
    Engine::SetClock(mPreviousClock);
    Engine::SetPrefs(nullptr);  // closes the file before its folder goes
    Engine::Files::SetPersistentDataPath({});
    std::error_code ignored;
    // The error code overload keeps a failed cleanup from throwing out of the destructor.
    std::filesystem::remove_all(mDataDir, ignored);
}

void Harness::StepFrame(double seconds) {
    mClock.Advance(seconds);
    mApp->RunFrame();
}

void Harness::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame(kFrameSeconds);
}

void Harness::StepSeconds(double seconds) {
    // Rounds to the nearest whole frame, so a time under half a frame steps nothing.
    StepFrames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

Engine::GameObject* Harness::Find(std::string_view path) { return mApp->Scenes().Find(path); }

bool Harness::UseRealRenderer() {
    // An existing render system is already bound to its renderer, so a repeat call succeeds only
    // if that one is the GL renderer.
    if (mRender) {
        if (mRenderer != mNullRenderer.get()) return true;
        LogUtils::LogError("UseRealRenderer after the UI started on the null renderer; call it first");
        return false;
    }
    Engine::GlRenderer* gl = SharedGlRenderer();
    if (!gl) return false;
    // The renderer is shared between harnesses, so a scale left by an earlier test is reset.
    gl->SetRenderScale(1.0f);
    // Must be set before EnableUi, which creates a null renderer when it finds none.
    mRenderer = gl;
    EnableUi();
    return true;
}

// Safe to repeat, as each part is created only if absent. The null renderer takes the screen size
// of the first call.
void Harness::EnableUi() {
    if (!mRenderer) {
        mNullRenderer = std::make_unique<Engine::NullRenderer>(Engine::Screen::Width(), Engine::Screen::Height());
        mRenderer = mNullRenderer.get();
    }
    if (!mEvents) mEvents = std::make_unique<Engine::EventSystem>(*mApp);
    if (!mRender) mRender = std::make_unique<Engine::RenderSystem>(*mApp, *mRenderer);
}

Engine::Canvas* Harness::MakeCanvas(std::string name, int sortingOrder) {
    EnableUi();
    Engine::GameObject* object = Engine::GameObject::Create(std::move(name));
    auto* canvas = object->AddComponent<Engine::Canvas>();
    object->AddComponent<Engine::CanvasScaler>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->Refresh();
    return canvas;
}

void Harness::SetScreenSize(int width, int height) { Engine::Screen::SetSize(width, height); }

// Null until EnableUi or UseRealRenderer has chosen a renderer.
Engine::Renderer* Harness::GetRenderer() { return mRenderer; }
Engine::NullRenderer* Harness::GetNullRenderer() { return mNullRenderer.get(); }

void Harness::PointerDown(glm::vec2 designPos, int pointerId) {
    EnableUi();
    Engine::Input::InjectPointerDown(pointerId, designPos);
    StepFrame();
}

void Harness::PointerMove(glm::vec2 designPos, int pointerId) {
    EnableUi();
    Engine::Input::InjectPointerMove(pointerId, designPos);
    StepFrame();
}

void Harness::PointerUp(glm::vec2 designPos, int pointerId) {
    EnableUi();
    Engine::Input::InjectPointerUp(pointerId, designPos);
    StepFrame();
}

void Harness::Tap(glm::vec2 designPos, int pointerId) {
    PointerDown(designPos, pointerId);
    PointerUp(designPos, pointerId);
}

void Harness::Drag(glm::vec2 from, glm::vec2 to, int steps, int pointerId) {
    PointerDown(from, pointerId);
    // With steps at 0 or below the loop would send no move at all. From x 0 to 100 in 4 steps, the
    // moves land on 25, 50, 75 and 100, making six frames with press and release.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), pointerId);
    PointerUp(to, pointerId);
}

bool Harness::SaveScreenshot(const std::filesystem::path& path) {
    EnableUi();
    // Draws the current state without advancing the harness clock or running an app frame.
    mRender->RenderNow();
    return mRenderer->SaveScreenshot(path);
}

}  // namespace Tavol::Testing
