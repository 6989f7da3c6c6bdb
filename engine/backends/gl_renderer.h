#pragma once
// The OpenGL renderer: OpenGL 3.3 core or OpenGL ES 3.0, shaders in the subset
// both share. It renders every frame into its own colour + depth target (so a
// screenshot reads exactly what was drawn, with or without a visible window)
// and Present copies that to the window's framebuffer before the swap (a
// headless run never needs to).
// 2D items are batched through one shader that draws every procedural shape
// by its distance field; meshes use the lit or unlit shader. GPU copies of
// textures and meshes are made on first use and freed once their owners let go.
// Needs the GL context current on the calling thread for its whole life.
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace Engine {

class GlRenderer final : public Renderer {
public:
    // Null, with the reason logged and in `error`, when the shaders or the
    // target cannot be made. `gles` picks the shader version line.
    static std::unique_ptr<GlRenderer> Create(int width, int height, bool gles, std::string* error = nullptr);
    ~GlRenderer() override;

    std::string_view Name() const override { return "gl"; }
    int Width() const override;
    int Height() const override;
    void Resize(int width, int height) override;
    Bitmap Screenshot() override;

    // Copies the last frame to the window's framebuffer, scaled to its drawable size.
    void Present(int drawableWidth, int drawableHeight);
    // Waits until the GPU has finished the frame (benchmarks time whole frames).
    void Finish();
    // Size of the glyph atlas, for tests of its growth.
    int GlyphAtlasHeight() const;

    struct Impl;

protected:
    void BeginFrame(const RenderFrame& frame) override;
    void DrawCamera(const RenderFrame& frame, const RenderCamera& camera, float renderScale,
                    const std::vector<const CanvasPass*>& canvases) override;
    void DrawOverlay(const RenderFrame& frame, const std::vector<const CanvasPass*>& canvases) override;
    void EndFrame() override;

private:
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

}  // namespace Engine
