#pragma once
// Short helpers on text: emptiness tests, splitting, composite formatting
// ("{0} of {1}"), number and date parsing, and a few searches. Plain free
// functions; none keeps state, so all are safe on any thread.
//
// Numbers as text never follow the machine's locale: parsing and writing use
// std::from_chars / std::to_chars with "." as the decimal point and no group
// separators, so "1.5" reads as one and a half everywhere.
#include <charconv>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tavol::Framework {

// --- Emptiness (a null text counts as empty) ---
inline bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }
inline bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
inline bool IsNotNullAndEmpty(const char* text) { return !IsNullOrEmpty(text); }
inline bool IsNotNullAndEmpty(std::string_view text) { return !text.empty(); }
// The same after trimming white space at both ends.
bool IsTrimNullOrEmpty(std::string_view text);
inline bool IsTrimNullOrEmpty(const char* text) { return text == nullptr || IsTrimNullOrEmpty(std::string_view(text)); }
inline bool IsTrimNotNullAndEmpty(std::string_view text) { return !IsTrimNullOrEmpty(text); }
inline bool IsTrimNotNullAndEmpty(const char* text) { return !IsTrimNullOrEmpty(text); }

// White space trimmed from both ends.
std::string_view Trim(std::string_view text);

// Splits at every separator; empty pieces are kept ("a,,b" gives a, "", b).
std::vector<std::string> Split(std::string_view text, char separator);

// --- Text of a value ---
// Integers in decimal, floats as their shortest round-trip text, bools as
// true/false, text as itself.
template <typename T>
std::string ToText(const T& value) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<D, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_enum_v<D>) {
        return ToText(static_cast<std::underlying_type_t<D>>(value));
    } else if constexpr (std::is_arithmetic_v<D>) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else if constexpr (std::is_pointer_v<D> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<D>>, char>) {
        return value ? std::string(value) : std::string();
    } else {
        static_assert(std::is_convertible_v<const D&, std::string_view>, "ToText: no text form for this type");
        return std::string(std::string_view(value));
    }
}

// --- Composite formatting ---
// "{0}" takes the first argument, "{1}" the second ...; "{{" and "}}" are
// literal braces. A placeholder with no matching argument, or a brace that
// opens nothing, is kept as written rather than failing the caller.
std::string FillFormatList(std::string_view format, std::span<const std::string> args);
template <typename... Args>
std::string FillFormat(std::string_view format, const Args&... args) {
    const std::string texts[] = {std::string(), ToText(args)...};
    return FillFormatList(format, std::span<const std::string>(texts + 1, sizeof...(Args)));
}

// --- Builders (a std::string is the builder) ---
inline std::string Builder(std::string_view text) { return std::string(text); }
inline std::string& AddPrefix(std::string& builder, std::string_view prefix) {
    builder.insert(0, prefix);
    return builder;
}

// --- Parsing: the default when the whole text (after trimming) is not a number ---
// A leading "+" or "-" is accepted; a value out of range does not parse.
int ToInt(std::string_view text, int defaultValue);
float ToFloat(std::string_view text, float defaultValue);
// "yyyy-MM-dd", optionally followed by " HH:mm" or " HH:mm:ss" (or "T" for
// the blank); "/" may stand for "-". The time as written, with no zone.
std::chrono::sys_seconds ToDateTime(std::string_view text, std::chrono::sys_seconds defaultValue);

// --- Searches ---
// A CJK ideograph from U+4E00 to U+9FA5 anywhere in the UTF-8 text.
bool HasChinese(std::string_view text);
inline bool HasSpace(std::string_view text) { return text.find(' ') != std::string_view::npos; }

// Every occurrence of each target removed, target by target in order.
std::string RemoveString(std::string_view text, std::initializer_list<std::string_view> targets);
std::string RemoveString(std::string_view text, std::span<const std::string> targets);

// The texts joined with the separator.
template <typename Range>
std::string StringJoin(const Range& texts, std::string_view separator) {
    std::string joined;
    bool first = true;
    for (const auto& text : texts) {
        if (!first) joined.append(separator);
        joined.append(std::string_view(text));
        first = false;
    }
    return joined;
}

}  // namespace Tavol::Framework
