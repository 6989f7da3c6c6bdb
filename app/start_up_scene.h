#pragma once
// The start-up scene ("GameStart"), which the engine loads first. Its roots
// survive every later scene switch:
//
//   CameraController   the main camera (rendering the background and game
//                      cameras as its overlay stack) and the UI camera
//   LoadingScene       the start-up component, with the background canvas
//   GameLayer          the puzzle layer: its canvas on the game camera,
//                      inactive until the garage scene is active
//   LoadingCanvas      the loading canvas on the UI camera, faded out and
//                      hidden at the end of start-up
//   PanelPhysic        gets the panels' physics component at the end
//
// The panel root (UIRoot) is built from its own template on first use.
//
// RegisterGameComponentTypes makes every component type the game's templates
// name known to the template builder; call it once before any template is
// built. RegisterStartUpScene registers the scene's builder with the running
// App's scene manager; LoadStartUpScene also loads it.
//
// Frame-loop only.
#include <string_view>

#include "engine/scene/scene.h"

namespace Tavol::Common {

class LoadingScene;

inline constexpr std::string_view kStartUpSceneName = "GameStart";

void RegisterGameComponentTypes();
// Fills a fresh scene with the objects above; answers the start-up component.
LoadingScene* BuildStartUpScene(Engine::Scene& scene);
// Registers "GameStart" (and the scenes the game switches to) with the running App.
void RegisterStartUpScene();
// Registers and loads "GameStart" now; answers its LoadingScene (null, logged, on failure).
LoadingScene* LoadStartUpScene();

}  // namespace Tavol::Common
