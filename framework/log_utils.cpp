#include "framework/log_utils.h"

#include "engine/log.h"
#include "framework/file_utils.h"

namespace Tavol::Framework {

std::string LogUtils::TaggedLine(std::string_view message) {
    std::string line;
    line.reserve(LOG_TAG.size() + 1 + message.size());
    line.append(LOG_TAG).append(" ").append(message);
    return line;
}

void LogUtils::Write(Level level, const std::string& message, bool writeToFile) {
    const std::string line = TaggedLine(message);
    switch (level) {
        case Level::Info: Engine::LogInfo(line); break;
        case Level::Warning: Engine::LogWarning(line); break;
        case Level::Error: Engine::LogError(message); break;
    }
    // A failed append logs its own error line (never to the file) and the
    // call still returns normally.
    if (writeToFile) FileUtils::SafeWriteAppendText(logPath, line);
}

}  // namespace Tavol::Framework
