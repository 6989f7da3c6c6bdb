#pragma once
// Records the log lines written while it lives, for tests that check a
// warning was (or was not) given.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"

namespace Tavol::Testing {

class LogCapture {
public:
    LogCapture() {
        mToken = Engine::AddLogSink([this](Engine::LogLevel level, std::string_view line) {
            mLines.push_back({level, std::string(line)});
        });
    }
    ~LogCapture() { Engine::RemoveLogSink(mToken); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // How many lines contain the text.
    int Count(std::string_view text) const {
        return static_cast<int>(std::count_if(mLines.begin(), mLines.end(), [&](const Line& l) {
            return l.text.find(text) != std::string::npos;
        }));
    }
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    size_t Size() const { return mLines.size(); }
    void Clear() { mLines.clear(); }

private:
    struct Line {
        Engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> mLines;
    int mToken = 0;
};

}  // namespace Tavol::Testing
