#pragma once
// The level editor's working level: boards and screws on ten layers plus the
// under-board layer, the free-hole count, the boxes, the time text and the
// collect chain carried over from the last import. It is the data behind the
// editing view; the view only shows and drags it. BuildLevel writes it as a
// level record, Import rebuilds it from one.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/board/level_data.h"

namespace Tavol::DevTools {

inline constexpr int kUnderBoardLayer = 10;  // mChessBoardLayerIndex
inline constexpr int kEditLayerCount = 11;   // layers 0 to 9, then the under-board layer
inline constexpr int kMaxFreeHoleCount = 14;

class LevelEditModel {
public:
    // One element of a layer, in child order: a board with its screws, or a
    // loose screw.
    struct Element {
        bool isBoard = false;
        Common::GameBoardData board;  // when isBoard; its screws in allNailData
        Common::GameNailData nail;    // when not
        std::vector<Common::BoardVector> undo;  // positions before each drag, newest last
    };

    int CurLayer() const { return mCurSelectLayerIndex; }
    void SelectLayer(int layerIndex);  // outside 0..10 is logged and ignored

    // Places a board of the given shape on the current layer (on layer 0,
    // made current, when the under-board layer is current). Returns its
    // element index in that layer.
    int AddBoard(const std::string& boardId);
    Common::GameBoardData& Board(int layer, int element);
    // A board from a template record on the current layer (layer 0 from the
    // under-board layer), at the record's position; its screws take the
    // layer. Returns its element index.
    int CreateBoardByBoardData(const Common::GameBoardData& record);

    // A screw on a board (localPos relative to the board) or loose on the
    // current layer. The id is made unique within the level.
    Common::GameNailData& AddNailToBoard(int layer, int element, int colorIndex, float x, float y);
    Common::GameNailData& AddLooseNail(int colorIndex, float x, float y);

    const std::vector<Element>& Layer(int layer) const { return mLayers.at(layer); }

    // Screw operations. Every screw of the working level is in the registry;
    // a deleted one leaves it with its element.
    // The first screw with exactly this id, or nullptr.
    Common::GameNailData* GetNaiById(const std::string& id);
    // OnChangeColorIndex: below 0 wraps to 8, else the index mod 9.
    static void OnChangeColorIndex(Common::GameNailData& nail, int delta);
    // Deletes the first screw with this id on the current layer (loose or on
    // a board of that layer); every Chained or Connected screw drops the id
    // from its bound ids (the first occurrence). False when there is none.
    bool RemoveNail(const std::string& id);
    // After an attribute change: Connected, Shift and Chained screws carry no
    // countdown; a rope screw's partner is bound back to exactly this screw.
    void RefreshShow(Common::GameNailData& nail);

    // Board controls. A scale step is +-0.1 on one axis, rounded to one
    // decimal with halves to even; the other axis is left as it is. The
    // centre of mass moves 1 per press.
    static float StepScale(float scale, bool add);
    void OnClickChangeHorizontalScale(int layer, int element, bool add);
    void OnClickChangeVerticalScale(int layer, int element, bool add);
    void OnClickChangeHorizontalCore(int layer, int element, bool add);
    void OnClickChangeVerticalCore(int layer, int element, bool add);

    // Dragging a board or loose screw to a new position; Undo walks back
    // through the drags of the item dragged last only.
    void Drag(int layer, int element, float x, float y);
    // The same for screw `nail` of the board at (layer, element).
    void DragNail(int layer, int element, int nail, float x, float y);
    bool Undo();
    // The positions Undo would give screw `nail` of the board at (layer,
    // element), newest last; empty unless it is the item dragged last.
    std::vector<Common::BoardVector> NailUndo(int layer, int element, int nail) const;

    // The element itself, for the view (throws std::out_of_range when missing).
    Element& At(int layer, int element) { return mLayers.at(layer).at(element); }
    // OnChangeBoardLayerClick: the board becomes the last element of layer
    // `target` at the same place, its screws with it; returns its new index.
    int MoveBoardToLayer(int layer, int element, int target);
    // DeleteBoard, or a loose screw's removal without unbinding.
    void RemoveElement(int layer, int element);
    // Deletes screw `nail` of the board at (layer, element), or the loose
    // screw there when nail is -1, and unbinds its id as RemoveNail does.
    bool RemoveNailAt(int layer, int element, int nail);

    int FreeHoleCount() const { return mCurFreeHoleCount; }
    void ChangeFreeHoleCount(int delta);  // clamped to 0..14

    std::vector<Common::GameNailBoxData>& Boxes() { return mBoxes; }
    std::string& TimeText() { return mTimeText; }
    const std::vector<std::string>& InputCollectChains() const { return mInputCollectChains; }

    // The level record of the editing view; nullopt (logged) when the time
    // text is neither empty nor a whole number.
    std::optional<Common::GameChildLevelData> BuildLevel() const;
    // Empties the view: every layer, boxes, free holes back to 5, layer 0.
    // The time text and the collect chain are left for Import to set.
    void ClearAll();
    void Import(const Common::GameChildLevelData& level);

private:
    std::string NextNailId();

    std::array<std::vector<Element>, kEditLayerCount> mLayers;
    int mCurSelectLayerIndex = 0;
    int mCurFreeHoleCount = Common::kDefaultFreeHoleCount;
    std::vector<Common::GameNailBoxData> mBoxes;
    std::string mTimeText;
    std::vector<std::string> mInputCollectChains;
    int mNextNailId = 0;
    void ForgetLastItem();
    void Unbind(const std::string& id);

    int mLastLayer = -1, mLastElement = -1;  // the last-operated item
    int mLastNail = -1;                      // a board screw of that element, or -1
    std::vector<Common::BoardVector> mNailUndo;  // that board screw's positions
};

}  // namespace Tavol::DevTools
