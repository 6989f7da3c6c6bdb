/*
 * Drives the console's floating badge and its info panel. Entries arrive through AddLog, which
 * raises one counter, rewrites its text and recolours the background from the counters. Awake, the
 * end of a drag and a canvas size change all go through MoveToPos, which picks an edge position
 * from the cached half size and canvas size and replaces a glide or fade still running. The info
 * panel rebuilds its texts from fresh values when it is shown or refreshed. UI references may be
 * null, and the code checks them before use.
 */
#include "devtools/console/console_mini.h"

#include <cmath>
#include <cstdio>

#include "config/app_config.h"
#include "devtools/console/runtime_console.h"
#include "engine/platform/device_info.h"
#include "engine/platform/screen.h"
#include "engine/platform/time.h"

namespace VeyFramework::Console {
namespace {

void SetText(Engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Rounds to one decimal, so 59.96 gives "60.0". The largest float needs 43 bytes with sign and
// terminator, so the buffer holds any finite float in full.
std::string OneDecimal(double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// An absent figure becomes empty text, so its row stays in the list with no value; a count of 8
// becomes "8". The choice is made at compile time because std::to_string does not accept a string.
template <class T>
std::string OrEmpty(const std::optional<T>& value) {
    if (!value) return "";
    if constexpr (std::is_same_v<T, std::string>) return *value;
    else return std::to_string(*value);
}

}  // namespace

// --- ConsoleMini

void ConsoleMini::Awake() {
    _CanvasGroup = GetGameObject().GetComponent<Engine::CanvasGroup>();
    if (!_CanvasGroup) _CanvasGroup = GetGameObject().AddComponent<Engine::CanvasGroup>();
    _Rect = GetGameObject().GetComponent<Engine::RectTransform>();
    if (_Rect) _HalfSize = _Rect->Size() * 0.5f;
    if (canvas) _CanvasSize = canvas->Size();
    const RuntimeConsole* console = RuntimeConsole::instance;
    const bool android = console && console->receiveAndroidLog;
    if (layoutGroup) layoutGroup->spacing = android ? 1.5f : 5.0f;
    if (goAndroid) goAndroid->SetActive(android);
    SetText(txtVersion, "Ver: " + std::string(Tavol::Common::AppConfig::ClientVersion));
    // Comes last because the snap needs _Rect, _HalfSize and _CanvasSize, which are filled in
    // above.
    MoveToPos();
}

void ConsoleMini::SetActive(bool value) {
    GetGameObject().SetActive(value);
    // Showing the badge resets only its colour. The counters stay, and the next AddLog picks the
    // colour from them again.
    if (value && imgLogBg) imgLogBg->SetColor(colNormal);
}

bool ConsoleMini::IsActive() const { return GetGameObject().ActiveInHierarchy(); }

// Only the text is capped: 998 shows as "998", while 999 and 5000 both show as "999". The counters
// themselves go on counting.
std::string ConsoleMini::CountText(int32_t count) { return count < kCountCap ? std::to_string(count) : "999"; }

void ConsoleMini::UpdateLog() { SetText(txtLog, CountText(_Log)); }
void ConsoleMini::UpdateWarring() { SetText(txtWarring, CountText(_Warring)); }
void ConsoleMini::UpdateError() { SetText(txtError, CountText(_Error)); }
void ConsoleMini::UpdateAndroid() { SetText(txtAndroid, CountText(_Android)); }

void ConsoleMini::AddLog(ConsoleLogType type) {
    switch (type) {
        case ConsoleLogType::Warning: ++_Warring; UpdateWarring(); break;
        case ConsoleLogType::Log: ++_Log; UpdateLog(); break;
        case ConsoleLogType::Android: ++_Android; UpdateAndroid(); break;
        case ConsoleLogType::Error:
        case ConsoleLogType::Assert:
        case ConsoleLogType::Exception: ++_Error; UpdateError(); break;
        // A kind outside the enum changes neither a counter nor the colour.
        default: return;
    }
    Colour();
}

// The order of the tests is the ranking: error, Android, warning, plain. One Android line and
// fifty warnings therefore give colAndroid.
void ConsoleMini::Colour() {
    if (!imgLogBg) return;
    if (_Error > 0) imgLogBg->SetColor(colError);
    else if (_Android > 0) imgLogBg->SetColor(colAndroid);
    else if (_Warring > 0) imgLogBg->SetColor(colWarring);
    else imgLogBg->SetColor(colLog);
}

int32_t ConsoleMini::Count(ConsoleLogType type) const {
    switch (type) {
        case ConsoleLogType::Warning: return _Warring;
        case ConsoleLogType::Log: return _Log;
        case ConsoleLogType::Android: return _Android;
        // Error, Assert and Exception share one counter in AddLog, so asking for any of the three
        // returns their sum.
        default: return _Error;
    }
}

void ConsoleMini::ClearLog() {
    // The counters must be zeroed first, since the Update methods below write whatever the fields
    // hold.
    _Log = _Warring = _Error = _Android = 0;
    UpdateLog();
    UpdateWarring();
    UpdateError();
    UpdateAndroid();
}

void ConsoleMini::SetFsp(int32_t fps) { SetText(txtFps, "FPS: " + std::to_string(fps)); }
void ConsoleMini::SetMono(float mono) { SetText(txtMono, "Mono: " + OneDecimal(mono)); }
void ConsoleMini::SetTime(float seconds) { SetText(txtTime, "Time: " + OneDecimal(seconds)); }

void ConsoleMini::OnScreenDimensionsChange() {
    if (!canvas) return;
    // The size is stored even while the badge is hidden, so a later snap works with the new
    // canvas; the glide itself starts only when the badge is visible.
    _CanvasSize = canvas->Size();
    if (IsActive()) MoveToPos();
}

glm::vec2 ConsoleMini::Position() const {
    return _Rect ? glm::vec2(_Rect->LocalPosition()) : glm::vec2(0.0f);
}

// Compares the distances to the four edges and moves along one axis only, ending half a badge
// inside the edge. In a 1000 by 600 canvas with half size 50, position (400, 100) is 100 from the
// right and 200 from the top, so the result is (450, 100). When the nearest side and the nearest
// of top and bottom are equally far, the vertical move wins.
glm::vec2 ConsoleMini::SnapTarget(glm::vec2 pos, glm::vec2 half, glm::vec2 canvasSize) {
    const float left = canvasSize.x / 2.0f + pos.x;
    const float right = canvasSize.x - left;
    const float bottom = canvasSize.y / 2.0f + pos.y;
    const float top = canvasSize.y - bottom;
    if (std::min(left, right) < std::min(bottom, top)) {
        const float x = left < right ? half.x - canvasSize.x / 2.0f : canvasSize.x / 2.0f - half.x;
        return {x, pos.y};
    }
    const float y = bottom < top ? half.y - canvasSize.y / 2.0f : canvasSize.y / 2.0f - half.y;
    return {pos.x, y};
}

void ConsoleMini::MoveToPos(bool /*imm*/) {
    if (!_Rect) return;
    const glm::vec2 target = SnapTarget(Position(), _HalfSize, _CanvasSize);
    // _Moving stays true through the glide, the wait and the fade, so a new snap stops the old
    // routine in any of these phases. Otherwise two routines would set the position at once.
    if (_Moving) StopRoutine(_CorMove);
    _Moving = true;
    _CorMove = StartRoutine(MoveTween(target));
}

Engine::Routine ConsoleMini::MoveTween(glm::vec2 pos) {
    if (glm::length(Position() - pos) < 0.1f) co_await Engine::NextFrame();
    float progress = 0.0f;
    const glm::vec2 start = Position();
    while (progress < 1.0f) {
        progress += Engine::Time::UnscaledDeltaTime() * 5.0f;
        // Progress can overshoot on a long frame: two frames of 0.15 s give 0.75 and then 1.5. The
        // clamp makes the last step land exactly on the target.
        const float t = std::clamp(progress, 0.0f, 1.0f);
        const glm::vec2 at = start + (pos - start) * t;
        if (_Rect) _Rect->SetLocalPosition({at.x, at.y, 0.0f});
        co_await Engine::NextFrame();
    }
    co_await Engine::WaitForSeconds(3.0);
    // The fade goes by frames, not by time: from full opacity it takes about 60 of them. A badge
    // that is already faint skips the loop.
    while (_CanvasGroup && _CanvasGroup->alpha > 0.4f) {
        _CanvasGroup->alpha -= 0.01f;
        co_await Engine::EndOfFrame();
    }
    _Moving = false;
}

void ConsoleMini::OnBeginDrag(Engine::PointerEventData&) {
    _IsDrag = true;
    if (_CanvasGroup) _CanvasGroup->alpha = 1.0f;
}

void ConsoleMini::OnDrag(Engine::PointerEventData& e) {
    glm::vec2 point;
    // If the pointer can't be mapped into the canvas, the badge stays where it was.
    if (!canvas || !_Rect || !Engine::ScreenPointToLocalPoint(*canvas, e.position, point)) return;
    _Rect->SetLocalPosition({point.x, point.y, 0.0f});
}

void ConsoleMini::OnEndDrag(Engine::PointerEventData&) {
    _IsDrag = false;
    // The canvas is measured again so that the snap uses its present size.
    if (canvas) _CanvasSize = canvas->Size();
    MoveToPos();
}

void ConsoleMini::OnPointerClick(Engine::PointerEventData&) {
    // A click that arrives before OnEndDrag has cleared the flag belongs to the drag and opens
    // nothing.
    if (_IsDrag) return;
    RuntimeConsole* console = RuntimeConsole::instance;
    if (!console) return;
    console->ShowConsoleAll();
    if (console->consoleBottom) console->consoleBottom->AdjustScreen();
}

// --- ConsoleInfo

void ConsoleInfo::Awake() {
    if (txtApp) txtApp->SetFontSize(12);
    if (txtSys) txtSys->SetFontSize(12);
    if (sldSize) {
        sldSize->minValue = 6.0f;
        sldSize->maxValue = 24.0f;
        // Matches the font size of 12 set above. The value is set silently and before the handler
        // is added, so setting up does not run OnSldFontSize.
        sldSize->SetValueWithoutNotify(12.0f);
        mBindings.push_back(sldSize->onValueChanged.Add([this](float v) { OnSldFontSize(v); }));
    }
    if (btnClose) mBindings.push_back(btnClose->onClick.Add([this] { OnClickClose(); }));
    if (btnFresh) mBindings.push_back(btnFresh->onClick.Add([this] { RefreshInfo(); }));
    RefreshInfo();
}

void ConsoleInfo::SetActive(bool value) {
    GetGameObject().SetActive(value);
    if (value) RefreshInfo();
}

void ConsoleInfo::RefreshInfo() {
    RefreshApp();
    RefreshSys();
}

std::string ConsoleInfo::ListText(const std::vector<std::pair<std::string, std::string>>& properties) {
    std::string text;
    for (const auto& [name, value] : properties) text += name + " : <color='#00A4FF'>" + value + "</color>\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> ConsoleInfo::AppProperties() {
    using Tavol::Common::AppConfig;
    return {
        {"identifier", std::string(AppConfig::AppId)},
        {"version", std::string(AppConfig::ClientVersion)},
        {"platform", Engine::DeviceInfo::PlatformName()},
        {"realtimeSinceStartup", OneDecimal(Engine::Time::RealtimeSinceStartup())},
        {"timeScale", OneDecimal(Engine::Time::TimeScale())},
        {"screen", std::to_string(Engine::Screen::Width()) + "x" + std::to_string(Engine::Screen::Height())},
    };
}

std::vector<std::pair<std::string, std::string>> ConsoleInfo::SysProperties() {
    // One reading supplies all the device figures below, so they belong to the same moment.
    const Engine::DeviceFigures f = Engine::DeviceInfo::Read();
    return {
        {"deviceModel", OrEmpty(f.deviceModel)},
        {"operatingSystem", f.platform},
        {"processorType", OrEmpty(f.processorType)},
        {"processorCount", OrEmpty(f.processorCount)},
        {"processorFrequency", OrEmpty(f.processorFrequencyMHz)},
        {"systemMemorySize", OrEmpty(f.systemMemoryMB)},
        {"graphicsDeviceName", f.graphicsDeviceName},
        {"graphicsMemorySize", OrEmpty(f.graphicsMemoryMB)},
        {"refreshRate", std::to_string(f.refreshRate)},
    };
}

void ConsoleInfo::RefreshApp() { SetText(txtApp, ListText(AppProperties())); }
void ConsoleInfo::RefreshSys() { SetText(txtSys, ListText(SysProperties())); }

void ConsoleInfo::OnSldFontSize(float value) {
    // The fraction is cut off, not rounded: 17.9 gives size 17.
    const int size = static_cast<int>(value);
    for (Engine::Text* text : {txtAppDes, txtSysDes, txtApp, txtSys})
        if (text) text->SetFontSize(size);
}

void ConsoleInfo::OnClickClose() {
    // The emptied texts are filled again by RefreshInfo when SetActive(true) shows the panel.
    SetText(txtApp, "");
    SetText(txtSys, "");
    GetGameObject().SetActive(false);
}

}  // namespace VeyFramework::Console
