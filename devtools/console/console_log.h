#pragma once
// One line of the in-game log console and its kinds.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VeyFramework::Console {

// Error to Exception are the engine log's own kinds with the same numbers;
// Android marks lines of the device's system log.
enum class ConsoleLogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4, Android = 5 };

// One entry, immutable once made. When the writer gave no stack text the
// entry keeps the raw return addresses of the writing thread and turns them
// into text only when asked (the detail pane), so capturing stays cheap.
// Copies share the text (the store and the views' queue hold the same entry).
class Log {
public:
    Log(std::string condition, std::string stackTrace, ConsoleLogType type, int32_t index,
        std::vector<void*> frames = {})
        : mText(std::make_shared<const Text>(Text{std::move(condition), std::move(stackTrace), std::move(frames)})),
          mType(type),
          mIndex(index) {}

    const std::string& condition() const { return mText->condition; }
    // The stack text: the writer's own, else one line per captured frame.
    std::string stackTrace() const;
    ConsoleLogType type() const { return mType; }
    // The running number, unique within the store until it is cleared.
    int32_t index() const { return mIndex; }
    // The same entry under another number (its text is shared, not copied).
    Log Numbered(int32_t index) const {
        Log copy = *this;
        copy.mIndex = index;
        return copy;
    }

private:
    struct Text {
        std::string condition;
        std::string stackTrace;
        std::vector<void*> frames;
    };
    std::shared_ptr<const Text> mText;
    ConsoleLogType mType;
    int32_t mIndex;
};

}  // namespace VeyFramework::Console
