#pragma once
// ShadowRects: a dark overlay with highlight holes cut over chosen elements.
// It sits on the overlay's object (the dark image). Each hole is a copy of
// the hole template (a child of the overlay) placed and sized over its target
// plus a margin on every side, with an Engine::Unmask on it: the overlay is
// drawn everywhere but inside the holes, and its touch filter
// (UnmaskRaycastFilter, an Engine::UnmaskRaycastFilter on the overlay) lets a
// touch inside a hole through to the element below while the overlay
// swallows every other touch. Holes added with an index above 0 stay hidden
// until UpdateUnmask gives them a reference to sit on.
//
// Nothing in the game uses the component yet.
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/unmask.h"

namespace Tavol::Common {

class ShadowRects : public Engine::Component {
public:
    Engine::GameObject* unmaskRectTemplate = nullptr;
    // The overlay's touch filter; when the template names none, the first
    // hole finds the overlay's own or adds one.
    Engine::UnmaskRaycastFilter* unmaskRaycastFilter = nullptr;
    std::vector<Engine::Sprite> unmaskSprite;

    const Engine::UnmaskRaycastFilter& UnmaskRaycastFilter() { return Filter(); }
    void Show();
    void Hide();
    void AddUnmask(Engine::GameObject& target, glm::vec2 margin, int indexUnmask, int spriteIndex);
    // A known index: no reference hides the hole, a reference puts it there.
    void UpdateUnmask(Engine::GameObject* reference, glm::vec2 margin, int indexUnmask);
    void RemoveUnmask(Engine::GameObject& target);
    // Hides every hole and forgets them; the touch filter keeps its list.
    void RemoveAllUnmask();
    void SetUnMaskSprite(int index, glm::vec3 offset);

    Engine::GameObject* HoleOf(const Engine::GameObject& target) const;
    Engine::GameObject* HoleAt(int index) const;

private:
    void PlaceOver(Engine::GameObject& hole, const Engine::GameObject& target, glm::vec2 margin);
    Engine::UnmaskRaycastFilter& Filter();

    // target -> hole
    std::vector<std::pair<Engine::Handle<Engine::GameObject>, Engine::Handle<Engine::GameObject>>> unmasksDictionaty;
    std::map<int, Engine::Handle<Engine::GameObject>> unmasksDictionatyIndex;
};

}  // namespace Tavol::Common
