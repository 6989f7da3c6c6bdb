/*
 * Turns a frame into lists of what would be drawn. BeginFrame empties the lists, DrawCamera and
 * DrawOverlay append to them through RecordCanvases, and EndFrame only counts, so the records stay
 * readable until the next frame begins.
 */
#include "engine/backends/null_renderer.h"

#include <algorithm>

namespace Engine {

// The result points into the canvases' item lists, so they must stay unchanged while it is used.
std::vector<OrderedItem> OrderCanvasItems(const std::vector<const CanvasPass*>& canvases) {
    std::vector<OrderedItem> out;
    for (const CanvasPass* c : canvases) {
        for (size_t i : c->list.DrawOrder()) out.push_back({c, &c->list.Items()[i]});
    }
    // Must be stable: items equal in layer and order keep the sequence they were gathered in.
    // Pairs (0,5) from one canvas and (0,1), (1,0) from the next come out as (0,1), (0,5), (1,0).
    std::stable_sort(out.begin(), out.end(), [](const OrderedItem& a, const OrderedItem& b) {
        const DrawDesc& x = a.item->desc;
        const DrawDesc& y = b.item->desc;
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        return x.order < y.order;
    });
    return out;
}

// Sizes below 1 are raised to 1, so a screenshot has at least one pixel.
NullRenderer::NullRenderer(int width, int height) : mWidth(std::max(1, width)), mHeight(std::max(1, height)) {}

void NullRenderer::Resize(int width, int height) {
    mWidth = std::max(1, width);
    mHeight = std::max(1, height);
}

Bitmap NullRenderer::Screenshot() { return Bitmap(mWidth, mHeight, mBackground); }

void NullRenderer::BeginFrame(const RenderFrame& frame) {
    mCameras.clear();
    mItems.clear();
    mBackground = frame.background;
}

void NullRenderer::RecordCanvases(int cameraId, const std::vector<const CanvasPass*>& canvases) {
    for (const OrderedItem& o : OrderCanvasItems(canvases)) {
        const DrawDesc& d = o.item->desc;
        mItems.push_back({cameraId, o.item->kind, d.rect, d.color, d.sortingLayer, d.order, d.effect});
        ++mStats.items2D;
    }
}

void NullRenderer::DrawCamera(const RenderFrame& frame, const RenderCamera& camera, float renderScale,
                              const std::vector<const CanvasPass*>& canvases) {
    int meshes = 0;
    for (const MeshDraw& m : frame.meshes) {
        if (m.mesh && camera.DrawsLayer(m.layer)) ++meshes;
    }
    mStats.meshesDrawn += meshes;
    // The last camera that clears decides the colour Screenshot fills with.
    if (camera.clearColor) mBackground = camera.background;
    mCameras.push_back({camera.id, camera.name, renderScale, meshes});
    RecordCanvases(camera.id, canvases);
}

void NullRenderer::DrawOverlay(const RenderFrame&, const std::vector<const CanvasPass*>& canvases) {
    RecordCanvases(kOverlayCanvas, canvases);
}

void NullRenderer::EndFrame() { ++mFrames; }

}  // namespace Engine
