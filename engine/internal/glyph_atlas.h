#pragma once
// Packs rendered glyphs into one 8-bit coverage texture, shelf by shelf. The
// atlas grows (its height doubles, up to kMaxGlyphAtlasSide) as text needs more
// room; when even that is full it starts over empty, so a flood of sizes can
// never exhaust memory. The renderer uploads the bitmap when Dirty says so.
// CPU only; the GL renderer owns one.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/render_types.h"

namespace Engine {

inline constexpr int kMaxGlyphAtlasSide = 4096;

// Where a glyph sits in the atlas, in texels (row 0 is the top row of the bitmap).
struct AtlasEntry {
    int x = 0, y = 0, width = 0, height = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 512, int height = 512);

    // The glyph's place, rendering and packing it on first use. Nullopt for a
    // glyph bigger than the whole atlas. `generation` changes whenever earlier
    // entries were dropped (the atlas started over), so callers never hold stale places.
    std::optional<AtlasEntry> Find(Font& font, uint32_t codepoint, int pixelSize, bool bold);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    const std::vector<uint8_t>& Pixels() const { return mPixels; }  // width * height, top row first
    int Generation() const { return mGeneration; }
    bool Dirty() const { return mDirty; }
    void ClearDirty() { mDirty = false; }
    size_t EntryCount() const { return mEntries.size(); }

private:
    bool Place(int w, int h, int& outX, int& outY);
    void Reset();

    int mWidth, mHeight;
    int mInitialHeight;
    std::vector<uint8_t> mPixels;
    int mShelfX = 0, mShelfY = 0, mShelfHeight = 0;
    int mGeneration = 0;
    bool mDirty = true;
    std::unordered_map<uint64_t, AtlasEntry> mEntries;
};

}  // namespace Engine
