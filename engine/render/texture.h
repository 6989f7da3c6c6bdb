#pragma once
// A texture as the game holds it: an RGBA bitmap with an id. Textures are
// shared (std::shared_ptr); a renderer uploads one the first time it is drawn
// and again after Update, and releases its GPU copy once the last owner lets
// go. A sprite is a region of a texture with optional nine-slice borders.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/bitmap.h"
#include "engine/render/render_types.h"

namespace Engine {

enum class TextureFilter { Linear, Nearest };

class Texture {
public:
    // From decoded pixels. Never null.
    static std::shared_ptr<Texture> FromBitmap(Bitmap bitmap, std::string name = {});
    // From PNG bytes (bundles, downloads). Null, logged, when the bytes are not a picture.
    static std::shared_ptr<Texture> FromPng(std::string_view bytes, std::string name = {});
    // A 1x1 white texture: the stand-in when an asset is missing.
    static std::shared_ptr<Texture> White();

    uint64_t Id() const { return mId; }
    int Version() const { return mVersion; }  // bumped by Update
    const std::string& Name() const { return mName; }
    int Width() const { return mBitmap.width; }
    int Height() const { return mBitmap.height; }
    const Bitmap& Pixels() const { return mBitmap; }
    TextureFilter Filter() const { return mFilter; }
    void SetFilter(TextureFilter f) { mFilter = f; ++mVersion; }

    // Replaces the pixels; renderers re-upload before the next draw.
    void Update(Bitmap bitmap);

    explicit Texture(Bitmap bitmap, std::string name);

private:
    uint64_t mId;
    int mVersion = 1;
    std::string mName;
    Bitmap mBitmap;
    TextureFilter mFilter = TextureFilter::Linear;
};

// A region of a texture in texels (lower-left origin, like the canvas), with
// nine-slice borders in texels. A default rect (w or h of 0) means the whole texture.
struct Sprite {
    std::shared_ptr<Texture> texture;
    RectF rect;
    Insets border;

    // The region in 0..1 texture coordinates, v up (row 0 of the bitmap is v = 1).
    RectF UvRect() const;
    float Width() const;
    float Height() const;
};

}  // namespace Engine
