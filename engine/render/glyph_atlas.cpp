/*
 * Packs glyph bitmaps into one shared pixel buffer and remembers where they went. Find answers
 * from its cache or asks the font for the glyph, has Place reserve room on the current shelf, and
 * copies the rows in. When the buffer is full at its greatest height, Reset empties it and raises
 * the generation, since positions handed out earlier no longer hold.
 */
#include "engine/internal/glyph_atlas.h"

#include <algorithm>

#include "engine/platform/log.h"

namespace Engine {

namespace {
constexpr int kPadding = 1;  // keeps neighbours from bleeding in under linear filtering
}

GlyphAtlas::GlyphAtlas(int width, int height)
    : mWidth(std::clamp(width, 16, kMaxGlyphAtlasSide)),
      mHeight(std::clamp(height, 16, kMaxGlyphAtlasSide)),
      mInitialHeight(mHeight),
      mPixels(static_cast<size_t>(mWidth) * mHeight, 0) {}

void GlyphAtlas::Reset() {
    mEntries.clear();
    mHeight = mInitialHeight;
    mPixels.assign(static_cast<size_t>(mWidth) * mHeight, 0);
    mShelfX = mShelfY = mShelfHeight = 0;
    ++mGeneration;
    mDirty = true;
}

bool GlyphAtlas::Place(int w, int h, int& outX, int& outY) {
    const int pw = w + kPadding, ph = h + kPadding;
    if (pw > mWidth) return false;
    if (mShelfX + pw > mWidth) {
        mShelfY += mShelfHeight;
        mShelfX = 0;
        mShelfHeight = 0;
    }
    // Growth is in height alone. With the width fixed, a pixel keeps its index y * mWidth + x, so
    // resize leaves placed glyphs and their entries valid; a height of 256 becomes 512.
    while (mShelfY + ph > mHeight) {
        if (mHeight >= kMaxGlyphAtlasSide) return false;
        mHeight = std::min(mHeight * 2, kMaxGlyphAtlasSide);
        mPixels.resize(static_cast<size_t>(mWidth) * mHeight, 0);
    }
    outX = mShelfX;
    outY = mShelfY;
    mShelfX += pw;
    mShelfHeight = std::max(mShelfHeight, ph);
    return true;
}

std::optional<AtlasEntry> GlyphAtlas::Find(Font& font, uint32_t codepoint, int pixelSize, bool bold) {
    // Bit 0 holds bold, bits 1 to 20 the size, bits 21 to 41 the codepoint, and the font id starts
    // at bit 42; size 16 in bold sets the low 21 bits to 33.
    const uint64_t key = (static_cast<uint64_t>(font.Id()) << 42) | (static_cast<uint64_t>(codepoint & 0x1FFFFF) << 21) |
                         (static_cast<uint64_t>(pixelSize & 0xFFFFF) << 1) | (bold ? 1u : 0u);
    if (auto it = mEntries.find(key); it != mEntries.end()) return it->second;
    const GlyphInfo& g = font.Glyph(codepoint, pixelSize, bold);
    AtlasEntry e;
    e.width = g.width;
    e.height = g.height;
    if (g.width > 0 && g.height > 0) {
        int x = 0, y = 0;
        if (!Place(g.width, g.height, x, y)) {
            if (g.width + kPadding > mWidth || g.height + kPadding > kMaxGlyphAtlasSide) {
                LogWarning("glyph too large for the text atlas; it is not drawn");
                return std::nullopt;
            }
            LogWarning("text atlas full; starting it over");
            Reset();
            if (!Place(g.width, g.height, x, y)) return std::nullopt;
        }
        e.x = x;
        e.y = y;
        for (int row = 0; row < g.height; ++row) {
            std::copy_n(g.coverage.begin() + static_cast<ptrdiff_t>(row) * g.width, g.width,
                        mPixels.begin() + static_cast<ptrdiff_t>(y + row) * mWidth + x);
        }
        mDirty = true;
    }
    mEntries.emplace(key, e);
    return e;
}

}  // namespace Engine
