#pragma once
// NailCoverColour: a screw's own colour kept readable under the translucent
// planks above it. Those planks are drawn over the screw at half opacity and
// shift its hue (a brown screw under a lilac plank reads pink). This smaller
// copy of the head, drawn in a canvas of its own above every board layer,
// shows the screw's colour and shape in the middle of the head while the rim
// keeps the planks' tint, so a covered screw still looks covered. On a screw
// nothing covers it lies on a head of its own colour and shows nothing new.
//
// It sits on a head image ("ctn_view/img_nail<Shape>") and takes the head's
// colour and shape each time it is drawn, so it costs nothing in frames that
// are not drawn and follows every change of the head without being told. It
// draws nothing while the screw shows a kind mark (ice, chains, a bomb's
// count, ...), which must stay readable over the head.
#include <cstddef>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/object.h"
#include "puzzle/board/board_puzzle_const.h"
#include "puzzle/board/level_data.h"

namespace Tavol::Common {

class NailCoverColour : public Engine::Image {
public:
    // Of the head's size.
    static constexpr float kScale = 0.72f;
    // Above the planks, ropes and screws of every layer, below a flying screw
    // and a box's lid.
    static constexpr int kSortingOrder = BoardPuzzleConst::GameStartSortingLayer + 3 * kBoardLayerCount;

    // Puts the copy on a head image built by the board's templates.
    static Engine::GameObject* AddTo(Engine::GameObject& head);

    // Draws the head's shape in the head's colour (its own colour stays
    // white, so the canvas groups' alpha still applies), or nothing while a
    // kind mark shows.
    void Populate(Engine::DrawList2D& list, const Engine::DrawDesc& base) override;

private:
    // Whether a kind mark beside the head ("ctn_external...") is shown; the
    // marks are looked up again only when the view's children change.
    bool KindMarkShown(const Engine::GameObject& view);

    Engine::Handle<Engine::Image> mHeadImage;
    std::vector<Engine::Handle<Engine::GameObject>> mMarks;
    size_t mViewChildCount = static_cast<size_t>(-1);
};

}  // namespace Tavol::Common
