/*
 * Answers fail judgement and revive from the live board: each question reads the controller's
 * screw list, the routing or the boxes at the moment it is asked. Screws leave here in two forms.
 * UncollectedNails gives value copies for judging, while UncollectedReviveNails gives wrappers
 * whose setters write through to the real screws. Those wrappers belong to this object and are
 * replaced at the next such call.
 */
#include "puzzle/board/game_fail_board.h"

#include <string>

#include "engine/scene/game_object.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/game_nail_routing.h"

namespace Tavol::Common {

// Holds a plain reference, so a handle may be used only while its GameNail lives.
class GameFailBoard::NailHandle final : public IReviveNail {
public:
    explicit NailHandle(GameNail& nail) : mNail(nail) {}
    GameNail& Nail() const { return mNail; }

    NailExternalType Kind() const override { return mNail.GetGameNailData().nailExternalType; }
    void SetFrozenLevel(int level) override { mNail.SetFrozenLevel(level); }
    void SetAbnormalStateEnable(bool enable) override { mNail.IsAbnormalStateEnable = enable; }
    void ClearBindNails() override { mNail.ClearBindNails(); }
    void HideExternalMark(std::string_view markName) override {
        Engine::GameObject* view = mNail.CurView();
        if (!view) return;
        // The mark is looked up directly under "ctn_view". A screw without that mark is left as it
        // is.
        if (Engine::GameObject* mark = view->Find("ctn_view/" + std::string(markName))) mark->SetActive(false);
    }

private:
    GameNail& mNail;
};

GameFailBoard::GameFailBoard(GameLogicalController& controller, GameNailRouting& routing, GameBoxController& boxes,
                             Hooks hooks)
    : mController(controller), mRouting(routing), mBoxes(boxes), mHooks(std::move(hooks)) {}

// Defined here because destroying mHandles needs the complete NailHandle type, which the header
// only declares.
GameFailBoard::~GameFailBoard() = default;

std::vector<FailNailState> GameFailBoard::UncollectedNails() const {
    std::vector<FailNailState> out;
    for (GameNail* nail : mController.AllGameNail()) {
        if (!nail || nail->BeenCollected()) continue;
        FailNailState s;
        s.nailId = nail->GetGameNailData().nailId;
        s.kind = nail->GetGameNailData().nailExternalType;
        s.covered = nail->IsNailCovered();
        s.bindNails = nail->BindNails();
        s.shiftOpen = nail->ShiftOpenState();
        s.frozenLevel = nail->FrozenLevel();
        s.abnormalStateEnable = nail->IsAbnormalStateEnable;
        out.push_back(std::move(s));
    }
    return out;
}

bool GameFailBoard::IsAllFreeHoleFullFill() const { return mRouting.IsAllFreeHoleFullFill(); }
bool GameFailBoard::CurActiveBoxIsFull() const { return mBoxes.CurActiveBoxIsFull(); }
bool GameFailBoard::CurActiveBoxIsEmpty() const { return mBoxes.CurActiveBoxIsEmpty(); }
bool GameFailBoard::CheckFreeHoleNailHaveSameColorInCurBox() const {
    return mBoxes.CheckFreeHoleNailHaveSameColorInCurBox();
}
// Walks a copy of the board list, so a change to the list during one of the calls cannot break the
// loop.
bool GameFailBoard::AnyBoardNailFitsActiveBox() const {
    // Only a tap that would really move counts: a locked Lock screw, or a
    // roped one whose partners cannot go along, is refused however well it
    // fits. A Lock screw whose key is on its way (chosen, not yet open) opens
    // within the second, so it counts.
    for (GameNail* nail : std::vector<GameNail*>(mController.AllGameNail())) {
        if (!nail || nail->BeenCollected() || !nail->CnaBeCollect(true)) continue;
        // A locked screw is skipped only while IsLockNailCanBeToDic is still true; once that flag
        // is false, the screw goes on to the box test even though it is still locked.
        if (nail->GetGameNailData().nailExternalType == NailExternalType::Lock && nail->IsNailLocked &&
            nail->IsLockNailCanBeToDic)
            continue;
        if (mBoxes.GainFirstCanInsertBoxHole(*nail) && nail->FollowersCanGoAlong()) return true;
    }
    return false;
}

int GameFailBoard::FreeHoleCount() const { return static_cast<int>(mRouting.AllGameFreeHole().size()); }

std::vector<IReviveNail*> GameFailBoard::UncollectedReviveNails() {
    // Frees the previous wrappers, so pointers from an earlier call dangle from here on.
    mHandles.clear();
    std::vector<IReviveNail*> out;
    for (GameNail* nail : mController.AllGameNail()) {
        if (!nail || nail->BeenCollected()) continue;
        // Each wrapper has its own heap block, so the raw pointers in the result stay valid while
        // mHandles grows.
        mHandles.push_back(std::make_unique<NailHandle>(*nail));
        out.push_back(mHandles.back().get());
    }
    return out;
}

void GameFailBoard::ClearAllCord() {
    // Calling an empty std::function throws, hence the test before each hook.
    if (mHooks.clearAllCord) mHooks.clearAllCord();
}
void GameFailBoard::ClearAllChain() {
    if (mHooks.clearAllChain) mHooks.clearAllChain();
}
void GameFailBoard::RemoveBoomNailTimer(IReviveNail& nail) {
    // The unchecked cast requires a handle that came from UncollectedReviveNails; another
    // IReviveNail implementation must not be passed in.
    if (mHooks.removeBoomNailTimer) mHooks.removeBoomNailTimer(static_cast<NailHandle&>(nail).Nail());
}

}  // namespace Tavol::Common
