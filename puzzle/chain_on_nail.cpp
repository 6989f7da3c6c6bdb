/*
 * Destroys a dropped link's object when it touches a Default-layer collider and ignores other
 * contacts.
 */
#include "puzzle/chain_on_nail.h"

#include "engine/physics_collider_2d.h"

namespace Tavol::Common {

void ChainOnNail::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || other->GetGameObject().Layer() != Engine::PhysicsLayers::kDefault) return;
    Engine::Destroy(&GetGameObject());
}

}  // namespace Tavol::Common
