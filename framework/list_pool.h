#pragma once
// Reusable lists for temporary work on frequent paths (the panel tables).
// Get hands a list out, Release (or Release2Pool) clears it and takes it back.
// No cap, no counters; frame-loop only.
#include <memory>
#include <utility>
#include <vector>

namespace Tavol::Framework {

template <typename T>
class ListPool {
public:
    ListPool() = delete;

    // A cached list, or a new empty one with room for 8 items.
    static std::unique_ptr<std::vector<T>> Get() {
        std::vector<std::unique_ptr<std::vector<T>>>& stack = Stack();
        if (stack.empty()) {
            auto list = std::make_unique<std::vector<T>>();
            list->reserve(8);
            return list;
        }
        std::unique_ptr<std::vector<T>> list = std::move(stack.back());
        stack.pop_back();
        return list;
    }

    // Clears the list and caches it; a null list does nothing.
    static void Release(std::unique_ptr<std::vector<T>> toRelease) {
        if (!toRelease) return;
        toRelease->clear();
        Stack().push_back(std::move(toRelease));
    }

    // Lists waiting in the pool.
    static size_t CachedCount() { return Stack().size(); }

private:
    static std::vector<std::unique_ptr<std::vector<T>>>& Stack() {
        static std::vector<std::unique_ptr<std::vector<T>>> stack = [] {
            std::vector<std::unique_ptr<std::vector<T>>> s;
            s.reserve(8);
            return s;
        }();
        return stack;
    }
};

// The same as ListPool<T>::Release.
template <typename T>
void Release2Pool(std::unique_ptr<std::vector<T>> list) {
    ListPool<T>::Release(std::move(list));
}

}  // namespace Tavol::Framework
