/*
 * Turns the JSON properties of a vehicle template into filled components, and implements the clip,
 * particle and material components themselves. The list readers check entries one by one and
 * report a malformed one, so the rest of the template still loads. Truck and TruckLiftController
 * are filled in two steps: the reader copies the entries and leaves a bindAuthored function on the
 * component, which turns paths into object handles when it is called. Materials go another way:
 * Awake asks Load for the parsed file, which is cached by bundle and path, and gives the renderer
 * its own copy.
 */
#include "garage/view/truck_view_components.h"

#include <string>

#include <nlohmann/json.hpp>

#include <map>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "garage/data/truck_material_file.h"
#include "resources/asset.h"
#include "resources/resources_load.h"
#include "framework/log_utils.h"
#include "garage/view/truck_house.h"
#include "garage/view/truck_lift_controller.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

// Looks the state up among the clip names and records it on a match. A miss returns false without
// a log entry, unlike PlayClip below, so the caller has to check the result.
bool TruckClipAnimator::PlayState(const std::string& state) {
    for (const auto& clip : clips)
        if (clip.first == state) {
            played.push_back(state);
            return true;
        }
    return false;
}

bool TruckEffectAnimation::PlayClip(const std::string& name) {
    for (const std::string& clip : clips)
        if (clip == name) {
            played.push_back(name);
            return true;
        }
    // A missing clip is logged as well as returned as false, and nothing is added to played.
    LogUtils::LogError("TruckEffectAnimation: no clip " + name);
    return false;
}

// Rotation comes before position here. Both are vec3, so swapped arguments would compile without a
// warning.
void TruckParticleBurst::SetMeshShape(std::shared_ptr<const Engine::Mesh> mesh, const glm::vec3& rotation,
                                      const glm::vec3& position, const glm::vec3& scale) {
    shapeMesh = std::move(mesh);
    shapeRotation = rotation;
    shapePosition = position;
    shapeScale = scale;
}

namespace {

std::map<std::string, std::shared_ptr<const Engine::Material>>& MaterialCache() {
    // Being local to the function, the map is built on first use, so Load does not depend on the
    // order in which globals are initialised.
    static std::map<std::string, std::shared_ptr<const Engine::Material>> cache;
    return cache;
}

}  // namespace

// Returns the cached material when this bundle and path were parsed before, otherwise reads and
// parses the file. The result is shared between callers, hence const: whoever wants to change it
// must copy it first, as Awake does.
std::shared_ptr<const Engine::Material> TruckMaterial::Load(const std::string& path, const std::string& bundle) {
    // The bundle is part of the key because two bundles can hold different files under the same
    // path.
    const std::string key = bundle + ":" + path;
    if (auto it = MaterialCache().find(key); it != MaterialCache().end()) return it->second;
    auto& loader = Tavol::Framework::ResourcesLoad::Instance();
    auto text = loader.GetAsset<Tavol::Framework::TextAsset>(path, bundle);
    if (!text) {
        LogUtils::LogError("TruckMaterial: no material file " + path + " in " + (bundle.empty() ? "the build" : bundle));
        return nullptr;
    }
    // Textures are looked up in the same bundle as the material file, and a missing one reaches
    // the parser as null. The lambda holds loader and bundle by reference, so it must not be kept
    // beyond this call.
    std::shared_ptr<Engine::Material> material =
        ParseTruckMaterial(text->Text(), path, [&loader, &bundle](const std::string& texture) {
            auto asset = loader.GetAsset<Tavol::Framework::TextureAsset>(texture, bundle);
            return asset ? asset->Texture() : nullptr;
        });
    // Only a successful parse is cached. After a failure the next Load of the same path tries the
    // file again.
    if (material) MaterialCache().emplace(key, material);
    return material;
}

// Affects later loads only: materials already handed out stay alive through their shared pointers,
// and renderers hold copies.
void TruckMaterial::ClearCache() { MaterialCache().clear(); }

void TruckMaterial::Awake() {
    Engine::MeshRenderer* renderer = GetGameObject().GetComponent<Engine::MeshRenderer>();
    if (!renderer) {
        LogUtils::LogError("TruckMaterial on " + GetGameObject().Name() + ": no MeshRenderer");
        return;
    }
    // The origin tells which bundle the object's template came from. Without an origin the bundle
    // name stays empty, which the log text in Load calls "the build".
    const auto& origin = GetGameObject().Origin();
    std::shared_ptr<const Engine::Material> material = Load(mat, origin ? origin->bundle : std::string());
    // The copy keeps a change to this renderer's material from reaching the cache and every other
    // renderer using the file. If Load failed, the renderer keeps the material it had.
    if (material) renderer->SetMaterial(std::make_shared<Engine::Material>(*material));
}

namespace {

// Gives nullopt both for an absent key and for a malformed value, without reporting either;
// callers choose the fallback with value_or. For example [1, 2] and [1, "2", 3] both give nullopt.
std::optional<glm::vec3> Vec3(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) return std::nullopt;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        return std::nullopt;
    return glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

std::string Text(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Engine::GameObject* FindPath(Engine::GameObject& from, const std::string& path) {
    // An empty path or "." means the starting object itself, so an entry that leaves its path out
    // is bound to the component's own object.
    if (path.empty() || path == ".") return &from;
    return from.Find(path);
}

// The entries of a list property, each an object with a "Key".
std::vector<nlohmann::json> KeyedEntries(Engine::PropertyReader& p, std::string_view key) {
    // The entries are copied out of the reader's JSON so that the bind functions can keep them. An
    // absent property gives an empty list and no report. A bad entry drops only itself: [{"Key":
    // "a"}, {"Key": 5}, 7] yields one entry and two reports.
    std::vector<nlohmann::json> entries;
    const nlohmann::json* raw = p.Raw(key);
    if (!raw) return entries;
    if (!raw->is_array()) {
        p.Problem(key, "expected a list of {\"Key\": ...} entries; skipped");
        return entries;
    }
    for (const auto& entry : *raw) {
        // The order of the tests matters: indexing a const JSON object with a missing key is
        // undefined, so contains must come before entry["Key"].
        if (!entry.is_object() || !entry.contains("Key") || !entry["Key"].is_string()) {
            p.Problem(key, "an entry without a text Key; skipped");
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

void ReadTruck(Truck& truck, Engine::PropertyReader& p) {
    std::vector<nlohmann::json> parts = KeyedEntries(p, "modelIdToObjMap");
    std::string effect, painting, body;
    p.Read("ani_effect", effect);
    p.Read("particleSystem_painting", painting);
    p.Read("carBodyRoot", body);
    // The camera clip refers to no object handle here, so it is parsed at once instead of waiting
    // for bindAuthored.
    if (const nlohmann::json* clip = p.Raw("ani_deliverCameraAni")) {
        if (clip->is_object()) {
            truck.ani_deliverCameraAni = Engine::AnimationClip::FromJson(*clip, "Truck.ani_deliverCameraAni");
        } else {
            p.Problem("ani_deliverCameraAni", "expected a clip object; the delivery plays without a camera clip");
        }
    }
    // The captures are copies, so the function can run after the reader has gone. It works on the
    // Truck passed in, not on the one being read, so the paths resolve under the object it is
    // called for.
    truck.bindAuthored = [parts, effect, painting, body](Truck& t) {
        Engine::GameObject& self = t.GetGameObject();
        for (const nlohmann::json& entry : parts) {
            const std::string key = entry["Key"].get<std::string>();
            const std::string path = Text(entry, "partObj");
            Engine::GameObject* obj = FindPath(self, path);
            // An unresolved part is logged but still added, with an empty handle. Code that looks
            // the key up must therefore check partObj too.
            if (!obj) LogUtils::LogError("Truck template: part " + key + " names no object at " + path);
            TruckPartViewData data;
            data.partObj = Engine::Handle<Engine::GameObject>(obj);
            data.installAniStartPos = Vec3(entry, "installAniStartPos").value_or(glm::vec3(0.0f));
            t.modelIdToObjMap.keyValuePairs.push_back({key, data});
        }
        // The loop fills only the pair list; lookups use the map, which is rebuilt here and so has
        // to come after the last push_back.
        t.modelIdToObjMap.OnAfterDeserialize();
        // For these three an empty path leaves the handle untouched, whereas for a part it means
        // the object itself.
        if (!effect.empty()) t.ani_effect = Engine::Handle<Engine::GameObject>(FindPath(self, effect));
        if (!painting.empty()) t.particleSystem_painting = Engine::Handle<Engine::GameObject>(FindPath(self, painting));
        if (!body.empty()) t.carBodyRoot = Engine::Handle<Engine::GameObject>(FindPath(self, body));
    };
}

// Works in the same two steps as ReadTruck: the height is read at once, the items wait for
// bindAuthored.
void ReadLift(TruckLiftController& lift, Engine::PropertyReader& p) {
    p.Read("heightPreView", lift.heightPreView);
    std::vector<nlohmann::json> items = KeyedEntries(p, "allLiftItem");
    lift.bindAuthored = [items](TruckLiftController& l) {
        Engine::GameObject& self = l.GetGameObject();
        for (const nlohmann::json& entry : items) {
            const std::string key = entry["Key"].get<std::string>();
            TruckLiftItem item;
            const std::string path = Text(entry, "ctn_liftItem");
            item.ctn_liftItem = Engine::Handle<Engine::GameObject>(FindPath(self, path));
            if (!item.ctn_liftItem.Get()) LogUtils::LogError("TruckLiftController template: item " + key + " names no object at " + path);
            // A missing vector keeps the struct's value: zero for positions and rotations, one for
            // scales. The max pose does not fall back to the default pose, so an item with
            // defaultPos [0, 1, 0] and no maxPos ends at [0, 0, 0].
            item.defaultPos = Vec3(entry, "defaultPos").value_or(item.defaultPos);
            item.defaultRotation = Vec3(entry, "defaultRotation").value_or(item.defaultRotation);
            item.defaultScale = Vec3(entry, "defaultScale").value_or(item.defaultScale);
            item.maxPos = Vec3(entry, "maxPos").value_or(item.maxPos);
            item.maxRotation = Vec3(entry, "maxRotation").value_or(item.maxRotation);
            item.maxScale = Vec3(entry, "maxScale").value_or(item.maxScale);
            l.allLiftItem.keyValuePairs.push_back({key, item});
        }
        l.allLiftItem.OnAfterDeserialize();
    };
}

}  // namespace

void RegisterTruckViewComponents() {
    Engine::RegisterComponentType<Truck>("Truck", ReadTruck);
    Engine::RegisterComponentType<TruckLiftController>("TruckLiftController", ReadLift);
    Engine::RegisterComponentType<TruckClipAnimator>("TruckClipAnimator", [](TruckClipAnimator& a, Engine::PropertyReader& p) {
        const nlohmann::json* raw = p.Raw("clips");
        if (!raw) return;
        if (!raw->is_array()) {
            p.Problem("clips", "expected a list of {\"name\", \"length\"}; skipped");
            return;
        }
        for (const auto& clip : *raw) {
            // Tests presence before type, for the same reason as in KeyedEntries. A whole number
            // is accepted as a length: 2 is stored as 2.0f.
            if (!clip.is_object() || !clip.contains("name") || !clip["name"].is_string() || !clip.contains("length") ||
                !clip["length"].is_number()) {
                p.Problem("clips", "a clip without a name and a length; skipped");
                continue;
            }
            a.clips.emplace_back(clip["name"].get<std::string>(), clip["length"].get<float>());
        }
    });
    Engine::RegisterComponentType<TruckEffectAnimation>("TruckEffectAnimation", [](TruckEffectAnimation& a, Engine::PropertyReader& p) {
        const nlohmann::json* raw = p.Raw("clips");
        if (!raw) return;
        if (!raw->is_array()) {
            p.Problem("clips", "expected a list of clip names; skipped");
            return;
        }
        for (const auto& clip : *raw)
            if (clip.is_string()) a.clips.push_back(clip.get<std::string>());
            else p.Problem("clips", "a clip name that is not a text; skipped");
    });
    Engine::RegisterComponentType<TruckParticleBurst>("TruckParticleBurst", [](TruckParticleBurst& b, Engine::PropertyReader& p) {
        p.Read("startColor", b.startColor);
        p.Read("burstCount", b.burstCount);
    });
    Engine::RegisterComponentType<TruckLightmapData>("TruckLightmapData", [](TruckLightmapData& d, Engine::PropertyReader& p) {
        p.Read("lightmapIndex", d.lightmapIndex);
        // The four numbers are applied together or not at all, so a list of three changes nothing
        // and is reported.
        if (const nlohmann::json* raw = p.Raw("lightmapScaleOffset")) {
            if (raw->is_array() && raw->size() == 4 && std::all_of(raw->begin(), raw->end(), [](const nlohmann::json& v) { return v.is_number(); }))
                d.SetLightmapTillingOffset((*raw)[0].get<float>(), (*raw)[1].get<float>(), (*raw)[2].get<float>(), (*raw)[3].get<float>());
            else
                p.Problem("lightmapScaleOffset", "expected four numbers; skipped");
        }
    });
    Engine::RegisterComponentType<TruckHouse>("TruckHouse", {});
    Engine::RegisterComponentType<TruckMaterial>("TruckMaterial",
                                                 [](TruckMaterial& m, Engine::PropertyReader& p) { p.Read("mat", m.mat); });
    Engine::RegisterComponentType<Example>("Example", {});
}

}  // namespace Tavol::Common
