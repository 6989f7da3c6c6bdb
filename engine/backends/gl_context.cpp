#include "engine/backends/gl_context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/log.h"

namespace Engine {

namespace {

void Fail(std::string* error, const std::string& what) {
    const std::string message = what + ": " + SDL_GetError();
    LogError(message);
    if (error) *error = message;
}

}  // namespace

std::unique_ptr<RenderWindow> RenderWindow::Create(const std::string& title, int width, int height, bool headless,
                                                   std::string* error) {
    if (headless && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, "could not start SDL video");
        return nullptr;
    }
    // Mesa hands a context's GL calls to a driver thread of its own when asked
    // (other drivers ignore the setting). Without it the software driver
    // shades vertices and sets up triangles on the game thread, some 20 to
    // 30 us per draw call, work a phone's driver leaves to its GPU. What is
    // drawn does not change. A value already in the environment wins.
    setenv("mesa_glthread", "true", 0);
    std::unique_ptr<RenderWindow> w(new RenderWindow());
    w->mHeadless = headless;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;

    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        w->mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(1, width), std::max(1, height), flags);
        if (!w->mWindow) {
            Fail(error, "could not open the window");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        w->mContext = SDL_GL_CreateContext(w->mWindow);
        if (w->mContext) {
            w->mGles = a.gles;
            break;
        }
        LogWarning(std::string("GL context ") + (a.gles ? "ES 3.0" : "3.3 core") + " not available: " +
                   SDL_GetError());
        SDL_DestroyWindow(w->mWindow);
        w->mWindow = nullptr;
    }
    if (!w->mContext) {
        Fail(error, "no OpenGL 3.3 core or ES 3.0 context could be created");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->mWindow, w->mContext);
    // A window presents in step with the display where the driver offers it;
    // the frame pacer keeps it at the game's rate either way.
    if (headless) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(1) != 0) {
        LogInfo(std::string("no vsync from the GL driver (") + SDL_GetError() + "); frames are paced by the clock");
    }
    auto str = [](GLenum e) {
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "");
    };
    w->mVersion = str(GL_VERSION);
    w->mRendererName = str(GL_RENDERER);
    LogInfo("GL context: " + w->mVersion + " on " + w->mRendererName);
    return w;
}

RenderWindow::~RenderWindow() {
    if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int RenderWindow::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    return std::max(1, w);
}

int RenderWindow::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    return std::max(1, h);
}

void RenderWindow::MakeCurrent() { SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext)); }

void RenderWindow::SwapBuffers() { SDL_GL_SwapWindow(mWindow); }

}  // namespace Engine
