#pragma once
// The box row as the player sees it: builds each box's object tree under the
// box container, moves boxes along the row with tweens and plays the
// close-and-leave sequence, on the frame loop. The queue's decisions stay in
// GameBoxController; this is its BoxStage.
//
// The whole row is drawn at the row scale the queue asks for (the box
// container's scale), and a box waiting in the queue at kWaitingBoxScale and
// faded to kWaitingAlpha (a CanvasGroup on its view), so only the active
// boxes look ready to take screws.
//
// Box view ("nail_box", a RectTransform whose anchored x is its place in the
// row, width n x 100 + 28 - (n - 1) x 6.22 for n holes):
//   ctn_view/                 squashed by the close
//     ctn_nailBox/            the box body, parent of the holes
//       box_hole_<h>/         img_<Shape> x4, only the hole's own shape shown
//     box_lid                 hidden until the close, resting at y 200
// The look (sprites, colours) is left to the board's templates.
#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/anim/tween.h"

#include "puzzle/board/puzzle_board_host.h"

namespace Engine {
class GameObject;
}

namespace Tavol::Common {

class GameBoxStageView : public BoxStage {
public:
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kQueueWaitSeconds = kBoxQueueWaitSeconds;
    static constexpr float kCloseSeconds = 0.5f;  // the close's own time scale
    static constexpr float kLidRestY = 200;
    static constexpr float kLidClosedY = 23.2f;
    static constexpr float kSquashY = -37;
    static constexpr float kWaitingAlpha = 0.45f;

    // container: the box container; controllerScale: the puzzle controller's
    // local scale (x), read at every layout.
    GameBoxStageView(Engine::GameObject* container, std::function<float()> controllerScale);

    // Width of the visible row for a controller scale and a screen in pixels:
    // 720 / s on screens taller than 16:9, else 1280 / s x width / height.
    static float VisibleWidthFor(float scale, int screenWidth, int screenHeight);
    // The box's width for n holes; also the lid's.
    static float BoxWidthFor(int holeCount);

    float VisibleWidth() const override;
    float BoxWidth(const GameNailBox& box) const override;
    Engine::GameObject* CreateBoxView(const GameNailBox& box) override;
    void DestroyBoxView(GameNailBox& box) override;
    void MoveToPosX(GameNailBox& box, float x, bool useTween, bool close, bool isCreateTime,
                    std::function<void()> endAction) override;
    void SetRowScale(float rowScale, bool useTween, float delaySeconds) override;
    void SetBoxWaiting(GameNailBox& box, bool waiting, bool useTween, float delaySeconds) override;
    void PlaySound(std::string_view path) override;
    void After(int milliseconds, std::function<void()> action) override;

private:
    struct LookTweens {
        Engine::Tween scale;
        Engine::Tween fade;
    };

    Engine::GameObject* mContainer;
    std::function<float()> mControllerScale;
    Engine::Tween mRowTween;
    std::unordered_map<const GameNailBox*, LookTweens> mLookTweens;
};

}  // namespace Tavol::Common
