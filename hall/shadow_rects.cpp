/*
 * Makes, moves and hides the highlight holes, and keeps the records needed to find them again.
 * AddUnmask creates a hole and files it under its target and, for an index above 0, under that
 * index too; HoleOf and HoleAt search those two records. PlaceOver does the geometry for both new
 * and moved holes. Holes are switched off here rather than destroyed, and they are held through
 * handles whose result is checked before use.
 */
#include "hall/shadow_rects.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"

namespace Tavol::Common {

namespace {
// Compared with the squared length of the margin, so margins shorter than 0.00001 count as zero:
// (0.000005, 0) squares to 2.5e-11 and is dropped.
constexpr float kZeroMargin = 1e-10f;

glm::vec2 EffectiveMargin(glm::vec2 margin) {
    return margin.x * margin.x + margin.y * margin.y < kZeroMargin ? glm::vec2(0.0f) : margin;
}
}  // namespace

// Looks for the filter once and caches it. A filter already on the overlay is preferred, and one
// is added only when none is found.
Engine::UnmaskRaycastFilter& ShadowRects::Filter() {
    if (!unmaskRaycastFilter) unmaskRaycastFilter = GetGameObject().GetComponent<Engine::UnmaskRaycastFilter>();
    if (!unmaskRaycastFilter) unmaskRaycastFilter = GetGameObject().AddComponent<Engine::UnmaskRaycastFilter>();
    return *unmaskRaycastFilter;
}

void ShadowRects::Show() { GetGameObject().SetActive(true); }
void ShadowRects::Hide() { GetGameObject().SetActive(false); }

// Does nothing if either object lacks a RectTransform. The position is copied last, once the hole
// has the target's pivot, so that the same point of both rectangles lands on the same spot.
void ShadowRects::PlaceOver(Engine::GameObject& hole, const Engine::GameObject& target, glm::vec2 margin) {
    Engine::RectTransform* rect = hole.GetRectTransform();
    const Engine::RectTransform* from = target.GetRectTransform();
    if (!rect || !from) return;
    rect->SetAnchorMin(from->AnchorMin());
    rect->SetAnchorMax(from->AnchorMax());
    rect->SetPivot(from->Pivot());
    // Size() minus SizeDelta() is the part of the size that comes from the anchors, so the anchors
    // must be set before this line. With a span of 1000, a target 300 wide and a margin of 10, the
    // delta is 300 + 20 - 1000 = -680, and the hole ends up 320 wide.
    rect->SetSizeDelta(from->Size() + 2.0f * EffectiveMargin(margin) - (rect->Size() - rect->SizeDelta()));
    hole.GetTransform().SetPosition(target.GetTransform().Position());
}

void ShadowRects::AddUnmask(Engine::GameObject& target, glm::vec2 margin, int indexUnmask, int spriteIndex) {
    if (!unmaskRectTemplate) return;
    Engine::GameObject* parent = unmaskRectTemplate->Parent();
    Engine::GameObject* hole = Engine::Instantiate(*unmaskRectTemplate, parent);
    if (!hole) return;
    // The copy is switched on whatever state the template is in.
    hole->SetActive(true);
    PlaceOver(*hole, target, margin);
    hole->SetAsFirstSibling();
    // An index outside the list, such as -1, keeps the template's own sprite.
    if (spriteIndex >= 0 && spriteIndex < static_cast<int>(unmaskSprite.size())) {
        if (auto* image = hole->GetComponent<Engine::Image>()) image->SetSprite(unmaskSprite[spriteIndex]);
    }
    Engine::Unmask* unmask = hole->GetComponent<Engine::Unmask>();
    if (!unmask) unmask = hole->AddComponent<Engine::Unmask>();
    Filter().targetUnmasks.emplace_back(unmask);
    unmasksDictionaty.emplace_back(&target, hole);
    // The hole must be filed before UpdateUnmask is called, because that finds it through HoleAt;
    // the null reference then hides it.
    if (indexUnmask > 0) {
        unmasksDictionatyIndex[indexUnmask] = hole;
        UpdateUnmask(nullptr, margin, indexUnmask);
    }
}

void ShadowRects::UpdateUnmask(Engine::GameObject* reference, glm::vec2 margin, int indexUnmask) {
    Engine::GameObject* hole = HoleAt(indexUnmask);
    if (!hole) return;
    if (!reference) {
        hole->SetActive(false);
        return;
    }
    hole->SetActive(true);
    PlaceOver(*hole, *reference, margin);
}

// Removes the first hole filed for the target, so a target added twice needs two calls. An unknown
// target changes nothing.
void ShadowRects::RemoveUnmask(Engine::GameObject& target) {
    const Engine::Handle<Engine::GameObject> key(&target);
    auto it = std::find_if(unmasksDictionaty.begin(), unmasksDictionaty.end(), [&](const auto& e) { return e.first == key; });
    if (it == unmasksDictionaty.end()) return;
    const Engine::Handle<Engine::GameObject> hole = it->second;
    if (Engine::GameObject* h = hole.Get()) {
        const Engine::Handle<Engine::Unmask> unmask(h->GetComponent<Engine::Unmask>());
        auto& list = Filter().targetUnmasks;
        // Taken out of the filter's list so the hidden hole no longer takes part in its touch
        // test.
        list.erase(std::remove(list.begin(), list.end(), unmask), list.end());
        h->SetActive(false);
    }
    unmasksDictionaty.erase(it);
}

void ShadowRects::RemoveAllUnmask() {
    for (auto& [target, hole] : unmasksDictionaty) {
        if (Engine::GameObject* h = hole.Get()) h->SetActive(false);
    }
    // RemoveUnmask leaves the index record alone, so this map can hold holes the first loop did
    // not meet.
    for (auto& [index, hole] : unmasksDictionatyIndex) {
        if (Engine::GameObject* h = hole.Get()) h->SetActive(false);
    }
    unmasksDictionaty.clear();
    unmasksDictionatyIndex.clear();
}

void ShadowRects::SetUnMaskSprite(int index, glm::vec3 offset) {
    Engine::GameObject* hole = HoleAt(index);
    if (!hole) return;
    auto* image = hole->GetComponent<Engine::Image>();
    Engine::RectTransform* rect = hole->GetRectTransform();
    if (image && rect && image->HasSprite() && image->GetSprite().texture) {
        const Engine::Sprite& sprite = image->GetSprite();
        rect->SetSizeDelta(glm::vec2(sprite.Width(), sprite.Height()));
    }
    // The offset is added to the current local position, so two calls with 10 move the hole by 20
    // until UpdateUnmask places it anew.
    hole->GetTransform().SetLocalPosition(hole->GetTransform().LocalPosition() + offset);
}

Engine::GameObject* ShadowRects::HoleOf(const Engine::GameObject& target) const {
    // The handle needs a non-const pointer, but it is only compared and the target is not changed.
    const Engine::Handle<Engine::GameObject> key(const_cast<Engine::GameObject*>(&target));
    for (const auto& [t, hole] : unmasksDictionaty) {
        if (t == key) return hole.Get();
    }
    return nullptr;
}

Engine::GameObject* ShadowRects::HoleAt(int index) const {
    auto it = unmasksDictionatyIndex.find(index);
    return it == unmasksDictionatyIndex.end() ? nullptr : it->second.Get();
}

}  // namespace Tavol::Common
