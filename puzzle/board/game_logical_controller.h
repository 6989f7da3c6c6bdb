#pragma once
// GameLogicalController: the puzzle's spine on the board host. It turns a
// level record into a board of ten layers (planks, their holes and screws,
// and the screws standing under all planks) and tears it down again. It owns
// every GameNail of the level and the lists of what is still in play: the
// screws on the board (a screw leaves when a hole is booked for it) and the
// planks still present.
//
// Layer i (0 bottom .. 9 top) is "ctn_gameLayer_<i>" at local z = -2i, with
// the plank, rope-and-chain and screw containers "ctn_boardLayer_<i>",
// "ctn_cordLayer_<i>" and "ctn_nailLayer_<i>" drawn with orders 100 + 3i,
// 101 + 3i and 102 + 3i when the board stands under a canvas. A screw stands
// 1 unit in front of its layer.
//
// The boxes, the free holes and the tap routing live beside the board; the
// controller reaches them only through GameBoardHooks, so each side is built
// and tested on its own. A hook left empty does nothing (a query hook answers
// false or 0).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/subscription.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common {

class GameBoard;
class GameNail;
enum class GameFailType : int;
struct ExitUseHammerPropEvent;
struct GameUnlockNailEvent;
struct UseHammerPropEvent;

// The three sound gates of the special screws (each true while its sound may play).
enum class SpecialNailSound { IceBreak, ShiftOpen, ShiftClose };

struct GameBoardHooks {
    // --- Tap routing and holes
    // A tap that may move the screw (GameClickNailEvent): book a hole for it
    // and start its move; the booking takes it off the board (TakeNailFromBoard).
    std::function<void(GameNail&)> clickNail;
    // A free hole that is empty or holds the screw, or a matching empty box hole.
    std::function<bool(const GameNail&)> haveAvailableHoleForNail;
    // The box side of the group test: a matching empty box hole now.
    std::function<bool(const GameNail&)> boxHaveAvailableHoleForNail;
    std::function<int()> activeBoxEmptyHoleCount;
    std::function<int()> emptyFreeHoleCount;
    // --- After a tap that counts as a move, in this order
    std::function<void()> raiseClickBlock;  // the board has no screw left
    std::function<void(GameNail&)> operationNailSuccess;  // GameOperationNailSuccessEvent
    std::function<void(GameNail&)> pickNailDisplayLayerTop;
    std::function<void(GameNail&)> unlockNail;  // a Key screw moved: GameUnlockNailEvent
    // --- Refusals and feedback
    // A partner group that cannot move: the refusal animation; `done` runs
    // when it has played out (not when the screw's view goes first, which
    // only a level's clear does). Left empty, the refusal ends at once.
    std::function<void(GameNail&, std::function<void()> done)> refuseMove;
    std::function<void(std::string_view path)> playSound;
    std::function<int()> levelNum;              // the level number being played
    std::function<void()> firstLevelRefreshTip; // every tap in level 1: FirstLevelRefreshTipEvent
    // --- Board state
    std::function<void()> noneBoard;  // the wall took the last plank: GameNoneBoardEvent
    // --- The parts beside the board, at their places in the build and the clear
    std::function<void(const GameChildLevelData&)> buildFreeHoles;
    std::function<void(const GameChildLevelData&)> buildBoxes;
    std::function<void()> clearBesideBoard;
    // --- Special screws and the hammer
    // A bomb went off: GameFailCommand with NailBoomFail.
    std::function<void(GameFailType)> sendFail;
    // The gate kept by the game's data model; without one (nullptr) the
    // controller keeps its own.
    std::function<bool*(SpecialNailSound)> soundCoolDown;
    // The armed hammer broke a plank: GameClickDestroyBoardEvent.
    std::function<void()> clickDestroyBoard;
    // UIRoot's click-block counter (+1 when the hammer starts, -1 when it ends).
    std::function<void(int delta)> changeBlockClickCount;
    // A tap that hit no screw or plank: ExitUseHammerPropEvent.
    std::function<void()> exitUseHammer;
};

class GameLogicalController : public Engine::Component {
public:
    static constexpr int kLayerCount = kBoardLayerCount;

    GameBoardHooks hooks;

    // --- Set-up (the board host)
    // The container the ten layers are built under.
    void SetGameLayerRoot(Engine::GameObject* root) { mAllGameLayerRoot = root; }
    Engine::GameObject* GameLayerRoot() const { return mAllGameLayerRoot.Get(); }
    // The touch catcher under the board (an object with a raycast graphic): a
    // tap that hits no screw or plank lands there. Each build binds it and
    // shows it; the clear hides it, so it never catches taps between levels.
    void SetCommonTouchLayer(Engine::GameObject* touchLayer) { ctn_commonTouchLayer = touchLayer; }
    Engine::GameObject* CommonTouchLayer() const { return ctn_commonTouchLayer.Get(); }
    // Alpha of the plank images, 0..1 (the global plank transparency).
    void SetBoardTransparency(float alpha) { mBoardTransparency = alpha; }
    float BoardTransparency() const { return mBoardTransparency; }

    // --- Building and clearing
    // Clears whatever is built, then builds the level. The record is borrowed
    // and must outlive the level.
    void StartGame(const GameChildLevelData& levelData, GameMode gameMode);
    void ClearAll();

    // Recounts the screws holding the planks of one layer (-1: every plank).
    void RefreshAllGameBoardNailCount(int layer);
    // A plank hands over each screw it creates.
    void RecordOneBoardNail(std::unique_ptr<GameNail> nail);
    // Takes the screw out of the list of screws on the board (a hole was
    // booked for it). False when it was not on the board.
    bool RemoveNailFromBoard(GameNail& nail);
    // RemoveNailFromBoard, then the planks of the screw's layer are recounted.
    bool TakeNailFromBoard(GameNail& nail);
    // The wall or the hammer removed a plank; false when it was not listed.
    bool RemoveBoard(GameBoard& board);

    // --- Queries
    const GameChildLevelData* LevelData() const { return mLevelData; }
    const std::vector<GameNail*>& AllGameNail() const { return mAllGameNail; }
    const std::vector<GameBoard*>& AllGameBoard() const { return mAllGameBoard; }
    // Every screw of the level, collected or not, in build order.
    const std::vector<std::unique_ptr<GameNail>>& AllLevelNail() const { return mAllLevelNail; }
    GameMode CurGameMode() const { return mGameMode; }
    void SetGameMode(GameMode mode) { mGameMode = mode; }
    GameNail* GetNailByNailId(std::string_view nailId) const;
    // Containers of a layer; nullptr outside 0..9 or before a build.
    Engine::GameObject* GetGameLayerByOrder(int layer) const;
    Engine::GameObject* GetGameBoardLayerByOrder(int layer) const;
    Engine::GameObject* GetGameCordLayerByOrder(int layer) const;
    Engine::GameObject* GetGameNailLayerByOrder(int layer) const;

    // --- Hammer and keys (hammer_board_break.cpp, key_lock_flight.cpp)
    // UseHammerPropEvent: the next plank tap breaks that plank.
    void OnUseHammerPropEvent(const UseHammerPropEvent& e);
    // ExitUseHammerPropEvent: the exit button, any screw tap, the touch layer.
    void OnExitUseHammerPropEvent(const ExitUseHammerPropEvent& e);
    void ArmHammer();
    void DisarmHammer();
    bool IsHammerArmed() const { return mClickDestroyBoardState; }
    // A tapped plank: with the hammer armed it breaks (a routine on the plank);
    // otherwise nothing. The tap point is in world space (the plank's centre
    // when not given).
    void OnClickBoard(GameBoard& board);
    void OnClickBoard(GameBoard& board, glm::vec3 tapPoint);
    // GameUnlockNailEvent: the Key screw's key flies to a Lock screw.
    void OnGameUnlockNailEvent(const GameUnlockNailEvent& e);
    // A tap on the touch catcher: the hammer is disarmed and exitUseHammer
    // runs, armed or not.
    void OnClickCommonTouchLayer();

    // --- Special screws (game_nail.cpp)
    // GameOperationNailSuccessEvent: every screw on the board takes its per-move step.
    void OnGameOperationNailSuccessEvent();
    // A screw was given a hole: every screw on the board reacts (ropes pull, chains drop).
    void OnNailCollected(GameNail& collected);
    // The gate in the model when there is one, else the controller's own.
    bool& SoundCoolDown(SpecialNailSound which);

protected:
    void OnDestroy() override;

private:
    void BuildLayers();
    void BindCommonTouchLayer();
    static Engine::GameObject* Layer(const std::vector<Engine::Handle<Engine::GameObject>>& list, int layer);

    Engine::Handle<Engine::GameObject> mAllGameLayerRoot;
    Engine::Handle<Engine::GameObject> ctn_commonTouchLayer;
    Engine::Subscription mCommonTouchTap;
    const GameChildLevelData* mLevelData = nullptr;
    std::vector<std::unique_ptr<GameNail>> mAllLevelNail;
    std::vector<GameNail*> mAllGameNail;
    std::vector<GameBoard*> mAllGameBoard;
    std::vector<Engine::Handle<Engine::GameObject>> mAllGameLayer;
    std::vector<Engine::Handle<Engine::GameObject>> mAllBoardLayer;
    std::vector<Engine::Handle<Engine::GameObject>> mAllCordLayer;
    std::vector<Engine::Handle<Engine::GameObject>> mAllNailLayer;
    GameMode mGameMode = GameMode::Normal;
    float mBoardTransparency = 127.0f / 255.0f;
    bool mClickDestroyBoardState = false;  // the hammer is armed
    bool mOwnSoundCoolDown[3] = {true, true, true};
};

}  // namespace Tavol::Common
