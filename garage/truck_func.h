#pragma once
// TruckFunc: the vehicle tables and the asset names that follow from a
// vehicle id. A scene singleton kept across scene switches (so an App must
// be running); creating it loads the five vehicle
// tables through the config loader. Until those tables ship in the built-in
// config the tables stay empty (logged once), so every vehicle lookup
// answers its default and only vehicle 1, which ships with the game, shows.
// Only the region table is read for now: the garage's start-up needs the
// bundle address of each vehicle and nothing else of the five.
//
// Frame loop only.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/json_utils.h"
#include "framework/scene_singleton.h"

namespace Tavol::Common {

// The part of a vehicle row the garage's start-up reads.
struct TruckRegionRow {
    int id = 0;
    std::string abUrl;  // download address of the vehicle's bundle; "" for none
    int abSize = 0;
};
TAVOL_JSON_RECORD(TruckRegionRow, id, abUrl, abSize)

// The "TruckRegion" file as far as it is read here.
struct TruckRegionConfig {
    std::string version;
    std::map<int, TruckRegionRow> data;
};
TAVOL_JSON_RECORD(TruckRegionConfig, version, data)

class TruckFunc final : public Tavol::Framework::SceneSingleton<TruckFunc> {
public:
    static constexpr std::string_view TRUCKSTEPCONFIG = "TruckStepConfig";
    static constexpr std::string_view TRUCKREGION = "TruckRegion";
    static constexpr std::string_view TRUCKPART = "TruckPart";
    static constexpr std::string_view TRUCKTHEME = "TruckTheme";
    static constexpr std::string_view TRUCKCOLOR = "TruckColor";

    // "truckasset/truck_<id>.ab"
    static std::string GetTruckAssetBundleName(int id);
    // "truckAsset/truck_<id>/prefab/truck.prefab", the template inside the bundle.
    static std::string GetTruckAssetPath(int id);

    // How many vehicles the tables describe (at least 1: vehicle 1 always exists).
    int GetTruckCount() const;
    // The vehicle's row, or none for an unknown id.
    std::optional<TruckRegionRow> GetTruckRegion(int truckId) const;
    // The row's abUrl; none for an unknown vehicle or a row without one.
    std::optional<std::string> GetTruckAssetBundleUrlByTruckId(int truckId) const;

    // A newer copy of one vehicle table from the server: replaces the table in
    // memory when the name is one of the five and the text parses; otherwise
    // the table stays as it was.
    void CheckConfigDataFromWeb(std::string_view fileName, std::string_view text);

    // Replaces the region rows (the loader and tests use it).
    void SetTruckRegions(std::map<int, TruckRegionRow> rows) { mRegions = std::move(rows); }
    // Reads the vehicle tables again (the built-in copies or their newer
    // downloaded ones). A table that is not there stays empty.
    void LoadTables();

    void OnSingletonInit() override { LoadTables(); }

private:

    std::map<int, TruckRegionRow> mRegions;
};

}  // namespace Tavol::Common
