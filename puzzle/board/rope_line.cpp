/*
 * Turns a polyline of world-space points into rounded bands on the canvas. Prepare sets up the
 * rect from which Populate reads its origin, scale and rotation, so it has to run before the rope
 * is drawn. SetPositions only stores the points, and Populate converts them anew on each call.
 */
#include "puzzle/board/rope_line.h"

#include <cmath>

#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"

namespace Tavol::Common {

RopeLine* RopeLine::Prepare(Engine::GameObject& object) {
    Engine::RectTransform* rect = object.GetRectTransform();
    if (!rect) rect = object.AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({1, 1});
    rect->SetPivot({0.5f, 0.5f});
    auto* line = object.GetComponent<RopeLine>();
    if (!line) line = object.AddComponent<RopeLine>();
    line->SetRaycastTarget(false);
    return line;
}

void RopeLine::SetPositions(const std::vector<glm::vec3>& worldPoints) { mPoints = worldPoints; }

void RopeLine::Populate(Engine::DrawList2D& list, const Engine::DrawDesc& base) {
    // One point or none draws nothing, even when a tail is set.
    if (mPoints.size() < 2) return;
    // The 1 x 1 rect gives the canvas origin of this object and its scale.
    const glm::vec2 origin{base.rect.x + base.pivot.x * base.rect.w, base.rect.y + base.pivot.y * base.rect.h};
    // As the rect is 1 x 1, its drawn width and height are the canvas units per local unit;
    // another size would stretch the rope.
    const glm::vec2 scale{base.rect.w, base.rect.h};
    const float turn = glm::radians(base.rotation);
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    const Engine::Transform& self = GetTransform();
    auto toCanvas = [&](const glm::vec3& world) {
        const glm::vec3 local = self.InverseTransformPoint(world);
        const glm::vec2 v{local.x * scale.x, local.y * scale.y};
        return origin + glm::vec2(c * v.x - s * v.y, s * v.x + c * v.y);
    };
    const float w = width * scale.y;
    Engine::GameObject* tail = mTail.Get();
    glm::vec2 prev = toCanvas(mPoints[0]);
    for (size_t i = 1; i < mPoints.size(); ++i) {
        const bool last = i + 1 == mPoints.size();
        const glm::vec2 next = toCanvas(last && tail ? tail->GetTransform().Position() : mPoints[i]);
        const glm::vec2 d = next - prev;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Coincident points give no direction to draw along, so they are skipped.
        if (len > 1e-3f) {
            // One band per segment, a round cap at its start hides the joins.
            Engine::DrawDesc seg = base;
            const glm::vec2 mid = 0.5f * (prev + next);
            // The extra w puts the centres of the round ends on the two points: len 20 and w 5
            // give a 25 x 5 band.
            seg.rect = {mid.x - 0.5f * (len + w), mid.y - 0.5f * w, len + w, w};
            seg.pivot = {0.5f, 0.5f};
            seg.rotation = glm::degrees(std::atan2(d.y, d.x));
            list.AddRoundedRect(seg, 0.5f * w);
        }
        prev = next;
    }
}

}  // namespace Tavol::Common
