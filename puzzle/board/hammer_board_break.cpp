/*
 * Carries one use of the hammer from arming to the broken plank. Arming gives the listed planks a
 * tap handler and lets their images take taps; a tap then goes through that handler to
 * OnClickBoard, which disarms, removes the plank from play and attaches a HammerBreakRoutine to
 * the plank's view. The routine advances through its stages by accumulated frame time, first the
 * crack, then the break. From Begin on it holds one count of the owner's click block, which has to
 * be given back exactly once, whether the break finishes or the plank is destroyed earlier.
 */
#include "puzzle/board/hammer_board_break.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/time.h"
#include "engine/scene/transform.h"
#include "engine/anim/tweens.h"
#include "puzzle/board/board_puzzle_const.h"
#include "puzzle/board/game_board.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/gameplay_events.h"

namespace Tavol::Common {
namespace {

constexpr int kEffectSortingOrder = 10000;
constexpr int kShardCount = 10;

// Covers only the children that exist at the time of the call, so an effect has to be fully built
// before its layer is set, as ShowCrack does at its end.
void SetLayerRecursive(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerRecursive(*object.Child(i), layer);
}

// Raycasts are switched off on the new image, so hammer, crack and shard pictures do not catch
// taps meant for what lies beneath them.
Engine::Image* MakeImage(Engine::GameObject* parent, const std::string& name, glm::vec2 size, Engine::ImageShape shape,
                         Engine::Color color) {
    Engine::GameObject* go = parent->CreateChild(name);
    go->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
    auto* image = go->AddComponent<Engine::Image>();
    image->shape = shape;
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// Effects draw over the board when it stands under a canvas.
void OnTop(Engine::GameObject& effect) {
    if (!effect.GetComponentInParent<Engine::Canvas>()) return;
    auto* canvas = effect.AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kEffectSortingOrder);
}

// Destroys the object after `seconds` of unscaled time, unless it is gone first.
void DestroyAfter(Engine::GameObject& object, float seconds) {
    Engine::Handle<Engine::GameObject> handle(&object);
    // The tween serves purely as a timer: its value is ignored. The completion callback looks the
    // object up again through the handle instead of keeping a raw pointer, because the object may
    // have gone with the level meanwhile.
    Engine::Tweens::Float(0, 1, seconds, [](float) {})
        .SetUpdate(true)
        .SetLink(&object)
        .OnComplete([handle] {
            if (Engine::GameObject* o = handle.Get()) Engine::Destroy(o);
        });
}

// A plank without the img_board child or without an Image on it is passed over, and its taps stay
// as they were.
void SetBoardRaycast(GameBoard& board, bool on) {
    if (auto* image = board.View()->Find("ctn_view/img_board"))
        if (auto* graphic = image->GetComponent<Engine::Image>()) graphic->SetRaycastTarget(on);
}

}  // namespace

// --- BoardHammerClick

void BoardHammerClick::OnPointerClick(Engine::PointerEventData& e) {
    GameLogicalController* c = controller.Get();
    if (!c || !board) return;
    // The plank's own position is the fallback when the view has no rect or the screen point
    // cannot be mapped onto it.
    glm::vec3 point = board->View()->GetTransform().Position();
    glm::vec2 local{0.0f};
    if (auto* rect = board->View()->GetRectTransform(); rect && Engine::ScreenPointToLocalPoint(*rect, e.position, local))
        point = board->View()->GetTransform().TransformPoint({local.x, local.y, 0});
    c->OnClickBoard(*board, point);
}

// --- The controller's hammer

void GameLogicalController::OnUseHammerPropEvent(const UseHammerPropEvent&) { ArmHammer(); }
void GameLogicalController::OnExitUseHammerPropEvent(const ExitUseHammerPropEvent&) { DisarmHammer(); }

// An existing handler is reused, so arming again does not stack a second one on the plank. Only
// planks listed at this moment are prepared; one added to mAllGameBoard later would not take taps
// until the next arming.
void GameLogicalController::ArmHammer() {
    mClickDestroyBoardState = true;
    for (GameBoard* board : mAllGameBoard) {
        auto* click = board->View()->GetComponent<BoardHammerClick>();
        if (!click) click = board->View()->AddComponent<BoardHammerClick>();
        click->board = board;
        click->controller = this;
        SetBoardRaycast(*board, true);
    }
}

void GameLogicalController::DisarmHammer() {
    // Planks take taps only while it is armed; disarmed, there is nothing to undo.
    if (!mClickDestroyBoardState) return;
    // The BoardHammerClick components stay on the planks. What makes them harmless is the cleared
    // flag, which OnClickBoard tests first, together with the image raycast being off.
    mClickDestroyBoardState = false;
    for (GameBoard* board : mAllGameBoard) SetBoardRaycast(*board, false);
}

void GameLogicalController::BindCommonTouchLayer() {
    Engine::GameObject* touch = ctn_commonTouchLayer.Get();
    if (!touch) return;
    auto* trigger = touch->GetComponent<Engine::EventTrigger>();
    if (!trigger) trigger = touch->AddComponent<Engine::EventTrigger>();
    // One tap listener per build; the last level's goes with it.
    mCommonTouchTap.Reset();
    mCommonTouchTap = trigger->AddListener(Engine::PointerEventType::PointerClick,
                                           [this](Engine::PointerEventData&) { OnClickCommonTouchLayer(); });
    touch->SetActive(true);
}

void GameLogicalController::OnClickCommonTouchLayer() {
    DisarmHammer();
    Owner().OnBoardNotice(BoardNotice::ExitUseHammer);
}

void GameLogicalController::OnClickBoard(GameBoard& board) {
    OnClickBoard(board, board.View()->GetTransform().Position());
}

void GameLogicalController::OnClickBoard(GameBoard& board, glm::vec3 tapPoint) {
    if (!mClickDestroyBoardState) return;
    if (board.View()->GetComponent<HammerBreakRoutine>()) return;  // already breaking
    // Disarming walks mAllGameBoard, so it comes before RemoveBoard: the tapped plank is still
    // listed and its image stops taking taps as well.
    DisarmHammer();
    Owner().OnBoardNotice(BoardNotice::ClickDestroyBoard);
    RemoveBoard(board);
    // This notice goes out at the tap, before the break has been shown; the last plank's view is
    // still on screen for the length of both delays.
    if (mAllGameBoard.empty()) Owner().OnBoardNotice(BoardNotice::NoneBoard);
    board.View()->AddComponent<HammerBreakRoutine>()->Begin(*this, board, tapPoint);
}

// --- HammerBreakRoutine

void HammerBreakRoutine::Begin(GameLogicalController& controller, GameBoard& board, glm::vec3 tapPoint) {
    mController = &controller;
    mBoard = &board;
    mTapPoint = tapPoint;
    mElapsed = 0;
    mStage = 0;
    // Paired with ReleaseBlock through mBlocked. Both are set before the early return below, so
    // without a layer root only the hit picture is missing: Update still runs the crack and the
    // break, and the block is released.
    controller.Owner().ChangeBlockClickCount(1);
    mBlocked = true;
    // The hit: a hammer head swinging down onto the tap point.
    Engine::GameObject* root = controller.GameLayerRoot();
    if (!root) return;
    Engine::GameObject* hit = root->CreateChild("prefab_board_hit_anim");
    hit->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    hit->GetTransform().SetPosition({tapPoint.x, tapPoint.y, board.View()->GetTransform().Position().z - 1});
    OnTop(*hit);
    Engine::GameObject* arm = hit->CreateChild("hammer");
    arm->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    Engine::Image* handle = MakeImage(arm, "img_handle", {14, 110}, Engine::ImageShape::RoundedRect,
                                      Engine::Color::Rgba8(150, 100, 60));
    handle->GetGameObject().GetTransform().SetLocalPosition({60, 40, 0});
    handle->GetGameObject().GetTransform().SetLocalEulerAngles({0, 0, 60});
    Engine::Image* head = MakeImage(arm, "img_head", {70, 40}, Engine::ImageShape::RoundedRect,
                                    Engine::Color::Rgba8(110, 115, 125));
    head->cornerRadius = 8;
    // The arm starts at -50 degrees and reaches 0 after kCrackDelay, so the head lands just as
    // ShowCrack is due. InBack first draws it back a little past -50.
    arm->GetTransform().SetLocalEulerAngles({0, 0, -50});
    Engine::Tweens::RotateLocal(arm->GetTransform(), {0, 0, 0}, kCrackDelay).SetEase(Engine::Ease::InBack).SetUpdate(true);
    // The hit hangs under the layer root and not under the plank, so it can play on to 1.33 s
    // although the plank is gone after about 0.65 s.
    DestroyAfter(*hit, kHitAnimSeconds);
}

// Both thresholds are measured from Begin, and the second test is not an else branch. A long first
// frame of 0.7 s therefore passes 0.6 and 0.65 together: crack and break run in that one frame,
// still in order.
void HammerBreakRoutine::Update() {
    if (mStage >= 2) return;
    mElapsed += Engine::Time::DeltaTime();
    if (mStage == 0 && mElapsed >= kCrackDelay) {
        mStage = 1;
        ShowCrack();
    }
    if (mStage == 1 && mElapsed >= kCrackDelay + kBreakDelay) {
        mStage = 2;
        Break();
    }
}

void HammerBreakRoutine::ShowCrack() {
    GameLogicalController* controller = mController.Get();
    if (controller) controller->Owner().PlaySound(kGlassBreakSound);
    Engine::GameObject& plank = GetGameObject();
    // Being a child of the plank, the crack needs no timer of its own and disappears with it.
    Engine::GameObject* crackle = plank.CreateChild("prefab_board_crackle");
    auto* rect = crackle->AddComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    // The crack shows the plank's own look, darkened, with the star of cracks at the tap.
    Engine::Image* look = nullptr;
    if (auto* boardImage = plank.Find("ctn_view/img_board")) look = boardImage->GetComponent<Engine::Image>();
    Engine::Image* copy = MakeImage(crackle, "img_crackle_board", rect->SizeDelta(), Engine::ImageShape::RoundedRect,
                                    Engine::Color{0.2f, 0.2f, 0.25f, 0.35f});
    if (look) {
        copy->shape = look->shape;
        copy->cornerRadius = look->cornerRadius;
        copy->SetSprite(look->GetSprite());
    }
    auto* copyRect = copy->GetGameObject().GetRectTransform();
    // Anchors from 0 to 1 with a zero size delta stretch the copy over the whole crackle rect,
    // which is stretched over the plank in the same way. The size handed to MakeImage is
    // overwritten here.
    copyRect->SetAnchorMin({0, 0});
    copyRect->SetAnchorMax({1, 1});
    copyRect->SetSizeDelta({0, 0});
    Engine::GameObject* star = crackle->CreateChild("crackle");
    star->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    // Six thin bars at 7, 37, 67, 97, 127 and 157 degrees. Half a turn is enough, since a bar at
    // 187 would lie along the one at 7.
    for (int k = 0; k < 6; ++k)
        MakeImage(star, "crack_" + std::to_string(k), {90, 3}, Engine::ImageShape::Rect, Engine::Color{1, 1, 1, 0.9f})
            ->GetGameObject()
            .GetTransform()
            .SetLocalEulerAngles({0, 0, 30.0f * static_cast<float>(k) + 7.0f});
    star->GetTransform().SetPosition({mTapPoint.x, mTapPoint.y, plank.GetTransform().Position().z});
    SetLayerRecursive(*crackle, plank.Layer());
}

void HammerBreakRoutine::Break() {
    GameLogicalController* controller = mController.Get();
    GameBoard* board = mBoard;
    Engine::GameObject& plank = GetGameObject();
    if (controller && board) {
        // Its screws now stand without a plank: the layer of loose screws.
        for (GameNail* nail : std::vector<GameNail*>(controller->AllGameNail())) {
            // The board has already been through RemoveBoard by now, so this relies on it still
            // knowing which screws it held. Screws it did not hold keep their layer.
            if (!board->CheckContainNail(*nail)) continue;
            if (Engine::GameObject* view = nail->CurView())
                SetLayerRecursive(*view, BoardPuzzleConst::GameLayer(
                                             std::clamp(nail->GetGameNailData().layerIndex, 0, kBoardLayerCount - 1)));
        }
        // Shards in the plank's colour, alpha included.
        const BoardVector& c = board->GetGameBoardData().boardColor;
        if (Engine::GameObject* root = controller->GameLayerRoot()) {
            Engine::GameObject* effect = root->CreateChild("prefab_boli");
            effect->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
            // The burst is placed where the plank is but parented to the layer root, as it has to
            // outlive the plank by kBreakEffectSeconds.
            effect->GetTransform().SetPosition(plank.GetTransform().Position());
            OnTop(*effect);
            Engine::GameObject* particles = effect->CreateChild("bing_lizi1");
            particles->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
            for (int k = 0; k < kShardCount; ++k) {
                Engine::Image* shard = MakeImage(particles, "shard_" + std::to_string(k), {18, 12},
                                                 Engine::ImageShape::Rect, Engine::Color{c.x, c.y, c.z, c.w});
                // Ten shards leave 36 degrees apart on a circle of radius 160 whose centre is
                // shifted down by 120, which reads as falling. Shard 0 ends at (160, -120) and
                // shard 5 at (-160, -120). The move takes 1.6 s, so it is over before the effect
                // is destroyed at 2 s.
                const float a = 6.2831853f * static_cast<float>(k) / kShardCount;
                Engine::Transform& t = shard->GetGameObject().GetTransform();
                t.SetLocalEulerAngles({0, 0, 37.0f * static_cast<float>(k)});
                Engine::Tweens::MoveLocal(t, {160 * std::cos(a), 160 * std::sin(a) - 120, 0}, kBreakEffectSeconds * 0.8f)
                    .SetUpdate(true);
            }
            DestroyAfter(*effect, kBreakEffectSeconds);
        }
    }
    // Released here and not left to OnDestroy, so clicks are open again as soon as the plank
    // breaks. The later OnDestroy finds mBlocked false and does nothing.
    ReleaseBlock();
    plank.SetActive(false);
    Engine::Destroy(&plank);
}

// Clearing the flag before the count is changed makes a second call harmless. If the controller is
// already gone, there is no count left to restore.
void HammerBreakRoutine::ReleaseBlock() {
    if (!mBlocked) return;
    mBlocked = false;
    if (GameLogicalController* controller = mController.Get())
        controller->Owner().ChangeBlockClickCount(-1);
}

// Covers a plank destroyed in the middle of the break, for example when the level is torn down,
// which would otherwise leave the owner's count one too high.
void HammerBreakRoutine::OnDestroy() { ReleaseBlock(); }

}  // namespace Tavol::Common
