#pragma once
// Multicast events with zero to three arguments, the handle every registration
// returns, and the registry of events by type.
//
// EasyEvent<Args...> calls its handlers synchronously, in registration order,
// on the caller's thread (see event_handler.h for handler identity and the
// snapshot rule). Registering returns an UnRegisterHandle, which owns the
// registration: destroying the handle (or calling UnRegister() on it) removes
// that handler, and a second call is harmless. A registration meant to last as
// long as what it was registered on (a model's or controller's) says so with
// KeepForever(); a scene component hands its handles to its object with
// UnRegisterWhenSceneObjectDestroyed. Everything here is single-threaded (the
// frame loop).
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "framework/event_handler.h"

namespace Tavol::Framework {

// Marker of every event kind, so the registry can hold them by type.
class IEasyEvent {
public:
    virtual ~IEasyEvent() = default;
};

class IUnRegister {
public:
    virtual ~IUnRegister() = default;
    virtual void UnRegister() = 0;
};

// The handle every registration returns. Move-only: it is the registration, so
// it can be kept in an owner's member, list or set, and the handler goes when
// the handle goes. An empty (default or moved-from) handle does nothing.
class [[nodiscard]] UnRegisterHandle {
public:
    UnRegisterHandle() = default;
    explicit UnRegisterHandle(std::unique_ptr<IUnRegister> unRegister) : mUnRegister(std::move(unRegister)) {}
    UnRegisterHandle(UnRegisterHandle&& other) noexcept = default;
    // The registration held before is unregistered first.
    UnRegisterHandle& operator=(UnRegisterHandle&& other) noexcept {
        if (this != &other) {
            UnRegister();
            mUnRegister = std::move(other.mUnRegister);
        }
        return *this;
    }
    UnRegisterHandle(const UnRegisterHandle&) = delete;
    UnRegisterHandle& operator=(const UnRegisterHandle&) = delete;
    ~UnRegisterHandle() { UnRegister(); }

    // Removes the handler now; later calls, and the destructor, do nothing.
    void UnRegister() {
        if (std::unique_ptr<IUnRegister> unRegister = std::move(mUnRegister)) unRegister->UnRegister();
    }
    // Lets go without unregistering: the handler stays as long as what it was
    // registered on (models and controllers, which live for the process).
    void KeepForever() { mUnRegister.reset(); }

    // The registration itself, for telling handles apart; null when empty.
    IUnRegister* Get() const { return mUnRegister.get(); }
    explicit operator bool() const { return static_cast<bool>(mUnRegister); }

private:
    std::unique_ptr<IUnRegister> mUnRegister;
};

// Runs its action once on the first UnRegister(); later calls do nothing.
class CustomUnRegister final : public IUnRegister {
public:
    explicit CustomUnRegister(std::function<void()> onUnRegister) : mOnUnRegister(std::move(onUnRegister)) {}
    void UnRegister() override {
        std::function<void()> action = std::exchange(mOnUnRegister, nullptr);
        if (action) action();
    }

private:
    std::function<void()> mOnUnRegister;
};

template <typename... Args>
class EasyEvent final : public IEasyEvent {
public:
    using Handler = EventHandler<Args...>;

    // Appends the handler; the handle removes the last entry equal to it.
    UnRegisterHandle Register(Handler handler) {
        UnRegisterHandle handle(std::make_unique<CustomUnRegister>(mOnEvent.MakeRemover(handler)));
        mOnEvent.Add(std::move(handler));
        return handle;
    }
    template <typename C, typename Op>
    UnRegisterHandle Register(C* receiver, Op operation) {
        return Register(Handler(receiver, operation));
    }

    // Removes the last entry equal to the handler; nothing when there is none.
    void UnRegister(const Handler& handler) { mOnEvent.RemoveLast(handler); }
    template <typename C, typename Op>
    void UnRegister(C* receiver, Op operation) {
        UnRegister(Handler(receiver, operation));
    }

    // Calls the handlers registered when the call started, in order.
    void Trigger(Args... args) const { mOnEvent.Invoke(std::forward<Args>(args)...); }

    size_t HandlerCount() const { return mOnEvent.Count(); }

private:
    HandlerList<Args...> mOnEvent;
};

// One event per event type, created on demand.
class EasyEvents {
public:
    // The event stored under T, or null.
    template <typename T>
    T* GetEvent() const {
        auto found = mTypeEvents.find(std::type_index(typeid(T)));
        return found == mTypeEvents.end() ? nullptr : static_cast<T*>(found->second.get());
    }

    // Adds a new T under T. Adding a type that is already present is a
    // programming error and throws std::logic_error.
    template <typename T>
    T& AddEvent() {
        static_assert(std::is_base_of_v<IEasyEvent, T>, "events derive from IEasyEvent");
        auto [it, added] = mTypeEvents.try_emplace(std::type_index(typeid(T)));
        if (!added) throw std::logic_error(std::string("EasyEvents: an event is already registered for ") + typeid(T).name());
        it->second = std::make_unique<T>();
        return static_cast<T&>(*it->second);
    }

    template <typename T>
    T& GetOrAddEvent() {
        static_assert(std::is_base_of_v<IEasyEvent, T>, "events derive from IEasyEvent");
        std::unique_ptr<IEasyEvent>& slot = mTypeEvents[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }

    // The process-wide registry.
    template <typename T>
    static T* Get() {
        return GlobalEvents().GetEvent<T>();
    }
    template <typename T>
    static T& Register() {
        return GlobalEvents().AddEvent<T>();
    }

private:
    static EasyEvents& GlobalEvents() {
        static EasyEvents global;
        return global;
    }

    std::unordered_map<std::type_index, std::unique_ptr<IEasyEvent>> mTypeEvents;
};

}  // namespace Tavol::Framework
