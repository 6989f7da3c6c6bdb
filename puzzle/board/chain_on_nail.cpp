/*
 * Destroys a falling link the first time it meets a "Default" collider, noticed either by the
 * physics trigger or by a ray over the last frame's way. Both paths end in Remove, which acts
 * once.
 */
#include "puzzle/board/chain_on_nail.h"

#include "engine/physics/physics_collider_2d.h"
#include "engine/scene/transform.h"

namespace Tavol::Common {

void ChainOnNail::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || other->GetGameObject().Layer() != Engine::PhysicsLayers::kDefault) return;
    Remove();
}

void ChainOnNail::Update() {
    if (mRemoved) return;
    const glm::vec2 position(GetTransform().Position());
    // The first frame only stores the position; otherwise the ray would start at (0, 0) and could
    // hit a wall the link never crossed.
    if (mHasLastPosition && position != mLastPosition) {
        const glm::vec2 way = position - mLastPosition;
        if (Engine::PhysicsWorld2D* world = Engine::PhysicsWorld2D::TryCurrent()) {
            const Engine::RaycastHit2D hit = world->Raycast(
                mLastPosition, way, glm::length(way), Engine::PhysicsLayers::Bit(Engine::PhysicsLayers::kDefault));
            if (hit) {
                Remove();
                return;
            }
        }
    }
    mLastPosition = position;
    mHasLastPosition = true;
}

void ChainOnNail::Remove() {
    if (mRemoved) return;
    mRemoved = true;
    Engine::Destroy(&GetGameObject());
}

}  // namespace Tavol::Common
