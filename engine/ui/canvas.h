#pragma once
// The UI canvas and the components that shape what is under it.
//
// A root Canvas is a screen-sized rectangle in canvas units: the screen in
// pixels divided by the scale factor of its CanvasScaler (constant pixel size
// when it has none). Its RectTransform is kept at that size with the pivot at
// the lower left, so canvas coordinates run from (0, 0) at the screen's lower
// left, y up, the same space the draw list uses. Each frame the render system
// walks the active canvases (sorting order, then the order they were enabled)
// and draws their graphics in hierarchy order, parents under children; the
// event system hit-tests them the other way round. A nested Canvas with
// overrideSorting is drawn and hit-tested as a canvas of its own.
//
// CanvasGroup fades, disables or lets the pointer through a whole subtree;
// RectMask clips the drawing and the hit tests of its children to its rect.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/render/render_types.h"

namespace Engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    Canvas();

    RenderMode GetRenderMode() const { return mRenderMode; }
    void SetRenderMode(RenderMode mode) { mRenderMode = mode; }
    // The camera a ScreenSpaceCamera canvas draws with (after the camera's meshes).
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    // Higher orders draw later and are hit first.
    int SortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }
    // Nested canvases: draw as a canvas of its own with its own sorting order.
    bool OverrideSorting() const { return mOverrideSorting; }
    void SetOverrideSorting(bool on) { mOverrideSorting = on; }

    // True for a canvas with no canvas above it.
    bool IsRootCanvas() const;
    // The canvas whose pass this one is drawn in: itself when root or overriding sorting.
    const Canvas* PassCanvas() const;
    Canvas* RootCanvas();

    // Screen pixels per canvas unit (1 without a scaler).
    float ScaleFactor() const;
    // The canvas rect in canvas units (screen size / scale; the reference size on a zero-sized screen).
    glm::vec2 CanvasSize() const;
    // Insets of the screen's safe area from the canvas edges, in canvas units.
    Insets SafeAreaInsets() const;
    // The safe area in canvas units.
    RectF SafeAreaRect() const;

    // Sets the root canvas rect from the screen and lays out its layout groups.
    void Refresh();

    // Conversions between screen pixels and canvas units (both y up).
    glm::vec2 ScreenToCanvas(glm::vec2 screenPos) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPos) const;
    // The matrix from an object's local space to canvas units.
    glm::mat4 ToCanvasMatrix(const Transform& t) const;

    // Root and sort-overriding canvases that are active, in drawing order
    // (sorting order, then the order they became active).
    static std::vector<Canvas*> ActivePassCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode mRenderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> mCamera;
    int mSortingOrder = 0;
    bool mOverrideSorting = false;
    uint64_t mEnableSerial = 0;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// How a root canvas scales with the screen. With ScaleWithScreenSize the
// canvas keeps the reference resolution's proportions by the match rule:
// MatchWidthOrHeight blends the width and height fits (0 = width, 1 = height)
// in log space, Expand takes the smaller fit (the whole reference stays
// visible), Shrink the larger.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{kDesignWidth, kDesignHeight};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // ConstantPixelSize

    // Screen pixels per canvas unit for a screen; 1 on a zero-sized screen (or a bad reference).
    float ScaleForScreen(float screenWidth, float screenHeight) const;
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips its children (not its own graphic) to its rect, for drawing and hits.
class RectMask : public Component {
public:
    // The rect in canvas units (axis-aligned bounds).
    RectF CanvasRect() const;
};

// The state of the groups above an object, outermost group rules applied.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

// The axis-aligned bounds of a RectTransform's rect in canvas units.
RectF CanvasRectOf(const RectTransform& rect);
// A screen point in a RectTransform's own space (pivot at the origin). False
// when the object is not under an active canvas.
bool ScreenPointToLocalPoint(const RectTransform& rect, glm::vec2 screenPos, glm::vec2& local);

}  // namespace Engine
