#include "framework/json_utils.h"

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

}  // namespace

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
