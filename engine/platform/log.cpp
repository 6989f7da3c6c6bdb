#include "engine/platform/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace Engine {
namespace {
struct LogState {
    std::mutex mutex;  // the terminal, the sinks and the token counter
    std::vector<std::pair<int, LogSink>> sinks;
    // Threaded callbacks may run at once on several threads (shared), and are
    // added or removed only while none runs (exclusive), so a removed
    // callback is never running once its removal returns.
    std::shared_mutex callbacksLock;
    std::vector<std::pair<int, ThreadedLogCallback>> callbacks;
    int nextToken = 1;
    bool toStderr = [] {
        const char* q = std::getenv("TAVOL_QUIET_LOG");
        return !(q && q[0] == '1');
    }();
    // Whether a line has anything to do under the mutex (stderr or a sink);
    // written under it. Without it, writers on several threads skip the
    // mutex and meet only in the callbacks' shared lock.
    std::atomic<bool> lockedWork{toStderr};
    void UpdateLockedWork() { lockedWork.store(toStderr || !sinks.empty(), std::memory_order_release); }
};
LogState& State() {
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

LogType TypeOf(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return LogType::Log;
        case LogLevel::Warning: return LogType::Warning;
        case LogLevel::Error: return LogType::Error;
    }
    return LogType::Log;
}
LogLevel LevelOf(LogType type) {
    switch (type) {
        case LogType::Log: return LogLevel::Info;
        case LogType::Warning: return LogLevel::Warning;
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception: return LogLevel::Error;
    }
    return LogLevel::Info;
}

void Write(LogLevel level, LogType type, std::string_view message, std::string_view stackTrace) {
    LogState& s = State();
    if (s.lockedWork.load(std::memory_order_acquire)) {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) {
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
        }
        for (auto& entry : s.sinks) entry.second(level, message);
    }
    std::shared_lock callbacks(s.callbacksLock);
    for (auto& entry : s.callbacks) entry.second(message, stackTrace, type);
}
}  // namespace

void Log(LogLevel level, std::string_view message) { Write(level, TypeOf(level), message, {}); }

void LogWithType(LogType type, std::string_view message, std::string_view stackTrace) {
    Write(LevelOf(type), type, message, stackTrace);
}

int AddThreadedLogCallback(ThreadedLogCallback callback) {
    LogState& s = State();
    int token = 0;
    {
        std::lock_guard lock(s.mutex);
        token = s.nextToken++;
    }
    std::unique_lock callbacks(s.callbacksLock);
    s.callbacks.emplace_back(token, std::move(callback));
    return token;
}

void RemoveThreadedLogCallback(int token) {
    LogState& s = State();
    std::unique_lock callbacks(s.callbacksLock);
    std::erase_if(s.callbacks, [token](const auto& entry) { return entry.first == token; });
}

int AddLogSink(LogSink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const int token = s.nextToken++;
    s.sinks.emplace_back(token, std::move(sink));
    s.UpdateLockedWork();
    return token;
}

void RemoveLogSink(int token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [token](const auto& entry) { return entry.first == token; });
    s.UpdateLockedWork();
}

void SetLogToStderr(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
    s.UpdateLockedWork();
}

}  // namespace Engine
