#pragma once
// Subscriptions are objects: registering a listener or a frame hook returns a
// Subscription, and the listener stays registered exactly as long as the
// Subscription lives (or until Reset). A Subscription may safely outlive the
// list it was taken from.
//
// CallbackList is the small multicast list behind them. Delivery walks the
// entries that existed when it began: a listener added during delivery is
// first called next time, one removed during delivery is skipped from then on.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : mCancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : mCancel(std::exchange(other.mCancel, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            mCancel = std::exchange(other.mCancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unregisters now; later calls do nothing.
    void Reset() {
        if (auto cancel = std::exchange(mCancel, nullptr)) cancel();
    }
    bool Active() const { return static_cast<bool>(mCancel); }

private:
    std::function<void()> mCancel;
};

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    [[nodiscard]] Subscription Add(Callback callback) {
        if (!mState) mState = std::make_shared<State>();
        const uint64_t id = ++mState->nextId;
        mState->entries.push_back(Entry{id, std::move(callback), false});
        std::weak_ptr<State> weak = mState;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) Remove(*state, id);
        });
    }

    // Calls every listener registered before this call began, in registration order.
    void Invoke(Args... args) {
        std::shared_ptr<State> state = mState;  // a listener may destroy this list
        if (!state) return;
        const size_t count = state->entries.size();
        ++state->depth;
        for (size_t i = 0; i < count && i < state->entries.size(); ++i) {
            if (!state->entries[i].removed) state->entries[i].callback(args...);
        }
        if (--state->depth == 0) Compact(*state);
    }

    bool Empty() const {
        if (!mState) return true;
        for (const Entry& e : mState->entries)
            if (!e.removed) return false;
        return true;
    }

private:
    struct Entry {
        uint64_t id;
        Callback callback;
        bool removed;
    };
    struct State {
        std::deque<Entry> entries;  // a deque keeps entries in place while one is running
        uint64_t nextId = 0;
        int depth = 0;
        bool holes = false;
    };

    static void Remove(State& state, uint64_t id) {
        for (Entry& e : state.entries) {
            if (e.id == id && !e.removed) {
                e.removed = true;
                state.holes = true;
                break;
            }
        }
        if (state.depth == 0) Compact(state);
    }
    static void Compact(State& state) {
        if (!state.holes) return;
        std::erase_if(state.entries, [](const Entry& e) { return e.removed; });
        state.holes = false;
    }

    // Made by the first Add: most lists (an EventTrigger's eleven, one per
    // kind of pointer event) never get a listener, and an empty deque
    // already takes two allocations.
    std::shared_ptr<State> mState;
};

}  // namespace Engine
