/*
 * Runs one screw of the board: it dresses the view from the level data, decides whether the screw
 * may leave, and turns a tap into a refusal or a move. A tap passes the cover test, then the rope
 * partners and the lock, then the search for a place, and a move is handed to the controller's
 * hooks. The rules read run-time state copied from the level record, so ties and shifts can change
 * in play while the record keeps its kind. The view and its children are found by name and may be
 * absent, so the methods check them before use.
 */
#include "puzzle/game_nail.h"

#include <algorithm>
#include <string>

#include "engine/graphic.h"
#include "engine/physics_collider_2d.h"
#include "engine/physics_world_2d.h"
#include "engine/pointer_events.h"
#include "engine/transform.h"
#include "engine/tweens.h"
#include "framework/vibrate_kit.h"
#include "puzzle/board_puzzle_const.h"
#include "puzzle/board_templates.h"
#include "puzzle/game_logical_controller.h"

namespace Tavol::Common {
namespace {

constexpr std::string_view kRopeSpringSound = "common/sound/rope_spring.mp3";

// Board_(layer+1) .. Board_9: the planks that may cover a screw of `layer`.
uint32_t HigherPlankMask(int layer) {
    // The lower bound is clamped to 0 for a negative layer. A screw on the topmost layer gets an
    // empty mask, which IsNailCovered takes as not covered.
    uint32_t mask = 0;
    for (int j = std::max(layer + 1, 0); j < kBoardLayerCount; ++j)
        mask |= Engine::PhysicsLayers::Bit(BoardPuzzleConst::GameLayer(j));
    return mask;
}

}  // namespace

GameNail::GameNail(const GameNailData& data, Engine::GameObject* view, GameLogicalController* controller,
                   GameNailInLevelLocationData location)
    : gameNailInLevelLocationData(location) {
    Init(data, view, controller);
    if (view) {
        if (auto* shadow = view->Find("ctn_view/img_nailShadow"))
            NailShadowLocalPositon = shadow->GetTransform().LocalPosition();
        if (auto* column = view->Find("ctn_view/img_nailColumn"))
            NailColumnLocalPositon = column->GetTransform().LocalPosition();
    }
}

GameNail::~GameNail() { mShake.Kill(); }

// The view, the controller and the copied state must be set before the last two calls:
// BindComponent and RefreshShow work on the view, and RefreshShow also reads the ties.
void GameNail::Init(const GameNailData& data, Engine::GameObject* view, GameLogicalController* controller) {
    mNailData = data;
    mCurView = view;
    gameLogicalController = controller;
    mBindNails = data.bindNailId;
    mShiftOpenState = data.shiftOpenState;
    mCurBoomRound = data.boomRound;
    BindComponent();
    RefreshShow();
}

void GameNail::BindComponent() {
    Engine::GameObject* view = CurView();
    if (!view) return;
    auto* trigger = view->GetComponent<Engine::EventTrigger>();
    if (!trigger) trigger = view->AddComponent<Engine::EventTrigger>();
    mClickTrigger = trigger;
    // The callback captures this screw, so the listener must not fire after the screw is
    // destroyed.
    mClickListener = trigger->AddListener(Engine::PointerEventType::PointerClick,
                                          [this](Engine::PointerEventData&) { OnClickNail(); });
}

void GameNail::RefreshShow() {
    Engine::GameObject* view = CurView();
    if (!view) return;
    for (int s = 0; s < kNailTypeCount; ++s) {
        const auto type = static_cast<NailType>(s);
        if (auto* head = view->Find("ctn_view/img_nail" + std::string(NailTypeName(type))))
            head->SetActive(type == mNailData.nailType);
    }
    if (mNailData.nailExternalType == NailExternalType::Chained) {
        if (auto* chains = view->Find("ctn_view/ctn_externalChained"))
            for (size_t c = mBindNails.size(); c < chains->ChildCount(); ++c) chains->Child(c)->SetActive(false);
    }
    RefreshExternalStyle();
    RefreshColor();
}

void GameNail::RefreshExternalStyle() {
    Engine::GameObject* view = CurView();
    if (!view) return;
    // A mark shows only while it matches the screw's kind and the special state is in force.
    // Turning IsAbnormalStateEnable off therefore hides it without touching the kind in mNailData.
    for (int k = 1; k < kNailExternalTypeCount; ++k) {
        const auto kind = static_cast<NailExternalType>(k);
        if (auto* mark = view->Find("ctn_view/ctn_external" + std::string(NailExternalTypeName(kind))))
            mark->SetActive(kind == mNailData.nailExternalType && IsAbnormalStateEnable);
    }
    switch (mNailData.nailExternalType) {
    case NailExternalType::Frozen:
        if (auto* ice = view->Find("ctn_view/ctn_externalFrozen/img_ice"))
            if (auto* image = ice->GetComponent<Engine::Image>()) {
                // Three ice layers fade out one by one; at 0 the ice is gone.
                const float alpha = mFrozenLevel <= 0 ? 0.0f : 0.2f + 0.2f * static_cast<float>(std::min(mFrozenLevel, 3));
                // Levels 1, 2 and 3 give an alpha of 0.4, 0.6 and 0.8. Higher levels stay at 0.8,
                // and zero or less gives 0.
                image->SetAlpha(alpha);
            }
        break;
    case NailExternalType::Chained:
        if (auto* chains = view->Find("ctn_view/ctn_externalChained"))
            for (size_t c = 0; c < chains->ChildCount(); ++c)
                chains->Child(c)->SetActive(c < mBindNails.size() + 1);
        break;
    default:
        break;
    }
}

void GameNail::RefreshColor() {
    Engine::GameObject* view = CurView();
    if (!view) return;
    const Engine::Color color = BoardTemplates::NailColor(mNailData.colorIndex);
    // Hidden heads are tinted too, so the colour is right whichever head is active.
    for (int s = 0; s < kNailTypeCount; ++s)
        if (auto* head = view->Find("ctn_view/img_nail" + std::string(NailTypeName(static_cast<NailType>(s)))))
            if (auto* image = head->GetComponent<Engine::Image>()) image->SetColor(color);
}

// A missing partner counts as not free. A partner already collected counts as free even if a plank
// lies over it.
bool GameNail::BoundNailFree(const GameNail* bound) const {
    return bound && (!bound->IsNailCovered() || bound->BeenCollected());
}

// Tells whether the screw's own rule lets it leave, after an optional cover test. Only the first
// tied screw is looked up. Lock falls to the default and answers true here, because OnClickNail
// tests IsNailLocked itself.
bool GameNail::CnaBeCollect(bool judgeCover) const {
    if (judgeCover && IsNailCovered()) return false;
    const GameNail* first = nullptr;
    if (!mBindNails.empty() && gameLogicalController) first = gameLogicalController->GetNailByNailId(mBindNails.front());
    switch (mNailData.nailExternalType) {
    case NailExternalType::None:
        // A plain screw can be one end of a rope: when its first tie is a Connected screw, that
        // screw must be free as well.
        if (first && first->GetGameNailData().nailExternalType == NailExternalType::Connected)
            return BoundNailFree(first);
        return true;
    case NailExternalType::Frozen:
        return mFrozenLevel < 1;
    case NailExternalType::Connected:
        // A partner id that names no screw of the level keeps the screw in place.
        return mBindNails.empty() || BoundNailFree(first);
    case NailExternalType::Shift: {
        if (mShiftOpenState) return true;
        Engine::GameObject* view = CurView();
        Engine::GameObject* mark = view ? view->Find("ctn_view/ctn_externalShift") : nullptr;
        // With the shift state closed, a hidden mark still counts as open, so hiding the mark is
        // enough to release the screw. Without a view or a mark the screw stays held.
        return mark && !mark->ActiveSelf();
    }
    case NailExternalType::Chained:
        return mBindNails.empty();
    default:
        return true;
    }
}

// Tests each point around the screw's rim against the planks of higher layers, and one hit is
// enough to cover it. A screw without rim points, or one forced to go along with a partner, counts
// as uncovered.
bool GameNail::IsNailCovered() const {
    if (ForcedCollectState) return false;
    Engine::GameObject* view = CurView();
    Engine::GameObject* rim = view ? view->Find("ctn_allBoarderPoint") : nullptr;
    if (!rim || rim->ChildCount() == 0) return false;
    const uint32_t mask = HigherPlankMask(mNailData.layerIndex);
    if (mask == 0) return false;
    Engine::PhysicsWorld2D& world = Engine::PhysicsWorld2D::Current();
    for (size_t k = 0; k < rim->ChildCount(); ++k) {
        const glm::vec3 p = rim->Child(k)->GetTransform().Position();
        for (Engine::Collider2D* hit : world.OverlapPointAll({p.x, p.y}, mask)) {
            const Engine::GameObject& object = hit->GetGameObject();
            // The screw's own colliders and other screws can share the masked layers, and neither
            // counts as a cover.
            if (object.IsChildOf(*view) || object.CompareTag("Nail")) continue;
            return true;
        }
    }
    return false;
}

// Tells whether the screws that would move together all find a hole. Here a counts the movers, b
// those a box would accept, h the empty box holes and f the empty free holes. Boxes take at most
// min(b, h), and the free holes must hold the rest. With a = 3, b = 2 and h = 1, two screws
// remain, so f = 2 passes and f = 1 fails. A hook that is not set counts as no room.
bool GameNail::NailsCanMatchAllHole(const std::vector<GameNail*>& group, const GameNail* selfNail) const {
    const GameBoardHooks* hooks = gameLogicalController ? &gameLogicalController->hooks : nullptr;
    auto boxHas = [hooks](const GameNail& n) {
        return hooks && hooks->boxHaveAvailableHoleForNail && hooks->boxHaveAvailableHoleForNail(n);
    };
    int a = 0;
    int b = 0;
    for (const GameNail* member : group) {
        if (!member || !member->CnaBeCollect(true) || member->BeenCollected()) continue;
        ++a;
        if (boxHas(*member)) ++b;
    }
    if (selfNail && selfNail->CnaBeCollect(true)) {
        if (!selfNail->BeenCollected()) ++a;
        if (boxHas(*selfNail)) ++b;
    }
    const int h = hooks && hooks->activeBoxEmptyHoleCount ? hooks->activeBoxEmptyHoleCount() : 0;
    const int f = hooks && hooks->emptyFreeHoleCount ? hooks->emptyFreeHoleCount() : 0;
    return f >= a - std::min(b, h);
}

void GameNail::OnClickNail() {
    GameLogicalController* controller = gameLogicalController;
    if (!controller || !CurView()) return;
    GameBoardHooks& hooks = controller->hooks;
    if (hooks.levelNum && hooks.levelNum() == 1 && hooks.firstLevelRefreshTip) hooks.firstLevelRefreshTip();
    BePlayerClicked = true;
    SetAllGameNailTriggerColliderEnable(false);
    // Several paths return early below, so a scope guard puts the flag and the colliders back on
    // each of them. It touches this screw on exit, so no hook called from here may destroy the
    // screw.
    struct Restore {
        GameNail* self;
        ~Restore() {
            self->BePlayerClicked = false;
            self->SetAllGameNailTriggerColliderEnable(true);
        }
    } restore{this};

    if (IsNailCovered()) {
        Tavol::Framework::Kits::VibrateKit::StrongBoom();
        NailShake();
        return;
    }

    bool allowed = true;
    // The rope rules apply from either end: this screw may be the Connected one, or one of its
    // followers may be.
    const bool partnered =
        mNailData.nailExternalType == NailExternalType::Connected ||
        std::any_of(WillFollowNailCache.begin(), WillFollowNailCache.end(), [](const GameNail* f) {
            return f && f->GetGameNailData().nailExternalType == NailExternalType::Connected;
        });
    if (partnered) {
        for (GameNail* follower : WillFollowNailCache) {
            // The room test takes in the whole group on each pass, so the tap is refused if any
            // follower is held or if the group as a whole does not fit.
            if (follower->CnaBeCollect(true) && NailsCanMatchAllHole(WillFollowNailCache, this)) {
                // From here on IsNailCovered answers false for this follower, so a plank above it
                // no longer holds it back.
                follower->ForcedCollectState = true;
            } else {
                allowed = false;
                if (hooks.playSound) hooks.playSound(kRopeSpringSound);
                break;
            }
        }
    }
    const bool locked = mNailData.nailExternalType == NailExternalType::Lock && IsNailLocked;
    if (locked) allowed = false;

    if (!allowed) {
        if (partnered && hooks.refuseMove) hooks.refuseMove(*this);
        if (locked) {
            Tavol::Framework::Kits::VibrateKit::StrongBoom();
            NailShake();
        }
        return;
    }

    // This hook runs before the move is decided, so it also sees taps that end in a shake for want
    // of a hole.
    if (hooks.clickNail) hooks.clickNail(*this);
    const bool hasPlace = hooks.haveAvailableHoleForNail && hooks.haveAvailableHoleForNail(*this);
    // Edit mode and screws already collected need no available hole. The cover test is left out of
    // CnaBeCollect because it was passed at the top of this method.
    const bool isMove = (hasPlace || controller->CurGameMode() == GameMode::EditMode || BeenCollected()) &&
                        CnaBeCollect(false);
    if (!isMove) {
        NailShake();
        return;
    }
    if (controller->AllGameNail().empty() && hooks.raiseClickBlock) hooks.raiseClickBlock();
    if (hooks.operationNailSuccess) hooks.operationNailSuccess(*this);
    if (hooks.pickNailDisplayLayerTop) hooks.pickNailDisplayLayerTop(*this);
    if (mNailData.nailExternalType == NailExternalType::Key && hooks.unlockNail) hooks.unlockNail(*this);
}

bool GameNail::ClickEnabled() const {
    Engine::EventTrigger* trigger = mClickTrigger.Get();
    return trigger && trigger->Enabled();
}

void GameNail::SetClickEnabled(bool on) {
    if (Engine::EventTrigger* trigger = mClickTrigger.Get()) trigger->SetEnabled(on);
}

void GameNail::NailShake() {
    Engine::GameObject* view = CurView();
    Engine::GameObject* ctnView = view ? view->Find("ctn_view") : nullptr;
    if (!ctnView) return;
    // The old shake must end before clicks are turned off: its kill handler turns them on again
    // and would otherwise undo the next line.
    mShake.Kill(true);
    SetClickEnabled(false);
    // The handle guards the view: the shake dies with it, and the handler with it too.
    Engine::Handle<Engine::EventTrigger> trigger = mClickTrigger;
    mShake = Engine::Tweens::ShakePosition(ctnView->GetTransform(), kShakeSeconds,
                                           {kShakeStrength, kShakeStrength, 0.0f}, 100, 50.0f, true)
                 .OnKill([trigger] {
                     if (Engine::EventTrigger* t = trigger.Get()) t->SetEnabled(true);
                 });
}

void GameNail::SetAllGameNailTriggerColliderEnable(bool enable) {
    if (!gameLogicalController) return;
    for (GameNail* nail : gameLogicalController->AllGameNail()) {
        Engine::GameObject* view = nail->CurView();
        Engine::GameObject* colliders = view ? view->Find("collider_nail") : nullptr;
        if (!colliders) continue;
        // Only trigger circles are switched; solid colliders on the same object keep working.
        for (auto* circle : colliders->GetComponentsInChildren<Engine::CircleCollider2D>(true))
            if (circle->IsTrigger()) circle->SetEnabled(enable);
    }
}

// Drops the followers and puts the special kind back in force. The ties, the ice level and the
// shift state are left as they are.
void GameNail::Clear() {
    // The move timer of a flight belongs to the move animation, which owns and ends it.
    WillFollowNailCache.clear();
    IsAbnormalStateEnable = true;
}

}  // namespace Tavol::Common
