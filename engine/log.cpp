/*
 * Writes each message to stderr and hands it to the registered sinks in the order they were added.
 * One LogState, built on first use so that logging also works during static initialisation, holds
 * the sinks, the next token and the stderr switch. Its mutex is taken by every public function
 * here.
 */
#include "engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextToken = 1;
    bool toStderr = [] {
        const char* q = std::getenv("TAVOL_QUIET_LOG");
        return !(q && q[0] == '1');
    }();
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
}  // namespace

void Log(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    // Sinks run with the mutex held, so a sink must not log or add or remove sinks: one thread
    // cannot lock a std::mutex twice.
    for (auto& [token, sink] : s.sinks) sink(level, message);
}

int AddLogSink(LogSink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const int token = s.nextToken++;
    s.sinks.emplace_back(token, std::move(sink));
    return token;
}

void RemoveLogSink(int token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [token](const auto& entry) { return entry.first == token; });
}

void SetLogToStderr(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

}  // namespace Engine
