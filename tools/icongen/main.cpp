// tavol_icongen: draws every prop icon of the "tbprop" table as a small PNG
// made of anti-aliased shapes, under the names the table gives
// ("common/texture/prop/prop_coin.png" and so on).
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

constexpr int kSize = 128;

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

Shape Circle(Vec c, float r) {
    return [=](Vec p) { return Length(p - c) - r; };
}
Shape Ring(Vec c, float r, float thickness) {
    return [=](Vec p) { return std::fabs(Length(p - c) - r) - thickness * 0.5f; };
}
// A box centred at c, half sizes h, turned by `degrees`, corners rounded by `round`.
Shape Box(Vec c, Vec h, float degrees = 0.0f, float round = 0.0f) {
    const float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
    return [=](Vec p) {
        const Vec d = p - c;
        const Vec q{std::fabs(cs * d.x + sn * d.y) - (h.x - round), std::fabs(-sn * d.x + cs * d.y) - (h.y - round)};
        const Vec outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - round;
    };
}
// A stroke from a to b, `width` wide with round ends.
Shape Segment(Vec a, Vec b, float width) {
    return [=](Vec p) {
        const Vec pa = p - a, ba = b - a;
        const float t = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
        return Length(Vec{pa.x - ba.x * t, pa.y - ba.y * t}) - width * 0.5f;
    };
}
// A heart of about `size` pixels across, centred at c (y grows downwards).
Shape Heart(Vec c, float size) {
    return [=](Vec p) {
        const float s = size / 2.2f;
        const float x = (p.x - c.x) / s, y = -(p.y - c.y) / s + 0.35f;
        // Two circles over a turned square.
        const float left = Length(Vec{x + 0.5f, y - 0.35f}) - 0.62f;
        const float right = Length(Vec{x - 0.5f, y - 0.35f}) - 0.62f;
        const float ax = (x + y) * 0.70710678f, ay = (y - x) * 0.70710678f;
        const float qx = std::fabs(ax - 0.0f) - 0.78f, qy = std::fabs(ay + 0.0f) - 0.78f;
        const float square = std::max(qx, qy) + 0.0f;
        const float bottom = y < 0.35f ? square : 1e9f;
        return std::min(std::min(left, right), bottom) * s;
    };
}
Shape Minus(Shape a, Shape b) {
    return [=](Vec p) { return std::max(a(p), -b(p)); };
}

class Canvas {
public:
    Canvas() : mPixels(kSize * kSize, Rgba{0, 0, 0, 0}) {}

    // Paints the shape in a colour, over what is there.
    void Fill(const Shape& shape, Rgba color) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float coverage = std::clamp(0.5f - shape({x + 0.5f, y + 0.5f}), 0.0f, 1.0f) * color.a;
                if (coverage <= 0.0f) continue;
                Rgba& dst = mPixels[static_cast<size_t>(y) * kSize + x];
                const float outA = coverage + dst.a * (1.0f - coverage);
                auto blend = [&](float src, float d) { return (src * coverage + d * dst.a * (1.0f - coverage)) / outA; };
                dst = {blend(color.r, dst.r), blend(color.g, dst.g), blend(color.b, dst.b), outA};
            }
        }
    }
    // A shape with a darker outline.
    void Outlined(const Shape& shape, Rgba color, Rgba outline, float width = 5.0f) {
        Fill([=](Vec p) { return shape(p) - width; }, outline);
        Fill(shape, color);
    }

    bool Save(const std::filesystem::path& file) const {
        std::vector<uint8_t> bytes;
        bytes.reserve(mPixels.size() * 4);
        for (const Rgba& c : mPixels) {
            for (float v : {c.r, c.g, c.b, c.a}) bytes.push_back(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
        }
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        return stbi_write_png(file.string().c_str(), kSize, kSize, 4, bytes.data(), kSize * 4) != 0;
    }

private:
    std::vector<Rgba> mPixels;
};

constexpr Rgba kOutline{0.16f, 0.12f, 0.10f, 1.0f};

void Coin(Canvas& c) {
    c.Outlined(Circle({64, 64}, 52), {0.98f, 0.78f, 0.16f, 1}, kOutline);
    c.Fill(Ring({64, 64}, 40, 5), {0.86f, 0.56f, 0.08f, 1});
    c.Fill(Box({64, 64}, {9, 22}, 0, 4), {0.86f, 0.56f, 0.08f, 1});
    c.Fill(Circle({50, 46}, 8), {1, 0.95f, 0.7f, 0.8f});
}

void HeartIcon(Canvas& c, Rgba color) {
    c.Outlined(Heart({64, 46}, 84), color, kOutline);
    c.Fill(Circle({44, 38}, 7), {1, 1, 1, 0.55f});
}

void Hole(Canvas& c) {
    c.Outlined(Circle({64, 64}, 50), {0.62f, 0.66f, 0.72f, 1}, kOutline);
    c.Fill(Circle({64, 64}, 30), {0.12f, 0.13f, 0.16f, 1});
    c.Fill(Box({98, 30}, {16, 5}, 0, 2), {0.22f, 0.74f, 0.32f, 1});
    c.Fill(Box({98, 30}, {5, 16}, 0, 2), {0.22f, 0.74f, 0.32f, 1});
}

void Hammer(Canvas& c) {
    c.Outlined(Segment({40, 104}, {76, 50}, 16), {0.62f, 0.40f, 0.20f, 1}, kOutline);
    c.Outlined(Box({80, 44}, {36, 15}, 34, 4), {0.66f, 0.70f, 0.76f, 1}, kOutline);
}

void Toolbox(Canvas& c) {
    c.Outlined(Minus(Box({64, 36}, {24, 14}, 0, 6), Box({64, 40}, {14, 8})), {0.30f, 0.30f, 0.34f, 1}, kOutline);
    c.Outlined(Box({64, 78}, {50, 32}, 0, 8), {0.86f, 0.22f, 0.18f, 1}, kOutline);
    c.Fill(Box({64, 70}, {50, 3}), {0.55f, 0.10f, 0.08f, 1});
    c.Fill(Box({64, 70}, {9, 8}, 0, 2), {0.95f, 0.80f, 0.25f, 1});
}

void UnlimitedHeart(Canvas& c) {
    HeartIcon(c, {0.92f, 0.20f, 0.36f, 1});
    c.Fill(Ring({52, 58}, 10, 6), {1, 1, 1, 1});
    c.Fill(Ring({76, 58}, 10, 6), {1, 1, 1, 1});
}

void WrenchToken(Canvas& c) {
    c.Outlined(Circle({64, 64}, 54), {0.24f, 0.52f, 0.86f, 1}, kOutline);
    const Shape head = Minus(Circle({46, 46}, 18), Box({40, 40}, {7, 14}, -45));
    c.Fill(head, {0.90f, 0.92f, 0.95f, 1});
    c.Fill(Segment({54, 54}, {88, 88}, 14), {0.90f, 0.92f, 0.95f, 1});
}

struct Icon {
    const char* path;  // under the assets folder
    std::function<void(Canvas&)> draw;
};

}  // namespace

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
    };
    int failed = 0;
    for (const Icon& icon : icons) {
        Canvas canvas;
        icon.draw(canvas);
        if (!canvas.Save(root / icon.path)) {
            std::fprintf(stderr, "tavol_icongen: could not write %s\n", icon.path);
            ++failed;
        }
    }
    std::printf("tavol_icongen: %d icons in %s\n", static_cast<int>(std::size(icons)) - failed, root.string().c_str());
    return failed == 0 ? 0 : 1;
}
