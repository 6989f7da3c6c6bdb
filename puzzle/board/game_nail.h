#pragma once
// GameNail: one screw of a running level. A plain object owned by the puzzle
// controller (GameLogicalController) for the whole level; it drives the
// screw's view (built by BoardTemplates::CreateNailView), which the layer
// containers own. It holds the screw's data and run-time state, shows its head
// shape, colour and special kind, and decides two things: whether a plank of a
// higher layer covers it, and whether it may leave now. A tap on its view runs
// OnClickNail, which refuses with a shake or hands the screw to the tap
// routing through the controller's owner.
//
// Covering is a point query per rim point (children of
// "ctn_allBoarderPoint"): the screw is covered as soon as one rim point lies
// inside a plank of a higher layer. Screws never cover screws, a plank of the
// screw's own layer or below never covers it, and a screw taken along by a
// tapped partner (ForcedCollectState) is never covered.
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/object.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "puzzle/board/level_data.h"
#include "puzzle/board/nail_rule_state.h"

namespace Engine {
class EventTrigger;
class GameObject;
}  // namespace Engine

namespace Tavol::Common {

class GameLogicalController;
class GameNailBox;

class GameNail {
    // First: ForcedCollectState, IsAbnormalStateEnable and IsNailLocked below
    // are names for parts of it.
    NailRuleState mRule;
    // What the cover test reads on every call sits next to the rule state
    // (which holds the forced flag), so that one test touches few lines.
    Engine::Handle<Engine::GameObject> mCurView;
    uint32_t mCoverMask = 0;  // the layers of the planks that may cover it
    // The view's rim points ("ctn_allBoarderPoint"), which the cover test reads.
    mutable Engine::Handle<Engine::GameObject> mRim;
    // The rim points' world places as last read, with the rim's transform and
    // its two versions then: while they stay, no point, nor the screw, nor
    // anything holding it moved, and no point joined or left, so the cover
    // test reads the places again only after such a change.
    struct RimKey {
        Engine::ObjectId transform;
        uint64_t world = 0;
        uint64_t children = 0;
    };
    mutable RimKey mRimKey;
    mutable std::vector<glm::vec2> mRimPlaces;

public:
    // Shake of a refused tap: position of "ctn_view", seconds and pixels. The
    // strength is what a player sees move on a phone-sized board (a head
    // under a half-clear plank that moves 3 pixels looks still).
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeStrength = 10.0f;

    GameNail(const GameNailData& data, Engine::GameObject* view, GameLogicalController* controller,
             GameNailInLevelLocationData location);
    ~GameNail();
    GameNail(const GameNail&) = delete;
    GameNail& operator=(const GameNail&) = delete;

    // --- Identity and data
    const GameNailInLevelLocationData& Location() const { return gameNailInLevelLocationData; }
    // The view, or nullptr once it has been destroyed.
    Engine::GameObject* CurView() const { return mCurView.Get(); }
    const GameNailData& GetGameNailData() const { return mNailData; }
    GameLogicalController* Controller() const { return gameLogicalController; }

    // --- Special-kind state (the rule state; the view follows it)
    const NailRuleState& Rule() const { return mRule; }
    int FrozenLevel() const { return mRule.frozenLevel; }
    void SetFrozenLevel(int level) { mRule.frozenLevel = level; }
    bool ShiftOpenState() const { return mRule.shiftOpenState; }
    int CurBoomRound() const { return mRule.boomRound; }
    const std::vector<std::string>& BindNails() const { return mRule.bindNails; }
    // A revive cut every rope or chain of this screw. A rope goes at both
    // ends: its partner no longer names this screw nor waits for it.
    void ClearBindNails();
    bool BeenCollected() const { return mBeenCollected; }
    void SetBeenCollected(bool on) { mBeenCollected = on; }

    // --- Showing
    void RefreshShow();
    void RefreshExternalStyle();
    void RefreshColor();

    // --- Decisions
    // May the screw leave now (optionally taking covering into account).
    bool CnaBeCollect(bool judgeCover) const;
    bool IsNailCovered() const;
    // Do the group and the tapped screw find room in box holes and free holes.
    bool NailsCanMatchAllHole(const std::vector<GameNail*>& group, const GameNail* selfNail) const;
    // A screw on a rope (Connected itself, or with a Connected follower) goes
    // only with all its followers: each may leave and the group finds room.
    // The tap's own test, without its marks; true for a screw on no rope.
    bool FollowersCanGoAlong() const;

    // --- Tap
    // The pointer-click handler of the view. A refused tap of a roped screw
    // lasts until its refusal has played out (0.6 s): BePlayerClicked stays
    // set and no screw takes a tap meanwhile.
    void OnClickNail();
    // Refusal shake; the view ignores taps until it ends.
    void NailShake();
    bool IsShaking() const { return mShake.IsActive(); }
    // Whether the view takes taps now (off during a shake).
    bool ClickEnabled() const;
    // The trigger circles under "collider_nail" of every screw of the
    // controller: the screws' tap circles, which are off while a tap is handled.
    void SetAllGameNailTriggerColliderEnable(bool enable);

    // Called by the controller when it clears the level.
    void Clear();

    // --- Special kinds, per move and per collection
    // The per-move step: ice cracks, a shift cap turns over, a bomb counts
    // down. Nothing for a plain, collected or covered screw.
    void OnGameOperationNailSuccess();
    void RefreshBoomNailAfterGameOperationNailSuccess();
    // The bomb's 0.3 s pulse of "ani_boom" and the first six parts of "ctn_view".
    void BoomNailBeat();
    // Stops the bomb's red-flash and pulse timers (unknown ids are ignored).
    void RemoveBoomNailTimer();
    // Screw `collected` was given a hole: a rope end is pulled along, a chain crossed off.
    void OnNailCollect(GameNail& collected);
    void TryCollectSelfByBindNail(GameNail& collected);
    // Drops every link of the chain mark that has not dropped yet.
    void DestroyAllChainOnNail();
    // Shows or hides the kind mark of a Frozen, Shift, Chained or Boom screw.
    void ExternalStyleShow(bool isShow);
    // --- Arrival (game_nail_move.cpp)
    // The screw landed in target, a hole of box (nothing for a free hole):
    // every shape mark of the hole is hidden, whatever the screw's own shape.
    void HideNailSpecialHoleType(Engine::GameObject* target, const GameNailBox* box) const;

    // The bomb went off; the fail follows half a second later.
    bool BoomExploded() const { return mBoomExploded; }
    int BoomRedFlashTimer() const { return boomRedFlashTimer; }
    int BoomShakeTimer() const { return boomShakeTimer; }

    // --- Run-time flags read and written by the routing, moves and special kinds
    std::vector<GameNail*> WillFollowNailCache;
    bool& ForcedCollectState = mRule.forcedCollect;
    bool BePlayerClicked = false;
    bool IsCordCanBreaked = false;
    bool IsChainCanBreaked = false;
    glm::vec3 NailShadowLocalPositon{0.0f};
    glm::vec3 NailColumnLocalPositon{0.0f};
    bool& IsAbnormalStateEnable = mRule.abnormalStateEnable;
    bool IsNailMoving = false;
    bool& IsNailLocked = mRule.locked;
    bool IsLockNailCanBeToDic = true;

private:
    void Init(const GameNailData& data, Engine::GameObject* view, GameLogicalController* controller);
    void BindComponent();
    bool OnRope() const;
    // The world places of the view's rim points (none without a rim).
    std::span<const glm::vec2> RimPlaces(Engine::GameObject& view) const;
    // The end of a tap: BePlayerClicked cleared, every screw's tap circle on again.
    void EndTap();
    bool TapCircleEnabled() const;
    void SetClickEnabled(bool on);
    // A bound screw that exists and is not covered, or has already been collected.
    bool BoundNailFree(const GameNail* bound) const;
    void PlayGatedSound(int gate, std::string_view path);
    void DropLink(Engine::GameObject& link);

    GameNailInLevelLocationData gameNailInLevelLocationData;
    GameNailData mNailData;
    GameLogicalController* gameLogicalController = nullptr;
    bool mBeenCollected = false;
    int boomRedFlashTimer = -1;
    int boomShakeTimer = -1;
    bool mBoomExploded = false;
    int mBoomFailTimer = -1;
    std::minstd_rand mLinkRandom;
    Engine::Tween mBeat;
    Engine::Handle<Engine::EventTrigger> mClickTrigger;
    Engine::Subscription mClickListener;
    Engine::Tween mShake;
};

}  // namespace Tavol::Common
