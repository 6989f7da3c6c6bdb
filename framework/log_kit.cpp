#include "framework/log_kit.h"

#include "engine/log.h"

namespace Tavol::Framework {

void LogKit::E(const std::exception& e) {
    if (Level() >= LogLevel::Exception) Engine::LogError(std::string("Exception: ") + e.what());
}

void LogKit::Write(LogLevel level, const std::string& line) {
    switch (level) {
        case LogLevel::Warning: Engine::LogWarning(line); break;
        case LogLevel::Error:
        case LogLevel::Exception: Engine::LogError(line); break;
        default: Engine::LogInfo(line); break;
    }
}

std::string& GreenColor(std::string& builder, const std::function<void(std::string&)>& action) {
    builder.append("<color=green>");
    if (action) action(builder);
    builder.append("</color>");
    return builder;
}

}  // namespace Tavol::Framework
