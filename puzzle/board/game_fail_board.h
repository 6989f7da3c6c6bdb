#pragma once
// The running board as the fail judgement and the revive clean-up see it:
// the screws of the puzzle controller's board list that are not collected,
// the free-hole row of the tap routing and the active boxes. Ropes, chains
// and bomb timers belong to the chain controller and the screws; the board
// host points the hooks at them (left empty they do nothing).
//
// Borrows the controller, the routing and the boxes; the board host that owns
// them keeps this object no longer than they live.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "puzzle/board/fail_board_state.h"

namespace Tavol::Common {

class GameBoxController;
class GameLogicalController;
class GameNail;
class GameNailRouting;

class GameFailBoard final : public IFailBoardState, public IReviveBoard {
public:
    struct Hooks {
        std::function<void()> clearAllCord;
        std::function<void()> clearAllChain;
        std::function<void(GameNail&)> removeBoomNailTimer;
    };

    GameFailBoard(GameLogicalController& controller, GameNailRouting& routing, GameBoxController& boxes,
                  Hooks hooks = {});
    ~GameFailBoard() override;

    // --- IFailBoardState
    std::vector<FailNailState> UncollectedNails() const override;
    bool IsAllFreeHoleFullFill() const override;
    bool CurActiveBoxIsFull() const override;
    bool CurActiveBoxIsEmpty() const override;
    bool CheckFreeHoleNailHaveSameColorInCurBox() const override;
    int FreeHoleCount() const override;
    bool AnyBoardNailFitsActiveBox() const override;

    // --- IReviveBoard
    std::vector<IReviveNail*> UncollectedReviveNails() override;
    void ClearAllCord() override;
    void ClearAllChain() override;
    void RemoveBoomNailTimer(IReviveNail& nail) override;

private:
    class NailHandle;

    GameLogicalController& mController;
    GameNailRouting& mRouting;
    GameBoxController& mBoxes;
    Hooks mHooks;
    // Wrappers handed out by the last UncollectedReviveNails.
    std::vector<std::unique_ptr<NailHandle>> mHandles;
};

}  // namespace Tavol::Common
