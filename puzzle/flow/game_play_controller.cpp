/*
 * Runs a level on screen: builds the containers for planks, boxes and free holes, connects the
 * controllers that hold the rules, and turns game events into calls on them. Init must come first;
 * then StartLevel fills the board, and a routed screw reaches StartNailFlight, which counts it in
 * mFlying and sets the time of the next judgement. Update sends a pending victory, or else moves
 * the boxes, the fail judge and that judgement forward. mOpeningHoles holds back a judgement that
 * waits on a revive, and clearing a level resets these counters.
 */
#include "puzzle/flow/game_play_controller.h"

#include <algorithm>
#include <cmath>

#include "config/global_config_func.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/screen.h"
#include "engine/platform/time.h"
#include "engine/scene/transform.h"
#include "framework/log_utils.h"
#include "resources/audio/audio_kit.h"
#include "framework/scene_singleton.h"
#include "framework/vibrate_kit.h"
#include "puzzle/board/board_puzzle_const.h"
#include "puzzle/board/board_shape.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/free_hole_open_anim.h"
#include "puzzle/board/game_board.h"
#include "puzzle/flow/game_box_stage_view.h"
#include "puzzle/board/game_chain_controller.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/board/game_fail_board.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/game_nail_move.h"
#include "puzzle/board/game_nail_refuse.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_end_commands.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "services/platform.h"
#include "ui/ui_kit.h"
#include "ui/camera_controller.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {
namespace {

// Worn by a screw in flight so that it shows above the board; landing gives it its layer's order
// again.
constexpr int kTopSortingOrder = 32767;
constexpr const char* kCommonBundle = "common.ab";
constexpr float kDesignWidth = 720;
constexpr float kDesignHeight = 1280;
// The design's own shape, 1280 / 720; only a taller screen shows more height than the design.
constexpr float kTallScreenRatio = 16.0f / 9.0f;

// The count is a sum of deltas, so each +1 needs its -1 later or taps stay blocked. Without the
// hook the change is passed over.
void ChangeUIBlockClickCount(int delta) {
    LevelFlowScreens& screens = LevelFlowScreens::Current();
    if (screens.changeBlockClickCount) screens.changeBlockClickCount(delta);
}

Engine::GameObject* MakeContainer(Engine::GameObject* parent, const char* name, glm::vec2 pos) {
    Engine::GameObject* go = parent->CreateChild(name);
    auto* rect = go->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({0, 0});
    go->GetTransform().SetLocalPosition({pos.x, pos.y, 0});
    return go;
}

// The box row with the board's look on each new box.
class DressedBoxStage final : public GameBoxStageView {
public:
    using GameBoxStageView::GameBoxStageView;
    static constexpr float kBoxBodyHeight = 150;

    Engine::GameObject* CreateBoxView(const GameNailBox& box) override {
        Engine::GameObject* view = GameBoxStageView::CreateBoxView(box);
        BoardTemplates::DressBoxView(view, box.BoxData().colorIndex, {BoxWidthFor(box.HoleCount()), kBoxBodyHeight});
        return view;
    }
};

// The touch catcher: first under the root, so everything else lies over it,
// and far larger than any screen; invisible, but it takes taps.
Engine::GameObject* MakeCommonTouchLayer(Engine::GameObject* root) {
    Engine::GameObject* touch = MakeContainer(root, "ctn_commonTouchLayer", {0, 0});
    touch->GetRectTransform()->SetSizeDelta({GamePlayController::kTouchLayerSize, GamePlayController::kTouchLayerSize});
    auto* image = touch->AddComponent<Engine::Image>();
    image->SetColor(Engine::Color{0, 0, 0, 0});
    image->SetRaycastTarget(true);
    touch->SetActive(false);
    return touch;
}

template <typename T, typename F>
Tavol::Framework::UnRegisterHandle Listen(Tavol::Framework::IArchitecture& arch, F f) {
    return arch.RegisterEvent<T>(Tavol::Framework::TypeEventSystem::Handler<T>(std::function<void(const T&)>(f)));
}

}  // namespace

GamePlayController::GamePlayController() = default;
GamePlayController::~GamePlayController() = default;

// The order matters. Children are added back to front, starting with the touch layer; the
// controllers are built so that each finds the ones it takes by reference; and the events are
// subscribed last, when whatever a handler calls exists.
void GamePlayController::Init(Tavol::Framework::IArchitecture& architecture) {
    if (mArchitecture) {
        LogUtils::LogError("GamePlayController: Init called twice; ignored");
        return;
    }
    mArchitecture = &architecture;
    Engine::GameObject& root = GetGameObject();
    if (!root.GetComponent<Engine::RectTransform>()) root.AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    PointCanvasAtGameCamera();
    mLogical = root.AddComponent<GameLogicalController>();
    mLogical->SetCommonTouchLayer(MakeCommonTouchLayer(&root));
    mLayerContainer = MakeContainer(&root, "ctn_allGameLayer", {0, 0});
    mLogical->SetGameLayerRoot(mLayerContainer.Get());
    mBoxContainer = MakeContainer(&root, "ctn_boxes", {0, kBoxRowY});
    mFreeHoleContainer = MakeContainer(&root, "ctn_freeHoles", {0, kFreeHoleRowY});
    Engine::GameObject* wallView = BoardTemplates::CreateWallView(&root, {4000, 100});
    wallView->SetName("wall");
    wallView->GetTransform().SetLocalPosition({0, kWallY, 0});
    wallView->AddComponent<GameWall>()->gameLogicalController = mLogical;

    // The stage may ask for the scale after the root is gone; the handle then gives null and 1 is
    // answered.
    Engine::Handle<Engine::GameObject> self(&root);
    mStage = std::make_unique<DressedBoxStage>(mBoxContainer.Get(), [self] {
        Engine::GameObject* r = self.Get();
        return r ? r->GetTransform().LocalScale().x : 1.0f;
    });
    mBoxes = std::make_unique<GameBoxController>(architecture, *this, *mStage);
    mRouting = std::make_unique<GameNailRouting>(architecture, *this, *mBoxes, *this);
    mChains = std::make_unique<GameChainController>(mLogical);
    mChains->AttachWall(wallView);
    mLogical->SetOwner(this);
    WireFailJudge();

    mHandles.push_back(Listen<GameFullFillNailBoxEvent>(architecture, [this](const GameFullFillNailBoxEvent& e) {
        if (mBoxes) mBoxes->OnGameFullFillNailBoxEvent(e);
    }));
    mHandles.push_back(Listen<StartGameEvent>(architecture, [this](const StartGameEvent& e) {
        if (!e.levelData) {
            LogUtils::LogError("GamePlayController: StartGameEvent without a level; ignored");
            return;
        }
        StartLevel(*e.levelData, e.gameMode);
    }));
    mHandles.push_back(Listen<GameClearEvent>(architecture, [this](const GameClearEvent&) { ClearLevel(); }));
    mHandles.push_back(Listen<GameChangeGameModeEvent>(architecture, [this](const GameChangeGameModeEvent& e) {
        if (mLogical) mLogical->SetGameMode(e.gameMode);
    }));
    mHandles.push_back(Listen<UseHammerPropEvent>(architecture, [this](const UseHammerPropEvent& e) {
        if (mLogical) mLogical->OnUseHammerPropEvent(e);
    }));
    mHandles.push_back(Listen<ExitUseHammerPropEvent>(architecture, [this](const ExitUseHammerPropEvent& e) {
        if (mLogical) mLogical->OnExitUseHammerPropEvent(e);
    }));
    mHandles.push_back(Listen<GameUnlockNailEvent>(architecture, [this](const GameUnlockNailEvent& e) {
        if (mLogical) mLogical->OnGameUnlockNailEvent(e);
    }));
    mHandles.push_back(Listen<UseToolBoxPropEvent>(architecture, [this](const UseToolBoxPropEvent&) {
        if (!mBoxes) return;
        mStage->PlaySound(kAddBoxSound);
        mBoxes->AddOneActiveBox();
    }));
    mHandles.push_back(Listen<UseAddHolePropEvent>(architecture, [this](const UseAddHolePropEvent& e) {
        if (!mRouting) return;
        FreeHoleOpenAnim::Hooks hooks;
        // Both counts move together: mOpeningHoles mirrors this controller's share of the UI's
        // touch block, so StopHoleOpening can give back exactly what is still held.
        hooks.changeBlockClickCount = [this](int delta) {
            mOpeningHoles += delta;
            ChangeUIBlockClickCount(delta);
        };
        hooks.playOpenSound = [] {
            Tavol::Framework::Audio::AudioKit::PlaySound(FreeHoleOpenAnim::kOpenSound, kCommonBundle);
        };
        std::erase_if(mHoleOpenings, [](const Engine::Sequence& run) { return !run.IsActive(); });
        mHoleOpenings.push_back(FreeHoleOpenAnim::Play(*mRouting, e.Count, &GetGameObject(), std::move(hooks)));
    }));
}

// Fills the empty hooks first, since the judge's hook and Update call them without a test.
// GameFailBoard then serves as both the state the judgement reads and the board the revive
// clean-up changes.
void GamePlayController::WireFailJudge() {
    if (!mHooks.sendFail)
        mHooks.sendFail = [this](GameFailType type) { mArchitecture->SendCommand(GameFailCommand(type)); };
    if (!mHooks.sendVictory) mHooks.sendVictory = [this] { mArchitecture->SendCommand(GameVictoryCommand()); };

    GameFailBoard::Hooks boardHooks;
    boardHooks.clearAllCord = [this] { mChains->ClearAllCord(); };
    boardHooks.clearAllChain = [this] { mChains->ClearAllChain(); };
    boardHooks.removeBoomNailTimer = [](GameNail& nail) { nail.RemoveBoomNailTimer(); };
    mFailBoard = std::make_unique<GameFailBoard>(*mLogical, *mRouting, *mBoxes, std::move(boardHooks));

    GameFailJudge::Hooks judgeHooks;
    judgeHooks.sendFail = [this](GameFailType type) {
        mLastFail = type;
        mHooks.sendFail(type);
    };
    // A revive that opens holes is not over until they are open: judged
    // before, the row is still full and the paid revive would fail at once.
    std::function<bool()> panelOpen = mHooks.isRevivePanelOpen;
    if (!panelOpen)
        panelOpen = [] { return Tavol::Framework::UIKit::GetPanel(TemplateRes::GAME_REVIVE_PANEL) != nullptr; };
    // While holes are still opening the count is above 0, so the judge's Update keeps waiting
    // though the panel has closed; at 0 the panel alone decides.
    judgeHooks.isRevivePanelOpen = [this, panelOpen] { return mOpeningHoles > 0 || panelOpen(); };
    mFailJudge = std::make_unique<GameFailJudge>(*mArchitecture, *mFailBoard, *mFailBoard, std::move(judgeHooks));
}

// Switches the root canvas to the game camera. Without a canvas, a camera holder in the scene or
// its camera, the canvas keeps its present mode.
void GamePlayController::PointCanvasAtGameCamera() {
    auto* canvas = GetGameObject().GetComponentInParent<Engine::Canvas>();
    if (!canvas) return;
    // Only a holder that is already in the scene: asking the singleton would make an empty one.
    auto* holder = Tavol::Framework::SceneSingletonDetail::FindFirst<CameraController>();
    Engine::Camera* camera = holder ? holder->GameCamera.Get() : nullptr;
    if (!camera) return;
    canvas = canvas->RootCanvas();
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
}

// An eighth of the height the screen shows beyond the design, less the top inset. At scale 1, a
// screen of 720 by 1600 shows 1600 units against 1280, so the offset is 40; an inset of 80 lowers
// it to 30.
float GamePlayController::ScreenFitOffset(float scale, int width, int height, float topInset) {
    if (width <= 0 || height <= 0 || !(scale > 0)) return 0;
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    const float full = kDesignHeight / scale;
    const float shown = ratio > kTallScreenRatio ? kDesignWidth / scale * ratio : full;
    return (shown - full - topInset) * 0.125f;
}

// Boxes go up by the offset and planks down by it, so a tall screen spreads the rows. The two
// limits at the end can only lower the boxes and the free holes.
GamePlayController::RowPlaces GamePlayController::PlaceRows(float scale, int width, int height, float topInset) {
    RowPlaces rows;
    const float offset = ScreenFitOffset(scale, width, height, topInset);
    rows.boxY = kBoxRowY + offset;
    rows.boardY = -offset;
    // Four fifths of the way from the planks to the boxes: compared with no offset, an offset of
    // 40 moves the boxes up 40, the planks down 40 and the free holes up 24.
    rows.freeHoleY = rows.boardY + (rows.boxY - rows.boardY) * 0.8f;
    // No usable screen size: the offset was 0, so the design's own places are returned without the
    // limits, which would divide by width or scale.
    if (width <= 0 || height <= 0 || !(scale > 0)) return rows;
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    const float shown = ratio > kTallScreenRatio ? kDesignWidth / scale * ratio : kDesignHeight / scale;
    // The screen's own shape may not leave the boxes room under the top bar
    // (a notch, a screen of the design's shape at full scale): they come down.
    const float barBottom = shown / 2 - (kTopBarHeight + std::max(topInset, 0.0f)) / scale;
    rows.boxY = std::min(rows.boxY, barBottom - kBoxHalfHeight);
    // Measured from the box row after its own limit, so boxes that came down push the free holes
    // down too.
    rows.freeHoleY = std::min(rows.freeHoleY, rows.boxY - kBoxHalfHeight - kRowGap - BoardTemplates::kHoleRadius);
    return rows;
}

float GamePlayController::FreeHoleSpacing(int count, float visibleWidth) {
    // A single hole has no gap, and count - 1 would divide by zero.
    if (count < 2) return kFreeHoleSpacing;
    // The room is for hole centres, hence one radius off at both ends; five holes share it as four
    // gaps. The clamp keeps the usual spacing as the upper limit, so a short row stays close
    // together.
    const float room = visibleWidth - 2 * kFreeHoleRowMargin - 2 * BoardTemplates::kHoleRadius;
    return std::clamp(room / static_cast<float>(count - 1), 0.0f, kFreeHoleSpacing);
}

void GamePlayController::MatchScreenBoxHoleBoard() {
    Engine::GameObject* boxes = mBoxContainer.Get();
    Engine::GameObject* holes = mFreeHoleContainer.Get();
    Engine::GameObject* layers = mLayerContainer.Get();
    if (!boxes || !holes || !layers) return;
    // The host's scale for the screen as it is now: the rows are placed for it.
    if (auto* safeScale = GetGameObject().GetComponent<GameSafeScale>()) safeScale->Apply();
    auto* platform = Tavol::Common::Platform::Instance();
    const float inset = platform ? platform->GetSafeAreaMaxY() : 0.0f;
    const RowPlaces rows = PlaceRows(GetGameObject().GetTransform().LocalScale().x, Engine::Screen::Width(),
                                     Engine::Screen::Height(), inset);
    boxes->GetTransform().SetLocalPosition({0, rows.boxY, 0});
    layers->GetTransform().SetLocalPosition({0, rows.boardY, 0});
    holes->GetTransform().SetLocalPosition({0, rows.freeHoleY, 0});
}

// Resets what the last level left behind before the board is built: hole openings and their touch
// block, the victory flags, the last fail, the pending judgement and the flight count. Chains are
// made last, once StartGame has set up the level.
void GamePlayController::StartLevel(const GameChildLevelData& level, GameMode mode) {
    if (!mLogical) {
        LogUtils::LogError("GamePlayController: StartLevel before Init; ignored");
        return;
    }
    StopHoleOpening();
    mVictory = false;
    mVictoryToSend = false;
    mLastFail = GameFailType::None;
    ForgetPendingJudgement();
    mFlying = 0;
    // The limit that greys out the extra-hole prop, read afresh for every level.
    mRouting->SetFreeHoleCountMaxLimit(GlobalConfigFunc::instance().GetFreeHoleCountMaxLimit());
    MatchScreenBoxHoleBoard();
    mLogical->StartGame(level, mode);
    mChains->CreateAllChain();
}

// Stops the opening runs and returns the touch block they still hold. With mOpeningHoles at 2 the
// UI count goes down by 2; at 0 nothing is sent.
void GamePlayController::StopHoleOpening() {
    // A copy: killing a run must not touch the list being walked.
    const std::vector<Engine::Sequence> runs = std::move(mHoleOpenings);
    mHoleOpenings.clear();
    for (Engine::Sequence run : runs)
        if (run.IsActive()) run.Kill();
    // The run's own release of the touch block will not come now.
    if (mOpeningHoles > 0) ChangeUIBlockClickCount(-mOpeningHoles);
    mOpeningHoles = 0;
}

// mVictoryToSend is dropped too, so a victory noticed just before the clear is not sent for a
// level that is gone.
void GamePlayController::ClearLevel() {
    if (!mLogical) return;
    StopHoleOpening();
    mLogical->ClearAll();
    ForgetPendingJudgement();
    mFlying = 0;
    mVictoryToSend = false;
}

bool GamePlayController::AnythingMoving() const { return mFlying > 0 || (mBoxes && mBoxes->BoxMoving()); }

// Finds out whether a plank could still change which lower screws are covered. A plank on two or
// more nails is passed over; one on a single nail counts as hanging even when still, and as
// swinging when it moves; one on no nail counts only while it moves.
GamePlayController::PlanksInMotion GamePlayController::PlanksMovingOverScrews() const {
    PlanksInMotion planks;
    if (!mLogical) return planks;
    for (GameBoard* board : mLogical->AllGameBoard()) {
        const int held = board->CurNailCount();
        if (held >= 2) continue;  // held fast
        const Engine::Rigidbody2D* body = board->Body();
        const bool moving = !body || glm::length(body->LinearVelocity()) >= kStillSpeed ||
                            std::abs(body->AngularVelocity()) >= kStillAngularSpeed;
        if (held == 0 && (!moving || planks.falling)) continue;
        // A still plank is skipped once hanging is set, but a moving one is looked at until
        // swinging is set too.
        if (held == 1 && planks.hanging && (!moving || planks.swinging)) continue;
        if (!OverLowerScrews(*board)) continue;
        if (held == 0) {
            planks.falling = true;
        } else {
            planks.hanging = true;
            planks.swinging = planks.swinging || moving;
        }
    }
    return planks;
}

bool GamePlayController::OverLowerScrews(GameBoard& board) const {
    Engine::GameObject* view = board.View();
    const Engine::RectTransform* rect = view->GetRectTransform();
    // The outline's reach from the centre, whatever way the plank has turned.
    const glm::vec2 size = rect ? rect->SizeDelta() : glm::vec2(0.0f);
    // A plank of 300 by 400 has a diagonal of 500 and so reaches 250 plus the screw head's radius.
    // The circle is wider than a long plank's sides, so a screw close beside it counts as well.
    const float reach = 0.5f * std::hypot(size.x, size.y) + kNailHeadRadius;
    const glm::vec3 centre = view->GetTransform().Position();
    for (GameNail* nail : mLogical->AllGameNail()) {
        Engine::GameObject* nailView = nail->CurView();
        if (!nailView || nail->GetGameNailData().layerIndex >= board.GetGameBoardData().belongLayer) continue;
        const glm::vec3 p = nailView->GetTransform().Position();
        if (std::hypot(p.x - centre.x, p.y - centre.y) <= reach) return true;
    }
    return false;
}

// --- Reading a screw

const GameNailData& GamePlayController::NailData(const GameNail& nail) const { return nail.GetGameNailData(); }
GameNailInLevelLocationData GamePlayController::NailLocation(const GameNail& nail) const { return nail.Location(); }
bool GamePlayController::NailCanLeave(const GameNail& nail) const { return nail.CnaBeCollect(true); }
bool GamePlayController::NailIsMoving(const GameNail& nail) const { return nail.IsNailMoving; }
GameMode GamePlayController::CurGameMode() const { return mLogical ? mLogical->CurGameMode() : GameMode::Normal; }

// --- Board bookkeeping

void GamePlayController::RemoveNailFromBoard(GameNail& nail) { mLogical->RemoveNailFromBoard(nail); }

void GamePlayController::AfterNailCollected(GameNail& nail) {
    mLogical->RefreshAllGameBoardNailCount(nail.GetGameNailData().layerIndex);
    mLogical->OnNailCollected(nail);
    mChains->OnCollectNail(nail);
}

void GamePlayController::MarkNailCollected(GameNail& nail) { nail.SetBeenCollected(true); }

void GamePlayController::DisarmHammer() {
    if (mLogical) mLogical->DisarmHammer();
}

void GamePlayController::DestroyNailView(GameNail& nail) {
    if (Engine::GameObject* view = nail.CurView()) {
        view->SetActive(false);
        Engine::Destroy(view);
    }
}

// --- Visible edge

glm::vec3 GamePlayController::RefusalLeanTarget(const GameNail& nail) const {
    // Where the screw would have gone: its first box hole, else the first
    // free hole it could enter, else the world origin.
    if (GameBoxHole* hole = mBoxes->GainFirstCanInsertBoxHole(nail)) {
        for (const auto& box : mBoxes->AllGameBox()) {
            auto& holes = box->AllBoxNailHole();
            for (size_t i = 0; i < holes.size(); ++i) {
                if (&holes[i] != hole) continue;
                if (Engine::GameObject* boxView = box->CurView())
                    if (Engine::GameObject* view = boxView->Find("ctn_view/ctn_nailBox/box_hole_" + std::to_string(i)))
                        return view->GetTransform().Position();
            }
        }
    }
    if (GameFreeHole* free = mRouting->GainFirstCanInsertFreeHole())
        if (Engine::GameObject* view = free->CurView()) return view->GetTransform().Position();
    return glm::vec3(0.0f);
}

// Moves the view to its box hole or free hole; the box wins when both are given. The judgement
// time and the step count are set before the views are checked, so they also hold for a move that
// cannot be shown.
void GamePlayController::StartNailFlight(GameNail& nail, GameNailBox* box, int holeIndex, GameFreeHole* freeHole) {
    Engine::GameObject* view = nail.CurView();
    Engine::GameObject* target = nullptr;
    if (box) {
        if (Engine::GameObject* boxView = box->CurView())
            target = boxView->Find("ctn_view/ctn_nailBox/box_hole_" + std::to_string(holeIndex));
    } else if (freeHole) {
        target = freeHole->CurView();
    }
    // A move changes the board: whatever the looks under a swinging plank found starts over.
    ForgetPendingJudgement();
    // Each new move overwrites the time, so a quick run of taps is judged once, after the last.
    mJudgeAt = Engine::Time::UnscaledTime() + kJudgeDelayFactor * GameNailMove::kMoveSeconds;
    // A move the player's tap started is one step of the level; a screw pulled
    // along, or moving on from a free hole into a box, is none.
    if (nail.BePlayerClicked && !nail.BeenCollected())
        if (auto* level = mArchitecture->GetModel<LevelModel>()) level->SetEffectiveStep(level->GetEffectiveStep() + 1);
    if (!view || !target) {
        // Nothing to fly (a view already gone): land at once so the box still counts it.
        LogUtils::PlatformLogWarning("GamePlayController: a flight without a view or a target lands at once");
        // mFlying has not been raised yet on this path, so there is nothing to take back.
        nail.IsNailMoving = false;
        nail.SetBeenCollected(true);
        if (box) box->OnNailArrived();
        return;
    }
    auto* move = view->GetComponent<GameNailMove>();
    if (!move) move = view->AddComponent<GameNailMove>();
    const int layer = std::clamp(nail.GetGameNailData().layerIndex, 0, kBoardLayerCount - 1);
    // Raised before Begin, so the arrival's decrement finds the flight counted even if it came at
    // once.
    ++mFlying;
    // The flight can outlast the controller or the hole's view, so both are held by handles that
    // turn null; box and nail are a plain pointer and reference, which is why ClearBesideBoard
    // cancels flights before it clears the boxes.
    Engine::Handle<Engine::GameObject> self(&GetGameObject());
    Engine::Handle<Engine::GameObject> hole(target);
    move->Begin(nail, target, [this, self, hole, box, &nail, layer] {
        if (!self.Get()) return;
        --mFlying;
        nail.HideNailSpecialHoleType(hole.Get(), box);
        // Back from the top order to the layer's own, with three orders per layer: layer 4 gets
        // GameStartSortingLayer + 14.
        if (Engine::GameObject* v = nail.CurView())
            if (auto* canvas = v->GetComponent<Engine::Canvas>())
                canvas->SetSortingOrder(BoardPuzzleConst::GameStartSortingLayer + 3 * layer + 2);
        if (box) box->OnNailArrived();
    });
}

void GamePlayController::Vibrate(bool strong) {
    if (strong)
        Tavol::Framework::Kits::VibrateKit::StrongBoom();
    else
        Tavol::Framework::Kits::VibrateKit::WeekBoom();
}

Engine::GameObject* GamePlayController::CreateFreeHoleView() {
    Engine::GameObject* container = mFreeHoleContainer.Get();
    if (!container) return nullptr;
    Engine::GameObject* view = BoardTemplates::CreateHoleView(container);
    view->SetName("free_hole");
    BoardTemplates::DressFreeHoleView(view);
    // The hole ring belongs to planks; a free hole is only a place to land.
    if (Engine::GameObject* ring = view->Find("collider_hole")) ring->SetActive(false);
    LayOutFreeHoles();
    return view;
}

void GamePlayController::DestroyFreeHoleView(GameFreeHole& hole) {
    if (Engine::GameObject* view = hole.CurView()) {
        // Switching it off matters for the layout: the view is still a child until the frame ends,
        // and LayOutFreeHoles counts active children only.
        view->SetActive(false);
        Engine::Destroy(view);
    }
    LayOutFreeHoles();
}

void GamePlayController::LayOutFreeHoles() {
    Engine::GameObject* container = mFreeHoleContainer.Get();
    if (!container) return;
    std::vector<Engine::GameObject*> holes;
    for (size_t i = 0; i < container->ChildCount(); ++i)
        if (Engine::GameObject* c = container->Child(i); c && c->ActiveSelf()) holes.push_back(c);
    const float spacing = FreeHoleSpacing(static_cast<int>(holes.size()), mStage ? mStage->VisibleWidth() : kDesignWidth);
    // Centres the row on 0: five holes at a spacing of 100 would start at -200 and end at 200. The
    // size test keeps an empty row from wrapping the unsigned subtraction.
    const float first = -0.5f * spacing * static_cast<float>(holes.size() > 0 ? holes.size() - 1 : 0);
    for (size_t i = 0; i < holes.size(); ++i)
        holes[i]->GetTransform().SetLocalPosition({first + spacing * static_cast<float>(i), 0, 0});
}

// --- GameBoardOwner

void GamePlayController::BuildBesideBoard(const GameChildLevelData& level) {
    mRouting->Clear();
    for (int i = 0; i < level.freeHoleCount; ++i) mRouting->AddOneFreeHole(true);
    mBoxes->CreateAllGameBox(level.gameNailBoxData);
}

void GamePlayController::ClearBesideBoard() {
    // Flights end here: their screws go with the level, and a view parked
    // in a box or free hole lingers until the end of the frame.
    for (const auto& nail : mLogical->AllLevelNail())
        if (Engine::GameObject* view = nail->CurView())
            if (auto* move = view->GetComponent<GameNailMove>()) move->Cancel();
    // Set to 0 as a whole, since no flight is left to count down; a count above 0 would keep
    // AnythingMoving true and hold up later judgements.
    mFlying = 0;
    mChains->ClearAll();
    mBoxes->ClearAllBox();
    mRouting->Clear();
}

bool GamePlayController::RouteNail(GameNail& nail) { return mRouting->RouteNail(nail); }

void GamePlayController::OnNailMoved(GameNail& nail) {
    // The last screw has left the board: taps stop until the level ends.
    if (mLogical->AllGameNail().empty()) ChangeUIBlockClickCount(1);
    mArchitecture->SendEvent<GameOperationNailSuccessEvent>();
    mLogical->OnGameOperationNailSuccessEvent();
    // Its own canvas with overridden sorting lifts the screw above the planks it flies over; the
    // arrival callback in StartNailFlight sets the order back.
    if (Engine::GameObject* view = nail.CurView(); view && view->GetComponentInParent<Engine::Canvas>()) {
        auto* canvas = view->GetComponent<Engine::Canvas>();
        if (!canvas) canvas = view->AddComponent<Engine::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(kTopSortingOrder);
    }
    if (nail.GetGameNailData().nailExternalType == NailExternalType::Key)
        mArchitecture->SendEvent(GameUnlockNailEvent{&nail});
}

void GamePlayController::RefuseMove(GameNail& nail, std::function<void()> done) {
    GameNailRefuse::Play(nail, RefusalLeanTarget(nail), std::move(done));
}

bool GamePlayController::BoxHasHoleFor(const GameNail& nail) const {
    return mBoxes->HaveAvailableHoleForNail(const_cast<GameNail&>(nail));
}

HoleRoom GamePlayController::Room() const {
    HoleRoom room;
    room.activeBoxEmptyHoles = mBoxes->CurActiveBoxLastEmptyHoleCount();
    room.emptyFreeHoles = static_cast<int>(mRouting->AllGameFreeHole().size()) - mRouting->OccupiedFreeHoleCount();
    return room;
}

void GamePlayController::PlaySound(std::string_view path) {
    if (mHooks.playSound)
        mHooks.playSound(path);
    else
        Tavol::Framework::Audio::AudioKit::PlaySound(std::string(path), kCommonBundle);
}

void GamePlayController::ChangeBlockClickCount(int delta) { ChangeUIBlockClickCount(delta); }

void GamePlayController::SendFail(GameFailType type) {
    mLastFail = type;
    mHooks.sendFail(type);
}

void GamePlayController::OnBoardNotice(BoardNotice notice) {
    switch (notice) {
    case BoardNotice::NailTapped:
        if (auto* level = mArchitecture->GetModel<LevelModel>(); level && level->GetLevelNum() == 1)
            mArchitecture->SendEvent<FirstLevelRefreshTipEvent>();
        break;
    case BoardNotice::NoneBoard:
        mArchitecture->SendEvent<GameNoneBoardEvent>();
        break;
    case BoardNotice::ClickDestroyBoard:
        mArchitecture->SendEvent<GameClickDestroyBoardEvent>();
        break;
    case BoardNotice::ExitUseHammer:
        mArchitecture->SendEvent<ExitUseHammerPropEvent>();
        break;
    }
}

// Gives a pointer into the model, so the caller reads and sets the shared flag itself; null means
// there is no model to hold it.
bool* GamePlayController::SoundCoolDown(SpecialNailSound which) {
    GameDataModel* model = mArchitecture->GetModel<GameDataModel>();
    if (!model) return nullptr;
    switch (which) {
    case SpecialNailSound::IceBreak: return &model->IceBreakSoundCoolDown;
    case SpecialNailSound::ShiftOpen: return &model->ShiftOpenSoundCoolDown;
    case SpecialNailSound::ShiftClose: return &model->ShiftCloseSoundCoolDown;
    }
    return nullptr;
}

// --- Level end

void GamePlayController::OnAllBoxesLeft() {
    // Reports after the first are ignored, so a level sends at most one victory. It goes out from
    // the next Update, not from inside the call that noticed it.
    if (mVictory) return;
    mVictory = true;
    mVictoryToSend = true;
}

void GamePlayController::SetMaxOccupiedHoleCount(int occupied) {
    mArchitecture->SendCommand(SetMaxOccupiedHoleCountCommand(occupied));
}
void GamePlayController::SetGapTimeData() { mArchitecture->SendCommand(SetGapTimeDataCommand()); }
void GamePlayController::UpdateGapTimeData() { mArchitecture->SendCommand(UpdateGapTimeDataCommand()); }

void GamePlayController::Update() {
    if (!mBoxes) return;
    // The victory has the frame to itself: the return keeps the boxes and the judgements from
    // running after the command.
    if (mVictoryToSend) {
        mVictoryToSend = false;
        mHooks.sendVictory();
        return;
    }
    mBoxes->Update();
    mFailJudge->Update();
    if (mJudgeAt >= 0 && Engine::Time::UnscaledTime() >= mJudgeAt) JudgeWhenSettled();
}

// Decides when the board is quiet enough to judge; Update calls it every frame once mJudgeAt has
// passed. An early return leaves mJudgeAt set, so the next frame tries again, and only the last
// lines end the wait. The care is needed because a plank still in motion may yet uncover a screw.
void GamePlayController::JudgeWhenSettled() {
    if (AnythingMoving()) return;  // judged once every flight and box move is over
    const double now = Engine::Time::UnscaledTime();
    const PlanksInMotion planks = PlanksMovingOverScrews();
    // A falling plank is waited for only until kSettleLimitSeconds past mJudgeAt, so one that does
    // not stop cannot hold up the judgement for good.
    if (planks.falling && now < mJudgeAt + kSettleLimitSeconds) return;
    if (planks.hanging) {
        if (now < mNextSwingLook) return;
        mNextSwingLook = now + kSwingLookSeconds;
        // JudgeFail is called directly because it only reads: a look must neither send a fail nor
        // count a rescue. A None clears the loss clock, and the looks go on while the plank hangs
        // there.
        if (JudgeFail(*mFailBoard).type == GameFailType::None) {
            mLossSeenSince = -1;
            return;
        }
        // The clock starts at the first look that finds a loss; every later look has to find one
        // too, for kSwingLossHoldSeconds, before the loss counts.
        if (mLossSeenSince < 0) mLossSeenSince = now;
        if (now - mLossSeenSince < kSwingLossHoldSeconds) return;
    }
    // Cleared first, so that a judgement asked for while the fail is being sent is kept.
    ForgetPendingJudgement();
    if (!mVictory) mFailJudge->OnBoardAtRest();
}

void GamePlayController::ForgetPendingJudgement() {
    mJudgeAt = -1;
    mLossSeenSince = -1;
    // With 0 the first look after a reset is not delayed, while -1 above marks the other two times
    // as unset.
    mNextSwingLook = 0;
}

void GamePlayController::OnDestroy() {
    // The handlers capture this and use the members taken down below, so the subscriptions go
    // first.
    mHandles.clear();
    StopHoleOpening();
    mFailJudge.reset();
    if (mLogical) {
        mLogical->ClearAll();
        mLogical->SetOwner(nullptr);
    }
    if (mChains) mChains->ClearAll();
}

}  // namespace Tavol::Common
