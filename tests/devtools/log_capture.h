/*
 * Registers a log sink for its own lifetime and keeps a copy of the text passed to it, so a test
 * can run some code and then ask whether a message was logged.
 */
#pragma once
// Every log line written while it lives, for the editor's tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"

namespace Tavol::DevTools {

class EditorLogCapture {
public:
    EditorLogCapture() {
        mToken = Engine::AddLogSink([this](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~EditorLogCapture() { Engine::RemoveLogSink(mToken); }
    // The sink holds this object's address and the destructor removes its token, so a copy would
    // remove the same token twice.
    EditorLogCapture(const EditorLogCapture&) = delete;
    EditorLogCapture& operator=(const EditorLogCapture&) = delete;

    bool Has(std::string_view text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int mToken = 0;
};

}  // namespace Tavol::DevTools
