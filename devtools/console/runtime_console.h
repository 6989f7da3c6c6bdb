#pragma once
// RuntimeConsole: the root of the in-game log console, one for the whole
// run. It owns the store (LogMgr), hands each drained entry to the badge and
// then to the full list, and samples run time, memory and frames per second
// for the badge. The console starts hidden; RuntimeConsoleShowEvent (sent by
// the debug panel) shows or hides its scene object. Entries are received and
// counted while it is hidden and reach the views, in order, in the first
// frame after it is shown.
#include <cstdint>
#include <memory>
#include <string>

#include "devtools/console/console_views.h"
#include "devtools/console/log_mgr.h"
#include "engine/scene/game_object.h"
#include "engine/render/texture.h"

namespace VeyFramework::Console {

class RuntimeConsole : public Engine::Component {
public:
    static RuntimeConsole* instance;

    bool receiveAndroidLog = true;
    bool notchSupport = false;
    IConsoleMini* consoleMini = nullptr;
    IConsoleAll* consoleAll = nullptr;
    IConsoleInfo* consoleInfo = nullptr;
    IConsoleBottom* consoleBottom = nullptr;
    Engine::Sprite spriteLog, spriteWarring, spriteError, spriteAndroid;

    LogMgr* logMgr() const { return _LogMgr.get(); }
    // The icon of a kind: Warning, Log and Android their own, the rest the error icon.
    const Engine::Sprite& SpriteOf(ConsoleLogType type) const;

    void AddLog(const Log& log);
    // A system-log line from the host, on the frame loop.
    void OnMessage(const std::string& text);
    void ShowConsoleAll();
    void HideConsoleAll();
    // The console's rectangle changed size (rotation, window resize).
    void OnRectTransformDimensionsChange();

    int32_t Fps() const { return _Fps; }
    float Mono() const { return _Mono; }

    ~RuntimeConsole() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Sample();

    std::unique_ptr<LogMgr> _LogMgr;
    bool _IsFirst = true;
    float _FrameTime = 0.25f;
    int32_t _Fps = 0;
    float _Mono = 0.0f;
    float _LastUpdate = 0.0f;
    int32_t _Frames = 0;
    float _MemorySize = 1048576.0f;
};

// The heap the game has in use, in bytes (the badge's memory figure).
uint64_t UsedHeapBytes();

}  // namespace VeyFramework::Console
