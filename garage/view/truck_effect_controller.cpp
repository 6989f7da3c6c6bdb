/*
 * Plays a short particle burst for each installed mesh and recycles the effect objects.
 * ShowInstallEffect takes an object through TakeEffect, places it under the vehicle, shapes it to
 * the mesh and starts a timer whose callback hands it to CacheOneEffect. The pool is reached
 * through one shared instance and a fixed sign, so an effect parked by one vehicle may be reused
 * by another. For that reason parent, position and scale are set again on each use.
 */
#include "garage/view/truck_effect_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/prefab.h"
#include "framework/game_simple_pool.h"
#include "framework/log_utils.h"
#include "framework/timer_manager.h"
#include "garage/view/truck.h"
#include "ui/ui_root.h"

namespace Tavol::Common {

using Tavol::Framework::GameSimplePool;
using Tavol::Framework::LogUtils;

namespace {
using ParkedEffect = Engine::Handle<Engine::GameObject>;
}

TruckEffectController::TruckEffectController(Truck& truck) : mTruck(&truck) { BindInstallEffectObj(); }

// Several bursts may be waiting at once, so removal repeats until the timer manager reports none
// left. Bursts whose timers are removed here are not parked.
TruckEffectController::~TruckEffectController() {
    if (Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance())
        while (timers->RemoveByObject(mTimerOwner.get())) {
        }
}

// Looks at the direct children only and takes the first match. The template is hidden because it
// serves just as the source for copies.
void TruckEffectController::BindInstallEffectObj() {
    Truck* truck = mTruck.Get();
    if (!truck) return;
    Engine::GameObject& root = truck->GetGameObject();
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        Engine::GameObject* child = root.Child(i);
        if (child->Name() == kPoolSign) {
            mFx_install = Engine::Handle<Engine::GameObject>(child);
            child->SetActive(false);
            return;
        }
    }
}

int TruckEffectController::BurstCountFor(const glm::vec3& size) {
    // Bounds are floats: a volume a hair above a whole count is that count.
    const double volume = static_cast<double>(size.x) * size.y * size.z * 40.0;
    // A side of 1.1 is stored slightly high, so 1.1 x 1 x 1 comes to 44.000001; without the small
    // deduction it would round up to 45. A cube of side 0.5 gives 5 and is raised to 10.
    return std::max(10, static_cast<int>(std::ceil(volume - 1e-4)));
}

Engine::GameObject* TruckEffectController::TakeEffect() {
    GameSimplePool& pool = GameSimplePool::Instance();
    // Parked objects can be destroyed while they wait, so dead entries are dropped until a live
    // one turns up. The loop depends on GetItem taking the entry out of the pool.
    while (GameSimplePool::Item item = pool.GetItem(kPoolSign)) {
        if (auto parked = item.As<ParkedEffect>())
            if (Engine::GameObject* effect = parked->Get(); effect && !effect->IsDestroyed()) return effect;
    }
    Engine::GameObject* fx = mFx_install.Get();
    Truck* truck = mTruck.Get();
    if (!fx || !truck) return nullptr;
    return Engine::Instantiate(*fx, &truck->GetGameObject(), false);
}

void TruckEffectController::ShowInstallEffect(const std::vector<Engine::MeshFilter*>& filters) {
    Truck* truck = mTruck.Get();
    if (!truck) return;
    for (Engine::MeshFilter* filter : filters) {
        if (!filter || !filter->sharedMesh) continue;
        Engine::GameObject* effect = TakeEffect();
        // No template means the remaining meshes would fail alike, so the whole call ends after
        // one message.
        if (!effect) {
            LogUtils::LogError("TruckEffectController: vehicle " + truck->GetGameObject().Name() +
                               " has no Fx_install; the install burst is skipped");
            return;
        }
        Engine::GameObject& root = truck->GetGameObject();
        effect->SetParent(&root, false);
        effect->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        effect->GetTransform().SetLocalScale(glm::vec3(1.0f));
        Engine::GameObject* first = effect->Child(0);
        const bool shaped = first && ShapeParticleBurst(*first, filter->sharedMesh,
                                                         GetFartherLocalEulerAngles(filter->GetTransform()),
                                                         filter->GetTransform().Position(),
                                                         root.GetTransform().LocalScale(),
                                                         BurstCountFor(filter->GetBounds().Size()));
        if (!shaped) {
            LogUtils::LogError("TruckEffectController: the install effect has no particle system on its first child");
        }
        // Activated after shaping, so the burst does not start with the shape of its previous use.
        effect->SetActive(true);
        Engine::Handle<Engine::GameObject> handle(effect);
        if (Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance()) {
            // The weak pointer is checked before this is touched, in case the callback outlives
            // the controller.
            std::weak_ptr<int> alive = mTimerOwner;
            timers->SetTimeout(
                [this, alive, handle](const Tavol::Framework::TimerArgs&) {
                    if (alive.expired()) return;
                    CacheOneEffect(handle.Get());
                },
                mTimerOwner.get(), kParkMs);
        }
    }
}

void TruckEffectController::CacheOneEffect(Engine::GameObject* effect) {
    if (!effect || effect->IsDestroyed()) return;
    GameSimplePool& pool = GameSimplePool::Instance();
    // An effect listed twice would be lent to two bursts at the same time.
    bool parked = false;
    if (std::vector<GameSimplePool::Item>* items = pool.GetItems(kPoolSign))
        for (const GameSimplePool::Item& item : *items)
            if (auto p = item.As<ParkedEffect>(); p && p->Get() == effect) parked = true;
    if (!parked) pool.CacheItem(kPoolSign, GameSimplePool::Item(std::make_shared<ParkedEffect>(effect)));
    Tavol::Framework::UIRoot* ui = Tavol::Framework::UIRoot::Instance();
    Engine::GameObject* poolRoot = ui ? ui->ObjectPool.Get() : nullptr;
    // Moving the effect out of the vehicle lets it outlast that vehicle; without a pool root it
    // stays where it is, hidden.
    if (poolRoot) effect->SetParent(poolRoot, false);
    effect->SetActive(false);
}

// Returns the rotation of the nearest level that has one, not the sum of the levels: a mesh at
// zero under a parent at (0, 90, 0) and a grandparent at (0, 30, 0) gives (0, 90, 0). If every
// level is zero, so is the result.
glm::vec3 TruckEffectController::GetFartherLocalEulerAngles(const Engine::Transform& transform) const {
    Truck* truck = mTruck.Get();
    const Engine::GameObject* vehicleRoot = truck ? &truck->GetGameObject() : nullptr;
    const Engine::GameObject* current = &transform.GetGameObject();
    glm::vec3 euler = transform.LocalEulerAngles();
    while (euler == glm::vec3(0.0f)) {
        const Engine::GameObject* parent = current->Parent();
        // The walk ends at the vehicle's root, and at the top of a tree that
        // is not below it.
        if (!parent || parent == vehicleRoot) break;
        euler = parent->GetTransform().LocalEulerAngles();
        current = parent;
    }
    return euler;
}

}  // namespace Tavol::Common
