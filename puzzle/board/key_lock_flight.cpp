/*
 * Answers a taken Key screw by choosing a Lock screw, flying the key picture to it and opening it.
 * OnGameUnlockNailEvent picks the target, moves the picture out of the key screw and attaches a
 * KeyLockFlight; Begin fixes the path, Update follows it frame by frame, and Arrive throws the
 * lock's halves apart. Two flags on the target mark the progress: IsLockNailCanBeToDic is cleared
 * at the start to reserve it, IsNailLocked only on arrival, so in between the screw is taken but
 * still shut.
 */
#include "puzzle/board/key_lock_flight.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/render/render_types.h"
#include "engine/platform/time.h"
#include "engine/scene/transform.h"
#include "framework/timer_manager.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/gameplay_events.h"

namespace Tavol::Common {

// Repeated interpolation between neighbours (de Casteljau) shrinks four points to one. Going
// upwards in i is what allows working in place, as p[i + 1] still holds the previous level's
// value. With x values 0, 4, 8, 8 and t = 0.5 the levels are 2, 6, 8, then 4, 7, then 5.5.
glm::vec2 PointOnCubicBezier(const std::array<glm::vec2, 4>& points, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    glm::vec2 p[4] = {points[0], points[1], points[2], points[3]};
    for (int level = 3; level > 0; --level)
        for (int i = 0; i < level; ++i) p[i] = p[i] + (p[i + 1] - p[i]) * t;
    return p[0];
}
namespace {

constexpr float kRadToDeg = 57.29577951f;
constexpr float kBendUnits = 5.0f;  // the curve's middle point wanders this far, in x and in y

// Does nothing outside a canvas. Callers move the object to its new parent first, so the search
// for a canvas starts from its final place.
void SetOrder(Engine::GameObject& object, int order) {
    if (!object.GetComponentInParent<Engine::Canvas>()) return;
    auto* canvas = object.GetComponent<Engine::Canvas>();
    if (!canvas) canvas = object.AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
}

glm::vec2 Xy(const glm::vec3& v) { return {v.x, v.y}; }

// FNV-1a, written out because std::hash may give different values on another library, while this
// seed has to stay the same for the same text.
uint32_t Fnv(const std::string& text) {
    uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

}  // namespace

void KeyLockFlight::Begin(GameLogicalController& controller, GameNail& target, Engine::GameObject* animationParent,
                          glm::vec3 from, glm::vec2 bend) {
    mController = &controller;
    mTarget = &target;
    mTargetView = target.CurView();
    mAnimationParent = animationParent;
    Engine::GameObject* view = target.CurView();
    Engine::GameObject* lock = view ? view->Find("ctn_view/ctn_externalLock/img_lock") : nullptr;
    mP0 = Xy(from);
    // The path ends at the lock picture, or at the screw when that picture is missing, or at the
    // start point when there is no view.
    mP3 = lock ? Xy(lock->GetTransform().Position()) : (view ? Xy(view->GetTransform().Position()) : mP0);
    mP1 = 0.5f * (mP0 + mP3) + bend;
    const glm::vec2 toTarget = (view ? Xy(view->GetTransform().Position()) : mP3) - mP0;
    // Normalizing a vector of almost no length would divide by nearly zero, so the direction
    // becomes zero instead. Arrive then gets an angle of 0 from atan2 and the halves still have a
    // heading.
    mDirection = glm::length(toTarget) < 0.00001f ? glm::vec2(0.0f) : glm::normalize(toTarget);
    mElapsed = 0;
    mRunning = true;
    // Chosen now, so a second key picks another lock.
    target.IsLockNailCanBeToDic = false;
}

void KeyLockFlight::Update() {
    if (!mRunning) return;
    Engine::GameObject* view = mTargetView.Get();
    if (!view) {
        // The lock went with the level: the key stops and the lock stays shut.
        mRunning = false;
        return;
    }
    mElapsed += Engine::Time::DeltaTime();
    // Capped at 1, so the last frame lands exactly on the end point however long it was.
    const float u = std::min(mElapsed / kFlightSeconds, 1.0f);
    const float t = u * u;  // ease-in quadratic
    // The end point fills the last two control slots, so mP1 alone bends the curve. At half the
    // flight time u is 0.5 and t only 0.25.
    const glm::vec2 p = PointOnCubicBezier({mP0, mP1, mP3, mP3}, t);
    Engine::Transform& self = GetGameObject().GetTransform();
    self.SetPosition({p.x, p.y, self.Position().z});
    const glm::vec2 toLock = Xy(view->GetTransform().Position()) - p;
    // The extra 90 degrees turn the picture's lower side towards the lock: with the lock straight
    // to the right, atan2 gives 0 and the picture is rotated by 90.
    self.SetLocalEulerAngles({0, 0, std::atan2(toLock.y, toLock.x) * kRadToDeg + 90.0f});
    if (u >= 1.0f) {
        mRunning = false;
        Arrive();
    }
}

void KeyLockFlight::Arrive() {
    GameLogicalController* controller = mController.Get();
    Engine::GameObject* view = mTargetView.Get();
    if (controller) controller->Owner().PlaySound(kKeyLockSound);
    Engine::GameObject* lockMark = view ? view->Find("ctn_view/ctn_externalLock") : nullptr;
    if (lockMark) {
        if (Engine::GameObject* closed = lockMark->Find("img_lock")) closed->SetActive(false);
        Engine::GameObject* parent = mAnimationParent.Get();
        if (Engine::GameObject* fx = lockMark->Find("ani_unlock/Fx_Lock")) {
            fx->SetActive(true);
            SetOrder(*fx, kSortingOrder + 1);
        }
        // The halves fly off relative to the direction the key came in. For a key flying straight
        // up the base is 90, so the upper half is pushed at 80 degrees and the lower at 150.
        const float base = std::atan2(mDirection.y, mDirection.x) * kRadToDeg;
        const struct {
            const char* path;
            float angle;
        } halves[2] = {{"ani_unlock/img_lock_up", base - 10.0f}, {"ani_unlock/img_lock_bottom", base + 60.0f}};
        std::vector<Engine::GameObject*> thrown;
        for (const auto& half : halves) {
            Engine::GameObject* piece = lockMark->Find(half.path);
            if (!piece) continue;
            piece->SetActive(true);
            // Taken out of the screw's hierarchy, so the halves fall on their own even if the
            // screw leaves the board meanwhile.
            if (parent) piece->SetParent(parent, true);
            SetOrder(*piece, kSortingOrder);
            auto* body = piece->GetComponent<Engine::Rigidbody2D>();
            if (!body) body = piece->AddComponent<Engine::Rigidbody2D>();
            body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
            body->SetGravityScale(kHalfGravityScale);
            const float a = half.angle / kRadToDeg;
            body->AddForce({kHalfPush * std::cos(a), kHalfPush * std::sin(a)});
            thrown.push_back(piece);
        }
        if (auto* timers = Tavol::Framework::TimerManager::Instance())
            for (Engine::GameObject* piece : thrown) {
                // The timer may fire after the level and its pieces are gone, hence the handle and
                // the second lookup.
                Engine::Handle<Engine::GameObject> handle(piece);
                timers->SetTimeout(
                    [handle](const Tavol::Framework::TimerArgs&) {
                        if (Engine::GameObject* p = handle.Get()) Engine::Destroy(p);
                    },
                    piece, kHalvesMilliseconds);
            }
    }
    mArrived = true;
    // Play opens up only here, after the flight, and only if the screw's view still exists.
    if (mTarget && view) mTarget->IsNailLocked = false;
    Engine::Destroy(&GetGameObject());
}

// --- The controller's side

void GameLogicalController::OnGameUnlockNailEvent(const GameUnlockNailEvent& e) {
    GameNail* key = e.gameNail;
    if (!key || !key->CurView()) return;
    // Uncovered choosable locks first, else the covered ones.
    std::vector<GameNail*> candidates;
    // Pass 0 accepts uncovered locks and pass 1 covered ones; the second runs only when the first
    // found nothing. Locks already reserved by another key fail IsLockNailCanBeToDic in both.
    for (int pass = 0; pass < 2 && candidates.empty(); ++pass)
        for (GameNail* nail : mAllGameNail)
            if (nail->GetGameNailData().nailExternalType == NailExternalType::Lock && nail->IsLockNailCanBeToDic &&
                nail->IsNailCovered() == (pass == 1))
                candidates.push_back(nail);
    if (candidates.empty()) return;  // the key stays on the screw and leaves with it
    // The highest layerIndex wins, and the strict comparison keeps the earlier screw on a tie: for
    // layers 2, 5, 5 it is the second candidate.
    GameNail* target = candidates.front();
    for (GameNail* nail : candidates)
        if (nail->GetGameNailData().layerIndex > target->GetGameNailData().layerIndex) target = nail;

    Engine::GameObject* keyView = key->CurView();
    Engine::GameObject* mark = keyView->Find("ctn_view/ctn_externalKey");
    Engine::GameObject* onScrew = mark ? mark->Find("ctn_key") : nullptr;
    Engine::GameObject* flying = mark ? mark->Find("ani_key/img_key") : nullptr;
    // Leaves before anything has been changed; the target is reserved only in Begin, so it stays
    // open to another key.
    if (!onScrew || !flying) return;
    Engine::GameObject* nailLayer = keyView->Parent();
    // The picture moves up to the parent of the key screw's layer, or to that layer itself if it
    // has none, so it does not vanish with the key screw.
    Engine::GameObject* animationParent = nailLayer && nailLayer->Parent() ? nailLayer->Parent() : nailLayer;
    const glm::vec3 from = onScrew->GetTransform().Position();
    onScrew->SetActive(false);
    flying->SetActive(true);
    if (animationParent) flying->SetParent(animationParent, true);
    SetOrder(*flying, KeyLockFlight::kSortingOrder);
    // The bend is drawn from the key's own sequence, so the same taps fly the same curve.
    std::minstd_rand random(Fnv(key->GetGameNailData().nailId) ^ 0x9e3779b9u);
    std::uniform_real_distribution<float> wander(-kBendUnits, kBendUnits);
    // Two separate statements fix which draw becomes x and which y; as arguments of one call their
    // order would be up to the compiler.
    const float bx = wander(random);
    const float by = wander(random);
    const glm::vec2 bend = glm::vec2(bx, by) * Engine::kPixelsPerUnit;
    flying->AddComponent<KeyLockFlight>()->Begin(*this, *target, animationParent, from, bend);
}

}  // namespace Tavol::Common
