#pragma once
// The drawing back-end. Each frame the game fills a RenderFrame (cameras, the
// meshes they may draw, the canvases) and hands it to Render, which draws the
// enabled cameras in depth order (each: begin-camera listeners, clear, meshes
// on the layers it culls in, its canvases, end-camera listeners) and then the
// overlay canvases. Two implementations: GlRenderer (OpenGL 3.3 core) and
// NullRenderer (records, draws nothing) for headless logic tests.
//
// Render scale: the pipeline-wide scale (0.1 .. 2) is read for each camera
// after its begin-camera listeners ran, so a listener may change it for one
// camera and restore it in the end-camera listener.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_camera.h"

namespace Engine {

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;  // null draws with a white "Lit" material
    glm::mat4 world{1.0f};
    int layer = 0;  // 0..31, tested against each camera's culling mask
    // The renderer's baked lighting (MeshRenderer's fields): the lightmap
    // index (-1: none) and the scale (x, y) and offset (z, w) of its
    // coordinates. The built-in shaders do not sample lightmaps.
    int lightmapIndex = -1;
    glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

struct DirectionalLight {
    glm::vec3 direction{-0.3f, -1.0f, 0.5f};  // the way the light travels
    Color color = kWhite;
    float intensity = 1.0f;
};

struct RenderFrame {
    std::vector<RenderCamera> cameras;
    std::vector<MeshDraw> meshes;
    std::vector<CanvasPass> canvases;
    DirectionalLight light;
    Color ambient{0.25f, 0.25f, 0.25f, 1.0f};
    Color background = kBlack;  // where no camera clears

    // Adds a canvas drawn by the camera with that id (or kOverlayCanvas).
    CanvasPass& AddCanvas(int cameraId = kOverlayCanvas, RectF view = {0, 0, kDesignWidth, kDesignHeight});
    void Clear();
};

// Counters of the last frame, for tests and the debug view.
struct RenderStats {
    int camerasDrawn = 0;
    int meshesDrawn = 0;
    int items2D = 0;
    int drawCalls = 0;
    int triangles = 0;  // sent with those draw calls
};

using CameraListener = std::function<void(const RenderCamera&)>;

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual std::string_view Name() const = 0;
    // The target size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Resizes the target (the window was resized). Sizes below 1 are taken as 1.
    virtual void Resize(int width, int height) = 0;

    void Render(const RenderFrame& frame);
    const RenderStats& Stats() const { return mStats; }

    // The last rendered frame, RGBA, top row first.
    virtual Bitmap Screenshot() = 0;
    bool SaveScreenshot(const std::filesystem::path& path);

    void SetRenderScale(float scale);
    float RenderScale() const { return mRenderScale; }

    // Begin- and end-camera notifications. A listener may add or remove
    // listeners; changes take effect from the next camera. Returns a token.
    int AddBeginCameraListener(CameraListener listener);
    int AddEndCameraListener(CameraListener listener);
    void RemoveCameraListener(int token);

protected:
    virtual void BeginFrame(const RenderFrame& frame) = 0;
    // Draws one camera with its canvases, at the given render scale.
    virtual void DrawCamera(const RenderFrame& frame, const RenderCamera& camera, float renderScale,
                            const std::vector<const CanvasPass*>& canvases) = 0;
    virtual void DrawOverlay(const RenderFrame& frame, const std::vector<const CanvasPass*>& canvases) = 0;
    virtual void EndFrame() = 0;

    RenderStats mStats;

private:
    struct Listener {
        int token;
        bool begin;
        CameraListener fn;
    };
    void Notify(bool begin, const RenderCamera& camera);

    float mRenderScale = 1.0f;
    std::vector<Listener> mListeners;
    int mNextToken = 1;
};

}  // namespace Engine
