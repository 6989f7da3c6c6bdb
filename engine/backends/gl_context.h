#pragma once
// The game's window with its OpenGL context. Create opens an SDL window with
// an OpenGL 3.3 core context (falling back to OpenGL ES 3.0, as on a phone);
// headless, the window is hidden and SDL's offscreen video driver renders
// through Mesa's software GL, so tests and servers need no display. The
// window owns the context; destroy the renderer before the window.
#include <memory>
#include <string>

struct SDL_Window;

namespace Engine {

class RenderWindow {
public:
    // Null, with the reason in `error` (and the log), when no window or GL context can be made.
    static std::unique_ptr<RenderWindow> Create(const std::string& title, int width, int height, bool headless,
                                                std::string* error = nullptr);
    ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    SDL_Window* Window() const { return mWindow; }
    bool Headless() const { return mHeadless; }
    bool IsGles() const { return mGles; }
    // Size of the drawable area in pixels (can differ from the window size on high-DPI screens).
    int DrawableWidth() const;
    int DrawableHeight() const;
    // The GL strings, for device information and logs.
    const std::string& GlVersion() const { return mVersion; }
    const std::string& GlRendererName() const { return mRendererName; }

    void MakeCurrent();
    void SwapBuffers();

private:
    RenderWindow() = default;

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;  // SDL_GLContext
    bool mHeadless = false;
    bool mGles = false;
    std::string mVersion;
    std::string mRendererName;
};

}  // namespace Engine
