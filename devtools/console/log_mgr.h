#pragma once
// LogMgr: the console's store. It takes every engine log line, from any
// thread, through the engine's threaded log callback, and the device's
// system-log lines on the frame loop; counts them by kind; and queues them
// for the views, which get them once per frame (Update) while the console
// is shown, in the order they were numbered.
//
// Locks: the all-logs lock guards the store, the counts and the running
// number; the pending lock guards the queue. Whoever needs both takes the
// all-logs lock first. A number is drawn and its entry queued under the
// all-logs lock, so the queue is always in number order and a clear racing a
// writer can never hand out a number twice.
//
// Both the store and the queue are bounded (`capacity` entries each); past
// it the oldest entries are dropped and counted (droppedLogs).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/console/console_log.h"
#include "devtools/console/platform_mgr.h"
#include "engine/platform/log.h"

namespace VeyFramework::Console {

// A lock held a few dozen nanoseconds by writers on several threads: one
// that finds it taken spins that long, reading without writing so the holder
// keeps its cache line, before it sleeps, since a sleep and its wake-up cost
// the writer and the holder far more than the wait itself.
class SpinningMutex {
public:
    void lock();
    bool try_lock() {
        int expected = kFree;
        return mState.compare_exchange_strong(expected, kHeld, std::memory_order_acquire);
    }
    void unlock() {
        if (mState.exchange(kFree, std::memory_order_release) == kHeldWithSleepers) mState.notify_one();
    }

private:
    static constexpr int kFree = 0, kHeld = 1, kHeldWithSleepers = 2;
    std::atomic<int> mState{kFree};
};

class LogMgr {
public:
    static constexpr std::size_t kDefaultCapacity = 20000;
    // Where drained entries go (the console root's AddLog), and where a
    // clear goes after the lock is released (the badge's ClearLog).
    using LogReceiver = std::function<void(const Log&)>;
    using ClearReceiver = std::function<void()>;

    // Registers with the engine's threaded log callback (once: an earlier
    // registration of this store is removed first); with receiveAndroidLog
    // it also makes and starts the system-log bridge.
    LogMgr(LogReceiver onLog, ClearReceiver onClear, bool receiveAndroidLog,
           std::size_t capacity = kDefaultCapacity);
    ~LogMgr();
    LogMgr(const LogMgr&) = delete;
    LogMgr& operator=(const LogMgr&) = delete;

    // The engine's callback; any thread.
    void LogCallback(std::string_view condition, std::string_view stackTrace, Engine::LogType type);
    static ConsoleLogType LogTypeToConsoleType(int type);
    // One system-log line; frame loop.
    void AddAndroidLog(std::string text);
    // Hands every queued entry to the receiver, in order; frame loop.
    void Update();
    // Empties the store and the counts; entries still queued reach the views.
    void ClearLog();

    int32_t allLog() const { return _AllLog.load(std::memory_order_relaxed); }
    int32_t allWarring() const { return _AllWarring.load(std::memory_order_relaxed); }
    int32_t allError() const { return _AllError.load(std::memory_order_relaxed); }
    int32_t allAndroid() const { return _AllAndroid.load(std::memory_order_relaxed); }
    PlatformMgr* platformMgr() const { return _PlatformMgr.get(); }
    // Entries dropped from the store or the queue since start.
    int64_t droppedLogs() const { return _Dropped.load(std::memory_order_relaxed); }
    // A copy of the store, oldest first.
    std::vector<Log> AllLogs() const;
    std::size_t PendingCount() const;

    // Attach the engine's callback again (start-up, after a test detached it).
    void Register();
    void Unregister();

private:
    void Enqueue(Log log);  // both locks held

    int32_t _AllLogIndex = -1;  // the last number handed out; all-logs lock
    std::deque<Log> _AllLogs;   // all-logs lock
    std::atomic<int32_t> _AllLog{0}, _AllWarring{0}, _AllError{0}, _AllAndroid{0};
    std::deque<Log> _TmpLogs;  // pending lock
    std::unique_ptr<PlatformMgr> _PlatformMgr;

    mutable SpinningMutex mAllLogsLock;
    mutable SpinningMutex mPendingLock;
    std::atomic<int64_t> _Dropped{0};
    std::size_t mCapacity;
    LogReceiver mOnLog;
    ClearReceiver mOnClear;
    int mCallbackToken = 0;
};

}  // namespace VeyFramework::Console
