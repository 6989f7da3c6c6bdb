#pragma once
// Records to JSON text and back, the one way every subsystem writes the JSON
// it stores, saves to files or posts. The text is compact, members come out in
// declaration order (nlohmann::ordered_json), so stored JSON is byte-stable.
//
// How a record takes part (for model and config authors):
//
//     struct HeartState {
//         int count = 5;
//         int64_t nextTime = 0;
//         std::map<int, float> bonus;   // int keys become "12": ...
//         std::vector<GiftRecord> gifts;
//     };
//     TAVOL_JSON_RECORD(HeartState, count, nextTime, bonus, gifts)
//
// Put the macro at namespace scope, in the record's own namespace, after the
// record. It writes every listed member under its own name, in the order
// listed, and reads them back by name (exactly, else ignoring case); members
// absent from the text keep the record's default values and members the record
// does not list are ignored. A record with other needs writes its own
// to_json/from_json (nlohmann's ADL convention) and may call WriteValue /
// ReadMember below.
//
// Value rules: integers and floats are JSON numbers (a float is written as its
// shortest round-trip text: 0.1f gives 0.1), bool as true/false, an enum as its
// integer, std::string as a string (null reads as ""), vectors as arrays, and
// std::map / std::unordered_map with string, integer or enum keys as objects
// (integer keys as their decimal text). std::map writes its keys sorted: a map
// whose stored order must follow insertion needs an insertion-ordered type. Text that is not well-formed JSON,
// that the guarded reader refuses (Engine::ParseJson: too large, nested too
// deep), or whose values do not fit the member types (a number out of the
// member's range included), fails with JsonError naming the member.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json_parse.h"

namespace Tavol::Framework {

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonUtils {
public:
    enum class Formatting { None, Indented };

    // --- Writing ---
    template <typename T>
    static std::string ToJson(const T& obj) {
        return Dump(WriteValue(obj), -1);
    }
    template <typename T>
    static std::string ToJson(const T& obj, Formatting formatting) {
        return Dump(WriteValue(obj), formatting == Formatting::Indented ? 2 : -1);
    }

    // --- Reading ---
    // Throws JsonError when the text is not well-formed, is refused by the
    // guarded reader (too large, nested too deep) or does not fit T; the
    // message says why.
    template <typename T>
    static T FormJson(std::string_view json) {
        std::string why;
        std::optional<Json> tree = Engine::ParseJson<Json>(json, &why);
        if (!tree) throw JsonError(why);
        try {
            T data{};
            ReadValue(*tree, data);
            return data;
        } catch (const nlohmann::json::exception& e) {
            throw JsonError(e.what());
        }
    }
    // Never throws: false and an empty T on any failure.
    template <typename T>
    static bool FormJson(std::string_view json, T& data) {
        try {
            data = FormJson<T>(json);
            return true;
        } catch (const std::exception&) {
            data = T{};
            return false;
        }
    }

    // After trimming white space: starts with '{' and ends with '}', or starts
    // with '[' and ends with ']'.
    static bool IsProbablyJson(std::string_view input);

    // --- Building blocks for to_json / from_json ---
    template <typename V>
    static Json WriteValue(const V& value) {
        using D = std::remove_cvref_t<V>;
        if constexpr (std::is_same_v<D, Json>) {
            return value;
        } else if constexpr (std::is_same_v<D, float>) {
            return Json(ShortestDouble(value));
        } else if constexpr (IsKeyedMap<D>::value) {
            Json object = Json::object();
            for (const auto& [key, item] : value) object[KeyText(key)] = WriteValue(item);
            return object;
        } else if constexpr (IsVector<D>::value && !IsBoolVector<D>::value) {
            Json array = Json::array();
            for (const auto& item : value) array.push_back(WriteValue(item));
            return array;
        } else {
            return Json(value);
        }
    }

    template <typename V>
    static void ReadValue(const Json& json, V& value) {
        if constexpr (std::is_same_v<V, Json>) {
            value = json;
        } else if constexpr (std::is_same_v<V, std::string>) {
            value = json.is_null() ? std::string() : json.get<std::string>();
        } else if constexpr (IsKeyedMap<V>::value) {
            value.clear();
            if (json.is_null()) return;
            if (!json.is_object()) throw JsonError("expected an object for a map, got " + std::string(json.type_name()));
            for (const auto& [keyText, item] : json.items()) {
                typename V::mapped_type mapped{};
                ReadValue(item, mapped);
                value.emplace(ParseKey<typename V::key_type>(keyText), std::move(mapped));
            }
        } else if constexpr (IsVector<V>::value) {
            value.clear();
            if (json.is_null()) return;
            if (!json.is_array()) throw JsonError("expected an array, got " + std::string(json.type_name()));
            for (const Json& item : json) {
                typename V::value_type element{};
                ReadValue(item, element);
                value.push_back(std::move(element));
            }
        } else if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>) {
            if (!json.is_number() && !json.is_boolean()) {
                throw JsonError("expected a number, got " + std::string(json.type_name()));
            }
            if constexpr (std::is_same_v<V, bool>) {
                if (!json.is_boolean()) throw JsonError("expected true or false");
            } else {
                CheckRange<V>(json);
            }
            value = json.get<V>();
        } else {
            // A record: null is an absent record, everything else its own from_json.
            if (json.is_null()) {
                value = V{};
                return;
            }
            json.get_to(value);
        }
    }

    // One member of a record: the member of that name, else the first whose
    // name matches ignoring case; an absent member leaves the value alone.
    // A failure names the member ("member \"timestamp\": ..."), outermost first.
    template <typename V>
    static void ReadMember(const Json& json, std::string_view name, V& member) {
        if (!json.is_object()) throw JsonError("expected an object, got " + std::string(json.type_name()));
        const Json* found = FindMember(json, name);
        if (!found) return;
        try {
            ReadValue(*found, member);
        } catch (const JsonError& e) {
            throw JsonError(MemberFailure(name, e.what()));
        } catch (const nlohmann::json::exception& e) {
            throw JsonError(MemberFailure(name, e.what()));
        }
    }
    template <typename V>
    static void WriteMember(Json& json, const char* name, const V& member) {
        json[name] = WriteValue(member);
    }

    static const Json* FindMember(const Json& object, std::string_view name);

private:
    template <typename T>
    struct IsVector : std::false_type {};
    template <typename E, typename A>
    struct IsVector<std::vector<E, A>> : std::true_type {};
    // vector<bool> hands out proxies; nlohmann writes it whole.
    template <typename T>
    struct IsBoolVector : std::false_type {};
    template <typename A>
    struct IsBoolVector<std::vector<bool, A>> : std::true_type {};

    template <typename K>
    static constexpr bool IsMapKey =
        (std::is_integral_v<K> && !std::is_same_v<K, bool>) || std::is_enum_v<K> || std::is_same_v<K, std::string>;
    template <typename T>
    struct IsKeyedMap : std::false_type {};
    template <typename K, typename V, typename C, typename A>
    struct IsKeyedMap<std::map<K, V, C, A>> : std::bool_constant<IsMapKey<K>> {};
    template <typename K, typename V, typename H, typename E, typename A>
    struct IsKeyedMap<std::unordered_map<K, V, H, E, A>> : std::bool_constant<IsMapKey<K>> {};

    template <typename K>
    static std::string KeyText(const K& key) {
        if constexpr (std::is_same_v<K, std::string>) {
            return key;
        } else if constexpr (std::is_enum_v<K>) {
            return KeyText(static_cast<std::underlying_type_t<K>>(key));
        } else {
            char buffer[24];
            auto result = std::to_chars(buffer, buffer + sizeof(buffer), key);
            return std::string(buffer, result.ptr);
        }
    }
    template <typename K>
    static K ParseKey(std::string_view text) {
        if constexpr (std::is_same_v<K, std::string>) {
            return K(text);
        } else if constexpr (std::is_enum_v<K>) {
            return static_cast<K>(ParseKey<std::underlying_type_t<K>>(text));
        } else {
            K key{};
            auto result = std::from_chars(text.data(), text.data() + text.size(), key);
            if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
                throw JsonError("map key \"" + std::string(text) + "\" is not an integer");
            }
            return key;
        }
    }

    // A number that the member's type cannot hold is an error, not a wrapped
    // or clipped value. A fraction is still cut toward zero for an integer.
    template <typename V>
    static void CheckRange(const Json& json) {
        if constexpr (std::is_enum_v<V>) {
            CheckRange<std::underlying_type_t<V>>(json);
        } else if constexpr (std::is_integral_v<V>) {
            bool fits = true;
            if (json.is_number_unsigned()) {
                fits = json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<V>::max());
            } else if (json.is_number_integer()) {
                const std::int64_t v = json.get<std::int64_t>();
                if constexpr (std::is_signed_v<V>)
                    fits = v >= static_cast<std::int64_t>(std::numeric_limits<V>::min()) &&
                           v <= static_cast<std::int64_t>(std::numeric_limits<V>::max());
                else
                    fits = v >= 0 && static_cast<std::uint64_t>(v) <= std::uint64_t{std::numeric_limits<V>::max()};
            } else if (json.is_number_float()) {
                // Both bounds as doubles: max() + 1 is a power of two, exact.
                const double v = json.get<double>();
                const double above = static_cast<double>(std::numeric_limits<V>::max() / 2 + 1) * 2.0;
                fits = v > static_cast<double>(std::numeric_limits<V>::min()) - 1.0 && v < above;
            }
            if (!fits) throw JsonError("the number " + json.dump() + " is out of range");
        } else if constexpr (std::is_floating_point_v<V>) {
            if (json.is_number_float() && std::isfinite(json.get<double>()) &&
                std::fabs(json.get<double>()) > static_cast<double>(std::numeric_limits<V>::max()))
                throw JsonError("the number " + json.dump() + " is out of range");
        }
    }
    static std::string MemberFailure(std::string_view name, std::string_view why);

    static double ShortestDouble(float value);
    static std::string Dump(const Json& json, int indent);
};

}  // namespace Tavol::Framework

#define TAVOL_JSON_WRITE_MEMBER(member) ::Tavol::Framework::JsonUtils::WriteMember(tavolJson, #member, tavolRecord.member);
#define TAVOL_JSON_READ_MEMBER(member) ::Tavol::Framework::JsonUtils::ReadMember(tavolJson, #member, tavolRecord.member);

// Declares how a record is written and read; see the top of this file.
#define TAVOL_JSON_RECORD(Type, ...)                                                               \
    inline void to_json(::Tavol::Framework::Json& tavolJson, const Type& tavolRecord) {            \
        tavolJson = ::Tavol::Framework::Json::object();                                            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVOL_JSON_WRITE_MEMBER, __VA_ARGS__))            \
    }                                                                                              \
    inline void from_json(const ::Tavol::Framework::Json& tavolJson, Type& tavolRecord) {          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVOL_JSON_READ_MEMBER, __VA_ARGS__))             \
    }
