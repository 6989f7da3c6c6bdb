#pragma once
// Helpers on any value: run an operation on it inline, cast it, test it for null.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Tavol::Framework {

// With an operation that returns nothing: runs it on the value (unless it is
// an empty std::function or a null function pointer) and returns the value, so
// calls chain. With one that returns something: that result.
template <typename T, typename F>
decltype(auto) Self(T& value, F&& operation) {
    using R = std::invoke_result_t<F&, T&>;
    if constexpr (std::is_void_v<R>) {
        if constexpr (requires { static_cast<bool>(operation); }) {
            if (!static_cast<bool>(operation)) return (value);
        }
        std::invoke(operation, value);
        return (value);
    } else {
        return std::invoke(operation, value);
    }
}

// The object as a T, or nullptr when it is none.
template <typename T, typename U>
T* As(U* object) {
    return dynamic_cast<T*>(object);
}

template <typename P>
bool IsNull(const P& pointer) {
    return pointer == nullptr;
}
template <typename P>
bool IsNotNull(const P& pointer) {
    return pointer != nullptr;
}

}  // namespace Tavol::Framework
