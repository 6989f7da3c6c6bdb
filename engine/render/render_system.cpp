/*
 * Collects the active cameras, meshes, particle billboards and canvases into a RenderFrame, which
 * RenderNow passes to the renderer once per Render phase. BuildFrame adds cameras before particles
 * because AddParticles searches frame.cameras for one to face, and canvases come last. Each canvas
 * gets one pass, filled by a recursive Walk that carries the group alpha and the matrix down the
 * hierarchy. CaptureCamera builds a separate frame the same way, then strips it to one camera,
 * with mCapturing telling AddCanvas which camera may be off.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <map>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/render/mesh_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/unmask.h"
#include "engine/scene/usage_error.h"

namespace Engine {
namespace {

RenderSystem* gCurrent = nullptr;

// State shared by the whole recursion over one canvas. What differs per branch, alpha and matrix,
// is passed as arguments instead, so siblings cannot affect each other.
struct CanvasWalk {
    const Canvas& pass;
    DrawList2D& list;
    int order;
    // Overlays with holes cut into their graphics (canvas units), and the
    // screen pixels per canvas unit the hole edges are put on.
    std::map<const GameObject*, std::vector<RectF>> holes;
    float pixelsPerUnit = 1.0f;
};

// Draws the graphic once per piece left around the holes, each clipped to its piece.
void PopulateAroundHoles(Graphic& g, const DrawDesc& desc, const std::vector<RectF>& holes, CanvasWalk& walk) {
    for (const RectF& piece : CutHoles(desc.rect, holes, walk.pixelsPerUnit)) {
        // Each pass gets the same desc, so the graphic keeps its full layout and just the clip
        // differs between pieces.
        walk.list.PushClip(piece);
        g.Populate(walk.list, desc);
        walk.list.PopClip();
    }
}

// `parentToCanvas` maps the parent's local space into the pass canvas's root
// space, so each object costs one local matrix instead of a walk up its chain.
void Walk(GameObject& object, CanvasWalk& walk, float parentAlpha, const glm::mat4& parentToCanvas) {
    if (!object.ActiveInHierarchy()) return;
    // The test against walk.pass lets the walk enter the canvas it started from. A disabled
    // canvas, or one whose PassCanvas is another, is walked like an ordinary object.
    if (auto* c = object.GetComponent<Canvas>(); c && c != &walk.pass && c->IsActiveAndEnabled() && c->PassCanvas() == c)
        return;  // drawn in a pass of its own
    float alpha = parentAlpha;
    object.ForEachComponent<CanvasGroup>([&alpha](CanvasGroup& g) {
        if (!g.Enabled()) return;
        const float a = std::clamp(g.alpha, 0.0f, 1.0f);
        // With a parent alpha of 0.5, a group at 0.4 gives 0.2, or 0.4 when it ignores its
        // parents.
        alpha = g.ignoreParentGroups ? a : alpha * a;
    });
    if (alpha <= 0.0f) return;
    const glm::mat4 toCanvas = parentToCanvas * object.GetTransform().LocalMatrix();
    // Asked once, and only of an object with something to draw.
    int hidden = -1;
    auto holes = walk.holes.end();
    object.ForEachComponent<Graphic>([&](Graphic& g) {
        if (!g.IsActiveAndEnabled()) return;
        // -1 means not asked yet, so several graphics on one object share a single test and hole
        // lookup. A hidden object loses its own graphics, but its children are still walked.
        if (hidden < 0) {
            hidden = !Unmask::ActiveUnmasks().empty() && IsHiddenHole(object);
            holes = walk.holes.find(&object);
        }
        if (hidden) return;
        const DrawDesc desc = g.BaseDesc(toCanvas, alpha, walk.order);
        if (holes == walk.holes.end()) g.Populate(walk.list, desc);
        else PopulateAroundHoles(g, desc, holes->second, walk);
    });
    auto* mask = object.GetComponent<RectMask>();
    const bool clip = mask && mask->IsActiveAndEnabled();
    // Pushed after the object's own graphics, so a mask clips its children and not itself.
    if (clip) walk.list.PushClip(mask->CanvasRect());
    for (size_t i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i), walk, alpha, toCanvas);
    if (clip) walk.list.PopClip();
}

// The alpha of the groups above a sort-overriding canvas, which still fades with its parents.
float InheritedAlpha(const GameObject& object) {
    // Starts at the parent because Walk applies the canvas object's own groups; starting here
    // would count them twice.
    const GameObject* parent = object.Parent();
    return parent ? GroupStateOf(*parent).alpha : 1.0f;
}

}  // namespace

RenderSystem::RenderSystem(App& app, Renderer& renderer) : mRenderer(renderer) {
    if (gCurrent) FailUsage("a second RenderSystem was created; one draws the whole App");
    gCurrent = this;
    mHook = app.AddPhaseHook(Phase::Render, [this] { RenderNow(); });
}

RenderSystem::~RenderSystem() {
    if (gCurrent == this) gCurrent = nullptr;
}

RenderSystem* RenderSystem::Current() { return gCurrent; }

void RenderSystem::BuildFrame(RenderFrame& frame) {
    frame.Clear();
    frame.ambient = ambient;
    frame.background = background;
    if (Light* light = Light::Main()) {
        // The light travels along its local +Z axis.
        frame.light.direction = light->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        frame.light.color = light->color;
        frame.light.intensity = light->intensity;
    }

    std::vector<Camera*> bases;
    for (Camera* c : Camera::ActiveCameras())
        if (c->RenderType() == CameraRenderType::Base) bases.push_back(c);
    // Stable, so bases of equal depth keep their order in ActiveCameras.
    std::stable_sort(bases.begin(), bases.end(), [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
    float depth = 0.0f;  // the renderer orders by depth: give each its place in the stacked order
    for (Camera* base : bases) {
        RenderCamera rc = base->Describe();
        // Bases at depths -1 and 5, the first with one overlay, come out as 0, 1 (the overlay) and
        // 2, so the renderer's own sort cannot pull a stack apart.
        rc.depth = depth++;
        frame.cameras.push_back(rc);
        for (const Handle<Camera>& h : base->OverlayCameras()) {
            Camera* overlay = h.Get();
            if (!overlay || !overlay->IsActiveAndEnabled() || overlay == base) continue;
            RenderCamera oc = overlay->Describe();
            oc.depth = depth++;
            // Clearing colour here would erase what the cameras beneath have drawn.
            oc.clearColor = false;
            frame.cameras.push_back(oc);
        }
    }

    for (MeshRenderer* r : MeshRenderer::ActiveRenderers()) {
        std::shared_ptr<const Mesh> mesh = r->DrawnMesh();
        if (!mesh) continue;
        const glm::mat4 world = r->GetTransform().LocalToWorldMatrix();
        const int layer = r->GetGameObject().Layer();
        if (r->materials.empty()) {
            frame.meshes.push_back({mesh, nullptr, world, layer, r->lightmapIndex, r->lightmapScaleOffset});
            continue;
        }
        // The whole mesh is drawn once per material.
        for (const auto& material : r->materials)
            frame.meshes.push_back({mesh, material, world, layer, r->lightmapIndex, r->lightmapScaleOffset});
    }

    AddParticles(frame);

    for (Canvas* c : Canvas::ActivePassCanvases()) {
        // Refresh comes first because AddCanvas reads the size, scale factor and rectangles.
        c->Refresh();
        AddCanvas(frame, *c);
    }
}

void RenderSystem::AddParticles(RenderFrame& frame) {
    const std::vector<ParticleSystem*> systems = ParticleSystem::ActiveSystems();
    if (systems.empty()) return;
    for (ParticleSystem* system : systems) {
        if (system->ParticleCount() == 0) continue;
        const int layer = system->GetGameObject().Layer();
        // The billboards face the first camera that draws the system's layer.
        const RenderCamera* facing = nullptr;
        for (const RenderCamera& c : frame.cameras)
            if (c.enabled && c.DrawsLayer(layer)) {
                facing = &c;
                break;
            }
        // glm takes w first, so this is the identity: with no camera to face, billboards lie along
        // world X and Y.
        const glm::quat rotation = facing ? facing->rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        for (const ParticleSystem::Batch& batch :
             system->BuildBillboards(rotation * glm::vec3(1, 0, 0), rotation * glm::vec3(0, 1, 0)))
            frame.meshes.push_back({batch.mesh, batch.material, glm::mat4(1.0f), layer});
    }
}

void RenderSystem::AddCanvas(RenderFrame& frame, Canvas& canvas) {
    Canvas* root = canvas.RootCanvas();
    int cameraId = kOverlayCanvas;
    // The root canvas decides for nested ones too. With no camera set, the pass falls back to the
    // overlay.
    if (root->GetRenderMode() == RenderMode::ScreenSpaceCamera) {
        Camera* camera = root->WorldCamera();
        if (!camera || (!camera->IsActiveAndEnabled() && camera != mCapturing)) {
            if (camera) return;  // its camera is off: the canvas is not drawn
        } else {
            cameraId = camera->RenderId();
        }
    }
    const glm::vec2 size = canvas.CanvasSize();
    // The reference points into frame.canvases and would dangle if another canvas were added, so
    // the pass is filled completely first.
    CanvasPass& pass = frame.AddCanvas(cameraId, {0.0f, 0.0f, size.x, size.y});
    CanvasWalk walk{canvas, pass.list, canvas.SortingOrder(), {}, canvas.ScaleFactor()};
    for (const Unmask* hole : Unmask::ActiveUnmasks())
        if (const GameObject* overlay = hole->Overlay()) walk.holes[overlay].push_back(hole->CanvasRect());
    const GameObject& top = canvas.GetGameObject();
    const Transform* parent = top.GetTransform().Parent();
    // Stops at the parent since Walk multiplies in the object's own local matrix. For a root
    // canvas without a parent the two cancel, leaving the identity.
    const glm::mat4 parentToCanvas =
        parent ? canvas.ToCanvasMatrix(*parent) : canvas.RootCanvas()->GetTransform().WorldToLocalMatrix();
    Walk(canvas.GetGameObject(), walk, canvas.IsRootCanvas() ? 1.0f : InheritedAlpha(top), parentToCanvas);
}

void RenderSystem::RenderNow() {
    const int w = Screen::Width(), h = Screen::Height();
    if (w <= 0 || h <= 0) return;
    if (mRenderer.Width() != w || mRenderer.Height() != h) mRenderer.Resize(w, h);
    BuildFrame(mFrame);
    // The frame is already built at this point, so LastFrame is current even when nothing is
    // drawn.
    if (mDrawOnRequest && !mDrawRequested) return;
    // Cleared before drawing, so a request made by a camera listener or the after-render step
    // counts for the next frame.
    mDrawRequested = false;
    mRenderer.Render(mFrame);
    ++mFramesDrawn;
    if (mAfterRender) mAfterRender();
}

Bitmap RenderSystem::CaptureCamera(const Camera& camera) {
    const int w = Screen::Width(), h = Screen::Height();
    if (w <= 0 || h <= 0) return {};
    if (mRenderer.Width() != w || mRenderer.Height() != h) mRenderer.Resize(w, h);
    RenderFrame capture;
    mCapturing = &camera;
    BuildFrame(capture);
    mCapturing = nullptr;
    // Described afresh, because a disabled camera is not among those BuildFrame collected.
    RenderCamera only = camera.Describe();
    only.enabled = true;
    only.clearColor = true;
    only.clearDepth = true;
    capture.cameras = {only};
    std::vector<CanvasPass> canvases;
    for (CanvasPass& pass : capture.canvases)
        if (pass.cameraId == only.id) canvases.push_back(std::move(pass));
    capture.canvases = std::move(canvases);
    capture.background = only.background;
    mRenderer.Render(capture);
    return mRenderer.Screenshot();
}

}  // namespace Engine
