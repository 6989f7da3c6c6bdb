#include "engine/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <map>

#include "engine/files.h"
#include "engine/log.h"

namespace Engine {

namespace {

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

std::shared_ptr<Font> Font::Get(const std::string& path) {
    // Failed paths are remembered as null so the error is logged once, not per frame.
    static std::map<std::string, std::shared_ptr<Font>> cache;
    static uint32_t nextId = 1;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Font> font;
    FT_Library lib = Library();
    // Templates name fonts relative to the built-in folder ("fonts/x.ttf"),
    // never to wherever the game was started from.
    std::optional<std::string> data;
    if (std::filesystem::path(path).is_relative()) {
        if (auto builtin = Files::BuiltinFile(path)) data = Files::ReadFile(*builtin);
    } else {
        data = Files::ReadFile(path);
    }
    if (!lib) {
        LogError("font '" + path + "' not loaded: FreeType is not available");
    } else if (!data || data->empty()) {
        LogError("font file '" + path + "' could not be read");
    } else {
        // The face reads from the buffer for its whole life; the Font owns it and is never moved.
        font.reset(new Font(path, nextId++, nullptr, std::move(*data)));
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(font->mData.data()),
                               static_cast<FT_Long>(font->mData.size()), 0, &face) != 0) {
            LogError("file '" + path + "' is not a font FreeType can read");
            font.reset();
        } else {
            font->mFace = face;
        }
    }
    cache[path] = font;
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

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    if (auto it = mMetrics.find(pixelSize); it != mMetrics.end()) return it->second;
    SelectSize(pixelSize);
    const FT_Size_Metrics& m = static_cast<FT_Face>(mFace)->size->metrics;
    FontMetrics out;
    out.ascender = static_cast<float>(m.ascender) / 64.0f;
    out.descender = static_cast<float>(-m.descender) / 64.0f;
    out.lineHeight = static_cast<float>(m.height) / 64.0f;
    if (out.lineHeight <= 0) out.lineHeight = out.ascender + out.descender;
    mMetrics[pixelSize] = out;
    return out;
}

const GlyphInfo& Font::Glyph(uint32_t codepoint, int pixelSize, bool bold) {
    pixelSize = ClampSize(pixelSize);
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 32) | (static_cast<uint64_t>(pixelSize) << 1) |
                         (bold ? 1u : 0u);
    if (auto it = mGlyphs.find(key); it != mGlyphs.end()) return it->second;
    GlyphInfo info;
    FT_Face face = static_cast<FT_Face>(mFace);
    SelectSize(pixelSize);
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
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
                const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                std::copy(src, src + info.width, info.coverage.begin() + static_cast<ptrdiff_t>(row) * info.width);
            }
        }
        info.advance = static_cast<float>(slot->advance.x) / 64.0f;
    }
    return mGlyphs.emplace(key, std::move(info)).first->second;
}

}  // namespace Engine
