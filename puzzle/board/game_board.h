#pragma once
// GameBoard: the component on one plank's view. It lays the plank out from
// its level record, makes its holes and the screws that hold it (handing them
// to the puzzle controller), colours it, and turns its screw count into
// physics:
//   2 or more screws: static;
//   1 screw: dynamic, hanging on the ring of that screw's hole, with a small
//            spin towards its centre of mass;
//   no screw: dynamic with every hole ring off (so it falls past the screws
//            of its layer), and one sideways push once it lies square.
// GameWall, below the visible board, removes the planks that reach it.
//
// Physics layers: the plank and its outline are on "Board_<layer>", its holes
// and its screws on "Nail_<layer>"; only a hole ring and a screw of the same
// layer touch (engine/physics/physics_world_2d.h).
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/scene/subscription.h"
#include "puzzle/board/level_data.h"

namespace Engine {
class RectTransform;
class Rigidbody2D;
}  // namespace Engine

namespace Tavol::Common {

class GameLogicalController;
class GameNail;

class GameBoard : public Engine::Component, public Engine::PhysicsEvents2D {
public:
    static constexpr float kFreeRotateSpeedDefault = 8.0f;  // degrees per second
    static constexpr float kPushFactor = -400.0f;
    static constexpr float kPushLimit = 2.5f;               // units per second

    // Builds the plank on its view (the object this component is on). The
    // record must outlive the level (the loaded level set does).
    GameBoard* Init(Engine::GameObject* view, const GameBoardData& data, GameLogicalController* controller,
                    int boardIndex);

    const GameBoardData& GetGameBoardData() const { return *mGameBoardData; }
    Engine::GameObject* View() const { return &GetGameObject(); }
    int BoardIndex() const { return boardIndex; }
    int CurNailCount() const { return mCurNailCount; }
    float FreeRotateSpeed() const { return mFreeRotateSpeed; }
    Engine::Rigidbody2D* Body() const { return mRigidbody2D; }
    const std::vector<Engine::GameObject*>& AllHole() const { return mAllHole; }

    // Pairs the plank with the screws that stand in its holes: same layer,
    // the screw's centre inside a hole's ring (within
    // BoardTemplates::kHoleRingInner of the hole's centre), each with the
    // nearest such hole. The puzzle controller runs it once the whole level is
    // built, while every plank lies where the level puts it; from then on the
    // plank is held by those screws only. A screw that merely comes near a
    // hole (of a plank next to it, or of a plank swinging or falling past)
    // holds nothing, and a hole next to the one a screw stands in is never
    // taken for it.
    void PairHeldNails(const std::vector<GameNail*>& nails);
    // Does this plank hold the screw (it was paired with it).
    bool CheckContainNail(const GameNail& nail) const;
    // The hole the screw stands in, or nullptr for a screw the plank does not hold.
    Engine::GameObject* GetBoardNailHoleObj(const GameNail& nail) const;
    // count 0, 1 or 2 (2 or more); losing the last screw frees the plank.
    void SetCurNailCount(int count);

    bool HasAddVelocityTimer() const { return mWaitAccelerateTimer.Active(); }
    void TryRemoveAddVelocityTimer();

    // A touch of the plank's body: against a piece of the board (the screw it
    // drops onto when it starts to hang, or a plank or loose screw should
    // their layers ever meet) it knocks (GameLogicalController::
    // PlayBoardCollisionSound); the wall below the screen, which takes a
    // fallen plank away out of sight, makes no sound.
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void CreateView();
    void SetFreeBoardSpeed();
    void OnNailCountChange();
    void OnFreeBoard();
    void CheckAddVelocity();
    void SetAllHoleRings(bool on);

    const GameBoardData* mGameBoardData = nullptr;
    int mCurNailCount = 0;
    Engine::Handle<GameLogicalController> mGameLogicalController;
    std::vector<Engine::GameObject*> mAllHole;  // children of the view: live as long as it
    // The screws holding the plank and the hole each stands in. The screws
    // belong to the controller and live as long as the level.
    std::vector<std::pair<const GameNail*, Engine::GameObject*>> mHeldNails;
    Engine::GameObject* mCtn_collider = nullptr;
    Engine::GameObject* mCtn_hole = nullptr;
    Engine::Rigidbody2D* mRigidbody2D = nullptr;
    Engine::RectTransform* mViewRect = nullptr;
    Engine::GameObject* mShadow = nullptr;
    float mFreeBoardPosX = 0.0f;
    Engine::Subscription mWaitAccelerateTimer;
    float mFreeRotateSpeed = 0.0f;
    int boardIndex = -1;
    glm::vec2 mShadowOffset{0.0f};
    // The world versions of the plank and its shadow when the shadow was
    // last put below it: while neither moves on, it is still in place.
    uint64_t mShadowPlankVersion = UINT64_MAX;
    uint64_t mShadowVersion = UINT64_MAX;
};

// The off-screen catcher below the board: a plank whose body touches it is
// destroyed and leaves the controller's list; the last one tells the
// controller there is no plank left.
class GameWall : public Engine::Component, public Engine::PhysicsEvents2D {
public:
    GameLogicalController* gameLogicalController = nullptr;

    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
};

}  // namespace Tavol::Common
