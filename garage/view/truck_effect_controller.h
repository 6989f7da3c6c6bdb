#pragma once
// TruckEffectController: the install burst of a vehicle view. At the end of
// an install step each installed mesh gets a burst of particles shaped like
// it (40 per cubic unit of its bounds, at least 10), from the vehicle's
// "Fx_install" template. Bursts are pooled under the sign "Fx_install": a
// burst borrows a parked effect when there is one and parks it again under
// the UI root's pool after a second. Without "Fx_install" the vehicle shows
// no bursts (logged).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace Tavol::Common {

class Truck;

class TruckEffectController {
public:
    static constexpr const char* kPoolSign = "Fx_install";
    static constexpr int kParkMs = 1000;

    explicit TruckEffectController(Truck& truck);
    ~TruckEffectController();

    void BindInstallEffectObj();
    void ShowInstallEffect(const std::vector<Engine::MeshFilter*>& filters);
    void CacheOneEffect(Engine::GameObject* effect);
    glm::vec3 GetFartherLocalEulerAngles(const Engine::Transform& transform) const;
    // max(10, ceil(x * y * z * 40)) for a mesh's bounds size.
    static int BurstCountFor(const glm::vec3& boundsSize);

    Engine::GameObject* FxInstall() const { return mFx_install.Get(); }

private:
    Engine::GameObject* TakeEffect();

    Engine::Handle<Truck> mTruck;
    Engine::Handle<Engine::GameObject> mFx_install;
    // Identity for the park timers, alive as long as this controller.
    std::shared_ptr<int> mTimerOwner = std::make_shared<int>(0);
};

}  // namespace Tavol::Common
