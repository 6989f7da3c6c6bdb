#pragma once
// The project log: the one log API of the game. Every line the layers above
// the engine write goes through here, and from here into the engine's log
// (engine/platform/log.h), which only the engine writes to directly and which hands
// each line to stderr and to every sink (the in-game console, test captures).
// Info and warning lines carry the project tag; an error line is the bare
// message. The platform lines are written as they stand, without the tag, for
// the messages the game has always written untagged. A line is also appended
// to "game.log" (relative to the working directory, no line break between
// lines) only when the caller asks, which only the developer tools do.
#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "framework/system_string_extension.h"

namespace Tavol::Framework {

class LogUtils {
public:
    static constexpr std::string_view LOG_TAG = "Tornaval Log: ";
    static constexpr std::string_view logPath = "game.log";

    // "Tornaval Log:  <message>" (the tag, then one blank) at info level.
    template <typename T>
    static void Log(const T& message, bool writeToFile = false) {
        Write(Level::Info, ToText(message), writeToFile);
    }
    // The same line at warning level.
    template <typename T>
    static void LogWarning(const T& message, bool writeToFile = false) {
        Write(Level::Warning, ToText(message), writeToFile);
    }
    // The bare message at error level; the file, when asked, gets the tagged line.
    template <typename T>
    static void LogError(const T& message, bool writeToFile = false) {
        Write(Level::Error, ToText(message), writeToFile);
    }
    // The tag, one blank, then the format filled with the arguments ("{0}" ...).
    template <typename... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        Write(Level::Info, FillFormat(format, args...), false);
    }

    // The bare message at info or warning level, never to the file.
    template <typename T>
    static void PlatformLog(const T& message) {
        WritePlatform(Level::Info, ToText(message));
    }
    template <typename T>
    static void PlatformLogWarning(const T& message) {
        WritePlatform(Level::Warning, ToText(message));
    }

    // A line of one of the console's kinds (an assertion or an exception as
    // well as the three levels) with its stack text, the bare message as it
    // stands; with no stack text the console takes the writer's. Any thread.
    static void LogWithType(Engine::LogType type, std::string_view message, std::string_view stackTrace = {});

    // The tagged line for a message.
    static std::string TaggedLine(std::string_view message);

private:
    enum class Level { Info, Warning, Error };
    static void Write(Level level, const std::string& message, bool writeToFile);
    static void WritePlatform(Level level, std::string_view message);
};

}  // namespace Tavol::Framework
