#include "puzzle/flow/puzzle_layer.h"

#include "engine/ui/canvas.h"
#include "engine/scene/rect_transform.h"
#include "framework/log_utils.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/panels/game_playing_panel.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

namespace {

// The board, the free-hole row and the box row are laid out over the whole
// 720 x 1280 design, so the layer's canvas keeps all of it in view: on a
// tall screen it keeps the width, on a wide one the height.
void KeepDesignInView(Engine::GameObject& gameLayer, Engine::GameObject& host) {
    Engine::Canvas* canvas = gameLayer.GetComponentInParent<Engine::Canvas>();
    if (!canvas) {
        LogUtils::PlatformLogWarning("CreatePuzzleBoard: the game layer has no canvas; the board host brings its own");
        canvas = host.AddComponent<Engine::Canvas>();
    }
    Engine::GameObject& root = canvas->RootCanvas()->GetGameObject();
    auto* scaler = root.GetComponent<Engine::CanvasScaler>();
    if (!scaler) scaler = root.AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {Engine::kDesignWidth, Engine::kDesignHeight};
    scaler->screenMatchMode = Engine::ScreenMatchMode::Expand;
}

}  // namespace

GamePlayController* CreatePuzzleBoard(Engine::GameObject& gameLayer, Tavol::Framework::IArchitecture& architecture) {
    if (Engine::GameObject* existing = gameLayer.Find(kPuzzleBoardHostName))
        if (auto* play = existing->GetComponent<GamePlayController>()) {
            LogUtils::PlatformLogWarning("CreatePuzzleBoard: the board host already exists; reusing it");
            return play;
        }
    Engine::GameObject* host = gameLayer.CreateChild(kPuzzleBoardHostName);
    // The board's origin is the layer's centre: levels are laid out around it.
    auto* rect = host->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    KeepDesignInView(gameLayer, *host);
    // Drawn smaller on screens near the design's shape and on wider ones, so
    // the rows and the board keep clear of the playing screen's bars.
    host->AddComponent<GameSafeScale>()->rectView = host;
    auto* play = host->AddComponent<GamePlayController>();
    play->Init(architecture);
    return play;
}

}  // namespace Tavol::Common
