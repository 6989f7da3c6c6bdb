#pragma once
// The engine's log: the one sink every line the game writes ends in. Lines go
// to stderr and to every registered sink (the in-game console, test captures).
// The engine's own files write here directly; the layers above write through
// the framework's LogUtils (framework/log_utils.h), which writes here.
// Safe to call from any thread; sinks are called under the log's lock, in the
// order they were added, so a sink must not log itself.
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Returns a token for RemoveLogSink.
int AddLogSink(LogSink sink);
void RemoveLogSink(int token);
// The kinds of a line as the in-game console tells them apart (the numbers
// are part of its display and stay fixed). Info lines are Log, Warning lines
// Warning and Error lines Error; Assert and Exception come only through
// LogWithType.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// Writes one line of the given kind with its call-stack text (empty: the
// receiver may take its own). Sinks of the plain form see Assert and
// Exception lines as errors.
void LogWithType(LogType type, std::string_view message, std::string_view stackTrace = {});

// The threaded log callback: every line, from whichever thread wrote it,
// with its stack text and kind. Called after the sinks, on the writing
// thread, possibly at the same time on several threads (a callback guards its
// own state), never after RemoveThreadedLogCallback has returned. It must not
// log itself.
using ThreadedLogCallback =
    std::function<void(std::string_view condition, std::string_view stackTrace, LogType type)>;
int AddThreadedLogCallback(ThreadedLogCallback callback);
void RemoveThreadedLogCallback(int token);

// Whether lines also go to stderr (on by default; TAVOL_QUIET_LOG=1 turns it off).
void SetLogToStderr(bool on);

}  // namespace Engine
