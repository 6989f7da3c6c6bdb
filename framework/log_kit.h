#pragma once
// A second, levelled log used by the native bridge and the consent code. One
// process-wide threshold decides which lines are written; it starts at Normal,
// so every line is written unless someone lowers it.
#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/system_string_extension.h"

namespace Tavol::Framework {

enum class LogLevel { None = 0, Exception = 1, Error = 2, Warning = 3, Normal = 4, Max = 5 };

class LogKit {
public:
    // --- Threshold ---
    static LogLevel Level() { return mLogLevel.load(std::memory_order_relaxed); }
    static void Level(LogLevel level) { mLogLevel.store(level, std::memory_order_relaxed); }

    // --- Lines: with arguments the message is a format ("{0}" ...), else written as is ---
    template <typename T, typename... Args>
    static void I(const T& msg, const Args&... args) {
        if (Level() >= LogLevel::Normal) Write(LogLevel::Normal, Compose(msg, args...));
    }
    template <typename T, typename... Args>
    static void W(const T& msg, const Args&... args) {
        if (Level() >= LogLevel::Warning) Write(LogLevel::Warning, Compose(msg, args...));
    }
    template <typename T, typename... Args>
        requires(!std::is_base_of_v<std::exception, T>)
    static void E(const T& msg, const Args&... args) {
        if (Level() >= LogLevel::Error) Write(LogLevel::Error, Compose(msg, args...));
    }
    // An exception, on the exception channel.
    static void E(const std::exception& e);

    static std::string Builder() { return {}; }

private:
    template <typename T, typename... Args>
    static std::string Compose(const T& msg, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return ToText(msg);
        } else {
            return FillFormat(ToText(msg), args...);
        }
    }
    static void Write(LogLevel level, const std::string& line);

    static inline std::atomic<LogLevel> mLogLevel{LogLevel::Normal};
};

// --- Shorthands on any value ---
template <typename T>
void LogInfo(const T& value) { LogKit::I(value); }
template <typename T>
void LogWarning(const T& value) { LogKit::W(value); }
template <typename T>
void LogError(const T& value) { LogKit::E(value); }
inline void LogException(const std::exception& e) { LogKit::E(e); }

// Wraps what the action appends in a green colour tag; returns the builder.
std::string& GreenColor(std::string& builder, const std::function<void(std::string&)>& action = {});

}  // namespace Tavol::Framework
