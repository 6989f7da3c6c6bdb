/*
 * Turns a string into positioned glyphs inside a rectangle whose origin is its lower-left corner,
 * with y growing upwards. LayoutText fetches the faces, ParseRichText resolves tags into
 * per-character styles, and LayoutAtSize breaks lines, measures them and aligns the block. Best
 * fit repeats that last step at different base sizes over the same parsed characters. GlyphQuads
 * then converts a finished layout into rectangles to draw, and the UTF-8 helpers convert between
 * bytes and code points.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <charconv>

namespace Engine {

namespace {

// Keeps size 0 instead of the base size so that one parse serves every best-fit trial. A size set
// by a tag is fixed and does not shrink with the rest.
struct StyledChar {
    uint32_t cp;
    int size;  // 0: the base size
    bool bold;
    Color color;
};

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Six digits leave alpha at 255: "ff8000" gives 255, 128, 0, 255.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, v, 16);
        // The end check catches a pair such as "1g", where from_chars succeeds after one digit.
        // `out` is untouched on failure.
        if (ec != std::errc() || p != hex.data() + i * 2 + 2) return false;
        bytes[i] = static_cast<uint8_t>(v);
    }
    out = Color::Rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// Splits text into styled code points. A tag that is not one of ours, or is
// malformed, or closes nothing, stays in the text as written.
std::vector<StyledChar> ParseRichText(std::string_view text, const TextStyle& style) {
    std::vector<StyledChar> out;
    // Stacks, so a closing tag restores the enclosing value. Bold needs just a depth: two opening
    // tags take two closing ones.
    std::vector<int> sizes;
    std::vector<Color> colors;
    int boldDepth = 0;
    auto emit = [&](std::string_view part) {
        for (uint32_t cp : DecodeUtf8(part)) {
            // Dropped so that "\r\n" counts as one line break.
            if (cp == '\r') continue;
            out.push_back({cp, sizes.empty() ? 0 : sizes.back(), boldDepth > 0,
                           colors.empty() ? style.color : colors.back()});
        }
    };
    size_t i = 0;
    size_t plainStart = 0;
    while (style.richText && i < text.size()) {
        if (text[i] != '<') { ++i; continue; }
        const size_t close = text.find('>', i);
        // Without another '>' no later tag can be complete, so the rest is plain text.
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        // Work out what the tag does first: the text before it keeps the old style.
        enum class Op { None, Bold, EndBold, Size, EndSize, Colour, EndColour } op = Op::None;
        int sizeValue = 0;
        Color colourValue;
        if (tag == "b") {
            op = Op::Bold;
        } else if (tag == "/b" && boldDepth > 0) {
            op = Op::EndBold;
        } else if (tag.starts_with("size=")) {
            const std::string_view num = tag.substr(5);
            auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), sizeValue);
            // The whole value must be a number in range; "size=12px" stops early and stays in the
            // text.
            if (ec == std::errc() && p == num.data() + num.size() && sizeValue > 0 && sizeValue <= kMaxFontPixelSize)
                op = Op::Size;
        } else if (tag == "/size" && !sizes.empty()) {
            op = Op::EndSize;
        } else if (tag.starts_with("color=#")) {
            if (ParseHexColor(tag.substr(7), colourValue)) op = Op::Colour;
        } else if (tag == "/color" && !colors.empty()) {
            op = Op::EndColour;
        }
        if (op == Op::None) {
            // Steps one character, not past the '>', since a real tag may start inside. In "a < b
            // <b>" the first '<' pairs with the final '>', fails, and the scan goes on to find
            // "<b>".
            ++i;
            continue;
        }
        // plainStart has not moved past rejected tags, so they are emitted here as written, in the
        // style before this tag.
        emit(text.substr(plainStart, i - plainStart));
        switch (op) {
            case Op::Bold: ++boldDepth; break;
            case Op::EndBold: --boldDepth; break;
            case Op::Size: sizes.push_back(sizeValue); break;
            case Op::EndSize: sizes.pop_back(); break;
            case Op::Colour: colors.push_back(colourValue); break;
            case Op::EndColour: colors.pop_back(); break;
            case Op::None: break;
        }
        i = close + 1;
        plainStart = i;
    }
    emit(text.substr(plainStart));
    return out;
}

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F);
}

struct Placed {
    StyledChar c;
    Font* face;  // the face the glyph comes from
    bool fakeBold;
    int size;
    float advance;
};

TextLayoutResult LayoutAtSize(const std::vector<StyledChar>& chars, const TextStyle& style,
                              const std::shared_ptr<Font>& regular, const std::shared_ptr<Font>& bold,
                              int baseSize, float rectW, float rectH) {
    TextLayoutResult r;
    r.fontSize = baseSize;
    std::vector<Placed> items;
    items.reserve(chars.size());
    for (const StyledChar& c : chars) {
        const bool useBoldFace = c.bold && bold;
        Font* face = useBoldFace ? bold.get() : regular.get();
        const int size = c.size > 0 ? c.size : baseSize;
        // Without a bold face, the regular one is asked for an emboldened glyph.
        const bool fake = c.bold && !bold;
        float adv = c.cp == '\n' ? 0.0f : face->Glyph(c.cp, size, fake).advance;
        items.push_back({c, face, fake, size, adv});
    }

    // Half-open range of items forming one line.
    struct Span { size_t begin, end; };
    std::vector<Span> spans;
    const bool wrap = style.wrap && rectW > 0;
    const size_t npos = static_cast<size_t>(-1);
    size_t i = 0, lineStart = 0, breakAt = npos;
    // Width of the current line so far. breakAt is the index at which the next line would begin.
    float x = 0;
    while (i < items.size()) {
        const Placed& p = items[i];
        if (p.c.cp == '\n') {
            spans.push_back({lineStart, i});
            lineStart = i + 1;
            i = lineStart;
            x = 0;
            breakAt = npos;
            continue;
        }
        // Requiring i > lineStart puts at least one glyph on each wrapped line, so a rectangle
        // narrower than a glyph cannot stall the loop. Spaces may hang past the edge without
        // wrapping.
        if (wrap && i > lineStart && p.c.cp != ' ' && x + p.advance > rectW + 0.01f) {
            // With advances of 10 and a width of 50, "aaa bbb" overflows at the second b and
            // breaks at index 4, after the space. A word with no break point is split where it
            // overflows.
            size_t end = (breakAt != npos && breakAt > lineStart) ? breakAt : i;
            spans.push_back({lineStart, end});
            size_t next = end;
            while (next < items.size() && items[next].c.cp == ' ') ++next;
            lineStart = next;
            // Goes back to the new line's start, so glyphs moved down from the old line are
            // measured again.
            i = next;
            x = 0;
            breakAt = npos;
            continue;
        }
        if (BreaksAnywhere(p.c.cp) && i > lineStart) breakAt = i;
        x += p.advance;
        ++i;
        if (p.c.cp == ' ' || BreaksAnywhere(p.c.cp)) breakAt = i;
    }
    // Added unconditionally: empty text yields one empty line, and a trailing newline yields an
    // empty last line.
    spans.push_back({lineStart, items.size()});

    const FontMetrics baseMetrics = regular->Metrics(baseSize);
    float contentH = 0;
    std::vector<float> ascents;
    for (const Span& s : spans) {
        TextLine line;
        line.firstGlyph = r.glyphs.size();
        float ascent = 0, height = 0;
        float pen = 0, inkEnd = 0;
        bool any = false;
        for (size_t k = s.begin; k < s.end; ++k) {
            const Placed& p = items[k];
            if (p.c.cp == '\n') continue;
            const FontMetrics m = p.face->Metrics(p.size);
            // The tallest ascender and line height among the glyphs set the line, so one large
            // character pushes the whole line down.
            ascent = std::max(ascent, m.ascender);
            height = std::max(height, m.lineHeight);
            any = true;
            LaidGlyph g;
            g.codepoint = p.c.cp;
            g.pixelSize = p.size;
            g.bold = p.fakeBold;
            g.color = p.c.color;
            g.x = pen;
            g.advance = p.advance;
            // Shares ownership of the face, so the result stays usable after the local font
            // pointers are gone.
            g.font = p.face == regular.get() ? regular : bold;
            r.glyphs.push_back(std::move(g));
            pen += p.advance;
            // Trailing spaces do not count towards the width; otherwise they would shift centred
            // and right-aligned lines.
            if (p.c.cp != ' ') inkEnd = pen;
        }
        // An empty line still takes the height of the regular face at the base size.
        if (!any) {
            ascent = baseMetrics.ascender;
            height = baseMetrics.lineHeight;
        }
        line.glyphCount = r.glyphs.size() - line.firstGlyph;
        line.width = inkEnd;
        line.height = height * style.lineSpacing;
        contentH += line.height;
        ascents.push_back(ascent);
        r.contentWidth = std::max(r.contentWidth, line.width);
        r.lines.push_back(line);
    }
    r.contentHeight = contentH;

    const int a = static_cast<int>(style.alignment);
    // Alignments run row by row, three to a row: 5 gives column 2 and row 1, which is right and
    // middle.
    const int column = a % 3, row = a / 3;
    float top = rectH;
    // In a height of 100, content of 40 starts at 70 and ends at 30, leaving equal margins.
    if (row == 1) top = (rectH + contentH) * 0.5f;
    if (row == 2) top = contentH;
    float lineTop = top;
    for (size_t li = 0; li < r.lines.size(); ++li) {
        TextLine& line = r.lines[li];
        line.baseline = lineTop - ascents[li];
        float offset = 0;
        if (column == 1) offset = (rectW - line.width) * 0.5f;
        if (column == 2) offset = rectW - line.width;
        for (size_t k = 0; k < line.glyphCount; ++k) {
            LaidGlyph& g = r.glyphs[line.firstGlyph + k];
            g.x += offset;
            g.y = line.baseline;
        }
        lineTop -= line.height;
    }
    constexpr float kSlack = 0.5f;
    // The slack keeps rounding from rejecting a size that fits. A width of zero or less means
    // unlimited, but the height is still tested.
    r.fits = contentH <= rectH + kSlack && (rectW <= 0 || r.contentWidth <= rectW + kSlack);
    return r;
}

}  // namespace

TextLayoutResult LayoutText(std::string_view text, const TextStyle& style, float rectWidth, float rectHeight) {
    std::shared_ptr<Font> regular = Font::Get(style.fontPath);
    if (!regular) {
        TextLayoutResult r;
        r.fontMissing = true;
        r.fits = false;
        return r;
    }
    // A null bold face is allowed; LayoutAtSize then emboldens the regular one.
    std::shared_ptr<Font> bold = style.boldFontPath.empty() ? nullptr : Font::Get(style.boldFontPath);
    const std::vector<StyledChar> chars = ParseRichText(text, style);
    if (!style.bestFit) {
        return LayoutAtSize(chars, style, regular, bold, std::clamp(style.size, 1, kMaxFontPixelSize), rectWidth,
                            rectHeight);
    }
    // Written as two comparisons rather than std::clamp: a minimum above the
    // maximum is a designer's slip, and then the maximum wins.
    int hi = std::min(std::max(style.maxSize, 1), kMaxFontPixelSize);
    // Kept at or below hi, so a minimum of 40 with a maximum of 20 gives 20 for both.
    int lo = std::min(std::max(style.minSize, 1), hi);
    // The largest size that fits: fitting is monotonic in the size, so bisect.
    TextLayoutResult best = LayoutAtSize(chars, style, regular, bold, lo, rectWidth, rectHeight);
    // Even the smallest size is too big, so it is returned with fits false for the caller to see.
    if (!best.fits) return best;
    while (lo < hi) {
        // Rounds up so that lo = 10, hi = 11 tries 11; rounding down would try 10 again without
        // end. If 13 is the largest fit in 10 to 20, the trials are 15, 12, 13 and 14, and `best`
        // holds the layout for lo throughout.
        int mid = lo + (hi - lo + 1) / 2;
        TextLayoutResult attempt = LayoutAtSize(chars, style, regular, bold, mid, rectWidth, rectHeight);
        if (attempt.fits) {
            best = std::move(attempt);
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

float MeasureTextWidth(std::string_view text, const std::string& fontPath, int size) {
    TextStyle style;
    style.fontPath = fontPath;
    style.size = size;
    // With wrapping and tags off, the answer is the widest line between newlines, less its
    // trailing spaces, and tags count as visible text.
    style.wrap = false;
    style.richText = false;
    return LayoutText(text, style, 0, 0).contentWidth;
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<uint8_t>(s[i]);
        int len = 0;
        uint32_t cp = 0;
        if (b0 < 0x80) { cp = b0; len = 1; }
        else if ((b0 & 0xE0) == 0xC0) { cp = b0 & 0x1F; len = 2; }
        else if ((b0 & 0xF0) == 0xE0) { cp = b0 & 0x0F; len = 3; }
        else if ((b0 & 0xF8) == 0xF0) { cp = b0 & 0x07; len = 4; }
        // A length of 0 marks a byte that cannot start a sequence. The bounds test stops a
        // sequence cut off at the end from being read past it.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<uint8_t>(s[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr uint32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            // Skips a single byte, so decoding picks up again at the next valid lead byte. A lone
            // E2 82 at the end gives two replacement characters.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string EncodeUtf8(uint32_t cp) {
    std::string out;
    // Values that are not characters become U+FFFD, written as EF BF BD, so the output is valid
    // UTF-8.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::vector<GlyphQuad> GlyphQuads(const TextLayoutResult& layout) {
    std::vector<GlyphQuad> quads;
    quads.reserve(layout.glyphs.size());
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const LaidGlyph& g = layout.glyphs[i];
        if (!g.font) continue;
        // Looks the glyph up with the size and bold flag the layout used, so the picture matches
        // the advance.
        const GlyphInfo& info = g.font->Glyph(g.codepoint, g.pixelSize, g.bold);
        // Glyphs without a picture get no quad, so quads can be fewer than glyphs; q.glyph keeps
        // the link back.
        if (info.width <= 0 || info.height <= 0) continue;
        const float x0 = g.x + static_cast<float>(info.bearingX);
        // bearingY rises from the baseline to the top edge. A pen at (10, 20) with bearings (1, 7)
        // and a 6 by 9 glyph covers x 11 to 17 and y 18 to 27.
        const float y1 = g.y + static_cast<float>(info.bearingY);
        const float x1 = x0 + static_cast<float>(info.width);
        const float y0 = y1 - static_cast<float>(info.height);
        GlyphQuad q;
        q.glyph = i;
        // Corners run counter-clockwise from the lower left.
        q.corners[0] = {x0, y0};
        q.corners[1] = {x1, y0};
        q.corners[2] = {x1, y1};
        q.corners[3] = {x0, y1};
        quads.push_back(q);
    }
    return quads;
}

}  // namespace Engine
