#pragma once
// The board pieces, built from procedural shapes: a screw, a plank of one of
// the shapes in board_shape.h, a plank's hole and the off-screen wall. Each
// builder makes the object tree the board code looks up by name, with its
// colliders, and leaves layers, positions and colours to the caller.
//
// Screw ("board_nail"):
//   ctn_view/            img_nailColumn, img_nailShadow, img_nail<Shape> x4
//                        (each with a NailCoverColour copy),
//                        ctn_external<Kind> x7 (marks of the special kinds)
//   ctn_allBoarderPoint/ kRimPointCount points on the head's rim
//   collider_nail        the solid circle a hanging plank's hole ring rests on,
//                        and the tap circle (a trigger) over the head
// Plank ("board_<id>"): a Rigidbody2D on the view;
//   ctn_collider/        the outline (box of the natural size)
//   ctn_view/            img_border_shadow, img_board, img_border_light, ctn_hole/
// Hole ("board_hole"): img_hole, collider_hole (ring, off until the plank hangs)
// Plank texture ("board_texture"): img_mask
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/render/render_types.h"
#include "puzzle/board/board_shape.h"

namespace Tavol::Common::BoardTemplates {

inline constexpr int kRimPointCount = 8;
// Physics sizes in design pixels: the ring's inner radius leaves the screw's
// circle a little play, so a hanging plank turns freely on it.
inline constexpr float kNailColliderRadius = 10;
inline constexpr float kHoleRingInner = 14;
inline constexpr float kHoleRingOuter = 24;
inline constexpr float kHoleRadius = 30;  // drawn size of a hole

// The shape mark of an empty box hole: a light outline on the hole's dark socket.
inline constexpr Engine::Color kBoxHoleMarkColor{0.96f, 0.97f, 1.0f, 0.9f};
inline constexpr float kBoxHoleMarkBorder = 4;
// A free hole: a dark socket inside a light rim, so the empty places show on
// the level's dark background.
inline constexpr Engine::Color kFreeHoleSocketColor{0.05f, 0.06f, 0.08f, 1.0f};
inline constexpr Engine::Color kFreeHoleRimColor{0.78f, 0.84f, 0.94f, 0.7f};
inline constexpr float kFreeHoleRimBorder = 4;

// A child of parent with a RectTransform of `size`.
Engine::GameObject* MakeRect(Engine::GameObject* parent, const std::string& name, glm::vec2 size);
// A child of parent drawing a shape in a colour; it takes no pointer hits.
Engine::Image* MakeImage(Engine::GameObject* parent, const std::string& name, glm::vec2 size, Engine::ImageShape shape,
                         Engine::Color color);

// The colour of a colour index 0..8; any other index is logged and drawn grey.
Engine::Color NailColor(int colorIndex);

Engine::GameObject* CreateNailView(Engine::GameObject* parent);
Engine::GameObject* CreateBoardView(const BoardShape& shape, Engine::GameObject* parent);
Engine::GameObject* CreateHoleView(Engine::GameObject* parent);
// Gives a hole view made for the free-hole row its look: the light rim
// ("img_rim") round a darker socket.
void DressFreeHoleView(Engine::GameObject* holeView);
// A static box of `size` (design pixels) carrying no component of its own yet.
Engine::GameObject* CreateWallView(Engine::GameObject* parent, glm::vec2 size);
// The plank texture ("board_texture", its rect following the parent's) under
// parent, with "img_mask": a shade along the rim of the plank's rounded shape.
Engine::GameObject* CreateBoardTextureView(const BoardShape& shape, Engine::GameObject* parent);
// Gives a box view built by the box row ("nail_box": ctn_view/ctn_nailBox with
// box_hole_<h>/img_<Shape>, and box_lid) its look: the body and the lid in the
// box's colour, a dark socket per hole, the shape of the screw each hole takes.
void DressBoxView(Engine::GameObject* boxView, int colorIndex, glm::vec2 size);

}  // namespace Tavol::Common::BoardTemplates
