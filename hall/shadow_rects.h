#pragma once
// ShadowRects: a dark overlay with highlight holes cut over chosen elements.
// Each hole is a copy of the hole template placed and sized over its target
// (plus a margin on every side); UnmaskRaycastFilter lets touches through
// the holes only (UnmaskTouchFilter, read through UnmaskRaycastFilter()). Holes added with an index above 0 stay hidden until
// UpdateUnmask gives them a reference to sit on.
//
// The overlay itself draws the holes as images; nothing in the game uses the
// component yet.
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/graphic.h"

namespace Tavol::Common {

class UnmaskTouchFilter {
public:
    std::vector<Engine::Handle<Engine::GameObject>> unmasks;
    // Whether a touch at the canvas point passes: inside an active hole.
    bool IsRaycastLocationValid(glm::vec2 canvasPoint) const;
};

class ShadowRects : public Engine::Component {
public:
    Engine::GameObject* unmaskRectTemplate = nullptr;
    std::vector<Engine::Sprite> unmaskSprite;

    const UnmaskTouchFilter& UnmaskRaycastFilter() const { return mFilter; }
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

    UnmaskTouchFilter mFilter;
    // target -> hole
    std::vector<std::pair<Engine::Handle<Engine::GameObject>, Engine::Handle<Engine::GameObject>>> unmasksDictionaty;
    std::map<int, Engine::Handle<Engine::GameObject>> unmasksDictionatyIndex;
};

}  // namespace Tavol::Common
