#pragma once
// NailCoverColour: a screw's own colour kept readable under the translucent
// planks above it. Those planks are drawn over the screw at half opacity and
// shift its hue (a brown screw under a lilac plank reads pink). A smaller
// copy of the head, drawn above every board layer, shows the screw's colour
// and shape in the middle of the head while the rim keeps the planks' tint,
// so a covered screw still looks covered. On a screw nothing covers it lies
// on a head of its own colour and shows nothing new.
//
// The copy is a mark on the head image ("ctn_view/img_nail<Shape>") with no
// objects of its own; one NailCoverColourLayer per board, in a canvas above
// every board layer, draws the copies of all heads that show. Each copy takes
// the head's place, colour and shape each time it is drawn, so it costs
// nothing in frames that are not drawn and follows every change of the head
// without being told. It draws nothing while the screw shows a kind mark
// (ice, chains, a bomb's count, ...), which must stay readable over the head.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/object.h"
#include "puzzle/board/board_puzzle_const.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common {

class NailCoverColour : public Engine::Component {
public:
    // Of the head's size.
    static constexpr float kScale = 0.72f;
    // Above the planks, ropes and screws of every layer, below a flying screw
    // and a box's lid.
    static constexpr int kSortingOrder = BoardPuzzleConst::GameStartSortingLayer + 3 * kBoardLayerCount;

    // Marks a head image built by the board's templates for a copy.
    static NailCoverColour* AddTo(Engine::GameObject& head);

    // The copy in `toCanvas` (the head's space to canvas units) with the
    // groups' alpha above the head: the head's shape in the head's colour, or
    // nothing while a kind mark shows.
    void Populate(Engine::DrawList2D& list, const glm::mat4& toCanvas, float groupAlpha);

    // The copies of heads that show (active and enabled), in the order they
    // came to show; an entry of one that stopped showing is null.
    static const std::vector<NailCoverColour*>& Showing();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Whether a kind mark beside the head ("ctn_external...") is shown; the
    // marks are looked up again only when the view's children change.
    bool KindMarkShown(const Engine::GameObject& view);

    Engine::Handle<Engine::Image> mHeadImage;
    std::vector<Engine::Handle<Engine::GameObject>> mMarks;
    size_t mViewChildCount = static_cast<size_t>(-1);
    // Its entry in Showing(), or -1.
    int32_t mShowingSlot = -1;
};

// Draws the showing copies of the heads under its parent (a board's root),
// in a canvas of its own at NailCoverColour::kSortingOrder: one pass for the
// whole board.
class NailCoverColourLayer : public Engine::Graphic {
public:
    // The layer's object under `parent` (which must be under a canvas).
    static NailCoverColourLayer* AddTo(Engine::GameObject& parent);

    void Populate(Engine::DrawList2D& list, const Engine::DrawDesc& base) override;
};

}  // namespace Tavol::Common
