/*
 * Turns a message into its console and file forms, sending it to the engine's log first and then,
 * on request, to the log file.
 */
#include "framework/log_utils.h"

#include "engine/platform/log.h"
#include "framework/file_utils.h"

namespace Tavol::Framework {

std::string LogUtils::TaggedLine(std::string_view message) {
    std::string line;
    line.reserve(LOG_TAG.size() + 1 + message.size());
    // LOG_TAG already ends in a blank, so "hi" becomes "Tornaval Log:  hi", with two blanks after
    // the colon.
    line.append(LOG_TAG).append(" ").append(message);
    return line;
}

void LogUtils::WritePlatform(Level level, std::string_view message) {
    switch (level) {
        case Level::Info: Engine::LogInfo(message); break;
        case Level::Warning: Engine::LogWarning(message); break;
        case Level::Error: Engine::LogError(message); break;
    }
}

void LogUtils::LogWithType(Engine::LogType type, std::string_view message, std::string_view stackTrace) {
    Engine::LogWithType(type, message, stackTrace);
}

void LogUtils::Write(Level level, const std::string& message, bool writeToFile) {
    // Built for errors too, since the file takes the tagged form at every level.
    const std::string line = TaggedLine(message);
    // Both arms are views of strings that outlive the call, so choosing one copies no text.
    WritePlatform(level, level == Level::Error ? std::string_view(message) : std::string_view(line));
    // A failed append logs its own error line (never to the file) and the
    // call still returns normally.
    if (writeToFile) FileUtils::SafeWriteAppendText(logPath, line);
}

}  // namespace Tavol::Framework
