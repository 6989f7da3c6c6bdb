// A running level on a canvas for tests that play the board through real
// taps: the harness, an architecture with nothing registered, and the board
// host at the canvas centre, so a screw's design position is its offset from
// the host plus (360, 640). Header only; TAVOL_SOURCE_DIR must be defined.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/level_data.h"
#include "tests/support/harness.h"
#include "tests/support/puzzle_board_support.h"

namespace Tavol::Testing {

struct PuzzlePlayTable {
    // The hooks are set before the host starts (tests record the fail and
    // the victory instead of sending the commands).
    explicit PuzzlePlayTable(Tavol::Common::GamePlayController::Hooks hooks = {}) {
        Engine::Canvas* canvas = h.MakeCanvas();
        root = MakePuzzleRoot(*canvas);
        play = root->AddComponent<Tavol::Common::GamePlayController>();
        play->SetHooks(std::move(hooks));
        play->Init(arch);
    }

    // Builds the level (borrowed: it must outlive the table) and lets it stand.
    void Start(const Tavol::Common::GameChildLevelData& level) {
        play->StartLevel(level);
        h.StepFrames(2);
    }

    glm::vec2 ScreenPos(const Tavol::Common::GameNail& nail) const {
        return ScreenPosUnderRoot(*root, nail.CurView()->GetTransform().Position());
    }
    Tavol::Common::GameNail* Nail(const std::string& id) const { return play->Logical().GetNailByNailId(id); }
    // A tap on the screw's head, as a player's finger gives it.
    void Tap(const std::string& id) { h.Tap(ScreenPos(*Nail(id))); }

    Harness h;
    BareArchitecture arch;
    Engine::GameObject* root = nullptr;
    Tavol::Common::GamePlayController* play = nullptr;
};

}  // namespace Tavol::Testing
