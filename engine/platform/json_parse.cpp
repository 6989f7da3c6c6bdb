/*
 * Words the two refusal reasons and tracks a parse as a stack of open containers to find repeated
 * keys. Each open object remembers its names and the member being read, and each open array counts
 * its elements. The stack therefore serves both to spot a repeat and to spell out where it
 * happened. Calls must follow the order of the text, with NextElement before Open.
 */
#include "engine/platform/json_parse.h"

#include "engine/platform/log.h"

namespace Engine {

std::string JsonTooLargeReason(std::size_t size) {
    return "the text is " + std::to_string(size) + " bytes, more than the " + std::to_string(kJsonMaxBytes) +
           " the game reads";
}

std::string JsonTooDeepReason() {
    return "arrays and objects are nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
}

// --- JsonDuplicateKeyLog

JsonDuplicateKeyLog::JsonDuplicateKeyLog(std::string_view source, std::string_view outcome)
    : mSource(source), mOutcome(outcome) {}

// The closing line comes only when the limit was passed: 13 repeats give 10 single warnings and "3
// more".
JsonDuplicateKeyLog::~JsonDuplicateKeyLog() {
    if (mCount <= kMaxLines) return;
    LogWarning(Source() + ": " + std::to_string(mCount - kMaxLines) +
               " more keys are given twice in one object; " + std::string(mOutcome));
}

std::string JsonDuplicateKeyLog::Source() const { return mSource.empty() ? "a JSON text" : std::string(mSource); }

// Only arrays count; inside an object, or at the top level, this does nothing.
void JsonDuplicateKeyLog::NextElement() {
    if (mDepth > 0 && !mFrames[mDepth - 1].object) ++mFrames[mDepth - 1].index;
}

void JsonDuplicateKeyLog::Open(bool object) {
    // Frames stay in the deque after Close, so a sibling container reuses the strings already
    // allocated. Resetting nameCount is what hides the old names.
    if (mFrames.size() <= mDepth) mFrames.emplace_back();
    Frame& frame = mFrames[mDepth++];
    frame.object = object;
    frame.index = 0;
    frame.key = nullptr;
    frame.nameCount = 0;
    if (!frame.moreNames.empty()) frame.moreNames.clear();
}

void JsonDuplicateKeyLog::Close() {
    if (mDepth > 0) --mDepth;
}

bool JsonDuplicateKeyLog::Remember(Frame& frame, std::string_view key) {
    if (frame.nameCount < kListedNames) {
        for (std::size_t i = 0; i < frame.nameCount; ++i) {
            if (frame.names[i] != key) continue;
            frame.key = &frame.names[i];
            return false;
        }
        // Growing the vector may move its strings, so the key pointer is set only afterwards.
        if (frame.names.size() <= frame.nameCount) frame.names.emplace_back();
        frame.key = &frame.names[frame.nameCount++];
        frame.names[frame.nameCount - 1].assign(key);
        return true;
    }
    // A large object (the level map, a long table row): the listed names
    // move into the set once, and every later name is looked up there.
    if (frame.moreNames.empty())
        for (const std::string& name : frame.names) frame.moreNames.insert(name);
    const auto [at, added] = frame.moreNames.insert(std::string(key));
    // Elements of an unordered_set keep their address through a rehash, so this pointer stays good
    // as more names arrive.
    frame.key = &*at;
    return added;
}

void JsonDuplicateKeyLog::Key(std::string_view key) {
    if (mDepth == 0) return;
    Frame& frame = mFrames[mDepth - 1];
    // The order matters: a new name returns before the count is raised, so mCount holds repeats
    // only, including those past the logging limit.
    if (Remember(frame, key) || ++mCount > kMaxLines) return;
    LogWarning(Source() + ": the key \"" + std::string(key) + "\" is given twice in the object at " + Where() + "; " +
               std::string(mOutcome));
}

void JsonDuplicateKeyLog::OnEvent(nlohmann::json::parse_event_t event, const std::string* key) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
        case Event::object_start:
        case Event::array_start:
            // The container is itself an element of the array around it, so it is counted before
            // its own frame covers that array. The end events do not count it again.
            NextElement();
            Open(event == Event::object_start);
            break;
        case Event::object_end:
        case Event::array_end: Close(); break;
        case Event::value: NextElement(); break;
        case Event::key:
            if (key) Key(*key);
            break;
    }
}

// The object holding the key being read, as a path of member names and
// element positions from the top: "/data/10001/allGameBoard/2".
std::string JsonDuplicateKeyLog::Where() const {
    if (mDepth <= 1) return "the top level";
    std::string path;
    // The innermost frame is left out, as its parent's key or index already names it. In
    // {"a":[{},{"b":1,"b":2}]} the array has started 2 elements when "b" repeats, so its index
    // less one gives "/a/1".
    for (std::size_t i = 0; i + 1 < mDepth; ++i) {
        const Frame& frame = mFrames[i];
        path += '/';
        if (frame.object) path += frame.key ? *frame.key : std::string();
        else path += std::to_string(frame.index - 1);
    }
    return path;
}

}  // namespace Engine
