/*
 * Builds textures and works out the size and texture coordinates of sprites, all on the CPU. Both
 * factories and the white texture end in the one constructor, which takes a fresh id from a shared
 * counter. An empty bitmap turns into a single white pixel there and in Update.
 */
#include "engine/render/texture.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<uint64_t> gNextTextureId{1};
}

Texture::Texture(Bitmap bitmap, std::string name)
    : mId(gNextTextureId++), mName(std::move(name)), mBitmap(std::move(bitmap)) {
    if (mBitmap.Empty()) mBitmap = Bitmap(1, 1, kWhite);
}

std::shared_ptr<Texture> Texture::FromBitmap(Bitmap bitmap, std::string name) {
    return std::make_shared<Texture>(std::move(bitmap), std::move(name));
}

std::shared_ptr<Texture> Texture::FromPng(std::string_view bytes, std::string name) {
    auto bitmap = DecodeImage(bytes, name.empty() ? std::string_view("texture") : std::string_view(name));
    if (!bitmap) return nullptr;
    return FromBitmap(std::move(*bitmap), std::move(name));
}

std::shared_ptr<Texture> Texture::White() {
    static const std::shared_ptr<Texture> white = FromBitmap(Bitmap(1, 1, kWhite), "white");
    return white;
}

void Texture::Update(Bitmap bitmap) {
    mBitmap = bitmap.Empty() ? Bitmap(1, 1, kWhite) : std::move(bitmap);
    // The id stays the same, so the version is what tells changed pixels from the old ones.
    ++mVersion;
}

float Sprite::Width() const {
    if (rect.w > 0) return rect.w;
    return texture ? static_cast<float>(texture->Width()) : 0.0f;
}

float Sprite::Height() const {
    if (rect.h > 0) return rect.h;
    return texture ? static_cast<float>(texture->Height()) : 0.0f;
}

RectF Sprite::UvRect() const {
    if (!texture || rect.w <= 0 || rect.h <= 0) return {0, 0, 1, 1};
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    // A 32x16 region at (64, 0) of a 128x64 texture gives {0.5, 0, 0.25, 0.25}.
    return {rect.x / tw, rect.y / th, rect.w / tw, rect.h / th};
}

}  // namespace Engine
