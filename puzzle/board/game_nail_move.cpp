/*
 * Flies a screw from where it sits into a target hole as a timed chain of phases. Begin stores the
 * screw, the target and the callback and enters the first phase. Update then advances the phase
 * clock each frame, poses the view from the eased progress and moves to the next phase, until Land
 * seats the view and reports back. NailPhaseProgress and ApplyNailRise keep no state of their own,
 * so the refusal animation shares them.
 */
#include "puzzle/board/game_nail_move.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/pointer_events.h"
#include "engine/platform/time.h"
#include "engine/scene/transform.h"
#include "engine/anim/tween_ease.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"

namespace Tavol::Common {

void GameNailMove::Begin(GameNail& nail, Engine::GameObject* target, std::function<void()> landed) {
    mNail = &nail;
    mTarget = target;
    mLanded = std::move(landed);
    mRunning = true;
    Engine::GameObject& view = GetGameObject();
    // The screw never takes a tap again once it has a hole.
    if (auto* trigger = view.GetComponent<Engine::EventTrigger>()) trigger->SetEnabled(false);
    nail.IsNailMoving = true;
    nail.ExternalStyleShow(false);  // ice, cap, chains and bomb stay behind with the board
    // Land sets the collected flag only at the end of a flight, so a screw leaving the board for
    // the first time reads false here, while one moving on later reads true and skips both the
    // delay and the sound.
    const bool follower = !nail.BePlayerClicked && !nail.BeenCollected();
    if (!nail.BeenCollected()) {
        GameLogicalController* controller = nail.Controller();
        if (controller) controller->Owner().PlaySound(kScrewOutSound);
    }
    EnterPhase(follower ? Phase::Delay : Phase::Unscrew);
}

void GameNailMove::EnterPhase(Phase phase) {
    mPhase = phase;
    // The clock restarts at zero, so time a long frame ran past the old phase is dropped: a 0.1 s
    // frame in the 0.06 s pause loses 0.04 s, and no phase is ever skipped.
    mPhaseTime = 0;
    const float t = kMoveSeconds;
    switch (phase) {
    case Phase::Delay: mPhaseLength = kFollowerDelaySeconds; break;
    case Phase::Unscrew: mPhaseLength = 0.25f * t; break;
    case Phase::PauseOut: mPhaseLength = 0.1f * t; break;
    case Phase::Fly:
        mPhaseLength = 0.3f * t;
        // The start is taken once, as the flight leg begins. Mixing from the current position each
        // frame would compound the progress and break the easing.
        mFlyFrom = GetGameObject().GetTransform().Position();
        // The solid circle would knock planks about on the way.
        if (Engine::GameObject* collider = GetGameObject().Find("collider_nail")) collider->SetActive(false);
        break;
    case Phase::PauseIn: mPhaseLength = 0.1f * t; break;
    case Phase::ScrewIn: mPhaseLength = 0.25f * t; break;
    }
}

// The last frame of a phase usually overshoots its length; the clamp turns that into exactly 1, so
// end poses are exact. Halfway through unscrewing, 0.075 of 0.15 s gives 0.5, eased to 0.75.
float NailPhaseProgress(float elapsed, float length) {
    return length > 0 ? Engine::EaseValue(Engine::kDefaultEase, std::clamp(elapsed / length, 0.0f, 1.0f)) : 1.0f;
}

// Writes the whole pose from amount rather than adding to the last one, so it can run forwards,
// backwards or twice with the same result. At 0.5 the column is up 2.5, the head 17.5, and the
// head has turned 180 degrees.
void ApplyNailRise(Engine::GameObject& view, const GameNail& nail, float amount) {
    Engine::GameObject* ctnView = view.Find("ctn_view");
    if (!ctnView) return;
    const glm::quat turn = glm::angleAxis(glm::radians(360.0f * amount), glm::vec3(0, 0, 1));
    // Parts are told apart by child order alone: 0 is the column, 1 the shadow, 2 to 5 the head.
    // Reordering the children of "ctn_view" changes which part moves how.
    for (size_t c = 0; c < std::min<size_t>(6, ctnView->ChildCount()); ++c) {
        Engine::Transform& child = ctnView->Child(c)->GetTransform();
        if (c == 0) {
            child.SetLocalPosition(nail.NailColumnLocalPositon + glm::vec3(0, GameNailMove::kColumnRise * amount, 0));
        } else if (c == 1) {
            child.SetLocalPosition(nail.NailShadowLocalPositon + glm::vec3(0, GameNailMove::kHeadRise * amount, 0));
            child.SetLocalRotation(turn);
        } else {
            // Head parts rest at the local origin, so an offset given to them elsewhere is
            // overwritten here.
            child.SetLocalPosition({0, GameNailMove::kHeadRise * amount, 0});
            child.SetLocalRotation(turn);
        }
    }
}

void GameNailMove::Update() {
    if (!mRunning) return;
    mPhaseTime += Engine::Time::DeltaTime();
    const float u = NailPhaseProgress(mPhaseTime, mPhaseLength);
    switch (mPhase) {
    case Phase::Unscrew:
        if (mNail) ApplyNailRise(GetGameObject(), *mNail, u);
        break;
    case Phase::ScrewIn:
        if (mNail) ApplyNailRise(GetGameObject(), *mNail, 1.0f - u);
        break;
    case Phase::Fly:
        // Without a target the screw hangs where it is, yet the phases run on by time and Land
        // still comes.
        if (Engine::GameObject* target = mTarget.Get())
            GetGameObject().GetTransform().SetPosition(glm::mix(mFlyFrom, target->GetTransform().Position(), u));
        break;
    default: break;
    }
    // Tested after posing, so the frame that ends a phase still shows its final pose before the
    // switch.
    if (mPhaseTime < mPhaseLength) return;
    switch (mPhase) {
    case Phase::Delay: EnterPhase(Phase::Unscrew); break;
    case Phase::Unscrew: EnterPhase(Phase::PauseOut); break;
    case Phase::PauseOut: EnterPhase(Phase::Fly); break;
    case Phase::Fly:
        // Raised on arrival above the hole, nominally 0.21 s before the landing; the chain flag
        // waits for the end of Land.
        if (mNail) mNail->IsCordCanBreaked = true;
        EnterPhase(Phase::PauseIn);
        break;
    case Phase::PauseIn: EnterPhase(Phase::ScrewIn); break;
    case Phase::ScrewIn: Land(); break;
    }
}

// Resets only this component's own state. The view's pose, its disabled tap and collider and the
// screw's moving flag stay as the flight left them.
void GameNailMove::Cancel() {
    mRunning = false;
    mNail = nullptr;
    mLanded = nullptr;
}

void GameNailMove::Land() {
    mRunning = false;
    Engine::GameObject& view = GetGameObject();
    if (Engine::GameObject* target = mTarget.Get()) {
        view.SetParent(target, false);
        view.GetTransform().SetLocalPosition({0, 0, 0});
    }
    // The callback may call Begin or Cancel on this component and change mNail, so the lines after
    // it use this local and touch no member. Clearing mRunning later would likewise stop a flight
    // the callback had just started.
    GameNail* nail = mNail;
    if (nail) nail->IsNailMoving = false;
    // The landing may start the next flight of this very screw (a box fills
    // and the queue moves on); take the action out first.
    std::function<void()> landed = std::move(mLanded);
    mLanded = nullptr;
    if (landed) landed();
    if (nail) {
        nail->SetBeenCollected(true);
        nail->IsChainCanBreaked = true;
    }
}

// Acts only when the target lies inside the box's view; any other target keeps its marks.
void GameNail::HideNailSpecialHoleType(Engine::GameObject* target, const GameNailBox* box) const {
    if (!target || !box) return;
    Engine::GameObject* boxView = box->CurView();
    if (!boxView || !target->IsChildOf(*boxView)) return;
    // The seated screw stands for its hole now: no shape outline is left to
    // show round its head (a cross arm would stick out past a triangle).
    for (int s = 0; s < kNailTypeCount; ++s)
        if (Engine::GameObject* mark = target->Find("img_" + std::string(NailTypeName(static_cast<NailType>(s)))))
            mark->SetActive(false);
}

}  // namespace Tavol::Common
