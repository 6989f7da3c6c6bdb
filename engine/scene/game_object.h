#pragma once
// Game objects and their components: the object tree every scene is made of.
//
// Ownership: a Scene owns its root objects, an object owns its children and
// its components. Refer to objects whose lifetime you do not control through
// Handle<T> (engine/scene/object.h), never a raw pointer kept across frames.
//
// Life-cycle contract (enforced):
// - Awake runs once, when the component first finds its object active in the
//   hierarchy (at AddComponent, or at the object's first activation); OnEnable
//   follows each time the component becomes active-and-enabled, OnDisable each
//   time it stops being so.
// - Activation goes parent first: the object's components in order, then its
//   children in order. Deactivation goes the same way (parent first).
// - Start runs once, in the Update phase of the first frame in which the
//   component is active-and-enabled, before any Update of that frame.
//   A component added or enabled during a pass takes part from the next pass.
// - Destroy only marks. At the end of the frame the flush deactivates the
//   marked object (OnDisable, parent first), then calls OnDestroy children
//   first, then frees it; handles read as gone from then on. A marked object
//   still runs the rest of its frame. OnDestroy runs only for components
//   whose Awake ran.
// - Misuse that would break the tree (a parent cycle, destroying a Transform,
//   building under an object being destroyed) throws UsageError with the fix.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/object.h"
#include "engine/anim/routine.h"
#include "engine/scene/usage_error.h"

namespace Engine {

class App;
class GameObject;
namespace detail {
// A small number for each component class, handed out the first time the
// class is seen (any thread).
int32_t ClassNumber(const std::type_info& type);
}  // namespace detail
class RectTransform;
class Scene;
class Transform;
struct TemplateOrigin;  // engine/scene/prefab.h

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *mOwner; }
    Transform& GetTransform() const;

    // The component's own switch; it is active-and-enabled when this is on and
    // its object is active in the hierarchy.
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return mEnableCalled; }
    // Marked by Destroy (itself or its object); freed at the end of the frame.
    bool IsDestroyed() const;

    template <class T> T* GetComponent() const;

    // The number of its class (detail::ClassNumber), learnt on the first ask.
    int32_t ClassNumber() const {
        if (mClassNumber < 0) mClassNumber = detail::ClassNumber(typeid(*this));
        return mClassNumber;
    }

    // Routines owned by this component: cancelled when it is destroyed or its
    // object becomes inactive in the hierarchy (not when merely disabled).
    // Starting on an inactive object is refused (logged, empty handle).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    // Only GameObject::AddComponent builds components.
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class that does not override these is taken off the frame's lists the
    // first time one of its objects reaches them, so it costs no frame time.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class App;
    friend class GameObject;

    GameObject* mOwner;
    mutable int32_t mClassNumber = -1;
    int32_t mUpdateSlot = -1;      // index in the App's Update list, -1 when not in it
    int32_t mLateUpdateSlot = -1;  // index in the App's LateUpdate list, -1 when not in it
    bool mEnabled = true;
    bool mAwoken = false;
    bool mEnableCalled = false;
    bool mStarted = false;
    bool mDestroyMarked = false;
    bool mBeingDestroyed = false;
    bool mDestroyCalled = false;
};

class GameObject final : public Object {
public:
    // --- Creation
    // A new object: a root of the active scene, or a child of parent.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    GameObject* CreateChild(std::string name);
    ~GameObject() override;

    // --- Identity
    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int Layer() const { return mLayer; }
    void SetLayer(int layer);  // 0..31
    Scene& GetScene() const { return *mScene; }

    // --- Activation
    bool ActiveSelf() const { return mActiveSelf; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);
    // Marked by Destroy (itself or an ancestor); freed at the end of the frame.
    bool IsDestroyed() const;

    // --- Hierarchy
    GameObject* Parent() const { return mParent; }
    size_t ChildCount() const { return mChildren.size(); }
    GameObject* Child(size_t index) const;  // nullptr when out of range
    // nullptr makes it a root of its scene. keepWorld keeps its world
    // position, rotation and scale; otherwise its local values are kept.
    void SetParent(GameObject* parent, bool keepWorld = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
    bool IsChildOf(const GameObject& ancestor) const;  // true for itself as well
    // A child by name, or a descendant by "a/b/c" (each part a child of the
    // one before; inactive objects count). nullptr when any part is missing.
    GameObject* Find(std::string_view path) const;

    // --- Components
    Transform& GetTransform() const { return *mTransform; }
    RectTransform* GetRectTransform() const;  // nullptr for a plain Transform
    // Builds a T on this object. AddComponent<RectTransform>() turns the
    // object's Transform into a RectTransform (keeping its local values).
    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Calls f(T&) for each of its T components, in order, with no list made
    // (the frame's walks); f must not add or remove components.
    template <class T, class F> void ForEachComponent(F&& f) const;
    // Depth first, itself first; inactive objects are skipped unless asked for.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Itself, then its parents.
    template <class T> T* GetComponentInParent() const;
    size_t ComponentCount() const { return mComponents.size(); }

    // --- Template source
    // The template node this object was built from (null for an object made
    // in code); what a copy of it (Engine::Instantiate in prefab.h) builds again.
    const std::shared_ptr<const TemplateOrigin>& Origin() const { return mOrigin; }
    void SetOrigin(std::shared_ptr<const TemplateOrigin> origin) { mOrigin = std::move(origin); }

    // Routines owned by the object itself (see Component::StartRoutine).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);

private:
    friend class App;
    friend class Component;
    friend class RoutineScheduler;
    friend class Scene;
    friend class SceneManager;

    GameObject(std::string name, Scene& scene, GameObject* parent);
    App& GetApp() const;
    void CheckBuildable(const char* what) const;
    GameObject* FindChild(std::string_view name) const;
    RectTransform& UseRectTransform();
    void AttachComponent(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> DetachFromParent();
    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;
    void SetSceneRecursive(Scene& scene);
    void MarkBeingDestroyed();

    // Life-cycle walks (see the contract above).
    static void EnableComponent(Component& component);
    static void DisableComponent(Component& component);
    static void Activate(GameObject& object);
    static void Deactivate(GameObject& object);
    static void CallOnDestroy(GameObject& object);
    static void DestroyNow(GameObject& object);
    static void DestroyComponentNow(Component& component);
    static void MarkForDestroy(GameObject* object);
    static void MarkForDestroy(Component* component);
    static void MoveToPersistentScene(GameObject* object);

    // RAII scope that lets Component() find the object it is built on.
    class Constructing {
    public:
        explicit Constructing(GameObject* owner);
        ~Constructing();
    private:
        GameObject* mPrevious;
    };
    static GameObject*& ConstructingOwner();

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string mName;
    std::string mTag = "Untagged";
    std::shared_ptr<const TemplateOrigin> mOrigin;
    int mLayer = 0;
    Scene* mScene;
    GameObject* mParent;
    Transform* mTransform = nullptr;  // always mComponents[0]
    std::vector<std::unique_ptr<Component>> mComponents;
    std::vector<std::unique_ptr<GameObject>> mChildren;
    int mRoutineCount = 0;  // running routines owned by it or its components
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    bool mDestroyMarked = false;
    bool mBeingDestroyed = false;

    friend void Destroy(GameObject* object);
    friend void Destroy(Component* component);
    friend void DontDestroyOnLoad(GameObject* object);
};

// Marks for destruction at the end of the frame (null does nothing).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Moves a root object into the scene that survives scene switches. A child is
// refused (logged): call it on the root.
void DontDestroyOnLoad(GameObject* object);

// --- Template definitions

template <class T>
T* Component::GetComponent() const {
    return mOwner->GetComponent<T>();
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if constexpr (std::is_same_v<T, RectTransform>) {
        static_assert(sizeof...(Args) == 0, "AddComponent<RectTransform>() takes no arguments");
        return &UseRectTransform();
    } else {
        static_assert(!std::is_base_of_v<Transform, T>,
                      "every object already has its Transform: use GetTransform()");
        CheckBuildable("AddComponent");
        std::unique_ptr<T> component;
        {
            Constructing scope(this);
            component = std::make_unique<T>(std::forward<Args>(args)...);
        }
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
}

namespace detail {
// dynamic_cast<T*> for a component. Whether a component's class is a T never
// changes, so the answer is remembered per class number (the component keeps
// its class's): the frame's many lookups (the renderer and the event system
// ask every object for its canvas, groups, graphics and masks) then cost an
// array read, and a hit on a Component class a static cast.
template <class T>
T* ComponentAs(Component* component) {
    if (!component) return nullptr;
    thread_local std::vector<int8_t> isT;  // by class number: 0 not yet known, 1 a T, 2 not a T
    const auto k = static_cast<size_t>(component->ClassNumber());
    if (k >= isT.size()) isT.resize(k + 1, 0);
    if (isT[k] == 0) isT[k] = dynamic_cast<T*>(component) ? 1 : 2;
    if (isT[k] == 2) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(component);
    else return dynamic_cast<T*>(component);
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : mComponents)
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : mComponents)
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T, class F>
void GameObject::ForEachComponent(F&& f) const {
    for (const auto& c : mComponents)
        if (auto* t = detail::ComponentAs<T>(c.get())) f(*t);
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !mActiveInHierarchy) return;
    for (const auto& c : mComponents) {
        if (auto* t = detail::ComponentAs<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : mChildren) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace Engine

#include "engine/scene/transform.h"  // GetTransform() callers need the full type
