#pragma once
// The puzzle's place in the running game: the board host object that start-up
// puts under the puzzle layer ("GameLayer"). The host carries the
// GamePlayController, which listens for StartGameEvent and GameClearEvent, so
// once it exists the level flow commands build and clear levels on it.
//
// The host and everything under it belong to the game layer's object tree;
// the architecture must outlive the host.
#include "engine/scene/game_object.h"
#include "framework/architecture.h"

namespace Tavol::Common {

class GamePlayController;

// Name of the host object under the game layer.
inline constexpr const char* kPuzzleBoardHostName = "PuzzleBoard";

// Creates the board host under gameLayer and initialises its controller on
// the architecture; the layer's canvas is set to keep the whole design in
// view. A second call answers the host already there.
GamePlayController* CreatePuzzleBoard(Engine::GameObject& gameLayer, Tavol::Framework::IArchitecture& architecture);

}  // namespace Tavol::Common
