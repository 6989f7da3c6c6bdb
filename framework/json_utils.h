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
// or whose values do not fit the member types, fails with JsonError.
#include <charconv>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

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
    // Throws JsonError when the text is not well-formed or does not fit T.
    template <typename T>
    static T FormJson(std::string_view json) {
        try {
            T data{};
            ReadValue(Json::parse(json), data);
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
    template <typename V>
    static void ReadMember(const Json& json, std::string_view name, V& member) {
        if (!json.is_object()) throw JsonError("expected an object, got " + std::string(json.type_name()));
        if (const Json* found = FindMember(json, name)) ReadValue(*found, member);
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
