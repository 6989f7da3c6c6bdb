/*
 * Decodes template bytes into shared parsed prefabs and builds object trees from them, keeping
 * loads and releases in balance. Building by path loads the asset, instantiates it and passes the
 * counted reference to a TemplateInstance on the root, whose destructor gives it back. Decoding
 * and building both register ResolveNested first, so the engine can find nested templates.
 */
#include "resources/template_asset.h"

#include "framework/log_utils.h"
#include "resources/resources_load.h"

namespace Tavol::Framework {
namespace {

std::shared_ptr<const Engine::Prefab> ResolveNested(const std::string& path, const std::string& bundleName) {
    ResourcesLoad& res = ResourcesLoad::Instance();
    std::shared_ptr<TemplateAsset> asset = res.GetAsset<TemplateAsset>(path, bundleName);
    if (!asset) return nullptr;
    // Shared ownership is taken before the release, so the parsed tree stays alive even if giving
    // the reference back closes the bundle.
    std::shared_ptr<const Engine::Prefab> prefab = asset->SharedPrefab();
    res.ReleaseAsset(path, bundleName, asset);
    return prefab;
}

// Set on every use rather than once: cheap, and a test that installed a
// resolver of its own cannot leave templates without this one.
void EnsureResolver() { Engine::SetPrefabResolver(&ResolveNested); }

}  // namespace

std::shared_ptr<Asset> DecodeTemplateAsset(const std::string& name, std::string_view bytes) {
    EnsureResolver();
    std::shared_ptr<const Engine::Prefab> prefab = Engine::Prefab::Parse(bytes, name);
    if (!prefab) return nullptr;
    // The bytes are copied because a string_view owns nothing and the asset may outlive the buffer
    // behind it.
    return std::make_shared<TemplateAsset>(name, std::string(bytes), std::move(prefab));
}

Engine::GameObject* InstantiateTemplate(const TemplateAsset& asset, const std::string& bundleName,
                                        Engine::GameObject* parent) {
    EnsureResolver();
    return Engine::Instantiate(asset.Prefab(), parent, bundleName);
}

Engine::GameObject* InstantiateTemplate(const std::string& path, const std::string& bundleName,
                                        Engine::GameObject* parent) {
    ResourcesLoad& res = ResourcesLoad::Instance();
    std::shared_ptr<TemplateAsset> asset = res.GetAsset<TemplateAsset>(path, bundleName);
    if (!asset) {
        LogUtils::LogError("template \"" + path + "\" in \"" + (bundleName.empty() ? "built-in" : bundleName) +
                           "\" could not be loaded; nothing was built");
        return nullptr;
    }
    Engine::GameObject* root = nullptr;
    try {
        root = InstantiateTemplate(*asset, bundleName, parent);
    } catch (...) {
        // No TemplateInstance exists yet to own the reference, so a failed build must give it back
        // here before the exception travels on.
        res.ReleaseAsset(path, bundleName, asset);
        throw;
    }
    // From here the component owns the reference, so this path has no release of its own. It
    // stores path and bundle name because the release needs both.
    root->AddComponent<TemplateInstance>(path, bundleName, std::move(asset));
    return root;
}

TemplateInstance::TemplateInstance(std::string path, std::string bundleName, std::shared_ptr<TemplateAsset> asset)
    : mPath(std::move(path)), mBundleName(std::move(bundleName)), mAsset(std::move(asset)) {}

TemplateInstance::~TemplateInstance() {
    // In the destructor rather than OnDestroy: an instance that was never
    // active never woke, and must still give its reference back.
    if (mAsset) ResourcesLoad::Instance().ReleaseAsset(mPath, mBundleName, mAsset);
}

}  // namespace Tavol::Framework
