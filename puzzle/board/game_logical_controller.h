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
// controller reaches them only through its owner (GameBoardOwner), so each
// side is built and tested on its own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/subscription.h"
#include "puzzle/board/game_board_owner.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common {

class GameBoard;
class GameNail;
struct ExitUseHammerPropEvent;
struct GameUnlockNailEvent;
struct UseHammerPropEvent;

class GameLogicalController : public Engine::Component {
public:
    static constexpr int kLayerCount = kBoardLayerCount;

    // The level around the board; nullptr leaves the board on its own (every
    // question answered no, every notice dropped). Not owned.
    void SetOwner(GameBoardOwner* owner) { mOwner = owner; }
    GameBoardOwner& Owner() const;
    bool HasOwner() const { return mOwner != nullptr; }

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
    // A tap on the touch catcher: the hammer is disarmed and the owner hears
    // ExitUseHammer, armed or not.
    void OnClickCommonTouchLayer();

    // --- Special screws (game_nail.cpp)
    // GameOperationNailSuccessEvent: every screw on the board takes its per-move step.
    void OnGameOperationNailSuccessEvent();
    // A screw was given a hole: every screw on the board reacts (ropes pull, chains drop).
    void OnNailCollected(GameNail& collected);
    // The gate in the model when there is one, else the controller's own.
    bool& SoundCoolDown(SpecialNailSound which);

    // --- Plank contacts (game_board.cpp)
    // A plank knocked against a piece of the board: the glass knock, then
    // silence for kBoardCollisionCoolDownMs however many planks knock, so a
    // board of swinging planks does not rattle.
    static constexpr const char* kBoardCollisionSound = "common/sound/impact_glass.mp3";
    static constexpr int kBoardCollisionCoolDownMs = 1000;
    void PlayBoardCollisionSound();

protected:
    void OnDestroy() override;

private:
    void BuildLayers();
    void BindCommonTouchLayer();
    static Engine::GameObject* Layer(const std::vector<Engine::Handle<Engine::GameObject>>& list, int layer);

    GameBoardOwner* mOwner = nullptr;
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
    // Draws the screws' colour copies (NailCoverColourLayer); only under a canvas.
    Engine::Handle<Engine::GameObject> mCoverColourLayer;
    GameMode mGameMode = GameMode::Normal;
    float mBoardTransparency = 127.0f / 255.0f;
    bool mClickDestroyBoardState = false;  // the hammer is armed
    bool mOwnSoundCoolDown[3] = {true, true, true};
    bool mBoardCollisionSilent = false;  // the knock's cool-down runs
};

}  // namespace Tavol::Common
