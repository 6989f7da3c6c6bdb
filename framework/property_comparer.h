#pragma once
// When a new value of an observable property counts as "the same" as the old
// one. Numbers compare exactly, except that floats treat not-a-number as equal
// to not-a-number (so re-assigning NaN does not notify every frame) and -0 as
// equal to 0; strings compare by their characters; pointers and shared
// pointers by identity; types without an equality are always "different".
// Specialise BindablePropertyComparer<T> for a record that needs its own rule.
#include <charconv>
#include <cmath>
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

namespace Tavol::Framework {

template <typename T>
struct BindablePropertyComparer {
    static bool Equals(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            return a == b || (std::isnan(a) && std::isnan(b));
        } else if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            return false;
        }
    }
};

// True for an empty pointer or shared pointer: the older property family
// always accepts assigning "nothing".
template <typename T>
bool IsEmptyReference(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return value == nullptr;
    } else if constexpr (requires { typename T::element_type; value == nullptr; }) {
        return value == nullptr;
    } else {
        return false;
    }
}

// The text of a property's value: numbers in the invariant form ("." as the
// decimal point, shortest round-trip for floats), bools as "True"/"False".
template <typename T>
std::string PropertyValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        return std::string(buffer, result.ptr);
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(value);
    } else {
        return {};
    }
}

}  // namespace Tavol::Framework
