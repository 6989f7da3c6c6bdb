#pragma once
// The vehicle template's plain components behind the view's ports: a clip
// table standing for the vehicle's animator (its clips' names and lengths;
// playing a state is recorded), an effect clip player and a particle group
// that keep what the view set (colour, mesh shape, burst count). They let a
// template and the headless tests drive the whole view; the engine's
// animator and particle system take their place where a template uses them.
//
// Template properties (paths are relative to the component's object):
//   "Truck": {"modelIdToObjMap": [{"Key": id, "partObj": path,
//             "installAniStartPos": [x, y, z]}], "ani_effect": path,
//             "particleSystem_painting": path, "carBodyRoot": path,
//             "ani_deliverCameraAni": the delivery camera clip (engine/anim/animation_clip.h)}
//   "TruckLiftController": {"heightPreView": h, "allLiftItem": [{"Key": id,
//             "ctn_liftItem": path, "defaultPos", "defaultRotation",
//             "defaultScale", "maxPos", "maxRotation", "maxScale"}]}
//   "TruckClipAnimator": {"clips": [{"name": n, "length": seconds}]}
//   "TruckEffectAnimation": {"clips": [names]}
//   "TruckParticleBurst": {"startColor": colour, "burstCount": n}
//   "TruckLightmapData": {"lightmapIndex": i, "lightmapScaleOffset": [x, y, z, w]}
//   "TruckHouse": {}
//   "TruckMaterial": {"mat": asset path of a .mat file}
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"
#include "engine/render/render_types.h"
#include "garage/view/truck.h"

namespace Tavol::Common {

class TruckClipAnimator final : public TruckAnimatorPort {
public:
    std::vector<std::pair<std::string, float>> clips;
    std::vector<std::string> played;  // states played, in order

    std::vector<std::pair<std::string, float>> ClipLengths() const override { return clips; }
    bool PlayState(const std::string& state) override;
};

class TruckEffectAnimation final : public TruckEffectAnimationPort {
public:
    std::vector<std::string> clips;
    std::vector<std::string> played;

    bool PlayClip(const std::string& name) override;
};

// Gives its object's renderer slot 0 from a vehicle material file (".mat",
// garage/data/truck_material_file.h) of the bundle the template came from. The
// file is read once per path and bundle; each renderer gets its own copy.
class TruckMaterial final : public Engine::Component {
public:
    std::string mat;  // asset path of the .mat file

    // The parsed file (shared), or null when it cannot be read (logged).
    static std::shared_ptr<const Engine::Material> Load(const std::string& path, const std::string& bundle);
    static void ClearCache();

protected:
    void Awake() override;
};

class TruckParticleBurst final : public TruckParticlePort {
public:
    Engine::Color startColor = Engine::kWhite;
    std::shared_ptr<const Engine::Mesh> shapeMesh;
    glm::vec3 shapeRotation{0.0f};
    glm::vec3 shapePosition{0.0f};
    glm::vec3 shapeScale{1.0f};
    int burstCount = 10;
    int plays = 0;  // times switched on

    void SetStartColor(const Engine::Color& color) override { startColor = color; }
    void SetMeshShape(std::shared_ptr<const Engine::Mesh> mesh, const glm::vec3& rotation, const glm::vec3& position,
                      const glm::vec3& scale) override;
    void SetBurstCount(int count) override { burstCount = count; }
    int BurstCount() const override { return burstCount; }

protected:
    void OnEnable() override { ++plays; }
};

}  // namespace Tavol::Common
