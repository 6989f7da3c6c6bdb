/*
 * Feeds the console views once per frame. Update lets the LogMgr drain first, and its entries come
 * back through the callback given in Awake to AddLog, which passes them to the views; Sample then
 * refreshes the figures. The views are raw pointers that may be null, so they are tested before
 * use.
 */
#include "devtools/console/runtime_console.h"

#include <malloc.h>

#include "engine/platform/time.h"

namespace VeyFramework::Console {

RuntimeConsole* RuntimeConsole::instance = nullptr;

uint64_t UsedHeapBytes() {
    // Two counters are summed because glibc counts blocks in its arenas in uordblks and blocks
    // mapped separately with mmap, mostly large ones, in hblkhd.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd);
}

RuntimeConsole::~RuntimeConsole() {
    // The pointer is cleared only by the console it names, so destroying another one leaves it
    // intact.
    if (instance == this) instance = nullptr;
}

void RuntimeConsole::Awake() {
    instance = this;
    Engine::DontDestroyOnLoad(&GetGameObject());
    GetGameObject().SetActive(false);
    _LogMgr = std::make_unique<LogMgr>(
        [this](const Log& log) { AddLog(log); },
        [this] {
            if (consoleMini) consoleMini->ClearLog();
        },
        receiveAndroidLog);
}

const Engine::Sprite& RuntimeConsole::SpriteOf(ConsoleLogType type) const {
    switch (type) {
        case ConsoleLogType::Warning: return spriteWarring;
        case ConsoleLogType::Log: return spriteLog;
        case ConsoleLogType::Android: return spriteAndroid;
        case ConsoleLogType::Error:
        case ConsoleLogType::Assert:
        case ConsoleLogType::Exception: return spriteError;
    }
    return spriteError;
}

void RuntimeConsole::AddLog(const Log& log) {
    if (consoleMini) consoleMini->AddLog(log.type());
    // The full list gets the figures of the last Sample, since Update drains the log before it
    // samples.
    if (consoleAll) consoleAll->AddLog(log, _Fps, _Mono);
}

void RuntimeConsole::OnMessage(const std::string& text) {
    if (receiveAndroidLog && _LogMgr) _LogMgr->AddAndroidLog(text);
}

void RuntimeConsole::ShowConsoleAll() {
    if (consoleMini) consoleMini->SetActive(false);
    if (consoleAll) consoleAll->SetActive(true);
    if (consoleBottom) consoleBottom->SetActive(true);
}

void RuntimeConsole::HideConsoleAll() {
    if (consoleMini) consoleMini->SetActive(true);
    if (consoleAll) consoleAll->SetActive(false);
    if (consoleBottom) consoleBottom->SetActive(false);
}

void RuntimeConsole::OnRectTransformDimensionsChange() {
    if (instance == nullptr) instance = this;
    if (consoleMini && consoleMini->IsActive()) consoleMini->OnScreenDimensionsChange();
    if (notchSupport && consoleBottom) consoleBottom->AdjustScreen();
}

void RuntimeConsole::Update() {
    if (_LogMgr) _LogMgr->Update();
    Sample();
}

void RuntimeConsole::Sample() {
    const float now = static_cast<float>(Engine::Time::RealtimeSinceStartup());
    if (consoleMini) consoleMini->SetTime(now);
    // The divisor 1048576 turns bytes into mebibytes: 52428800 bytes give 50.
    _Mono = static_cast<float>(static_cast<double>(UsedHeapBytes()) / _MemorySize);
    if (consoleMini) consoleMini->SetMono(_Mono);
    // The first sample only sets the baseline; counting from zero would spread the first frames
    // over the whole run time so far.
    if (_IsFirst) {
        _IsFirst = false;
        _Fps = 0;
        _Frames = 0;
        _LastUpdate = now;
        return;
    }
    ++_Frames;
    const float elapsed = now - _LastUpdate;
    if (elapsed > _FrameTime) {
        // The rate is a mean over slightly more than _FrameTime, cut to a whole number: 16 frames
        // in 0.256 s give 62.5, stored as 62.
        _Fps = static_cast<int32_t>(static_cast<float>(_Frames) / elapsed);
        if (consoleMini) consoleMini->SetFsp(_Fps);
        _LastUpdate = now;
        _Frames = 0;
    }
}

}  // namespace VeyFramework::Console
