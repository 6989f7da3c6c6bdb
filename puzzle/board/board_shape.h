#pragma once
// The plank shapes the board templates offer, and the board geometry the
// built-in levels are authored against. A plank's "boardId" names one of these
// shapes; its template ("board/board_<id>.prefab") is a rounded rectangle of
// the natural size below, which the level's "scale" multiplies. Screw holes are
// not part of a shape: every screw of a plank puts a hole at its own position.
//
// A plank's "pos" is the centre of its rectangle and "rotation" turns it
// counter-clockwise (y up) about that centre; a plank screw's "localPos" is
// relative to the centre before the turn, and is not scaled.
//
// The level generator (tools/levelgen) places planks and screws with these
// numbers, so the board templates must keep them: a template that is larger
// than its entry here may cover screws the levels expect to be free.
#include <array>
#include <string_view>

namespace Tavol::Common {

struct BoardShape {
    std::string_view id;  // the "boardId" of the level file
    float width;          // natural size in design pixels
    float height;
};

inline constexpr std::array<BoardShape, 10> kBoardShapes{{
    {"1", 180, 64},   // short bar
    {"2", 260, 64},   // bar
    {"3", 340, 64},   // long bar
    {"4", 420, 64},   // longer bar
    {"5", 500, 64},   // longest bar
    {"6", 150, 150},  // small square
    {"7", 220, 220},  // square
    {"8", 200, 120},  // small plate
    {"9", 300, 150},  // plate
    {"10", 380, 190}, // large plate
}};

// The shape of a plank id, or nullptr for an id no template offers.
constexpr const BoardShape* FindBoardShape(std::string_view id) {
    for (const BoardShape& s : kBoardShapes)
        if (s.id == id) return &s;
    return nullptr;
}

// Radius of a screw head in design pixels: a plank of a higher layer covers a
// screw when it overlaps the head's rim.
inline constexpr float kNailHeadRadius = 26;

// The area in which the levels put planks and screws, in design pixels around
// the layer container's origin (x to the right, y up). The board host places
// the layer container so that all of it is on screen below the free holes.
inline constexpr float kBoardAreaHalfWidth = 330;
inline constexpr float kBoardAreaHalfHeight = 380;

// Two screws of one layer that do not hold the same plank stand at least this
// far apart in x or in y, so that no screw stands in, or near, a hole of
// another plank of its layer.
inline constexpr float kNailSeparationInLayer = 170;

}  // namespace Tavol::Common
