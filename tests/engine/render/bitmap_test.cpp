// Bitmaps, PNG in and out, textures and sprites, materials.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/bitmap.h"
#include "engine/platform/files.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace Engine {
namespace {

Bitmap Sample() {
    Bitmap b(3, 2);
    // Six different pixels make a flip, a swapped channel or a shifted row show up. {250, 251,
    // 252, 0} is fully transparent but has colour, which would be lost if alpha were multiplied
    // in.
    const uint8_t px[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                              {1, 2, 3, 4},     {250, 251, 252, 0}, {9, 9, 9, 128}};
    // Pixel i starts at byte i * 4, row by row: pixel 5, at column 2 of row 1, fills bytes 20 to
    // 23.
    for (int i = 0; i < 6; ++i) std::copy(px[i], px[i] + 4, b.pixels.begin() + i * 4);
    return b;
}

TEST(Bitmap, PngRoundTripKeepsEveryPixelAndRowOrder) {
    const Bitmap b = Sample();
    const std::string png = EncodePng(b);
    ASSERT_FALSE(png.empty());
    auto back = DecodeImage(png, "sample");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, b.pixels);
    EXPECT_EQ(back->At(0, 0)[0], 255) << "row 0 is the top row";
    EXPECT_EQ(back->At(2, 1)[3], 128);
}

TEST(Bitmap, RefusesBadInput) {
    std::string png = EncodePng(Sample());
    std::string huge = png;
    // IHDR width sits at byte 16, big-endian: claim 100000 pixels wide.
    huge[16] = 0;
    huge[17] = 1;
    huge[18] = static_cast<char>(0x86);
    huge[19] = static_cast<char>(0xA0);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // "header only" keeps 33 bytes: the 8-byte PNG signature and the 25-byte IHDR chunk, with no
    // image data after them.
    const Case cases[] = {
        {"empty", ""},
        {"not a picture", "hello, this is text"},
        {"cut short", png.substr(0, png.size() / 2)},
        {"header only", png.substr(0, 33)},
        {"oversized header", huge},
    };
    for (const Case& c : cases) EXPECT_FALSE(DecodeImage(c.bytes, c.name).has_value()) << c.name;
    EXPECT_EQ(Texture::FromPng("garbage"), nullptr);
    EXPECT_TRUE(EncodePng(Bitmap()).empty());
}

TEST(Bitmap, SavePngWritesAWholeFile) {
    // The process id keeps test runs at the same time out of each other's folder. "shots" does not
    // exist yet, so SavePng has to create the missing folders.
    const auto dir = std::filesystem::temp_directory_path() / ("tavol_bitmap_" + std::to_string(::getpid()));
    const auto path = dir / "shots" / "a.png";
    ASSERT_TRUE(SavePng(Sample(), path));
    auto read = LoadImageFile(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pixels, Sample().pixels);
    // The folder exists by now, so the refusal comes from the empty bitmap and not from the path,
    // and it must not leave an empty file behind.
    EXPECT_FALSE(SavePng(Bitmap(), dir / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
    std::filesystem::remove_all(dir);
}

TEST(Texture, SpriteRegionsInTextureCoordinates) {
    auto tex = Texture::FromBitmap(Bitmap(64, 32, kWhite), "t");
    // An empty region stands for the whole texture.
    Sprite whole{tex, {}, {}};
    EXPECT_EQ(whole.UvRect(), (RectF{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(whole.Width(), 64);
    Sprite part{tex, {16, 8, 32, 16}, {}};
    // The region is divided by the texture's size: 16/64 and 8/32 give 0.25, 32/64 and 16/32 give
    // 0.5.
    EXPECT_EQ(part.UvRect(), (RectF{0.25f, 0.25f, 0.5f, 0.5f}));
    Sprite none;
    EXPECT_EQ(none.UvRect(), (RectF{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(none.Width(), 0);

    const int v = tex->Version();
    tex->Update(Bitmap());
    // Even an update with an empty bitmap has to raise the version, because the contents did
    // change.
    EXPECT_GT(tex->Version(), v);
    EXPECT_EQ(tex->Width(), 1) << "an empty update leaves a 1x1 white stand-in";
}

TEST(Material, NamedPropertiesAndKeywords) {
    const int id = Material::PropertyToId("_Disso_Int");
    EXPECT_EQ(Material::PropertyToId("_Disso_Int"), id);
    EXPECT_NE(Material::PropertyToId("_No_Disso_Int"), id);
    EXPECT_EQ(Material::PropertyName(id), "_Disso_Int");
    // An id that was not handed out gives an empty name instead of an out-of-range lookup.
    EXPECT_EQ(Material::PropertyName(-1), "");

    Material m("TruckShader");
    EXPECT_FLOAT_EQ(m.GetFloat(id, 7.0f), 7.0f);
    m.SetFloat("_Disso_Int", 0.25f);
    // The name and its id reach the same slot, so this 0.5 replaces the 0.25 set by name just
    // above.
    m.SetFloat(id, 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Disso_Int"), 0.5f);
    m.SetColor("_Color1", {1, 0, 0, 1});
    EXPECT_EQ(m.GetColor("_Color1"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.GetColor("_Color2", kBlack), kBlack);
    EXPECT_TRUE(m.HasProperty("_Color1"));
    EXPECT_FALSE(m.HasProperty("_MainTex2"));
    auto tex = Texture::White();
    m.SetTexture("_MainTex2", tex);
    EXPECT_EQ(m.GetTexture("_MainTex2"), tex);

    // The copy has its own values: setting 1.0 in it must leave 0.5 in m.
    Material copy = m;  // a renderer's own copy
    copy.SetFloat(id, 1.0f);
    EXPECT_FLOAT_EQ(m.GetFloat(id), 0.5f);

    m.EnableKeyword("_DISSOLVE_ON");
    // Enabling is not counted. The second call adds nothing, and a single DisableKeyword is enough
    // to turn the keyword off.
    m.EnableKeyword("_DISSOLVE_ON");
    EXPECT_EQ(m.Keywords().size(), 1u);
    EXPECT_TRUE(m.IsKeywordEnabled("_DISSOLVE_ON"));
    m.DisableKeyword("_DISSOLVE_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("_DISSOLVE_ON"));

    EXPECT_FALSE(ShaderDeclaresKeyword("TruckShader", "_DISSOLVE_ON"));
    // Keywords are declared per shader name, so this changes the answer for "TruckShader" and
    // leaves "Lit" without the keyword.
    RegisterShaderKeywords("TruckShader", {"_DISSOLVE_ON"});
    EXPECT_TRUE(ShaderDeclaresKeyword("TruckShader", "_DISSOLVE_ON"));
    EXPECT_FALSE(ShaderDeclaresKeyword("Lit", "_DISSOLVE_ON"));
}

}  // namespace
}  // namespace Engine
