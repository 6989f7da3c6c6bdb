#pragma once
// One line of the in-game log console and its kinds.
#include <cstdint>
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
class Log {
public:
    Log(std::string condition, std::string stackTrace, ConsoleLogType type, int32_t index,
        std::vector<void*> frames = {})
        : mCondition(std::move(condition)),
          mStackTrace(std::move(stackTrace)),
          mType(type),
          mIndex(index),
          mFrames(std::move(frames)) {}

    const std::string& condition() const { return mCondition; }
    // The stack text: the writer's own, else one line per captured frame.
    std::string stackTrace() const;
    ConsoleLogType type() const { return mType; }
    // The running number, unique within the store until it is cleared.
    int32_t index() const { return mIndex; }

private:
    std::string mCondition;
    std::string mStackTrace;
    ConsoleLogType mType;
    int32_t mIndex;
    std::vector<void*> mFrames;
};

}  // namespace VeyFramework::Console
