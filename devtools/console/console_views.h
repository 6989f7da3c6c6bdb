#pragma once
// What the console's root hands its views: the floating badge, the full
// list, and the detail pane. The views implement these; the root reaches
// them only through here, on the frame loop, never under a store lock.
#include <cstdint>

#include "devtools/console/console_log.h"

namespace VeyFramework::Console {

class IConsoleMini {
public:
    virtual ~IConsoleMini() = default;
    virtual void AddLog(ConsoleLogType type) = 0;
    virtual void ClearLog() = 0;
    virtual void SetTime(float seconds) = 0;
    virtual void SetMono(float megabytes) = 0;
    virtual void SetFsp(int32_t fps) = 0;
    virtual void OnScreenDimensionsChange() = 0;
    virtual bool IsActive() const = 0;
    virtual void SetActive(bool active) = 0;
};

class IConsoleAll {
public:
    virtual ~IConsoleAll() = default;
    virtual void AddLog(const Log& log, int32_t fps, float mono) = 0;
    virtual void SetActive(bool active) = 0;
};

class IConsoleBottom {
public:
    virtual ~IConsoleBottom() = default;
    virtual void AdjustScreen() = 0;
    virtual void SetActive(bool active) = 0;
};

class IConsoleInfo {
public:
    virtual ~IConsoleInfo() = default;
    virtual void SetActive(bool active) = 0;
};

}  // namespace VeyFramework::Console
