#include "devtools/console/console_log.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace VeyFramework::Console {

std::string Log::stackTrace() const {
    const std::vector<void*>& frames = mText->frames;
    if (!mText->stackTrace.empty() || frames.empty()) return mText->stackTrace;
    std::unique_ptr<char*, decltype(&std::free)> names(
        backtrace_symbols(frames.data(), static_cast<int>(frames.size())), &std::free);
    std::string text;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (names) {
            text += names.get()[i];
        } else {
            text += "??";
        }
        text += '\n';
    }
    return text;
}

}  // namespace VeyFramework::Console
