/*
 * Works out how big a canvas is in its own units and maps between screen pixels, canvas units and
 * objects' local spaces. The scale, the size and the matrices go through the root canvas, so a
 * nested canvas shares its root's coordinates whatever its own sorting. Enabled canvases sit in
 * one registry, filled by OnEnable and emptied by OnDisable, from which ActivePassCanvases picks
 * those drawn as passes. Refresh must run after a screen size change for the root rect to follow.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/ui/layout_group.h"
#include "engine/platform/screen.h"

namespace Engine {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

uint64_t gEnableSerial = 0;

// The search starts at the parent, so a canvas does not find itself and a null result means there
// is no canvas above.
Canvas* ParentCanvas(const GameObject& object) {
    GameObject* p = object.Parent();
    return p ? p->GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace

Canvas::Canvas() = default;

Camera* Canvas::WorldCamera() const { return mCamera.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { mCamera = camera; }

bool Canvas::IsRootCanvas() const { return ParentCanvas(GetGameObject()) == nullptr; }

const Canvas* Canvas::PassCanvas() const {
    const Canvas* c = this;
    while (!c->mOverrideSorting) {
        const Canvas* parent = ParentCanvas(c->GetGameObject());
        if (!parent) break;
        c = parent;
    }
    return c;
}

Canvas* Canvas::RootCanvas() {
    Canvas* c = this;
    while (Canvas* parent = ParentCanvas(c->GetGameObject())) c = parent;
    return c;
}

float Canvas::ScaleFactor() const {
    Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    const auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled())
        return 1.0f;
    return scaler->ScaleForScreen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

glm::vec2 Canvas::CanvasSize() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    const auto* scaler = root->GetComponent<CanvasScaler>();
    if (!(w > 0) || !(h > 0)) {
        // A minimised window: keep laying out at the reference size rather than collapsing to nothing.
        return scaler ? scaler->referenceResolution : glm::vec2(kDesignWidth, kDesignHeight);
    }
    const float s = ScaleFactor();
    // With a scale of 1.5, a 1080 x 1920 screen is 720 x 1280 canvas units.
    return {w / s, h / s};
}

Insets Canvas::SafeAreaInsets() const {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (!(w > 0) || !(h > 0)) return {};
    // Cut to the screen first, so a safe area that reaches past an edge gives no inset there. At
    // scale 2 on a 1080 pixel wide screen, a safe area from x = 60 to 1020 gives 30 units left and
    // right.
    const RectF safe = Screen::SafeArea().Intersect({0, 0, w, h});
    const float s = ScaleFactor();
    auto clampIn = [](float v) { return std::max(0.0f, v); };
    if (safe.Empty()) return {};
    return {clampIn(safe.x / s), clampIn(safe.y / s), clampIn((w - safe.XMax()) / s), clampIn((h - safe.YMax()) / s)};
}

RectF Canvas::SafeAreaRect() const {
    const Insets in = SafeAreaInsets();
    const glm::vec2 size = CanvasSize();
    return {in.left, in.bottom, size.x - in.left - in.right, size.y - in.bottom - in.top};
}

void Canvas::Refresh() {
    if (!IsRootCanvas()) {
        // A nested canvas is laid out with its root canvas, unless that one is switched off.
        if (!RootCanvas()->IsActiveAndEnabled()) RunLayouts(GetGameObject());
        return;
    }
    RectTransform& rt = *GetGameObject().AddComponent<RectTransform>();
    rt.SetAnchorMin({0.0f, 0.0f});
    rt.SetAnchorMax({0.0f, 0.0f});
    rt.SetPivot({0.0f, 0.0f});
    rt.SetAnchoredPosition({0.0f, 0.0f});
    rt.SetSizeDelta(CanvasSize());
    RunLayouts(GetGameObject());
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPos) const { return screenPos / ScaleFactor(); }
glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPos) const { return canvasPos * ScaleFactor(); }

// Goes through world space and back by the root's inverse, so moving or scaling the root itself
// does not change the result.
glm::mat4 Canvas::ToCanvasMatrix(const Transform& t) const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    return root->GetTransform().WorldToLocalMatrix() * t.LocalToWorldMatrix();
}

std::vector<Canvas*> Canvas::ActivePassCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->PassCanvas() == c) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->mSortingOrder != b->mSortingOrder) return a->mSortingOrder < b->mSortingOrder;
        return a->mEnableSerial < b->mEnableSerial;
    });
    return out;
}

void Canvas::OnEnable() {
    GetGameObject().AddComponent<RectTransform>();
    // A new serial on each enable puts a canvas that is switched off and on again above the others
    // of its sorting order.
    mEnableSerial = ++gEnableSerial;
    Registry().push_back(this);
    if (IsRootCanvas()) Refresh();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

float CanvasScaler::ScaleForScreen(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return std::isfinite(scaleFactor) && scaleFactor > 0 ? scaleFactor : 1.0f;
    const float rw = referenceResolution.x, rh = referenceResolution.y;
    if (!(screenWidth > 0) || !(screenHeight > 0) || !(rw > 0) || !(rh > 0)) return 1.0f;
    // With a 400 x 800 reference on an 800 x 1200 screen the fits are 2 and 1.5: Expand returns
    // 1.5, Shrink returns 2.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(screenWidth / rw, screenHeight / rh);
        case ScreenMatchMode::Shrink: return std::max(screenWidth / rw, screenHeight / rh);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    return CanvasScaleForScreen(screenWidth, screenHeight, rw, rh, matchWidthOrHeight);
}

// Multiplies alpha and ands the flags from the object upwards, its own groups included: two groups
// at alpha 0.5 give 0.25. A disabled group is passed over, so its ignoreParentGroups does not
// count either.
GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            if (g->ignoreParentGroups) stop = true;
        }
        // Tested only after the object's whole list, so other groups on the same object still
        // count beside the one that ignores its parents.
        if (stop) break;
    }
    return state;
}

RectF CanvasRectOf(const RectTransform& rect) {
    const Canvas* canvas = rect.GetGameObject().GetComponentInParent<Canvas>();
    const Rect r = rect.GetRect();
    const glm::mat4 m = canvas ? canvas->ToCanvasMatrix(rect) : rect.LocalToWorldMatrix();
    // Starting inside out lets the first corner set both bounds. All four corners are needed
    // because the matrix may rotate: a 10 x 10 square turned by 45 degrees has bounds about 14.1
    // wide.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    const glm::vec2 corners[4] = {r.min, {r.Max().x, r.min.y}, r.Max(), {r.min.x, r.Max().y}};
    for (const glm::vec2& c : corners) {
        const glm::vec4 p = m * glm::vec4(c, 0.0f, 1.0f);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectF RectMask::CanvasRect() const {
    const RectTransform* rt = GetGameObject().GetRectTransform();
    return rt ? CanvasRectOf(*rt) : RectF{};
}

bool ScreenPointToLocalPoint(const RectTransform& rect, glm::vec2 screenPos, glm::vec2& local) {
    const Canvas* canvas = rect.GetGameObject().GetComponentInParent<Canvas>();
    // On failure local is left as it was, so callers must test the result before reading it.
    if (!canvas) return false;
    const glm::vec2 canvasPos = canvas->ScreenToCanvas(screenPos);
    const glm::mat4 inv = glm::inverse(canvas->ToCanvasMatrix(rect));
    const glm::vec4 p = inv * glm::vec4(canvasPos, 0.0f, 1.0f);
    local = glm::vec2(p);
    return true;
}

}  // namespace Engine
