#pragma once
// The render system: in the frame loop's Render phase it turns the scene into
// one RenderFrame and hands it to the renderer. Base cameras go by depth, each
// followed by the overlay cameras of its stack; meshes are every active
// MeshRenderer; the light is the first active Light. Then each active canvas
// (sorting order, then activation order) fills a draw list by walking its
// hierarchy: graphics in hierarchy order, canvas-group alpha applied, RectMask
// children clipped, Unmask holes cut out of their overlay's graphics (each
// graphic drawn once per piece around the holes, clipped to it).
// Screen-space-camera canvases draw with their camera.
//
// The renderer follows the screen's size; on a zero-sized screen (a
// minimised window) nothing is drawn. Exactly one exists at a time. The
// renderer is not owned: it lives longer than this.
#include <functional>

#include "engine/scene/app.h"
#include "engine/render/renderer.h"

namespace Engine {

class Camera;
class Canvas;

class RenderSystem {
public:
    RenderSystem(App& app, Renderer& renderer);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Current();
    Renderer& GetRenderer() { return mRenderer; }

    Color ambient{0.25f, 0.25f, 0.25f, 1.0f};
    Color background = kBlack;

    // Fills `frame` from the scene as it is now.
    void BuildFrame(RenderFrame& frame);
    // Builds and renders one frame now (the Render hook calls it).
    void RenderNow();
    // Headless runs draw no frame nobody looks at: with draws on request every
    // frame is still built (the scene's layout stays current, as with a
    // window), but only a frame after RequestDraw reaches the renderer.
    void SetDrawOnRequest(bool on) { mDrawOnRequest = on; }
    // The next Render phase draws (and runs the after-render step).
    void RequestDraw() { mDrawRequested = true; }
    int FramesDrawn() const { return mFramesDrawn; }
    const RenderFrame& LastFrame() const { return mFrame; }
    // Draws one camera now, with the canvases it draws, on a target cleared
    // to its background, and answers the picture (RGBA, top row first, the
    // screen's size). The camera draws even while disabled; overlay canvases
    // and other cameras are left out. The next frame draws over it as usual.
    // Empty on a zero-sized screen.
    Bitmap CaptureCamera(const Camera& camera);
    // Runs after each rendered frame (the desktop driver presents it to the window).
    void SetAfterRender(std::function<void()> fn) { mAfterRender = std::move(fn); }

private:
    void AddCanvas(RenderFrame& frame, Canvas& canvas);
    // The particle systems' billboards, as meshes in world space.
    void AddParticles(RenderFrame& frame);

    Renderer& mRenderer;
    RenderFrame mFrame;
    Subscription mHook;
    std::function<void()> mAfterRender;
    bool mDrawOnRequest = false;
    bool mDrawRequested = false;
    int mFramesDrawn = 0;
    const Camera* mCapturing = nullptr;  // drawn by CaptureCamera even while disabled
};

}  // namespace Engine
