/*
 * Implements the back-end-independent part of drawing: Render sorts the enabled cameras, matches
 * canvases to them by id and calls the virtual steps in a fixed order. Listeners run around each
 * camera from a token-keyed list, and the counters restart with every Render call.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/platform/log.h"

namespace Engine {

CanvasPass& RenderFrame::AddCanvas(int cameraId, RectF view) {
    // The returned reference is good until the next canvas is added, which may move the vector.
    CanvasPass& c = canvases.emplace_back();
    c.cameraId = cameraId;
    c.view = view;
    return c;
}

void RenderFrame::Clear() {
    cameras.clear();
    meshes.clear();
    canvases.clear();
}

void Renderer::SetRenderScale(float scale) {
    // Tested before clamping because std::clamp hands NaN straight through. Finite values are
    // limited, so 3 becomes 2.
    if (!std::isfinite(scale)) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof(text), mRenderScale).ptr;
        LogWarning("render scale must be a number; keeping " + std::string(text, end));
        return;
    }
    mRenderScale = std::clamp(scale, 0.1f, 2.0f);
}

int Renderer::AddBeginCameraListener(CameraListener listener) {
    // Both listener kinds draw tokens from one counter, so a token alone identifies the entry to
    // remove.
    mListeners.push_back({mNextToken, true, std::move(listener)});
    return mNextToken++;
}

int Renderer::AddEndCameraListener(CameraListener listener) {
    mListeners.push_back({mNextToken, false, std::move(listener)});
    return mNextToken++;
}

void Renderer::RemoveCameraListener(int token) {
    std::erase_if(mListeners, [token](const Listener& l) { return l.token == token; });
}

void Renderer::Notify(bool begin, const RenderCamera& camera) {
    // A listener may add or remove listeners: walk a copy, and skip those removed meanwhile.
    const std::vector<Listener> snapshot = mListeners;
    for (const Listener& l : snapshot) {
        if (l.begin != begin) continue;
        const bool stillThere = std::any_of(mListeners.begin(), mListeners.end(),
                                            [&](const Listener& x) { return x.token == l.token; });
        if (stillThere && l.fn) l.fn(camera);
    }
}

void Renderer::Render(const RenderFrame& frame) {
    mStats = {};
    BeginFrame(frame);
    std::vector<const RenderCamera*> order;
    for (const RenderCamera& c : frame.cameras) {
        if (c.enabled) order.push_back(&c);
    }
    // Cameras of equal depth keep their order in the frame.
    std::stable_sort(order.begin(), order.end(),
                     [](const RenderCamera* a, const RenderCamera* b) { return a->depth < b->depth; });
    std::vector<const CanvasPass*> canvases;
    for (const RenderCamera* camera : order) {
        Notify(true, *camera);
        canvases.clear();
        for (const CanvasPass& c : frame.canvases) {
            if (c.cameraId == camera->id) canvases.push_back(&c);
        }
        DrawCamera(frame, *camera, mRenderScale, canvases);
        ++mStats.camerasDrawn;
        Notify(false, *camera);
    }
    canvases.clear();
    for (const CanvasPass& c : frame.canvases) {
        // Searches all the frame's cameras, not just the enabled ones: a canvas whose camera is
        // present but disabled is drawn nowhere, while one whose camera is absent joins the
        // overlay.
        const bool cameraKnown = std::any_of(frame.cameras.begin(), frame.cameras.end(),
                                             [&](const RenderCamera& cam) { return cam.id == c.cameraId; });
        if (c.cameraId == kOverlayCanvas || !cameraKnown) canvases.push_back(&c);
    }
    DrawOverlay(frame, canvases);
    EndFrame();
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) {
    Bitmap shot = Screenshot();
    if (shot.Empty()) {
        LogError("no frame to save as a screenshot; render a frame first");
        return false;
    }
    return SavePng(shot, path);
}

}  // namespace Engine
