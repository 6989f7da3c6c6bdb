// tavol_icongen: draws every prop icon of the "tbprop" table as a small PNG
// made of anti-aliased shapes, under the names the table gives
// ("common/texture/prop/prop_coin.png" and so on), and the illustration of
// each new puzzle feature that the feature's guide page shows
// ("common/texture/new_feature/guide_ice_screw.png" and so on).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

// Pictures are made from distance functions: a Shape tells how far a point lies from its edge,
// Canvas::Fill turns that into coverage for each pixel and blends a flat colour over what is
// already there. Shapes are joined, cut and clipped with min and max before they are painted. A
// draw function gets a clear canvas and works from back to front, so the order of its calls is the
// layering. The table in main pairs each draw function with a path and a size; main paints each
// entry on its own canvas, saves it below the assets folder and reports failures through the exit
// code.
constexpr int kSize = 128;

// Channels run from 0 to 1 and the colour is not multiplied by its alpha, which is also how PNG
// stores it.
struct Rgba {
    float r, g, b, a;
};

struct Vec {
    float x, y;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
float Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// Signed distances in pixels (negative inside).
using Shape = std::function<float(Vec)>;

// Captures by value, as the shapes below do, because the returned function outlives the arguments.
Shape Circle(Vec c, float r) {
    return [=](Vec p) { return Length(p - c) - r; };
}
// The radius runs along the middle of the band: radius 40 with thickness 5 covers 37.5 to 42.5.
Shape Ring(Vec c, float r, float thickness) {
    return [=](Vec p) { return std::fabs(Length(p - c) - r) - thickness * 0.5f; };
}
// A box centred at c, half sizes h, turned by `degrees`, corners rounded by `round`.
Shape Box(Vec c, Vec h, float degrees = 0.0f, float round = 0.0f) {
    // Since y grows downwards, a positive angle turns the box clockwise on the picture.
    const float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
    return [=](Vec p) {
        const Vec d = p - c;
        // The offset is turned into the box's own axes and folded into one quadrant. Rounding
        // shrinks the half sizes here and is given back at the end, so h stays the outer size:
        // with h.x 9 and round 4, a point 9 to the right of the centre gets q.x 4, and 4 - 4 = 0
        // puts it on the edge.
        const Vec q{std::fabs(cs * d.x + sn * d.y) - (h.x - round), std::fabs(-sn * d.x + cs * d.y) - (h.y - round)};
        const Vec outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        // The first term counts outside the shrunken box and the second inside it, so at most one
        // of them is not zero.
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - round;
    };
}
// A stroke from a to b, `width` wide with round ends.
Shape Segment(Vec a, Vec b, float width) {
    return [=](Vec p) {
        const Vec pa = p - a, ba = b - a;
        // The nearest place on the line, held between the two ends; that clamp is what rounds
        // them. The ends must differ, as their squared distance is the divisor.
        const float t = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
        return Length(Vec{pa.x - ba.x * t, pa.y - ba.y * t}) - width * 0.5f;
    };
}
// A heart of about `size` pixels across, centred at c (y grows downwards).
Shape Heart(Vec c, float size) {
    return [=](Vec p) {
        // One unit of the heart is s pixels. The circles reach 1.12 units to either side, 2.24 in
        // all, so size 84 gives a heart about 85.5 pixels wide.
        const float s = size / 2.2f;
        const float x = (p.x - c.x) / s, y = -(p.y - c.y) / s + 0.35f;
        // Two circles over a turned square.
        const float left = Length(Vec{x + 0.5f, y - 0.35f}) - 0.62f;
        const float right = Length(Vec{x - 0.5f, y - 0.35f}) - 0.62f;
        // Turns the point by 45 degrees, so the square stands on a corner. That corner, 1.10 units
        // below the origin, is the tip of the heart.
        const float ax = (x + y) * 0.70710678f, ay = (y - x) * 0.70710678f;
        const float qx = std::fabs(ax - 0.0f) - 0.78f, qy = std::fabs(ay + 0.0f) - 0.78f;
        const float square = std::max(qx, qy) + 0.0f;
        // Above the circles' centres the square is left out, since its upper corner would fill the
        // notch between the lobes. The huge value makes min pass over it.
        const float bottom = y < 0.35f ? square : 1e9f;
        // Back from units to pixels, as Fill and Outlined reckon in pixels.
        return std::min(std::min(left, right), bottom) * s;
    };
}
// Negating b turns it inside out, so max is negative just where a point lies in a and not in b.
Shape Minus(Shape a, Shape b) {
    return [=](Vec p) { return std::max(a(p), -b(p)); };
}

// Rows from top to bottom, clear at the start. Pixels stay floats through all layers and are
// rounded to bytes once, in Save.
class Canvas {
public:
    explicit Canvas(int width = kSize, int height = kSize)
        : mWidth(width), mHeight(height), mPixels(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

    // Paints the shape in a colour, over what is there.
    void Fill(const Shape& shape, Rgba color) {
        for (int y = 0; y < mHeight; ++y) {
            for (int x = 0; x < mWidth; ++x) {
                // Sampled at the pixel's centre: half a pixel or more inside gives full cover,
                // half a pixel outside gives none, and an edge right through the centre gives 0.5.
                // This one-pixel ramp is the anti-aliasing.
                const float coverage = std::clamp(0.5f - shape({x + 0.5f, y + 0.5f}), 0.0f, 1.0f) * color.a;
                // Also keeps the division below sound: with some coverage outA is above zero, even
                // on a clear pixel.
                if (coverage <= 0.0f) continue;
                Rgba& dst = mPixels[static_cast<size_t>(y) * mWidth + x];
                const float outA = coverage + dst.a * (1.0f - coverage);
                // Dividing by outA takes the alpha out of the mixed colour again. White at 0.5
                // over a clear pixel gives (1 * 0.5 + 0) / 0.5 = 1, so it stays white at alpha 0.5
                // and does not turn grey.
                auto blend = [&](float src, float d) { return (src * coverage + d * dst.a * (1.0f - coverage)) / outA; };
                // The right side is built completely before it is assigned, so blend sees the old
                // dst.a for all three channels.
                dst = {blend(color.r, dst.r), blend(color.g, dst.g), blend(color.b, dst.b), outA};
            }
        }
    }
    // A shape with a darker outline.
    void Outlined(const Shape& shape, Rgba color, Rgba outline, float width = 5.0f) {
        // Taking width off the distance grows the shape by that many pixels on each side. It has
        // to go first, for the shape then covers all but the rim.
        Fill([=](Vec p) { return shape(p) - width; }, outline);
        Fill(shape, color);
    }

    bool Save(const std::filesystem::path& file) const {
        std::vector<uint8_t> bytes;
        bytes.reserve(mPixels.size() * 4);
        for (const Rgba& c : mPixels) {
            // Rounds to the nearest step, so 0.5 becomes 128; the clamp keeps the value within a
            // byte.
            for (float v : {c.r, c.g, c.b, c.a}) bytes.push_back(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
        }
        std::error_code ec;
        // An error is kept in ec and not thrown. If the folder is missing, the write below fails
        // and main counts that.
        std::filesystem::create_directories(file.parent_path(), ec);
        // The last argument is the length of a row in bytes, four for each pixel with no padding.
        return stbi_write_png(file.string().c_str(), mWidth, mHeight, 4, bytes.data(), mWidth * 4) != 0;
    }

private:
    int mWidth, mHeight;
    std::vector<Rgba> mPixels;
};

constexpr Rgba kOutline{0.16f, 0.12f, 0.10f, 1.0f};

// Radius 52 and the outline of 5 reach 57 pixels from the middle, so the rim stays clear of the
// border at 64. The highlight goes last and lets some gold through.
void Coin(Canvas& c) {
    c.Outlined(Circle({64, 64}, 52), {0.98f, 0.78f, 0.16f, 1}, kOutline);
    c.Fill(Ring({64, 64}, 40, 5), {0.86f, 0.56f, 0.08f, 1});
    c.Fill(Box({64, 64}, {9, 22}, 0, 4), {0.86f, 0.56f, 0.08f, 1});
    c.Fill(Circle({50, 46}, 8), {1, 0.95f, 0.7f, 0.8f});
}

void HeartIcon(Canvas& c, Rgba color) {
    // Placed at y 46 because the shape hangs below its centre: the lobes rise about 24 pixels
    // above it and the tip falls about 55 below, which sets the heart near the middle of the 128.
    c.Outlined(Heart({64, 46}, 84), color, kOutline);
    c.Fill(Circle({44, 38}, 7), {1, 1, 1, 0.55f});
}

void Hole(Canvas& c) {
    c.Outlined(Circle({64, 64}, 50), {0.62f, 0.66f, 0.72f, 1}, kOutline);
    c.Fill(Circle({64, 64}, 30), {0.12f, 0.13f, 0.16f, 1});
    // Two crossed bars of 32 by 10 make the plus sign, painted over the hole's upper right edge.
    c.Fill(Box({98, 30}, {16, 5}, 0, 2), {0.22f, 0.74f, 0.32f, 1});
    c.Fill(Box({98, 30}, {5, 16}, 0, 2), {0.22f, 0.74f, 0.32f, 1});
}

void Hammer(Canvas& c) {
    c.Outlined(Segment({40, 104}, {76, 50}, 16), {0.62f, 0.40f, 0.20f, 1}, kOutline);
    // The handle climbs at about 56 degrees, 54 up for 36 across, so a head turned by 34 the other
    // way stands square to it. It is painted second to cover the handle's end.
    c.Outlined(Box({80, 44}, {36, 15}, 34, 4), {0.66f, 0.70f, 0.76f, 1}, kOutline);
}

void Toolbox(Canvas& c) {
    // A box with a smaller one cut out leaves a frame. Its lower bar, from y 48 to 50, lies behind
    // the body, whose top is at 46, so only the arch shows; painted after the body it would lie
    // across it.
    c.Outlined(Minus(Box({64, 36}, {24, 14}, 0, 6), Box({64, 40}, {14, 8})), {0.30f, 0.30f, 0.34f, 1}, kOutline);
    c.Outlined(Box({64, 78}, {50, 32}, 0, 8), {0.86f, 0.22f, 0.18f, 1}, kOutline);
    c.Fill(Box({64, 70}, {50, 3}), {0.55f, 0.10f, 0.08f, 1});
    c.Fill(Box({64, 70}, {9, 8}, 0, 2), {0.95f, 0.80f, 0.25f, 1});
}

void UnlimitedHeart(Canvas& c) {
    HeartIcon(c, {0.92f, 0.20f, 0.36f, 1});
    // Each ring reaches 13 pixels from its centre and the centres are 24 apart, so the two overlap
    // by 2 and read as one lying eight.
    c.Fill(Ring({52, 58}, 10, 6), {1, 1, 1, 1});
    c.Fill(Ring({76, 58}, 10, 6), {1, 1, 1, 1});
}

void WrenchToken(Canvas& c) {
    c.Outlined(Circle({64, 64}, 54), {0.24f, 0.52f, 0.86f, 1}, kOutline);
    // The slot lies along the falling diagonal and breaks through the circle at the upper left,
    // which opens the jaw. The handle leaves on the same diagonal, the other way.
    const Shape head = Minus(Circle({46, 46}, 18), Box({40, 40}, {7, 14}, -45));
    c.Fill(head, {0.90f, 0.92f, 0.95f, 1});
    c.Fill(Segment({54, 54}, {88, 88}, 14), {0.90f, 0.92f, 0.95f, 1});
}


// --- Feature guide illustrations: a "before" scene, an arrow, an "after" scene.

constexpr int kGuideWidth = 420;
// The guide pictures share one layout on this canvas: the first scene is centred on x 96, the
// arrow runs from 186 to 246, and the second scene is centred on x 330.
constexpr int kGuideHeight = 300;

// Joining before Outlined gives one outline round the whole; outlining the parts one by one would
// draw a line across the joint.
Shape Union(Shape a, Shape b) {
    return [=](Vec p) { return std::min(a(p), b(p)); };
}
Shape Intersect(Shape a, Shape b) {
    return [=](Vec p) { return std::max(a(p), b(p)); };
}
// A convex polygon, corners in either turning order.
Shape Polygon(std::vector<Vec> pts) {
    // Adds up the signed area under the edges to learn the turning order. The arrow head below
    // gives -1144, twice its area of 572 with a minus, so its sign becomes +1; the same corners
    // listed backwards give -1 and the same shape.
    float turn = 0.0f;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec a = pts[i], b = pts[(i + 1) % pts.size()];
        turn += (b.x - a.x) * (b.y + a.y);
    }
    const float sign = turn > 0.0f ? -1.0f : 1.0f;
    return [=](Vec p) {
        float d = -1e9f;
        for (size_t i = 0; i < pts.size(); ++i) {
            // The modulo closes the outline from the last corner to the first. Neighbouring
            // corners must differ, as the edge length is a divisor.
            const Vec a = pts[i], b = pts[(i + 1) % pts.size()];
            const Vec e = b - a;
            const float len = Length(e);
            // Distance to the edge's line, negative on the inner side; the largest one decides,
            // which holds for convex shapes only. Beyond a corner it is smaller than the true
            // distance, so outlines there end in a point and not in a curve.
            d = std::max(d, sign * ((p.x - a.x) * e.y - (p.y - a.y) * e.x) / len);
        }
        return d;
    };
}

constexpr Rgba kBackdrop{0.86f, 0.91f, 0.95f, 1};
constexpr Rgba kWood{0.85f, 0.62f, 0.36f, 1};
constexpr Rgba kSteel{0.70f, 0.73f, 0.78f, 1};
constexpr Rgba kDarkHole{0.20f, 0.16f, 0.14f, 1};

// See-through ice: the screw under it shows, only its rim is solid.
void IceBlock(Canvas& c, const Shape& block, float rim) {
    // Outlined would lay its dark colour under the whole block and tint the ice, so the rim is cut
    // out as a band of its own around it.
    c.Fill(block, {0.62f, 0.86f, 0.98f, 0.6f});
    c.Fill(Minus([=](Vec p) { return block(p) - rim; }, block), {0.30f, 0.55f, 0.80f, 1});
}
// Leaves 4 pixels clear on each side, and the rounded corners transparent.
void Backdrop(Canvas& c) { c.Fill(Box({210, 150}, {206, 146}, 0, 28), kBackdrop); }
void Plank(Canvas& c, Vec centre, Vec half) { c.Outlined(Box(centre, half, 0, 14), kWood, kOutline, 4); }
// The cross scales with the head: at radius 26 each bar is about 32 long and 7 wide.
void Screw(Canvas& c, Vec at, float r = 26, Rgba head = kSteel) {
    c.Outlined(Circle(at, r), head, kOutline, 4);
    c.Fill(Box(at, {r * 0.62f, r * 0.14f}, 45), kOutline);
    c.Fill(Box(at, {r * 0.62f, r * 0.14f}, -45), kOutline);
}
void EmptyHole(Canvas& c, Vec at, float r = 22) { c.Fill(Circle(at, r), kDarkHole); }
void Arrow(Canvas& c) {
    const Rgba green{0.25f, 0.72f, 0.34f, 1};
    c.Outlined(Union(Segment({186, 150}, {224, 150}, 16), Polygon({{220, 128}, {246, 150}, {220, 172}})), green,
               kOutline, 3);
}
// The position is the middle of the mark, not its lowest point: the strokes reach 22 to the left,
// 24 to the right, 16 down and 18 up from it.
void Check(Canvas& c, Vec at) {
    const Rgba green{0.25f, 0.72f, 0.34f, 1};
    c.Outlined(Union(Segment({at.x - 22, at.y}, {at.x - 6, at.y + 16}, 12), Segment({at.x - 6, at.y + 16}, {at.x + 24, at.y - 18}, 12)),
               green, kOutline, 3);
}

void GuideShapedScrew(Canvas& c) {
    Backdrop(c);
    const Rgba gold{0.98f, 0.78f, 0.16f, 1};
    Plank(c, {96, 150}, {72, 50});
    c.Outlined(Circle({96, 150}, 32), kSteel, kOutline, 4);
    c.Outlined(Polygon({{96, 128}, {118, 166}, {74, 166}}), gold, kOutline, 3);
    Arrow(c);
    Plank(c, {330, 150}, {72, 50});
    // The gap repeats the screw's triangle at nearly one and a half times the size, 64 by 54
    // pixels against 44 by 38, and takes its gold as the rim so that the two are seen to belong
    // together.
    c.Outlined(Polygon({{330, 120}, {362, 174}, {298, 174}}), kDarkHole, gold, 5);
    Check(c, {372, 92});
}

void GuideIceScrew(Canvas& c) {
    Backdrop(c);
    Plank(c, {96, 150}, {72, 50});
    Screw(c, {96, 150});
    // Painted over the screw, which shows through at the ice's alpha of 0.6.
    IceBlock(c, Box({96, 150}, {44, 44}, 8, 10), 4);
    c.Fill(Segment({74, 126}, {90, 118}, 5), {1, 1, 1, 0.9f});
    c.Fill(Segment({104, 178}, {120, 170}, 5), {1, 1, 1, 0.9f});
    Arrow(c);
    Plank(c, {330, 150}, {72, 50});
    Screw(c, {330, 150});
    // Four solid splinters in the colour of the ice, around the freed screw.
    for (const Vec v : {Vec{282, 108}, Vec{378, 112}, Vec{288, 196}, Vec{374, 192}})
        c.Fill(Polygon({{v.x, v.y - 9}, {v.x + 7, v.y + 6}, {v.x - 7, v.y + 6}}), {0.62f, 0.86f, 0.98f, 1});
}

void GuideRope(Canvas& c) {
    Backdrop(c);
    const Rgba rope{0.80f, 0.56f, 0.30f, 1};
    Plank(c, {96, 150}, {80, 44});
    auto sag = [&](Vec a, Vec b) {
        Vec prev = a;
        for (int i = 1; i <= 12; ++i) {
            const float t = i / 12.0f;
            // A parabola that is zero at both ends, so the rope starts and stops exactly at the
            // given points; halfway it hangs 150 * 0.25 = 37.5 pixels lower.
            const Vec p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + 150.0f * t * (1 - t)};
            // Each short piece has its own outline, and its round start leaves a dark mark on the
            // piece before, which gives the rope its strands.
            c.Outlined(Segment(prev, p, 8), rope, kOutline, 2);
            prev = p;
        }
    };
    sag({56, 150}, {136, 150});
    // The screws follow the rope, so their heads cover its ends.
    Screw(c, {56, 150}, 22);
    Screw(c, {136, 150}, 22);
    Arrow(c);
    Plank(c, {330, 150}, {80, 44});
    EmptyHole(c, {290, 150}, 18);
    EmptyHole(c, {370, 150}, 18);
    Screw(c, {300, 74}, 20);
    Screw(c, {360, 74}, 20);
    c.Outlined(Segment({300, 74}, {360, 74}, 8), rope, kOutline, 2);
}

void GuideHatchDoor(Canvas& c) {
    Backdrop(c);
    const Rgba door{0.44f, 0.52f, 0.62f, 1};
    Plank(c, {96, 150}, {72, 56});
    Screw(c, {96, 150});
    c.Outlined(Box({96, 150}, {40, 40}, 0, 6), door, kOutline, 4);
    c.Fill(Box({96, 134}, {30, 3}), kOutline);
    c.Fill(Box({96, 166}, {30, 3}), kOutline);
    Arrow(c);
    Plank(c, {330, 150}, {72, 56});
    Screw(c, {330, 150});
    // Half as wide as before and moved right: it now starts at x 366, clear of the screw, whose
    // outline ends at 360.
    c.Outlined(Box({386, 150}, {20, 40}, 0, 6), door, kOutline, 4);
    // The way the hatch slid.
    c.Outlined(Union(Segment({346, 94}, {368, 94}, 8), Polygon({{366, 82}, {382, 94}, {366, 106}})),
               {0.25f, 0.72f, 0.34f, 1}, kOutline, 2);
}

void GuideChainedScrew(Canvas& c) {
    Backdrop(c);
    const Rgba chain{0.55f, 0.58f, 0.64f, 1};
    Plank(c, {96, 150}, {76, 50});
    Screw(c, {96, 150});
    // The links are 28 pixels wide but only 25 apart, so each overlaps the next by 3 and the chain
    // looks joined.
    for (int i = 0; i < 6; ++i) c.Outlined(Ring({34.0f + i * 25.0f, 150}, 11, 6), chain, kOutline, 2);
    Arrow(c);
    Plank(c, {330, 150}, {76, 50});
    Screw(c, {330, 150});
    for (int i = 0; i < 2; ++i) c.Outlined(Ring({262.0f + i * 20.0f, 176.0f + i * 8}, 10, 6), chain, kOutline, 2);
    for (int i = 0; i < 2; ++i) c.Outlined(Ring({378.0f + i * 20.0f, 120.0f - i * 8}, 10, 6), chain, kOutline, 2);
}

void GuideLock(Canvas& c) {
    Backdrop(c);
    const Rgba gold{0.98f, 0.78f, 0.16f, 1};
    Plank(c, {96, 160}, {72, 50});
    Screw(c, {96, 160});
    // The shackle goes first, so the body hides its lower part.
    c.Outlined(Ring({96, 132}, 18, 8), kSteel, kOutline, 2);
    c.Outlined(Box({96, 160}, {28, 22}, 0, 5), gold, kOutline, 4);
    c.Fill(Circle({96, 156}, 5), kOutline);
    // The key that opens it.
    c.Outlined(Union(Ring({44, 70}, 12, 7), Segment({54, 70}, {92, 70}, 7)), gold, kOutline, 2);
    c.Fill(Box({84, 78}, {3, 6}), gold);
    Arrow(c);
    Plank(c, {330, 160}, {72, 50});
    Screw(c, {330, 160});
    // Clipped at y 118, which cuts off the ring's lower end and leaves the shackle open above the
    // tilted body.
    c.Outlined(Intersect(Ring({354, 104}, 18, 8), Box({354, 96}, {30, 22})), kSteel, kOutline, 2);
    c.Outlined(Box({370, 128}, {24, 18}, 20, 5), gold, kOutline, 4);
}

void GuideBomb(Canvas& c) {
    Backdrop(c);
    const Rgba spark{1.0f, 0.62f, 0.12f, 1};
    Plank(c, {96, 170}, {76, 46});
    c.Outlined(Circle({96, 150}, 40), {0.18f, 0.18f, 0.22f, 1}, kOutline, 3);
    c.Fill(Circle({82, 136}, 9), {1, 1, 1, 0.35f});
    c.Outlined(Box({116, 110}, {10, 8}, 30, 2), kSteel, kOutline, 3);
    c.Fill(Segment({120, 104}, {134, 86}, 5), {0.55f, 0.40f, 0.22f, 1});
    c.Fill(Circle({136, 82}, 9), spark);
    c.Fill(Circle({136, 82}, 4), {1, 0.95f, 0.6f, 1});
    Arrow(c);
    std::vector<Vec> star;
    // Sixteen corners, 22.5 degrees apart, by turns 76 and 40 from the centre. The star they form
    // is not convex, so Polygon cannot take it whole; the loop below paints eight four-cornered
    // pieces, one for each long point.
    for (int i = 0; i < 16; ++i) {
        const float a = i * 3.14159265f / 8.0f, r = i % 2 ? 40.0f : 76.0f;
        star.push_back({330 + r * std::cos(a), 150 + r * std::sin(a)});
    }
    // The burst: the points as thin triangles over a round core.
    for (int i = 0; i < 16; i += 2)
        c.Fill(Polygon({star[(i + 15) % 16], star[i], star[(i + 1) % 16], {330, 150}}), spark);
    // Radius 44 covers the inner corners at 40, and with them the seams where neighbouring points
    // meet.
    c.Fill(Circle({330, 150}, 44), {1, 0.86f, 0.30f, 1});
    c.Fill(Circle({330, 150}, 22), {1, 0.97f, 0.80f, 1});
}

void GuideTime(Canvas& c) {
    Backdrop(c);
    const Rgba red{0.90f, 0.26f, 0.22f, 1};
    c.Outlined(Box({96, 96}, {12, 10}, 0, 3), kSteel, kOutline, 3);
    c.Outlined(Circle({96, 160}, 56), {1, 1, 1, 1}, kOutline, 5);
    // The time already gone, as a red band along the dial.
    c.Fill(Intersect(Ring({96, 160}, 46, 10), [](Vec p) { return 96.0f - p.x; }), red);
    c.Fill(Segment({96, 160}, {96, 126}, 6), kOutline);
    // Both hands start at the dial's centre, and the red hub painted next covers the joint.
    c.Fill(Segment({96, 160}, {120, 172}, 6), kOutline);
    c.Fill(Circle({96, 160}, 6), red);
    Arrow(c);
    Plank(c, {330, 150}, {72, 50});
    EmptyHole(c, {296, 150}, 16);
    EmptyHole(c, {364, 150}, 16);
    Check(c, {330, 96});
}

// --- New-feature icons (the panel's first page), 128 x 128.

void FeatureSymbol(Canvas& c) {
    c.Outlined(Circle({64, 64}, 50), kSteel, kOutline);
    c.Outlined(Polygon({{64, 30}, {96, 86}, {32, 86}}), {0.98f, 0.78f, 0.16f, 1}, kOutline, 4);
}
void FeatureFrozen(Canvas& c) {
    Screw(c, {64, 64}, 34);
    IceBlock(c, Box({64, 64}, {50, 50}, 8, 12), 5);
    c.Fill(Segment({36, 36}, {56, 26}, 7), {1, 1, 1, 0.9f});
}
void FeatureConnect(Canvas& c) {
    const Rgba rope{0.80f, 0.56f, 0.30f, 1};
    Vec prev{30, 52};
    for (int i = 1; i <= 10; ++i) {
        const float t = i / 10.0f;
        // The same kind of curve as in the rope guide: lowest at y 82 halfway, and back at y 52
        // exactly where the right screw goes.
        const Vec p{30 + 68 * t, 52 + 120.0f * t * (1 - t)};
        c.Outlined(Segment(prev, p, 9), rope, kOutline, 2);
        prev = p;
    }
    Screw(c, {30, 52}, 24);
    Screw(c, {98, 52}, 24);
}
void FeatureShift(Canvas& c) {
    c.Outlined(Box({64, 64}, {54, 46}, 0, 10), kWood, kOutline, 4);
    c.Outlined(Box({74, 64}, {34, 34}, 0, 6), {0.44f, 0.52f, 0.62f, 1}, kOutline, 4);
    c.Fill(Box({74, 50}, {24, 3}), kOutline);
    c.Fill(Box({74, 78}, {24, 3}), kOutline);
    c.Outlined(Union(Segment({14, 30}, {30, 30}, 7), Polygon({{28, 20}, {40, 30}, {28, 40}})), {0.25f, 0.72f, 0.34f, 1},
               kOutline, 2);
}
// Five links 24 apart: with outlines they run from x 0 to 128, the full width of the icon.
void FeatureChain(Canvas& c) {
    Screw(c, {64, 64}, 40);
    for (int i = 0; i < 5; ++i)
        c.Outlined(Ring({16.0f + i * 24.0f, 64}, 11, 6), {0.55f, 0.58f, 0.64f, 1}, kOutline, 2);
}
void FeatureLock(Canvas& c) {
    // The ring's centre is level with the body's top edge at y 50, so just its upper half stays
    // visible.
    c.Outlined(Ring({64, 50}, 24, 10), kSteel, kOutline, 3);
    c.Outlined(Box({64, 80}, {38, 30}, 0, 7), {0.98f, 0.78f, 0.16f, 1}, kOutline);
    c.Fill(Circle({64, 76}, 7), kOutline);
    c.Fill(Box({64, 88}, {3, 9}), kOutline);
}
void FeatureBoom(Canvas& c) {
    c.Outlined(Circle({58, 72}, 42), {0.18f, 0.18f, 0.22f, 1}, kOutline, 3);
    c.Fill(Circle({44, 58}, 10), {1, 1, 1, 0.35f});
    c.Outlined(Box({86, 34}, {11, 9}, 35, 2), kSteel, kOutline, 3);
    c.Fill(Segment({92, 28}, {106, 12}, 5), {0.55f, 0.40f, 0.22f, 1});
    c.Fill(Circle({108, 12}, 10), {1.0f, 0.62f, 0.12f, 1});
}
void FeatureLimitTime(Canvas& c) {
    c.Outlined(Box({64, 16}, {12, 9}, 0, 3), kSteel, kOutline, 3);
    c.Outlined(Circle({64, 70}, 50), {1, 1, 1, 1}, kOutline, 5);
    // The lambda is a half plane, negative to the right of x 64, so only the right half of the
    // ring is painted, from twelve round to six.
    c.Fill(Intersect(Ring({64, 70}, 40, 10), [](Vec p) { return 64.0f - p.x; }), {0.90f, 0.26f, 0.22f, 1});
    c.Fill(Segment({64, 70}, {64, 40}, 6), kOutline);
    c.Fill(Segment({64, 70}, {86, 82}, 6), kOutline);
}
// The mouth is a ring kept only below y 70, a little under its own centre at 66, which leaves a
// smile.
void HappyFace(Canvas& c) {
    c.Outlined(Circle({64, 64}, 52), {0.98f, 0.78f, 0.16f, 1}, kOutline);
    c.Fill(Circle({46, 52}, 7), kOutline);
    c.Fill(Circle({82, 52}, 7), kOutline);
    c.Fill(Intersect(Ring({64, 66}, 28, 8), [](Vec p) { return 70.0f - p.y; }), kOutline);
}

// Rows that give no size get a square of kSize. The function object lets the table hold plain draw
// functions next to a lambda that fixes the heart's colour.
struct Icon {
    const char* path;  // under the assets folder
    std::function<void(Canvas&)> draw;
    int width = kSize;
    int height = kSize;
};

}  // namespace

// Exits with 2 for a wrong call, 1 if at least one picture could not be written, and 0 otherwise,
// so a build step can stop on it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavol_icongen <assets dir>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const Icon icons[] = {
        {"common/texture/prop/prop_coin.png", Coin},
        {"common/texture/prop/prop_heart.png", [](Canvas& c) { HeartIcon(c, {0.92f, 0.20f, 0.30f, 1}); }},
        {"common/texture/prop/prop_hole.png", Hole},
        {"common/texture/prop/prop_hammer.png", Hammer},
        {"common/texture/prop/prop_toolbox.png", Toolbox},
        {"common/texture/prop/prop_unlimited_heart.png", UnlimitedHeart},
        {"common/texture/prop/prop_wrench_token.png", WrenchToken},
        {"common/texture/new_feature/new_feature_symbol.png", FeatureSymbol},
        {"common/texture/new_feature/new_feature_frozen.png", FeatureFrozen},
        {"common/texture/new_feature/new_feature_connect.png", FeatureConnect},
        {"common/texture/new_feature/new_feature_shift.png", FeatureShift},
        {"common/texture/new_feature/new_feature_chain.png", FeatureChain},
        {"common/texture/new_feature/new_feature_key_lock.png", FeatureLock},
        {"common/texture/new_feature/new_feature_boom.png", FeatureBoom},
        {"common/texture/new_feature/new_feature_limit_time.png", FeatureLimitTime},
        {"common/texture/hall/happy_face.png", HappyFace},
        {"common/texture/new_feature/guide_shaped_screw.png", GuideShapedScrew, kGuideWidth, kGuideHeight},
        {"common/texture/new_feature/guide_ice_screw.png", GuideIceScrew, kGuideWidth, kGuideHeight},
        {"common/texture/new_feature/guide_rope.png", GuideRope, kGuideWidth, kGuideHeight},
        {"common/texture/new_feature/guide_hatch_door.png", GuideHatchDoor, kGuideWidth, kGuideHeight},
        {"common/texture/new_feature/guide_chained_screw.png", GuideChainedScrew, kGuideWidth, kGuideHeight},
        {"common/texture/new_feature/guide_lock.png", GuideLock, kGuideWidth, kGuideHeight},
        {"common/texture/new_feature/guide_bomb.png", GuideBomb, kGuideWidth, kGuideHeight},
        {"common/texture/new_feature/guide_time.png", GuideTime, kGuideWidth, kGuideHeight},
    };
    int failed = 0;
    for (const Icon& icon : icons) {
        // A new canvas for each entry, since the draw functions rely on starting from clear pixels
        // and the sizes differ.
        Canvas canvas(icon.width, icon.height);
        icon.draw(canvas);
        // One failed picture does not end the run; the rest are still written, and the total
        // printed at the end leaves the failed ones out.
        if (!canvas.Save(root / icon.path)) {
            std::fprintf(stderr, "tavol_icongen: could not write %s\n", icon.path);
            ++failed;
        }
    }
    std::printf("tavol_icongen: %d pictures in %s\n", static_cast<int>(std::size(icons)) - failed, root.string().c_str());
    return failed == 0 ? 0 : 1;
}
