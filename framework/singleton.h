#pragma once
// Single instances of the game's plain services, reached through a static
// Instance and created on first use.
//
// Singleton<T> is the base for plain objects (the server client, the config
// utility, ...); SingletonProperty<T> is the accessor for classes that derive
// from something else (the object pools) and is safe to use from any thread.
// Components that live on a scene object use scene_singleton.h instead.
//
// Creating goes through SingletonCreator, which calls the class's parameterless
// constructor. Make that constructor private and befriend the creator:
//
//     class ServerClient : public Singleton<ServerClient> {
//         friend class Tavol::Framework::SingletonCreator;
//         ServerClient() = default;
//     };
//
// A class without a parameterless constructor the creator can reach does not
// compile (the error names CreateNonPublicConstructorObject).
//
// Lifetime: an instance the creator made lives until the end of the run.
// Forgetting it (the quit and destroy hooks, Dispose) only stops Instance from
// answering it, so a pointer another thread or a running member function still
// holds never dangles; the next Instance makes a fresh one where allowed.
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {
class Component;
}

namespace Tavol::Framework {

class ISingleton {
public:
    virtual ~ISingleton() = default;
    // Called once, right after the creator has made the instance.
    virtual void OnSingletonInit() = 0;
};

// Keeps every instance the creator made alive until the end of the run.
template <typename T>
class SingletonStore {
public:
    // Takes ownership and answers the raw pointer.
    static T* Keep(std::unique_ptr<T> instance) {
        std::lock_guard lock(Mutex());
        T* raw = instance.get();
        Owned().push_back(std::move(instance));
        return raw;
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::unique_ptr<T>>& Owned() {
        static std::vector<std::unique_ptr<T>> owned;
        return owned;
    }
};

class SingletonCreator {
public:
    // A plain object made with its parameterless constructor, after which
    // OnSingletonInit runs. A component type is made on a scene object
    // instead (CreateSceneSingleton, scene_singleton.h) and is owned there.
    template <typename T>
    static auto CreateSingleton() {
        if constexpr (std::is_base_of_v<Engine::Component, T>) {
            return CreateSceneSingleton<T>();
        } else {
            std::unique_ptr<T> instance = CreateNonPublicConstructorObject<T>();
            instance->OnSingletonInit();
            return instance;
        }
    }

    // Invokes T's parameterless constructor, which may be private when T
    // befriends SingletonCreator.
    template <typename T>
    static std::unique_ptr<T> CreateNonPublicConstructorObject() {
        static_assert(requires { new T(); },
                      "Non-Public Constructor() not found! Give the class a parameterless constructor "
                      "and declare 'friend class Tavol::Framework::SingletonCreator;'");
        return std::unique_ptr<T>(new T());
    }

    // Defined in scene_singleton.h.
    template <typename T>
    static T* CreateSceneSingleton();
};

// Base of plain singletons: T derives from Singleton<T>.
template <typename T>
class Singleton : public ISingleton {
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // Creates the instance on first use; nullptr once the quit hook has run.
    // Frame-loop thread only.
    static T* Instance() {
        if (!mInstance && !sApplicationIsQuitting) {
            mInstance = SingletonStore<T>::Keep(SingletonCreator::CreateSingleton<T>());
        }
        return sApplicationIsQuitting ? nullptr : mInstance;
    }
    static bool IsApplicationQuit() { return sApplicationIsQuitting; }

    void OnSingletonInit() override {}
    // Quit hook: blocks creation from now on and forgets the instance. A plain
    // object gets no engine callbacks; its owner calls the hooks.
    virtual void OnApplicationQuit() {
        sApplicationIsQuitting = true;
        mInstance = nullptr;
    }
    // Destroy hook: forgets the instance; the next Instance makes a new one.
    virtual void OnDestroy() { mInstance = nullptr; }

protected:
    Singleton() = default;
    ~Singleton() override = default;

    // A subclass constructed by someone else (the architecture) may store
    // itself here from its own constructor; it then stays owned by that caller.
    static inline T* mInstance = nullptr;

private:
    static inline bool sApplicationIsQuitting = false;
};

// Accessor for plain classes that implement ISingleton and derive from
// something else. Instance may be called from any thread: creation happens
// once, under the lock of T.
template <typename T>
class SingletonProperty {
public:
    SingletonProperty() = delete;

    static T* Instance() {
        std::lock_guard lock(mLock);
        if (!mInstance) mInstance = SingletonStore<T>::Keep(SingletonCreator::CreateSingleton<T>());
        return mInstance;
    }

    // Forgets the instance; the next Instance makes a new one. Pointers taken
    // earlier stay valid (see the top of this file).
    static void Dispose() {
        std::lock_guard lock(mLock);
        mInstance = nullptr;
    }

private:
    static inline std::mutex mLock;
    static inline T* mInstance = nullptr;
};

}  // namespace Tavol::Framework
