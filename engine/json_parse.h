#pragma once
// The one way the game turns JSON text into a tree. Every file, stored blob and
// server reply it reads comes from outside the program (a download, the data
// folder, the network) and goes through ParseJson, so a damaged or hostile
// text is refused here, before anything walks the tree:
//
//   - text longer than kJsonMaxBytes is refused unread;
//   - arrays and objects nested deeper than kJsonMaxDepth are refused (the
//     parser itself keeps its own stack, but copying, writing and reading a
//     tree into records recurse once per level, and a text nested 100,000
//     deep would overflow the thread's stack);
//   - text that is not well-formed JSON is refused with the reader's message,
//     which gives the line and column in the text itself.
//
// A refusal is no exception: the caller gets nothing and the reason, logs it
// with what it was reading, and uses its built-in copy or default.
// Readers that do not build a tree (the level file's pull parser) apply the
// same two limits.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// Far beyond every file the game ships or downloads (the level set, the
// largest, is a few MiB for a thousand levels).
inline constexpr std::size_t kJsonMaxBytes = std::size_t{32} << 20;
// Arrays and objects inside one another; the deepest file the game ships nests
// 17 (a panel template).
inline constexpr int kJsonMaxDepth = 128;

// The reasons, as ParseJson words them (and the pull parsers, which share the limits).
std::string JsonTooLargeReason(std::size_t size);
std::string JsonTooDeepReason();

// The tree of `text`, or nothing with the reason in *why (when given).
// BasicJson is nlohmann::json or nlohmann::ordered_json.
template <typename BasicJson = nlohmann::json>
std::optional<BasicJson> ParseJson(std::string_view text, std::string* why = nullptr) {
    auto refuse = [why](std::string reason) -> std::optional<BasicJson> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (text.size() > kJsonMaxBytes) return refuse(JsonTooLargeReason(text.size()));
    // The callback sees how many arrays and objects enclose each new one. A
    // container past the limit is dropped with all it holds, so the tree never
    // grows deep, and the whole text is refused afterwards.
    bool tooDeep = false;
    const typename BasicJson::parser_callback_t guard = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                                   BasicJson&) {
        if (tooDeep) return false;
        const bool opens =
            event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= kJsonMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        BasicJson tree = BasicJson::parse(text.begin(), text.end(), guard, true);
        if (tooDeep) return refuse(JsonTooDeepReason());
        return tree;
    } catch (const nlohmann::json::exception& e) {
        // Past the limit the rest is only scanned; the depth is the first fault.
        if (tooDeep) return refuse(JsonTooDeepReason());
        return refuse(std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace Engine
