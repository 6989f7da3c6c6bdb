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
//
// Stacks (std::stack, and types derived from one) are written top element
// first and read with StackConverter's rule, the array's first element ending
// on top, so a stack comes back in its own order; the "OfStack" forms name the
// converter for readers who look for it.
//
// Types given at run time: a type registered with RegisterType<T> can be read
// by FormJson(text, typeid(T)), which answers a std::any holding a T.
//
// The simple reader, the run-time-type and the stack forms read through the
// same guarded parse, so text nested deeper than kMaxReadDepth fails with a
// JsonError instead of descending without end.
#include <any>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stack>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/json_parse.h"

namespace Tavol::Framework {

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class JsonFormatting { None, Indented };

// A readable name of a C++ type for messages ("std::stack<int, ...>").
std::string JsonTypeName(const std::type_info& type);
std::string JsonTypeName(std::type_index type);

namespace JsonDetail {
// The element type X of the first std::stack<X, C> that T is or derives from;
// void for every other type.
template <typename X, typename C>
X StackElementProbe(const std::stack<X, C>*);
void StackElementProbe(const void*);
template <typename T>
using StackElementOf = decltype(StackElementProbe(static_cast<const T*>(nullptr)));
template <typename T>
inline constexpr bool IsStackLike = !std::is_void_v<StackElementOf<T>>;
}  // namespace JsonDetail

// What the serialiser hands to a converter: one JSON value and the run-time
// type it is to become. Values travel as std::any holding the type itself.
class JsonConverter {
public:
    virtual ~JsonConverter() = default;
    virtual bool CanConvert(std::type_index objectType) const = 0;
    virtual bool CanRead() const { return true; }
    virtual bool CanWrite() const { return true; }
    // The value of `objectType` the JSON gives; `existingValue` is the value
    // being read into (empty when there is none).
    virtual std::any ReadJson(const Json& reader, std::type_index objectType, std::any existingValue) const = 0;
    virtual Json WriteJson(const std::any& value) const = 0;
};

// Caller-given rules for one write: the layout and converters asked before the
// default rules (the first that can write the value's type writes it).
struct JsonSerializerSettings {
    JsonFormatting formatting = JsonFormatting::None;
    std::vector<std::shared_ptr<const JsonConverter>> Converters;
};

// Types that the run-time forms can make. Registering a type again replaces it.
class JsonTypeRegistry {
public:
    struct Entry {
        std::string name;
        // The value the JSON gives, read over `existing` when that holds one.
        std::function<std::any(const Json&, std::any existing)> read;
        std::function<Json(const std::any&)> write;
        std::optional<std::type_index> stackElement;  // set for stack types
    };
    static void Add(std::type_index type, Entry entry);
    // Null for a type nobody registered.
    static const Entry* Find(std::type_index type);
};

class JsonUtils {
public:
    using Formatting = JsonFormatting;
    static constexpr int kMaxReadDepth = Engine::kJsonMaxDepth;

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
    // message says why. `source` names the text in the reader's warnings (a
    // key given twice): a file's path, a stored key, a server path.
    template <typename T>
    static T FormJson(std::string_view json, std::string_view source = {}) {
        std::string why;
        std::optional<Json> tree = Engine::ParseJson<Json>(json, &why, source);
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
    static bool FormJson(std::string_view json, T& data, std::string_view source = {}) {
        try {
            data = FormJson<T>(json, source);
            return true;
        } catch (const std::exception&) {
            data = T{};
            return false;
        }
    }

    // --- Under caller-given settings ---
    template <typename T>
    static std::string ToJson(const T& obj, const JsonSerializerSettings& settings) {
        Json json;
        bool written = false;
        if constexpr (std::is_copy_constructible_v<T>) {
            for (const auto& converter : settings.Converters) {
                if (!converter || !converter->CanWrite() || !converter->CanConvert(typeid(T))) continue;
                json = converter->WriteJson(std::any(obj));
                written = true;
                break;
            }
        }
        if (!written) json = WriteValue(obj);
        return Dump(json, settings.formatting == Formatting::Indented ? 2 : -1);
    }

    // --- Stacks, with StackConverter among the converters ---
    template <typename T>
    static std::string ToJsonOfStack(const T& obj) {
        return ToJson(obj, StackSettings());
    }
    // Throws JsonError; a stack whose elements do not read fails with
    // "Failed to deserialize <type>", the cause nested in it.
    template <typename T>
    static T FormJsonOfStack(std::string_view json) {
        return ReadParsed<T>(ParseLimited(json));
    }

    // --- Types given at run time ---
    template <typename T>
    static void RegisterType(std::string name = {}) {
        JsonTypeRegistry::Entry entry;
        entry.name = name.empty() ? JsonTypeName(typeid(T)) : std::move(name);
        entry.read = [](const Json& json, std::any existing) {
            T value{};
            if (T* given = std::any_cast<T>(&existing)) value = std::move(*given);
            ReadValue(json, value);
            return std::any(std::move(value));
        };
        entry.write = [](const std::any& value) { return WriteValue(std::any_cast<const T&>(value)); };
        if constexpr (JsonDetail::IsStackLike<T>) entry.stackElement = std::type_index(typeid(JsonDetail::StackElementOf<T>));
        JsonTypeRegistry::Add(typeid(T), std::move(entry));
    }
    // The value of a registered type, in a std::any. Throws JsonError for a
    // type nobody registered, and as FormJson<T> does.
    static std::any FormJson(std::string_view json, std::type_index type);
    static std::any FormJson(std::string_view json, const std::type_info& type) {
        return FormJson(json, std::type_index(type));
    }

    // --- The simple writer and reader ---
    // The record's members as ToJson writes them; indented by four spaces when
    // `readability` is set.
    template <typename T>
    static std::string SimpleToJson(const T& obj, bool readability) {
        return Dump(WriteValue(obj), readability ? 4 : -1);
    }
    // As FormJson<T>, over text nested at most kMaxReadDepth deep.
    template <typename T>
    static T SimpleFromJson(std::string_view json) {
        return ReadParsed<T>(ParseLimited(json));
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
        } else if constexpr (JsonDetail::IsStackLike<D>) {
            // Top element first.
            using X = JsonDetail::StackElementOf<D>;
            auto copy = static_cast<const std::stack<X, typename StackContainer<D>::type>&>(value);
            Json array = Json::array();
            for (; !copy.empty(); copy.pop()) array.push_back(WriteValue(copy.top()));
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
        } else if constexpr (JsonDetail::IsStackLike<V>) {
            ReadStack(json, value);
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

    // StackConverter's rule: null leaves the value as it is, an array is read
    // into a list and pushed from its last element to its first onto `value`.
    template <typename V>
    static void ReadStack(const Json& json, V& value) {
        using X = JsonDetail::StackElementOf<V>;
        if (json.is_null()) return;
        std::vector<X> items;
        try {
            if (!json.is_array()) throw JsonError("expected an array, got " + std::string(json.type_name()));
            for (const Json& item : json) {
                X element{};
                ReadValue(item, element);
                items.push_back(std::move(element));
            }
        } catch (const std::exception&) {
            std::throw_with_nested(JsonError("Failed to deserialize " + JsonTypeName(typeid(V))));
        }
        for (auto it = items.rbegin(); it != items.rend(); ++it) value.push(std::move(*it));
    }

    // Parses text through the guarded reader; a refusal is a JsonError with its reason.
    static Json ParseLimited(std::string_view json);

private:
    template <typename X, typename C>
    static C ContainerProbe(const std::stack<X, C>*);
    template <typename T>
    struct StackContainer {
        using type = decltype(ContainerProbe(static_cast<const T*>(nullptr)));
    };

    template <typename T>
    static T ReadParsed(const Json& parsed) {
        try {
            T data{};
            ReadValue(parsed, data);
            return data;
        } catch (const nlohmann::json::exception& e) {
            throw JsonError(e.what());
        }
    }
    static const JsonSerializerSettings& StackSettings();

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

// Reads every registered type that is, or derives from, a stack of some
// element type; writing is left to the default way (top element first).
class StackConverter final : public JsonConverter {
public:
    // The element type of the stack that a registered type is or derives
    // from; nothing for any other type.
    static std::optional<std::type_index> StackParameterType(std::type_index type);

    bool CanConvert(std::type_index objectType) const override { return StackParameterType(objectType).has_value(); }
    bool CanWrite() const override { return false; }
    // Null gives an empty std::any; otherwise the stack read over
    // existingValue when that holds one of objectType, else a new one.
    std::any ReadJson(const Json& reader, std::type_index objectType, std::any existingValue) const override;
    // Never called (CanWrite is false); throws JsonError.
    Json WriteJson(const std::any& value) const override;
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
