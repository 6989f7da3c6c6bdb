/*
 * Builds a level in a fixed order and takes it down again. StartGame clears, makes the layer
 * containers, places the screws under the planks, then the planks, pairs planks with screws, and
 * only then counts, calls the owner and links bound screws. mAllLevelNail owns the screws until
 * the next clear, while mAllGameNail and mAllGameBoard are raw lists of what is still in play and
 * shrink as the game goes on. Code that removes something from play edits the raw lists only.
 */
#include "puzzle/board/game_logical_controller.h"

#include <algorithm>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "framework/log_utils.h"
#include "puzzle/board/board_puzzle_const.h"
#include "puzzle/board/board_shape.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/game_board.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/nail_cover_colour.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {
namespace {

// Sets the whole subtree, since a view comes with child objects that need the same physics layer
// as its root.
void SetLayerRecursive(Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (size_t i = 0; i < object.ChildCount(); ++i) SetLayerRecursive(*object.Child(i), layer);
}

Engine::GameObject* MakeContainer(Engine::GameObject* parent, const std::string& name, int physicsLayer) {
    Engine::GameObject* go = parent->CreateChild(name);
    auto* rect = go->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({0, 0});
    go->SetLayer(physicsLayer);
    return go;
}

}  // namespace

void GameLogicalController::StartGame(const GameChildLevelData& levelData, GameMode gameMode) {
    mGameMode = gameMode;
    ClearAll();
    mLevelData = &levelData;
    Engine::GameObject* root = mAllGameLayerRoot.Get();
    // The old level is already gone at this point, so a missing root leaves an empty board.
    if (!root) {
        LogUtils::LogError("GameLogicalController: no layer container to build the level under");
        return;
    }
    BuildLayers();

    for (size_t k = 0; k < levelData.allUnderNailData.size(); ++k) {
        const GameNailData& data = levelData.allUnderNailData[k];
        // Keeps the container lookup in range: with ten layers, an index of 12 lands in layer 9
        // and -1 in layer 0. Without it the lookup would return nullptr.
        const int layer = std::clamp(data.layerIndex, 0, kLayerCount - 1);
        Engine::GameObject* view = BoardTemplates::CreateNailView(GetGameNailLayerByOrder(layer));
        view->SetName("GameNail_" + std::to_string(k));
        view->GetTransform().SetLocalPosition({data.localPos.x, data.localPos.y, -1});
        SetLayerRecursive(*view, BoardPuzzleConst::GameLayer(layer));
        auto nail = std::make_unique<GameNail>(data, view, this, GameNailInLevelLocationData(static_cast<int>(k), -1));
        // The raw pointer is taken before the move; the screw itself stays at the same address
        // when its ownership passes to mAllLevelNail.
        mAllGameNail.push_back(nail.get());
        mAllLevelNail.push_back(std::move(nail));
    }

    for (size_t j = 0; j < levelData.allGameBoard.size(); ++j) {
        const GameBoardData& data = levelData.allGameBoard[j];
        const BoardShape* shape = FindBoardShape(data.boardId);
        if (!shape) {
            // No template offers the shape: the plank is left out, its screws with it.
            LogUtils::LogError("GameLogicalController: plank " + std::to_string(j) + " has the unknown shape \"" +
                               data.boardId + "\"; left out");
            continue;
        }
        const int layer = std::clamp(data.belongLayer, 0, kLayerCount - 1);
        Engine::GameObject* view = BoardTemplates::CreateBoardView(*shape, GetGameBoardLayerByOrder(layer));
        // Names and indices follow the level record, not mAllGameBoard. If plank 1 is left out,
        // plank 2 is still "GameBoard_2" with index 2, although it sits at position 1 in the list.
        view->SetName("GameBoard_" + std::to_string(j));
        auto* board = view->AddComponent<GameBoard>();
        board->Init(view, data, this, static_cast<int>(j));
        mAllGameBoard.push_back(board);
    }

    // Every plank and screw stands where the level puts it: each plank takes
    // the screws standing in its holes now, and only those hold it later.
    for (GameBoard* board : mAllGameBoard) board->PairHeldNails(mAllGameNail);
    // Must follow the pairing, which settles which screws hold which plank.
    RefreshAllGameBoardNailCount(-1);
    Owner().BuildBesideBoard(levelData);

    // Turns bound ids into pointers once all screws exist, so a screw may name one that was
    // created after it. The cache follows board order, not the order of the ids: bound ids "b",
    // "a" with a before b on the board give a, b. Ids that match no screw on the board are
    // dropped.
    for (auto& nail : mAllLevelNail) {
        const std::vector<std::string>& bound = nail->BindNails();
        nail->WillFollowNailCache.clear();
        if (bound.empty()) continue;
        for (GameNail* other : mAllGameNail)
            if (std::find(bound.begin(), bound.end(), other->GetGameNailData().nailId) != bound.end())
                nail->WillFollowNailCache.push_back(other);
    }
    BindCommonTouchLayer();
}

void GameLogicalController::BuildLayers() {
    Engine::GameObject* root = mAllGameLayerRoot.Get();
    // Draw orders need a canvas above; without one (headless logic) the
    // containers stay plain so nothing turns them into root canvases.
    const bool underCanvas = root->GetComponentInParent<Engine::Canvas>() != nullptr;
    for (int i = 0; i < kLayerCount; ++i) {
        const std::string index = std::to_string(i);
        const int physicsLayer = BoardPuzzleConst::GameLayer(i);
        Engine::GameObject* layer = MakeContainer(root, "ctn_gameLayer_" + index, physicsLayer);
        Engine::GameObject* parts[3] = {
            MakeContainer(layer, "ctn_boardLayer_" + index, physicsLayer),
            MakeContainer(layer, "ctn_cordLayer_" + index, physicsLayer),
            MakeContainer(layer, "ctn_nailLayer_" + index, physicsLayer),
        };
        if (underCanvas)
            for (int p = 0; p < 3; ++p) {
                auto* canvas = parts[p]->AddComponent<Engine::Canvas>();
                canvas->SetOverrideSorting(true);
                // Three orders per layer keep the layers from interleaving: layer 2 gets the base
                // plus 6, 7 and 8 for planks, ropes and screws, and layer 3 starts at plus 9.
                canvas->SetSortingOrder(BoardPuzzleConst::GameStartSortingLayer + 3 * i + p);
            }
        // The step of 2 leaves room for screws at -1 inside a layer: a screw of layer 3 stands at
        // -7, still behind layer 4 at -8.
        layer->GetTransform().SetLocalPosition({0, 0, -2.0f * static_cast<float>(i)});
        mAllGameLayer.emplace_back(layer);
        mAllBoardLayer.emplace_back(parts[0]);
        mAllCordLayer.emplace_back(parts[1]);
        mAllNailLayer.emplace_back(parts[2]);
    }
    // The screws' colour copies, all of them in one pass above every layer.
    if (underCanvas) mCoverColourLayer = &NailCoverColourLayer::AddTo(*root)->GetGameObject();
}

// The count stops at 2, so a plank receives 0, 1 or 2, where 2 means two or more; five screws also
// give 2. The plank list is copied so that the loop holds even if setting a count leads to
// RemoveBoard.
void GameLogicalController::RefreshAllGameBoardNailCount(int layer) {
    for (GameBoard* board : std::vector<GameBoard*>(mAllGameBoard)) {
        if (layer != -1 && board->GetGameBoardData().belongLayer != layer) continue;
        int count = 0;
        for (GameNail* nail : mAllGameNail) {
            if (board->CheckContainNail(*nail) && ++count >= 2) break;
        }
        board->SetCurNailCount(count);
    }
}

void GameLogicalController::RecordOneBoardNail(std::unique_ptr<GameNail> nail) {
    if (!nail) return;
    if (Engine::GameObject* view = nail->CurView()) {
        // glm takes w first, so this is the identity: the screw stands unrotated relative to its
        // parent.
        view->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        // The size is read before the push, so numbering continues after the screws already
        // listed: with four of them, named 0 to 3, the next is "GameNail_4".
        view->SetName("GameNail_" + std::to_string(mAllGameNail.size()));
    }
    mAllGameNail.push_back(nail.get());
    mAllLevelNail.push_back(std::move(nail));
}

bool GameLogicalController::RemoveNailFromBoard(GameNail& nail) {
    auto it = std::find(mAllGameNail.begin(), mAllGameNail.end(), &nail);
    if (it == mAllGameNail.end()) return false;
    // Only the list entry goes. mAllLevelNail still owns the screw, so pointers to it and lookups
    // by id keep working.
    mAllGameNail.erase(it);
    return true;
}

bool GameLogicalController::TakeNailFromBoard(GameNail& nail) {
    if (!RemoveNailFromBoard(nail)) return false;
    // Recounting after the removal matters, or the leaving screw would still count as holding its
    // plank.
    RefreshAllGameBoardNailCount(nail.GetGameNailData().layerIndex);
    return true;
}

bool GameLogicalController::RemoveBoard(GameBoard& board) {
    auto it = std::find(mAllGameBoard.begin(), mAllGameBoard.end(), &board);
    if (it == mAllGameBoard.end()) return false;
    // Only forgets the plank; its object is not destroyed here.
    mAllGameBoard.erase(it);
    return true;
}

void GameLogicalController::ClearAll() {
    mClickDestroyBoardState = false;  // an armed hammer does not outlive its level
    mCommonTouchTap.Reset();
    if (Engine::GameObject* touch = ctn_commonTouchLayer.Get()) touch->SetActive(false);
    // The planks go first, out of the list, so their own teardown finds nothing to remove.
    for (GameBoard* board : mAllGameBoard) board->TryRemoveAddVelocityTimer();
    const std::vector<GameBoard*> boards = std::move(mAllGameBoard);
    // A moved-from vector has no guaranteed content, so the clear makes it surely empty.
    mAllGameBoard.clear();
    // Switched off first: a destroyed object lingers to the end of the frame,
    // and a new level built in the same frame must not meet the old colliders.
    for (auto& layer : mAllGameLayer) {
        if (Engine::GameObject* object = layer.Get()) {
            object->SetActive(false);
            Engine::Destroy(object);
        }
    }
    // This object was added to the root, not to a layer, so destroying the layers does not take it
    // along.
    if (Engine::GameObject* covers = mCoverColourLayer.Get()) {
        covers->SetActive(false);
        Engine::Destroy(covers);
    }
    mCoverColourLayer.Reset();
    // Screws and owner clean up while every GameNail is still alive; the lists are emptied
    // afterwards, the raw pointers before the owning list.
    for (auto& nail : mAllLevelNail) nail->Clear();
    Owner().ClearBesideBoard();
    mAllGameLayer.clear();
    mAllBoardLayer.clear();
    mAllCordLayer.clear();
    mAllNailLayer.clear();
    mAllGameNail.clear();
    mAllLevelNail.clear();
    (void)boards;
}

// Searches the owning list, so collected screws are found too. With duplicate ids the first one
// built wins.
GameNail* GameLogicalController::GetNailByNailId(std::string_view nailId) const {
    for (const auto& nail : mAllLevelNail)
        if (nail->GetGameNailData().nailId == nailId) return nail.get();
    return nullptr;
}

Engine::GameObject* GameLogicalController::Layer(const std::vector<Engine::Handle<Engine::GameObject>>& list,
                                                 int layer) {
    // The list is empty before a build and after a clear, so every index then gives nullptr.
    if (layer < 0 || layer >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(layer)].Get();
}

Engine::GameObject* GameLogicalController::GetGameLayerByOrder(int layer) const { return Layer(mAllGameLayer, layer); }
Engine::GameObject* GameLogicalController::GetGameBoardLayerByOrder(int layer) const {
    return Layer(mAllBoardLayer, layer);
}
Engine::GameObject* GameLogicalController::GetGameCordLayerByOrder(int layer) const {
    return Layer(mAllCordLayer, layer);
}
Engine::GameObject* GameLogicalController::GetGameNailLayerByOrder(int layer) const {
    return Layer(mAllNailLayer, layer);
}

GameBoardOwner& GameLogicalController::Owner() const {
    // A stand-alone board gets this default owner, so callers never test for null. The one
    // instance is shared by all controllers without an owner.
    static GameBoardOwner alone;
    return mOwner ? *mOwner : alone;
}

void GameLogicalController::OnDestroy() { ClearAll(); }

}  // namespace Tavol::Common
