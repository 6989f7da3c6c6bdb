#pragma once
// Loud failure for engine misuse. A call that would leave the object tree or
// the frame loop in a broken state (a parent cycle, destroying a Transform,
// building under an object that is being destroyed, no App running) throws
// UsageError after logging the same message. Every message says what to do
// instead, so the first crash report names the fix.
#include <stdexcept>
#include <string>

namespace Engine {

class UsageError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Logs the message as an error and throws UsageError with it.
[[noreturn]] void FailUsage(const std::string& message);

}  // namespace Engine
