/*
 * Keeps the region rows of the vehicles in memory and answers lookups from them. The rows come
 * from the config loader and can later be replaced as a whole by a server copy; a failed load
 * empties the map, while a server copy that cannot be used leaves it alone.
 */
#include "garage/truck_func.h"

#include "config/config_utillity.h"
#include "framework/log_utils.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

std::string TruckFunc::GetTruckAssetBundleName(int id) { return "truckasset/truck_" + std::to_string(id) + ".ab"; }

std::string TruckFunc::GetTruckAssetPath(int id) {
    return "truckAsset/truck_" + std::to_string(id) + "/prefab/truck.prefab";
}

void TruckFunc::LoadTables() {
    // The vehicle tables do not ship in every build yet; without them the
    // garage runs on vehicle 1 alone. Said once per run, not at every reload.
    static bool sMissingLogged = false;
    try {
        TruckRegionConfig config = ConfigUtillity::LoadConfig<TruckRegionConfig>(std::string(TRUCKREGION));
        mRegions = std::move(config.data);
    } catch (const std::exception& e) {
        // After a failed reload the earlier rows go too, so lookups find nothing and the count
        // falls back to 1.
        mRegions.clear();
        if (!sMissingLogged) {
            sMissingLogged = true;
            LogUtils::LogWarning(std::string("TruckFunc: no vehicle tables, the garage shows vehicle 1 only (") +
                                 e.what() + ")");
        }
    }
}

// Counts rows and does not look at ids: rows 1, 2 and 5 give 3.
int TruckFunc::GetTruckCount() const { return mRegions.empty() ? 1 : static_cast<int>(mRegions.size()); }

std::optional<TruckRegionRow> TruckFunc::GetTruckRegion(int truckId) const {
    auto found = mRegions.find(truckId);
    if (found == mRegions.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> TruckFunc::GetTruckAssetBundleUrlByTruckId(int truckId) const {
    auto row = GetTruckRegion(truckId);
    if (!row) return std::nullopt;
    return row->abUrl;
}

void TruckFunc::CheckConfigDataFromWeb(std::string_view fileName, std::string_view text) {
    if (fileName != TRUCKREGION) return;  // the other four tables are not read yet
    // Parsed into a local table first, so a text that fails halfway cannot damage mRegions. A text
    // that parses but has no rows is refused as well.
    TruckRegionConfig config;
    if (!Tavol::Framework::JsonUtils::FormJson(text, config) || config.data.empty()) {
        LogUtils::LogWarning("TruckFunc.CheckConfigDataFromWeb: \"TruckRegion\" does not parse; table kept");
        return;
    }
    mRegions = std::move(config.data);
}

}  // namespace Tavol::Common
