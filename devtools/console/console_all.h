#pragma once
// The console's full view: every entry the console received, one striped row
// each over the recycling loop list, filtered by four kind toggles and a
// search text; a tap on a row opens the detail pane below the list (message,
// stack text, scene, time, memory, frame rate, copy to the clipboard). Two
// handles resize and move the pane.
//
// Entries are kept in arrival order (_AllLogCache) and, filtered, in
// _AllShowLogCache, whose position i is the loop list's data index i. A
// selection names an entry by its list index (LogCache::index), never by a
// position, so the right line opens and is scrolled to under any filter;
// with nothing shown, selecting and scrolling do nothing.
//
// Frame loop only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "devtools/console/console_log.h"
#include "devtools/console/console_views.h"
#include "devtools/console/loop_list.h"
#include "engine/ui/button.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/subscription.h"
#include "engine/ui/toggle.h"

namespace VeyFramework::Console {

struct LogCache {
    int32_t index = 0;
    Log log;
    std::string scene;
    int32_t fps = 0;
    float mono = 0.0f;
    float time = 0.0f;
    bool isFull = false;
};

class ConsoleAll;

// One row of the list.
class LogView : public Engine::Component {
public:
    Engine::Button* btnContent = nullptr;
    Engine::Image* btnImage = nullptr;  // the row background
    Engine::Text* txtContent = nullptr;
    Engine::Image* imgType = nullptr;
    Engine::GameObject* imgFrame = nullptr;
    Engine::GameObject* imgMono = nullptr;
    Engine::Text* txtFps = nullptr;
    Engine::Text* txtMono = nullptr;
    ConsoleAll* owner = nullptr;

    static constexpr Engine::Color _ColItemBlack{56 / 255.0f, 56 / 255.0f, 56 / 255.0f, 1.0f};
    static constexpr Engine::Color _ColItemWhite{75 / 255.0f, 75 / 255.0f, 75 / 255.0f, 1.0f};
    static constexpr Engine::Color _ColItemBlue{44 / 255.0f, 93 / 255.0f, 135 / 255.0f, 1.0f};

    const std::shared_ptr<LogCache>& logCache() const { return _Cache; }
    void SetLog(const std::shared_ptr<LogCache>& cache);
    void ShowFps(bool value);
    void ShowMono(bool value);
    // Lighter for odd n, darker for even n.
    void SetBgColor(int32_t n);
    void SetFullBgColor();
    bool Check(const std::string& text) const;
    void Dispose();
    void OnClickLog();
    Engine::Color BgColor() const;

protected:
    void Awake() override;

private:
    std::string _Tmp;
    int32_t _Fps = 0;
    float _Mono = 0.0f;
    std::shared_ptr<LogCache> _Cache;
    Engine::Subscription mClick;
};

// The detail pane and the bar below the list.
class ConsoleBottom : public Engine::Component, public IConsoleBottom {
public:
    Engine::RectTransform* parentRect = nullptr;
    Engine::RectTransform* rect = nullptr;
    ConsoleAll* consoleAll = nullptr;
    Engine::Toggle* togMono = nullptr;
    Engine::Toggle* togFps = nullptr;
    Engine::GameObject* goLogFull = nullptr;
    Engine::RectTransform* rectLogFull = nullptr;
    Engine::Image* imgLogType = nullptr;
    Engine::Text* txtContent = nullptr;
    Engine::Text* txtTime = nullptr;
    Engine::Text* txtMono = nullptr;
    Engine::Text* txtFps = nullptr;
    Engine::Text* txtScene = nullptr;
    Engine::Button* btnCopy = nullptr;
    Engine::Button* btnClose = nullptr;

    void ShowFullLog(const std::shared_ptr<LogCache>& cache);
    void OnClickCopy();
    void OnClickClose();
    void HideFullLog();
    void SetActive(bool value) override;
    void SetLogType(ConsoleLogType type);
    void AdjustScreen() override;
    const std::shared_ptr<LogCache>& shownLog() const { return _LogCache; }

protected:
    void Awake() override;

private:
    std::shared_ptr<LogCache> _LogCache;
    std::vector<Engine::Subscription> mBindings;
};

class ConsoleAll : public Engine::Component, public IConsoleAll {
public:
    UILoopListMini::LoopListMini* loopListMini = nullptr;
    Engine::Button* btnDelete = nullptr;
    Engine::InputField* iptSearch = nullptr;
    Engine::Button* btnInfo = nullptr;
    Engine::Toggle* togLog = nullptr;
    Engine::Toggle* togWarring = nullptr;
    Engine::Toggle* togError = nullptr;
    Engine::Toggle* togAndroid = nullptr;
    Engine::Button* btnClose = nullptr;
    UILoopListMini::ScrollRectMini* scrollRect = nullptr;
    Engine::Text* txtLogNum = nullptr;
    Engine::Text* txtWarringNum = nullptr;
    Engine::Text* txtErrorNum = nullptr;
    Engine::Text* txtAndroidNum = nullptr;
    Engine::Button* btnSelect = nullptr;
    ConsoleBottom* consoleBottom = nullptr;

    static constexpr Engine::Color _ColTxtWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color _ColTxtGray{125 / 255.0f, 125 / 255.0f, 125 / 255.0f, 1.0f};

    // --- What the console root calls
    void AddLog(const Log& log, int32_t fps, float mono) override;
    void SetActive(bool value) override;

    void UpdateData();
    void ShowFps(bool value);
    void ShowMono(bool value);
    // A row was tapped: opens its entry (`index` is LogCache::index) or closes it when open.
    void ShowFullLog(LogView* view, int32_t index);
    void ResetAllLogViewBg();
    void ResetView();
    void UpdateLogNum();
    bool IsSearch() const { return !_SearchStr.empty(); }
    bool IsSearchLog(const std::string& message) const;
    bool PassesFilter(const LogCache& cache) const;

    // --- Handlers
    void OnClickDelete();
    void OnInputSearch(const std::string& text);
    void OnClickInfo();
    void OnTogLog(bool value);
    void OnTogWarring(bool value);
    void OnTogError(bool value);
    void OnTogAndroid(bool value);
    void OnClickClose();
    void OnClickSelect();
    void OnInitDone(const std::vector<UILoopListMini::LoopItem*>& rows);
    void OnRefresh(UILoopListMini::LoopItem& row);
    void OnRecycle(UILoopListMini::LoopItem& row) {}

    // --- State, for tools and tests
    const std::vector<std::shared_ptr<LogCache>>& AllLogs() const { return _AllLogCache; }
    const std::vector<std::shared_ptr<LogCache>>& ShownLogs() const { return _AllShowLogCache; }
    int32_t SelectLogIndex() const { return _SelectLogIndex; }
    // The normalised scroll position of the selected entry among the shown ones (1 the top); -1 for none.
    float SelectScrollTarget() const;

protected:
    void Awake() override;

private:
    void RebuildShown();
    // A kind toggle: the flag, the rebuilt list, and the kind's count text white or grey.
    void SetKindShown(bool& flag, Engine::Text* count, bool shown);
    LogView* ViewShowing(const LogCache& cache) const;

    bool _IsLog = true, _IsWarring = true, _IsError = true, _IsAndroid = true;
    std::string _SearchStr;
    bool _IsFps = false, _IsMono = false;
    int32_t _LogIndex = -1;
    int32_t _SelectLogIndex = -1;
    Engine::RectTransform* _ViewsRect = nullptr;
    std::vector<std::shared_ptr<LogCache>> _AllLogCache;
    std::vector<std::shared_ptr<LogCache>> _AllShowLogCache;
    std::unordered_map<int32_t, LogView*> _AllLoopItem;
    std::vector<Engine::Subscription> mBindings;
};

// Handle that resizes the detail pane.
class BottomExt : public Engine::Component,
                  public Engine::IPointerClickHandler,
                  public Engine::IBeginDragHandler,
                  public Engine::IDragHandler,
                  public Engine::IEndDragHandler {
public:
    Engine::RectTransform* rect = nullptr;
    Engine::RectTransform* extRect = nullptr;
    Engine::RectTransform* moveRect = nullptr;
    ConsoleAll* consoleAll = nullptr;
    bool notchSupport = false;

    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void AdjustScreen();

private:
    bool _IsDrag = false;
    glm::vec2 _StartPos{0.0f};
};

// Handle that moves the detail pane.
class BottomMove : public Engine::Component,
                   public Engine::IPointerClickHandler,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
public:
    Engine::RectTransform* rect = nullptr;
    Engine::RectTransform* startRect = nullptr;
    Engine::RectTransform* moveRect = nullptr;
    ConsoleAll* consoleAll = nullptr;

    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

private:
    bool _IsDrag = false;
    glm::vec2 _StartPos{0.0f};
};

class LogDetail : public Engine::Component {
public:
    Engine::Text* txtDetail = nullptr;
};

// Sets a rectangle's bottom offset from its anchors, keeping its top.
void SetBottomOffset(Engine::RectTransform& rect, float bottom);
// Stretches a rectangle over its parent with the given bottom and top offsets, keeping its sides.
void StretchVertically(Engine::RectTransform& rect, float bottom, float top);

}  // namespace VeyFramework::Console
