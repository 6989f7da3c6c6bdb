/*
 * Passes lines that cleared the LogKit threshold on to LogUtils, which takes them untagged on the
 * channel chosen by level.
 */
#include "framework/log_kit.h"

#include "framework/log_utils.h"

namespace Tavol::Framework {

void LogKit::E(const std::exception& e) {
    // With the threshold at Exception (1) this still writes, while the message form of E needs
    // Error (2).
    if (Level() >= LogLevel::Exception) LogUtils::LogError(std::string("Exception: ") + e.what());
}

void LogKit::Write(LogLevel level, const std::string& line) {
    switch (level) {
        case LogLevel::Warning: LogUtils::PlatformLogWarning(line); break;
        case LogLevel::Error:
        case LogLevel::Exception: LogUtils::LogError(line); break;
        default: LogUtils::PlatformLog(line); break;
    }
}

std::string& GreenColor(std::string& builder, const std::function<void(std::string&)>& action) {
    builder.append("<color=green>");
    // Calling an empty std::function would throw, so no action leaves an empty tag pair.
    if (action) action(builder);
    builder.append("</color>");
    return builder;
}

}  // namespace Tavol::Framework
