/*
 * Logs the message before throwing it, so control never returns.
 */
#include "engine/usage_error.h"

#include "engine/log.h"

namespace Engine {

void FailUsage(const std::string& message) {
    LogError(message);
    throw UsageError(message);
}

}  // namespace Engine
