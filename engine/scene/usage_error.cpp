/*
 * Logs before throwing, so a caught UsageError still leaves a trace.
 */
#include "engine/scene/usage_error.h"

#include "engine/platform/log.h"

namespace Engine {

void FailUsage(const std::string& message) {
    LogError(message);
    throw UsageError(message);
}

}  // namespace Engine
