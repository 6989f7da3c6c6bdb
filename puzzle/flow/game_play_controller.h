#pragma once
// GamePlayController: one running level as a whole. It is the component on
// the board host's root and the board's owner (GameBoardOwner): it joins the
// board (GameLogicalController: planks and screws) with the box queue
// (GameBoxController), the tap routing and the free-hole row
// (GameNailRouting). A tap goes one way, by direct calls: the screw's tap
// handler asks RouteNail, the routing asks the box queue once and the booked
// screw starts its flight; GameClickNailEvent, GameCollectNailEvent and
// GameOperationNailSuccessEvent still go out on the architecture's bus for
// whoever listens. A full box (GameFullFillNailBoxEvent) reaches the box
// queue over the bus, and StartGameEvent / GameClearEvent build and clear the
// level.
//
// Object tree under the root (a RectTransform, board origin at its centre):
//   ctn_commonTouchLayer  catches the taps that hit no screw or plank (they
//                      disarm the hammer); shown only while a level is built
//   ctn_allGameLayer   the ten layers of planks and screws
//   ctn_boxes          the box row, kBoxRowY above the board's origin
//   ctn_freeHoles      the free-hole row, four fifths of the way up to the boxes
//   wall               the catcher kWallY below it
//
// A screw given a hole flies there (GameNailMove) and, landing in a box,
// counts into it. Every flight restarts the move timer; 1.2 x the move time
// after the last flight started, once nothing moves, the fail judge looks at
// the board (GameFailJudge over GameFailBoard) and a loss goes on as
// GameFailCommand. A plank in motion over the screws makes what it passes
// look covered for a moment, and a move still open look like a loss. One
// falling away is waited for, at most kSettleLimitSeconds beyond the move's
// timer. One hanging on its last screw may swing for long, stands still for
// a moment at each end of a swing and creeps on below any speed that could
// call it still, so what it covers can change at any time and no single look
// decides: while one hangs over the screws below it the board is looked at
// every kSwingLookSeconds until the next move, and a loss counts once every
// look has found it for kSwingLossHoldSeconds; a look that finds a move open
// starts that over. So a board where the player has no move left is lost within two
// seconds of the last move, swinging planks or not. The judge also hears
// CheckGameFailEvent and the revive events. Once the last box has left, GameVictoryCommand is sent on the next
// frame (it clears the board, which must not happen inside the box queue's
// own step).
//
// The prop events: UseToolBoxPropEvent adds an active box, UseAddHolePropEvent
// opens free holes one after another. The chains and ropes of a level belong
// to the GameChainController made here.
//
// At each level start the three containers are placed for the screen's shape
// (PlaceRows): on screens taller than 16:9 the boxes move up and the board
// down (ScreenFitOffset), a top inset (a notch) pulls both the other way, the
// box row always stays under the playing screen's top bar and the free-hole
// row under the boxes. The host itself is drawn at GameSafeScale's scale for
// the screen's aspect.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "puzzle/board/game_board_owner.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/flow/game_box_stage_view.h"
#include "puzzle/flow/game_fail_judge.h"
#include "puzzle/board/game_nail_routing.h"
#include "puzzle/board/level_data.h"
#include "puzzle/board/puzzle_board_host.h"

namespace Tavol::Common {

class GameBoard;
class GameChainController;
class GameFailBoard;
class GameLogicalController;
struct StartGameEvent;

class GamePlayController : public Engine::Component,
                           public PuzzleBoardHost,
                           public FreeHoleStatistics,
                           public GameBoardOwner {
public:
    static constexpr float kBoxRowY = 500;
    static constexpr float kFreeHoleRowY = 0.8f * kBoxRowY;
    // Canvas units kept for the playing screen's top bar under the screen's
    // top (or under its safe inset), and half the height of a box.
    static constexpr float kTopBarHeight = 140;
    static constexpr float kBoxHalfHeight = 75;
    // Between the boxes' lower edge and the free holes.
    static constexpr float kRowGap = 14;
    static constexpr float kFreeHoleSpacing = 90;
    static constexpr float kFreeHoleRowMargin = 12;  // at each side of the screen
    static constexpr float kWallY = -1000;
    static constexpr float kTouchLayerSize = 4000;  // square, centred on the board
    static constexpr float kJudgeDelayFactor = 1.2f;  // of the move time
    static constexpr double kSettleLimitSeconds = 3.0;
    static constexpr double kSwingLookSeconds = 0.1;
    static constexpr double kSwingLossHoldSeconds = 1.0;
    // Below these a plank counts as still (units per second, degrees per second).
    static constexpr float kStillSpeed = 0.05f;
    static constexpr float kStillAngularSpeed = 2.0f;
    static constexpr const char* kAddBoxSound = "common/sound/add_box.mp3";

    // What leaves the board towards the level flow; each defaults to the
    // command it names. Set before Init (tests record them instead).
    struct Hooks {
        std::function<void(GameFailType)> sendFail;  // GameFailCommand
        std::function<void()> sendVictory;           // GameVictoryCommand
        // Whether the revive panel is open; defaults to the UI kit's lookup.
        std::function<bool()> isRevivePanelOpen;
        // The board's sounds (paths in "common.ab"); defaults to the audio kit.
        std::function<void(std::string_view path)> playSound;
    };
    void SetHooks(Hooks hooks) { mHooks = std::move(hooks); }

    // How far the boxes move up (and the board down) for a screen of
    // width x height pixels with topInset pixels kept clear at the top, the
    // host drawn at scale. 0 for a 720 x 1280 screen without inset; an empty
    // screen or scale gives 0.
    static float ScreenFitOffset(float scale, int width, int height, float topInset);
    // The heights of the three rows in the host's units for such a screen,
    // the top inset in canvas units as the playing screen's top bar moves
    // down by it.
    struct RowPlaces {
        float boxY = kBoxRowY;
        float freeHoleY = kFreeHoleRowY;
        float boardY = 0;
    };
    static RowPlaces PlaceRows(float scale, int width, int height, float topInset);
    // The distance between free-hole centres for `count` holes in a visible
    // row `visibleWidth` wide: kFreeHoleSpacing, or less when they would not
    // fit between the margins.
    static float FreeHoleSpacing(int count, float visibleWidth);

    GamePlayController();
    ~GamePlayController() override;

    // Builds the containers and the parts under this component's object and
    // registers the handlers on the architecture, which must outlive this.
    void Init(Tavol::Framework::IArchitecture& architecture);

    // --- Level
    // Clears what runs and builds the level; the record is borrowed and must
    // outlive the level.
    void StartLevel(const GameChildLevelData& level, GameMode mode = GameMode::Normal);
    void ClearLevel();
    bool IsVictory() const { return mVictory; }
    // The last fail type the judge sent this level (None while none was).
    GameFailType LastFailType() const { return mLastFail; }
    bool IsFreeHolesFullFail() const {
        return mLastFail == GameFailType::NoFreeHoleFail ||
               mLastFail == GameFailType::NoFreeHoleFailAndBeyondMaxHoleCount;
    }
    // A screw is in flight or a box moves.
    bool AnythingMoving() const;
    // Planks not held fast standing over a screw of a lower layer: what they
    // cover now may be uncovered a moment later.
    struct PlanksInMotion {
        bool falling = false;   // lost its last screw, on its way to the wall
        bool hanging = false;   // hangs on its last screw, swinging or still
        bool swinging = false;  // one of those is moving now
    };
    PlanksInMotion PlanksMovingOverScrews() const;
    bool PlankMovingOverScrews() const {
        const PlanksInMotion planks = PlanksMovingOverScrews();
        return planks.falling || planks.swinging;
    }

    // --- Parts
    GameLogicalController& Logical() const { return *mLogical; }
    GameBoxController& Boxes() const { return *mBoxes; }
    GameNailRouting& Routing() const { return *mRouting; }
    GameFailJudge& FailJudge() const { return *mFailJudge; }
    GameChainController& Chains() const { return *mChains; }

    // --- PuzzleBoardHost
    const GameNailData& NailData(const GameNail& nail) const override;
    GameNailInLevelLocationData NailLocation(const GameNail& nail) const override;
    bool NailCanLeave(const GameNail& nail) const override;
    bool NailIsMoving(const GameNail& nail) const override;
    GameMode CurGameMode() const override;
    void RemoveNailFromBoard(GameNail& nail) override;
    void AfterNailCollected(GameNail& nail) override;
    void MarkNailCollected(GameNail& nail) override;
    void DestroyNailView(GameNail& nail) override;
    void DisarmHammer() override;
    void StartNailFlight(GameNail& nail, GameNailBox* box, int holeIndex, GameFreeHole* freeHole) override;
    void Vibrate(bool strong) override;
    Engine::GameObject* CreateFreeHoleView() override;
    void DestroyFreeHoleView(GameFreeHole& hole) override;
    void OnAllBoxesLeft() override;

    // --- FreeHoleStatistics: into the level model for the level-end report
    // (SetMaxOccupiedHoleCountCommand, SetGapTimeDataCommand, UpdateGapTimeDataCommand)
    void SetMaxOccupiedHoleCount(int occupied) override;
    void SetGapTimeData() override;
    void UpdateGapTimeData() override;

    // --- GameBoardOwner
    void BuildBesideBoard(const GameChildLevelData& level) override;
    void ClearBesideBoard() override;
    bool RouteNail(GameNail& nail) override;
    void OnNailMoved(GameNail& nail) override;
    void RefuseMove(GameNail& nail, std::function<void()> done) override;
    bool BoxHasHoleFor(const GameNail& nail) const override;
    HoleRoom Room() const override;
    void PlaySound(std::string_view path) override;
    void ChangeBlockClickCount(int delta) override;
    void SendFail(GameFailType type) override;
    void OnBoardNotice(BoardNotice notice) override;
    bool* SoundCoolDown(SpecialNailSound which) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    glm::vec3 RefusalLeanTarget(const GameNail& nail) const;
    void WireFailJudge();
    void PointCanvasAtGameCamera();
    void MatchScreenBoxHoleBoard();
    void StopHoleOpening();
    void LayOutFreeHoles();
    // The pending judgement, once the board has settled enough (Update).
    void JudgeWhenSettled();
    bool OverLowerScrews(GameBoard& board) const;
    void ForgetPendingJudgement();

    Tavol::Framework::IArchitecture* mArchitecture = nullptr;
    Hooks mHooks;
    GameLogicalController* mLogical = nullptr;
    Engine::Handle<Engine::GameObject> mLayerContainer;
    Engine::Handle<Engine::GameObject> mBoxContainer;
    Engine::Handle<Engine::GameObject> mFreeHoleContainer;
    std::unique_ptr<GameBoxStageView> mStage;
    std::unique_ptr<GameBoxController> mBoxes;
    std::unique_ptr<GameNailRouting> mRouting;
    std::unique_ptr<GameChainController> mChains;
    std::unique_ptr<GameFailBoard> mFailBoard;
    std::unique_ptr<GameFailJudge> mFailJudge;
    std::vector<Tavol::Framework::UnRegisterHandle> mHandles;
    int mFlying = 0;
    double mJudgeAt = -1;  // unscaled time of the pending judgement, -1 none
    // Under a swinging plank: when the looks began to find a loss (-1: the
    // last one found none), and when the next look is due.
    double mLossSeenSince = -1;
    double mNextSwingLook = 0;
    bool mVictory = false;
    bool mVictoryToSend = false;  // sent on the next frame
    // Free holes being opened (the prop or a revive): the touch block raised
    // for them, and the run, which ends with the level.
    int mOpeningHoles = 0;
    std::vector<Engine::Sequence> mHoleOpenings;
    GameFailType mLastFail = GameFailType::None;
};

}  // namespace Tavol::Common
