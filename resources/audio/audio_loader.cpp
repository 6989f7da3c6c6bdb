/*
 * Turns loaded assets into clips and holds the reference behind each one until it is unloaded. The
 * loader's loads meet in Keep, which takes the clip from a decoded asset or decodes raw bytes
 * itself, and the callback then gets the outcome. A loader holds one asset at a time and does not
 * remember its name, so callers unload with the same name and bundle before they load again. The
 * pool hands out idle loaders last in, first out.
 */
#include "resources/audio/audio_loader.h"

#include "resources/resources_load.h"

namespace Tavol::Framework::Audio {
namespace {

AudioClipPtr DecodeClip(const std::string& name, std::string_view bytes) { return Engine::Audio().LoadClip(name, bytes); }

}  // namespace

void InstallAudioClipDecoder() {
    SetAssetDecoder(Engine::AssetType::Sound, [](const std::string& name, std::string_view bytes) -> std::shared_ptr<Asset> {
        AudioClipPtr clip = DecodeClip(name, bytes);
        if (!clip) return nullptr;
        return std::make_shared<AudioClipAsset>(name, std::move(clip));
    });
}

// Overwrites what was held without giving its reference back, so Unload has to come first. On
// false both fields are empty; on true mAsset stays held for the later release.
bool DefaultAudioLoader::Keep(std::shared_ptr<Asset> asset, const std::string& name, const std::string& bundle) {
    mAsset = std::move(asset);
    mClip.reset();
    if (!mAsset) return false;
    if (auto* clipAsset = dynamic_cast<AudioClipAsset*>(mAsset.get())) {
        mClip = clipAsset->Clip();
    } else if (auto* raw = dynamic_cast<TextAsset*>(mAsset.get())) {
        // Loaded and cached before the decoder was installed: decode this copy.
        mClip = DecodeClip(name, raw->Bytes());
    }
    if (!mClip) {
        // Not a sound: hand the reference back now, nobody will play it.
        ResourcesLoad::Instance().ReleaseAsset(name, bundle, mAsset);
        mAsset.reset();
        return false;
    }
    return true;
}

AudioClipPtr DefaultAudioLoader::LoadClip(const AudioSearchKeys& keys) {
    Keep(ResourcesLoad::Instance().GetAsset(keys.AssetName, keys.AssetBundleName), keys.AssetName, keys.AssetBundleName);
    return mClip;
}

void DefaultAudioLoader::LoadClip(const AudioSearchKeys& keys, const AudioLoadCallback& onLoad) {
    LoadClip(keys);
    // The flag follows the clip, not the asset: an asset that is no sound reports false.
    if (onLoad) onLoad(mClip != nullptr, mClip);
}

void DefaultAudioLoader::LoadClipResource(const AudioSearchKeys& keys, const AudioLoadCallback& onLoad) {
    Keep(ResourcesLoad::Instance().GetAsset(keys.AssetName, ""), keys.AssetName, "");
    if (onLoad) onLoad(mClip != nullptr, mClip);
}

void DefaultAudioLoader::LoadClipAsync(const AudioSearchKeys& keys, const AudioLoadCallback& onLoad) {
    // Copies, because keys is only a reference and the callback may run after this call has
    // returned.
    const std::string name = keys.AssetName;
    const std::string bundle = keys.AssetBundleName;
    // Expires with the loader, so the callback can tell before it touches this.
    std::weak_ptr<int> alive = mLifeToken;
    ResourcesLoad::Instance().GetAssetAsync<Asset>(name, bundle, [this, alive, name, bundle, onLoad](std::shared_ptr<Asset> asset) {
        if (alive.expired()) {
            // The loader went away while the load ran: give the reference back.
            if (asset) ResourcesLoad::Instance().ReleaseAsset(name, bundle, asset);
            return;
        }
        Keep(std::move(asset), name, bundle);
        if (onLoad) onLoad(mClip != nullptr, mClip);
    });
}

void DefaultAudioLoader::Unload(const std::string& assetName, const std::string& bundleName) {
    if (mAsset) ResourcesLoad::Instance().ReleaseAsset(assetName, bundleName, mAsset);
    mAsset.reset();
    mClip.reset();
}

std::unique_ptr<IAudioLoader> AbstractAudioLoaderPool::AllocateLoader() {
    if (mIdle.empty()) return CreateLoader();
    std::unique_ptr<IAudioLoader> loader = std::move(mIdle.back());
    mIdle.pop_back();
    return loader;
}

void AbstractAudioLoaderPool::RecycleLoader(std::unique_ptr<IAudioLoader> loader) {
    if (loader) mIdle.push_back(std::move(loader));
}

}  // namespace Tavol::Framework::Audio
