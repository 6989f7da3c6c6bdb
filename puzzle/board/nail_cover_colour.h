#pragma once
// NailCoverColour: a screw's own colour kept readable under the translucent
// planks above it. Those planks are drawn over the screw at half opacity and
// shift its hue (a brown screw under a lilac plank reads pink). This smaller
// copy of the head, drawn in a canvas of its own above every board layer,
// shows the screw's colour and shape in the middle of the head while the rim
// keeps the planks' tint, so a covered screw still looks covered. On a screw
// nothing covers it lies on a head of its own colour and shows nothing new.
//
// It sits on a head image ("ctn_view/img_nail<Shape>") and follows it every
// frame: shown with the head, in its colour and shape. It stays hidden while
// the screw shows a kind mark (ice, chains, a bomb's count, ...), which must
// stay readable over the head.
#include "engine/game_object.h"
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

    // Puts the copy on a head image built by the board's templates.
    static Engine::GameObject* AddTo(Engine::GameObject& head);

protected:
    void LateUpdate() override;
};

}  // namespace Tavol::Common
