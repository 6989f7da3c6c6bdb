#include "devtools/console/console_log.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace VeyFramework::Console {

std::string Log::stackTrace() const {
    if (!mStackTrace.empty() || mFrames.empty()) return mStackTrace;
    std::unique_ptr<char*, decltype(&std::free)> names(
        backtrace_symbols(mFrames.data(), static_cast<int>(mFrames.size())), &std::free);
    std::string text;
    for (std::size_t i = 0; i < mFrames.size(); ++i) {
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
