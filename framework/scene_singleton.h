#pragma once
// Singletons that are components on a scene object: the timer manager, the
// work queue, the loaders, the ad and analytics wrappers, the camera
// controller. Instance finds a live one in the loaded scenes or builds a
// scene object for it; the object it builds survives scene switches.
//
//   SceneSingleton<T>            base class: T derives from it (and so from Component)
//   SceneSingletonProperty<T>    accessor for a component that has another base
//   ReplaceableSceneSingleton<T> base class that keeps the newest of several
//
// A destroyed component counts as missing from the moment Destroy marks it,
// so the next Instance makes a fresh one. Give a class a fixed place in the
// hierarchy with a static member:
//
//     static constexpr SceneSingletonPathAttribute kSceneSingletonPath{"Managers/Audio"};
//
// Frame-loop only; an App must be running.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/app.h"
#include "engine/platform/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/subscription.h"
#include "engine/platform/time.h"
#include "framework/singleton.h"

namespace Tavol::Framework {

// The "/"-separated path of scene objects that is to carry the component.
struct SceneSingletonPathAttribute {
    const char* PathInHierarchy;
};

namespace SceneSingletonDetail {

// T's class name without namespaces ("TimerManagerDriver").
std::string ShortTypeName(const std::type_info& type);

template <typename T>
bool IsLive(const T* component) {
    return component && !component->IsDestroyed();
}

// Every live, active component of type T in the loaded scenes, active scene first.
template <typename T>
std::vector<T*> FindAll() {
    std::vector<T*> found;
    Engine::App* app = Engine::App::TryCurrent();
    if (!app) return found;
    for (Engine::Scene* scene : app->Scenes().LoadedScenes()) {
        for (Engine::GameObject* root : scene->Roots()) {
            for (T* component : root->GetComponentsInChildren<T>(false)) {
                if (IsLive(component)) found.push_back(component);
            }
        }
    }
    return found;
}

template <typename T>
T* FindFirst() {
    std::vector<T*> all = FindAll<T>();
    return all.empty() ? nullptr : all.front();
}

template <typename T>
T* Held(const Engine::Handle<T>& handle) {
    T* component = handle.Get();
    return IsLive(component) ? component : nullptr;
}

}  // namespace SceneSingletonDetail

// ---- the creator's scene side ----------------------------------------------------

// Finds the object at path, building what is missing when build is set (the
// first object built is kept across scene switches when dontDestroy is set).
// The first part is any active object of that name in the loaded scenes, each
// later part a child of the one before (inactive children count). An empty
// path, or a missing part without build, gives nullptr.
Engine::GameObject* FindSceneObject(std::string_view path, bool build, bool dontDestroy);
Engine::GameObject* FindSceneObject(Engine::GameObject* root, const std::vector<std::string>& parts, size_t index,
                                    bool build, bool dontDestroy);

// Adds a T to the object at path (built when missing); when there is no such
// object, to a new object named "Singleton of " + T's name.
template <typename T>
T* CreateComponentOnSceneObject(std::string_view path, bool dontDestroy) {
    Engine::GameObject* object = FindSceneObject(path, true, dontDestroy);
    if (!object) {
        object = Engine::GameObject::Create("Singleton of " + SceneSingletonDetail::ShortTypeName(typeid(T)));
        if (dontDestroy) Engine::DontDestroyOnLoad(object);
    }
    return object->AddComponent<T>();
}

template <typename T>
T* SingletonCreator::CreateSceneSingleton() {
    T* instance = SceneSingletonDetail::FindFirst<T>();
    if (!instance) {
        if constexpr (requires { T::kSceneSingletonPath.PathInHierarchy; }) {
            const char* path = T::kSceneSingletonPath.PathInHierarchy;
            instance = CreateComponentOnSceneObject<T>(path ? path : "", true);
        }
    }
    if (!instance) {
        Engine::GameObject* object = Engine::GameObject::Create(SceneSingletonDetail::ShortTypeName(typeid(T)));
        Engine::DontDestroyOnLoad(object);
        instance = object->AddComponent<T>();
    }
    instance->OnSingletonInit();
    return instance;
}

// ---- SceneSingleton<T> -------------------------------------------------------------

template <typename T>
class SceneSingleton : public Engine::Component, public ISingleton {
public:
    // The held instance, or a new one when it is missing (never made, or destroyed).
    static T* Instance() {
        T* held = SceneSingletonDetail::Held(mInstance);
        if (!held) {
            held = SingletonCreator::CreateSceneSingleton<T>();
            mInstance = Engine::Handle<T>(held);
        }
        return held;
    }
    static bool IsApplicationQuit() { return sApplicationIsQuitting; }

    void OnSingletonInit() override {}
    // Destroys the instance's scene object.
    virtual void Dispose() {
        if (T* held = SceneSingletonDetail::Held(mInstance)) Engine::Destroy(&held->GetGameObject());
    }

protected:
    SceneSingleton() : mQuitSubscription(Engine::Application::OnQuit([this] { OnApplicationQuit(); })) {}

    // Quit hook: sets the quitting flag, destroys the held instance's object and forgets it.
    virtual void OnApplicationQuit() {
        sApplicationIsQuitting = true;
        if (T* held = SceneSingletonDetail::Held(mInstance)) {
            Engine::Destroy(&held->GetGameObject());
            mInstance.Reset();
        }
    }
    // Destroy hook: forgets the instance when it is this one. Overrides call it.
    void OnDestroy() override {
        if (mInstance.Id() == Id()) mInstance.Reset();
    }

private:
    static inline Engine::Handle<T> mInstance;
    static inline bool sApplicationIsQuitting = false;
    Engine::Subscription mQuitSubscription;
};

// ---- SceneSingletonProperty<T> -------------------------------------------------------

template <typename T>
class SceneSingletonProperty {
public:
    SceneSingletonProperty() = delete;

    static T* Instance() {
        T* held = SceneSingletonDetail::Held(mInstance);
        if (!held) {
            held = SingletonCreator::CreateSceneSingleton<T>();
            mInstance = Engine::Handle<T>(held);
        }
        return held;
    }
    // Destroys the instance's scene object and forgets it.
    static void Dispose() {
        if (T* held = SceneSingletonDetail::Held(mInstance)) Engine::Destroy(&held->GetGameObject());
        mInstance.Reset();
    }

private:
    static inline Engine::Handle<T> mInstance;
};

// ---- ReplaceableSceneSingleton<T> ------------------------------------------------------

// Keeps the newest of several: a new T destroys the scene objects of older
// ones. Subclasses that override Awake call this one first.
template <typename T>
class ReplaceableSceneSingleton : public Engine::Component {
public:
    static T* Instance() {
        T* held = SceneSingletonDetail::Held(mInstance);
        if (!held) {
            held = SceneSingletonDetail::FindFirst<T>();
            if (!held) held = Engine::GameObject::Create(SceneSingletonDetail::ShortTypeName(typeid(T)))->AddComponent<T>();
            mInstance = Engine::Handle<T>(held);
        }
        return held;
    }

    // Engine game time, in seconds, at this component's creation.
    float InitializationTime = 0.0f;

protected:
    // Creation hook.
    void Awake() override {
        InitializationTime = static_cast<float>(Engine::Time::GameTime());
        if (!GetGameObject().Parent()) Engine::DontDestroyOnLoad(&GetGameObject());
        for (T* other : SceneSingletonDetail::FindAll<T>()) {
            if (other != this && other->InitializationTime < InitializationTime) {
                Engine::Destroy(&other->GetGameObject());
            }
        }
        if (!SceneSingletonDetail::Held(mInstance)) mInstance = Engine::Handle<T>(static_cast<T*>(this));
    }

private:
    static inline Engine::Handle<T> mInstance;
};

}  // namespace Tavol::Framework
