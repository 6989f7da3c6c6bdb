/*
 * Loads fonts through FreeType and turns codepoints into coverage bitmaps and metrics measured in
 * pixels. Get takes a path and FromBytes takes bytes already in memory; both go through Make,
 * which opens the face, and both share one cache by name. A face holds one selected size at a
 * time, so the metric and glyph lookups clamp the size, select it if needed and store what they
 * compute. Nothing here locks, so calls must not overlap between threads.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <map>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace Engine {

namespace {

// The initialiser runs once, so a failed start is logged once and later calls get the same null.
// Nothing here closes the library, so faces freed with the static cache at exit still have it.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            LogError("FreeType could not start; text will not draw");
            l = nullptr;
        }
        return l;
    }();
    return lib;
}

int ClampSize(int size) { return std::clamp(size, 1, kMaxFontPixelSize); }

}  // namespace

// Every font of the run by name (a file path or a bundle asset's name). Failed
// paths are remembered as null so the error is logged once, not per frame.
std::map<std::string, std::shared_ptr<Font>>& Font::Cache() {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    return cache;
}

std::shared_ptr<Font> Font::Make(const std::string& name, std::string data) {
    static uint32_t nextId = 1;
    FT_Library lib = Library();
    if (!lib) {
        LogError("font '" + name + "' not loaded: FreeType is not available");
        return nullptr;
    }
    // The face reads from the buffer for its whole life; the Font owns it and is never moved.
    std::shared_ptr<Font> font(new Font(name, nextId++, nullptr, std::move(data)));
    FT_Face face = nullptr;
    // FreeType does not copy the buffer, so the Font is built first and the face is opened on its
    // own string. On failure the Font goes away with a null face, which the destructor skips.
    if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(font->mData.data()),
                           static_cast<FT_Long>(font->mData.size()), 0, &face) != 0) {
        LogError("'" + name + "' is not a font FreeType can read");
        return nullptr;
    }
    font->mFace = face;
    return font;
}

std::shared_ptr<Font> Font::Get(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Templates name fonts relative to the built-in folder ("fonts/x.ttf"),
    // never to wherever the game was started from.
    std::optional<std::string> data;
    if (std::filesystem::path(path).is_relative()) {
        if (auto builtin = Files::BuiltinFile(path)) data = Files::ReadFile(*builtin);
    } else {
        data = Files::ReadFile(path);
    }
    std::shared_ptr<Font> font;
    if (!data || data->empty()) {
        LogError("font file '" + path + "' could not be read");
    } else {
        font = Make(path, std::move(*data));
    }
    cache[path] = font;
    return font;
}

std::shared_ptr<Font> Font::FromBytes(const std::string& name, std::string bytes) {
    auto& cache = Cache();
    // A null left by Get under the same name does not count as a hit, so good bytes can still
    // replace it.
    if (auto it = cache.find(name); it != cache.end() && it->second) return it->second;
    if (bytes.empty()) {
        LogError("font '" + name + "' has no bytes");
        return nullptr;
    }
    std::shared_ptr<Font> font = Make(name, std::move(bytes));
    // A failure is not remembered: a later copy of the asset (a bundle
    // downloaded again) may carry a good font.
    if (font) cache[name] = font;
    return font;
}

Font::Font(std::string path, uint32_t id, void* face, std::string data)
    : mPath(std::move(path)), mId(id), mFace(face), mData(std::move(data)) {}

Font::~Font() {
    if (mFace) FT_Done_Face(static_cast<FT_Face>(mFace));
}

void Font::SelectSize(int pixelSize) {
    if (mCurrentSize == pixelSize) return;
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(mFace), 0, static_cast<FT_UInt>(pixelSize));
    mCurrentSize = pixelSize;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return FT_Get_Char_Index(static_cast<FT_Face>(mFace), codepoint) != 0;
}

bool Font::HasGlyphIn(uint32_t first, uint32_t last) const {
    if (first > last) return false;
    if (HasGlyph(first)) return true;
    FT_UInt index = 0;
    // FT_Get_Next_Char looks strictly after its argument, hence the separate test of first above.
    // For 100 to 200, a next mapped code of 150 gives true and 250 gives false; index 0 means the
    // font has no further codes.
    const FT_ULong next = FT_Get_Next_Char(static_cast<FT_Face>(mFace), first, &index);
    return index != 0 && next <= last;
}

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    if (auto it = mMetrics.find(pixelSize); it != mMetrics.end()) return it->second;
    SelectSize(pixelSize);
    const FT_Size_Metrics& m = static_cast<FT_Face>(mFace)->size->metrics;
    FontMetrics out;
    // FreeType counts in 1/64 pixel: 832 becomes 13.0. Its descender is normally negative, so the
    // sign is turned to give a depth below the baseline.
    out.ascender = static_cast<float>(m.ascender) / 64.0f;
    out.descender = static_cast<float>(-m.descender) / 64.0f;
    out.lineHeight = static_cast<float>(m.height) / 64.0f;
    if (out.lineHeight <= 0) out.lineHeight = out.ascender + out.descender;
    mMetrics[pixelSize] = out;
    return out;
}

const GlyphInfo& Font::Glyph(uint32_t codepoint, int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    // Codepoint in the upper 32 bits, then the size, with bold in bit 0: size 16 in bold gives a
    // lower half of 33.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 32) | (static_cast<uint64_t>(pixelSize) << 1) |
                         (bold ? 1u : 0u);
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) return it->second;
    GlyphInfo info;
    FT_Face face = static_cast<FT_Face>(mFace);
    SelectSize(pixelSize);
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Index 0 is the font's missing-glyph shape; it is still rendered, and present tells the
    // caller.
    info.present = index != 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
        FT_GlyphSlot slot = face->glyph;
        if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Embolden(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            info.width = static_cast<int>(bm.width);
            info.height = static_cast<int>(bm.rows);
            info.bearingX = slot->bitmap_left;
            info.bearingY = slot->bitmap_top;
            info.coverage.resize(static_cast<size_t>(info.width) * info.height);
            for (int row = 0; row < info.height; ++row) {
                // Pitch can be wider than the row, so rows are copied one by one into a tightly
                // packed buffer.
                const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                std::copy(src, src + info.width, info.coverage.begin() + static_cast<ptrdiff_t>(row) * info.width);
            }
        }
        info.advance = static_cast<float>(slot->advance.x) / 64.0f;
    }
    // A glyph that failed to load or render is stored too, with no coverage, so it is not tried
    // again.
    return mGlyphs.emplace(key, std::move(info)).first->second;
}

}  // namespace Engine
