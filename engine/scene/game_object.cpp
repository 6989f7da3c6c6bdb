/*
 * Keeps the tree of objects and their components and makes their life cycle calls, except Start,
 * which is only queued for the App. A parent's child list or the scene's root list owns each
 * object, so moving one carries its unique_ptr from list to list. Callbacks may toggle, move or
 * destroy what is being walked; the walks therefore go over handles, and flags that record a call
 * are set before it is made. Destroy only marks and queues, and the App's flush does the rest
 * through DestroyNow and DestroyComponentNow.
 */
#include "engine/scene/game_object.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/app.h"
#include "engine/platform/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/internal/routine_scheduler.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace Engine {
namespace {

// Snapshots for walks whose callbacks may change the lists being walked.
// Activation and deactivation take two of them per object, so the usual few
// entries stay on the stack and only a long list allocates.
template <class T>
class Snapshot {
public:
    // Takes handles and not pointers, so an entry freed by a callback reads as null in the rest of
    // the walk. Entries added after the snapshot are not in it.
    template <class Owned>
    explicit Snapshot(const std::vector<std::unique_ptr<Owned>>& list) : mSize(list.size()) {
        // Eight entries still fit inline; the ninth sends the whole list to the vector, and
        // begin() makes the same choice from mSize.
        if (mSize <= kInline) {
            for (size_t i = 0; i < mSize; ++i) mInline[i] = Handle<T>(list[i].get());
            return;
        }
        mSpill.reserve(mSize);
        for (const auto& entry : list) mSpill.emplace_back(entry.get());
    }
    const Handle<T>* begin() const { return mSize > kInline ? mSpill.data() : mInline.data(); }
    const Handle<T>* end() const { return begin() + mSize; }

private:
    static constexpr size_t kInline = 8;
    size_t mSize;
    std::array<Handle<T>, kInline> mInline{};
    std::vector<Handle<T>> mSpill;
};

Snapshot<Component> ComponentSnapshot(const std::vector<std::unique_ptr<Component>>& list) {
    return Snapshot<Component>(list);
}

Snapshot<GameObject> ChildSnapshot(const std::vector<std::unique_ptr<GameObject>>& list) {
    return Snapshot<GameObject>(list);
}

}  // namespace

// --- Component

int32_t detail::ClassNumber(const std::type_info& type) {
    // Each thread remembers the numbers it was given by the type's address
    // (a cheap key); the shared table hands them out by the type itself
    // (one class may have more than one type_info across shared libraries).
    thread_local std::unordered_map<const std::type_info*, int32_t> given;
    if (const auto it = given.find(&type); it != given.end()) return it->second;
    static std::mutex lock;
    static std::unordered_map<std::type_index, int32_t> numbers;
    int32_t number = 0;
    {
        std::lock_guard guard(lock);
        // The size is read before the insertion, so the first class gets 0, the next 1, and a
        // known class keeps its number. The numbers have no gaps, which suits the App's use of
        // them as vector indices.
        number = numbers.try_emplace(std::type_index(type), static_cast<int32_t>(numbers.size())).first->second;
    }
    given.emplace(&type, number);
    return number;
}

// The owner comes through a per-thread slot and not a parameter, so component classes need no
// constructor argument for it. The slot has to be filled by a Constructing scope first.
Component::Component() : mOwner(GameObject::ConstructingOwner()) {
    if (!mOwner) FailUsage("a component was built outside an object; use GameObject::AddComponent<T>()");
    GameObject::ConstructingOwner() = nullptr;  // members built by the constructor are not ours
}

Component::~Component() {
    // The App's lists hold raw pointers, so the component must leave them before its memory goes.
    // The slots tell whether it is in either list.
    if (mUpdateSlot >= 0 || mLateUpdateSlot >= 0) mOwner->GetApp().UnregisterBehaviour(this);
}

// Reached when a class has no Update of its own. An override must not call it, since that would
// take the whole class out of the pass.
void Component::Update() { mOwner->GetApp().NoFrameCall(this, App::FrameCall::Update); }
void Component::LateUpdate() { mOwner->GetApp().NoFrameCall(this, App::FrameCall::LateUpdate); }

Transform& Component::GetTransform() const { return mOwner->GetTransform(); }

// True from the moment Destroy marks the component or an object above it, although the memory
// stays until the flush.
bool Component::IsDestroyed() const { return mDestroyMarked || mBeingDestroyed || mOwner->IsDestroyed(); }

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    // Before Awake only the flag is stored, and the first activation reads it. During destruction
    // the change makes no more calls.
    if (!mAwoken || mBeingDestroyed) return;
    // mEnableCalled tells whether OnEnable was made without its OnDisable yet, which keeps the two
    // calls in pairs whatever order the flags change in.
    if (enabled && mOwner->mActiveInHierarchy && !mEnableCalled) {
        GameObject::EnableComponent(*this);
    } else if (!enabled && mEnableCalled) {
        GameObject::DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!mOwner->mActiveInHierarchy || mBeingDestroyed) {
        LogError("StartRoutine on '" + mOwner->Name() +
                 "' refused: the object is inactive; activate it before starting routines");
        return {};
    }
    return mOwner->GetApp().Routines().Start(std::move(routine), this, mOwner);
}

void Component::StopRoutine(RoutineHandle handle) { mOwner->GetApp().Routines().Stop(handle); }

void Component::StopAllRoutines() { mOwner->GetApp().Routines().CancelOwnedByComponent(*this); }

// --- GameObject: construction

GameObject*& GameObject::ConstructingOwner() {
    thread_local GameObject* owner = nullptr;
    return owner;
}

// Keeps the previous owner and puts it back at the end, so a constructor that itself builds an
// object or component does not upset the one around it.
GameObject::Constructing::Constructing(GameObject* owner) : mPrevious(ConstructingOwner()) {
    ConstructingOwner() = owner;
}

GameObject::Constructing::~Constructing() { ConstructingOwner() = mPrevious; }

GameObject::GameObject(std::string name, Scene& scene, GameObject* parent)
    : mName(std::move(name)), mScene(&scene), mParent(parent) {
    mActiveInHierarchy = parent ? parent->mActiveInHierarchy : true;
    std::unique_ptr<Transform> transform;
    {
        Constructing scope(this);
        transform = std::make_unique<Transform>();
    }
    mTransform = transform.get();
    // The Transform is entry 0, which UseRectTransform relies on. It goes in directly and not
    // through AttachComponent, so the App never lists it for updates and it gets no Awake.
    mComponents.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, so no child ever sees a half-freed parent.
    mChildren.clear();
    // Cleared here in the body, while mScene is still usable: a component's destructor reaches the
    // App through its owner.
    mComponents.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // A child joins its parent's scene, whichever scene is active; only a root goes to the active
    // one.
    if (parent) return parent->CreateChild(std::move(name));
    return App::Current().Scenes().ActiveScene().CreateObject(std::move(name));
}

GameObject* GameObject::CreateChild(std::string name) {
    CheckBuildable("CreateChild");
    mChildren.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), *mScene, this)));
    mTransform->ChildrenChanged();
    return mChildren.back().get();
}

App& GameObject::GetApp() const { return mScene->GetApp(); }

void GameObject::CheckBuildable(const char* what) const {
    if (mBeingDestroyed)
        FailUsage(std::string(what) + " on '" + mName +
                  "' while it is being destroyed; build on another object, or before destroying it");
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        FailUsage("SetLayer(" + std::to_string(layer) + ") on '" + mName + "': layers are 0 to 31");
    mLayer = layer;
}

bool GameObject::IsDestroyed() const {
    // Looks up through the parents because Destroy marks just the object it was given: a child of
    // a marked object counts as destroyed with no mark of its own.
    for (const GameObject* o = this; o; o = o->mParent)
        if (o->mDestroyMarked || o->mBeingDestroyed) return true;
    return false;
}

// --- Hierarchy

GameObject* GameObject::Child(size_t index) const {
    return index < mChildren.size() ? mChildren[index].get() : nullptr;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() const {
    return mParent ? mParent->mChildren : mScene->mRoots;
}

int GameObject::SiblingIndex() const {
    const auto& list = SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int from = SiblingIndex();
    const int last = static_cast<int>(list.size()) - 1;
    const int to = std::clamp(index, 0, last);
    if (from < 0 || from == to) return;
    std::unique_ptr<GameObject> self = std::move(list[from]);
    list.erase(list.begin() + from);
    // The target index counts with the object already taken out: moving A to 2 in [A, B, C, D]
    // leaves [B, C, D] and then gives [B, C, A, D], with A at index 2.
    list.insert(list.begin() + to, std::move(self));
    if (mParent) mParent->mTransform->ChildrenChanged();
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (o == &ancestor) return true;
    return false;
}

// Hands ownership to the caller, who must put the object in another list or let it be freed.
// mParent still names the old parent afterwards.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto& list = SiblingList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            // Moved out before the erase, which would otherwise free this object in the middle of
            // its own method.
            std::unique_ptr<GameObject> self = std::move(*it);
            list.erase(it);
            if (mParent) mParent->mTransform->ChildrenChanged();
            return self;
        }
    }
    return nullptr;
}

void GameObject::SetSceneRecursive(Scene& scene) {
    mScene = &scene;
    for (auto& child : mChildren) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == mParent) return;
    CheckBuildable("SetParent");
    if (parent) {
        parent->CheckBuildable("SetParent (as the new parent)");
        // IsChildOf counts an object as its own child, so this also refuses making an object its
        // own parent. Either case would cut the subtree off in a loop that owns itself.
        if (parent->IsChildOf(*this))
            FailUsage("SetParent would put '" + mName + "' under its own descendant '" + parent->mName +
                      "'; detach that one first");
        if (&parent->GetApp() != &GetApp()) FailUsage("SetParent across two Apps; objects belong to one App");
    }
    // Read while the old parent is still in place, since the world matrix depends on it.
    const glm::mat4 world = mTransform->LocalToWorldMatrix();
    const bool wasActive = mActiveInHierarchy;
    std::unique_ptr<GameObject> self = DetachFromParent();
    mParent = parent;
    if (parent) {
        SetSceneRecursive(*parent->mScene);
        parent->mChildren.push_back(std::move(self));
    } else {
        // Without a new parent the object becomes a root of the scene it is already in.
        mScene->mRoots.push_back(std::move(self));
    }
    mTransform->ParentChanged();
    if (keepWorld) mTransform->SetFromWorldMatrix(world);
    // An object that is itself on but moves under an inactive parent gets deactivated, and the
    // other way round. When the state does not change, no callbacks run.
    const bool nowActive = mActiveSelf && (!mParent || mParent->mActiveInHierarchy);
    if (nowActive && !wasActive) Activate(*this);
    if (!nowActive && wasActive) Deactivate(*this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : mChildren)
        if (child->mName == name) return child.get();
    return nullptr;
}

// Walks one name per step: "a/b" looks for "a" among the children, then "b" among the children of
// "a". Inactive objects are found too, and of siblings with the same name the first one wins. A
// trailing slash asks for a child with an empty name.
GameObject* GameObject::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const GameObject* current = this;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        current = current->FindChild(part);
        if (!current || slash == std::string_view::npos) return const_cast<GameObject*>(current);
        start = slash + 1;
    }
}

// --- Components

RectTransform* GameObject::GetRectTransform() const { return mTransform ? mTransform->AsRectTransform() : nullptr; }

RectTransform& GameObject::UseRectTransform() {
    if (RectTransform* rect = GetRectTransform()) return *rect;
    CheckBuildable("AddComponent<RectTransform>");
    std::unique_ptr<RectTransform> rect;
    {
        Constructing scope(this);
        rect = std::make_unique<RectTransform>();
    }
    rect->SetLocalRotation(mTransform->LocalRotation());
    rect->SetLocalScale(mTransform->LocalScale());
    // Copied out now because the old Transform is freed a few lines below.
    const glm::vec3 position = mTransform->LocalPosition();
    RectTransform* raw = rect.get();
    // Takes over entry 0, so the Transform remains the first component.
    mComponents[0] = std::move(rect);  // the plain Transform is freed; its handles read as gone
    mTransform = raw;
    // The children now stand in a rectangle: what they kept is out of date.
    mTransform->ParentChanged();
    raw->SetLocalPosition(position);
    return *raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    mComponents.push_back(std::move(component));
    // Registered even on an inactive object; the update passes skip it until it has been enabled
    // and started.
    GetApp().RegisterBehaviour(c);
    if (!mActiveInHierarchy) return;  // Awake waits for the first activation
    Handle<Component> alive(c);
    // Set before the call, so that an Awake which switches its object off and on does not get a
    // second Awake from Activate.
    c->mAwoken = true;
    c->Awake();
    // Awake may have destroyed the component, disabled it, or already enabled it through
    // SetEnabled, so each of these is looked at again.
    if (alive && c->mEnabled && !c->mEnableCalled && mActiveInHierarchy && !c->mBeingDestroyed)
        EnableComponent(*c);
}

RoutineHandle GameObject::StartRoutine(Routine routine) {
    if (!mActiveInHierarchy || mBeingDestroyed) {
        LogError("StartRoutine on '" + mName + "' refused: the object is inactive; activate it before starting routines");
        return {};
    }
    return GetApp().Routines().Start(std::move(routine), this, this);
}

void GameObject::StopRoutine(RoutineHandle handle) { GetApp().Routines().Stop(handle); }

// --- Life cycle

void GameObject::EnableComponent(Component& c) {
    c.mEnableCalled = true;
    if (!c.mStarted) c.mOwner->GetApp().QueueStart(&c);
    c.OnEnable();
}

void GameObject::DisableComponent(Component& c) {
    c.mEnableCalled = false;
    c.OnDisable();
}

// mActiveSelf is the object's own wish, while mActiveInHierarchy also needs the parents to be on.
// Under an inactive parent only the wish is stored, and activating the parent applies it later.
void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    if (active && mBeingDestroyed) {
        LogWarning("SetActive(true) on '" + mName + "' while it is being destroyed is ignored");
        return;
    }
    mActiveSelf = active;
    const bool nowActive = active && (!mParent || mParent->mActiveInHierarchy);
    if (nowActive && !mActiveInHierarchy) Activate(*this);
    if (!nowActive && mActiveInHierarchy) Deactivate(*this);
}

// The object's own components come first and then its children, so a child's Awake finds the
// parent's components awake unless a callback stepped in.
void GameObject::Activate(GameObject& object) {
    object.mActiveInHierarchy = true;
    for (const Handle<Component>& h : ComponentSnapshot(object.mComponents)) {
        Component* c = h.Get();
        if (!c || c == object.mTransform || c->mBeingDestroyed) continue;  // a Transform has no life cycle
        if (!object.mActiveInHierarchy) return;  // a callback turned it off again
        if (!c->mAwoken) {
            c->mAwoken = true;
            c->Awake();
            if (!h || !object.mActiveInHierarchy) continue;
        }
        if (c->mEnabled && !c->mEnableCalled) EnableComponent(*c);
    }
    for (const Handle<GameObject>& h : ChildSnapshot(object.mChildren)) {
        GameObject* child = h.Get();
        if (!object.mActiveInHierarchy) return;
        // A callback may have moved the child elsewhere, switched it off or activated it already;
        // those are left alone.
        if (child && child->mParent == &object && child->mActiveSelf && !child->mActiveInHierarchy)
            Activate(*child);
    }
}

void GameObject::Deactivate(GameObject& object) {
    // Cleared before the callbacks, so a StartRoutine from OnDisable is refused. The children keep
    // their mActiveSelf, and a later activation brings back just those that were on.
    object.mActiveInHierarchy = false;
    if (object.mRoutineCount > 0) object.GetApp().Routines().CancelOwnedByObject(object);
    for (const Handle<Component>& h : ComponentSnapshot(object.mComponents)) {
        Component* c = h.Get();
        if (object.mActiveInHierarchy) return;  // a callback turned it on again
        // Only a component that had its OnEnable gets OnDisable; one that was disabled stays
        // silent.
        if (c && c->mEnableCalled) DisableComponent(*c);
    }
    for (const Handle<GameObject>& h : ChildSnapshot(object.mChildren)) {
        GameObject* child = h.Get();
        if (object.mActiveInHierarchy) return;
        if (child && child->mParent == &object && child->mActiveInHierarchy) Deactivate(*child);
    }
}

// Marks the whole subtree before any callback runs, so that none of them can add children or
// enable components in a tree that is going away.
void GameObject::MarkBeingDestroyed() {
    mBeingDestroyed = true;
    for (auto& c : mComponents) c->mBeingDestroyed = true;
    for (auto& child : mChildren) child->MarkBeingDestroyed();
}

// Children are told before their parent, so a parent's OnDestroy comes after theirs. Components
// that never woke get no OnDestroy.
void GameObject::CallOnDestroy(GameObject& object) {
    for (const Handle<GameObject>& h : ChildSnapshot(object.mChildren))
        if (GameObject* child = h.Get()) CallOnDestroy(*child);
    for (const Handle<Component>& h : ComponentSnapshot(object.mComponents)) {
        Component* c = h.Get();
        if (c && c->mAwoken && !c->mDestroyCalled) {
            c->mDestroyCalled = true;
            c->OnDestroy();
        }
    }
}

// The order is mark, OnDisable through the whole subtree, OnDestroy through the whole subtree,
// then free. A second call on the same object returns at the first line.
void GameObject::DestroyNow(GameObject& object) {
    if (object.mBeingDestroyed) return;
    Handle<GameObject> alive(&object);
    object.MarkBeingDestroyed();
    if (object.mActiveInHierarchy) Deactivate(object);
    if (alive) CallOnDestroy(object);
    if (!alive) return;
    if (object.mRoutineCount > 0) object.GetApp().Routines().CancelOwnedByObject(object);
    // Taken out of the list before it is freed, so code run by the destructors does not find it
    // among its siblings.
    std::unique_ptr<GameObject> owned = object.DetachFromParent();
    owned.reset();
}

void GameObject::DestroyComponentNow(Component& c) {
    if (c.mBeingDestroyed) return;
    Handle<Component> alive(&c);
    c.mBeingDestroyed = true;
    if (c.mEnableCalled) DisableComponent(c);
    if (alive && c.mAwoken && !c.mDestroyCalled) {
        c.mDestroyCalled = true;
        c.OnDestroy();
    }
    if (!alive) return;
    // Fetched while the component still exists, as the rest works on the owner's list.
    GameObject& owner = *c.mOwner;
    owner.GetApp().Routines().CancelOwnedByComponent(c);
    auto& list = owner.mComponents;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            return;  // owned frees it here
        }
    }
}

void GameObject::MarkForDestroy(GameObject* object) {
    // Null and repeated calls do nothing, so the same object is queued only once.
    if (!object || object->mDestroyMarked || object->mBeingDestroyed) return;
    object->mDestroyMarked = true;
    object->GetApp().QueueDestroy(object);
}

void GameObject::MarkForDestroy(Component* component) {
    if (!component || component->mDestroyMarked || component->mBeingDestroyed) return;
    if (dynamic_cast<Transform*>(component))
        FailUsage("Destroy of the Transform of '" + component->GetGameObject().Name() +
                  "': a Transform lives as long as its object; destroy the GameObject instead");
    component->mDestroyMarked = true;
    component->GetGameObject().GetApp().QueueDestroy(component);
}

void GameObject::MoveToPersistentScene(GameObject* object) {
    if (!object) return;
    if (object->mParent) {
        LogError("DontDestroyOnLoad('" + object->mName +
                 "') refused: it is not a root; call it on its root object or SetParent(nullptr) first");
        return;
    }
    Scene& persistent = object->GetApp().Scenes().PersistentScene();
    // Already there, so the object keeps its place among the roots.
    if (object->mScene == &persistent) return;
    std::unique_ptr<GameObject> self = object->DetachFromParent();
    // The root stays a root, so its transform and active state need no update; only the scene
    // pointers of the subtree change.
    object->SetSceneRecursive(persistent);
    persistent.mRoots.push_back(std::move(self));
}

void Destroy(GameObject* object) { GameObject::MarkForDestroy(object); }
void Destroy(Component* component) { GameObject::MarkForDestroy(component); }
void DontDestroyOnLoad(GameObject* object) { GameObject::MoveToPersistentScene(object); }

}  // namespace Engine
