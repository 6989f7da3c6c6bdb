#pragma once
// Chainable helpers on containers: walking with an operation, adding and
// merging maps, emptiness tests. They work on any container with the usual
// begin/end (and, for maps, find/insert_or_assign), so they fit std::map,
// std::unordered_map and insertion-ordered maps alike.
#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/log_utils.h"

namespace Tavol::Framework {

namespace CollectionsDetail {
template <typename C>
concept MapLike = requires { typename C::key_type; typename C::mapped_type; };
template <typename C, typename F>
concept KeyValueOperation =
    MapLike<C> && std::is_invocable_v<F&, const typename C::key_type&, typename C::mapped_type&>;
}  // namespace CollectionsDetail

// Runs the operation on each element in order and returns the container. The
// operation takes the element; or, on a map, the key and the value; or, on a
// sequence, the index and the element.
template <typename C, typename F>
C& ForEach(C& container, F&& operation) {
    if constexpr (CollectionsDetail::KeyValueOperation<C, F>) {
        for (auto& [key, value] : container) operation(key, value);
    } else if constexpr (std::is_invocable_v<F&, size_t, decltype(*std::begin(container))>) {
        size_t index = 0;
        for (auto& item : container) operation(index++, item);
    } else {
        for (auto& item : container) operation(item);
    }
    return container;
}

// From the last element to the first; returns the container.
template <typename C, typename F>
C& ForEachReverse(C& container, F&& operation) {
    for (auto it = std::rbegin(container); it != std::rend(container); ++it) operation(*it);
    return container;
}

// Adds every entry of `other` whose key is missing; an entry whose key is
// present replaces the value only when `isOverride`.
template <typename M, typename N>
M& AddRange(M& map, const N& other, bool isOverride = false) {
    for (const auto& [key, value] : other) {
        auto found = map.find(key);
        if (found == map.end()) {
            map.insert_or_assign(key, value);
        } else if (isOverride) {
            found->second = value;
        }
    }
    return map;
}

// --- Emptiness: a null container counts as empty ---
template <typename C>
    requires requires(const C& c) { c.empty(); }
bool IsNullOrEmpty(const C& container) {
    return container.empty();
}
template <typename C>
    requires requires(const C& c) { c.empty(); }
bool IsNullOrEmpty(const C* container) {
    return container == nullptr || container->empty();
}
template <typename C>
    requires requires(const C& c) { c.empty(); }
bool IsNotNullAndEmpty(const C& container) {
    return !container.empty();
}
template <typename C>
    requires requires(const C& c) { c.empty(); }
bool IsNotNullAndEmpty(const C* container) {
    return !IsNullOrEmpty(container);
}

// A new map with the union of the entries of `map` and all `others`, folded
// left to right. A key that two maps give different values keeps the first
// value and is logged, so one bad table never takes the caller down.
template <typename M, typename... Others>
M Merge(const M& map, const Others&... others) {
    M merged = map;
    auto fold = [&merged](const auto& next) {
        for (const auto& [key, value] : next) {
            auto found = merged.find(key);
            if (found == merged.end()) {
                merged.insert_or_assign(key, value);
            } else if (!(found->second == value)) {
                LogUtils::LogError("Merge: one key carries two different values; keeping the first");
            }
        }
    };
    (fold(others), ...);
    return merged;
}

}  // namespace Tavol::Framework
