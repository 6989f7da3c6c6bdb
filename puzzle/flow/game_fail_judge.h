#pragma once
// Fail judgement and the revive clean-up of a running level.
//
// A level is lost when the board can no longer move forward: every free hole
// is taken and the boxes cannot use any of them, or every screw the player
// could tap is held by a special rule (ice, a closed shift, a chain, a rope to
// a covered screw). The judgement reads the board through IFailBoardState, so
// it is a pure function of what the board shows; GameFailJudge adds what a
// judgement does around it (the last-moment rescue counters, sending the fail
// on, waiting for the revive panel to close) and the clean-up after a paid
// revive, which works on the board through IReviveBoard.
//
// Frame loop only. The judge borrows the architecture and the board; the
// board owner keeps both alive while the judge is registered.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/architecture.h"
#include "framework/type_event_system.h"
#include "puzzle/board/fail_board_state.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common {

struct FailJudgement {
    GameFailType type = GameFailType::None;
    // The holes were full but a new box can take a parked screw.
    bool lastMomentRescue = false;
};

// The judgement itself. Later rules replace earlier ones, so Frozen wins over
// Connected over Shift over Chained over the no-free-hole types. Full free
// holes are no loss while a screw on the board can still go into a box.
FailJudgement JudgeFail(const IFailBoardState& board);

void ClearAllFrozenNailState(IReviveBoard& board);
void ClearAllConnectedNailState(IReviveBoard& board);
void ClearAllShiftNailState(IReviveBoard& board);
void ClearAllChainedNailState(IReviveBoard& board);
void ClearAllBoomNailState(IReviveBoard& board);

// Runs the judgement on the board when it comes to rest and after revives,
// and the clean-up of each revive event.
class GameFailJudge {
public:
    struct Hooks {
        // Sends the fail command with the type found.
        std::function<void(GameFailType)> sendFail;
        // Whether the revive panel is open; defaults to the UI kit's lookup.
        std::function<bool()> isRevivePanelOpen;
        // Sets the analytics user property "extremeHandlingStart" once; defaults to the SDK.
        std::function<void()> extremeHandlingStartUserSetOnce;
        // The free holes a no-free-hole revive adds; defaults to the global "refill_add_hole".
        std::function<int()> refillAddHole;
    };

    GameFailJudge(Tavol::Framework::IArchitecture& architecture, IFailBoardState& state, IReviveBoard& board,
                  Hooks hooks = {});
    ~GameFailJudge();
    GameFailJudge(const GameFailJudge&) = delete;
    GameFailJudge& operator=(const GameFailJudge&) = delete;

    // Judges now; sends the fail when there is one. Answers the type found.
    GameFailType JudgeGameIsOrNotFail();
    // The board has come to rest after the latest move: judges unless the
    // level is already won.
    void OnBoardAtRest();
    // Judges at once when the revive panel is closed, else once it has closed
    // (Update checks every frame).
    void JudgeGameIsOrNotFailWithTask();
    // The frame step of the waiting judgement.
    void Update();
    bool IsWaitingForRevivePanel() const { return mWaiting; }

    void OnCheckGameFailEvent() { JudgeGameIsOrNotFailWithTask(); }
    void OnReviveNoFreeNailFailEvent();

private:
    Tavol::Framework::IArchitecture& mArchitecture;
    IFailBoardState& mState;
    IReviveBoard& mBoard;
    Hooks mHooks;
    bool mWaiting = false;
    std::vector<Tavol::Framework::UnRegisterHandle> mHandles;
};

}  // namespace Tavol::Common
