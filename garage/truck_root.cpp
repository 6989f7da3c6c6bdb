/*
 * Builds the garage scene in code and connects it to the manager. Registration gives the scene
 * manager a builder, which creates the root and hangs the workshop's objects under it. Build fills
 * in the root's pointers to the vehicle holder and the camera, and Start hands the root to
 * TruckManager.
 */
#include "garage/truck_root.h"

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_renderer.h"
#include "garage/truck_manager.h"

namespace Tavol::Common {

namespace {

// Makes a new material on each call, so recolouring one slab leaves the others unchanged.
std::shared_ptr<Engine::Material> Coloured(const Engine::Color& color) {
    auto material = std::make_shared<Engine::Material>();
    material->SetColor("_Color", color);
    return material;
}

// The position is relative to the parent, as it is set as the local position.
Engine::GameObject* Slab(Engine::GameObject& parent, const std::string& name, std::shared_ptr<const Engine::Mesh> mesh,
                         const Engine::Color& color, glm::vec3 position) {
    Engine::GameObject* slab = Engine::GameObject::Create(name);
    slab->SetParent(&parent, false);
    slab->GetTransform().SetLocalPosition(position);
    auto* renderer = slab->AddComponent<Engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetMaterial(Coloured(color));
    return slab;
}

}  // namespace

TruckRoot* TruckRoot::Build(Engine::Scene& scene) {
    Engine::GameObject* root = scene.CreateObject(std::string(kRootName));
    auto* truckRoot = root->AddComponent<TruckRoot>();

    Slab(*root, "Floor", Engine::Mesh::Plane(30.0f, 30.0f), Engine::Color{0.42f, 0.44f, 0.48f, 1.0f}, {0, 0, 0});
    // The backdrop's 6 is half its height of 12, which stands a box centred on its own origin on
    // the floor at height 0.
    Slab(*root, "Backdrop", Engine::Mesh::Box({30.0f, 12.0f, 0.2f}), Engine::Color{0.78f, 0.70f, 0.58f, 1.0f},
         {0, 6.0f, 8.0f});

    Engine::GameObject* light = Engine::GameObject::Create("Light");
    light->SetParent(root, false);
    light->GetTransform().SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    light->AddComponent<Engine::Light>();

    Engine::GameObject* carEntity = Engine::GameObject::Create("CarEntity");
    carEntity->SetParent(root, false);
    truckRoot->CarEntity = carEntity;

    Engine::GameObject* cameraObject = Engine::GameObject::Create("TruckCamera");
    cameraObject->SetParent(root, false);
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetBackgroundColor(Engine::Color{0.20f, 0.22f, 0.26f, 1.0f});
    camera->SetFieldOfView(78.0f);
    // After the start-up scene's main camera (and the background and game
    // cameras it stacks, which the garage switches off), before the panels'
    // camera; it clears what the main camera drew.
    camera->SetDepth(1.5f);
    truckRoot->TruckCamera = camera;
    return truckRoot;
}

void TruckRoot::Start() {
    if (TruckManager* manager = TruckManager::Instance()) manager->SetTruckRoot(this);
}

// Build's result can be ignored here, because the root reaches the manager through Start.
void RegisterTruckScene(Engine::SceneManager& scenes) {
    scenes.Register(std::string(TruckRoot::kSceneName), [](Engine::Scene& scene) { TruckRoot::Build(scene); });
}

}  // namespace Tavol::Common
