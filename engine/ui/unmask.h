#pragma once
// Reverse masking: holes cut out of an overlay, for tutorials that dim the
// screen but one spot.
//
// An Unmask marks its object's rect as a hole in the graphics of the nearest
// object above it that has one (the overlay): the render system draws those
// graphics everywhere but inside the active holes, with the hole edges on
// whole screen pixels so the pieces around a hole never overlap. The hole's
// own graphics are not drawn and take no hits unless showUnmaskGraphic is on.
// Holes are rectangles (the axis-aligned bounds of the rect); a sprite on the
// hole does not shape it.
//
// UnmaskRaycastFilter, put on the overlay, lets the pointer through the
// holes it lists: inside one of them the overlay (and everything under the
// filter's object) is not hit, so the touch reaches what lies below; outside
// them the overlay takes the touch as any graphic does, and, with no handler
// of its own, swallows it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/render/render_types.h"

namespace Engine {

// A component that can refuse hits on the graphics of its object and of the
// objects under it: the event system asks every active filter from the hit
// graphic's object up to its canvas.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    // Whether a press at the screen point (pixels, y up) may hit there.
    virtual bool IsRaycastLocationValid(glm::vec2 screenPos) const = 0;
};

class Unmask : public Component {
public:
    // Draws the hole's own graphics (and lets them take hits) as well.
    bool showUnmaskGraphic = false;

    // The hole in canvas units (axis-aligned bounds).
    RectF CanvasRect() const;
    // Whether a screen point falls inside the hole, edges included.
    bool ContainsScreenPoint(glm::vec2 screenPos) const;
    // The object whose graphics this hole cuts: the nearest one above it with
    // a Graphic; nullptr when there is none.
    GameObject* Overlay() const;

    // The enabled holes, in the order they were enabled (the render system's walk).
    static const std::vector<Unmask*>& ActiveUnmasks();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class UnmaskRaycastFilter : public Component, public ICanvasRaycastFilter {
public:
    // The holes touches pass through; gone or inactive ones are skipped.
    std::vector<Handle<Unmask>> targetUnmasks;

    // False inside an active listed hole (the touch goes through), true elsewhere.
    bool IsRaycastLocationValid(glm::vec2 screenPos) const override;
};

// True for an object with an active hole that does not show its own graphics.
bool IsHiddenHole(const GameObject& object);

// The parts of `area` left when `holes` are cut out of it: disjoint rects in
// bands from the bottom up, each band left to right. Holes are clipped to the
// area; with `pixelsPerUnit` above 0 their edges move to the nearest whole
// pixel first (canvas unit times pixelsPerUnit).
std::vector<RectF> CutHoles(const RectF& area, const std::vector<RectF>& holes, float pixelsPerUnit = 0.0f);

}  // namespace Engine
