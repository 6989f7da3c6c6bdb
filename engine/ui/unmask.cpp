/*
 * Keeps a list of enabled holes, tests screen points against them and splits a rect into the
 * pieces left around them. OnEnable and OnDisable maintain the list, while the raycast filter uses
 * its own handles. CutHoles works on plain rects and touches none of that state.
 */
#include "engine/ui/unmask.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Engine {
namespace {

// Holds raw, non-owning pointers, so each entry must be removed by OnDisable before its component
// goes away.
std::vector<Unmask*>& Registry() {
    static std::vector<Unmask*> unmasks;
    return unmasks;
}

float Snap(float v, float pixelsPerUnit) {
    return pixelsPerUnit > 0.0f ? std::round(v * pixelsPerUnit) / pixelsPerUnit : v;
}

}  // namespace

RectF Unmask::CanvasRect() const {
    const RectTransform* rt = GetGameObject().GetRectTransform();
    return rt ? CanvasRectOf(*rt) : RectF{};
}

bool Unmask::ContainsScreenPoint(glm::vec2 screenPos) const {
    const RectTransform* rt = GetGameObject().GetRectTransform();
    glm::vec2 local;
    if (!rt || !ScreenPointToLocalPoint(*rt, screenPos, local)) return false;
    return rt->GetRect().Contains(local);
}

GameObject* Unmask::Overlay() const {
    // The search starts at the parent, so a Graphic on the hole itself is never taken for the
    // overlay.
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Graphic>()) return o;
    return nullptr;
}

const std::vector<Unmask*>& Unmask::ActiveUnmasks() { return Registry(); }

void Unmask::OnEnable() { Registry().push_back(this); }

void Unmask::OnDisable() { std::erase(Registry(), this); }

bool UnmaskRaycastFilter::IsRaycastLocationValid(glm::vec2 screenPos) const {
    for (const Handle<Unmask>& h : targetUnmasks) {
        const Unmask* hole = h.Get();
        if (hole && hole->IsActiveAndEnabled() && hole->ContainsScreenPoint(screenPos)) return false;
    }
    return true;
}

bool IsHiddenHole(const GameObject& object) {
    for (const Unmask* u : object.GetComponents<Unmask>())
        if (u->IsActiveAndEnabled() && !u->showUnmaskGraphic) return true;
    return false;
}

std::vector<RectF> CutHoles(const RectF& area, const std::vector<RectF>& holes, float pixelsPerUnit) {
    if (area.Empty()) return {};
    std::vector<RectF> cut;
    for (const RectF& h : holes) {
        const float x0 = Snap(h.x, pixelsPerUnit), y0 = Snap(h.y, pixelsPerUnit);
        // Edges are snapped rather than sizes, so two holes sharing an edge still share it
        // afterwards.
        const RectF snapped{x0, y0, Snap(h.XMax(), pixelsPerUnit) - x0, Snap(h.YMax(), pixelsPerUnit) - y0};
        const RectF inside = snapped.Intersect(area);
        if (!inside.Empty()) cut.push_back(inside);
    }
    if (cut.empty()) return {area};

    // Bands between every horizontal hole edge; in each band, the gaps between
    // the holes that span it.
    std::vector<float> ys{area.y, area.YMax()};
    for (const RectF& h : cut) {
        ys.push_back(h.y);
        ys.push_back(h.YMax());
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<RectF> out;
    std::vector<std::pair<float, float>> spans;
    // Since ys holds each hole edge, a hole either spans a band fully or misses it. A 10 by 10
    // area with a hole at 4..6 on both axes gives bands 0..4, 4..6 and 6..10, and four rects.
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const float y0 = ys[i], y1 = ys[i + 1];
        spans.clear();
        for (const RectF& h : cut)
            if (h.y <= y0 && h.YMax() >= y1) spans.emplace_back(h.x, h.XMax());
        std::sort(spans.begin(), spans.end());
        float x = area.x;
        for (const auto& [s0, s1] : spans) {
            if (s0 > x) out.push_back({x, y0, s0 - x, y1 - y0});
            // The max keeps x from moving back when a hole lies within the reach of an earlier
            // one.
            x = std::max(x, s1);
        }
        if (x < area.XMax()) out.push_back({x, y0, area.XMax() - x, y1 - y0});
    }
    return out;
}

}  // namespace Engine
