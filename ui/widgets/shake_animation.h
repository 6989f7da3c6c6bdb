#pragma once
// Small animation and input components the templates put on objects:
// ShakeAnimation jitters its object around where it started, every frame;
// SceneObjTweenScale pops `obj` from nothing to full size each time it is
// enabled; Empt4Raycast is an invisible touch area (a graphic that draws
// nothing but still takes pointer hits); PanelPhysics sits where start-up
// puts it and gives the back key no effect.
#include <glm/glm.hpp>

#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/object.h"

namespace Tavol::Common {

class ShakeAnimation : public Engine::Component {
public:
    float shakeAmount = 2.0f;
    float shakeSpeed = 10.0f;
    glm::vec3 initialPosition{0.0f};

protected:
    void Start() override;
    void Update() override;
};

class SceneObjTweenScale : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> obj;

protected:
    void OnEnable() override;
};

class Empt4Raycast : public Engine::Graphic {
public:
    void Populate(Engine::DrawList2D&, const Engine::DrawDesc&) override {}
};

// Start-up keeps one on an object of its own; the back key has no effect through it.
class PanelPhysics : public Engine::Component {};

}  // namespace Tavol::Common
