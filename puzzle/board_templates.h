#pragma once
// The board pieces, built from procedural shapes: a screw, a plank of one of
// the shapes in board_shape.h, a plank's hole and the off-screen wall. Each
// builder makes the object tree the board code looks up by name, with its
// colliders, and leaves layers, positions and colours to the caller.
//
// Screw ("board_nail"):
//   ctn_view/            img_nailColumn, img_nailShadow, img_nail<Shape> x4,
//                        ctn_external<Kind> x7 (marks of the special kinds)
//   ctn_allBoarderPoint/ kRimPointCount points on the head's rim
//   collider_nail        the solid circle a hanging plank's hole ring rests on,
//                        and the tap circle (a trigger) over the head
// Plank ("board_<id>"): a Rigidbody2D on the view;
//   ctn_collider/        the outline (box of the natural size)
//   ctn_view/            img_border_shadow, img_board, img_border_light, ctn_hole/
// Hole ("board_hole"): img_hole, collider_hole (ring, off until the plank hangs)
#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/render_types.h"
#include "puzzle/board_shape.h"

namespace Tavol::Common::BoardTemplates {

inline constexpr int kRimPointCount = 8;
// Physics sizes in design pixels: the ring's inner radius leaves the screw's
// circle a little play, so a hanging plank turns freely on it.
inline constexpr float kNailColliderRadius = 10;
inline constexpr float kHoleRingInner = 14;
inline constexpr float kHoleRingOuter = 24;
inline constexpr float kHoleRadius = 30;  // drawn size of a hole

// The colour of a colour index 0..8; any other index is logged and drawn grey.
Engine::Color NailColor(int colorIndex);

Engine::GameObject* CreateNailView(Engine::GameObject* parent);
Engine::GameObject* CreateBoardView(const BoardShape& shape, Engine::GameObject* parent);
Engine::GameObject* CreateHoleView(Engine::GameObject* parent);
// A static box of `size` (design pixels) carrying no component of its own yet.
Engine::GameObject* CreateWallView(Engine::GameObject* parent, glm::vec2 size);
// Gives a box view built by the box row ("nail_box": ctn_view/ctn_nailBox with
// box_hole_<h>/img_<Shape>, and box_lid) its look: the body and the lid in the
// box's colour, a dark socket per hole, the shape of the screw each hole takes.
void DressBoxView(Engine::GameObject* boxView, int colorIndex, glm::vec2 size);

}  // namespace Tavol::Common::BoardTemplates
