#pragma once
// The project log: every line the game writes about itself goes through here.
// Info and warning lines carry the project tag; an error line is the bare
// message. A line is also appended to "game.log" (relative to the working
// directory, no line break between lines) only when the caller asks, which
// only the developer tools do.
#include <string>
#include <string_view>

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

    // The tagged line for a message.
    static std::string TaggedLine(std::string_view message);

private:
    enum class Level { Info, Warning, Error };
    static void Write(Level level, const std::string& message, bool writeToFile);
};

}  // namespace Tavol::Framework
