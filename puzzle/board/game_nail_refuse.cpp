/*
 * Plays an out-and-back animation on a screw that stays where it is. Play finds or adds the
 * component on the screw's view, queues the callback and starts a run if none is going. Update
 * steps through the phases with the pose and easing helpers of the real flight, and Finish
 * restores the rest pose, gives the tap back and runs the queued callbacks.
 */
#include "puzzle/board/game_nail_refuse.h"

#include "engine/ui/pointer_events.h"
#include "engine/platform/time.h"
#include "engine/scene/transform.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/game_nail_move.h"

namespace Tavol::Common {
namespace {

void SetTapEnabled(Engine::GameObject& view, bool enabled) {
    if (auto* trigger = view.GetComponent<Engine::EventTrigger>()) trigger->SetEnabled(enabled);
}

}  // namespace

void GameNailRefuse::Play(GameNail& nail, const glm::vec3& toward, std::function<void()> done) {
    Engine::GameObject* view = nail.CurView();
    if (!view) return;
    auto* refuse = view->GetComponent<GameNailRefuse>();
    if (!refuse) refuse = view->AddComponent<GameNailRefuse>();
    // Queued before the running test, so a second call during a run adds its callback but neither
    // restarts the animation nor changes the lean direction.
    if (done) refuse->mDone.push_back(std::move(done));
    if (refuse->mRunning) return;
    refuse->Begin(nail, toward);
}

void GameNailRefuse::Begin(GameNail& nail, const glm::vec3& toward) {
    mNail = &nail;
    mRunning = true;
    Engine::GameObject& view = GetGameObject();
    const glm::vec3 delta = toward - view.GetTransform().Position();
    const float length = glm::length(delta);
    // Dividing by a near-zero length would give a meaningless direction. An offset of (3, 4, 0)
    // has length 5 and becomes (0.6, 0.8, 0); a zero direction keeps the timing and simply does
    // not lean.
    mDirection = length > 1e-5f ? delta / length : glm::vec3(0.0f);
    SetTapEnabled(view, false);
    EnterPhase(Phase::Unscrew);
}

void GameNailRefuse::EnterPhase(Phase phase) {
    mPhase = phase;
    mPhaseTime = 0;
    const float t = GameNailMove::kMoveSeconds;
    switch (phase) {
    case Phase::Unscrew: mPhaseLength = 0.25f * t; break;
    case Phase::PauseOut: mPhaseLength = 0.1f * t; break;
    // ApplyNailRise moves only the children of "ctn_view", so after unscrewing the node itself is
    // still at rest and its position can serve as the origin of the lean.
    case Phase::LeanOut:
        mPhaseLength = 0.15f * t;
        if (Engine::GameObject* ctnView = GetGameObject().Find("ctn_view"))
            mRestPosition = ctnView->GetTransform().Position();
        break;
    case Phase::PauseLean: mPhaseLength = 0.1f * t; break;
    case Phase::LeanBack: mPhaseLength = 0.15f * t; break;
    case Phase::ScrewIn: mPhaseLength = 0.25f * t; break;
    }
}

// Offsets from the stored rest position, not the current one, so leaning does not drift: 0.5 is
// 2.5 units out, 0 is back at the start.
void GameNailRefuse::SetLean(float amount) {
    if (Engine::GameObject* ctnView = GetGameObject().Find("ctn_view"))
        ctnView->GetTransform().SetPosition(mRestPosition + mDirection * (kLeanDistance * amount));
}

void GameNailRefuse::Update() {
    if (!mRunning || !mNail) return;
    mPhaseTime += Engine::Time::DeltaTime();
    const float u = NailPhaseProgress(mPhaseTime, mPhaseLength);
    switch (mPhase) {
    case Phase::Unscrew: ApplyNailRise(GetGameObject(), *mNail, u); break;
    case Phase::ScrewIn: ApplyNailRise(GetGameObject(), *mNail, 1.0f - u); break;
    case Phase::LeanOut: SetLean(u); break;
    case Phase::LeanBack: SetLean(1.0f - u); break;
    default: break;
    }
    if (mPhaseTime < mPhaseLength) return;
    switch (mPhase) {
    case Phase::Unscrew: EnterPhase(Phase::PauseOut); break;
    case Phase::PauseOut: EnterPhase(Phase::LeanOut); break;
    case Phase::LeanOut: EnterPhase(Phase::PauseLean); break;
    case Phase::PauseLean: EnterPhase(Phase::LeanBack); break;
    case Phase::LeanBack: EnterPhase(Phase::ScrewIn); break;
    case Phase::ScrewIn: Finish(); break;
    }
}

void GameNailRefuse::Finish() {
    mRunning = false;
    if (mNail) ApplyNailRise(GetGameObject(), *mNail, 0.0f);
    // Relies on mRestPosition, which LeanOut has set by the time a run gets here.
    SetLean(0.0f);
    mNail = nullptr;
    SetTapEnabled(GetGameObject(), true);
    // A copy: an ending tap may start another refusal.
    std::vector<std::function<void()>> done;
    // Emptying the member first lets a callback call Play again: its new entry goes to the next
    // run instead of growing the list this loop is walking.
    done.swap(mDone);
    for (auto& callback : done) callback();
}

}  // namespace Tavol::Common
