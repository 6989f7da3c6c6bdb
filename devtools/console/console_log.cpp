/*
 * Keeps an entry's texts and raw stack addresses in one reference-counted block that copies of the
 * entry share. The constructor makes the block with a count of one, Hold adds a holder, and
 * Release drops one and frees the block with the last. Addresses become text only inside
 * stackTrace(), anew on each call.
 */
#include "devtools/console/console_log.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

namespace VeyFramework::Console {

// The frames follow the block in the same allocation.
struct Log::Text {
    std::atomic<int32_t> refs{1};
    uint32_t frameCount = 0;
    std::string condition;
    std::string stackTrace;

    void* const* Frames() const { return reinterpret_cast<void* const*>(this + 1); }
    void** Frames() { return reinterpret_cast<void**>(this + 1); }
};

Log::Log(std::string condition, std::string stackTrace, ConsoleLogType type, int32_t index,
         std::span<void* const> frames)
    : mType(type), mIndex(index) {
    static_assert(sizeof(Text) % alignof(void*) == 0, "the frames behind a block stay aligned");
    const std::size_t count = std::min(frames.size(), kMaxFrames);
    // With 3 frames and 8-byte pointers this asks for sizeof(Text) + 24 bytes.
    void* memory = ::operator new(sizeof(Text) + count * sizeof(void*));
    mText = new (memory) Text;
    mText->condition = std::move(condition);
    mText->stackTrace = std::move(stackTrace);
    mText->frameCount = static_cast<uint32_t>(count);
    std::copy_n(frames.begin(), count, mText->Frames());
}

void Log::Hold() const {
    if (mText) mText->refs.fetch_add(1, std::memory_order_relaxed);
}

void Log::Release() noexcept {
    if (!mText) return;
    // An old value of 1 means this was the last holder. The acquire-release order makes other
    // threads' earlier use of the block happen before its destruction.
    if (mText->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        mText->~Text();
        ::operator delete(mText);
    }
    mText = nullptr;
}

const std::string& Log::condition() const {
    static const std::string kNone;
    return mText ? mText->condition : kNone;
}

std::string Log::stackTrace() const {
    if (!mText) return {};
    const std::size_t count = mText->frameCount;
    if (!mText->stackTrace.empty() || count == 0) return mText->stackTrace;
    std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(mText->Frames(), static_cast<int>(count)),
                                                       &std::free);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (names) {
            text += names.get()[i];
        } else {
            text += "??";
        }
        text += '\n';
    }
    return text;
}

}  // namespace VeyFramework::Console
