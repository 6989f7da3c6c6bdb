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
#include "puzzle/level_data.h"

namespace Tavol::Common {

enum class GameFailType : int {
    None = 0,
    NoFreeHoleFail = 1,
    FrozenNailFail = 2,
    ConnectedNailFail = 3,
    ShiftNailFail = 4,
    ChainedNailFail = 5,
    NoFreeHoleFailAndBeyondMaxHoleCount = 6,  // no revive
    NoEnoughCoinToRevive = 7,
    TimeOutFail = 8,
    NailBoomFail = 9,
};

// A free-hole row this long gets the no-revive fail type (a fixed 8, not the
// configured free-hole limit).
inline constexpr int kNoReviveFreeHoleRowCount = 8;

// One screw of the board list that has not been collected, as the judgement sees it.
struct FailNailState {
    std::string nailId;
    NailExternalType kind = NailExternalType::None;
    bool covered = false;
    std::vector<std::string> bindNails;  // ids of the screws still tied to this one
    bool shiftOpen = false;
    int frozenLevel = 0;
    bool abnormalStateEnable = true;  // the special kind is in force
};

// What the judgement reads of the board.
class IFailBoardState {
public:
    virtual ~IFailBoardState() = default;
    // The screws of the board list that are not collected.
    virtual std::vector<FailNailState> UncollectedNails() const = 0;
    // Every free hole holds a booked screw (also true with no free hole).
    virtual bool IsAllFreeHoleFullFill() const = 0;
    // Every active box is full: the boxes are about to leave.
    virtual bool CurActiveBoxIsFull() const = 0;
    // No active box holds an arrived screw yet.
    virtual bool CurActiveBoxIsEmpty() const = 0;
    // A screw parked in a free hole matches a hole of an active box.
    virtual bool CheckFreeHoleNailHaveSameColorInCurBox() const = 0;
    // Free holes in the row.
    virtual int FreeHoleCount() const = 0;
    // A screw on the board would move if tapped now (it may leave, it is not
    // a locked Lock, its rope partners can go along) and fits an empty hole of
    // an active box: the player still has a move, whatever the free holes hold.
    virtual bool AnyBoardNailFitsActiveBox() const { return false; }
};

struct FailJudgement {
    GameFailType type = GameFailType::None;
    // The holes were full but a new box can take a parked screw.
    bool lastMomentRescue = false;
};

// The judgement itself. Later rules replace earlier ones, so Frozen wins over
// Connected over Shift over Chained over the no-free-hole types. Full free
// holes are no loss while a screw on the board can still go into a box.
FailJudgement JudgeFail(const IFailBoardState& board);

// One uncollected screw, as the revive clean-up changes it. Only run-time
// state changes; the screw keeps its kind in its level record.
class IReviveNail {
public:
    virtual ~IReviveNail() = default;
    virtual NailExternalType Kind() const = 0;
    virtual void SetFrozenLevel(int level) = 0;
    virtual void SetAbnormalStateEnable(bool enable) = 0;
    virtual void ClearBindNails() = 0;
    // Hides the mark child of "ctn_view" ("ctn_externalFrozen" ...).
    virtual void HideExternalMark(std::string_view markName) = 0;
};

class IReviveBoard {
public:
    virtual ~IReviveBoard() = default;
    // The screws of the board list that are not collected.
    virtual std::vector<IReviveNail*> UncollectedReviveNails() = 0;
    virtual void ClearAllCord() = 0;
    virtual void ClearAllChain() = 0;
    virtual void RemoveBoomNailTimer(IReviveNail& nail) = 0;
};

// Mark names under a screw's "ctn_view".
inline constexpr std::string_view kFrozenMark = "ctn_externalFrozen";
inline constexpr std::string_view kConnectedMark = "ctn_externalConnected";
inline constexpr std::string_view kShiftMark = "ctn_externalShift";
inline constexpr std::string_view kChainedMark = "ctn_externalChained";
inline constexpr std::string_view kBoomMark = "ctn_externalBoom";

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
