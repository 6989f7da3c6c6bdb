#pragma once
// The bridge to the device's system log. Phones run a small host class that
// reads the system log and calls RuntimeConsole::OnMessage with each line on
// the frame loop; the desktop has no such host, so the bridge holds no host
// object and each call does nothing.
#include <string>
#include <vector>

namespace VeyFramework::Console {

class PlatformMgr {
public:
    static constexpr const char* kHostClass = "com.orlanmede.console.RuntimeConsole";

    PlatformMgr();
    void Init();   // "start"
    void Stop();   // "stop"
    void TestLog();      // "log" with "TestLogllll"
    void TestWarring();  // "warring" with "TestWarringllll"
    void TestError();    // "error" with "TestErrorllll"
    bool HasHost() const { return _AndroidObj != nullptr; }

private:
    void Call(const char* method, const char* text = nullptr);
    void* _AndroidObj = nullptr;  // the host object; none on the desktop
};

}  // namespace VeyFramework::Console
