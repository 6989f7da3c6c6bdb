#pragma once
// The renderer for headless runs and logic tests: it walks the frame exactly
// as the GL renderer does (camera order, listeners, culling, 2D sort order)
// and records what would have been drawn, but touches no GPU.
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(int width = static_cast<int>(kDesignWidth), int height = static_cast<int>(kDesignHeight));

    struct DrawnItem {
        int cameraId;  // kOverlayCanvas for overlays
        ShapeKind kind;
        RectF rect;
        Color color;
        int sortingLayer;
        int order;
        DrawEffect effect = DrawEffect::None;
    };
    struct DrawnCamera {
        int id;
        std::string name;
        float renderScale;
        int meshes;  // meshes the culling mask let through
    };
    // What the last frame drew, in drawing order.
    const std::vector<DrawnCamera>& Cameras() const { return mCameras; }
    const std::vector<DrawnItem>& Items() const { return mItems; }
    int FramesRendered() const { return mFrames; }

    std::string_view Name() const override { return "null"; }
    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }
    void Resize(int width, int height) override;
    // A picture of the frame's size in the frame's background colour.
    Bitmap Screenshot() override;

protected:
    void BeginFrame(const RenderFrame& frame) override;
    void DrawCamera(const RenderFrame& frame, const RenderCamera& camera, float renderScale,
                    const std::vector<const CanvasPass*>& canvases) override;
    void DrawOverlay(const RenderFrame& frame, const std::vector<const CanvasPass*>& canvases) override;
    void EndFrame() override;

private:
    void RecordCanvases(int cameraId, const std::vector<const CanvasPass*>& canvases);

    int mWidth, mHeight;
    int mFrames = 0;
    Color mBackground = kBlack;
    std::vector<DrawnCamera> mCameras;
    std::vector<DrawnItem> mItems;
};

// Items of several canvases in drawing order: (sorting layer, order), then
// canvas position, then the order they were added. Shared by both renderers.
struct OrderedItem {
    const CanvasPass* canvas;
    const DrawItem2D* item;
};
std::vector<OrderedItem> OrderCanvasItems(const std::vector<const CanvasPass*>& canvases);

}  // namespace Engine
