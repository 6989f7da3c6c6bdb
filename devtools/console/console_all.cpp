#include "devtools/console/console_all.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "devtools/console/runtime_console.h"
#include "engine/scene/app.h"
#include "engine/ui/canvas.h"
#include "engine/platform/clipboard.h"
#include "engine/scene/scene.h"
#include "engine/platform/screen.h"
#include "engine/platform/time.h"

namespace VeyFramework::Console {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Fixed(double value, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

void SetText(Engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

std::string ActiveSceneName() {
    Engine::App* app = Engine::App::TryCurrent();
    return app ? app->Scenes().ActiveScene().Name() : std::string();
}

}  // namespace

void SetBottomOffset(Engine::RectTransform& rect, float bottom) {
    const glm::vec2 size = rect.SizeDelta();
    const glm::vec2 pos = rect.AnchoredPosition();
    const float pivot = rect.Pivot().y;
    const float top = pos.y + size.y * (1.0f - pivot);
    const float height = top - bottom;
    rect.SetSizeDelta({size.x, height});
    rect.SetAnchoredPosition({pos.x, bottom + height * pivot});
}

void StretchVertically(Engine::RectTransform& rect, float bottom, float top) {
    rect.SetAnchorMin({rect.AnchorMin().x, 0.0f});
    rect.SetAnchorMax({rect.AnchorMax().x, 1.0f});
    const float pivot = rect.Pivot().y;
    const float height = top - bottom;  // offsets from the parent's bottom and top edges
    rect.SetSizeDelta({rect.SizeDelta().x, height});
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, bottom + height * pivot});
}

// --- LogView

void LogView::Awake() {
    if (btnContent) mClick = btnContent->onClick.Add([this] { OnClickLog(); });
}

void LogView::OnClickLog() {
    if (owner && _Cache) owner->ShowFullLog(this, _Cache->index);
}

void LogView::SetLog(const std::shared_ptr<LogCache>& cache) {
    _Cache = cache;
    if (!cache) return;
    SetText(txtContent, cache->log.condition());
    if (imgType && RuntimeConsole::instance) imgType->SetSprite(RuntimeConsole::instance->SpriteOf(cache->log.type()));
    _Tmp = Lower(cache->log.condition());
    _Fps = cache->fps;
    _Mono = cache->mono;
    SetText(txtFps, std::to_string(cache->fps));
    SetText(txtMono, Fixed(cache->mono, 1));
}

void LogView::ShowFps(bool value) {
    if (imgFrame) imgFrame->SetActive(value);
}

void LogView::ShowMono(bool value) {
    if (imgMono) imgMono->SetActive(value);
}

void LogView::SetBgColor(int32_t n) {
    if (btnImage) btnImage->SetColor(n % 2 != 0 ? _ColItemWhite : _ColItemBlack);
}

void LogView::SetFullBgColor() {
    if (btnImage) btnImage->SetColor(_ColItemBlue);
}

Engine::Color LogView::BgColor() const { return btnImage ? btnImage->GetColor() : Engine::Color{}; }

bool LogView::Check(const std::string& text) const { return _Tmp.find(Lower(text)) != std::string::npos; }

void LogView::Dispose() {
    GetGameObject().SetActive(false);
    _Fps = 0;
    _Mono = 0.0f;
    SetText(txtFps, "");
    SetText(txtMono, "");
}

// --- ConsoleBottom

void ConsoleBottom::Awake() {
    if (togMono) mBindings.push_back(togMono->onValueChanged.Add([this](bool v) {
        if (consoleAll) consoleAll->ShowMono(v);
    }));
    if (togFps) mBindings.push_back(togFps->onValueChanged.Add([this](bool v) {
        if (consoleAll) consoleAll->ShowFps(v);
    }));
    if (btnCopy) mBindings.push_back(btnCopy->onClick.Add([this] { OnClickCopy(); }));
    if (btnClose) mBindings.push_back(btnClose->onClick.Add([this] { OnClickClose(); }));
}

void ConsoleBottom::ShowFullLog(const std::shared_ptr<LogCache>& cache) {
    _LogCache = cache;
    if (!cache) return;
    if (goLogFull) goLogFull->SetActive(true);
    SetText(txtContent, "<b>" + cache->log.condition() + "</b>\n<size=12>" + cache->log.stackTrace() + "</size>");
    SetText(txtScene, cache->scene);
    SetText(txtTime, Fixed(cache->time, 2));
    SetText(txtMono, Fixed(cache->mono, 1));
    SetText(txtFps, std::to_string(cache->fps));
    SetLogType(cache->log.type());
}

void ConsoleBottom::OnClickCopy() {
    if (!_LogCache) return;
    Engine::SetClipboardText(_LogCache->log.condition() + "\n" + _LogCache->log.stackTrace());
}

void ConsoleBottom::OnClickClose() {
    if (consoleAll) consoleAll->ResetAllLogViewBg();
    HideFullLog();
}

void ConsoleBottom::HideFullLog() {
    if (goLogFull) goLogFull->SetActive(false);
}

void ConsoleBottom::SetActive(bool value) { GetGameObject().SetActive(value); }

void ConsoleBottom::SetLogType(ConsoleLogType type) {
    if (imgLogType && RuntimeConsole::instance) imgLogType->SetSprite(RuntimeConsole::instance->SpriteOf(type));
}

void ConsoleBottom::AdjustScreen() {
    const RuntimeConsole* console = RuntimeConsole::instance;
    if (!console || !console->notchSupport || !parentRect) return;
    const float height = static_cast<float>(Engine::Screen::Height());
    const float safeTop = Engine::Screen::SafeArea().YMax();
    if (height <= 0.0f || safeTop >= height) return;
    const float cut = (height - safeTop) / height;
    const float h = cut * parentRect->Size().y;
    parentRect->SetAnchoredPosition({0.0f, -h});
    parentRect->SetSizeDelta({0.0f, -h});
}

// --- ConsoleAll

void ConsoleAll::Awake() {
    _ViewsRect = scrollRect ? scrollRect->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (loopListMini) {
        loopListMini->Init(
            [this](const std::vector<UILoopListMini::LoopItem*>& rows) { OnInitDone(rows); },
            [this](UILoopListMini::LoopItem& row) { OnRefresh(row); },
            [this](UILoopListMini::LoopItem& row) { OnRecycle(row); }, this);
    }
    if (btnDelete) mBindings.push_back(btnDelete->onClick.Add([this] { OnClickDelete(); }));
    if (iptSearch)
        mBindings.push_back(iptSearch->onValueChanged.Add([this](const std::string& t) { OnInputSearch(t); }));
    if (btnInfo) mBindings.push_back(btnInfo->onClick.Add([this] { OnClickInfo(); }));
    if (btnClose) mBindings.push_back(btnClose->onClick.Add([this] { OnClickClose(); }));
    if (btnSelect) mBindings.push_back(btnSelect->onClick.Add([this] { OnClickSelect(); }));
    auto bindToggle = [this](Engine::Toggle* toggle, void (ConsoleAll::*handler)(bool)) {
        if (!toggle) return;
        mBindings.push_back(toggle->onValueChanged.Add([this, handler](bool v) { (this->*handler)(v); }));
        toggle->SetIsOn(true);
    };
    bindToggle(togLog, &ConsoleAll::OnTogLog);
    bindToggle(togWarring, &ConsoleAll::OnTogWarring);
    bindToggle(togError, &ConsoleAll::OnTogError);
    const RuntimeConsole* console = RuntimeConsole::instance;
    if (togAndroid && console && console->receiveAndroidLog) {
        togAndroid->GetGameObject().SetActive(true);
        bindToggle(togAndroid, &ConsoleAll::OnTogAndroid);
    }
    UpdateData();
}

bool ConsoleAll::IsSearchLog(const std::string& message) const {
    if (_SearchStr.empty()) return false;
    return Lower(message).find(Lower(_SearchStr)) != std::string::npos;
}

bool ConsoleAll::PassesFilter(const LogCache& cache) const {
    if (IsSearch() && !IsSearchLog(cache.log.condition())) return false;
    switch (cache.log.type()) {
        case ConsoleLogType::Warning: return _IsWarring;
        case ConsoleLogType::Log: return _IsLog;
        case ConsoleLogType::Android: return _IsAndroid;
        case ConsoleLogType::Error:
        case ConsoleLogType::Assert:
        case ConsoleLogType::Exception: return _IsError;
    }
    return false;
}

void ConsoleAll::AddLog(const Log& log, int32_t fps, float mono) {
    ++_LogIndex;
    auto cache = std::make_shared<LogCache>(LogCache{_LogIndex, log, ActiveSceneName(), fps, mono,
                                                     static_cast<float>(Engine::Time::RealtimeSinceStartup()), false});
    _AllLogCache.push_back(cache);
    if (PassesFilter(*cache)) _AllShowLogCache.push_back(cache);
    UpdateLogNum();
    UpdateData();
}

void ConsoleAll::SetActive(bool value) {
    GetGameObject().SetActive(value);
    UpdateData();
}

void ConsoleAll::UpdateData() {
    if (loopListMini && loopListMini->isInit()) loopListMini->UpdateData(static_cast<int32_t>(_AllShowLogCache.size()));
}

void ConsoleAll::ShowFps(bool value) {
    _IsFps = value;
    UpdateData();
}

void ConsoleAll::ShowMono(bool value) {
    _IsMono = value;
    UpdateData();
}

LogView* ConsoleAll::ViewShowing(const LogCache& cache) const {
    for (const auto& [id, view] : _AllLoopItem) {
        if (view && view->logCache().get() == &cache) return view;
    }
    return nullptr;
}

void ConsoleAll::ShowFullLog(LogView* view, int32_t index) {
    if (_AllShowLogCache.empty()) return;
    for (const auto& cache : _AllLogCache) {
        if (cache->index == index || !cache->isFull) continue;
        cache->isFull = false;
        if (LogView* showing = ViewShowing(*cache)) {
            const auto it = std::find(_AllShowLogCache.begin(), _AllShowLogCache.end(), cache);
            showing->SetBgColor(static_cast<int32_t>(it - _AllShowLogCache.begin()));
        }
    }
    const auto found = std::find_if(_AllLogCache.begin(), _AllLogCache.end(),
                                    [index](const auto& c) { return c->index == index; });
    if (found == _AllLogCache.end()) return;
    const std::shared_ptr<LogCache>& cache = *found;
    const auto shownAt = std::find(_AllShowLogCache.begin(), _AllShowLogCache.end(), cache);
    const int32_t row = static_cast<int32_t>(shownAt - _AllShowLogCache.begin());
    if (cache->isFull) {
        cache->isFull = false;
        _SelectLogIndex = -1;
        if (consoleBottom) consoleBottom->HideFullLog();
        ResetView();
        if (view) view->SetBgColor(row);
    } else {
        cache->isFull = true;
        _SelectLogIndex = index;
        if (consoleBottom) consoleBottom->ShowFullLog(cache);
        if (_ViewsRect && consoleBottom) {
            const float bar = consoleBottom->rect ? consoleBottom->rect->Size().y : 0.0f;
            const float detail = consoleBottom->rectLogFull ? consoleBottom->rectLogFull->Size().y : 0.0f;
            SetBottomOffset(*_ViewsRect, bar + detail);
        }
        if (view) view->SetFullBgColor();
    }
    UpdateData();
}

void ConsoleAll::ResetAllLogViewBg() {
    const auto found = std::find_if(_AllLogCache.begin(), _AllLogCache.end(), [](const auto& c) { return c->isFull; });
    if (found == _AllLogCache.end()) return;
    (*found)->isFull = false;
    if (LogView* showing = ViewShowing(**found)) {
        const auto it = std::find(_AllShowLogCache.begin(), _AllShowLogCache.end(), *found);
        showing->SetBgColor(static_cast<int32_t>(it - _AllShowLogCache.begin()));
    }
    _SelectLogIndex = -1;
    ResetView();
    UpdateData();
}

void ConsoleAll::ResetView() {
    if (_ViewsRect && consoleBottom && consoleBottom->rect) SetBottomOffset(*_ViewsRect, consoleBottom->rect->Size().y);
}

void ConsoleAll::UpdateLogNum() {
    const RuntimeConsole* console = RuntimeConsole::instance;
    const LogMgr* store = console ? console->logMgr() : nullptr;
    if (!store) return;
    SetText(txtLogNum, std::to_string(store->allLog()));
    SetText(txtWarringNum, std::to_string(store->allWarring()));
    SetText(txtErrorNum, std::to_string(store->allError()));
    SetText(txtAndroidNum, std::to_string(store->allAndroid()));
}

void ConsoleAll::RebuildShown() {
    _AllShowLogCache.clear();
    for (const auto& cache : _AllLogCache) {
        if (PassesFilter(*cache)) _AllShowLogCache.push_back(cache);
    }
    std::stable_sort(_AllShowLogCache.begin(), _AllShowLogCache.end(),
                     [](const auto& a, const auto& b) { return a->log.index() < b->log.index(); });
}

void ConsoleAll::SetKindShown(bool& flag, Engine::Text* count, bool shown) {
    flag = shown;
    RebuildShown();
    UpdateData();
    if (count) count->SetColor(shown ? _ColTxtWhite : _ColTxtGray);
}

void ConsoleAll::OnTogLog(bool value) { SetKindShown(_IsLog, txtLogNum, value); }

void ConsoleAll::OnTogWarring(bool value) { SetKindShown(_IsWarring, txtWarringNum, value); }

void ConsoleAll::OnTogError(bool value) { SetKindShown(_IsError, txtErrorNum, value); }

void ConsoleAll::OnTogAndroid(bool value) { SetKindShown(_IsAndroid, txtAndroidNum, value); }

void ConsoleAll::OnInputSearch(const std::string& text) {
    if (text.empty()) {
        _SearchStr.clear();
        OnTogLog(_IsLog);
        OnTogWarring(_IsWarring);
        OnTogError(_IsError);
        OnTogAndroid(_IsAndroid);
        return;
    }
    _SearchStr = text;
    RebuildShown();
    UpdateData();
}

void ConsoleAll::OnClickDelete() {
    _LogIndex = -1;
    _AllLogCache.clear();
    _AllShowLogCache.clear();
    _SelectLogIndex = -1;
    if (RuntimeConsole::instance && RuntimeConsole::instance->logMgr()) RuntimeConsole::instance->logMgr()->ClearLog();
    if (consoleBottom) consoleBottom->HideFullLog();
    ResetView();
    if (loopListMini && loopListMini->isInit()) loopListMini->UpdateData(-1);
    UpdateLogNum();
}

void ConsoleAll::OnClickInfo() {
    if (RuntimeConsole::instance && RuntimeConsole::instance->consoleInfo)
        RuntimeConsole::instance->consoleInfo->SetActive(true);
}

void ConsoleAll::OnClickClose() {
    if (RuntimeConsole::instance) RuntimeConsole::instance->HideConsoleAll();
}

float ConsoleAll::SelectScrollTarget() const {
    if (_SelectLogIndex == -1 || _AllShowLogCache.empty()) return -1.0f;
    const auto it = std::find_if(_AllShowLogCache.begin(), _AllShowLogCache.end(),
                                 [this](const auto& c) { return c->index == _SelectLogIndex; });
    if (it == _AllShowLogCache.end()) return -1.0f;
    const float position = static_cast<float>(it - _AllShowLogCache.begin());
    return 1.0f - position / static_cast<float>(_AllShowLogCache.size());
}

void ConsoleAll::OnClickSelect() {
    const float target = SelectScrollTarget();
    if (target < 0.0f || !loopListMini) return;
    loopListMini->ScrollToTarget(target, 1.0f);
}

void ConsoleAll::OnInitDone(const std::vector<UILoopListMini::LoopItem*>& rows) {
    _AllLoopItem.clear();
    for (UILoopListMini::LoopItem* row : rows) {
        if (!row) continue;
        LogView* view = row->go().GetComponent<LogView>();
        if (view) view->owner = this;
        _AllLoopItem[row->instanceId()] = view;
    }
}

void ConsoleAll::OnRefresh(UILoopListMini::LoopItem& row) {
    const auto known = _AllLoopItem.find(row.instanceId());
    if (known == _AllLoopItem.end() || !known->second) return;
    const int32_t id = row.id();
    if (id < 0 || id >= static_cast<int32_t>(_AllShowLogCache.size())) return;
    LogView* view = known->second;
    const std::shared_ptr<LogCache>& cache = _AllShowLogCache[static_cast<size_t>(id)];
    view->SetLog(cache);
    view->ShowFps(_IsFps);
    view->ShowMono(_IsMono);
    if (cache->isFull) view->SetFullBgColor();
    else view->SetBgColor(id);
}

// --- Drag handles

void BottomExt::OnBeginDrag(Engine::PointerEventData&) {
    _IsDrag = true;
    _StartPos = extRect ? glm::vec2(extRect->LocalPosition()) : glm::vec2(0.0f);
}

void BottomExt::OnDrag(Engine::PointerEventData& e) {
    glm::vec2 point;
    if (!rect || !Engine::ScreenPointToLocalPoint(*rect, e.position, point)) return;
    const glm::vec2 size = rect->SizeDelta();
    rect->SetSizeDelta({size.x, size.y - (point.y - _StartPos.y)});
    _StartPos = point;
    if (consoleAll) consoleAll->UpdateData();
}

void BottomExt::OnEndDrag(Engine::PointerEventData&) {
    _IsDrag = false;
    _StartPos = glm::vec2(0.0f);
    if (consoleAll) consoleAll->UpdateData();
}

void BottomExt::OnPointerClick(Engine::PointerEventData&) {
    if (_IsDrag) return;
    if (moveRect) StretchVertically(*moveRect, 0.0f, 0.0f);
    if (consoleAll) consoleAll->UpdateData();
    AdjustScreen();
}

void BottomExt::AdjustScreen() {
    const RuntimeConsole* console = RuntimeConsole::instance;
    if (!console || !console->notchSupport || !moveRect) return;
    const float height = static_cast<float>(Engine::Screen::Height());
    const float safeTop = Engine::Screen::SafeArea().YMax();
    if (height <= 0.0f || safeTop >= height) return;
    const float cut = (height - safeTop) / height;
    const float own = moveRect->Size().y;
    StretchVertically(*moveRect, 0.0f, -(cut * own));
}

void BottomMove::OnBeginDrag(Engine::PointerEventData&) {
    _IsDrag = true;
    glm::vec2 point{0.0f};
    if (rect && startRect) {
        const glm::vec3 world = startRect->Position();
        Engine::ScreenPointToLocalPoint(*rect, glm::vec2(world), point);
    }
    _StartPos = point;
}

void BottomMove::OnDrag(Engine::PointerEventData& e) {
    glm::vec2 point;
    if (!rect || !moveRect || !Engine::ScreenPointToLocalPoint(*rect, e.position, point)) return;
    const glm::vec3 local = moveRect->LocalPosition();
    moveRect->SetLocalPosition(local + glm::vec3(point - _StartPos, 0.0f));
    _StartPos = point;
}

void BottomMove::OnEndDrag(Engine::PointerEventData&) {
    _IsDrag = false;
    _StartPos = glm::vec2(0.0f);
}

void BottomMove::OnPointerClick(Engine::PointerEventData&) {
    if (_IsDrag) return;
    if (moveRect) {
        moveRect->SetAnchorMin({0.0f, 0.0f});
        moveRect->SetAnchorMax({1.0f, 1.0f});
        moveRect->SetSizeDelta({0.0f, 0.0f});
        moveRect->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (consoleAll) consoleAll->UpdateData();
    if (RuntimeConsole::instance && RuntimeConsole::instance->consoleBottom)
        RuntimeConsole::instance->consoleBottom->AdjustScreen();
}

}  // namespace VeyFramework::Console
