#pragma once
// Reusable objects instead of fresh allocations on frequent paths (the panel
// manager's search keys and open-panel records).
//
// A pool owns the objects it caches; Allocate hands one out as a unique_ptr
// and Recycle takes it back. An object the pool refuses (full cache) is
// destroyed, so nothing leaks and nothing is owned twice.
//
// SafeObjectPool<T> is the one capped pool per T (12 objects by default),
// reached through Instance from any thread; its cache itself is frame-loop
// only. PoolableObject<T> is a self-pooling base without a cap.
#include <memory>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/singleton.h"

namespace Tavol::Framework {

// ---- factories -------------------------------------------------------------

template <typename T>
class IObjectFactory {
public:
    virtual ~IObjectFactory() = default;
    virtual std::unique_ptr<T> Create() = 0;
};

// A new T through its public parameterless constructor.
template <typename T>
class DefaultObjectFactory final : public IObjectFactory<T> {
public:
    std::unique_ptr<T> Create() override { return std::make_unique<T>(); }
};

// Calls the function given at construction.
template <typename T>
class CustomObjectFactory final : public IObjectFactory<T> {
public:
    explicit CustomObjectFactory(std::function<std::unique_ptr<T>()> factoryMethod)
        : mFactoryMethod(std::move(factoryMethod)) {}
    std::unique_ptr<T> Create() override { return mFactoryMethod ? mFactoryMethod() : nullptr; }

private:
    std::function<std::unique_ptr<T>()> mFactoryMethod;
};

// T's private parameterless constructor; T befriends SingletonCreator (see
// singleton.h). A T without one does not compile.
template <typename T>
class NonPublicObjectFactory final : public IObjectFactory<T> {
public:
    std::unique_ptr<T> Create() override { return SingletonCreator::CreateNonPublicConstructorObject<T>(); }
};

// ---- contracts -------------------------------------------------------------

template <typename T>
class IPool {
public:
    virtual ~IPool() = default;
    virtual std::unique_ptr<T> Allocate() = 0;
    virtual bool Recycle(std::unique_ptr<T> obj) = 0;
};

// Objects a SafeObjectPool caches. IsRecycled is true while the object lies
// in a pool; the pool keeps it up to date.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    // Called when the object goes back into a pool (also when a full pool drops it).
    virtual void OnRecycled() = 0;

    bool IsRecycled() const { return mIsRecycled; }
    void SetIsRecycled(bool recycled) { mIsRecycled = recycled; }

private:
    bool mIsRecycled = false;
};

// A pooled object that sends itself back to its pool. Recycle2Cache ends the
// caller's ownership: it is for objects handed out by a pool (the usual way
// is the RecycleToPool deleter below, which calls it), never for one that
// something else owns.
class IPoolType {
public:
    virtual ~IPoolType() = default;
    virtual void Recycle2Cache() = 0;
};

// ---- Pool<T> ---------------------------------------------------------------

template <typename T>
class Pool : public IPool<T> {
public:
    // Number of cached objects.
    int CurCount() const { return static_cast<int>(mCacheStack.size()); }

    void SetObjectFactory(std::unique_ptr<IObjectFactory<T>> factory) { mFactory = std::move(factory); }
    void SetFactoryMethod(std::function<std::unique_ptr<T>()> factoryMethod) {
        mFactory = std::make_unique<CustomObjectFactory<T>>(std::move(factoryMethod));
    }

    // A cached object, or a new one from the factory when the cache is empty.
    std::unique_ptr<T> Allocate() override {
        if (mCacheStack.empty()) return mFactory ? mFactory->Create() : nullptr;
        std::unique_ptr<T> obj = std::move(mCacheStack.back());
        mCacheStack.pop_back();
        return obj;
    }
    bool Recycle(std::unique_ptr<T> obj) override = 0;

protected:
    std::unique_ptr<IObjectFactory<T>> mFactory;
    std::vector<std::unique_ptr<T>> mCacheStack;  // top is back()
    int mMaxCount = 12;
};

// ---- SafeObjectPool<T> -----------------------------------------------------

template <typename T>
class SafeObjectPool final : public Pool<T>, public ISingleton {
    static_assert(std::is_base_of_v<IPoolable, T>, "SafeObjectPool<T> needs T to derive from IPoolable");

public:
    // The pool of T, made on first use (safe from any thread).
    static SafeObjectPool* Instance() { return SingletonProperty<SafeObjectPool>::Instance(); }
    // Makes Instance forget this pool; the next Instance makes a fresh one.
    static void Dispose() { SingletonProperty<SafeObjectPool>::Dispose(); }

    // Sets the cap, then fills the cache with new objects up to initCount
    // (never above a positive cap).
    void Init(int maxCount, int initCount) {
        SetMaxCacheCount(maxCount);
        if (maxCount > 0 && initCount > maxCount) initCount = maxCount;
        while (this->CurCount() < initCount) Recycle(std::make_unique<T>());
    }

    // The cap; 0 or less means none. Lowering it below the cached count drops the surplus.
    int MaxCacheCount() const { return this->mMaxCount; }
    void SetMaxCacheCount(int value) {
        this->mMaxCount = value;
        if (value > 0) {
            while (this->CurCount() > value) this->mCacheStack.pop_back();
        }
    }

    std::unique_ptr<T> Allocate() override {
        std::unique_ptr<T> obj = Pool<T>::Allocate();
        if (obj) obj->SetIsRecycled(false);
        return obj;
    }

    // False for a null or already recycled object, and for a full pool (which
    // still calls OnRecycled). A refused object is destroyed.
    bool Recycle(std::unique_ptr<T> obj) override {
        if (!obj || obj->IsRecycled()) return false;
        if (this->mMaxCount > 0 && this->CurCount() >= this->mMaxCount) {
            obj->OnRecycled();
            return false;
        }
        obj->SetIsRecycled(true);
        obj->OnRecycled();
        this->mCacheStack.push_back(std::move(obj));
        return true;
    }

    void OnSingletonInit() override {}

private:
    friend class SingletonCreator;
    SafeObjectPool() { this->mFactory = std::make_unique<DefaultObjectFactory<T>>(); }
};

// ---- Self-recycling records over SafeObjectPool<T> -------------------------

// The deleter of a pooled record: it sends the record back instead of
// deleting it.
struct RecycleToPool {
    void operator()(IPoolType* obj) const {
        if (obj) obj->Recycle2Cache();
    }
};

// Base of a record that lives in SafeObjectPool<T> (T derives from
// PooledRecord<T>). Allocate hands one out with the RecycleToPool deleter, so
// dropping the pointer returns the record to its pool; a full pool deletes it.
template <typename T>
class PooledRecord : public IPoolable, public IPoolType {
public:
    using Ptr = std::unique_ptr<T, RecycleToPool>;

    static Ptr Allocate() {
        SafeObjectPool<T>* pool = SafeObjectPool<T>::Instance();
        WatchExit();  // made after the pool, so it goes before the pool at exit
        return Ptr(pool->Allocate().release());
    }

    void Recycle2Cache() override {
        if (IsRecycled()) return;  // already cached: the pool owns it
        std::unique_ptr<T> self(static_cast<T*>(this));
        // A record a static holder lets go at exit, after the pool went: freed.
        if (PoolGone()) return;
        SafeObjectPool<T>::Instance()->Recycle(std::move(self));
    }

private:
    static bool& PoolGone() {
        static bool gone = false;
        return gone;
    }
    struct ExitWatch {
        ~ExitWatch() { PoolGone() = true; }
    };
    static void WatchExit() { static ExitWatch watch; }
};

// ---- PoolableObject<T> -----------------------------------------------------

// Self-pooling base without a cap: T derives from PoolableObject<T>.
template <typename T>
class PoolableObject {
public:
    virtual ~PoolableObject() = default;

    // A recycled instance, or a new one.
    static std::unique_ptr<T> Allocate() {
        std::unique_ptr<T> obj;
        if (Stack().empty()) {
            obj = std::make_unique<T>();
        } else {
            obj = std::move(Stack().back());
            Stack().pop_back();
        }
        static_cast<PoolableObject&>(*obj).mInPool = false;
        return obj;
    }

    // Sends the object back: OnRecycle runs, then it is cached.
    static void Recycle2Cache(std::unique_ptr<T> obj) {
        if (!obj) return;
        PoolableObject& base = *obj;  // the hook may be protected in T
        base.OnRecycle();
        base.mInPool = true;
        Stack().push_back(std::move(obj));
    }

    bool InPool() const { return mInPool; }

protected:
    virtual void OnRecycle() {}

private:
    static std::vector<std::unique_ptr<T>>& Stack() {
        static std::vector<std::unique_ptr<T>> stack = [] {
            std::vector<std::unique_ptr<T>> s;
            s.reserve(10);
            return s;
        }();
        return stack;
    }

    bool mInPool = false;
};

}  // namespace Tavol::Framework
