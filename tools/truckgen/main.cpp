// tavol_truckgen: writes the garage content. Two procedural vehicles, each of
// about fifteen parts (chassis, cab, bed or body, four "DCM_" tyres per wheel
// set, old and new bumpers or grilles, a rack with "_BelongTo_" variants,
// "Glass_" windows, lamps), each with worn and new albedo, metal masks, theme
// decals, the icons the garage panels ask for, a template
// "prefab/truck.prefab" and its materials; and the garage scenery.
//
//   tavol_truckgen <assets dir> <download assets dir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// The tags the developers' profiler overlay finds the vehicle and the house by,
// to switch them off while measuring.
constexpr const char* kVehicleTag = "Car";
// The vehicle tag goes on the root node of both truck prefabs and this one on envRoot. The yard in
// Out.prefab is written without a tag.
constexpr const char* kHouseTag = "warehouse";

// --- Files ---------------------------------------------------------------------

bool WriteText(const fs::path& file, const std::string& text) {
    // Parent folders are made on demand, so callers can write into an empty output tree in any
    // order. This overload reports failure by throwing, so the returned bool covers opening and
    // writing the file but not making the folder.
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes as given; text mode would turn "\n" into "\r\n" on Windows and
    // the output would differ between platforms.
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// ordered_json keeps insertion order, so members appear in the file in the order the builders
// below assign them, and repeated runs give the same text. The indent is one space per level.
bool WriteJson(const fs::path& file, const ordered_json& doc) { return WriteText(file, doc.dump(1) + "\n"); }

// --- Pictures ------------------------------------------------------------------

struct Rgba {
    // Straight, not premultiplied, colour in the range 0..1. Values outside it are tolerated while
    // painting and are clamped when the picture is saved.
    float r, g, b, a;
};

// A float canvas stored row by row from the top, so y grows downwards as in the PNG. Shapes are
// blended over each other by Paint in call order, and rounding to bytes is left to Save, so many
// faint layers lose no precision.
class Picture {
public:
    // Both sizes must be positive. The product is taken in int before the cast, which is ample for
    // the 96 and 128 pixel pictures made here.
    Picture(int w, int h, Rgba fill) : mW(w), mH(h), mPixels(static_cast<size_t>(w * h), fill) {}
    int W() const { return mW; }
    int H() const { return mH; }
    // No bounds check: x must lie in 0..W()-1 and y in 0..H()-1. Paint keeps to that by looping
    // over the picture's own size.
    Rgba& At(int x, int y) { return mPixels[static_cast<size_t>(y * mW + x)]; }
    // Paints where the coverage function (0..1 at the pixel centre) says.
    void Paint(const std::function<float(float, float)>& coverage, Rgba c) {
        for (int y = 0; y < mH; ++y)
            for (int x = 0; x < mW; ++x) {
                // Coverage is clamped before the colour's alpha scales it, so a shape may return
                // the sum of overlapping pieces or a slightly negative difference. A sum of 2 with
                // an alpha of 0.8 gives k = 0.8, not 1.6.
                const float k = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f) * c.a;
                if (k <= 0.0f) continue;
                Rgba& p = At(x, y);
                p.r = p.r * (1 - k) + c.r * k;
                p.g = p.g * (1 - k) + c.g * k;
                p.b = p.b * (1 - k) + c.b * k;
                // Alpha builds up towards 1 and does not drop: painting 0.85 over a transparent
                // pixel gives 0.85, and two layers of 0.5 give 0.75. The colour channels mix with
                // what is already there even where that is transparent, so the fill colour under a
                // soft edge matters.
                p.a = p.a + (1 - p.a) * k;
            }
    }
    bool Save(const fs::path& file) const {
        fs::create_directories(file.parent_path());
        // Four bytes per pixel, tightly packed, which is why the row stride handed to the PNG
        // writer is mW * 4.
        std::vector<uint8_t> bytes(mPixels.size() * 4);
        for (size_t i = 0; i < mPixels.size(); ++i) {
            const Rgba& p = mPixels[i];
            // Clamping comes first so that the cast cannot wrap, and rounding to nearest sends 0.5
            // to 128 where plain truncation would give 127.
            bytes[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
            bytes[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
            bytes[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
            bytes[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
        }
        // stbi_write_png returns 0 on failure, and the comparison turns that into the bool that
        // callers gather in their ok flag.
        return stbi_write_png(file.string().c_str(), mW, mH, 4, bytes.data(), mW * 4) != 0;
    }

private:
    int mW, mH;
    std::vector<Rgba> mPixels;
};

// Smooth value noise, the same on every run.
float Hash(int x, int y, int seed) {
    // The sums are done in uint32_t because unsigned overflow wraps by definition, while signed
    // overflow would be undefined. Negative lattice coordinates are fine for the same reason.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The high half is folded into the low 16 bits, which are then scaled so that 0 gives 0.0 and
    // 0xFFFF gives exactly 1.0.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}
// Blends the hashes of the four lattice corners around the point. Being a weighted mean of values
// in 0..1, the result stays in 0..1, and the same point and seed give the same value.
float Noise(float x, float y, int seed) {
    // floor, not a plain cast, picks the cell: a cast rounds towards zero, so -0.5 would land in
    // cell 0 with a negative fraction.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    // The cubic has zero slope at 0 and 1, which hides the cell borders that linear weights would
    // show. For x = 2.25 the fraction is 0.25 and the weight 0.0625 * 2.5 = 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed),
                d = Hash(xi + 1, yi + 1, seed);
    return (a * (1 - sx) + b * sx) * (1 - sy) + (c * (1 - sx) + d * sx) * sy;
}
// Three layers of noise with cells of 16, 7 and 3 pixels. The weights 0.55, 0.3 and 0.15 add up to
// 1, so the result stays in 0..1, which the thresholds in WornAlbedo count on. It uses seed to
// seed + 2.
float Fbm(float x, float y, int seed) {
    return 0.55f * Noise(x / 16, y / 16, seed) + 0.3f * Noise(x / 7, y / 7, seed + 1) +
           0.15f * Noise(x / 3, y / 3, seed + 2);
}

// A hard-edged rectangle. The lower edges belong to it and the upper ones do not, so two boxes
// that share an edge do not both cover a pixel centre on it.
float Box(float x, float y, float x0, float y0, float x1, float y1) {
    return (x >= x0 && x < x1 && y >= y0 && y < y1) ? 1.0f : 0.0f;
}
// The edge fades over one pixel: coverage is 1 up to r - 0.5, 0.5 at exactly r and 0 from r + 0.5.
// The difference of two discs with one centre therefore gives a ring with soft edges on both
// sides.
float Disc(float x, float y, float cx, float cy, float r) {
    return std::clamp(r - std::hypot(x - cx, y - cy) + 0.5f, 0.0f, 1.0f);
}

// Side of the square albedo, mask and decal pictures. The decal motifs are partly fractions of it
// and partly fixed pixel periods, so changing it alters the repeat count of the latter.
constexpr int kTex = 128;

// Panel seams every 32 pixels, darker.
void Seams(Picture& p, float strength) {
    // Pixel centres lie at .5, so the limit of 1.5 catches a single pixel per period. In a 128
    // pixel picture the lines fall on columns 0, 42, 84 and 126 and on rows 0 and 64.
    p.Paint([](float x, float y) { return (std::fmod(x, 42.0f) < 1.5f || std::fmod(y, 64.0f) < 1.5f) ? 1.0f : 0.0f; },
            {0.1f, 0.1f, 0.1f, strength});
}

Picture WornAlbedo(Rgba paint, int seed) {
    // The layers go on in the order dust, blotches, streaks, seams, each over the last. The seed
    // offsets 7 and 9 give the later layers their own patterns, so the rust does not just follow
    // the dust.
    Picture p(kTex, kTex, paint);
    // Faded, dusty paint with rust blotches and streaks.
    p.Paint([&](float x, float y) { return Fbm(x, y, seed) * 0.6f; }, {0.62f, 0.58f, 0.52f, 1});
    // Subtracting a threshold and multiplying turns smooth noise into patches with short soft
    // borders: nothing up to 0.52, half covered at 0.62 and full from 0.72.
    p.Paint([&](float x, float y) { return std::clamp((Fbm(x, y, seed + 7) - 0.52f) * 5.0f, 0.0f, 1.0f); },
            {0.52f, 0.27f, 0.12f, 1});
    // Scaling x down and y up stretches the noise along x, which turns blotches into streaks that
    // run across the picture. Coverage starts at 0.6 and is full at 0.85, before the colour's own
    // 0.8 alpha.
    p.Paint([&](float x, float y) { return std::clamp((Fbm(x * 0.3f, y * 2.0f, seed + 9) - 0.6f) * 4.0f, 0.0f, 1.0f); },
            {0.36f, 0.2f, 0.1f, 0.8f});
    // The seams come last so that rust and dust do not cover the panel lines.
    Seams(p, 0.6f);
    return p;
}

Picture NewAlbedo(int seed) {
    // Clean near-white primer: the paint colour tints it.
    Picture p(kTex, kTex, {0.93f, 0.93f, 0.93f, 1});
    // The dirt covers at most 8 percent, so the picture stays close to white and a tint multiplied
    // over it keeps its hue.
    p.Paint([&](float x, float y) { return Fbm(x, y, seed) * 0.08f; }, {0.7f, 0.7f, 0.7f, 1});
    Seams(p, 0.35f);
    return p;
}

// Grey noise between level and 0.65 * level: full noise covers half, and the covering colour is
// 0.3 * level. For level 0.8 that is 0.8 down to 0.8 * 0.5 + 0.24 * 0.5 = 0.52.
Picture MetalMask(float level, int seed) {
    Picture p(kTex, kTex, {level, level, level, 1});
    p.Paint([&](float x, float y) { return Fbm(x, y, seed) * 0.5f; }, {level * 0.3f, level * 0.3f, level * 0.3f, 1});
    return p;
}

// Theme decals: transparent pictures with one motif per pattern number.
Picture Decal(int pattern, Rgba c) {
    // The empty picture already carries the decal's own colour at alpha 0. Soft edges then blend
    // the colour with itself and just alpha fades, so no dark fringe appears around the motif.
    Picture p(kTex, kTex, {c.r, c.g, c.b, 0});
    const float s = kTex;
    // Patterns repeat from the ninth theme on, in step with the eight decal colours of the caller.
    // The pattern number must not be negative, or it would fall through to the default motif.
    switch (pattern % 8) {
        case 0:  // racing stripes
            // Passing 0 for y against the range 0..s makes the test depend on x alone. The stripes
            // run from 48.6 to 58.9 and from 69.1 to 79.4, each ten pixel columns wide and
            // mirrored about the middle.
            p.Paint([&](float x, float) { return Box(x, 0, s * 0.38f, 0, s * 0.46f, s) + Box(x, 0, s * 0.54f, 0, s * 0.62f, s); }, c);
            break;
        case 1:  // a big disc with a ring
            // Subtracting the smaller disc leaves a ring between radii 25.6 and 38.4, with a
            // transparent centre.
            p.Paint([&](float x, float y) { return Disc(x, y, s / 2, s / 2, s * 0.3f) - Disc(x, y, s / 2, s / 2, s * 0.2f); }, c);
            break;
        case 2:  // chevrons
            // Lines of equal |x - 64| + y form a V that points down the picture. Bands 12 pixels
            // thick repeat every 32 pixels.
            p.Paint([&](float x, float y) { return std::fmod(std::fabs(x - s / 2) + y, 32.0f) < 12 ? 1.0f : 0.0f; }, c);
            break;
        case 3:  // a lightning flash
            // The centre line slides from 16 pixels left to 16 pixels right over 40 rows and then
            // jumps back, which gives the zigzag. The flash reaches 8 pixels to either side of it.
            p.Paint([&](float x, float y) { return std::fabs((x - s / 2) - (std::fmod(y, 40.0f) - 20) * 0.8f) < 8 ? 1.0f : 0.0f; }, c);
            break;
        case 4:  // checkers band
            p.Paint([&](float x, float y) {
                // Squares of 16 pixels are filled where column plus row is even, cut to the band
                // between y = 44.8 and y = 83.2.
                return (y > s * 0.35f && y < s * 0.65f && ((static_cast<int>(x / 16) + static_cast<int>(y / 16)) % 2 == 0)) ? 1.0f : 0.0f;
            }, c);
            break;
        case 5:  // flames from the bottom
            // Rows below a sine edge are filled. As y grows downwards, that is the lower part of
            // the picture, with the tips between y = 25.6 and y = 89.6.
            p.Paint([&](float x, float y) { return y > s * (0.45f + 0.25f * std::sin(x * 0.15f)) ? 1.0f : 0.0f; }, c);
            break;
        case 6:  // dots
            // fmod folds the picture into 32 pixel cells, each with a disc of radius 7 at its
            // middle: 4 by 4 dots in 128 pixels.
            p.Paint([&](float x, float y) { return Disc(std::fmod(x, 32.0f), std::fmod(y, 32.0f), 16, 16, 7); }, c);
            break;
        default:  // a wide band with an edge line
            p.Paint([&](float, float y) { return Box(0, y, 0, s * 0.4f, s, s * 0.6f) + Box(0, y, 0, s * 0.68f, s, s * 0.72f); }, c);
            break;
    }
    return p;
}

// A round icon: a coloured disc on a light tile with a simple mark.
Picture Icon(Rgba c, int mark) {
    // The corners stay transparent, so the panels see a round icon in a square picture.
    Picture p(96, 96, {0, 0, 0, 0});
    p.Paint([](float x, float y) { return Disc(x, y, 48, 48, 44); }, {0.95f, 0.93f, 0.88f, 1});
    // A disc of 44 minus one of 40 leaves a rim four pixels wide. It is painted over the light
    // tile, and the mark then goes on top of both, inside the rim.
    p.Paint([](float x, float y) { return Disc(x, y, 48, 48, 44) - Disc(x, y, 48, 48, 40); }, {0.3f, 0.3f, 0.32f, 1});
    // IconSet passes the position in its name list as the mark, so the four shapes repeat from the
    // fifth name on.
    switch (mark % 4) {
        case 0: p.Paint([](float x, float y) { return Disc(x, y, 48, 48, 26); }, c); break;
        case 1: p.Paint([](float x, float y) { return Box(x, y, 24, 30, 72, 66); }, c); break;
        case 2: p.Paint([](float x, float y) { return std::fabs(x - 48) + std::fabs(y - 48) < 28 ? 1.0f : 0.0f; }, c); break;
        // The two bars overlap in the middle, where the sum is 2; the clamp in Paint brings it
        // back to 1.
        default: p.Paint([](float x, float y) { return Box(x, y, 20, 42, 76, 54) + Box(x, y, 42, 20, 54, 76); }, c); break;
    }
    return p;
}

// --- Sounds --------------------------------------------------------------------

bool WriteTone(const fs::path& file, const std::vector<std::pair<float, float>>& notes) {
    constexpr int rate = 22050;
    std::vector<int16_t> samples;
    // Notes are rendered one after another, each with its own clock starting at 0. A frequency of
    // 0 makes both sines 0 and so serves as a pause, as the horn does between its two blasts.
    for (const auto& [freq, seconds] : notes) {
        // The length is cut down to whole samples: 0.05 seconds at 22050 Hz are 1102.5, so 1102
        // are written.
        const int n = static_cast<int>(seconds * rate);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / rate;
            // The volume rises over the first 1/40 second and falls over the last 1/20, so a note
            // begins at zero and ends close to it. Without these ramps the jump at each note
            // border would be heard as a click.
            const float env = std::min(1.0f, std::min(t * 40.0f, (seconds - t) * 20.0f));
            // The fundamental plus a 30 percent octave overtone. The sum is at most 1.3, times
            // 0.35 gives 0.455, so the clamp below does not bite at these levels.
            const float v = 0.35f * env * (std::sin(6.2831853f * freq * t) + 0.3f * std::sin(6.2831853f * freq * 2 * t));
            samples.push_back(static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000));
        }
    }
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // These write the host's own byte order. WAV fields and samples are little-endian, so the tool
    // has to run on a little-endian machine to give a valid file.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    // 36 is the size of everything between the RIFF length field and the samples: "WAVE", the
    // format chunk and the data header. The format fields say PCM, one channel, the sample rate
    // and the bytes per second, then two bytes per frame and 16 bits per sample.
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVEfmt ", 8); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2);
    u16(2); u16(16); out.write("data", 4); u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return static_cast<bool>(out);
}

// --- Templates -----------------------------------------------------------------

ordered_json V3(float x, float y, float z) { return ordered_json::array({x, y, z}); }

// The base of every node in the templates. components and children exist as arrays from the start,
// so even a bare node is written with both, and the builders can push into them directly.
// Rotation, active and tag are added by callers that need them.
ordered_json Node(const std::string& name, ordered_json pos = V3(0, 0, 0)) {
    ordered_json n;
    n["name"] = name;
    n["transform"] = {{"pos", pos}};
    n["components"] = ordered_json::array();
    n["children"] = ordered_json::array();
    return n;
}

// The child is stored as a copy unless the caller moves it in, so it must be complete before this
// call: later changes to the caller's variable do not reach the tree. The returned reference
// points into the children array and is void after the next Add to the same parent.
ordered_json& Add(ordered_json& parent, ordered_json child) {
    parent["children"].push_back(std::move(child));
    return parent["children"].back();
}

// A mesh node drawn with a vehicle material file, or with a plain colour.
ordered_json Mesh(const std::string& name, ordered_json shape, ordered_json pos, const std::string& matPath) {
    ordered_json n = Node(name, std::move(pos));
    // The shape helpers give just the geometry fields; the component type is filled in here on a
    // by-value copy, so the caller's object is unchanged.
    shape["type"] = "MeshFilter";
    n["components"].push_back(shape);
    n["components"].push_back({{"type", "MeshRenderer"}});
    // The material is named by file and not written into the renderer, so all parts given the same
    // path refer to one material file.
    n["components"].push_back({{"type", "TruckMaterial"}, {"mat", matPath}});
    return n;
}
ordered_json Plain(const std::string& name, ordered_json shape, ordered_json pos, ordered_json color,
                   const std::string& shader = "Lit") {
    ordered_json n = Node(name, std::move(pos));
    shape["type"] = "MeshFilter";
    n["components"].push_back(shape);
    // Here the colour sits inside the renderer itself and there is no TruckMaterial component,
    // which sets frames and scenery apart from the parts built with Mesh.
    n["components"].push_back({{"type", "MeshRenderer"}, {"material", {{"shader", shader}, {"_Color", color}}}});
    return n;
}
ordered_json BoxShape(float x, float y, float z) { return {{"mesh", "box"}, {"size", V3(x, y, z)}}; }
// The radius should not exceed half the shortest side, or the rounded corners would overlap. The
// calls below keep to that, the closest being the hill with 2.0 on a depth of 4.0.
ordered_json RoundShape(float x, float y, float z, float r) {
    return {{"mesh", "roundedBox"}, {"size", V3(x, y, z)}, {"radius", r}, {"segments", 3}};
}
// The hub scales with the wheel: for r = 0.42 it is 0.231. Its depth is fixed at 0.04.
ordered_json WheelShape(float r, float w) {
    return {{"mesh", "wheel"}, {"radius", r}, {"width", w}, {"hubRadius", r * 0.55f}, {"hubDepth", 0.04f}, {"segments", 20}};
}

ordered_json Rgb(float r, float g, float b, float a = 1) { return ordered_json::array({r, g, b, a}); }

// A set of four tyres that paint never touches.
ordered_json WheelSet(const std::string& name, float r, float track, float base, const std::string& mat, bool active) {
    ordered_json set = Node(name);
    // Sets that share the same place are all in the tree and differ in this flag, so a swap means
    // switching nodes and not building them.
    set["active"] = active;
    const char* corners[] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        // Even indices go to -X and the first two to +Z, which matches the names: 0 is FL at
        // (-track, base) and 3 is RR at (track, -base).
        const float x = (i % 2 == 0) ? -track : track;
        const float z = (i < 2) ? base : -base;
        // Height r puts the axle one radius up, so a tyre touches y = 0 whatever its size: the
        // 0.42 and the 0.46 sets both stand on the ground.
        Add(set, Mesh(std::string("DCM_Tyre_") + corners[i], WheelShape(r, 0.32f), V3(x, r, z), mat));
    }
    return set;
}

// One entry of the Truck component's lookup: a part id and the node path below the prefab root.
// The path is plain text, so renaming or moving a node means changing it here and in the clips
// that animate it. The ids are also the file names of the modelIcon pictures.
struct Part {
    std::string id;
    std::string path;
    // Where the part's install flight begins. It stays zero for the parts that have no such flight
    // set.
    ordered_json start = V3(0, 0, 0);
};

ordered_json Material(const std::string& shader, const std::string& tex1, const std::string& tex2,
                      const std::string& met1, const std::string& met2, ordered_json color1, ordered_json color2,
                      float met1Int, float met2Int, float smoothA, float smoothB) {
    ordered_json m;
    m["shader"] = shader;
    // The two texture layers are both at full strength and both dissolve values at 0. Metal
    // strength and smoothness are given per layer, because the worn and the new look differ in
    // them.
    m["floats"] = {{"_Disso_Int", 0},        {"_No_Disso_Int", 0},     {"_MainTex1_Int", 1},
                   {"_MainTex2_Int", 1},     {"_MainTex1_Met_Int", met1Int}, {"_MainTex2_Met_Int", met2Int},
                   {"_SmoothSideA_Int", smoothA}, {"_SmoothSideB_Int", smoothB}, {"_CoatMask", 0}};
    m["colors"] = {{"_Color1", std::move(color1)}, {"_Color2", std::move(color2)}};
    // An empty path stands for a layer without a texture. Such materials get their look from the
    // two colours and the float values.
    m["textures"] = {{"_MainTex1", tex1}, {"_MainTex2", tex2}, {"_MainTex1_MetTex", met1}, {"_MainTex2_MetTex", met2}};
    return m;
}

struct Vehicle {
    // Vehicle keeps two forms of one place: folder is where files are written on disk, assetFolder
    // is the prefix put into the written JSON. The prefix must end with a slash, since names are
    // appended to it directly. Vehicle 2 lives below another root, yet its prefix has the same
    // form.
    int id;
    fs::path folder;  // .../truckAsset/truck_<id>/
    std::string assetFolder;  // "truckAsset/truck_<id>/"
};

bool WriteCommonVehicleFiles(const Vehicle& v, Rgba paint, int seed, const std::vector<std::string>& themeParts,
                             const std::vector<std::string>& themes, bool glassThemes) {
    // &= on a bool evaluates its right side even when ok is already false, so one failed file does
    // not stop the others from being written. With && they would be skipped.
    bool ok = true;
    const std::string a = v.assetFolder;
    ok &= WornAlbedo(paint, seed).Save(v.folder / "texture/albedo_worn.png");
    ok &= NewAlbedo(seed).Save(v.folder / "texture/albedo_new.png");
    ok &= MetalMask(0.25f, seed).Save(v.folder / "texture/metal_worn.png");
    // The shifted seed keeps the new mask's pattern from matching the worn one, and the higher
    // level makes the new finish more metallic.
    ok &= MetalMask(0.8f, seed + 3).Save(v.folder / "texture/metal_new.png");
    ok &= WornAlbedo({0.35f, 0.3f, 0.28f, 1}, seed + 11).Save(v.folder / "texture/rust.png");

    auto mat = [&](const std::string& name, const ordered_json& m) { ok &= WriteJson(v.folder / ("material/" + name), m); };
    // The paint material holds the worn state in layer 1 and the new state in layer 2, so a part
    // can change from old to new within one material. The others below give both layers the same
    // values and look alike on either.
    mat("paint.mat", Material("Vehicle/Body", a + "texture/albedo_worn.png", a + "texture/albedo_new.png",
                              a + "texture/metal_worn.png", a + "texture/metal_new.png", Rgb(1, 1, 1), Rgb(1, 1, 1), 0.1f,
                              0.4f, 0.15f, 0.55f));
    mat("rust.mat", Material("Vehicle/Body", a + "texture/rust.png", a + "texture/rust.png", "", "", Rgb(1, 1, 1),
                             Rgb(1, 1, 1), 0.05f, 0.05f, 0.05f, 0.05f));
    mat("chrome.mat", Material("Vehicle/Body", "", "", "", "", Rgb(0.78f, 0.8f, 0.84f), Rgb(0.78f, 0.8f, 0.84f), 0.9f,
                               0.9f, 0.85f, 0.85f));
    mat("tyre.mat", Material("Vehicle/Body", "", "", "", "", Rgb(0.12f, 0.12f, 0.13f), Rgb(0.12f, 0.12f, 0.13f), 0, 0,
                             0.1f, 0.1f));
    mat("glass.mat", Material("Vehicle/Body", "", "", "", "", Rgb(0.55f, 0.68f, 0.78f), Rgb(0.55f, 0.68f, 0.78f), 0.2f,
                              0.2f, 0.9f, 0.9f));
    mat("lamp.mat", Material("Vehicle/Body", "", "", "", "", Rgb(1.0f, 0.9f, 0.55f), Rgb(1.0f, 0.9f, 0.55f), 0, 0, 0.9f,
                             0.9f));
    // The material every decal slot starts from: both layers empty.
    ordered_json decal;
    decal["shader"] = "Vehicle/Decal";
    // Written as an empty list so that the key is present in the file from the start.
    decal["keywords"] = ordered_json::array();
    decal["floats"] = {{"_Disso_Int", 0}, {"_No_Disso_Int", 0}, {"_AlphaSwitch_AllOrCuthalf", 0},
                       {"_MainTex1_Int", 1}, {"_MainTex2_Int", 1}};
    decal["colors"] = {{"_Color1", Rgb(1, 1, 1)}, {"_Color2", Rgb(1, 1, 1)}};
    decal["textures"] = {{"_MainTex1", ""}, {"_MainTex2", ""}};
    mat("defaultMaterial.mat", decal);

    // Theme decals, named <theme>_<part> as the theme table lists them.
    const Rgba decalColours[] = {{0.95f, 0.75f, 0.1f, 1}, {0.1f, 0.55f, 0.95f, 1}, {0.95f, 0.2f, 0.2f, 1},
                                 {0.15f, 0.8f, 0.4f, 1},  {1, 1, 1, 1},            {0.1f, 0.1f, 0.1f, 1},
                                 {0.9f, 0.4f, 0.8f, 1},   {1.0f, 0.55f, 0.1f, 1}};
    // Each theme gets one motif and one colour, and its parts get identical pictures under their
    // own names. Vehicle 1 has 8 themes and 2 parts, so 16 files such as t1_body.png; vehicle 2
    // has 3 themes and 1 part, so 3 files such as gt1_glass.png.
    for (size_t t = 0; t < themes.size(); ++t)
        for (const std::string& part : themeParts) {
            Rgba c = decalColours[t % 8];
            // Glass decals are kept slightly see-through; the alpha passes through Paint into the
            // saved picture.
            if (glassThemes) c.a = 0.85f;
            ok &= Decal(static_cast<int>(t), c).Save(v.folder / ("texture/modelTexture/" + themes[t] + "_" + part + ".png"));
        }
    // Vehicle-list pictures.
    ok &= Icon({0.5f, 0.5f, 0.5f, 1}, 1).Save(v.folder / "texture/trucklistIcon/locked.png");
    ok &= Icon({0.95f, 0.65f, 0.1f, 1}, 2).Save(v.folder / "texture/trucklistIcon/doing.png");
    ok &= Icon({0.2f, 0.75f, 0.3f, 1}, 0).Save(v.folder / "texture/trucklistIcon/done.png");
    // The vehicle's own horn.
    ok &= WriteTone(v.folder / "sound/Truck_Horn.WAV", {{392, 0.18f}, {0, 0.05f}, {392, 0.3f}});
    return ok;
}

// One picture per name, all in the same colour and told apart by the mark alone, so the first and
// the fifth name look the same. The result is gathered in the caller's ok, which is why it comes
// in by reference.
void IconSet(bool& ok, const Vehicle& v, const std::string& folder, const std::vector<std::string>& names, Rgba c) {
    for (size_t i = 0; i < names.size(); ++i)
        ok &= Icon(c, static_cast<int>(i)).Save(v.folder / ("texture/" + folder + "/" + names[i] + ".png"));
}

ordered_json TruckComponent(const std::vector<Part>& parts, ordered_json deliverCameraClip) {
    ordered_json map = ordered_json::array();
    // The entries follow the order in which the vehicle builder pushed its parts.
    for (const Part& p : parts) map.push_back({{"Key", p.id}, {"partObj", p.path}, {"installAniStartPos", p.start}});
    return {{"type", "Truck"},
            {"modelIdToObjMap", map},
            {"ani_effect", "Fx_paint"},
            {"particleSystem_painting", "Fx_paint/PaintSpray"},
            {"carBodyRoot", "Chassis"},
            {"ani_deliverCameraAni", std::move(deliverCameraClip)}};
}

// --- Clips (the engine's clip format) ---------------------------------------------

using glm3 = std::vector<float>;

// One keyframe: the time in seconds from the start of the clip, then as many values as the
// property needs, three for a position or rotation and one for "active".
struct Key {
    float t;
    std::vector<float> v;
};
ordered_json Track(const std::string& path, const std::string& property, const std::vector<Key>& keys,
                   const char* interpolation = "linear") {
    ordered_json list = ordered_json::array();
    for (const Key& k : keys) {
        // Time and values are flattened into one array: the key {0.1, {0, 0, 1.5}} becomes [0.1,
        // 0, 0, 1.5]. Keys are written as given, so callers must list them in time order.
        ordered_json key = ordered_json::array({k.t});
        for (float x : k.v) key.push_back(x);
        list.push_back(key);
    }
    // "step" holds a value until the next key and is used for the on and off tracks; linear
    // blending would give "active" values between 0 and 1.
    return {{"path", path}, {"property", property}, {"keys", list}, {"interpolation", interpolation}};
}
// The garage room, around the stand at the origin. The vehicle camera
// orbits its target (height up to 1.3, Z within -2.5..2.5) at up to 15 units
// and pitched 6 to 75 degrees, and the waiting pose sits 12.5 units in front
// of a target at Z -7: the walls and the ceiling stand clear of all of that,
// so no view leaves the room. The roller door is in the back wall (+Z).
constexpr float kRoomHalfWidth = 16.5f;
// The camera's farthest Z is 2.5 + 15 * cos(6 degrees) = 17.4, and the inner face of this wall is
// at 19 - 0.15 = 18.85. In front, the waiting pose at -7 - 12.5 = -19.5 stays inside the face at
// -20.85.
constexpr float kRoomBack = 19.0f;
constexpr float kRoomFront = -21.0f;
// At a pitch of 75 degrees the camera rises to 1.3 + 15 * sin(75 degrees) = 15.8, which also stays
// below the underside of the ceiling lamp at 16.8.
constexpr float kRoomHeight = 17.0f;
constexpr float kWallThickness = 0.3f;
constexpr float kDoorHalfWidth = 3.0f;
constexpr float kDoorHeight = 4.0f;

ordered_json Clip(const std::string& name, float length, std::vector<ordered_json> tracks) {
    // Clips play once and stop. The length is stored apart from the keys, so it has to reach at
    // least the last key time.
    return {{"name", name}, {"length", length}, {"loop", false}, {"tracks", tracks}};
}
// The drive-in: from outside the door onto the stand.
ordered_json EnterClip(float length) {
    // The run starts at Z = 21, two units beyond the back wall. With a length of 2 it covers 20.6
    // units in the first 1.6 seconds and the last 0.4 units in the remaining 0.4, which reads as
    // braking. It must end on the origin, where the stand is.
    return Clip("enter", length,
                {Track("", "localPosition",
                       {{0, {0, 0, kRoomBack + 2.0f}}, {length * 0.8f, {0, 0, 0.4f}}, {length, {0, 0, 0}}})});
}
// A short shake of the body that ends where it began.
ordered_json ShakeClip() {
    // The swings shrink from 1.5 to -1.2 to 0.6 degrees, so the shake dies out. It turns Chassis
    // alone; the wheel sets are its siblings under the root and stay still.
    return Clip("TruckShake", 0.4f,
                {Track("Chassis", "localEulerAngles",
                       {{0, {0, 0, 0}}, {0.1f, {0, 0, 1.5f}}, {0.2f, {0, 0, -1.2f}}, {0.3f, {0, 0, 0.6f}}, {0.4f, {0, 0, 0}}})});
}
// The delivery: the vehicle bounces on its springs and flashes its lamps.
ordered_json DeliverClip(const std::vector<std::string>& lamps) {
    // Two hops of 0.15 and 0.1, each back on the ground before the next. The last two keys are
    // equal and hold the vehicle still until the lamp flashing is over.
    std::vector<ordered_json> tracks{Track("", "localPosition",
                                           {{0, {0, 0, 0}}, {0.4f, {0, 0.15f, 0}}, {0.8f, {0, 0, 0}},
                                            {1.2f, {0, 0.1f, 0}}, {1.6f, {0, 0, 0}}, {2.5f, {0, 0, 0}}})};
    // Each lamp goes off at 0.5 and 1.5 and on again at 1.0 and 2.0, so it is lit when the clip
    // ends. The paths must lead to nodes of this vehicle.
    for (const std::string& lamp : lamps)
        tracks.push_back(Track(lamp, "active", {{0, {1}}, {0.5f, {0}}, {1.0f, {1}}, {1.5f, {0}}, {2.0f, {1}}}, "step"));
    return Clip("deliverAni", 2.5f, tracks);
}
// A garage camera pose as the step table gives it: the camera target's
// height and Z, the camera's distance behind it, pitch and yaw in degrees.
struct CameraPose {
    float targetY, targetZ, distance, pitch, yaw;
};
// The delivery shot, played by the garage on its delivery camera rig
// ("DeliverCamera" under the rig). It opens on the pose the garage camera
// holds for the delivery step (the hand-over row of the vehicle's step
// table), swings round to the vehicle's front corner and closer while the
// vehicle bounces and flashes its lamps, and comes back to that pose: the
// cut into the shot and out of it shows no jump. It outlasts "deliverAni".
ordered_json DeliverCameraClip(const CameraPose& from, float length) {
    constexpr int kSegments = 12;
    constexpr float kPi = 3.14159265f;
    std::vector<Key> positions, angles;
    // Thirteen keys for twelve segments. The keys are joined by straight lines, so the arc is a
    // chain of short chords; fewer segments would let the camera cut visibly inside the circle.
    for (int i = 0; i <= kSegments; ++i) {
        const float u = static_cast<float>(i) / kSegments;
        const float swing = std::sin(kPi * u);  // 0 at both ends
        // Half way, with vehicle 1's pose, the pitch has gone from 10 to 6 degrees, the yaw from
        // 25 to 75 and the distance from 11 to 7.7. As swing is 0 at both ends, the first and the
        // last key are the pose itself.
        const float pitch = from.pitch - 4.0f * swing;
        const float yaw = from.yaw + 50.0f * swing;
        const float distance = from.distance * (1.0f - 0.3f * swing);
        const float p = pitch * kPi / 180.0f, y = yaw * kPi / 180.0f;
        // The camera looks along its +Z, turned by yaw then pitch, and stands
        // `distance` behind the target.
        const float fx = std::sin(y) * std::cos(p), fy = -std::sin(p), fz = std::cos(y) * std::cos(p);
        // Stepping back along the view direction keeps the target in the middle of the picture.
        // For vehicle 1 the first key works out at about (-4.6, 3.1, -9.8), with the target at (0,
        // 1.2, 0).
        positions.push_back({u * length, {-distance * fx, from.targetY - distance * fy, from.targetZ - distance * fz}});
        angles.push_back({u * length, {pitch, yaw, 0}});
    }
    return Clip("deliverCamera", length,
                {Track("DeliverCamera", "active", {{0, {1}}, {length, {0}}}, "step"),
                 Track("DeliverCamera", "localPosition", positions),
                 Track("DeliverCamera", "localEulerAngles", angles)});
}
// A part dropping onto its place from above.
ordered_json DropOnClip(const std::string& name, const std::string& path, glm3 rest, float length) {
    // The part falls 1.6 units, overshoots by 0.05 at three quarters of the time and settles back.
    // rest needs three values and must equal the position the node has in the tree, as with the
    // hook at (0, 1.35, -2.6), or the part would end beside its place.
    return Clip(name, length,
                {Track(path, "localPosition", {{0, {rest[0], rest[1] + 1.6f, rest[2]}},
                                               {length * 0.75f, {rest[0], rest[1] - 0.05f, rest[2]}},
                                               {length, rest}})});
}
// A part taken off: it tips and slides away (hidden when the clip ends).
ordered_json TakeOffClip(const std::string& name, const std::string& path, glm3 rest, float length) {
    // The motion goes 0.5 down and 0.9 along +Z while tipping 35 degrees about X: the old bumper
    // leaves (0, 0.62, 2.3) for (0, 0.12, 3.2). The clip ends there and does not bring the node
    // back.
    return Clip(name, length,
                {Track(path, "localPosition", {{0, rest}, {length, {rest[0], rest[1] - 0.5f, rest[2] + 0.9f}}}),
                 Track(path, "localEulerAngles", {{0, {0, 0, 0}}, {length, {35, 0, 0}}})});
}
ordered_json AnimatorOf(std::vector<ordered_json> clips) { return {{"type", "Animator"}, {"clips", clips}}; }

// The effect children every vehicle has: the install burst and the paint spray.
void Effects(ordered_json& root) {
    ordered_json light = Node("ctn_light", V3(0, 2.5f, 0));
    Add(root, light);
    ordered_json fx = Node("Fx_install");
    // Inactive in the template, as the burst is set to play on awake: it would otherwise go off as
    // soon as the vehicle is loaded.
    fx["active"] = false;
    ordered_json burst = Node("Burst");
    burst["components"].push_back({{"type", "ParticleSystem"},
                                   {"startColor", Rgb(1, 0.92f, 0.6f)},
                                   {"startLifetime", 0.8f},
                                   {"startSpeed", 0.7f},
                                   {"startSize", 0.07f},
                                   {"gravityModifier", -0.05f},
                                   {"playOnAwake", true},
                                   {"bursts", {{0, 10}}},
                                   {"seed", 7},
                                   {"shape", {{"type", "mesh"}, {"emitFrom", "triangle"}}}});
    Add(fx, burst);
    Add(root, fx);
    // The painting effect: two sprays that sweep along the body and switch
    // themselves off when their clip ends, so the next step plays them again.
    ordered_json paint = Node("Fx_paint", V3(0, 1.2f, 0));
    // Six clip names share one motion. The two emitters run along opposite sides of the body and
    // in opposite directions, from Z -2 to 2 and from 2 to -2. The active tracks switch them on at
    // 0 and off at 2 seconds.
    std::vector<ordered_json> fxClips;
    for (const char* name : {"fx_dissolve_rust", "fx_paint", "fx_decal", "fx_gloss", "fx_glass", "fx_glass_decal"})
        fxClips.push_back(Clip(name, 2.0f,
                               {Track("PaintSpray", "localPosition", {{0, {-1.3f, 0.3f, -2.0f}}, {2.0f, {-1.3f, 0.3f, 2.0f}}}),
                                Track("PaintMist", "localPosition", {{0, {1.3f, 0.3f, 2.0f}}, {2.0f, {1.3f, 0.3f, -2.0f}}}),
                                Track("PaintSpray", "active", {{0, {1}}, {2.0f, {0}}}, "step"),
                                Track("PaintMist", "active", {{0, {1}}, {2.0f, {0}}}, "step")}));
    paint["components"].push_back({{"type", "Animation"}, {"clips", fxClips}, {"playAutomatically", false}});
    // The node names must match the paths in the clips above. Both start inactive, so nothing
    // sprays until a clip switches them on.
    for (const char* name : {"PaintSpray", "PaintMist"}) {
        ordered_json p = Node(name);
        p["active"] = false;
        p["components"].push_back({{"type", "ParticleSystem"},
                                   {"startColor", Rgb(1, 1, 1)},
                                   {"startLifetime", 1.2f},
                                   {"startSpeed", 1.2f},
                                   {"startSize", 0.12f},
                                   {"playOnAwake", true},
                                   {"bursts", {{0, 60}}},
                                   {"seed", 11},
                                   {"shape", {{"type", "sphere"}, {"radius", 0.3f}}}});
        Add(paint, p);
    }
    // Added last, because Add copies the node: the clips and both emitters have to be in it by
    // now.
    Add(root, paint);
}

bool Vehicle1(const fs::path& assets) {
    Vehicle v{1, assets / "truckAsset/truck_1", "truckAsset/truck_1/"};
    bool ok = WriteCommonVehicleFiles(v, {0.45f, 0.52f, 0.6f, 1}, 11, {"body", "door"},
                                      {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"}, false);
    const std::string m = v.assetFolder + "material/";
    ordered_json root = Node("truck_1");
    // Turns the whole vehicle about the vertical axis. The clips that move the root touch its
    // position alone, so this heading stays through the drive-in.
    root["transform"]["rot"] = V3(0, 215, 0);
    std::vector<Part> parts;

    ordered_json chassis = Node("Chassis");
    Add(chassis, Plain("Frame", BoxShape(1.5f, 0.2f, 4.2f), V3(0, 0.6f, 0), Rgb(0.16f, 0.16f, 0.17f)));
    ordered_json body = Mesh("Body", RoundShape(1.95f, 0.55f, 4.4f, 0.12f), V3(0, 0.98f, 0), m + "paint.mat");
    // Children of Body are placed relative to its centre at height 0.98, so the bed at 0.45 sits
    // at 1.43 above the ground.
    ordered_json bed = Mesh("Bed", RoundShape(1.9f, 0.45f, 2.0f, 0.06f), V3(0, 0.45f, -1.15f), m + "paint.mat");
    // Fittings on a painted part carry "DCM_": a colour, decal, gloss or
    // old-to-new step on the part leaves them as they are.
    // The rack over the bed: a bare frame, or the ladder rack once the new door is in.
    Add(body, bed);
    Add(body, Mesh("DCM_Rack", BoxShape(1.7f, 0.08f, 0.08f), V3(0, 1.0f, -2.05f), m + "rust.mat"));
    Add(body, Mesh("DCM_Rack_BelongTo_door", BoxShape(1.8f, 0.5f, 0.08f), V3(0, 0.95f, -2.05f), m + "chrome.mat"));
    Add(body, Mesh("DCM_Lamp_L", BoxShape(0.38f, 0.16f, 0.06f), V3(-0.62f, 0.05f, 2.21f), m + "lamp.mat"));
    Add(body, Mesh("DCM_Lamp_R", BoxShape(0.38f, 0.16f, 0.06f), V3(0.62f, 0.05f, 2.21f), m + "lamp.mat"));
    // From here on the chassis holds its own copy of the body with bed, racks and lamps; anything
    // added to the local variable later would be lost.
    Add(chassis, body);
    parts.push_back({"body", "Chassis/Body"});
    ordered_json cab = Mesh("Cab", RoundShape(1.85f, 0.95f, 1.7f, 0.16f), V3(0, 1.7f, 0.55f), m + "paint.mat");
    Add(cab, Mesh("Glass_Front", BoxShape(1.6f, 0.55f, 0.04f), V3(0, 0.12f, 0.86f), m + "glass.mat"));
    Add(cab, Mesh("Glass_Rear", BoxShape(1.5f, 0.45f, 0.04f), V3(0, 0.12f, -0.86f), m + "glass.mat"));
    Add(chassis, cab);
    parts.push_back({"cab", "Chassis/Cab"});
    ordered_json door = Mesh("Door", BoxShape(0.06f, 0.75f, 1.1f), V3(-0.96f, 1.45f, 0.55f), m + "paint.mat");
    Add(door, Mesh("Glass_DoorWindow", BoxShape(0.03f, 0.35f, 0.8f), V3(-0.02f, 0.3f, 0), m + "glass.mat"));
    ordered_json handle = Mesh("DCM_DoorHandle", BoxShape(0.05f, 0.06f, 0.24f), V3(-0.05f, 0.02f, -0.32f), m + "chrome.mat");
    Add(door, handle);
    Add(chassis, door);
    parts.push_back({"door", "Chassis/Door"});
    // The handle has its own entry although it hangs below the door, so its path goes through the
    // door node, and it moves with the door.
    parts.push_back({"door_handle", "Chassis/Door/DCM_DoorHandle"});
    Add(chassis, Mesh("Bumper_Old", BoxShape(2.0f, 0.22f, 0.2f), V3(0, 0.62f, 2.3f), m + "rust.mat"));
    parts.push_back({"bumper_old", "Chassis/Bumper_Old"});
    Add(root, chassis);

    // Four sets stand in the same place and just the old one is active. The radii differ slightly,
    // but WheelSet stands each on the ground.
    Add(root, WheelSet("Wheels_Old", 0.42f, 0.98f, 1.4f, m + "rust.mat", true));
    Add(root, WheelSet("Wheels_A", 0.44f, 0.98f, 1.4f, m + "chrome.mat", false));
    Add(root, WheelSet("Wheels_B", 0.46f, 0.98f, 1.4f, m + "tyre.mat", false));
    Add(root, WheelSet("Wheels_C", 0.44f, 0.98f, 1.4f, m + "lamp.mat", false));
    parts.push_back({"wheel_old", "Wheels_Old"});
    parts.push_back({"wheel_a", "Wheels_A"});
    parts.push_back({"wheel_b", "Wheels_B"});
    // This set has a start position 2 units up for its install flight, while sets A and B have
    // drop-on clips in the Animator below.
    parts.push_back({"wheel_c", "Wheels_C", V3(0, 2.0f, 0)});
    Effects(root);

    // The delivery step's pose of vehicle 1's step table (step 8).
    root["components"].push_back(TruckComponent(parts, DeliverCameraClip({1.2f, 0.0f, 11.0f, 10.0f, 25.0f}, 3.0f)));
    // The rest positions repeat those of the nodes: the bumper's is the one given to its Mesh
    // call, and the wheel sets stay at the origin. Changing one means changing the other.
    root["components"].push_back(AnimatorOf({EnterClip(2.0f), DeliverClip({"Chassis/Body/DCM_Lamp_L", "Chassis/Body/DCM_Lamp_R"}),
                                             ShakeClip(), TakeOffClip("bumper_old_off", "Chassis/Bumper_Old", {0, 0.62f, 2.3f}, 1.2f),
                                             TakeOffClip("wheel_old_off", "Wheels_Old", {0, 0, 0}, 1.0f),
                                             DropOnClip("wheel_a_on", "Wheels_A", {0, 0, 0}, 1.0f),
                                             DropOnClip("wheel_b_on", "Wheels_B", {0, 0, 0}, 1.0f)}));
    // Raises the chassis by up to 0.4 while rotation and scale stay the same. The wheel sets are
    // not below Chassis, so they stay on the ground. The extra braces make allLiftItem a list with
    // one entry.
    root["components"].push_back({{"type", "TruckLiftController"},
                                   {"heightPreView", 1},
                                   {"allLiftItem",
                                    {{{"Key", "chassis"},
                                      {"ctn_liftItem", "Chassis"},
                                      {"defaultPos", V3(0, 0, 0)},
                                      {"defaultRotation", V3(0, 0, 0)},
                                      {"defaultScale", V3(1, 1, 1)},
                                      {"maxPos", V3(0, 0.4f, 0)},
                                      {"maxRotation", V3(0, 0, 0)},
                                      {"maxScale", V3(1, 1, 1)}}}}});
    root["tag"] = kVehicleTag;
    // The root is turned into text here, so every component, child and tag has to be in place
    // before this line.
    ok &= WriteJson(v.folder / "prefab/truck.prefab", root);

    IconSet(ok, v, "stepIcon", {"step_1", "step_2", "step_3", "step_4", "step_5", "step_6", "step_7", "step_8"},
            {0.2f, 0.5f, 0.85f, 1});
    // The names repeat the part ids registered above; a new part needs an entry in both lists to
    // have a picture.
    IconSet(ok, v, "modelIcon",
            {"bumper_old", "body", "door", "door_handle", "cab", "wheel_old", "wheel_a", "wheel_b", "wheel_c"},
            {0.45f, 0.45f, 0.5f, 1});
    const std::vector<Rgba> colours = {{0.78f, 0.16f, 0.12f, 1}, {0.12f, 0.35f, 0.78f, 1}, {0.94f, 0.78f, 0.16f, 1},
                                       {0.16f, 0.16f, 0.16f, 1}, {0.9f, 0.9f, 0.9f, 1}};
    // The files are numbered from 1 while the list counts from 0, so the first colour becomes
    // color_1.png.
    for (size_t i = 0; i < colours.size(); ++i)
        ok &= Icon(colours[i], 0).Save(v.folder / ("texture/colorIcon/color_" + std::to_string(i + 1) + ".png"));
    IconSet(ok, v, "themeIcon", {"theme_1", "theme_2", "theme_3", "theme_4", "theme_5", "theme_6", "theme_7", "theme_8", "0"},
            {0.9f, 0.5f, 0.1f, 1});
    IconSet(ok, v, "glossIcon", {"matte", "satin", "gloss"}, {0.7f, 0.75f, 0.8f, 1});
    return ok;
}

bool Vehicle2(const fs::path& downloadAssets) {
    // Written below the download folder, while the paths inside its files still begin with
    // truckAsset/, like those of vehicle 1.
    Vehicle v{2, downloadAssets / "truckAsset/truck_2", "truckAsset/truck_2/"};
    bool ok = WriteCommonVehicleFiles(v, {0.7f, 0.38f, 0.16f, 1}, 23, {"glass"}, {"gt1", "gt2", "gt3"}, true);
    const std::string m = v.assetFolder + "material/";
    ordered_json root = Node("truck_2");
    root["transform"]["rot"] = V3(0, 215, 0);
    std::vector<Part> parts;

    ordered_json chassis = Node("Chassis");
    Add(chassis, Plain("Frame", BoxShape(1.6f, 0.24f, 5.0f), V3(0, 0.66f, 0), Rgb(0.15f, 0.15f, 0.16f)));
    ordered_json body = Mesh("Body", RoundShape(2.0f, 0.6f, 4.9f, 0.12f), V3(0, 1.05f, -0.1f), m + "paint.mat");
    Add(body, Mesh("DCM_Lamp_L", BoxShape(0.36f, 0.16f, 0.06f), V3(-0.64f, 0.05f, 2.46f), m + "lamp.mat"));
    Add(body, Mesh("DCM_Lamp_R", BoxShape(0.36f, 0.16f, 0.06f), V3(0.64f, 0.05f, 2.46f), m + "lamp.mat"));
    Add(body, Plain("DCM_Boom", BoxShape(0.3f, 0.3f, 1.8f), V3(0, 0.75f, -1.6f), Rgb(0.25f, 0.25f, 0.27f)));
    Add(chassis, body);
    parts.push_back({"body", "Chassis/Body"});
    ordered_json cab = Mesh("Cab", RoundShape(1.95f, 1.05f, 1.7f, 0.18f), V3(0, 1.86f, 1.35f), m + "paint.mat");
    Add(cab, Mesh("DCM_Beacon", BoxShape(0.5f, 0.12f, 0.2f), V3(0, 0.6f, 0), m + "lamp.mat"));
    Add(cab, Mesh("Glass_Front", BoxShape(1.65f, 0.6f, 0.04f), V3(0, 0.15f, 0.86f), m + "glass.mat"));
    Add(chassis, cab);
    parts.push_back({"cab", "Chassis/Cab"});
    // The windscreen is a part of its own here, so it can be worked on apart from the cab it hangs
    // on.
    parts.push_back({"glass_front", "Chassis/Cab/Glass_Front"});
    Add(chassis, Mesh("Grille_Old", BoxShape(1.6f, 0.45f, 0.08f), V3(0, 1.05f, 2.5f), m + "rust.mat"));
    // The new grille starts hidden and lies 0.02 further forward than the old one, so their
    // centres do not coincide if both show during the swap.
    ordered_json grilleNew = Mesh("Grille_New", BoxShape(1.7f, 0.5f, 0.1f), V3(0, 1.05f, 2.52f), m + "chrome.mat");
    grilleNew["active"] = false;
    Add(chassis, grilleNew);
    parts.push_back({"grille_old", "Chassis/Grille_Old"});
    parts.push_back({"grille_new", "Chassis/Grille_New"});
    Add(chassis, Mesh("Hook_Old", BoxShape(0.2f, 0.5f, 0.2f), V3(0, 1.3f, -2.6f), m + "rust.mat"));
    ordered_json hook = Mesh("Hook", BoxShape(0.24f, 0.6f, 0.24f), V3(0, 1.35f, -2.6f), m + "chrome.mat");
    hook["active"] = false;
    Add(chassis, hook);
    // The winch drum alone, or with its cable once the hook hangs from it.
    // A part that flies in comes to rest at its parent's origin: its mount
    // gives the place.
    ordered_json mount = Node("WinchMount", V3(0, 1.6f, -1.9f));
    ordered_json winch = Mesh("Winch", RoundShape(0.8f, 0.4f, 0.5f, 0.08f), V3(0, 0, 0), m + "paint.mat");
    winch["active"] = false;
    Add(winch, Mesh("Drum", BoxShape(0.6f, 0.3f, 0.3f), V3(0, 0.25f, 0), m + "rust.mat"));
    Add(winch, Mesh("Cable_BelongTo_hook", BoxShape(0.05f, 0.05f, 0.8f), V3(0, 0.1f, -0.45f), m + "chrome.mat"));
    Add(mount, winch);
    Add(chassis, mount);
    parts.push_back({"hook_old", "Chassis/Hook_Old"});
    parts.push_back({"hook", "Chassis/Hook"});
    // The flight starts 2 units above the mount and ends at the winch's own zero position, which
    // the mount puts at (0, 1.6, -1.9) on the chassis.
    parts.push_back({"winch", "Chassis/WinchMount/Winch", V3(0, 2.0f, 0)});
    Add(root, chassis);
    Add(root, WheelSet("Wheels", 0.48f, 1.0f, 1.7f, m + "tyre.mat", true));
    Effects(root);

    // The delivery step's pose of vehicle 2's step table (step 6).
    root["components"].push_back(TruckComponent(parts, DeliverCameraClip({1.2f, 0.0f, 11.5f, 10.0f, 25.0f}, 3.0f)));
    // The beacon flashes with the two lamps. Hook and new grille have drop-on clips whose rest
    // positions repeat those of their nodes; the winch has none, as it comes in by its start
    // position.
    root["components"].push_back(AnimatorOf({EnterClip(2.2f), DeliverClip({"Chassis/Body/DCM_Lamp_L", "Chassis/Body/DCM_Lamp_R", "Chassis/Cab/DCM_Beacon"}),
                                             ShakeClip(), DropOnClip("hook_on", "Chassis/Hook", {0, 1.35f, -2.6f}, 1.0f),
                                             TakeOffClip("grille_old_off", "Chassis/Grille_Old", {0, 1.05f, 2.5f}, 1.2f),
                                             DropOnClip("grille_new_on", "Chassis/Grille_New", {0, 1.05f, 2.52f}, 1.0f)}));
    root["tag"] = kVehicleTag;
    ok &= WriteJson(v.folder / "prefab/truck.prefab", root);

    IconSet(ok, v, "stepIcon", {"step_1", "step_2", "step_3", "step_4", "step_5", "step_6"}, {0.85f, 0.45f, 0.15f, 1});
    IconSet(ok, v, "modelIcon", {"hook", "winch", "hook_old", "grille_old", "grille_new", "glass_front", "body", "cab"},
            {0.45f, 0.45f, 0.5f, 1});
    // Red rises by 0.2 per file, from 0.4 to 0.8, to tell the three pictures apart. The glass
    // icons below do the same with green, from 0.54 to 0.9.
    for (int i = 1; i <= 3; ++i)
        ok &= Icon({0.2f + 0.2f * i, 0.3f, 0.6f, 1}, 0).Save(v.folder / ("texture/colorIcon/color_" + std::to_string(i) + ".png"));
    for (int i = 1; i <= 10; ++i)
        ok &= Icon({0.3f, 0.5f + 0.04f * i, 0.7f, 1}, 0).Save(v.folder / ("texture/colorIcon/glass_" + std::to_string(i) + ".png"));
    IconSet(ok, v, "themeIcon", {"glass_theme_1", "glass_theme_2", "glass_theme_3", "0"}, {0.2f, 0.6f, 0.8f, 1});
    return ok;
}

// --- The garage scenery ----------------------------------------------------------

bool Scenery(const fs::path& assets) {
    bool ok = true;
    ordered_json env = Node("envRoot");
    env["components"].push_back({{"type", "TruckHouse"}});
    const ordered_json concrete = Rgb(0.52f, 0.53f, 0.55f), wall = Rgb(0.78f, 0.74f, 0.66f), trim = Rgb(0.3f, 0.32f, 0.36f);
    // With the room constants this gives a depth of 40 centred on Z = -1, so the room is not
    // centred on the stand. Walls, floor and ceiling derive from these values and move together
    // when a constant changes.
    const float depth = kRoomBack - kRoomFront, midZ = (kRoomBack + kRoomFront) * 0.5f;
    const float width = kRoomHalfWidth * 2.0f, wallY = kRoomHeight * 0.5f;
    ordered_json floor = Plain("Floor", {{"mesh", "plane"}, {"width", width}, {"depth", depth}}, V3(0, 0, midZ), concrete);
    floor["components"].push_back({{"type", "TruckLightmapData"}, {"lightmapIndex", 0}, {"lightmapScaleOffset", {1, 1, 0, 0}}});
    Add(env, floor);
    // The back wall with the roller-door opening the outside shows through.
    const float sideWidth = kRoomHalfWidth - kDoorHalfWidth, sideX = (kRoomHalfWidth + kDoorHalfWidth) * 0.5f;
    // Each side piece is 13.5 wide and centred at 9.75, so it spans 3 to 16.5 and leaves the
    // opening 6 units wide. The two pieces and the one above the door share the wall's Z.
    Add(env, Plain("Wall_Back_L", BoxShape(sideWidth, kRoomHeight, kWallThickness), V3(-sideX, wallY, kRoomBack), wall));
    Add(env, Plain("Wall_Back_R", BoxShape(sideWidth, kRoomHeight, kWallThickness), V3(sideX, wallY, kRoomBack), wall));
    // Fills the space over the opening, from 4 up to 17: 13 high with its centre at 10.5.
    Add(env, Plain("Wall_Back_Top", BoxShape(kDoorHalfWidth * 2.0f, kRoomHeight - kDoorHeight, kWallThickness),
                   V3(0, (kRoomHeight + kDoorHeight) * 0.5f, kRoomBack), wall));
    Add(env, Plain("DoorFrame", BoxShape(kDoorHalfWidth * 2.0f + 0.2f, 0.25f, 0.4f), V3(0, kDoorHeight, kRoomBack - 0.1f), trim));
    Add(env, Plain("Wall_Front", BoxShape(width, kRoomHeight, kWallThickness), V3(0, wallY, kRoomFront), wall));
    Add(env, Plain("Wall_L", BoxShape(kWallThickness, kRoomHeight, depth), V3(-kRoomHalfWidth, wallY, midZ), wall));
    Add(env, Plain("Wall_R", BoxShape(kWallThickness, kRoomHeight, depth), V3(kRoomHalfWidth, wallY, midZ), wall));
    // Raised by half its thickness, so that its underside is exactly at the room height.
    Add(env, Plain("Ceiling", BoxShape(width, kWallThickness, depth), V3(0, kRoomHeight + kWallThickness * 0.5f, midZ),
                   Rgb(0.6f, 0.6f, 0.6f)));
    // The stand the vehicle sits on, with its yellow safety edge.
    ordered_json stand = Plain("Stand", RoundShape(4.2f, 0.12f, 6.6f, 0.05f), V3(0, -0.05f, 0), Rgb(0.34f, 0.36f, 0.4f));
    Add(stand, Plain("Stand_Edge", BoxShape(4.5f, 0.02f, 6.9f), V3(0, 0, 0), Rgb(0.95f, 0.75f, 0.1f)));
    Add(env, stand);
    // Shelves and a workbench along the side walls.
    for (int side = -1; side <= 1; side += 2) {
        const std::string s = side < 0 ? "L" : "R";
        // At 0.8 from the wall line the boards, 1.0 wide, reach 16.2 and stop short of the wall's
        // inner face at 16.35.
        ordered_json shelf = Node("Shelf_" + s, V3(side * (kRoomHalfWidth - 0.8f), 0, 3.0f));
        for (int level = 0; level < 3; ++level)
            Add(shelf, Plain("Board_" + std::to_string(level), BoxShape(1.0f, 0.08f, 3.5f),
                             V3(0, 0.6f + level * 1.0f, 0), Rgb(0.55f, 0.4f, 0.25f)));
        // Four crates on three boards: the modulo puts the fourth back on the lowest board, at Z
        // 1.2, clear of the first at -1.2. Crate centres are 0.3 above the board centres, so the
        // crates rest just over the wood.
        for (int box = 0; box < 4; ++box)
            Add(shelf, Plain("Crate_" + std::to_string(box), BoxShape(0.7f, 0.5f, 0.6f),
                             V3(0, 0.9f + (box % 3) * 1.0f, -1.2f + box * 0.8f),
                             box % 2 ? Rgb(0.75f, 0.2f, 0.15f) : Rgb(0.2f, 0.45f, 0.75f)));
        Add(env, shelf);
    }
    // The bench spans X from -6.7 to -4.3, beside the door opening that ends at -3, so the
    // drive-in path stays free. Its height of 0.45 is half its size, which stands it on the floor.
    ordered_json bench = Plain("Workbench", BoxShape(2.4f, 0.9f, 0.9f), V3(-5.5f, 0.45f, kRoomBack - 0.8f), Rgb(0.45f, 0.3f, 0.2f));
    Add(bench, Plain("Toolbox", BoxShape(0.8f, 0.35f, 0.4f), V3(0.4f, 0.63f, 0), Rgb(0.85f, 0.15f, 0.1f)));
    Add(env, bench);
    Add(env, Plain("Tyre_Stack", {{"mesh", "cylinder"}, {"radius", 0.45f}, {"height", 1.0f}}, V3(5.5f, 0.5f, kRoomBack - 1.0f),
                   Rgb(0.1f, 0.1f, 0.1f)));
    // The lamp fills the last 0.2 units below the ceiling. It is unlit, so it shows its full
    // colour whatever light falls on it.
    ordered_json lamp = Plain("CeilingLamp", BoxShape(6.0f, 0.2f, 0.8f), V3(0, kRoomHeight - 0.1f, 1.0f), Rgb(1, 0.97f, 0.85f),
                              "Unlit");
    Add(env, lamp);
    env["tag"] = kHouseTag;
    ok &= WriteJson(assets / "resources/truck_house/Preb/envRoot.prefab", env);

    // The yard is a prefab of its own, but its positions are measured from the same origin as the
    // room. Both must be placed at the same spot for the yard to line up with the door.
    ordered_json out = Node("Out");
    // The yard beyond the roller door.
    Add(out, Plain("Ground", {{"mesh", "plane"}, {"width", 100}, {"depth", 70}}, V3(0, -0.02f, kRoomBack + 35.0f),
                   Rgb(0.38f, 0.5f, 0.3f)));
    // The road lies 0.02 above the ground plane; at equal height the two surfaces would flicker
    // through each other. It runs across the view of the door, from 3.5 to 8.5 units behind the
    // back wall.
    Add(out, Plain("Road", {{"mesh", "plane"}, {"width", 100}, {"depth", 5}}, V3(0, 0.0f, kRoomBack + 6.0f),
                   Rgb(0.25f, 0.25f, 0.27f)));
    // The backdrop stands where the ground plane ends, 70 units behind the back wall, and reaches
    // down to -10, so no gap shows at the horizon.
    Add(out, Plain("Sky", BoxShape(160.0f, 80.0f, 0.5f), V3(0, 30.0f, kRoomBack + 70.0f), Rgb(0.55f, 0.75f, 0.95f), "Unlit"));
    Add(out, Plain("Hill", RoundShape(30.0f, 6.0f, 4.0f, 2.0f), V3(-12.0f, 1.0f, kRoomBack + 37.0f), Rgb(0.3f, 0.45f, 0.28f)));
    Add(out, Plain("Tree", {{"mesh", "cylinder"}, {"radius", 1.2f}, {"height", 4.0f}}, V3(6.0f, 2.0f, kRoomBack + 16.0f),
                   Rgb(0.2f, 0.42f, 0.22f)));
    ok &= WriteJson(assets / "truck_house_outside/Prefab/Out.prefab", out);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavol_truckgen <assets dir> <download assets dir>\n");
        // Exit code 2 means wrong arguments and 1 means that something could not be written, so a
        // build script can tell them apart.
        return 2;
    }
    const fs::path assets = argv[1], download = argv[2];
    bool ok = Vehicle1(assets);
    // Later stages run even when an earlier one has reported a failure, so one run writes as much
    // as it can before the exit code is set.
    ok &= Vehicle2(download);
    ok &= Scenery(assets);
    // The group name is the folder that Vehicle2 writes into below the download root, so the two
    // have to be changed together.
    ok &= WriteJson(download / "bundles.json", {{"folderGroups", {"truckAsset"}}});
    if (!ok) {
        std::fprintf(stderr, "tavol_truckgen: some files could not be written\n");
        return 1;
    }
    std::printf("tavol_truckgen: vehicles and garage scenery written\n");
    return 0;
}
