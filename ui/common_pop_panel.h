#pragma once
// The game's common pop-ups: the message pop-up (a title, a text and one close
// button; network errors use it), the self-closing toast and the reward
// pop-up (ui/gain_reward_panel.h). Each is a panel opened through UIKit with
// its own data record; the texts come from the callers.
//
// RegisterCommonPopupTypes makes their components known to templates; the
// game calls it once before the first of them opens (it is idempotent).
#include <string>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

void RegisterCommonPopupTypes();

// --- Message pop-up

enum class CommonPopType : int { None = 0, ReLogin = 1, NoInternet = 2 };

class CommonPopPanelData : public Framework::UIPanelData {
public:
    CommonPopPanelData(std::string tip, std::string title, CommonPopType type)
        : Tip(std::move(tip)), Title(std::move(title)), PopType(type) {}
    std::string Tip;
    std::string Title;
    CommonPopType PopType;
};

class CommonPopPanel : public Framework::UIPanel {
public:
    // Set by the template.
    Engine::Text* TitleText = nullptr;
    Engine::Text* TipText = nullptr;
    Engine::GameObject* ctn_noInternet = nullptr;
    Engine::GameObject* ctn_default = nullptr;
    CommonPopType PopType = CommonPopType::None;

    // An empty tip changes nothing; otherwise the texts and the content group
    // of the type (NoInternet, or the default group for every other type).
    void ShowView(const CommonPopPanelData& data);
    // Bound to the close button.
    void OnClickClose();
    // The template's close button calls OnClickClose while the panel lives.
    void BindCloseButton(Engine::CallbackList<>& onClick);

protected:
    void OnInit(const Framework::UIDataPtr& uiData) override;

private:
    Engine::Subscription mCloseClick;
};

// --- Toast

class CommonTipData : public Framework::UIPanelData {
public:
    std::string tip;
    float DispleyTime = 2.0f;  // seconds on screen; 0 or less means 2
};

class CommonTipPanel : public Framework::UIPanel {
public:
    static constexpr float kFadeInSeconds = 0.2f;
    static constexpr float kDefaultDisplaySeconds = 2.0f;

    Engine::Text* Text = nullptr;              // set by the template
    Engine::CanvasGroup* canvas = nullptr;     // looked up at show time

    // An empty tip closes the toast at once. Otherwise the text is shown, the
    // toast fades in and closes itself after its display time. A toast asked
    // for while one is showing takes the new text and restarts that time.
    void ShowHint(const CommonTipData& data);

protected:
    // Every open, not only the first: the manager re-uses a showing toast.
    void OnOpen(const Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void StopTimers();

    Engine::Tween mFade;
    Engine::Sequence mCloseTimer;
};

}  // namespace Tavol::Common
