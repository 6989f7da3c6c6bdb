/*
 * Puts the puzzle board under the game layer, or finds the one already there by its host name. A
 * reused controller is not initialised again, so the architecture passed on that call has no
 * effect.
 */
#include "puzzle/puzzle_layer.h"

#include "engine/log.h"
#include "engine/rect_transform.h"
#include "puzzle/game_play_controller.h"

namespace Tavol::Common {

GamePlayController* CreatePuzzleBoard(Engine::GameObject& gameLayer, Tavol::Framework::IArchitecture& architecture) {
    if (Engine::GameObject* existing = gameLayer.Find(kPuzzleBoardHostName))
        if (auto* play = existing->GetComponent<GamePlayController>()) {
            Engine::LogWarning("CreatePuzzleBoard: the board host already exists; reusing it");
            return play;
        }
    Engine::GameObject* host = gameLayer.CreateChild(kPuzzleBoardHostName);
    host->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    auto* play = host->AddComponent<GamePlayController>();
    play->Init(architecture);
    return play;
}

}  // namespace Tavol::Common
