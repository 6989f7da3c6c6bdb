#pragma once
// The console's floating badge and its info view.
//
// ConsoleMini counts the entries of each kind (texts capped at "999"), takes
// the colour of the worst kind seen, and shows the frame rate, memory, run
// time and version the console samples. Dragged anywhere, on release it
// glides (0.2 s of real time) to the nearest screen edge, then after 3 s of
// game time fades to a faint state until touched again. A tap (not during a
// drag) opens the full view. The badge's position is its local position in
// the canvas, whose origin is the canvas centre.
//
// ConsoleInfo lists name and value pairs of the application and of the device.
//
// Frame loop only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "devtools/console/console_views.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/routine.h"
#include "engine/ui/slider.h"
#include "engine/scene/subscription.h"

namespace VeyFramework::Console {

class ConsoleMini : public Engine::Component,
                    public IConsoleMini,
                    public Engine::IPointerClickHandler,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler {
public:
    static constexpr int32_t kCountCap = 999;

    Engine::RectTransform* canvas = nullptr;
    Engine::Text* txtFps = nullptr;
    Engine::Text* txtMono = nullptr;
    Engine::Text* txtTime = nullptr;
    Engine::Text* txtVersion = nullptr;
    Engine::Image* imgLogBg = nullptr;
    Engine::Text* txtLog = nullptr;
    Engine::Text* txtWarring = nullptr;
    Engine::Text* txtError = nullptr;
    Engine::Text* txtAndroid = nullptr;
    Engine::GameObject* goAndroid = nullptr;
    Engine::VerticalLayoutGroup* layoutGroup = nullptr;
    Engine::Color colNormal{0.2f, 0.2f, 0.2f, 0.85f};
    Engine::Color colLog{0.25f, 0.45f, 0.25f, 0.9f};
    Engine::Color colWarring{0.75f, 0.6f, 0.1f, 0.9f};
    Engine::Color colError{0.75f, 0.15f, 0.15f, 0.9f};
    Engine::Color colAndroid{0.2f, 0.4f, 0.7f, 0.9f};

    // --- What the console root calls
    void SetActive(bool value) override;
    bool IsActive() const override;
    void AddLog(ConsoleLogType type) override;
    void ClearLog() override;
    void SetFsp(int32_t fps) override;
    void SetMono(float mono) override;
    void SetTime(float seconds) override;
    void OnScreenDimensionsChange() override;

    void UpdateLog();
    void UpdateWarring();
    void UpdateError();
    void UpdateAndroid();
    // Snaps to the nearest edge (the flag changes nothing).
    void MoveToPos(bool imm = false);
    // Where MoveToPos sends a badge of half size `half` at `pos` in a canvas of `canvasSize`.
    static glm::vec2 SnapTarget(glm::vec2 pos, glm::vec2 half, glm::vec2 canvasSize);
    static std::string CountText(int32_t count);

    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

    // --- State, for tools and tests
    int32_t Count(ConsoleLogType type) const;
    Engine::Color Background() const { return imgLogBg ? imgLogBg->GetColor() : Engine::Color{}; }
    float Alpha() const { return _CanvasGroup ? _CanvasGroup->alpha : 1.0f; }
    bool IsDragging() const { return _IsDrag; }

protected:
    void Awake() override;

private:
    Engine::Routine MoveTween(glm::vec2 pos);
    void Colour();
    glm::vec2 Position() const;

    Engine::CanvasGroup* _CanvasGroup = nullptr;
    int32_t _Log = 0, _Warring = 0, _Error = 0, _Android = 0;
    glm::vec2 _HalfSize{0.0f};
    glm::vec2 _CanvasSize{0.0f};
    Engine::RectTransform* _Rect = nullptr;
    bool _IsDrag = false;
    Engine::RoutineHandle _CorMove{};
    bool _Moving = false;
};

class ConsoleInfo : public Engine::Component, public IConsoleInfo {
public:
    Engine::Button* btnClose = nullptr;
    Engine::Button* btnFresh = nullptr;
    Engine::Text* txtAppDes = nullptr;
    Engine::Text* txtApp = nullptr;
    Engine::Text* txtSysDes = nullptr;
    Engine::Text* txtSys = nullptr;
    Engine::Slider* sldSize = nullptr;

    void SetActive(bool value) override;
    void RefreshInfo();
    void RefreshApp();
    void RefreshSys();
    void OnSldFontSize(float value);
    void OnClickClose();

    // The name and value pairs of each list, in order.
    static std::vector<std::pair<std::string, std::string>> AppProperties();
    static std::vector<std::pair<std::string, std::string>> SysProperties();
    static std::string ListText(const std::vector<std::pair<std::string, std::string>>& properties);

protected:
    void Awake() override;

private:
    std::vector<Engine::Subscription> mBindings;
};

}  // namespace VeyFramework::Console
