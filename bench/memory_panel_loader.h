#pragma once
// A panel loader pool that hands out one parsed template for every open, so
// a benchmark times the panel's own work and not the bundle loader's, and
// the world a panel benchmark opens its panel in.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"
#include "engine/platform/kv_store.h"
#include "engine/scene/prefab.h"
#include "resources/template_asset.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"

namespace BenchSupport {

// Hands out the one parsed template; nothing to count or release.
class MemoryLoader : public Tavol::Framework::IPanelLoader {
public:
    explicit MemoryLoader(std::shared_ptr<Tavol::Framework::TemplateAsset> asset) : mAsset(std::move(asset)) {}
    std::shared_ptr<Tavol::Framework::TemplateAsset> LoadPanelTemplate(const Tavol::Framework::PanelSearchKeys&) override {
        return mAsset;
    }
    void LoadPanelTemplateAsync(const Tavol::Framework::PanelSearchKeys&,
                                std::function<void(std::shared_ptr<Tavol::Framework::TemplateAsset>)> cb) override {
        cb(mAsset);
    }
    void Unload(const std::string&, const std::string&) override {}

private:
    std::shared_ptr<Tavol::Framework::TemplateAsset> mAsset;
};

class MemoryLoaderPool : public Tavol::Framework::AbstractPanelLoaderPool {
public:
    explicit MemoryLoaderPool(std::shared_ptr<Tavol::Framework::TemplateAsset> asset) : mAsset(std::move(asset)) {}

protected:
    std::unique_ptr<Tavol::Framework::IPanelLoader> CreatePanelLoader() override {
        return std::make_unique<MemoryLoader>(mAsset);
    }

private:
    std::shared_ptr<Tavol::Framework::TemplateAsset> mAsset;
};

// The built-in assets, an in-memory store, a manual clock and an app with
// the UI kit's component types; all put back when it goes. Register the
// panel's own types after building it, then ServeTemplate.
class PanelBenchWorld {
public:
    PanelBenchWorld() {
        Engine::SetPrefs(nullptr);
        Engine::Files::SetBuiltinPath(TAVOL_SOURCE_DIR "/assets/resources");
        Engine::SetClock(&mClock);
        mApp.emplace();
        Tavol::Framework::RegisterUIKitComponentTypes();
    }
    ~PanelBenchWorld() {
        Tavol::Framework::UIKit::Config().SetPanelLoaderPool(std::make_unique<Tavol::Framework::DefaultPanelLoaderPool>());
        mApp.reset();
        Engine::SetClock(nullptr);
        Engine::Files::SetBuiltinPath({});
    }
    PanelBenchWorld(const PanelBenchWorld&) = delete;
    PanelBenchWorld& operator=(const PanelBenchWorld&) = delete;

    // Parses `text` once as the template at `path`, serves it for every open
    // and runs the first frame. False when the panel root did not load.
    bool ServeTemplate(const std::string& path, const std::string& text) {
        auto asset = std::make_shared<Tavol::Framework::TemplateAsset>(path, text, Engine::Prefab::Parse(text, path));
        Tavol::Framework::UIKit::Config().SetPanelLoaderPool(std::make_unique<MemoryLoaderPool>(asset));
        if (!Tavol::Framework::UIRoot::Instance()) return false;
        NextFrame();
        return true;
    }
    // One 1/60 s frame: frees what the last close let go.
    void NextFrame() {
        mClock.Advance(1.0 / 60.0);
        mApp->RunFrame();
    }

private:
    Engine::ManualClock mClock;
    std::optional<Engine::App> mApp;
};

}  // namespace BenchSupport
