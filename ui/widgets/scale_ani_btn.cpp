/*
 * Turns pointer callbacks into scale tweens and touch events, while Update times the long press
 * and the click cool-down. The pressed flag gates the long press, and the long-press flag stays
 * set after release, until the next press, so that the click can still see it.
 */
#include "ui/widgets/scale_ani_btn.h"

#include "engine/platform/input.h"
#include "engine/platform/time.h"
#include "engine/anim/tweens.h"
#include "services/platform.h"

namespace Tavol::Common {

void ScaleAniBtn::PlayScale(const glm::vec3& to, bool thenNormal) {
    // One scale animation at a time: a quick re-press takes over from the
    // release instead of fighting it for the same scale.
    mScaleTween.Kill();
    mScaleTween = Engine::Tweens::Scale(GetTransform(), to, kScaleDuration);
    if (thenNormal) {
        // The tween may complete after the button is gone, so the callback holds a handle and not
        // a bare this. The settling tween also goes into mScaleTween, which lets a new press or
        // OnDestroy kill it.
        Engine::Handle<ScaleAniBtn> self(this);
        mScaleTween.OnComplete([self] {
            if (ScaleAniBtn* btn = self.Get())
                btn->mScaleTween = Engine::Tweens::Scale(btn->GetTransform(), btn->normalScale, kScaleDuration);
        });
    }
}

void ScaleAniBtn::OnPointerDown(Engine::PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (scaleAnim) PlayScale(clickDownScale, false);
    mTimePressStarted = Engine::Time::GameTime();
    mIsPointerDown = true;
    mLongPressTriggered = false;
    onStartTouch.Invoke();
}

void ScaleAniBtn::OnPointerUp(Engine::PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (scaleAnim) PlayScale(maxScale, true);
    mIsPointerDown = false;
    onEndTouch.Invoke();
}

void ScaleAniBtn::OnPointerExit(Engine::PointerEventData& e) {
    Selectable::OnPointerExit(e);
    // An exit after the release finds the flag cleared and raises nothing.
    if (mIsPointerDown) onExitTouch.Invoke();
    mIsPointerDown = false;
}

void ScaleAniBtn::OnPointerClick(Engine::PointerEventData&) {
    if (mLongPressTriggered || !mCanClick || Engine::Input::TouchCount() > 1) return;
    // With HasClickCD off this stays true and no cool-down starts.
    mCanClick = !HasClickCD;
    if (!eventName.empty()) {
        Platform::Instance()->OnReportEvent(ReportEvent::CommonBtnClick, ReportKey::name, eventName, "", "", "",
                                            true);
    }
    onClick.Invoke();
}

void ScaleAniBtn::Update() {
    if (mIsPointerDown && !mLongPressTriggered && !UnSupportLongTouch &&
        Engine::Time::GameTime() - mTimePressStarted > durationThreshold) {
        mLongPressTriggered = true;
        onLongTouch.Invoke();
    }
    if (!mCanClick) {
        mClickInterval += Engine::Time::DeltaTime();
        // Frames of 0.125 s add up to 0.25 and then 0.375, so the third one ends the cool-down.
        if (mClickInterval >= kClickCoolDown) {
            mCanClick = true;
            mClickInterval = 0;
        }
    }
}

}  // namespace Tavol::Common
