#pragma once
// What the resource loaders hand out: one loaded asset, shared by everyone who
// asked for it. The bundle loader keeps a cache of them by full asset name.
//
// Turning an asset's bytes into an object is the job of a decoder per asset
// type. Raw bytes and text need none; textures decode here (PNG), fonts into
// FontAsset (a shared Engine::Font named as the asset), templates into
// TemplateAsset (resources/template_asset.h); sounds and materials are handed
// out as their bytes (TextAsset) until the layer that understands them
// installs a decoder of its own with SetAssetDecoder, producing its own Asset
// subclass.
//
// Closing a bundle "with its objects" marks the assets it loaded as destroyed:
// the loader's cache drops them, and holders can test IsDestroyed().
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/asset_bundle_file.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace Tavol::Framework {

class Asset {
public:
    static constexpr std::string_view kTypeName = "Object";

    virtual ~Asset() = default;
    const std::string& Name() const { return mName; }
    bool IsDestroyed() const { return mDestroyed; }
    void MarkDestroyed() { mDestroyed = true; }

protected:
    explicit Asset(std::string name) : mName(std::move(name)) {}

private:
    std::string mName;
    bool mDestroyed = false;
};

// Raw bytes of an asset (text files, and every kind that has no decoder yet).
class TextAsset : public Asset {
public:
    static constexpr std::string_view kTypeName = "TextAsset";

    TextAsset(std::string name, std::string bytes) : Asset(std::move(name)), mBytes(std::move(bytes)) {}
    const std::string& Bytes() const { return mBytes; }
    std::string_view Text() const { return mBytes; }

private:
    std::string mBytes;
};

class TextureAsset : public Asset {
public:
    static constexpr std::string_view kTypeName = "Texture2D";

    TextureAsset(std::string name, std::shared_ptr<Engine::Texture> texture)
        : Asset(std::move(name)), mTexture(std::move(texture)) {}
    const std::shared_ptr<Engine::Texture>& Texture() const { return mTexture; }

private:
    std::shared_ptr<Engine::Texture> mTexture;
};

// A font face from a bundle (".ttf", ".otf", ".asset"). The face is shared
// under the asset's name for the whole run (Engine::Font::FromBytes), so a
// bundle opened again hands out the same face; texts take it with
// Engine::Text::UseFont.
class FontAsset : public Asset {
public:
    static constexpr std::string_view kTypeName = "Font";

    FontAsset(std::string name, std::shared_ptr<Engine::Font> font) : Asset(std::move(name)), mFont(std::move(font)) {}
    const std::shared_ptr<Engine::Font>& Font() const { return mFont; }

private:
    std::shared_ptr<Engine::Font> mFont;
};

// A sprite over a whole texture, pivot at its centre.
class SpriteAsset : public Asset {
public:
    static constexpr std::string_view kTypeName = "Sprite";

    SpriteAsset(std::string name, Engine::Sprite sprite) : Asset(std::move(name)), mSprite(std::move(sprite)) {}
    const Engine::Sprite& Sprite() const { return mSprite; }

private:
    Engine::Sprite mSprite;
};

// --- Decoders -----------------------------------------------------------------
// Makes the object of one asset from its bytes; null when the bytes are not of
// that kind (the loader then logs the failure and hands out null).
using AssetDecoder = std::function<std::shared_ptr<Asset>(const std::string& name, std::string_view bytes)>;

// Replaces the decoder of one asset type; an empty function restores the default.
void SetAssetDecoder(Engine::AssetType type, AssetDecoder decoder);
std::shared_ptr<Asset> DecodeAsset(Engine::AssetType type, const std::string& name, std::string_view bytes);

// A sprite covering the whole texture (0, 0, width, height); the renderer
// puts a sprite's pivot at its centre.
Engine::Sprite WholeTextureSprite(const std::shared_ptr<Engine::Texture>& texture);
// A new sprite asset over the whole texture, named as the texture asset.
std::shared_ptr<SpriteAsset> MakeWholeTextureSprite(const TextureAsset& texture);

}  // namespace Tavol::Framework
