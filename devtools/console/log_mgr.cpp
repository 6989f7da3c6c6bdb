#include "devtools/console/log_mgr.h"

#include <execinfo.h>
#include <pthread.h>

#include <cstdint>
#include <iterator>
#include <span>
#include <utility>

namespace VeyFramework::Console {

namespace {

// The writer's stack comes from a walk up the chain of frames where the build
// keeps frame pointers on a CPU whose frames start with that link.
#if defined(TAVOL_FRAME_POINTERS) && (defined(__x86_64__) || defined(__aarch64__))
#define TAVOL_WALK_FRAMES 1
#endif

#ifdef TAVOL_WALK_FRAMES
// The calling thread's stack, [low, high), asked of the thread library once
// per thread; {0, 0} when it cannot say.
struct StackRange {
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
};
StackRange ThisThreadsStack() {
    thread_local const StackRange range = [] {
        StackRange r;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) != 0) return r;
        void* base = nullptr;
        std::size_t size = 0;
        if (pthread_attr_getstack(&attr, &base, &size) == 0) {
            r.low = reinterpret_cast<std::uintptr_t>(base);
            r.high = r.low + size;
        }
        pthread_attr_destroy(&attr);
        return r;
    }();
    return range;
}

// The return addresses of the callers of the function whose frame is `frame`,
// innermost first, up to `capacity`. The game keeps frame pointers, so each
// frame starts with {caller's frame, return address}; the walk reads only
// inside this thread's stack and stops at a link that does not lead further
// up it (the thread's start, or a library frame without a frame pointer).
int WalkFramePointers(void* frame, void** out, int capacity) {
    const StackRange stack = ThisThreadsStack();
    auto fp = reinterpret_cast<std::uintptr_t>(frame);
    int taken = 0;
    while (taken < capacity) {
        if (fp < stack.low || fp % alignof(void*) != 0 || fp + 2 * sizeof(void*) > stack.high) break;
        const auto* link = reinterpret_cast<void* const*>(fp);
        void* const returnAddress = link[1];
        if (returnAddress == nullptr) break;
        out[taken++] = returnAddress;
        const auto next = reinterpret_cast<std::uintptr_t>(link[0]);
        if (next <= fp) break;
        fp = next;
    }
    return taken;
}
#endif

}  // namespace

void SpinningMutex::lock() {
    // About a microsecond of spinning, a few times the longest hold.
    constexpr int kSpins = 200;
    for (int i = 0; i < kSpins; ++i) {
        if (mState.load(std::memory_order_relaxed) == kFree && try_lock()) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
    // Marked as slept on, so the holder's unlock wakes a sleeper.
    while (mState.exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree) mState.wait(kHeldWithSleepers);
}

LogMgr::LogMgr(LogReceiver onLog, ClearReceiver onClear, bool receiveAndroidLog, std::size_t capacity)
    : mCapacity(capacity == 0 ? 1 : capacity), mOnLog(std::move(onLog)), mOnClear(std::move(onClear)) {
    Register();
    if (receiveAndroidLog) {
        _PlatformMgr = std::make_unique<PlatformMgr>();
        _PlatformMgr->Init();
    }
}

LogMgr::~LogMgr() { Unregister(); }

void LogMgr::Register() {
    Unregister();
    mCallbackToken = Engine::AddThreadedLogCallback(
        [this](std::string_view condition, std::string_view stackTrace, Engine::LogType type) {
            LogCallback(condition, stackTrace, type);
        });
}

void LogMgr::Unregister() {
    if (mCallbackToken != 0) Engine::RemoveThreadedLogCallback(mCallbackToken);
    mCallbackToken = 0;
}

ConsoleLogType LogMgr::LogTypeToConsoleType(int type) {
    if (type >= 0 && type <= 4) return static_cast<ConsoleLogType>(type);
    return ConsoleLogType::Log;
}

void LogMgr::Enqueue(Log log) {
    if (_TmpLogs.size() >= mCapacity) {
        _TmpLogs.pop_front();
        _Dropped.fetch_add(1, std::memory_order_relaxed);
    }
    _TmpLogs.push_back(std::move(log));
}

void LogMgr::LogCallback(std::string_view condition, std::string_view stackTrace, Engine::LogType type) {
    // The writer's return addresses, leaving out this callback's own frame
    // (the walk starts at its caller; backtrace() at this function).
    void* frames[Log::kMaxFrames + 1];
    int taken = 0;
    int skip = 1;
    if (stackTrace.empty()) {
#ifdef TAVOL_WALK_FRAMES
        taken = WalkFramePointers(__builtin_frame_address(0), frames, static_cast<int>(Log::kMaxFrames));
        skip = 0;
#endif
        if (taken == 0) {
            taken = backtrace(frames, static_cast<int>(std::size(frames)));
            skip = 1;
        }
    }
    const std::span<void* const> writer =
        taken > skip ? std::span<void* const>(frames + skip, static_cast<std::size_t>(taken - skip))
                      : std::span<void* const>();
    const ConsoleLogType kind = LogTypeToConsoleType(static_cast<int>(type));
    // Made before the lock, so writers on other threads wait only for the
    // numbering and the two appends (which share the entry's text).
    const Log unnumbered(std::string(condition), std::string(stackTrace), kind, -1, writer);

    std::lock_guard all(mAllLogsLock);
    Log entry = unnumbered.Numbered(++_AllLogIndex);
    switch (kind) {
        case ConsoleLogType::Error:
        case ConsoleLogType::Exception: _AllError.fetch_add(1, std::memory_order_relaxed); break;
        case ConsoleLogType::Warning: _AllWarring.fetch_add(1, std::memory_order_relaxed); break;
        case ConsoleLogType::Log: _AllLog.fetch_add(1, std::memory_order_relaxed); break;
        case ConsoleLogType::Assert:
        case ConsoleLogType::Android: break;
    }
    if (_AllLogs.size() >= mCapacity) {
        _AllLogs.pop_front();
        _Dropped.fetch_add(1, std::memory_order_relaxed);
    }
    _AllLogs.push_back(entry);
    std::lock_guard pending(mPendingLock);
    Enqueue(std::move(entry));
}

void LogMgr::AddAndroidLog(std::string text) {
    std::lock_guard all(mAllLogsLock);
    Log entry(std::move(text), std::string(), ConsoleLogType::Android, ++_AllLogIndex);
    _AllAndroid.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard pending(mPendingLock);
    Enqueue(std::move(entry));
}

void LogMgr::Update() {
    std::deque<Log> taken;
    {
        std::lock_guard pending(mPendingLock);
        taken.swap(_TmpLogs);
    }
    if (!mOnLog) return;
    for (const Log& log : taken) mOnLog(log);
}

void LogMgr::ClearLog() {
    {
        std::lock_guard all(mAllLogsLock);
        _AllLogs.clear();
        _AllLogIndex = -1;
        _AllLog.store(0, std::memory_order_relaxed);
        _AllWarring.store(0, std::memory_order_relaxed);
        _AllError.store(0, std::memory_order_relaxed);
        _AllAndroid.store(0, std::memory_order_relaxed);
    }
    if (mOnClear) mOnClear();
}

std::vector<Log> LogMgr::AllLogs() const {
    std::lock_guard all(mAllLogsLock);
    return {_AllLogs.begin(), _AllLogs.end()};
}

std::size_t LogMgr::PendingCount() const {
    std::lock_guard pending(mPendingLock);
    return _TmpLogs.size();
}

}  // namespace VeyFramework::Console
