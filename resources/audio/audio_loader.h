#pragma once
// How the audio kit gets its clips: loaders that fetch a clip by asset path
// through ResourcesLoad (a bundle, or the built-in resources when the bundle
// name is empty) and keep it until they release it, and the pool they come
// from. A bundle clip counts one reference while a loader holds it; Unload
// gives it back.
//
// Sound assets become clips through the asset decoder that
// InstallAudioClipDecoder puts in place (the audio kit does so on first use):
// the installed sound back-end decodes the bytes, so the loaders' cache holds
// ready clips.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/audio.h"
#include "resources/asset.h"

namespace Tavol::Framework::Audio {

// A decoded sound asset.
class AudioClipAsset final : public Asset {
public:
    static constexpr std::string_view kTypeName = "AudioClip";

    AudioClipAsset(std::string name, std::shared_ptr<Engine::AudioClip> clip)
        : Asset(std::move(name)), mClip(std::move(clip)) {}
    const std::shared_ptr<Engine::AudioClip>& Clip() const { return mClip; }

private:
    std::shared_ptr<Engine::AudioClip> mClip;
};

// Makes sound assets (.mp3 .ogg .wav by path; the bytes decide the format)
// decode into AudioClipAsset through Engine::Audio().
void InstallAudioClipDecoder();

// What a loader is asked for.
struct AudioSearchKeys {
    std::string AssetBundleName;
    std::string AssetName;
};

using AudioClipPtr = std::shared_ptr<Engine::AudioClip>;
// found: the loader found an asset; the clip may still be empty.
using AudioLoadCallback = std::function<void(bool found, const AudioClipPtr& clip)>;

class IAudioLoader {
public:
    virtual ~IAudioLoader() = default;
    virtual const AudioClipPtr& Clip() const = 0;
    virtual AudioClipPtr LoadClip(const AudioSearchKeys& keys) = 0;
    virtual void LoadClip(const AudioSearchKeys& keys, const AudioLoadCallback& onLoad) = 0;
    // From the built-in resources, whatever the keys' bundle.
    virtual void LoadClipResource(const AudioSearchKeys& keys, const AudioLoadCallback& onLoad) = 0;
    // The callback runs on a later frame.
    virtual void LoadClipAsync(const AudioSearchKeys& keys, const AudioLoadCallback& onLoad) = 0;
    // Lets go of the kept clip, loaded under that name and bundle.
    virtual void Unload(const std::string& assetName, const std::string& bundleName) = 0;
};

class DefaultAudioLoader final : public IAudioLoader {
public:
    const AudioClipPtr& Clip() const override { return mClip; }
    AudioClipPtr LoadClip(const AudioSearchKeys& keys) override;
    void LoadClip(const AudioSearchKeys& keys, const AudioLoadCallback& onLoad) override;
    void LoadClipResource(const AudioSearchKeys& keys, const AudioLoadCallback& onLoad) override;
    void LoadClipAsync(const AudioSearchKeys& keys, const AudioLoadCallback& onLoad) override;
    void Unload(const std::string& assetName, const std::string& bundleName) override;

private:
    // Keeps what the asset holds; false when there was no asset at all.
    bool Keep(std::shared_ptr<Asset> asset, const std::string& name, const std::string& bundle);

    AudioClipPtr mClip;
    std::shared_ptr<Asset> mAsset;  // what was loaded, released through ResourcesLoad
    std::shared_ptr<int> mLifeToken = std::make_shared<int>(0);  // queued loads check it
};

class IAudioLoaderPool {
public:
    virtual ~IAudioLoaderPool() = default;
    virtual std::unique_ptr<IAudioLoader> AllocateLoader() = 0;
    virtual void RecycleLoader(std::unique_ptr<IAudioLoader> loader) = 0;
};

// A stack of idle loaders; an empty stack makes a new one.
class AbstractAudioLoaderPool : public IAudioLoaderPool {
public:
    std::unique_ptr<IAudioLoader> AllocateLoader() override;
    void RecycleLoader(std::unique_ptr<IAudioLoader> loader) override;
    size_t IdleCount() const { return mIdle.size(); }

protected:
    virtual std::unique_ptr<IAudioLoader> CreateLoader() = 0;

private:
    std::vector<std::unique_ptr<IAudioLoader>> mIdle;
};

class DefaultAudioLoaderPool final : public AbstractAudioLoaderPool {
protected:
    std::unique_ptr<IAudioLoader> CreateLoader() override { return std::make_unique<DefaultAudioLoader>(); }
};

}  // namespace Tavol::Framework::Audio
