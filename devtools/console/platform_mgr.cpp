/*
 * Routes the start, stop and test commands through one Call, whose null check on the host object
 * lets callers use them without asking HasHost first.
 */
#include "devtools/console/platform_mgr.h"

namespace VeyFramework::Console {

PlatformMgr::PlatformMgr() = default;

void PlatformMgr::Call(const char* /*method*/, const char* /*text*/) {
    if (_AndroidObj == nullptr) return;
}

void PlatformMgr::Init() { Call("start"); }
void PlatformMgr::Stop() { Call("stop"); }
void PlatformMgr::TestLog() { Call("log", "TestLogllll"); }
void PlatformMgr::TestWarring() { Call("warring", "TestWarringllll"); }
void PlatformMgr::TestError() { Call("error", "TestErrorllll"); }

}  // namespace VeyFramework::Console
