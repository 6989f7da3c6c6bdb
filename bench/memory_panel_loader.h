#pragma once
// A panel loader pool that hands out one parsed template for every open, so
// a benchmark times the panel's own work and not the bundle loader's.
#include <functional>
#include <memory>
#include <string>

#include "resources/template_asset.h"
#include "ui/ui_kit.h"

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

}  // namespace BenchSupport
