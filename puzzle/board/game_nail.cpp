/*
 * Runs one screw on the board: shows its head, colour and kind mark, tests whether planks cover
 * it, and answers taps. A tap closes the tap circles of the controller's screws, checks cover,
 * rope followers and lock in turn, then asks the controller's owner for a place, and ends by
 * opening the circles again. After a move or a collection the controller passes the news to its
 * screws, which change their rule state (mRule) first and redraw the mark from it. Timers and
 * listeners hold a bare pointer to the screw, so Clear and the destructor stop the bomb timers
 * before the screw goes.
 */
#include "puzzle/board/game_nail.h"

#include <algorithm>
#include <functional>
#include <random>
#include <span>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/transform.h"
#include "engine/anim/tweens.h"
#include "engine/physics/physics_body_2d.h"
#include "framework/log_utils.h"
#include "framework/timer.h"
#include "framework/timer_manager.h"
#include "framework/vibrate_kit.h"
#include "puzzle/board/board_puzzle_const.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/chain_on_nail.h"
#include "puzzle/board/fail_board_state.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/nail_kind_marks.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {
namespace {

constexpr std::string_view kRopeSpringSound = "common/sound/rope_spring.mp3";
constexpr std::string_view kIceBreakSound = "common/sound/ice_break.mp3";
constexpr std::string_view kDoorCloseSound = "common/sound/door_close.mp3";
constexpr std::string_view kDoorOpenSound = "common/sound/door_open.mp3";
constexpr std::string_view kBombMinusSound = "common/sound/bomb_minus_second.mp3";
constexpr std::string_view kBombBoomSound = "common/sound/bomb_boom.mp3";
// Run count for the bomb's two warning timers. They are meant to end through RemoveBoomNailTimer
// or with their view, not by running out.
constexpr int kEndlessRuns = 2147483647;
constexpr int kBoomFailDelayMs = 500;

// The pushes of dropping links: a fixed sequence per screw, so the same taps
// give the same fall.
uint32_t Fnv(std::string_view text) {
    // 32-bit FNV-1a: xor with the byte, then multiply. The cast to uint8_t keeps characters above
    // 127 from being sign-extended where char is signed, and the unsigned product wraps by
    // definition. An empty text returns the starting value.
    uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// Board_(layer+1) .. Board_9: the planks that may cover a screw of `layer`.
uint32_t HigherPlankMask(int layer) {
    // Layer 7 gives the bits of Board_8 and Board_9; the top layer gives 0, which IsNailCovered
    // takes as "nothing can cover it". A layer below -1 starts at 0 like -1 does, so GameLayer is
    // not asked for a negative index.
    uint32_t mask = 0;
    for (int j = std::max(layer + 1, 0); j < kBoardLayerCount; ++j)
        mask |= Engine::PhysicsLayers::Bit(BoardPuzzleConst::GameLayer(j));
    return mask;
}

}  // namespace

// The kind marks are built first because Init ends in RefreshShow, which looks them up by path. A
// null view is allowed: the rule state is still set up, and nothing is drawn or made tappable.
GameNail::GameNail(const GameNailData& data, Engine::GameObject* view, GameLogicalController* controller,
                   GameNailInLevelLocationData location)
    : gameNailInLevelLocationData(location), mLinkRandom(Fnv(data.nailId) ^ 0x5bd1e995u) {
    if (view) {
        NailKindMarks::Build(*view, data.nailExternalType);
        // Only the strands of the chains the screw starts with are part of its look.
        if (data.nailExternalType == NailExternalType::Chained)
            if (auto* chains = view->Find("ctn_view/ctn_externalChained"))
                while (chains->ChildCount() > data.bindNailId.size() + 1) {
                    // Goes from the last strand back until one more strand than bound ids is left,
                    // so two ids keep three strands. Detaching the strand is what lowers
                    // ChildCount for the loop condition, so the loop does not depend on when
                    // Destroy takes effect.
                    Engine::GameObject* extra = chains->Child(chains->ChildCount() - 1);
                    extra->SetActive(false);
                    extra->SetParent(nullptr, false);
                    Engine::Destroy(extra);
                }
    }
    Init(data, view, controller);
    if (view) {
        // The resting places of shadow and column are noted once the view is set up. A view
        // without one of these parts leaves that position at zero.
        if (auto* shadow = view->Find("ctn_view/img_nailShadow"))
            NailShadowLocalPositon = shadow->GetTransform().LocalPosition();
        if (auto* column = view->Find("ctn_view/img_nailColumn"))
            NailColumnLocalPositon = column->GetTransform().LocalPosition();
    }
}

// The bomb timers' callbacks capture this screw, so they have to go before its memory does.
// Removing them here also covers a screw that is destroyed without a Clear.
GameNail::~GameNail() {
    mShake.Kill();
    mBeat.Kill();
    RemoveBoomNailTimer();
    if (mBoomFailTimer > 0)
        if (auto* timers = Tavol::Framework::TimerManager::Instance()) timers->Remove(mBoomFailTimer);
}

// The parts of the data that change in play (bound ids, shift state, bomb count) are copied into
// mRule, and later steps alter that copy. The frozen level is not taken from the data here; it
// keeps the value NailRuleState starts with.
void GameNail::Init(const GameNailData& data, Engine::GameObject* view, GameLogicalController* controller) {
    mNailData = data;
    mCoverMask = HigherPlankMask(data.layerIndex);
    mCurView = view;
    gameLogicalController = controller;
    mRule.bindNails = data.bindNailId;
    mRule.shiftOpenState = data.shiftOpenState;
    mRule.boomRound = data.boomRound;
    BindComponent();
    RefreshShow();
}

void GameNail::BindComponent() {
    Engine::GameObject* view = CurView();
    if (!view) return;
    // A trigger already on the view is reused, so clicks come through one component. The listener
    // captures this screw, and the subscription is kept in mClickListener as a member of the same
    // screw.
    auto* trigger = view->GetComponent<Engine::EventTrigger>();
    if (!trigger) trigger = view->AddComponent<Engine::EventTrigger>();
    mClickTrigger = trigger;
    mClickListener = trigger->AddListener(Engine::PointerEventType::PointerClick,
                                          [this](Engine::PointerEventData&) { OnClickNail(); });
}

void GameNail::RefreshShow() {
    Engine::GameObject* view = CurView();
    if (!view) return;
    // Heads are found by name, "ctn_view/img_nail" plus the type's name. The one matching the
    // screw's type is switched on and the others off; a head missing from the view is passed over.
    for (int s = 0; s < kNailTypeCount; ++s) {
        const auto type = static_cast<NailType>(s);
        if (auto* head = view->Find("ctn_view/img_nail" + std::string(NailTypeName(type))))
            head->SetActive(type == mNailData.nailType);
    }
    if (mNailData.nailExternalType == NailExternalType::Chained) {
        if (auto* chains = view->Find("ctn_view/ctn_externalChained"))
            for (size_t c = mRule.bindNails.size(); c < chains->ChildCount(); ++c) chains->Child(c)->SetActive(false);
    }
    RefreshExternalStyle();
    RefreshColor();
}

void GameNail::RefreshExternalStyle() {
    Engine::GameObject* view = CurView();
    if (!view) return;
    // Switches the mark of the screw's own kind on and the rest off. With IsAbnormalStateEnable
    // false they are all off, yet the switch below still brings the hidden mark up to date.
    for (int k = 1; k < kNailExternalTypeCount; ++k) {
        const auto kind = static_cast<NailExternalType>(k);
        if (auto* mark = view->Find("ctn_view/ctn_external" + std::string(NailExternalTypeName(kind))))
            mark->SetActive(kind == mNailData.nailExternalType && IsAbnormalStateEnable);
    }
    switch (mNailData.nailExternalType) {
    case NailExternalType::Frozen: {
        // The alpha is 0.3 + 0.2 * level with the level capped at 3: 0.9 at level 3 or more, 0.7
        // at 2 and 0.5 at 1. The image is the first child of the frozen mark, and a mark without
        // children is left as it is.
        Engine::GameObject* frozen = view->Find("ctn_view/ctn_externalFrozen");
        Engine::GameObject* ice = frozen && frozen->ChildCount() > 0 ? frozen->Child(0) : nullptr;
        if (auto* image = ice ? ice->GetComponent<Engine::Image>() : nullptr) {
            // The ice thins layer by layer (stage 3 - level); at 0 it is gone.
            if (mRule.frozenLevel <= 0)
                image->SetColor({1, 1, 1, 0});
            else
                image->SetAlpha(0.3f + 0.2f * static_cast<float>(std::min(mRule.frozenLevel, 3)));
        }
        break;
    }
    case NailExternalType::Shift:
        if (auto* shift = view->Find("ctn_view/ctn_externalShift")) NailKindMarks::ShowShiftState(*shift, mRule.shiftOpenState);
        break;
    case NailExternalType::Chained:
        if (auto* chains = view->Find("ctn_view/ctn_externalChained")) {
            // A copy of the strands: dropped links leave them.
            std::vector<Engine::GameObject*> strands;
            for (size_t c = 0; c < chains->ChildCount(); ++c) strands.push_back(chains->Child(c));
            for (size_t c = 0; c < strands.size(); ++c) {
                // One strand more than there are bound ids stays visible. With two ids strands 0
                // to 2 show; once one id is crossed off, strand 2 is hidden and its links fall.
                const bool shown = c < mRule.bindNails.size() + 1;
                strands[c]->SetActive(shown);
                if (shown) continue;
                std::vector<Engine::GameObject*> links;
                // The links are listed before any is dropped, since DropLink moves them to another
                // parent and would shift the child indices under a direct loop. A link that
                // already carries ChainOnNail has been dropped and is not given a second body.
                for (size_t k = 0; k < strands[c]->ChildCount(); ++k) links.push_back(strands[c]->Child(k));
                for (Engine::GameObject* link : links)
                    if (!link->GetComponent<ChainOnNail>()) DropLink(*link);
            }
        }
        // With no ids left strand 0 still counts as shown above, so its links have to be dropped
        // separately here.
        if (mRule.bindNails.empty()) DestroyAllChainOnNail();
        break;
    case NailExternalType::Boom:
        if (auto* round = view->Find("ctn_view/ctn_externalBoom/text_round"))
            if (auto* text = round->GetComponent<Engine::Text>()) text->SetText(std::to_string(mRule.boomRound));
        break;
    default:
        break;
    }
}

void GameNail::RefreshColor() {
    Engine::GameObject* view = CurView();
    if (!view) return;
    const Engine::Color color = BoardTemplates::NailColor(mNailData.colorIndex);
    // Hidden heads are coloured too, so RefreshColor does not depend on which head is switched on.
    for (int s = 0; s < kNailTypeCount; ++s)
        if (auto* head = view->Find("ctn_view/img_nail" + std::string(NailTypeName(static_cast<NailType>(s)))))
            if (auto* image = head->GetComponent<Engine::Image>()) image->SetColor(color);
}

bool GameNail::BoundNailFree(const GameNail* bound) const {
    // A collected partner counts as free even if planks lie over it. A null partner, such as an id
    // the controller does not know, counts as not free.
    return bound && (!bound->IsNailCovered() || bound->BeenCollected());
}

bool GameNail::CnaBeCollect(bool judgeCover) const {
    // OnClickNail passes false here because it has already tested the cover itself;
    // FollowersCanGoAlong and NailsCanMatchAllHole pass true.
    if (judgeCover && IsNailCovered()) return false;
    const GameNail* first = nullptr;
    // Rope rules look at the first bound id alone. They ask whether that partner is free, not
    // whether it may be collected, so two screws naming each other do not call back and forth
    // without end.
    if (!mRule.bindNails.empty() && gameLogicalController) first = gameLogicalController->GetNailByNailId(mRule.bindNails.front());
    switch (mNailData.nailExternalType) {
    case NailExternalType::None:
        // A plain screw can be the far end of a rope: if its first partner is Connected, it waits
        // for that partner to be free. Otherwise a plain screw is held by nothing but cover.
        if (first && first->GetGameNailData().nailExternalType == NailExternalType::Connected)
            return BoundNailFree(first);
        return true;
    case NailExternalType::Frozen:
        return mRule.FrozenLets();
    case NailExternalType::Connected:
        // A partner id that names no screw of the level keeps the screw in place.
        return mRule.bindNails.empty() || BoundNailFree(first);
    case NailExternalType::Shift:
        return mRule.ShiftLets();  // open, or the kind switched off
    case NailExternalType::Chained:
        return mRule.ChainLets();
    default:
        // Lock and Boom end up here and may leave. The lock is tested in OnClickNail through
        // IsNailLocked, so an answer of true does not mean that a locked screw is open.
        return true;
    }
}

// The cheap answers come before the physics query: a screw pulled along by a partner, one with no
// layer above it, and one without a view or rim points all count as uncovered.
bool GameNail::IsNailCovered() const {
    if (mRule.forcedCollect) return false;
    if (mCoverMask == 0) return false;
    Engine::GameObject* view = CurView();
    if (!view) return false;
    const std::span<const glm::vec2> points = RimPlaces(*view);
    if (points.empty()) return false;
    Engine::PhysicsWorld2D& world = Engine::PhysicsWorld2D::Current();
    // Any plank above will do, so the first one found ends the search.
    const std::function<bool(const Engine::Collider2D&)> covers = [view](const Engine::Collider2D& hit) {
        const Engine::GameObject& object = hit.GetGameObject();
        // Chain and rope links are trigger bodies drawn over the board; they cover nothing.
        return !hit.IsTrigger() && !object.CompareTag("Nail") && !object.IsChildOf(*view);
    };
    return world.AnyOverlapPoints(points, mCoverMask, covers);
}

// The returned span looks into mRimPlaces, so it holds until a later call reads the places again;
// use it at once and do not store it.
std::span<const glm::vec2> GameNail::RimPlaces(Engine::GameObject& view) const {
    Engine::GameObject* rim = mRim.Get();
    if (!rim || !rim->IsChildOf(view)) {
        // The rim is looked up again when its handle is dead or it no longer belongs to this view.
        // The key is emptied along with it, so places read from the old rim are not taken for
        // those of the new one.
        rim = view.Find("ctn_allBoarderPoint");
        mRim = rim;
        mRimKey = {};
    }
    if (!rim) return {};
    const Engine::Transform& transform = rim->GetTransform();
    // The transform's id is compared as well as the versions, because another rim could carry the
    // same version numbers by chance.
    if (mRimKey.transform == transform.Id() && mRimKey.world == transform.WorldVersion() &&
        mRimKey.children == transform.ChildrenVersion())
        return mRimPlaces;
    (void)transform.LocalToWorldMatrix();
    mRimPlaces.resize(rim->ChildCount());
    for (size_t k = 0; k < mRimPlaces.size(); ++k) mRimPlaces[k] = glm::vec2(rim->Child(k)->GetTransform().Position());
    // The matrices first: reading them brings the rim's versions up to date.
    mRimKey = {transform.Id(), transform.WorldVersion(), transform.ChildrenVersion()};
    return mRimPlaces;
}

// Of the screws that can go, a counts those needing a place and b those for which a box has a
// fitting hole. At most h, the empty holes of the active boxes, can be used that way, and the rest
// need free holes. With a = 3, b = 2 and h = 1, two free holes are enough (3 - 1 = 2) and one is
// not. Pass the tapped screw as selfNail and keep it out of the group, or it counts twice.
bool GameNail::NailsCanMatchAllHole(const std::vector<GameNail*>& group, const GameNail* selfNail) const {
    const GameBoardOwner* owner = gameLogicalController ? &gameLogicalController->Owner() : nullptr;
    auto boxHas = [owner](const GameNail& n) { return owner && owner->BoxHasHoleFor(n); };
    int a = 0;
    int b = 0;
    for (const GameNail* member : group) {
        // A member that cannot leave is left out of the count and does not make the answer false.
        // Callers therefore ask CnaBeCollect of each follower themselves.
        if (!member || !member->CnaBeCollect(true) || member->BeenCollected()) continue;
        ++a;
        if (boxHas(*member)) ++b;
    }
    if (selfNail && selfNail->CnaBeCollect(true)) {
        if (!selfNail->BeenCollected()) ++a;
        if (boxHas(*selfNail)) ++b;
    }
    // Without an owner b stays 0 and the room is that of a default HoleRoom.
    const HoleRoom room = owner ? owner->Room() : HoleRoom{};
    const int h = room.activeBoxEmptyHoles;
    const int f = room.emptyFreeHoles;
    return f >= a - std::min(b, h);
}

bool GameNail::OnRope() const {
    // Either end makes a rope: the screw's own kind, or a Connected screw among those waiting to
    // follow it. A plain screw tied to a Connected one is thus treated as roped too.
    return mNailData.nailExternalType == NailExternalType::Connected ||
           std::any_of(WillFollowNailCache.begin(), WillFollowNailCache.end(), [](const GameNail* f) {
               return f && f->GetGameNailData().nailExternalType == NailExternalType::Connected;
           });
}

bool GameNail::FollowersCanGoAlong() const {
    if (!OnRope()) return true;
    // A null follower refuses the whole move. A Connected screw with no followers passes, because
    // there is nothing in the loop to refuse it.
    for (const GameNail* follower : WillFollowNailCache)
        if (!follower || !follower->CnaBeCollect(true) || !NailsCanMatchAllHole(WillFollowNailCache, this)) return false;
    return true;
}

void GameNail::OnClickNail() {
    GameLogicalController* controller = gameLogicalController;
    if (!controller || !CurView()) return;
    // Taps reach a screw through its tap circle, which is off while another
    // screw's tap is being handled (a refusal playing out).
    if (!TapCircleEnabled()) return;
    GameBoardOwner& owner = controller->Owner();
    // The notice goes out before the checks below, so taps that end in a refusal are reported as
    // well.
    owner.OnBoardNotice(BoardNotice::NailTapped);
    BePlayerClicked = true;
    SetAllGameNailTriggerColliderEnable(false);
    // Ends the tap on each way out of this function, early returns included. Without it a
    // forgotten EndTap would leave the circles off and the board would take no more taps.
    struct Restore {
        GameNail* self;
        bool handedOn = false;  // the end of the tap comes later
        ~Restore() {
            if (!handedOn) self->EndTap();
        }
    } restore{this};

    // Cover is tested before ropes and locks, so a covered screw just shakes and its followers are
    // not touched.
    if (IsNailCovered()) {
        Tavol::Framework::Kits::VibrateKit::StrongBoom();
        NailShake();
        return;
    }

    bool allowed = true;
    const bool partnered = OnRope();
    if (partnered) {
        for (GameNail* follower : WillFollowNailCache) {
            if (follower->CnaBeCollect(true) && NailsCanMatchAllHole(WillFollowNailCache, this)) {
                // From here on IsNailCovered answers false for the follower, so planks over it do
                // not hold it back once this screw pulls it along.
                follower->ForcedCollectState = true;
            } else {
                allowed = false;
                owner.PlaySound(kRopeSpringSound);
                break;
            }
        }
    }
    const bool locked = mNailData.nailExternalType == NailExternalType::Lock && IsNailLocked;
    if (locked) allowed = false;

    if (!allowed) {
        // A locked screw shakes here, after the owner's refusal if it is also on a rope. A rope
        // refusal without a lock is left to the owner to show. Whatever the case, this callback
        // has to call EndTap, since the guard no longer does.
        auto afterRefusal = [this, locked] {
            if (locked) {
                Tavol::Framework::Kits::VibrateKit::StrongBoom();
                NailShake();
            }
            EndTap();
        };
        // Set before the refusal starts, so that returning from here does not reopen the circles
        // while it is still playing. RefuseMove must run its callback in the end, or the circles
        // stay off.
        restore.handedOn = true;
        if (partnered)
            owner.RefuseMove(*this, afterRefusal);  // the tap lasts as long as the refusal
        else
            afterRefusal();
        return;
    }

    // One way through: the owner books a place and starts the flight, and
    // answers whether there was one.
    const bool hasPlace = owner.RouteNail(*this);
    // A screw in edit mode, or one marked as collected, passes without a booked place, but the
    // rule of its kind has to hold in each case. Cover is not asked again because it was ruled out
    // above.
    const bool isMove = (hasPlace || controller->CurGameMode() == GameMode::EditMode || BeenCollected()) &&
                        CnaBeCollect(false);
    if (!isMove) {
        NailShake();
        return;
    }
    owner.OnNailMoved(*this);
    // Comes after OnNailMoved, so a bomb warning started during that call would be stopped as
    // well.
    RemoveBoomNailTimer();
}

void GameNail::EndTap() {
    BePlayerClicked = false;
    SetAllGameNailTriggerColliderEnable(true);
}

bool GameNail::TapCircleEnabled() const {
    Engine::GameObject* view = CurView();
    Engine::GameObject* colliders = view ? view->Find("collider_nail") : nullptr;
    if (!colliders) return true;
    // One enabled trigger circle is enough to take the tap. Circles that are not triggers have no
    // say, and a view without "collider_nail" counts as open.
    bool anyTrigger = false;
    for (auto* circle : colliders->GetComponentsInChildren<Engine::CircleCollider2D>(true)) {
        if (!circle->IsTrigger()) continue;
        if (circle->Enabled()) return true;
        anyTrigger = true;
    }
    return !anyTrigger;  // a screw without a tap circle takes every tap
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
    // The old shake is killed before clicks are switched off, because its OnKill handler switches
    // them on. In the reverse order a second shake would run with clicks enabled.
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
    // Works on the controller's whole list, not just this screw, which is what keeps a second
    // screw from being tapped while one tap is handled. Circles that are not triggers keep their
    // state.
    for (GameNail* nail : gameLogicalController->AllGameNail()) {
        Engine::GameObject* view = nail->CurView();
        Engine::GameObject* colliders = view ? view->Find("collider_nail") : nullptr;
        if (!colliders) continue;
        for (auto* circle : colliders->GetComponentsInChildren<Engine::CircleCollider2D>(true))
            if (circle->IsTrigger()) circle->SetEnabled(enable);
    }
}

// The follower cache holds plain pointers to other screws of the level, so it is emptied before
// they can go.
void GameNail::Clear() {
    // The move timer of a flight belongs to the move animation, which owns and ends it.
    WillFollowNailCache.clear();
    IsAbnormalStateEnable = true;
    // The bomb's timers call back into this screw; the level is going.
    RemoveBoomNailTimer();
    if (mBoomFailTimer > 0)
        if (auto* timers = Tavol::Framework::TimerManager::Instance()) timers->Remove(mBoomFailTimer);
    // Ids of 0 or below mean "no timer", so after this reset the destructor does not remove the
    // same timer again.
    mBoomFailTimer = -1;
    mBeat.Kill();
}

void GameNail::ClearBindNails() {
    // A rope is untied at the partner's end too, while the ids of other kinds are dropped on this
    // side alone. If the partner kept this screw's id, it would go on waiting for it in
    // CnaBeCollect.
    if (mNailData.nailExternalType == NailExternalType::Connected && gameLogicalController) {
        const std::string& self = mNailData.nailId;
        for (const std::string& id : std::vector<std::string>(mRule.bindNails)) {
            GameNail* partner = gameLogicalController->GetNailByNailId(id);
            if (!partner || partner == this) continue;
            auto& theirs = partner->mRule.bindNails;
            // Erase and remove together take out each occurrence of the id, so a doubled entry
            // does not survive.
            theirs.erase(std::remove(theirs.begin(), theirs.end(), self), theirs.end());
            auto& cache = partner->WillFollowNailCache;
            cache.erase(std::remove(cache.begin(), cache.end(), this), cache.end());
        }
    }
    mRule.bindNails.clear();
    WillFollowNailCache.clear();
}

// --- Special kinds

void GameNail::PlayGatedSound(int gate, std::string_view path) {
    GameLogicalController* controller = gameLogicalController;
    if (!controller) return;
    const auto which = static_cast<SpecialNailSound>(gate);
    // The gate is shared by the controller's screws: when five ice screws crack on one move, the
    // first plays the sound and shuts the gate, and the other four stay silent. It is a reference,
    // so the write below reaches the stored flag.
    bool& open = controller->SoundCoolDown(which);
    if (open && !path.empty()) controller->Owner().PlaySound(path);
    open = false;
    // A second later the sound may play again, whatever happened meanwhile.
    Engine::Handle<GameLogicalController> handle(controller);
    // Each call starts its own timer, even one that played nothing. Calls at 0 s and 0.5 s open
    // the gate at 1 s and again at 1.5 s, so a later call does not lengthen the wait. The handle
    // lets a timer that outlives the controller end without effect.
    Tavol::Framework::TimerExtend::OnCompleted(Tavol::Framework::Timer::AddTimer(1.0f, "", false, true), [handle, which] {
        if (GameLogicalController* c = handle.Get()) c->SoundCoolDown(which) = true;
    });
}

void GameNail::OnGameOperationNailSuccess() {
    // A covered screw skips the move entirely: its ice does not crack, its cap does not turn and
    // its bomb does not count until it lies open.
    if (mNailData.nailExternalType == NailExternalType::None || mBeenCollected || IsNailCovered()) return;
    Engine::GameObject* view = CurView();
    switch (mNailData.nailExternalType) {
    case NailExternalType::Frozen: {
        // Going from level 3 to 2 shows prefab_bing_2, and the next moves show 1 and then 0. Below
        // 0 the range test fails and prefab_bing_0 is left switched on, while RefreshExternalStyle
        // keeps the ice image transparent.
        --mRule.frozenLevel;
        if (view && mRule.frozenLevel >= 0 && mRule.frozenLevel <= 2)
            for (int stage = 0; stage < 3; ++stage)
                if (auto* crack = view->Find("ctn_view/ctn_externalFrozen/prefab_bing_" + std::to_string(stage)))
                    crack->SetActive(stage == mRule.frozenLevel);
        // Below 0 the ice counts on silently; the gate closes all the same.
        PlayGatedSound(static_cast<int>(SpecialNailSound::IceBreak),
                       mRule.frozenLevel >= 0 ? kIceBreakSound : std::string_view{});
        break;
    }
    case NailExternalType::Shift: {
        const bool wasOpen = mRule.shiftOpenState;
        mRule.shiftOpenState = !mRule.shiftOpenState;
        // Chosen by the state before the flip: a cap that was open has just closed.
        if (wasOpen)
            PlayGatedSound(static_cast<int>(SpecialNailSound::ShiftClose), kDoorCloseSound);
        else
            PlayGatedSound(static_cast<int>(SpecialNailSound::ShiftOpen), kDoorOpenSound);
        break;
    }
    case NailExternalType::Boom:
        RefreshBoomNailAfterGameOperationNailSuccess();
        break;
    default:
        break;
    }
    // Runs after the state has changed, since the mark is drawn from mRule.
    RefreshExternalStyle();
}

void GameNail::RefreshBoomNailAfterGameOperationNailSuccess() {
    // Without a view the count stands still too, not just the picture.
    Engine::GameObject* view = CurView();
    if (!view) return;
    if (!mRule.BombCounts()) return;  // switched off by a revive: never explodes
    // The bomb's look follows the count; a part missing from the view only goes unseen.
    Engine::GameObject* boom = view->Find("ctn_view/ctn_externalBoom");
    auto part = [boom](const char* path) { return boom ? boom->Find(path) : nullptr; };
    GameLogicalController* controller = gameLogicalController;
    auto play = [controller](std::string_view path) {
        if (controller) controller->Owner().PlaySound(path);
    };
    // A count of 2 drops to 1: tick sound, red flash and warning timers. The next move drops it to
    // 0 and the bomb goes off. A bomb that starts at 1 explodes on its first counted move without
    // the warning.
    --mRule.boomRound;
    BoomNailBeat();
    auto* timers = Tavol::Framework::TimerManager::Instance();
    Engine::GameObject* flash = part("ani_boom/ani_redFlash");
    if (mRule.boomRound > 0) {
        play(kBombMinusSound);
        if (mRule.boomRound == 1 && timers) {
            if (flash) flash->SetActive(true);
            // Ends earlier warning timers before their ids are overwritten; otherwise they would
            // run on with nothing left to stop them by.
            RemoveBoomNailTimer();
            // Checks the cover on each run, so the flash goes out when a plank slides over the
            // bomb and comes back when it is clear. The view is looked up afresh each time instead
            // of being captured.
            boomRedFlashTimer = timers->Add(
                [this](const Tavol::Framework::TimerArgs&) {
                    Engine::GameObject* v = CurView();
                    if (Engine::GameObject* f = v ? v->Find("ctn_view/ctn_externalBoom/ani_boom/ani_redFlash") : nullptr)
                        f->SetActive(!IsNailCovered());
                },
                view, 100, kEndlessRuns, true);
            // The interval of 300 matches the three 0.1 s steps of BoomNailBeat, so one pulse
            // follows the other.
            boomShakeTimer = timers->Add(
                [this](const Tavol::Framework::TimerArgs&) {
                    if (!IsNailCovered()) BoomNailBeat();
                },
                view, 300, kEndlessRuns, true);
        }
        if (auto* round = part("text_round"))
            if (auto* text = round->GetComponent<Engine::Text>()) text->SetText(std::to_string(mRule.boomRound));
        return;
    }
    // The warning timers go before the flash is hidden below; a later run of the flash timer would
    // switch it on again.
    RemoveBoomNailTimer();
    mBoomExploded = true;
    play(kBombBoomSound);
    if (auto* fx = part("ani_boom/Fx_Baozha")) fx->SetActive(true);
    for (const char* name : {"ani_boom/img_shell", "text_round", "ani_boom/ani_redFlash"})
        if (auto* p = part(name)) p->SetActive(false);
    if (!timers) return;
    // Tied to the view: a level torn down within the half second sends nothing.
    mBoomFailTimer = timers->SetTimeout(
        [this](const Tavol::Framework::TimerArgs&) {
            // The one-shot timer has run, so its id is forgotten before the fail is sent. A Clear
            // that follows from the fail then has no timer to remove.
            mBoomFailTimer = -1;
            GameLogicalController* c = gameLogicalController;
            if (c && c->HasOwner())
                c->Owner().SendFail(GameFailType::NailBoomFail);
            else
                LogUtils::LogError("GameNail: a bomb went off but nothing takes the fail");
        },
        view, kBoomFailDelayMs);
}

void GameNail::BoomNailBeat() {
    Engine::GameObject* view = CurView();
    Engine::GameObject* body = view ? view->Find("ctn_view/ctn_externalBoom/ani_boom") : nullptr;
    Engine::GameObject* ctnView = view ? view->Find("ctn_view") : nullptr;
    if (!body || !ctnView) return;
    // Two beats at once would pull at the same scales. The steps below aim at fixed scales, not at
    // changes to the current one, so a beat cut short does not add up with the next.
    mBeat.Kill();
    std::vector<Engine::Transform*> parts{&body->GetTransform()};
    for (size_t c = 0; c < std::min<size_t>(6, ctnView->ChildCount()); ++c) parts.push_back(&ctnView->Child(c)->GetTransform());
    Engine::Sequence seq = Engine::Sequence::Create();
    const glm::vec3 steps[3] = {{0.9f, 1.1f, 1}, {1.3f, 0.9f, 1}, {1, 1, 1}};
    for (const glm::vec3& to : steps) {
        // Append starts the step with the bomb's body and Join runs the other parts alongside it,
        // so each of the three steps lasts 0.1 s however many parts there are. The last step
        // brings the scale back to 1.
        seq.Append(Engine::Tweens::Scale(*parts[0], to, 0.1f));
        for (size_t k = 1; k < parts.size(); ++k) seq.Join(Engine::Tweens::Scale(*parts[k], to, 0.1f));
    }
    seq.SetLink(view);
    mBeat = seq;
}

// Leaves mBoomFailTimer alone: the fail of a bomb that has gone off must still arrive when the
// warning is stopped.
void GameNail::RemoveBoomNailTimer() {
    // Asked only when there is something to remove: the manager is made on first use.
    if (boomRedFlashTimer <= 0 && boomShakeTimer <= 0) return;
    if (auto* timers = Tavol::Framework::TimerManager::Instance()) {
        if (boomRedFlashTimer > 0) timers->Remove(boomRedFlashTimer);
        if (boomShakeTimer > 0) timers->Remove(boomShakeTimer);
    }
    boomRedFlashTimer = -1;
    boomShakeTimer = -1;
}

void GameNail::OnNailCollect(GameNail& collected) {
    const std::string& id = collected.GetGameNailData().nailId;
    const bool bound = std::find(mRule.bindNails.begin(), mRule.bindNails.end(), id) != mRule.bindNails.end();
    const NailExternalType kind = mNailData.nailExternalType;
    // A plain or already collected screw has no mark to update, so it reacts just to a screw it is
    // bound to and returns without a redraw.
    if (kind == NailExternalType::None || mBeenCollected) {
        if (bound) TryCollectSelfByBindNail(collected);
        return;
    }
    if (kind == NailExternalType::Connected) {
        // The kind alone decides here; TryCollectSelfByBindNail checks for itself that the
        // collected screw is one of the bound ones.
        TryCollectSelfByBindNail(collected);
    } else if (kind == NailExternalType::Chained && bound) {
        // Crossing off the id changes the state; the strand falls in RefreshExternalStyle below.
        // When the last id goes, that call drops the remaining links too.
        mRule.bindNails.erase(std::find(mRule.bindNails.begin(), mRule.bindNails.end(), id));
    }
    RefreshExternalStyle();
}

void GameNail::TryCollectSelfByBindNail(GameNail& collected) {
    const std::string& id = collected.GetGameNailData().nailId;
    if (std::find(mRule.bindNails.begin(), mRule.bindNails.end(), id) == mRule.bindNails.end()) return;
    // The screw goes straight to the routing, without OnNailMoved, so this function does not
    // report the pull as a move of its own.
    if (gameLogicalController) gameLogicalController->Owner().RouteNail(*this);
}

// If there is no controller or no layer container, the link stays under its strand. The
// ChainOnNail added below then tells the callers that it has been dropped already.
void GameNail::DropLink(Engine::GameObject& link) {
    // Out from under the screw, into the rope-and-chain container of its
    // layer, so it falls in sight and goes with the level.
    if (gameLogicalController)
        if (auto* layer = gameLogicalController->GetGameCordLayerByOrder(
                std::clamp(mNailData.layerIndex, 0, kBoardLayerCount - 1)))
            link.SetParent(layer, true);
    auto* body = link.GetComponent<Engine::Rigidbody2D>();
    if (!body) body = link.AddComponent<Engine::Rigidbody2D>();
    body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
    body->SetMass(ChainOnNail::kLinkMass);
    body->SetGravityScale(ChainOnNail::kLinkGravityScale);
    auto* box = link.AddComponent<Engine::BoxCollider2D>();
    box->SetSize({14, 9});
    // As a trigger the link falls past planks without pushing them, and IsNailCovered passes it
    // over.
    box->SetIsTrigger(true);
    link.AddComponent<ChainOnNail>();
    // Both bounds are included, so each axis gets one of 20 whole values from -10 to 9. x is drawn
    // before y, and the order matters for repeating the same fall from the same seed.
    std::uniform_int_distribution<int> push(-10, 9);
    const int x = push(mLinkRandom);
    const int y = push(mLinkRandom);
    body->AddForce({static_cast<float>(x), static_cast<float>(y)});
}

void GameNail::DestroyAllChainOnNail() {
    Engine::GameObject* view = CurView();
    Engine::GameObject* chains = view ? view->Find("ctn_view/ctn_externalChained") : nullptr;
    if (!chains) return;
    // Takes the links of shown and hidden strands alike, and lists them first because DropLink
    // takes them out of the strands being walked.
    std::vector<Engine::GameObject*> links;
    for (size_t c = 0; c < chains->ChildCount(); ++c)
        for (size_t k = 0; k < chains->Child(c)->ChildCount(); ++k) links.push_back(chains->Child(c)->Child(k));
    for (Engine::GameObject* link : links)
        if (!link->GetComponent<ChainOnNail>()) DropLink(*link);
}

void GameNail::ExternalStyleShow(bool isShow) {
    const NailExternalType kind = mNailData.nailExternalType;
    // Connected and Lock marks are left as they are. This touches the picture alone, not mRule, so
    // the next RefreshExternalStyle sets the mark by the rule state again.
    if (kind != NailExternalType::Frozen && kind != NailExternalType::Shift && kind != NailExternalType::Chained &&
        kind != NailExternalType::Boom)
        return;
    Engine::GameObject* view = CurView();
    if (auto* mark = view ? view->Find("ctn_view/ctn_external" + std::string(NailExternalTypeName(kind))) : nullptr)
        mark->SetActive(isShow);
}

// --- The controller's side of the per-move and per-collection steps

void GameLogicalController::OnGameOperationNailSuccessEvent() {
    // Walks a copy, so a step that changes mAllGameNail does not upset the loop.
    for (GameNail* nail : std::vector<GameNail*>(mAllGameNail)) nail->OnGameOperationNailSuccess();
}

void GameLogicalController::OnNailCollected(GameNail& collected) {
    // A copy: a screw pulled along leaves the board during the pass.
    for (GameNail* nail : std::vector<GameNail*>(mAllGameNail)) {
        // Compares the pointer with the live list before using it, so a screw taken off the list
        // earlier in the pass is skipped without being touched.
        if (std::find(mAllGameNail.begin(), mAllGameNail.end(), nail) == mAllGameNail.end()) continue;
        nail->OnNailCollect(collected);
    }
}

bool& GameLogicalController::SoundCoolDown(SpecialNailSound which) {
    // The owner's flag is used when it offers one, and the controller's own array otherwise.
    // Callers get a reference and write through it to shut or open the gate.
    if (bool* gate = Owner().SoundCoolDown(which)) return *gate;
    return mOwnSoundCoolDown[static_cast<int>(which)];
}

}  // namespace Tavol::Common
