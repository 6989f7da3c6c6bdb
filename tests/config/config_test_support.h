#pragma once
// Shared bits of the configuration tests: the built-in folder the build
// produced, and a log capture.
#include "engine/platform/files.h"
#include "engine/platform/log.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ConfigTest {

// ctest sets TAVOL_BUILTIN_DIR; a test program started by hand uses the build's folder.
inline std::filesystem::path UseBuiltinFolder() {
    if (const char* dir = std::getenv("TAVOL_BUILTIN_DIR"); !dir || !*dir)
        Engine::Files::SetBuiltinPath(std::filesystem::path(TAVOL_BINARY_DIR) / "builtin");
    return Engine::Files::BuiltinPath();
}

class LogCapture {
public:
    LogCapture() {
        mToken = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view line) {
            if (level == Engine::LogLevel::Error) mErrors.emplace_back(line);
        });
    }
    ~LogCapture() { Engine::RemoveLogSink(mToken); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Errors() const { return mErrors; }

private:
    int mToken = 0;
    std::vector<std::string> mErrors;
};

}  // namespace ConfigTest
