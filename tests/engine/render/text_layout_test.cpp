// Text layout without GL: wrapping, the nine alignments, best fit, rich-text
// tags and UTF-8 decoding, measured on the game's built-in fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/internal/glyph_atlas.h"
#include "engine/platform/log.h"
#include "engine/render/text_layout.h"

namespace Engine {
namespace {

// Exercises text layout, font loading, UTF-8 conversion and the glyph atlas directly, on the
// built-in fonts and without a renderer. Style gives the common starting point, LayoutText does
// the work, and Lines turns its glyphs back into strings for comparison. Expected widths and
// baselines are mostly measured from the same fonts instead of written as numbers. Fonts are
// shared by path or name for the whole run, so tests that register or refuse a font use names of
// their own.
const std::string kRegular = std::string(TAVOL_BINARY_DIR) + "/builtin/fonts/DejaVuSans.ttf";
const std::string kBold = std::string(TAVOL_BINARY_DIR) + "/builtin/fonts/DejaVuSans-Bold.ttf";
const std::string kIcons = std::string(TAVOL_BINARY_DIR) + "/builtin/fonts/fontawesome-webfont.ttf";

TextStyle Style(int size = 32) {
    TextStyle s;
    s.fontPath = kRegular;
    s.size = size;
    return s;
}

// The lines as text, trailing spaces dropped.
std::vector<std::string> Lines(const TextLayoutResult& r) {
    std::vector<std::string> out;
    for (const TextLine& line : r.lines) {
        std::string s;
        // A line owns no glyphs. It marks a range in the result's single glyph array, so line i's
        // text is read from firstGlyph for glyphCount entries.
        for (size_t i = 0; i < line.glyphCount; ++i) s += EncodeUtf8(r.glyphs[line.firstGlyph + i].codepoint);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        out.push_back(s);
    }
    return out;
}

// Other tests dereference Font::Get directly, so this one states plainly when the fonts are absent
// and where they were sought.
TEST(TextLayout, FontsArePresent) {
    ASSERT_NE(Font::Get(kRegular), nullptr) << "built-in fonts missing at " << kRegular;
    ASSERT_NE(Font::Get(kBold), nullptr);
    ASSERT_NE(Font::Get(kIcons), nullptr);
}

TEST(TextLayout, WrapsAtSpacesThenInsideLongWords) {
    const float helloWorld = MeasureTextWidth("hello world", kRegular, 32);
    // The wider of the two words is used, so either one fits on a line of its own while both
    // together do not.
    const float hello = std::max(MeasureTextWidth("hello", kRegular, 32), MeasureTextWidth("world", kRegular, 32));
    const float abcde = MeasureTextWidth("abcde", kRegular, 32);
    ASSERT_GT(hello, 0);
    struct Case {
        const char* name;
        std::string text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    // The extra unit on each width keeps float rounding from breaking a line that fits exactly.
    // With room for "abcde" plus 1, a sixth letter no longer fits, so the word splits into two
    // fives.
    const Case cases[] = {
        {"fits on one line", "hello world", helloWorld + 1, true, {"hello world"}},
        {"breaks at the space", "hello world", hello + 1, true, {"hello", "world"}},
        {"spaces at the break are dropped", "hello    world", hello + 1, true, {"hello", "world"}},
        {"a long word breaks by characters", "abcdefghij", abcde + 1, true, {"abcde", "fghij"}},
        {"newline always breaks", "a\nb", 1000, true, {"a", "b"}},
        {"empty line kept", "a\n\nb", 1000, true, {"a", "", "b"}},
        {"no wrap keeps one line", "hello world", hello + 1, false, {"hello world"}},
        {"zero width does not wrap", "hello world", 0, true, {"hello world"}},
        {"ideographs break anywhere", "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
         MeasureTextWidth("\xE4\xBD\xA0\xE5\xA5\xBD", kRegular, 32) + 1, true,
         {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xB8\x96\xE7\x95\x8C"}},
    };
    for (const Case& c : cases) {
        TextStyle s = Style();
        s.wrap = c.wrap;
        TextLayoutResult r = LayoutText(c.text, s, c.width, 1000);
        EXPECT_EQ(Lines(r), c.lines) << c.name;
        for (const TextLine& line : r.lines) {
            // The limit holds only where wrapping is active. With wrapping off or a width of 0,
            // the single line may run past the box.
            if (c.wrap && c.width > 0) {
                EXPECT_LE(line.width, c.width) << c.name;
            }
        }
    }
}

TEST(TextLayout, NineAlignmentsPlaceTheLine) {
    const float w = 400, h = 200;
    // The line's own width is needed for the centre and right positions, so it is measured first
    // with the default alignment.
    TextLayoutResult probe = LayoutText("Hi", Style(), w, h);
    ASSERT_EQ(probe.lines.size(), 1u);
    const float lineW = probe.lines[0].width;
    const FontMetrics m = Font::Get(kRegular)->Metrics(32);
    const float left = 0, centre = (w - lineW) / 2, right = w - lineW;
    // y grows upwards and the baseline lies one ascender below the top of the line. For a box 200
    // high, a line height of 40 and an ascender of 30, the baselines are 170, 90 and 10.
    const float upper = h - m.ascender, middle = (h + m.lineHeight) / 2 - m.ascender, lower = m.lineHeight - m.ascender;
    struct Case {
        TextAnchor anchor;
        float x, baseline;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, left, upper},     {TextAnchor::UpperCenter, centre, upper},
        {TextAnchor::UpperRight, right, upper},   {TextAnchor::MiddleLeft, left, middle},
        {TextAnchor::MiddleCenter, centre, middle}, {TextAnchor::MiddleRight, right, middle},
        {TextAnchor::LowerLeft, left, lower},     {TextAnchor::LowerCenter, centre, lower},
        {TextAnchor::LowerRight, right, lower},
    };
    for (const Case& c : cases) {
        TextStyle s = Style();
        s.alignment = c.anchor;
        TextLayoutResult r = LayoutText("Hi", s, w, h);
        ASSERT_EQ(r.glyphs.size(), 2u);
        // The first glyph's x is where the line starts. In a box 400 wide, a line of 40 would
        // start at 0, 180 or 360.
        EXPECT_NEAR(r.glyphs[0].x, c.x, 0.01) << static_cast<int>(c.anchor);
        EXPECT_NEAR(r.glyphs[0].y, c.baseline, 0.01) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    struct Case {
        const char* name;
        float w, h;
        int minSize, maxSize;
        bool fits;
    };
    const Case cases[] = {
        {"shrinks into a small box", 200, 120, 8, 60, true},
        {"a roomy box keeps the maximum", 4000, 400, 8, 40, true},
        {"too small even at the minimum", 40, 10, 20, 60, false},
        {"minimum above maximum: the maximum wins", 4000, 400, 50, 30, true},
    };
    for (const Case& c : cases) {
        TextStyle s = Style();
        s.bestFit = true;
        s.minSize = c.minSize;
        s.maxSize = c.maxSize;
        TextLayoutResult r = LayoutText(text, s, c.w, c.h);
        EXPECT_EQ(r.fits, c.fits) << c.name;
        // When the minimum exceeds the maximum, as with 50 and 30, both limits become 30 and only
        // that size is accepted.
        const int lo = std::min(c.minSize, c.maxSize);
        EXPECT_GE(r.fontSize, lo) << c.name;
        EXPECT_LE(r.fontSize, c.maxSize) << c.name;
        if (!c.fits) {
            // Text that fits at no size is still laid out, at the smallest one, and reports the
            // failure through fits.
            EXPECT_EQ(r.fontSize, lo) << c.name;
            continue;
        }
        EXPECT_LE(r.contentHeight, c.h + 0.5f) << c.name;
        if (r.fontSize < c.maxSize) {
            // Best fit is switched off so that the explicit size is used. If the next size up does
            // not fit, the chosen one was the largest. At the maximum there is no larger size to
            // try.
            s.bestFit = false;
            s.size = r.fontSize + 1;
            EXPECT_FALSE(LayoutText(text, s, c.w, c.h).fits) << c.name << ": one size larger also fits";
        }
    }
}

TEST(TextLayout, RichTextTags) {
    const Color base = Color::Rgba8(10, 20, 30);
    struct Glyph {
        char ch = 0;
        int size = 0;  // 0: the base size
        bool bold = false;
        Color color{};
    };
    struct Case {
        const char* text;
        bool rich;
        std::vector<Glyph> glyphs;
    };
    // The last two hex digits of the tag are alpha: 80 is 128, so about 0.5.
    const Color red50{1, 0, 0, 128 / 255.0f};
    const Color green = Color::Rgba8(0, 255, 0);
    // A tag that cannot be applied stays visible as ordinary characters: a bad colour, a size of
    // 0, a closing tag with nothing open, or a "<" that never closes. The same happens to a valid
    // tag when rich text is off.
    const Case cases[] = {
        {"<b>ab</b>c", true, {{'a', 0, true, base}, {'b', 0, true, base}, {'c', 0, false, base}}},
        {"<size=50>x</size>y", true, {{'x', 50, false, base}, {'y', 0, false, base}}},
        {"<color=#FF000080>r</color>g", true, {{'r', 0, false, red50}, {'g', 0, false, base}}},
        {"<color=#00FF00><b>x</b></color>", true, {{'x', 0, true, green}}},
        {"<color=#XYZ>a", true, {{'<'}, {'c'}, {'o'}, {'l'}, {'o'}, {'r'}, {'='}, {'#'}, {'X'}, {'Y'}, {'Z'}, {'>'}, {'a'}}},
        {"</b>x", true, {{'<'}, {'/'}, {'b'}, {'>'}, {'x'}}},
        {"<size=0>x", true, {{'<'}, {'s'}, {'i'}, {'z'}, {'e'}, {'='}, {'0'}, {'>'}, {'x'}}},
        {"<b>x</b>", false, {{'<'}, {'b'}, {'>'}, {'x'}, {'<'}, {'/'}, {'b'}, {'>'}}},
        {"a<b", true, {{'a'}, {'<'}, {'b'}}},
    };
    for (const Case& c : cases) {
        TextStyle s = Style(20);
        s.color = base;
        s.richText = c.rich;
        TextLayoutResult r = LayoutText(c.text, s, 2000, 500);
        // The count must match before the loop indexes both lists together.
        ASSERT_EQ(r.glyphs.size(), c.glyphs.size()) << c.text;
        for (size_t i = 0; i < c.glyphs.size(); ++i) {
            const Glyph& want = c.glyphs[i];
            const LaidGlyph& got = r.glyphs[i];
            EXPECT_EQ(got.codepoint, static_cast<uint32_t>(want.ch)) << c.text << " #" << i;
            // Literal-text rows leave the style at its defaults (size 0 = base, plain, base colour).
            const bool literal = want.size == 0 && !want.bold && want.color == Color{};
            EXPECT_EQ(got.pixelSize, want.size ? want.size : 20) << c.text << " #" << i;
            EXPECT_EQ(got.bold, want.bold) << c.text << " #" << i;
            const Color wantColor = literal ? base : want.color;
            // Red and alpha are enough to tell the colours apart: the base has red 10/255, the
            // others 1 and 0, and only the translucent one has alpha below 1.
            EXPECT_NEAR(got.color.r, wantColor.r, 1e-3) << c.text << " #" << i;
            EXPECT_NEAR(got.color.a, wantColor.a, 1e-3) << c.text << " #" << i;
        }
    }
}

TEST(TextLayout, BoldFaceIsUsedWhenGiven) {
    TextStyle s = Style(20);
    s.boldFontPath = kBold;
    TextLayoutResult r = LayoutText("<b>a</b>a", s, 500, 100);
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_EQ(r.glyphs[0].font->Path(), kBold);
    // The flag asks for artificial thickening. Without a bold font path the same tag leaves the
    // regular face with the flag set, as the rich-text cases expect; with a path the face changes
    // and the flag stays off.
    EXPECT_FALSE(r.glyphs[0].bold) << "a real bold face is not thickened again";
    EXPECT_EQ(r.glyphs[1].font->Path(), kRegular);
}

TEST(TextLayout, BiggerSizeTagMakesTheLineTaller) {
    TextLayoutResult plain = LayoutText("a", Style(20), 500, 500);
    TextLayoutResult big = LayoutText("a<size=60>b</size>", Style(20), 500, 500);
    // The tallest glyph sets the height of the line. Size 60 against 20 is about three times, so a
    // factor of two leaves room for rounding.
    EXPECT_GT(big.lines[0].height, plain.lines[0].height * 2);
}

TEST(TextLayout, MissingFontLaysOutNothing) {
    TextStyle s = Style();
    s.fontPath = "/nonexistent/font.ttf";
    TextLayoutResult r = LayoutText("hello", s, 100, 100);
    // A missing font is reported in the result, so a caller can go on with an empty layout.
    EXPECT_TRUE(r.fontMissing);
    EXPECT_TRUE(r.glyphs.empty());
    EXPECT_FALSE(r.fits);
}

TEST(TextLayout, AFileThatIsNotAFontIsRefusedOnce) {
    // The process id keeps test runs at the same time from sharing the file.
    const auto path = std::filesystem::temp_directory_path() / ("tavol_not_a_font_" + std::to_string(::getpid()) + ".ttf");
    ASSERT_TRUE(Files::WriteFileAtomic(path, "this is not a font"));
    int errors = 0;
    // The comparison adds 1 for an error and 0 for any other level. The sink refers to a local
    // variable, so it must be removed before the test returns.
    const int sink = AddLogSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    EXPECT_EQ(Font::Get(path.string()), nullptr);
    // The second request and the layout below must be answered from the remembered refusal,
    // without another error.
    EXPECT_EQ(Font::Get(path.string()), nullptr);
    TextStyle s = Style();
    s.fontPath = path.string();
    EXPECT_TRUE(LayoutText("abc", s, 100, 100).fontMissing);
    RemoveLogSink(sink);
    std::filesystem::remove(path);
    EXPECT_EQ(errors, 1) << "a broken font is reported once, not on every layout";
}

// --- Fonts from memory (bundle font assets)

TEST(FontFromBytes, IsSharedByNameAndLaysTextOutLikeAFileFont) {
    const std::optional<std::string> bytes = Files::ReadFile(kBold);
    ASSERT_TRUE(bytes);
    const std::string name = "Assets/AssetsPackage/truckAsset/truck_9/font.asset";
    std::shared_ptr<Font> font = Font::FromBytes(name, *bytes);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Path(), name);
    EXPECT_EQ(Font::Get(name), font) << "a style naming the asset finds the same face";
    // These bytes are no font, yet the call succeeds, because the name is already taken and its
    // face is returned.
    EXPECT_EQ(Font::FromBytes(name, "other bytes"), font) << "a name keeps its first face for the run";

    TextStyle s = Style();
    s.fontPath = name;
    const TextLayoutResult r = LayoutText("Wide", s, 500, 100);
    ASSERT_FALSE(r.fontMissing);
    EXPECT_EQ(r.glyphs[0].font, font);
    EXPECT_GT(r.contentWidth, LayoutText("Wide", Style(), 500, 100).contentWidth) << "the bold face is wider";
}

TEST(FontFromBytes, BytesThatAreNoFontAreRefusedAndNotKept) {
    int errors = 0;
    const int sink = AddLogSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    // This differs from the name in the test above, which already holds a face; with that name the
    // bad bytes would not be examined.
    const std::string name = "Assets/AssetsPackage/truckAsset/truck_8/font.asset";
    EXPECT_EQ(Font::FromBytes(name, "not a font"), nullptr);
    EXPECT_EQ(Font::FromBytes(name, ""), nullptr);
    RemoveLogSink(sink);
    // Each refusal from memory logs its own error, unlike a broken file, which is reported once.
    EXPECT_EQ(errors, 2);
    // A good copy later (the bundle downloaded again) still takes the name.
    const std::optional<std::string> bytes = Files::ReadFile(kRegular);
    ASSERT_TRUE(bytes);
    // Succeeds only because the refusals did not mark the name as broken.
    EXPECT_NE(Font::FromBytes(name, *bytes), nullptr);
}

TEST(FontFromBytes, GlyphRangesTellIconFontsFromTextFonts) {
    auto icons = Font::Get(kIcons);
    auto text = Font::Get(kRegular);
    ASSERT_TRUE(icons && text);
    // U+E000 to U+F8FF is Unicode's private use area, where icon fonts place their symbols.
    EXPECT_TRUE(icons->HasGlyphIn(0xE000, 0xF8FF));
    EXPECT_FALSE(icons->HasGlyphIn('A', 'Z'));
    EXPECT_TRUE(text->HasGlyphIn('A', 'Z'));
    // Both ends of the range are included, so a single letter is a valid range.
    EXPECT_TRUE(text->HasGlyphIn('Q', 'Q'));
    EXPECT_FALSE(text->HasGlyphIn('Z', 'A')) << "an empty range holds nothing";
}

TEST(TextLayout, IconGlyphsComeFromTheIconFont) {
    auto icons = Font::Get(kIcons);
    ASSERT_NE(icons, nullptr);
    EXPECT_TRUE(icons->HasGlyph(0xF004));  // heart
    EXPECT_FALSE(Font::Get(kRegular)->HasGlyph(0xF004));
    // At size 40 a drawn heart is well over 10 pixels each way, while an empty bitmap would fail
    // here.
    const GlyphInfo& g = icons->Glyph(0xF004, 40, false);
    EXPECT_GT(g.width, 10);
    EXPECT_GT(g.height, 10);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> codepoints;
    };
    // Each byte of a malformed sequence becomes its own U+FFFD, so the three bytes of a surrogate
    // give three. In the last row the literal is split because "\xFFa" would be read as one longer
    // hex escape.
    const Case cases[] = {
        {"aZ", {'a', 'Z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE4\xBD\xA0", {0x4F60}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
        {"\xE4\xBD", {0xFFFD, 0xFFFD}},              // cut short
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
        {"\xFF" "a", {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.codepoints) << c.bytes;
    // The values cover encodings of one, two, three and four bytes, so both directions agree at
    // every length.
    for (uint32_t cp : {0x41u, 0xE9u, 0x4F60u, 0xF004u, 0x1F600u}) EXPECT_EQ(DecodeUtf8(EncodeUtf8(cp)), std::vector<uint32_t>{cp});
}

TEST(GlyphAtlas, GrowsAndNeverOverlapsEntries) {
    // The atlas starts far too small for 26 letters at size 40, which forces it to grow while
    // earlier entries are in use.
    GlyphAtlas atlas(128, 32);
    auto font = Font::Get(kRegular);
    ASSERT_NE(font, nullptr);
    std::vector<AtlasEntry> placed;
    for (uint32_t cp = 'A'; cp <= 'Z'; ++cp) {
        auto e = atlas.Find(*font, cp, 40, false);
        ASSERT_TRUE(e.has_value());
        placed.push_back(*e);
    }
    EXPECT_GT(atlas.Height(), 32);
    // The entries collected above are compared after the growth, which makes sense only if none of
    // them was moved or thrown away.
    EXPECT_EQ(atlas.Generation(), 0) << "growing must not drop earlier entries";
    for (size_t i = 0; i < placed.size(); ++i) {
        const AtlasEntry& a = placed[i];
        EXPECT_LE(a.x + a.width, atlas.Width());
        EXPECT_LE(a.y + a.height, atlas.Height());
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const AtlasEntry& b = placed[j];
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching edges are allowed.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "entries " << i << " and " << j << " overlap";
        }
    }
    // The coverage landed where the entry says: the atlas holds the glyph's pixels.
    const GlyphInfo& g = font->Glyph('A', 40, false);
    const AtlasEntry a = placed[0];
    long sum = 0, want = 0;
    // Adds up the atlas pixels inside the entry, row by row; the row stride is the atlas width,
    // not the glyph width. A wrong offset or stride would pick up other pixels and change the sum.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) sum += atlas.Pixels()[static_cast<size_t>(a.y + y) * atlas.Width() + a.x + x];
    for (uint8_t v : g.coverage) want += v;
    EXPECT_EQ(sum, want);
    // Asking again returns the same place without packing anew.
    const size_t count = atlas.EntryCount();
    // An unchanged entry count shows that the glyph was looked up, not packed a second time.
    auto again = atlas.Find(*font, 'A', 40, false);
    EXPECT_EQ(again->x, a.x);
    EXPECT_EQ(again->y, a.y);
    EXPECT_EQ(atlas.EntryCount(), count);
}

}  // namespace
}  // namespace Engine
