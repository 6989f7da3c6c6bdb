#pragma once
// Identity for everything that lives in the object tree (game objects and
// components), and the weak handles that refer to them.
//
// Every Object takes a slot in one global table; its id is the slot index plus
// the slot's generation. When the object is freed the generation moves on, so
// a Handle taken earlier reads as gone even after the memory is reused. A
// callback that can outlive its object (tween, timer, web reply) keeps a
// Handle and checks it, never a raw pointer. Handles are for the frame-loop
// thread only.
#include <cstddef>
#include <cstdint>

namespace Engine {

struct ObjectId {
    uint32_t index = 0;       // 0 is never used: the empty id
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return mId; }

protected:
    Object();

private:
    ObjectId mId;
};

// The live object with this id, or nullptr once it has been freed.
Object* ResolveObject(ObjectId id);
// How many objects are alive right now (tests use it to spot leaks).
size_t LiveObjectCount();

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : mId(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}  // NOLINT: implicit by design

    // The object, or nullptr when it was never set or has been freed.
    T* Get() const { return static_cast<T*>(ResolveObject(mId)); }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    ObjectId Id() const { return mId; }
    void Reset() { mId = {}; }
    bool operator==(const Handle& other) const { return mId == other.mId; }

private:
    ObjectId mId;
};

}  // namespace Engine
