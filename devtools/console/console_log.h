#pragma once
// One line of the in-game log console and its kinds.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace VeyFramework::Console {

// Error to Exception are the engine log's own kinds with the same numbers;
// Android marks lines of the device's system log.
enum class ConsoleLogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4, Android = 5 };

// One entry, immutable once made. When the writer gave no stack text the
// entry keeps the raw return addresses of the writing thread and turns them
// into text only when asked (the detail pane), so capturing stays cheap.
// Copies share the text (the store and the views' queue hold the same entry):
// one block holds the texts' owner and the frames, sized to the frames taken,
// so an entry costs one allocation beside a long message's own.
class Log {
public:
    // The deepest stack an entry keeps; deeper frames (the thread's start)
    // are left out.
    static constexpr std::size_t kMaxFrames = 32;

    Log(std::string condition, std::string stackTrace, ConsoleLogType type, int32_t index,
        std::span<void* const> frames = {});
    Log(const Log& other) noexcept : mText(other.mText), mType(other.mType), mIndex(other.mIndex) { Hold(); }
    Log(Log&& other) noexcept : mText(other.mText), mType(other.mType), mIndex(other.mIndex) {
        other.mText = nullptr;
    }
    Log& operator=(const Log& other) noexcept {
        Log copy(other);
        Swap(copy);
        return *this;
    }
    Log& operator=(Log&& other) noexcept {
        Log taken(std::move(other));
        Swap(taken);
        return *this;
    }
    ~Log() { Release(); }

    const std::string& condition() const;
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
    struct Text;
    void Hold() const;
    void Release() noexcept;
    void Swap(Log& other) noexcept {
        std::swap(mText, other.mText);
        std::swap(mType, other.mType);
        std::swap(mIndex, other.mIndex);
    }

    Text* mText;  // null only in a moved-from entry
    ConsoleLogType mType;
    int32_t mIndex;
};

}  // namespace VeyFramework::Console
