#pragma once
// ScaleAniBtn: the game's button. Pressing shrinks it to clickDownScale,
// releasing overshoots to maxScale and settles at normalScale (0.1 s each);
// a click then refuses further clicks for 0.3 s, so a double tap cannot open
// a panel twice. The cool-down counts scaled frame time, as the press time
// of the long press does. An optional long press fires once per
// press and swallows the click that follows it.
//
// It keeps the selectable control's own tint and press handling. The events
// are wired by the panel that owns the button.
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/button.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"

namespace Tavol::Common {

class ScaleAniBtn : public Engine::Selectable, public Engine::IPointerClickHandler {
public:
    static constexpr float kClickCoolDown = 0.3f;   // seconds after an accepted click
    static constexpr float kScaleDuration = 0.1f;   // each step of the scale animation

    // --- Settings
    std::string eventName;  // click report name; empty sends none
    bool HasClickCD = true;
    bool scaleAnim = true;
    glm::vec3 clickDownScale{0.95f};
    glm::vec3 normalScale{1.0f};
    glm::vec3 maxScale{1.05f};
    bool UnSupportLongTouch = true;
    float durationThreshold = 1.0f;  // seconds of game time before the long press fires

    // --- Events
    Engine::CallbackList<> onLongTouch;
    Engine::CallbackList<> onStartTouch;
    Engine::CallbackList<> onEndTouch;
    Engine::CallbackList<> onExitTouch;
    Engine::CallbackList<> onClick;

    // --- State
    bool IsPointerDown() const { return mIsPointerDown; }
    bool CanClick() const { return mCanClick; }

    // --- Pointer handlers (the event system calls them)
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
    void OnPointerClick(Engine::PointerEventData& e) override;

protected:
    void Update() override;
    void OnDestroy() override { mScaleTween.Kill(); }

private:
    void PlayScale(const glm::vec3& to, bool thenNormal);

    bool mIsPointerDown = false;
    bool mLongPressTriggered = false;
    double mTimePressStarted = 0;
    float mClickInterval = 0;
    bool mCanClick = true;
    Engine::Tween mScaleTween;
};

}  // namespace Tavol::Common
