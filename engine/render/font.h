#pragma once
// A font face loaded through FreeType from a TrueType file or from bytes in
// memory (a font asset of a bundle), with its glyphs rendered on demand at any
// pixel size and cached. Fonts are shared by name for the whole run: Get
// returns the one instance per path, or null (logged once) when the file
// cannot be read as a font; FromBytes registers a font under a name, after
// which Get(name) answers it too, so a TextStyle names either kind alike. No GL here: text layout and tests
// measure text with it headless; the GL renderer packs the glyph bitmaps into
// its atlas. Fonts are used from the frame-loop thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

// One glyph at one size: metrics in pixels and its 8-bit coverage bitmap.
struct GlyphInfo {
    float advance = 0;       // pen advance to the next glyph
    int bearingX = 0;        // from the pen to the bitmap's left edge
    int bearingY = 0;        // from the baseline up to the bitmap's top edge
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width * height, top row first
    bool present = false;           // false: the font has no glyph for this code point
};

// Vertical metrics of a face at one pixel size, in pixels.
struct FontMetrics {
    float ascender = 0;   // above the baseline
    float descender = 0;  // below the baseline (positive)
    float lineHeight = 0; // baseline to baseline
};

class Font {
public:
    // The shared font for a file path; null (logged the first time) when missing or unreadable.
    static std::shared_ptr<Font> Get(const std::string& path);
    // The shared font made from `bytes` under `name`. A name that already has
    // a font keeps it (the bytes are ignored); null (logged) when the bytes
    // are not a font, and then nothing is registered.
    static std::shared_ptr<Font> FromBytes(const std::string& name, std::string bytes);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    uint32_t Id() const { return mId; }
    const std::string& Path() const { return mPath; }
    bool HasGlyph(uint32_t codepoint) const;
    // Whether any code point of first..last (inclusive) has a glyph.
    bool HasGlyphIn(uint32_t first, uint32_t last) const;
    FontMetrics Metrics(int pixelSize);
    // The glyph at a size; `bold` thickens the outline (for faces without a bold file).
    // The reference stays valid for the font's lifetime.
    const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize, bool bold);

private:
    Font(std::string path, uint32_t id, void* face, std::string data);
    static std::map<std::string, std::shared_ptr<Font>>& Cache();
    static std::shared_ptr<Font> Make(const std::string& name, std::string data);
    void SelectSize(int pixelSize);

    std::string mPath;
    uint32_t mId;
    void* mFace;           // FT_Face
    std::string mData;     // the file bytes FreeType reads from
    int mCurrentSize = 0;
    std::unordered_map<uint64_t, GlyphInfo> mGlyphs;
    std::unordered_map<int, FontMetrics> mMetrics;
};

// Largest pixel size a glyph is rendered at; bigger requests are clamped.
inline constexpr int kMaxFontPixelSize = 512;

}  // namespace Engine
