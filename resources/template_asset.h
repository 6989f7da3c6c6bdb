#pragma once
// Templates as assets. Every ".prefab" asset, built-in or in a bundle, is
// decoded once into a TemplateAsset (its JSON bytes and the parsed Prefab), so
// the loader's cache keeps one parse per asset however often it is built.
//
// InstantiateTemplate(path, bundle, parent) loads through ResourcesLoad and
// builds the tree. The instance keeps the reference that load counted and
// gives it back when its root is destroyed (a TemplateInstance component on
// the root), so a bundle that holds only templates closes once the last of
// their instances is gone, unless it is resident. Whoever loads a template
// itself (a panel loader that releases on its own terms) builds it with the
// asset overload, which takes no reference.
//
// Nested templates ("template" in a node) load through ResourcesLoad as
// well; they are needed only while the tree is built, so their reference is
// given back at once.
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "resources/asset.h"

namespace Tavol::Framework {

// A template's bytes (so it still reads as a TextAsset) and its parsed tree.
class TemplateAsset : public TextAsset {
public:
    static constexpr std::string_view kTypeName = "GameObject";

    TemplateAsset(std::string name, std::string bytes, std::shared_ptr<const Engine::Prefab> prefab)
        : TextAsset(std::move(name), std::move(bytes)), mPrefab(std::move(prefab)) {}
    const Engine::Prefab& Prefab() const { return *mPrefab; }
    const std::shared_ptr<const Engine::Prefab>& SharedPrefab() const { return mPrefab; }

private:
    std::shared_ptr<const Engine::Prefab> mPrefab;
};

// The decoder of template assets: null (logged) when the bytes are not a
// template. Also makes nested templates loadable.
std::shared_ptr<Asset> DecodeTemplateAsset(const std::string& name, std::string_view bytes);

// Loads the template at `path` in `bundleName` ("" for built-in) and builds it
// under parent. Null, with the loader's logged error, when it cannot be loaded.
Engine::GameObject* InstantiateTemplate(const std::string& path, const std::string& bundleName,
                                        Engine::GameObject* parent = nullptr);
// Builds an already loaded template; the caller keeps (and releases) its own
// reference. `bundleName` is where its nested templates are looked up.
Engine::GameObject* InstantiateTemplate(const TemplateAsset& asset, const std::string& bundleName,
                                        Engine::GameObject* parent = nullptr);

// On the root of an instance made by path: holds the template's reference
// and gives it back when the root is freed.
class TemplateInstance : public Engine::Component {
public:
    TemplateInstance(std::string path, std::string bundleName, std::shared_ptr<TemplateAsset> asset);
    ~TemplateInstance() override;

    const std::string& Path() const { return mPath; }
    const std::string& BundleName() const { return mBundleName; }
    const std::shared_ptr<TemplateAsset>& Asset() const { return mAsset; }

private:
    std::string mPath;
    std::string mBundleName;
    std::shared_ptr<TemplateAsset> mAsset;
};

}  // namespace Tavol::Framework
