#pragma once
// The board as the fail judgement and the revive clean-up see it: the fail
// types, the state of one uncollected screw, and the two interfaces the
// judge reads and cleans the board through (IFailBoardState, IReviveBoard).
// The judge itself lives with the level flow (puzzle/flow/game_fail_judge.h);
// the board implements these in GameFailBoard.
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/board/level_data.h"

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

}  // namespace Tavol::Common
