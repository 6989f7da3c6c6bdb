/*
 * Turns an asset's bytes into an object through a table with one decoder slot per asset type. A
 * filled slot wins; an empty one falls back to the built-in decoding.
 */
#include "resources/asset.h"

#include <array>

#include "resources/template_asset.h"

namespace Tavol::Framework {
namespace {

// Being local to the function, the table is built on first use, so a decoder can be installed even
// during static initialisation elsewhere.
std::array<AssetDecoder, Engine::kAssetTypeCount>& Decoders() {
    static std::array<AssetDecoder, Engine::kAssetTypeCount> decoders;
    return decoders;
}

std::shared_ptr<Asset> DefaultDecode(Engine::AssetType type, const std::string& name, std::string_view bytes) {
    if (type == Engine::AssetType::Texture) {
        std::shared_ptr<Engine::Texture> texture = Engine::Texture::FromPng(bytes, name);
        // A failed decode is passed on as null rather than wrapped, so the caller can tell it from
        // a loaded asset.
        if (!texture) return nullptr;
        return std::make_shared<TextureAsset>(name, std::move(texture));
    }
    if (type == Engine::AssetType::Font) {
        std::shared_ptr<Engine::Font> font = Engine::Font::FromBytes(name, std::string(bytes));
        if (!font) return nullptr;
        return std::make_shared<FontAsset>(name, std::move(font));
    }
    if (type == Engine::AssetType::Template) return DecodeTemplateAsset(name, bytes);
    return std::make_shared<TextAsset>(name, std::string(bytes));
}

}  // namespace

void SetAssetDecoder(Engine::AssetType type, AssetDecoder decoder) {
    auto index = static_cast<size_t>(type);
    // A type outside the table is ignored here, and DecodeAsset sends it to the default decoding.
    if (index < Decoders().size()) Decoders()[index] = std::move(decoder);
}

std::shared_ptr<Asset> DecodeAsset(Engine::AssetType type, const std::string& name, std::string_view bytes) {
    auto index = static_cast<size_t>(type);
    if (index < Decoders().size() && Decoders()[index]) return Decoders()[index](name, bytes);
    return DefaultDecode(type, name, bytes);
}

Engine::Sprite WholeTextureSprite(const std::shared_ptr<Engine::Texture>& texture) {
    Engine::Sprite sprite;
    sprite.texture = texture;
    // A 256 by 128 texture gives the rect 0, 0, 256, 128; a null texture leaves the sprite's
    // default rect.
    if (texture)
        sprite.rect = Engine::RectF{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return sprite;
}

std::shared_ptr<SpriteAsset> MakeWholeTextureSprite(const TextureAsset& texture) {
    return std::make_shared<SpriteAsset>(texture.Name(), WholeTextureSprite(texture.Texture()));
}

}  // namespace Tavol::Framework
