#pragma once
// Every log line written while it lives, for the editor's tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace Tavol::DevTools::Testing {

class LogCapture {
public:
    LogCapture() {
        mToken = Engine::AddLogSink([this](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { Engine::RemoveLogSink(mToken); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Has(std::string_view text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int mToken = 0;
};

}  // namespace Tavol::DevTools::Testing
