#pragma once
// GameFunc: the puzzle's helpers that other screens use too: plank views and
// their texture, the fly-to targets of rewards in the open panels, prop
// count texts and the multi-touch switch. A plain singleton (Instance) with
// no state of its own; frame loop only.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine

namespace Tavol::Common {

class GameFunc {
public:
    static GameFunc& Instance();

    // A plank of shape boardId under parent, or nullptr (logged) for a shape
    // no template offers. forEdit (the level editor) takes away its body and
    // its outline collider, so the editor can drag it freely.
    Engine::GameObject* GetBoardObj(std::string_view boardId, Engine::GameObject* parent, bool forEdit);

    // The plank's texture "board_texture" as the first child of parent (the
    // plank's "ctn_view"), its "img_mask" in the shape of plank boardId; the
    // plank then moves its own images around it. nullptr (logged) for an
    // unknown shape or no parent.
    Engine::GameObject* GetBoardTexture(std::string_view boardId, Engine::GameObject* parent) const;

    // The physics layer of the object and of all its descendants.
    static void SetSceneObjectLayer(Engine::GameObject* object, int layer);

    // The cubic Bezier point of four control points by repeated linear
    // interpolation, t clamped to 0..1. Fewer than four points is an error:
    // logged, and the first point (or the origin) comes back.
    glm::vec2 GetPointOnBezierCurve(const std::vector<glm::vec2>& points, float t) const;

    // Keeps a round-capped progress fill inside its rounded shape: with w the
    // image's width and r = (W^2 + H^2) / (2W), sqrt(r^2 - (w - r)^2) / H when
    // w < W, else 1. autoSetScale puts the result into the image's y scale.
    // A zero W or H gives 1.
    float FixRoundProgressScale(Engine::Image& image, bool autoSetScale, int originalWidth, int originalHeight) const;

    // "x" and the count; for the unlimited-heart time (1006) the count of time
    // units times unitSeconds in whole minutes, then "m".
    std::string GetPropCountString(int propId, int count, int unitSeconds) const;
    // The same with the unit from the global config.
    std::string GetPropCountString(int propId, int count) const;

    // The coin counter's button coins fly to (it holds "img_coin"), in the
    // first open panel that has one: the shop, the victory panel, then the
    // garage main panel unless the win-streak panel is open. Null when none.
    Engine::GameObject* FindWidgetCoin() const;
    // The heart counter's button (it holds "heart_img"): the shop, the victory
    // panel, then the garage main panel. Null when none.
    Engine::GameObject* FindWidgetHeart() const;
    // The wrench-token widget (it holds "img_wrench"): the refit panel, the
    // victory panel, then the garage main panel. Null when none.
    Engine::GameObject* FindWidgetWrenchToken() const;

    // Multi-touch input on or off; logs what was asked and what the input now does.
    void SetGameMultiTouchEnabled(bool enabled) const;

private:
    GameFunc() = default;
};

}  // namespace Tavol::Common
