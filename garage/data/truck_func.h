#pragma once
// TruckFunc: the five vehicle tables and every lookup the garage makes by
// vehicle, step, part, theme or colour id, plus the naming of each vehicle's
// bundle and assets and the vehicle's texts and sounds.
//
// Loading: the tables come through ConfigUtillity::LoadConfig (a newer
// downloaded copy wins over the built-in "config/<name>") in the order step,
// region, part, theme, colour, and are then trimmed (RefreshDataIntegrity):
// every table is cut to the smallest vehicle count M of the five, and from
// the top down to vehicle 2 a vehicle whose arrival story is unknown, or
// names an unknown role, is dropped from all five until one plays. So
// vehicles 1..N are described by all five tables. A table that cannot be
// read is logged and stays empty (the garage then has no vehicles to offer).
//
// Lookups marked (checked) run the matching Check* first; every lookup of an
// id the tables do not hold throws TruckConfigError, whose message for the
// checks is the failed condition. Values x1000 and colour channels 0..255 are
// divided when read.
//
// Assets: vehicle id's bundle is "truckasset/truck_<id>.ab" (lower case); its
// assets lie under "truckAsset/truck_<id>/" (capital A: bundle indexes are
// case-sensitive). The texts of a vehicle come from its "story.json"
// ({language: {key: text}}), read once and kept for the run, falling back to
// the game's localisation. A sound is looked for as mp3, then ogg, then WAV;
// at the first suffix found the vehicle's own file wins over "common.ab"'s.
//
// A scene singleton kept across scene switches (an App must be running); the
// current vehicle is read from TruckModel through the garage's architecture.
// Frame loop only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/object.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"
#include "framework/scene_singleton.h"
#include "garage/data/truck_config.h"

namespace Engine {
class Image;
class Material;
class MeshRenderer;
}  // namespace Engine
namespace Tavol::Framework {
class Asset;
class FontAsset;
class TextureAsset;
}  // namespace Tavol::Framework

namespace Tavol::Common {

// Trims the tables to vehicles 1..N as RefreshDataIntegrity describes; the
// predicate says whether a story id plays (known, and all its roles known).
// Answers N and logs it.
int TrimTruckTables(TruckStepConfig& step, TruckRegionConfig& region, TruckPartConfig& part, TruckThemeConfig& theme,
                    TruckColorConfig& color, const std::function<bool(const std::string&)>& storyPlays);
inline int TrimTruckTables(TruckTables& tables, const std::function<bool(const std::string&)>& storyPlays) {
    return TrimTruckTables(tables.step, tables.region, tables.part, tables.theme, tables.color, storyPlays);
}

// The five tables read through ConfigUtillity::LoadConfig in the order step,
// region, part, theme, colour (a newer downloaded copy wins). A table that
// cannot be read is logged and left empty; stepTableLoaded tells whether the
// step table was read. Not trimmed.
TruckTables LoadTruckTables(bool* stepTableLoaded = nullptr);

// Where the vehicle assets come from; the defaults use the resource loader
// and the remote image cache. Tests put their own in.
struct TruckAssetSource {
    // Whether the bundle holds the asset.
    std::function<bool(const std::string& path, const std::string& bundle)> hasAsset;
    // The asset's text, or nothing when it is missing.
    std::function<std::optional<std::string>(const std::string& path, const std::string& bundle)> readText;
    // Loads a picture by URL (memory, disk or download) and calls done with
    // the texture, or null; a failed download may never call it.
    std::function<void(const std::string& url, std::function<void(std::shared_ptr<Engine::Texture>)> done)> loadImage;
};

class TruckFunc final : public Tavol::Framework::SceneSingleton<TruckFunc> {
public:
    static constexpr std::string_view TRUCKSTEPCONFIG = "TruckStepConfig";
    static constexpr std::string_view TRUCKREGION = "TruckRegion";
    static constexpr std::string_view TRUCKPART = "TruckPart";
    static constexpr std::string_view TRUCKTHEME = "TruckTheme";
    static constexpr std::string_view TRUCKCOLOR = "TruckColor";

    void OnSingletonInit() override;

    // --- Loading ---
    void RefreshConfigData();
    void RefreshDataIntegrity();
    // A newer copy of one table from the server: the name picks the table
    // (any other name replaces nothing); a text that does not read leaves the
    // table as it was; the trimming runs in every case.
    void CheckConfigDataFromWeb(std::string_view fileName, std::string_view text);
    // Puts tables in place and trims them (tests, tools).
    void SetTables(TruckTables tables);
    // A copy of the five tables (tests, tools).
    TruckTables Tables() const;

    // --- Checks (TruckConfigError with the condition text) ---
    void CheckTruckStepThrowException(int truckId) const;
    void CheckTruckStepThrowException(int truckId, int buildId) const;
    void CheckTruckRegionThrowException(int id) const;
    void CheckTruckPartThrowException(int truckId, const std::string& modelId) const;
    void CheckTruckThemeThrowException(int truckId, const std::string& themeId) const;

    // --- Steps ---
    const std::map<int, TruckStepConfigData>& GetTruckAllStepConfigData(int truckId) const;
    const TruckStepConfigData& GetTruckStepConfigData(int truckId, int stepId) const;
    // The step row, or null for a vehicle or step the tables do not hold.
    const TruckStepConfigData* FindTruckStepConfigData(int truckId, int stepId) const;
    // Of the current vehicle's step (checked).
    int GetBuildTypeByBuildId(int buildId) const;
    const std::string& GetBuildNameByBuildId(int buildId) const;
    const std::vector<std::string>& GetRelateModelByBuildId(int buildId) const;
    const std::vector<std::string>& GetColorIdByBuildId(int buildId) const;
    const std::vector<std::string>& GetThemeIdByBuildId(int buildId) const;
    const std::vector<std::string>& GetMaterialIdByBuildId(int buildId) const;
    const std::string& GetStepIconNameByBuildId(int buildId) const;
    const std::string& GetStoryIdByBuildId(int buildId) const;
    bool GetCanMoveCameraByBuildId(int buildId) const;
    int GetCameraMoveTypeByBuildId(int buildId) const;
    // tokenCount of the current vehicle's step.
    int GetCoinRequireByBuildId(int buildId) const;
    // 0 for an unknown vehicle or step.
    int GetCoinRequireByTruckIdAndBuildId(int truckId, int buildId) const;
    // 0 for an unknown vehicle.
    int GetTotalNeedWrenchByTruckId(int truckId) const;
    // None unless the step holds exactly six camera values (checked).
    std::optional<TruckCameraData> GetCameraDataByTruckIdAndStepId(int truckId, int stepId) const;
    // Start and end from the first two operands /1000 (0, 0 with fewer than
    // two), name from the third. Steps whose operands are part ids (types 1,
    // 2, 9) have no dissolve: (0, 0, ""). A dissolve operand that is not an
    // integer throws.
    TruckDissolveParam GetStepDissolveParam(int truckId, int stepId) const;
    int GetTruckStepCountByTruckId(int truckId) const;  // checked
    int GetTruckStepCount() const;                      // all vehicles
    // The vehicle's step count; 0 for a vehicle the tables do not hold.
    int StepCountOf(int truckId) const;

    // --- Vehicles ---
    int GetTotalTruckCount() const;  // N
    const TruckRegionConfigData* GetTruckRegionDataFromExcel(int id) const;  // null when unknown
    std::vector<TruckRegionConfigData> GetAllTruckRegionDataToList() const;
    const std::vector<std::vector<int>>& GetTruckRefitStepListsByTruckId(int id) const;  // checked
    const std::string& GetTruckNameByTruckId(int id) const;                              // checked
    std::optional<TruckCameraData> GetTruckEnterWaitCameraDataByTruckId(int truckId) const;  // checked
    // The nine cameraArea values / 1000 (TruckConfigError unless nine).
    std::vector<float> GetTruckCameraAreaData(int truckId) const;

    // --- Parts, themes, colours ---
    // Null for an unknown part (the vehicle must exist).
    const TruckPartConfigData* GetTruckPartConfigData(int truckId, const std::string& partId) const;
    // "0" for the part id "0", else the part's iconName (checked).
    std::string GetIconPathByModelId(int truckId, const std::string& modelId) const;
    const TruckThemeConfigData& GetTruckThemeConfigData(int truckId, const std::string& themeId) const;
    bool IsModelHaveMatchThemeTexture(int truckId, const std::string& themeId, const std::string& modelId) const;
    // iconPath of the current vehicle's theme (checked).
    const std::string& GetIconPathByThemeId(const std::string& themeId) const;
    TruckColorData GetTruckColorByTruckIdAndColorId(int truckId, const std::string& colorId) const;
    Engine::Color GetTruckColorEffectColorByTruckIdAndColorId(int truckId, const std::string& colorId) const;
    const std::string& GetTruckColorIconNameByTruckIdAndColorId(int truckId, const std::string& colorId) const;
    // (0, 0, 0, 0) for an empty effectColor.
    Engine::Color GetThemColorByTruckIdAndThemeId(int truckId, const std::string& themeId) const;

    // --- Assets ---
    static std::string GetTruckAssetBundleName(int truckId);
    // "truckAsset/truck_<id>/"
    static std::string GetTruckAssetFolder(int truckId);
    static std::string GetTruckAssetPath(int truckId);
    // The row's abUrl and abSize (checked).
    const std::string& GetTruckAssetBundleUrlByTruckId(int truckId) const;
    int GetDownloadTruckAbSize(int truckId) const;
    std::string GetTruckThemeTexturePath(int truckId, const std::string& themeId, const std::string& modelId) const;
    std::shared_ptr<Tavol::Framework::TextureAsset> GetTruckThemeTexture(int truckId, const std::string& themeId,
                                                                         const std::string& modelId) const;
    // Appends a new copy of the vehicle's "material/defaultMaterial.mat" to
    // the renderer's slots (each call one more). The file is read once per
    // vehicle; without it (logged) nothing is appended.
    void TruckMeshAddCommonMaterial(int truckId, Engine::MeshRenderer& renderer);
    // The vehicle's default material as read (null when it cannot be read).
    std::shared_ptr<const Engine::Material> GetTruckDefaultMaterial(int truckId);
    // "locked", "doing", "done"; none for None and Forward.
    static std::optional<std::string> GetTruckListStateImgName(VehicleItemState state);
    // The vehicle-list picture: from listIconUrl + "/<name>.png" through the
    // image cache, else from the vehicle's bundle. Remote loads fill only the
    // image they were asked for: a later request for the same vehicle takes
    // over, and the earlier load's picture is dropped when it arrives.
    void SetTruckListAvatar(int truckId, VehicleItemState state, Engine::Image* image);
    // The end of a remote picture load made as request `requestId`.
    void SetTextureToImgSprite(std::shared_ptr<Engine::Texture> texture, int truckId, int requestId);
    // "font.asset" of the vehicle's bundle; null when the bundle lacks it or
    // it is not a readable font (logged once per vehicle: its texts keep the
    // default font).
    std::shared_ptr<Tavol::Framework::FontAsset> GetTruckStoryFont(int truckId);
    std::string GetTruckRelatedText(int truckId, const std::string& textKey);
    // (asset path, bundle name); two empty texts when nothing is found.
    std::pair<std::string, std::string> GetTruckSoundPathAnAbName(const std::string& soundName, int truckId) const;
    bool IsTruckNeedEnterEnginSound(int truckId) const;

    void SetAssetSource(TruckAssetSource source);
    static TruckAssetSource DefaultAssetSource();

private:
    // Takes the tables as the current ones and trims them.
    void PutTables(TruckTables tables, bool stepTableLoaded);
    int CurTruckId() const;
    const TruckStepConfigData& CurStep(int buildId) const;
    const TruckColorConfigData& ColorRow(int truckId, const std::string& colorId) const;
    const std::map<std::string, std::map<std::string, std::string>>* TruckTexts(int truckId);

    struct PendingImage {
        Engine::Handle<Engine::Image> image;
        int requestId = 0;
    };

    TruckStepConfig mTruckStepConfig;
    TruckRegionConfig mTruckRegionConfig;
    TruckPartConfig mTruckPartConfig;
    TruckThemeConfig mTruckThemeConfig;
    TruckColorConfig mTruckColorConfig;
    bool mStepTableLoaded = false;
    TruckAssetSource mAssetSource;
    std::map<int, PendingImage> mTruckIdToImgMap;
    int mNextImageRequest = 0;
    std::map<int, std::map<std::string, std::map<std::string, std::string>>> mAllTruckStory;
    std::set<int> mTruckFontMissingLogged;  // vehicles whose missing font was reported
    std::map<int, std::shared_ptr<const Engine::Material>> mTruckDefaultMaterial;
    std::map<VehicleItemState, std::string> mTruckListStateToImgNameMap{{VehicleItemState::UnDownload, "locked"},
                                                                        {VehicleItemState::Lock, "locked"},
                                                                        {VehicleItemState::UnComplete, "doing"},
                                                                        {VehicleItemState::Completed, "done"}};
    std::vector<std::string> mSoundSuffix{"mp3", "ogg", "WAV"};
};

}  // namespace Tavol::Common
