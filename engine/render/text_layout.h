#pragma once
// Lays text out in a rectangle: lines, wrapping, nine-way alignment, best fit
// and a minimal rich text (<b>, <size=N>, <color=#RRGGBB[AA]>). Pure CPU work
// over FreeType metrics, so tests can check where every glyph lands without
// GL; the renderers draw the result.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/font.h"
#include "engine/render/render_types.h"

namespace Engine {

// Nine alignments, in the order UI toolkits number them.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    std::string fontPath;      // TrueType file
    std::string boldFontPath;  // face for <b>; empty thickens the regular face
    int size = 32;             // pixels
    Color color = kBlack;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines to fit the width
    bool bestFit = false;      // shrink from maxSize down to minSize until the text fits
    int minSize = 10;
    int maxSize = 40;
    bool richText = true;      // read <b>, <size>, <color> tags
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

// One placed glyph. x, y is the pen on the baseline, relative to the rect's
// lower-left corner (y up).
struct LaidGlyph {
    uint32_t codepoint = 0;
    std::shared_ptr<Font> font;
    int pixelSize = 0;
    bool bold = false;     // thickened (no bold face given)
    Color color;
    float x = 0, y = 0;
    float advance = 0;
};

// The quad one glyph's bitmap is drawn on: corners lower left, lower right,
// upper right, upper left, relative to the rect's lower-left corner (y up).
// Upright unless a text's glyph hook moved them (bent text).
struct GlyphQuad {
    size_t glyph = 0;  // index into TextLayoutResult::glyphs
    glm::vec2 corners[4]{};
};

struct TextLine {
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    float width = 0;      // ink advance, trailing spaces left out
    float baseline = 0;   // y of the baseline, relative to the rect's bottom
    float height = 0;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    int fontSize = 0;         // the base size used (best fit's choice)
    float contentWidth = 0;   // widest line
    float contentHeight = 0;  // all lines
    bool fits = true;         // the content fits the rect at fontSize
    bool fontMissing = false; // no font could be loaded; nothing laid out
    // When not empty, the renderers draw these quads instead of each glyph's
    // upright rectangle (glyphs without a quad are not drawn).
    std::vector<GlyphQuad> quads;
};

// Lays `text` (UTF-8) out in a rect of the given size.
TextLayoutResult LayoutText(std::string_view text, const TextStyle& style, float rectWidth, float rectHeight);

// The upright quads of every glyph that leaves ink (spaces and missing
// glyphs have none), in glyph order, from the fonts' bitmap metrics.
std::vector<GlyphQuad> GlyphQuads(const TextLayoutResult& layout);

// The width of one line of plain text at a size (no wrapping, no tags).
float MeasureTextWidth(std::string_view text, const std::string& fontPath, int size);

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
// UTF-8 bytes of one code point (icon glyphs by code point).
std::string EncodeUtf8(uint32_t codepoint);

}  // namespace Engine
