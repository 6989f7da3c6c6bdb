/*
 * Runs a plank from its creation to its removal. CreateView sizes it and makes its holes and
 * screws, PairHeldNails finds the screws that stand in its holes, and SetCurNailCount then drives
 * the physics: two or more screws fix it, one lets it swing, none lets it fall. Pairing needs the
 * screws of the level to exist and has to come before the count is set. A falling plank gets one
 * sideways push and ends at GameWall, which takes it off the controller and destroys it.
 */
#include "puzzle/board/game_board.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "framework/log_utils.h"
#include "framework/timer_manager.h"
#include "puzzle/board/board_puzzle_const.h"
#include "puzzle/board/board_shape.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {
namespace {

// Colliders and images sit on child objects with a layer of their own, so the whole tree has to be
// walked.
void SetLayerRecursive(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerRecursive(*object.Child(i), layer);
}

// The angle folded into -180 .. 180.
float FoldAngle(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 450 gives
    // 90, 270 gives -90. Both 180 and -180 can come out, which is why CheckAddVelocity lists both.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

}  // namespace

GameBoard* GameBoard::Init(Engine::GameObject* view, const GameBoardData& data, GameLogicalController* controller,
                           int index) {
    if (view != &GetGameObject()) LogUtils::PlatformLogWarning("GameBoard: Init with a view that is not its own object");
    // Only the address is kept, and PairHeldNails reads it later, so the level data must live as
    // long as the board.
    mGameBoardData = &data;
    mGameLogicalController = controller;
    boardIndex = index;
    CreateView();
    return this;
}

void GameBoard::CreateView() {
    Engine::GameObject& view = GetGameObject();
    const GameBoardData& data = *mGameBoardData;
    mViewRect = view.GetRectTransform();
    if (!mViewRect) mViewRect = view.AddComponent<Engine::RectTransform>();
    const BoardShape* shape = FindBoardShape(data.boardId);
    // An id without a shape falls back to the size the view already has. Shape "2" with a scale of
    // (1.5, 1) becomes 390 x 64.
    const glm::vec2 natural = shape ? glm::vec2{shape->width, shape->height} : mViewRect->SizeDelta();
    mViewRect->SetAnchoredPosition({data.pos.x, data.pos.y});
    mViewRect->SetSizeDelta({natural.x * data.scale.x, natural.y * data.scale.y});

    mShadow = view.Find("ctn_view/img_border_shadow");
    if (mShadow) {
        // Measured before the rotation is set, while the offset still points straight down. On a
        // plank already turned by 90 degrees it would point sideways, and LateUpdate would lose
        // the drop.
        const glm::vec3 offset = mShadow->GetTransform().Position() - view.GetTransform().Position();
        mShadowOffset = {offset.x, offset.y};
    }
    view.GetTransform().SetLocalEulerAngles({0, 0, data.rotation});

    mRigidbody2D = view.GetComponent<Engine::Rigidbody2D>();
    if (!mRigidbody2D) mRigidbody2D = view.AddComponent<Engine::Rigidbody2D>();
    // Continuous detection keeps a fast falling plank from passing through a thin collider between
    // two steps.
    mRigidbody2D->SetCollisionDetection(Engine::CollisionDetectionMode2D::Continuous);
    // Has to follow the position and rotation above, because it compares places in world space.
    SetFreeBoardSpeed();

    const int layer = std::clamp(data.belongLayer, 0, kBoardLayerCount - 1);
    SetLayerRecursive(view, BoardPuzzleConst::GameLayer(layer));
    mCtn_collider = view.Find("ctn_collider");
    // The scale goes to the collider here and to the images through the rect's size. The root
    // itself stays unscaled, so that the screws' localPos is not multiplied.
    if (mCtn_collider) mCtn_collider->GetTransform().SetLocalScale({data.scale.x, data.scale.y, 1});

    mCtn_hole = view.Find("ctn_view/ctn_hole");
    Engine::GameObject* holeParent = mCtn_hole ? mCtn_hole : &view;
    for (const GameNailData& nailData : data.allNailData) {
        Engine::GameObject* hole = BoardTemplates::CreateHoleView(holeParent);
        hole->GetRectTransform()->SetAnchoredPosition({nailData.localPos.x, nailData.localPos.y});
        // The call on the whole view ran before the holes existed. They now get the screws' layer,
        // not the plank's, and the other order would overwrite it.
        SetLayerRecursive(*hole, BoardPuzzleConst::GameNailLayer(layer));
        mAllHole.push_back(hole);
    }

    Engine::GameObject* nailLayer = mGameLogicalController ? mGameLogicalController->GetGameNailLayerByOrder(layer) : nullptr;
    for (size_t k = 0; k < data.allNailData.size(); ++k) {
        const GameNailData& nailData = data.allNailData[k];
        Engine::GameObject* nailView = BoardTemplates::CreateNailView(&view);
        SetLayerRecursive(*nailView, BoardPuzzleConst::GameNailLayer(layer));
        nailView->GetTransform().SetLocalPosition({nailData.localPos.x, nailData.localPos.y, -1});
        // The screw is first placed under the plank so that its localPos turns with it, then moved
        // out with its world place kept, so it stays put when the plank swings. With localPos (60,
        // 0) and a rotation of 90 it ends 60 above the plank's centre.
        if (nailLayer) nailView->SetParent(nailLayer, true);
        auto nail = std::make_unique<GameNail>(nailData, nailView, mGameLogicalController.Get(),
                                               GameNailInLevelLocationData(static_cast<int>(k), boardIndex));
        // Ownership passes to the controller. Without one, the GameNail ends with this turn of the
        // loop.
        if (mGameLogicalController) mGameLogicalController->RecordOneBoardNail(std::move(nail));
    }

    if (auto* board = view.Find("ctn_view/img_board"))
        if (auto* image = board->GetComponent<Engine::Image>())
            image->SetColor({data.boardColor.x, data.boardColor.y, data.boardColor.z,
                             mGameLogicalController ? mGameLogicalController->BoardTransparency() : 127.0f / 255.0f});
    if (auto* light = view.Find("ctn_view/img_border_light"))
        if (auto* image = light->GetComponent<Engine::Image>()) image->SetAlpha(1.0f);
    // Holes on top; the shadow drawn first, under the plank image.
    if (mCtn_hole) mCtn_hole->SetAsLastSibling();
    // The last call takes the first place, so the shadow has to come after the plank image.
    if (auto* board = view.Find("ctn_view/img_board")) board->SetAsFirstSibling();
    if (mShadow) mShadow->SetAsFirstSibling();
}

void GameBoard::SetFreeBoardSpeed() {
    const BoardVector& c = mGameBoardData->centerOfMess;
    mFreeRotateSpeed = 0.0f;
    if (c.x == 0.0f && c.y == 0.0f) return;
    const Engine::Transform& t = GetGameObject().GetTransform();
    const glm::vec3 point = t.TransformPoint({c.x, c.y, 0});
    // A positive speed turns counter-clockwise, so a centre of mass to the right of the plank's
    // centre gets a negative one and that side sinks. The plank's rotation counts: (10, 0) on a
    // plank turned by 180 lies on the left and gives a positive speed.
    mFreeRotateSpeed = point.x > t.Position().x ? -kFreeRotateSpeedDefault : kFreeRotateSpeedDefault;
}

void GameBoard::PairHeldNails(const std::vector<GameNail*>& nails) {
    mHeldNails.clear();
    if (mAllHole.empty()) return;
    // Every plank looks at every screw of the level, so the holes' places are
    // read once and a screw outside the box around them is passed by at once.
    const float reach = BoardTemplates::kHoleRingInner;
    std::vector<glm::vec2> holes;
    holes.reserve(mAllHole.size());
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (Engine::GameObject* hole : mAllHole) {
        holes.emplace_back(hole->GetTransform().Position());
        // The box is the holes' extent grown by the reach, so a screw outside it is more than 14
        // from every hole and can be dropped without measuring.
        lo = glm::min(lo, holes.back() - reach);
        hi = glm::max(hi, holes.back() + reach);
    }
    // Any screw of the layer may pair, also one listed under another plank, so one screw can hold
    // two planks.
    for (const GameNail* nail : nails) {
        if (!nail || nail->GetGameNailData().layerIndex != mGameBoardData->belongLayer) continue;
        Engine::GameObject* nailView = nail->CurView();
        if (!nailView) continue;
        const glm::vec2 n(nailView->GetTransform().Position());
        if (n.x < lo.x || n.y < lo.y || n.x > hi.x || n.y > hi.y) continue;
        // The nearest hole, not the first one near: the screws of one plank may
        // stand closer together than a loose match would tell apart.
        int nearest = -1;
        float nearestDistance = reach;
        for (size_t k = 0; k < holes.size(); ++k) {
            const float distance = std::hypot(holes[k].x - n.x, holes[k].y - n.y);
            // Starting from the reach makes it the limit as well: a screw exactly 14 away still
            // counts, one at 14.1 does not.
            if (distance <= nearestDistance) {
                nearest = static_cast<int>(k);
                nearestDistance = distance;
            }
        }
        if (nearest >= 0) mHeldNails.emplace_back(nail, mAllHole[nearest]);
    }
}

bool GameBoard::CheckContainNail(const GameNail& nail) const { return GetBoardNailHoleObj(nail) != nullptr; }

Engine::GameObject* GameBoard::GetBoardNailHoleObj(const GameNail& nail) const {
    for (const auto& [held, hole] : mHeldNails)
        if (held == &nail) return hole;
    return nullptr;
}

void GameBoard::SetCurNailCount(int count) {
    // 2 stands for two or more, as the physics makes no difference beyond that.
    count = std::clamp(count, 0, 2);
    // True only on the step down to 0, so setting 0 again starts no second push. OnFreeBoard runs
    // before the body turns Dynamic, so the rings are off before the plank can move.
    const bool freed = count == 0 && mCurNailCount != 0;
    mCurNailCount = count;
    if (freed) OnFreeBoard();
    OnNailCountChange();
}

void GameBoard::SetAllHoleRings(bool on) {
    for (Engine::GameObject* hole : mAllHole)
        if (auto* ring = hole->Find("collider_hole"))
            if (auto* collider = ring->GetComponent<Engine::RingCollider2D>()) collider->SetEnabled(on);
}

void GameBoard::OnNailCountChange() {
    if (mCurNailCount == 1) {
        // All rings go off, then those round the listed screws this plank holds come on. The
        // controller's list must therefore have lost the removed screw before the count is set, or
        // its hole would keep a ring.
        SetAllHoleRings(false);
        if (mGameLogicalController)
            for (GameNail* nail : mGameLogicalController->AllGameNail())
                if (auto* hole = GetBoardNailHoleObj(*nail))
                    if (auto* ring = hole->Find("collider_hole"))
                        if (auto* collider = ring->GetComponent<Engine::RingCollider2D>()) collider->SetEnabled(true);
    }
    mRigidbody2D->SetBodyType(mCurNailCount < 2 ? Engine::RigidbodyType2D::Dynamic : Engine::RigidbodyType2D::Static);
    if (mCurNailCount > 1) TryRemoveAddVelocityTimer();
    // Comes after the switch to Dynamic, since a static body is not moved by a velocity. The spin
    // is added to what the plank already has.
    if (mCurNailCount == 1 && mFreeRotateSpeed != 0.0f)
        mRigidbody2D->SetAngularVelocity(mRigidbody2D->AngularVelocity() + mFreeRotateSpeed);
}

void GameBoard::OnFreeBoard() {
    // A ring left on would still catch the other screws of the layer and hang
    // the plank on them; a free plank must fall clear of the board.
    SetAllHoleRings(false);
    // The place at release is the zero point from which CheckAddVelocity measures the sideways
    // drift.
    mFreeBoardPosX = mViewRect->AnchoredPosition().x;
    TryRemoveAddVelocityTimer();
    mWaitAccelerateTimer = Engine::PhysicsWorld2D::Current().AddFixedStepHook([this] { CheckAddVelocity(); });
}

void GameBoard::CheckAddVelocity() {
    const float angle = FoldAngle(mRigidbody2D->Rotation());
    bool square = false;
    // One degree of play on either side: 89.2 counts as square, 88.5 does not. Until a step finds
    // the plank square, the hook stays and tests again on the next one.
    for (float target : {0.0f, 90.0f, -90.0f, 180.0f, -180.0f})
        if (std::abs(angle - target) <= 1.0f) square = true;
    if (!square) return;
    // The push goes the way the plank has drifted since its release and grows with that drift up
    // to the limit. A plank that fell straight gets none.
    const float v = std::clamp((mViewRect->AnchoredPosition().x - mFreeBoardPosX) * kPushFactor, -kPushLimit, kPushLimit);
    const glm::vec2 velocity = mRigidbody2D->LinearVelocity();
    mRigidbody2D->SetLinearVelocity({velocity.x + v, velocity.y});
    // The hook ends itself here, so a fall gets one push at most.
    TryRemoveAddVelocityTimer();
}

void GameBoard::TryRemoveAddVelocityTimer() { mWaitAccelerateTimer.Reset(); }

void GameBoard::LateUpdate() {
    if (!mShadow) return;
    // The shadow keeps straight below the plank while it swings; a plank at
    // rest costs its frame nothing.
    const Engine::Transform& plank = GetGameObject().GetTransform();
    Engine::Transform& shadow = mShadow->GetTransform();
    // The shadow's version is checked too, because its parent or other code may have moved it
    // while the plank stood still.
    if (plank.WorldVersion() == mShadowPlankVersion && shadow.WorldVersion() == mShadowVersion) return;
    const glm::vec3 p = plank.Position();
    // The sideways offset is dropped and the drop doubled: an offset of -6 puts the shadow 12
    // below the plank's centre at any angle.
    shadow.SetPosition({p.x, p.y + 2.0f * mShadowOffset.y, p.z});
    (void)shadow.LocalToWorldMatrix();  // read, so a later move shows in its version
    // Stored after the write, so the shadow's own move is not taken for a change in the next
    // frame.
    mShadowPlankVersion = plank.WorldVersion();
    mShadowVersion = shadow.WorldVersion();
}

void GameBoard::OnDestroy() {
    // The hook captures this board and would otherwise run on after the board is gone.
    TryRemoveAddVelocityTimer();
    // GameWall has already removed a plank it destroys, so RemoveBoard has to accept a board that
    // is no longer listed.
    if (mGameLogicalController) mGameLogicalController->RemoveBoard(*this);
}

void GameBoard::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    GameLogicalController* controller = mGameLogicalController.Get();
    if (!controller || !collision.other) return;
    const int layer = collision.other->GetGameObject().Layer();
    // Relies on the plank and screw layers forming one unbroken run of numbers.
    const bool boardPiece = layer >= BoardPuzzleConst::GameLayer_0 && layer <= BoardPuzzleConst::GameNailLayer_9;
    if (boardPiece) controller->PlayBoardCollisionSound();
}

void GameLogicalController::PlayBoardCollisionSound() {
    if (mBoardCollisionSilent) return;
    Owner().PlaySound(kBoardCollisionSound);
    auto* timers = Tavol::Framework::TimerManager::Instance();
    // Without a timer the flag must stay down, as nothing would clear it and the sound would be
    // mute from then on.
    if (!timers) return;
    mBoardCollisionSilent = true;
    // Owned by the controller: a board torn down takes its cool-down with it.
    timers->Add([this](const Tavol::Framework::TimerArgs&) { mBoardCollisionSilent = false; }, this,
                kBoardCollisionCoolDownMs, 1);
}

void GameWall::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    GameLogicalController* controller = gameLogicalController;
    if (!controller || !collision.otherBody) return;
    // The collider that hits sits on a child of the plank, but the Rigidbody2D is on its view, so
    // the body's object is the one to compare with View().
    Engine::GameObject* touching = &collision.otherBody->GetGameObject();
    bool removed = false;
    // A copy: removing changes the list.
    const std::vector<GameBoard*> boards = controller->AllGameBoard();
    for (GameBoard* board : boards) {
        if (board->View() != touching) continue;
        board->TryRemoveAddVelocityTimer();
        controller->RemoveBoard(*board);
        Engine::Destroy(board->View());
        removed = true;
    }
    // Sent only when this hit removed the last plank, so a later hit by something else does not
    // repeat the notice.
    if (removed && controller->AllGameBoard().empty()) controller->Owner().OnBoardNotice(BoardNotice::NoneBoard);
}

}  // namespace Tavol::Common
