#pragma once
// Handlers with an identity, and the ordered handler list every event and
// observable property of the framework is built on.
//
// A handler made from a receiver and one of its member operations
// (`EventHandler(this, &Panel::OnCoinsChanged)`) is equal to every other
// handler made from the same pair, so a component can register one of its
// `On...` operations and later unregister a freshly made handler of it. A
// handler made from a lambda or other callable gets an identity of its own:
// only copies of it compare equal, so it is removed through the handle its
// registration returned (or a kept copy). A plain function pointer is its own
// identity.
//
// HandlerList keeps the handlers in registration order. Delivery walks the list
// as it was when the delivery started: a handler added during a delivery first
// runs on the next one, a handler removed during a delivery still runs in it.
// The list is copy-on-write, so a delivery costs no allocation.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Tavol::Framework {

template <typename... Args>
class EventHandler {
public:
    using Function = std::function<void(Args...)>;

    // An empty handler: calling it does nothing, and it equals only other empty handlers.
    EventHandler() = default;

    // Any callable (lambda, functor): a new identity of its own.
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, EventHandler> &&
                 !std::is_pointer_v<std::decay_t<F>> && std::is_invocable_v<std::decay_t<F>&, Args...>)
    EventHandler(F&& callable)  // NOLINT(google-explicit-constructor): handlers are passed as lambdas
        : mFunction(std::forward<F>(callable)) {
        mIdentity.serial = NextSerial();
    }

    // A plain function: the function itself is the identity.
    template <typename R, typename... P>
        requires std::is_invocable_v<R (*)(P...), Args...>
    EventHandler(R (*function)(P...))  // NOLINT(google-explicit-constructor)
        : mFunction(function) {
        SetOperation(function);
    }

    // Receiver plus operation: equal to every handler made from the same pair.
    // The receiver must outlive the registration.
    template <typename C, typename Op>
        requires std::is_member_function_pointer_v<Op> && std::is_invocable_v<Op, C*, Args...>
    EventHandler(C* receiver, Op operation)
        : mFunction([receiver, operation](Args... args) {
              std::invoke(operation, receiver, std::forward<Args>(args)...);
          }) {
        mIdentity.receiver = static_cast<const void*>(receiver);
        SetOperation(operation);
    }

    void operator()(Args... args) const {
        if (mFunction) mFunction(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(mFunction); }

    // Identity, not behaviour: see the top of this file.
    friend bool operator==(const EventHandler& a, const EventHandler& b) { return a.mIdentity == b.mIdentity; }

private:
    struct Identity {
        const void* receiver = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> operation{};
        const std::type_info* operationType = nullptr;
        uint64_t serial = 0;

        friend bool operator==(const Identity& a, const Identity& b) {
            if (a.receiver != b.receiver || a.serial != b.serial || a.operation != b.operation) return false;
            if (a.operationType == b.operationType) return true;
            return a.operationType && b.operationType && *a.operationType == *b.operationType;
        }
    };

    template <typename Op>
    void SetOperation(Op operation) {
        static_assert(sizeof(Op) <= sizeof(Identity::operation), "operation pointer too large for a handler identity");
        std::memcpy(mIdentity.operation.data(), &operation, sizeof(Op));
        mIdentity.operationType = &typeid(Op);
    }

    static uint64_t NextSerial() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    Function mFunction;
    Identity mIdentity;
};

// An ordered list of handlers with snapshot delivery. Handles returned by the
// owners (events, properties) refer to the list weakly, so a handle that
// outlives its event or property does nothing when used.
template <typename... Args>
class HandlerList {
public:
    using Handler = EventHandler<Args...>;

    HandlerList() : mState(std::make_shared<State>()) {}
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    // Moving carries the handlers and every handle that refers to them along.
    HandlerList(HandlerList&& other) noexcept : mState(std::exchange(other.mState, std::make_shared<State>())) {}
    HandlerList& operator=(HandlerList&& other) noexcept {
        if (this != &other) mState = std::exchange(other.mState, std::make_shared<State>());
        return *this;
    }

    void Add(Handler handler) { Add(*mState, std::move(handler)); }
    // Removes the last entry equal to the handler; false when there is none.
    bool RemoveLast(const Handler& handler) { return RemoveLast(*mState, handler); }
    void Clear() { mState->handlers.reset(); }
    size_t Count() const { return mState->handlers ? mState->handlers->size() : 0; }

    // Calls every handler registered when the call started, in registration
    // order. An exception from a handler ends the delivery and reaches the caller.
    void Invoke(Args... args) const {
        std::shared_ptr<const std::vector<Handler>> snapshot = mState->handlers;
        if (!snapshot) return;
        for (const Handler& handler : *snapshot) handler(args...);
    }

    // A remover that outlives the list safely (does nothing once it is gone).
    std::function<void()> MakeRemover(Handler handler) const {
        return [weak = std::weak_ptr<State>(mState), handler = std::move(handler)] {
            if (std::shared_ptr<State> state = weak.lock()) RemoveLast(*state, handler);
        };
    }
    // Whether an entry equal to the handler is in the list.
    bool Contains(const Handler& handler) const {
        return mState->handlers &&
               std::find(mState->handlers->begin(), mState->handlers->end(), handler) != mState->handlers->end();
    }

private:
    struct State {
        std::shared_ptr<const std::vector<Handler>> handlers;
    };

    static void Add(State& state, Handler handler) {
        auto next = state.handlers ? std::make_shared<std::vector<Handler>>(*state.handlers)
                                   : std::make_shared<std::vector<Handler>>();
        next->push_back(std::move(handler));
        state.handlers = std::move(next);
    }

    static bool RemoveLast(State& state, const Handler& handler) {
        if (!state.handlers) return false;
        const std::vector<Handler>& current = *state.handlers;
        auto found = std::find(current.rbegin(), current.rend(), handler);
        if (found == current.rend()) return false;
        auto next = std::make_shared<std::vector<Handler>>();
        next->reserve(current.size() - 1);
        const size_t skip = static_cast<size_t>(std::distance(found, current.rend())) - 1;
        for (size_t i = 0; i < current.size(); ++i) {
            if (i != skip) next->push_back(current[i]);
        }
        state.handlers = std::move(next);
        return true;
    }

    std::shared_ptr<State> mState;
};

}  // namespace Tavol::Framework
