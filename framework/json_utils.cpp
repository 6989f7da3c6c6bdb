#include "framework/json_utils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace Tavol::Framework {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::map<std::type_index, JsonTypeRegistry::Entry>& Registry() {
    static std::map<std::type_index, JsonTypeRegistry::Entry> registry;
    return registry;
}

}  // namespace

std::string JsonTypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::string JsonTypeName(const std::type_info& type) { return JsonTypeName(std::type_index(type)); }

void JsonTypeRegistry::Add(std::type_index type, Entry entry) { Registry().insert_or_assign(type, std::move(entry)); }

const JsonTypeRegistry::Entry* JsonTypeRegistry::Find(std::type_index type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : &it->second;
}

Json JsonUtils::ParseLimited(std::string_view json) {
    std::string why;
    std::optional<Json> tree = Engine::ParseJson<Json>(json, &why);
    if (!tree) throw JsonError(why);
    return std::move(*tree);
}

std::any JsonUtils::FormJson(std::string_view json, std::type_index type) {
    const JsonTypeRegistry::Entry* entry = JsonTypeRegistry::Find(type);
    if (!entry) throw JsonError("FormJson: the type " + JsonTypeName(type) + " is not registered (JsonUtils::RegisterType)");
    const Json parsed = ParseLimited(json);
    try {
        return entry->read(parsed, {});
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(e.what());
    }
}

const JsonSerializerSettings& JsonUtils::StackSettings() {
    static const JsonSerializerSettings settings{JsonFormatting::None, {std::make_shared<StackConverter>()}};
    return settings;
}

std::optional<std::type_index> StackConverter::StackParameterType(std::type_index type) {
    const JsonTypeRegistry::Entry* entry = JsonTypeRegistry::Find(type);
    if (!entry) return std::nullopt;
    return entry->stackElement;
}

std::any StackConverter::ReadJson(const Json& reader, std::type_index objectType, std::any existingValue) const {
    if (reader.is_null()) return {};
    const JsonTypeRegistry::Entry* entry = JsonTypeRegistry::Find(objectType);
    if (!entry || !entry->stackElement) {
        throw JsonError("StackConverter cannot read " + JsonTypeName(objectType) + ": it is not a registered stack type");
    }
    return entry->read(reader, std::move(existingValue));
}

Json StackConverter::WriteJson(const std::any&) const {
    throw JsonError("StackConverter does not write: stacks are written the default way, top element first");
}

bool JsonUtils::IsProbablyJson(std::string_view input) {
    while (!input.empty() && IsSpace(input.front())) input.remove_prefix(1);
    while (!input.empty() && IsSpace(input.back())) input.remove_suffix(1);
    if (input.size() < 2) return false;
    return (input.front() == '{' && input.back() == '}') || (input.front() == '[' && input.back() == ']');
}

const Json* JsonUtils::FindMember(const Json& object, std::string_view name) {
    auto exact = object.find(name);
    if (exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) return &it.value();
    }
    return nullptr;
}

std::string JsonUtils::MemberFailure(std::string_view name, std::string_view why) {
    std::string text = "member \"";
    text += name;
    text += "\": ";
    text += why;
    return text;
}

double JsonUtils::ShortestDouble(float value) {
    // The double nearest to the float's shortest decimal text, so the writer's
    // own shortest form gives that text back (0.1f -> 0.1, not 0.10000000149).
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double result = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, result);
    return result;
}

std::string JsonUtils::Dump(const Json& json, int indent) {
    // Strings that are not valid UTF-8 are written with replacement characters
    // rather than failing the whole save.
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Tavol::Framework
