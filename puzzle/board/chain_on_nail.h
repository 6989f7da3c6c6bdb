#pragma once
// ChainOnNail: put on a loose link that drops from a Chained screw's own
// mark once that screw has lost its chains. The link falls as a trigger; when
// it meets a collider of the engine's "Default" layer (the off-screen wall)
// it destroys its own object.
//
// Such a link falls fast (a large gravity scale), faster than a trigger's
// overlap can be seen between two physics steps at the wall's thickness, so
// each frame it also looks along the way it fell since the last frame: a
// "Default" collider across that way counts as met.
#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/physics/physics_world_2d.h"

namespace Tavol::Common {

class ChainOnNail : public Engine::Component, public Engine::PhysicsEvents2D {
public:
    // Mass and gravity scale of a dropping link.
    static constexpr float kLinkMass = 0.07f;
    static constexpr float kLinkGravityScale = 100.0f;

    void OnTriggerEnter2D(Engine::Collider2D* other) override;

protected:
    void Update() override;

private:
    void Remove();

    glm::vec2 mLastPosition{0.0f};
    bool mHasLastPosition = false;
    bool mRemoved = false;
};

}  // namespace Tavol::Common
