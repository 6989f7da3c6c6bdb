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
//
// An object that names one key twice is read as it always was (the later
// value replaces the earlier one) but not in silence: each such key is logged
// as a warning with what was being read (`source`: a file's path, a stored
// key, a server path) and where the object sits in the text.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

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

// Follows a parse's objects and arrays and logs every key an object gives
// twice, with what is being read and where the object sits in the text.
// ParseJson feeds it the tree parser's events; the level file's pull parser
// feeds it as it walks.
class JsonDuplicateKeyLog {
public:
    // At most this many keys are logged one by one for one text; the rest
    // are counted in one closing line.
    static constexpr int kMaxLines = 10;

    // `source` names what is read ("a JSON text" when empty); `outcome` says
    // what the reader makes of a repeated key. Both must outlive the log.
    explicit JsonDuplicateKeyLog(std::string_view source,
                                 std::string_view outcome = "the later value is used");
    ~JsonDuplicateKeyLog();
    JsonDuplicateKeyLog(const JsonDuplicateKeyLog&) = delete;
    JsonDuplicateKeyLog& operator=(const JsonDuplicateKeyLog&) = delete;

    // A value or container starts: the enclosing array, if any, is at its next element.
    void NextElement();
    // An object or array opens (after NextElement), or the innermost closes.
    void Open(bool object);
    void Close();
    // A member name of the innermost object; logged when the object gave it before.
    void Key(std::string_view key);
    // The tree parser's events, in its order.
    void OnEvent(nlohmann::json::parse_event_t event, const std::string* key);

    int Count() const { return mCount; }

private:
    static constexpr std::size_t kListedNames = 32;  // past these an object's names go into a set
    struct Frame {
        bool object = false;
        std::size_t index = 0;             // arrays: elements started so far
        const std::string* key = nullptr;  // objects: the member being read, one of the names below
        std::vector<std::string> names;    // the first kListedNames names, reused
        std::size_t nameCount = 0;
        std::unordered_set<std::string> moreNames;
    };
    // Notes the name as the frame's member being read; false when the frame met it before.
    static bool Remember(Frame& frame, std::string_view key);
    std::string Where() const;
    std::string Source() const;

    std::string_view mSource;
    std::string_view mOutcome;
    std::deque<Frame> mFrames;  // reused, never moved: only the first mDepth are open
    std::size_t mDepth = 0;
    int mCount = 0;
};

// The tree of `text`, or nothing with the reason in *why (when given).
// BasicJson is nlohmann::json or nlohmann::ordered_json. `source` names what
// is read in the duplicate-key warnings ("a JSON text" when empty).
template <typename BasicJson = nlohmann::json>
std::optional<BasicJson> ParseJson(std::string_view text, std::string* why = nullptr, std::string_view source = {}) {
    auto refuse = [why](std::string reason) -> std::optional<BasicJson> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (text.size() > kJsonMaxBytes) return refuse(JsonTooLargeReason(text.size()));
    // The callback sees how many arrays and objects enclose each new one. A
    // container past the limit is dropped with all it holds, so the tree never
    // grows deep, and the whole text is refused afterwards.
    bool tooDeep = false;
    JsonDuplicateKeyLog duplicates(source);
    const typename BasicJson::parser_callback_t guard = [&tooDeep, &duplicates](
                                                            int depth, nlohmann::json::parse_event_t event,
                                                            BasicJson& parsed) {
        if (tooDeep) return false;
        const bool opens =
            event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= kJsonMaxDepth) tooDeep = true;
        if (tooDeep) return false;
        duplicates.OnEvent(event, event == nlohmann::json::parse_event_t::key && parsed.is_string()
                                      ? parsed.template get_ptr<const std::string*>()
                                      : nullptr);
        return true;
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
