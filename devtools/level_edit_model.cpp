/*
 * Holds the level being edited as one list of elements per layer, each element a board with its
 * screws or a loose screw. Edits address an element by layer and position, so erasing or moving
 * one shifts the positions after it, and the record of the last dragged item is kept in step. New
 * boards and loose screws go to the selected layer, while screw ids are unique handles through
 * which screws bind to each other. Import fills the lists from a level record and BuildLevel turns
 * them back into one, so changes reach a record only when it is called.
 */
#include "devtools/level_edit_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "framework/log_utils.h"

namespace Tavol::DevTools {

using Tavol::Framework::LogUtils;

using Common::GameBoardData;
using Common::GameChildLevelData;
using Common::GameNailData;

// A bad index is logged and the old selection stays. Other methods index mLayers with the selected
// layer unchecked, so changes to the selection should pass through here.
void LevelEditModel::SelectLayer(int layerIndex) {
    if (layerIndex < 0 || layerIndex >= kEditLayerCount) {
        LogUtils::LogError("level editor: no layer " + std::to_string(layerIndex));
        return;
    }
    mCurSelectLayerIndex = layerIndex;
}

// Returns the new board's position in the selected layer. Boards are not added to the under-board
// layer: with that one selected, the selection itself moves to layer 0 and stays there for the
// caller.
int LevelEditModel::AddBoard(const std::string& boardId) {
    if (mCurSelectLayerIndex == kUnderBoardLayer) SelectLayer(0);
    Element e;
    e.isBoard = true;
    e.board.boardId = boardId;
    e.board.belongLayer = mCurSelectLayerIndex;
    e.board.scale = Common::BoardVector(1, 1, 1, 1);
    e.board.boardColor = Common::BoardVector(1, 1, 1, 1);
    auto& layer = mLayers[mCurSelectLayerIndex];
    layer.push_back(std::move(e));
    return static_cast<int>(layer.size()) - 1;
}

int LevelEditModel::CreateBoardByBoardData(const GameBoardData& record) {
    int at = AddBoard(record.boardId);
    GameBoardData& b = mLayers[mCurSelectLayerIndex][at].board;
    // The record replaces everything AddBoard set, including its layer, so the layer has to be
    // written again for the board and each of its screws. It is read after AddBoard, which may
    // have changed the selection.
    b = record;
    b.belongLayer = mCurSelectLayerIndex;
    for (GameNailData& n : b.allNailData) n.layerIndex = mCurSelectLayerIndex;
    return at;
}

// Throws std::out_of_range both for a bad position and for an element that is a loose screw, so
// callers can use the reference without checking it.
GameBoardData& LevelEditModel::Board(int layer, int element) {
    Element& e = mLayers.at(layer).at(element);
    if (!e.isBoard) throw std::out_of_range("level editor: element is not a board");
    return e.board;
}

// The counter moves on with each try, so an id is not handed out twice by it. With the counter at
// 3 and an imported screw "3", the first try fails, "4" is returned and the counter ends at 5.
std::string LevelEditModel::NextNailId() {
    // Ids of imported screws are kept, so skip any already taken.
    auto taken = [this](const std::string& id) {
        for (const auto& layer : mLayers)
            for (const Element& e : layer) {
                if (!e.isBoard && e.nail.nailId == id) return true;
                if (e.isBoard)
                    for (const GameNailData& n : e.board.allNailData)
                        if (n.nailId == id) return true;
            }
        return false;
    };
    std::string id;
    do id = std::to_string(mNextNailId++);
    while (taken(id));
    return id;
}

// The reference points into the board's screw list, and adding or erasing a screw there can
// invalidate it. Use it at once and keep the id for later.
GameNailData& LevelEditModel::AddNailToBoard(int layer, int element, int colorIndex, float x, float y) {
    GameNailData n;
    n.nailId = NextNailId();
    n.colorIndex = colorIndex;
    n.localPos = Common::BoardVector(x, y, 1, 1);
    n.layerIndex = layer;
    GameBoardData& board = Board(layer, element);
    board.allNailData.push_back(std::move(n));
    return board.allNailData.back();
}

GameNailData& LevelEditModel::AddLooseNail(int colorIndex, float x, float y) {
    Element e;
    e.nail.nailId = NextNailId();
    e.nail.colorIndex = colorIndex;
    e.nail.localPos = Common::BoardVector(x, y, 1, 1);
    e.nail.layerIndex = mCurSelectLayerIndex;
    auto& layer = mLayers[mCurSelectLayerIndex];
    layer.push_back(std::move(e));
    return layer.back().nail;
}

// Searches loose and board screws on every layer and returns nullptr when the id is not found. The
// pointer goes stale once the list holding the screw grows or shrinks.
GameNailData* LevelEditModel::GetNaiById(const std::string& id) {
    for (auto& layer : mLayers)
        for (Element& e : layer) {
            if (!e.isBoard && e.nail.nailId == id) return &e.nail;
            if (e.isBoard)
                for (GameNailData& n : e.board.allNailData)
                    if (n.nailId == id) return &n;
        }
    return nullptr;
}

void LevelEditModel::OnChangeColorIndex(GameNailData& nail, int delta) {
    int next = nail.colorIndex + delta;
    // Wraps at both ends: one step down from colour 0 gives the last colour, and one step up from
    // the last gives 0.
    nail.colorIndex = next < 0 ? Common::kNailColorCount - 1 : next % Common::kNailColorCount;
}

// Looks in the selected layer only; a screw on another layer is left alone and the result is
// false.
bool LevelEditModel::RemoveNail(const std::string& id) {
    auto& layer = mLayers[mCurSelectLayerIndex];
    for (size_t at = 0; at < layer.size(); ++at) {
        Element& e = layer[at];
        if (!e.isBoard && e.nail.nailId == id)
            return RemoveNailAt(mCurSelectLayerIndex, static_cast<int>(at), -1);
        if (e.isBoard)
            for (size_t n = 0; n < e.board.allNailData.size(); ++n)
                if (e.board.allNailData[n].nailId == id)
                    return RemoveNailAt(mCurSelectLayerIndex, static_cast<int>(at), static_cast<int>(n));
    }
    return false;
}

// A negative `nail` means the element itself is a loose screw; otherwise it is a position in the
// board's screw list. Returns false, changing nothing, when the position does not exist or the
// element is of the other kind.
bool LevelEditModel::RemoveNailAt(int layer, int element, int nail) {
    if (layer < 0 || layer >= kEditLayerCount || element < 0 ||
        element >= static_cast<int>(mLayers[layer].size()))
        return false;
    Element& e = mLayers[layer][element];
    std::string id;
    if (nail < 0) {
        if (e.isBoard) return false;
        // Copied before the erase, because the bindings are cleaned up by id once the record is
        // gone.
        id = e.nail.nailId;
        RemoveElement(layer, element);
    } else {
        if (!e.isBoard || nail >= static_cast<int>(e.board.allNailData.size())) return false;
        id = e.board.allNailData[nail].nailId;
        e.board.allNailData.erase(e.board.allNailData.begin() + nail);
        // Keeps undo on the same screw after the shift: if screw 3 was dragged last and screw 1 is
        // removed, it is now screw 2. Removing the dragged screw itself drops its history.
        if (mLastLayer == layer && mLastElement == element && mLastNail >= 0) {
            if (mLastNail == nail) ForgetLastItem();
            else if (mLastNail > nail) --mLastNail;
        }
    }
    if (!id.empty()) Unbind(id);
    return true;
}

void LevelEditModel::Unbind(const std::string& id) {
    auto unbind = [&](GameNailData& n) {
        using Common::NailExternalType;
        // Other types keep their bound ids untouched.
        if (n.nailExternalType != NailExternalType::Chained && n.nailExternalType != NailExternalType::Connected)
            return;
        auto b = std::find(n.bindNailId.begin(), n.bindNailId.end(), id);
        if (b != n.bindNailId.end()) n.bindNailId.erase(b);
    };
    for (auto& l : mLayers)
        for (Element& e : l) {
            if (!e.isBoard) unbind(e.nail);
            else
                for (GameNailData& n : e.board.allNailData) unbind(n);
        }
}

// A layer of -1 means nothing can be undone, which Undo and both drag methods test for.
void LevelEditModel::ForgetLastItem() {
    mLastLayer = mLastElement = mLastNail = -1;
    mNailUndo.clear();
}

void LevelEditModel::RemoveElement(int layer, int element) {
    auto& l = mLayers.at(layer);
    if (element < 0 || element >= static_cast<int>(l.size())) return;
    l.erase(l.begin() + element);
    if (mLastLayer == layer) {
        // The dragged element's index follows the erase: with element 4 dragged last, removing
        // element 2 makes it 3. Its undo stack needs no care, since it lives in the element and
        // moves along.
        if (mLastElement == element) ForgetLastItem();
        else if (mLastElement > element) --mLastElement;
    }
}

// Returns the board's new position, the end of the target layer, or the old position when the
// target is refused. Moving to the layer it is already on also puts it last.
int LevelEditModel::MoveBoardToLayer(int layer, int element, int target) {
    Element& e = mLayers.at(layer).at(element);
    if (target < 0 || target >= kEditLayerCount) {
        LogUtils::LogError("level editor: no layer " + std::to_string(target));
        return element;
    }
    // Taken out before RemoveElement, which destroys the slot and shifts the elements behind it;
    // `e` must not be used after that.
    Element moved = std::move(e);
    moved.undo.clear();
    RemoveElement(layer, element);
    moved.board.belongLayer = target;
    for (GameNailData& n : moved.board.allNailData) n.layerIndex = target;
    mLayers[target].push_back(std::move(moved));
    return static_cast<int>(mLayers[target].size()) - 1;
}

void LevelEditModel::RefreshShow(GameNailData& nail) {
    using Common::NailExternalType;
    switch (nail.nailExternalType) {
    case NailExternalType::Connected: {
        nail.boomRound = 0;
        if (nail.bindNailId.empty()) break;
        GameNailData* partner = GetNaiById(nail.bindNailId[0]);
        // Makes the binding mutual: if screw "5" is bound to "8", then "8" ends up bound to "5"
        // alone, whatever it held before. Only the first bound id counts here.
        if (partner && partner != &nail) partner->bindNailId = {nail.nailId};
        break;
    }
    case NailExternalType::Shift:
    case NailExternalType::Chained:
        nail.boomRound = 0;
        break;
    default:
        break;
    }
}

float LevelEditModel::StepScale(float scale, bool add) {
    double next = static_cast<double>(scale) + (add ? 0.1 : -0.1);
    // Snapping to tenths stops float error from building up over many clicks. A scale off the grid
    // joins it: 1.23 stepped up gives 1.33, which becomes 1.3.
    return static_cast<float>(std::nearbyint(next * 10.0) / 10.0);  // the default rounding mode: halves to even
}

void LevelEditModel::OnClickChangeHorizontalScale(int layer, int element, bool add) {
    GameBoardData& b = Board(layer, element);
    b.scale.x = StepScale(b.scale.x, add);
}

void LevelEditModel::OnClickChangeVerticalScale(int layer, int element, bool add) {
    GameBoardData& b = Board(layer, element);
    b.scale.y = StepScale(b.scale.y, add);
}

void LevelEditModel::OnClickChangeHorizontalCore(int layer, int element, bool add) {
    Board(layer, element).centerOfMess.x += add ? 1.0f : -1.0f;
}

void LevelEditModel::OnClickChangeVerticalCore(int layer, int element, bool add) {
    Board(layer, element).centerOfMess.y += add ? 1.0f : -1.0f;
}

// Moves a board or a loose screw. Each call pushes the previous position, so one Undo takes back
// one call, not a whole drag gesture.
void LevelEditModel::Drag(int layer, int element, float x, float y) {
    Element& e = mLayers.at(layer).at(element);
    Common::BoardVector& pos = e.isBoard ? e.board.pos : e.nail.localPos;
    // A screw dragged on this same board counts as a different item, hence the test for -1.
    if (mLastLayer != layer || mLastElement != element || mLastNail != -1) {
        // Only the item dragged last can be undone.
        if (mLastLayer >= 0 && mLastElement < static_cast<int>(mLayers[mLastLayer].size()))
            mLayers[mLastLayer][mLastElement].undo.clear();
        ForgetLastItem();
        mLastLayer = layer;
        mLastElement = element;
    }
    e.undo.push_back(pos);
    pos.x = x;
    pos.y = y;
}

void LevelEditModel::DragNail(int layer, int element, int nail, float x, float y) {
    GameBoardData& board = Board(layer, element);
    GameNailData& n = board.allNailData.at(nail);
    if (mLastLayer != layer || mLastElement != element || mLastNail != nail) {
        if (mLastLayer >= 0 && mLastElement < static_cast<int>(mLayers[mLastLayer].size()))
            mLayers[mLastLayer][mLastElement].undo.clear();
        ForgetLastItem();
        mLastLayer = layer;
        mLastElement = element;
        mLastNail = nail;
    }
    // Board screws share this one stack in the model, unlike elements, which carry their own. That
    // works because switching to another item empties it through ForgetLastItem.
    mNailUndo.push_back(n.localPos);
    n.localPos.x = x;
    n.localPos.y = y;
}

std::vector<Common::BoardVector> LevelEditModel::NailUndo(int layer, int element, int nail) const {
    // The stack belongs to the last dragged screw, so any other screw gets an empty history.
    if (layer != mLastLayer || element != mLastElement || nail != mLastNail || nail < 0) return {};
    return mNailUndo;
}

// Steps the last dragged item back by one position and returns false when there is nothing left.
// The item stays remembered, so repeated calls walk further back.
bool LevelEditModel::Undo() {
    if (mLastLayer < 0 || mLastElement >= static_cast<int>(mLayers[mLastLayer].size())) return false;
    Element& e = mLayers[mLastLayer][mLastElement];
    if (mLastNail >= 0) {
        if (mNailUndo.empty() || !e.isBoard || mLastNail >= static_cast<int>(e.board.allNailData.size()))
            return false;
        e.board.allNailData[mLastNail].localPos = mNailUndo.back();
        mNailUndo.pop_back();
        return true;
    }
    if (e.undo.empty()) return false;
    (e.isBoard ? e.board.pos : e.nail.localPos) = e.undo.back();
    e.undo.pop_back();
    return true;
}

void LevelEditModel::ChangeFreeHoleCount(int delta) {
    mCurFreeHoleCount = std::clamp(mCurFreeHoleCount + delta, 0, kMaxFreeHoleCount);
}

// Reads the working level without changing it. Returns nothing when the time text is not a whole
// number.
std::optional<GameChildLevelData> LevelEditModel::BuildLevel() const {
    int t = 0;
    if (!mTimeText.empty()) {
        const char* end = mTimeText.data() + mTimeText.size();
        auto [ptr, ec] = std::from_chars(mTimeText.data(), end, t);
        // The whole text must be consumed: "12s" stops early and is refused, as is a number too
        // large for int. Empty text skips the parse and leaves 0, meaning no time limit.
        if (ec != std::errc() || ptr != end) {
            LogUtils::LogError("level editor: the time \"" + mTimeText + "\" is not a whole number; nothing exported");
            return std::nullopt;
        }
    }
    GameChildLevelData level;
    level.freeHoleCount = mCurFreeHoleCount;
    // Under-board screws first, then each layer's loose screws.
    for (const Element& e : mLayers[kUnderBoardLayer])
        if (!e.isBoard) level.allUnderNailData.push_back(e.nail);
    for (int i = 0; i < Common::kBoardLayerCount; ++i)
        for (const Element& e : mLayers[i])
            if (!e.isBoard) level.allUnderNailData.push_back(e.nail);
    for (int i = 0; i < Common::kBoardLayerCount; ++i)
        for (const Element& e : mLayers[i])
            if (e.isBoard) {
                GameBoardData b = e.board;
                b.belongLayer = i;
                // Brings the angle into 0 up to but not including 360. The first fmod leaves -90
                // as it is, adding 360 gives 270, and the second fmod turns a resulting 360 back
                // into 0.
                b.rotation = std::fmod(std::fmod(b.rotation, 360.0f) + 360.0f, 360.0f);
                level.allGameBoard.push_back(std::move(b));
            }
    level.gameNailBoxData = mBoxes;
    level.haveTimeLimit = t > 0;
    level.limitTime = t;
    level.nailCollectChain = mInputCollectChains;
    return level;
}

// The time text, the collect chains and the id counter survive this; Import overwrites the first
// two itself.
void LevelEditModel::ClearAll() {
    SelectLayer(0);
    for (auto& layer : mLayers) layer.clear();
    ForgetLastItem();
    mCurFreeHoleCount = Common::kDefaultFreeHoleCount;
    mBoxes.clear();
}

void LevelEditModel::Import(const GameChildLevelData& level) {
    // Has to come first, since it would wipe the boxes and elements loaded below.
    ClearAll();
    mInputCollectChains = level.nailCollectChain;
    mTimeText = level.haveTimeLimit ? std::to_string(level.limitTime) : std::string();
    mBoxes = level.gameNailBoxData;
    for (const GameNailData& n : level.allUnderNailData) {
        int layer = std::clamp(n.layerIndex, 0, kEditLayerCount - 1);
        Element e;
        e.nail = n;
        mLayers[layer].push_back(std::move(e));
    }
    for (const GameBoardData& b : level.allGameBoard) {
        // The clamp keeps boards on the layers BuildLevel exports them from. The selection moves
        // with each board, so after an import it rests on the last board's layer, or on 0 when
        // there are no boards.
        SelectLayer(std::clamp(b.belongLayer, 0, Common::kBoardLayerCount - 1));
        Element e;
        e.isBoard = true;
        e.board = b;
        for (GameNailData& n : e.board.allNailData) n.layerIndex = mCurSelectLayerIndex;
        mLayers[mCurSelectLayerIndex].push_back(std::move(e));
    }
    mCurFreeHoleCount = std::clamp(level.freeHoleCount, 0, kMaxFreeHoleCount);
}

}  // namespace Tavol::DevTools
