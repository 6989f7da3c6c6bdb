#pragma once
// ChainOnNail: put on a loose link that drops from a Chained screw's own
// mark once that screw has lost its chains. The link falls as a trigger; when
// it meets a collider of the engine's "Default" layer (the off-screen wall)
// it destroys its own object.
#include "engine/game_object.h"
#include "engine/physics_world_2d.h"

namespace Tavol::Common {

class ChainOnNail : public Engine::Component, public Engine::PhysicsEvents2D {
public:
    // Mass, gravity scale and push range of a dropping link.
    static constexpr float kLinkMass = 0.07f;
    static constexpr float kLinkGravityScale = 100.0f;

    void OnTriggerEnter2D(Engine::Collider2D* other) override;
};

}  // namespace Tavol::Common
