/*
 * Resolves a prop id in two steps, first to its row in the prop table and then to the sprite asset
 * that row names, and turns a failure of either step into a log entry and an empty sprite.
 */
#include "ui/widgets/load_sprite.h"

#include <string>

#include "config/table_error.h"
#include "config/table_mgr.h"
#include "framework/log_utils.h"
#include "resources/asset.h"
#include "resources/resources_load.h"

namespace Tavol::Common {

Engine::Sprite LoadSprite::LoadPropSprite(int id) {
    const cfg::Prop* prop = nullptr;
    try {
        const auto& table = TableMgr::Tables().TbProp();
        // A null table leaves prop null, so it ends in the same error as an unknown id.
        if (table) prop = table->GetOrDefault(id);
    } catch (const cfg::TableError& e) {
        Framework::LogUtils::LogError(std::string("LoadPropSprite: the prop table is not available: ") + e.what());
        return {};
    }
    if (!prop) {
        Framework::LogUtils::LogError("LoadPropSprite: no prop " + std::to_string(id) + " in the prop table");
        return {};
    }
    auto asset = Framework::ResourcesLoad::Instance().GetAsset<Framework::SpriteAsset>(prop->AssetName, prop->BundleName);
    if (!asset) {
        Framework::LogUtils::LogError("LoadPropSprite: prop " + std::to_string(id) + " icon " + prop->AssetName +
                                      " did not load");
        return {};
    }
    return asset->Sprite();
}

}  // namespace Tavol::Common
