/*
 * Holds the five vehicle tables and answers the garage's questions about vehicles, steps, parts,
 * themes, colours and their assets. Tables arrive from the config loader, a download or a caller;
 * each route stores them and then trims all five to a common run of vehicles whose last one has a
 * playable story. The getters read the trimmed tables, and many return references or pointers into
 * them, which must not be kept across a replacement of the tables. Lookups of a missing key differ
 * by method: some throw TruckConfigError, others give null, zero or an empty value. Asset access
 * goes through mAssetSource or ResourcesLoad, with materials and texts cached per vehicle.
 */
#include "garage/data/truck_func.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "garage/data/truck_material_file.h"

#include <algorithm>
#include <charconv>

#include "config/config_utillity.h"
#include "engine/ui/graphic.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_model.h"
#include "resources/asset.h"
#include "resources/load_image_mgr.h"
#include "resources/localization.h"
#include "resources/resources_load.h"
#include "services/server_def.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

// These texts become the messages of the Check methods. The tables are members held by value, so
// the null half of each text has no counterpart in the code: what is tested is whether the key is
// present.
constexpr const char* kStepTable = "this.mTruckStepConfig != null && this.mTruckStepConfig.data.ContainsKey(truckId)";
constexpr const char* kStepRow =
    "this.mTruckStepConfig.data[truckId] != null && this.mTruckStepConfig.data[truckId].ContainsKey(buildId)";
constexpr const char* kRegionRow = "this.mTruckRegionConfig != null && this.mTruckRegionConfig.data.ContainsKey(id)";
constexpr const char* kPartTable = "this.mTruckPartConfig != null && this.mTruckPartConfig.data.ContainsKey(truckId)";
constexpr const char* kPartRow =
    "this.mTruckPartConfig.data[truckId] != null && this.mTruckPartConfig.data[truckId].ContainsKey(modelId)";
constexpr const char* kThemeTable =
    "this.mTruckThemeConfig != null && this.mTruckThemeConfig.data.ContainsKey(truckId)";
constexpr const char* kThemeRow =
    "this.mTruckThemeConfig.data[truckId] != null && this.mTruckThemeConfig.data[truckId].ContainsKey(themeId)";

// A plain lookup of a key the table does not hold.
[[noreturn]] void Missing(const std::string& what) { throw TruckConfigError("no " + what + " in the vehicle tables"); }

// Turns six stored integers into a pose, in the field order of TruckCameraData; 1500 becomes 1.5.
// Any other count, an empty list included, gives no pose rather than a partly filled one.
std::optional<TruckCameraData> PoseOf(const std::vector<int>& values) {
    if (values.size() != 6) return std::nullopt;
    return TruckCameraData{values[0] / 1000.0f, values[1] / 1000.0f, values[2] / 1000.0f,
                           values[3] / 1000.0f, values[4] / 1000.0f, values[5] / 1000.0f};
}

// A colour channel scaled from 0..255 to 0..1, so 51 becomes 0.2. A list too short to hold the
// index reads as 0, which lets a row leave out its trailing channels.
float Channel(const std::vector<int>& values, size_t index) {
    return index < values.size() ? values[index] / 255.0f : 0.0f;
}

// Reads the whole text as a decimal integer or throws with the vehicle and step named. "250" gives
// 250, while "", "0.5", "+5" and a number too large for int are refused.
int ParseOperand(const std::string& text, int truckId, int stepId) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end pointer must be
    // compared as well: "12a" would otherwise pass as 12.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        throw TruckConfigError("vehicle " + std::to_string(truckId) + " step " + std::to_string(stepId) +
                               ": the dissolve operand \"" + text + "\" is not an integer");
    }
    return value;
}

// The two overloads let RowOf build one message for both kinds of key: ids in text form are
// quoted, numeric ones are not.
std::string KeyText(const std::string& key) { return "\"" + key + "\""; }
std::string KeyText(int key) { return std::to_string(key); }

// The row under key of a vehicle's part of a table; TruckConfigError naming
// what is missing otherwise.
template <typename Table, typename Key>
const auto& RowOf(const Table& table, int truckId, const Key& key, const char* kind) {
    auto vehicle = table.data.find(truckId);
    // Missing never returns, so the iterator is known to be valid on the lines below.
    if (vehicle == table.data.end()) Missing(std::string(kind) + "s of vehicle " + std::to_string(truckId));
    auto row = vehicle->second.find(key);
    if (row == vehicle->second.end()) {
        Missing(std::string(kind) + " " + KeyText(key) + " of vehicle " + std::to_string(truckId));
    }
    return row->second;
}

// Drops the highest ids until keep rows are left. It erases by id, not by position, and so relies
// on ids running from 1 without gaps: with ids 1 to 5 and keep 3 it erases 5, then 4.
template <typename Table>
void CutTo(Table& table, int keep) {
    for (int count = static_cast<int>(table.data.size()); count > keep; --count) table.data.erase(count);
}

}  // namespace

// The enum has int as its underlying type, so any number from a table can be cast to it; a type
// with no enumerator falls to the default and is no choice step.
bool IsChoiceStepType(int type) {
    switch (static_cast<TruckStepType>(type)) {
        case TruckStepType::ModelInstallationMultiple:
        case TruckStepType::ChangeColor:
        case TruckStepType::ApplyDecals:
        case TruckStepType::ChangeMetalMaterialProperties:
        case TruckStepType::GlassApplyDecals:
        case TruckStepType::GlassChangeColor:
        case TruckStepType::ChangeHeight: return true;
        default: return false;
    }
}

// GetStepDissolveParam relies on this to avoid parsing part ids as numbers, so a new step type
// that lists parts in `operate` has to be added here.
bool IsPartOperandStepType(int type) {
    return type == static_cast<int>(TruckStepType::ModelInstallationMultiple) ||
           type == static_cast<int>(TruckStepType::ModelInstallationImmediately) ||
           type == static_cast<int>(TruckStepType::Replace);
}

// Brings the five tables to the same vehicles, first by count and then by story, and returns how
// many are left. It changes the tables in place: a row cut here comes back only when its table is
// supplied again.
int TrimTruckTables(TruckStepConfig& step, TruckRegionConfig& region, TruckPartConfig& part, TruckThemeConfig& theme,
                    TruckColorConfig& color, const std::function<bool(const std::string&)>& storyPlays) {
    // A vehicle is usable only with a row in every table, so the shortest table sets the limit.
    // One empty table makes this 0, and the other four are then cut to nothing.
    const int smallest = static_cast<int>(std::min({region.data.size(), step.data.size(), part.data.size(),
                                                    theme.data.size(), color.data.size()}));
    CutTo(region, smallest);
    CutTo(step, smallest);
    CutTo(part, smallest);
    CutTo(theme, smallest);
    CutTo(color, smallest);
    // Walks down from the last vehicle and stops at the first whose story can play. With 5
    // vehicles and stories playable for 1 to 3, it removes 5 and 4 and stops at 3. Vehicles below
    // the stopping point are not tested, and vehicle 1 is kept whatever its story.
    for (int b = smallest; b >= 2; --b) {
        auto row = region.data.find(b);
        const std::string storyId = row == region.data.end() ? std::string() : row->second.storyId;
        // An empty story id or an unset storyPlays counts as not playable, so without a callback
        // every vehicle above 1 goes.
        if (!storyId.empty() && storyPlays && storyPlays(storyId)) break;
        // The row leaves all five tables together, which keeps their ids matched for the getters
        // that read more than one of them.
        region.data.erase(b);
        step.data.erase(b);
        part.data.erase(b);
        theme.data.erase(b);
        color.data.erase(b);
    }
    const int left = static_cast<int>(region.data.size());
    LogUtils::PlatformLog("校验卡车有效数量为: " + std::to_string(left));
    return left;
}

// --- Loading ----------------------------------------------------------------

namespace {

// Each row's bundle address as it is downloaded: on the bundle host, when the
// desktop names one (ServerDef), so every reader of the row sees one address.
void PointAtBundleHost(TruckRegionConfig& region) {
    // Rewrites the address in the stored row itself, so later readers such as
    // GetTruckAssetBundleUrlByTruckId need no conversion of their own.
    for (auto& [id, row] : region.data) row.abUrl = Tavol::Net::ServerDef::BundleAddress(row.abUrl);
}

}  // namespace

// Installs the default asset access before loading the tables; SetAssetSource can replace it later
// without touching them.
void TruckFunc::OnSingletonInit() {
    mAssetSource = DefaultAssetSource();
    RefreshConfigData();
}

// Loads the five tables independently, so one that fails does not stop the rest. The result is
// neither trimmed nor given bundle host addresses; PutTables does both. stepTableLoaded may be
// null when the caller has no use for it.
TruckTables LoadTruckTables(bool* stepTableLoaded) {
    auto load = [](auto& table, std::string_view name) -> bool {
        using T = std::remove_reference_t<decltype(table)>;
        try {
            table = ConfigUtillity::LoadConfig<T>(std::string(name));
            return true;
        } catch (const std::exception& e) {
            // Sets the table back to empty after a failure and logs it instead of passing the
            // exception on. The trim then sees zero rows, which empties the other tables too.
            table = T{};
            LogUtils::LogError("TruckFunc: the vehicle table \"" + std::string(name) + "\" is not loaded: " + e.what());
            return false;
        }
    };
    TruckTables tables;
    // Only the step table's outcome is kept, because GetTruckStepCount must tell a table that
    // failed to load from one with no steps.
    const bool step = load(tables.step, TruckFunc::TRUCKSTEPCONFIG);
    load(tables.region, TruckFunc::TRUCKREGION);
    load(tables.part, TruckFunc::TRUCKPART);
    load(tables.theme, TruckFunc::TRUCKTHEME);
    load(tables.color, TruckFunc::TRUCKCOLOR);
    if (stepTableLoaded) *stepTableLoaded = step;
    return tables;
}

void TruckFunc::RefreshConfigData() {
    bool stepLoaded = false;
    TruckTables tables = LoadTruckTables(&stepLoaded);
    PutTables(std::move(tables), stepLoaded);
}

// The shared way in for loaded and supplied tables. All five are stored before the trim, since
// comparing new tables with old ones would cut by the wrong count. The material and text caches
// are left as they are.
void TruckFunc::PutTables(TruckTables tables, bool stepTableLoaded) {
    mTruckStepConfig = std::move(tables.step);
    mTruckRegionConfig = std::move(tables.region);
    PointAtBundleHost(mTruckRegionConfig);
    mTruckPartConfig = std::move(tables.part);
    mTruckThemeConfig = std::move(tables.theme);
    mTruckColorConfig = std::move(tables.color);
    mStepTableLoaded = stepTableLoaded;
    RefreshDataIntegrity();
}

// Must run after any table changes. It passes the story check in as a callback, so the trim itself
// does not depend on StoryFunc.
void TruckFunc::RefreshDataIntegrity() {
    const StoryFunc& stories = StoryFunc::instance();
    TrimTruckTables(mTruckStepConfig, mTruckRegionConfig, mTruckPartConfig, mTruckThemeConfig, mTruckColorConfig,
                    [&stories](const std::string& id) { return stories.IsStoryPlayable(id); });
}

// Replaces the single table named by fileName. A name that matches none of the five changes no
// table's contents before the trim.
void TruckFunc::CheckConfigDataFromWeb(std::string_view fileName, std::string_view text) {
    auto replace = [&](auto& table) {
        using T = std::remove_reference_t<decltype(table)>;
        // Parses into a separate value, so text that fails halfway leaves the table in use
        // untouched.
        T parsed;
        if (Tavol::Framework::JsonUtils::FormJson(text, parsed, "the downloaded " + std::string(fileName))) {
            table = std::move(parsed);
        } else {
            LogUtils::LogWarning("TruckFunc.CheckConfigDataFromWeb: \"" + std::string(fileName) +
                                 "\" does not read; the table is kept");
        }
    };
    if (fileName == TRUCKREGION) {
        replace(mTruckRegionConfig);
        PointAtBundleHost(mTruckRegionConfig);
    } else if (fileName == TRUCKSTEPCONFIG) {
        replace(mTruckStepConfig);
        mStepTableLoaded = true;
    } else if (fileName == TRUCKPART) {
        replace(mTruckPartConfig);
    } else if (fileName == TRUCKTHEME) {
        replace(mTruckThemeConfig);
    } else if (fileName == TRUCKCOLOR) {
        replace(mTruckColorConfig);
    }
    // The new table may hold a different number of vehicles from the other four. If they have 8
    // and it brings 6, all are cut to 6; if it brings 10, it is cut to 8 itself.
    RefreshDataIntegrity();
}

// Tables given this way count as loaded even when the step table is empty, so GetTruckStepCount
// returns 0 for it instead of throwing.
void TruckFunc::SetTables(TruckTables tables) { PutTables(std::move(tables), true); }

// Returns a copy of the tables as they stand now, after trimming and with the bundle addresses
// already rewritten. Changing the copy has no effect here until it is passed to SetTables.
TruckTables TruckFunc::Tables() const {
    return TruckTables{mTruckStepConfig, mTruckRegionConfig, mTruckPartConfig, mTruckThemeConfig, mTruckColorConfig};
}

// --- Checks -----------------------------------------------------------------

void TruckFunc::CheckTruckStepThrowException(int truckId) const {
    if (!mTruckStepConfig.data.count(truckId)) throw TruckConfigError(kStepTable);
}

void TruckFunc::CheckTruckStepThrowException(int truckId, int buildId) const {
    // Testing the vehicle first gives it its own message and guarantees that the at() below finds
    // it.
    CheckTruckStepThrowException(truckId);
    if (!mTruckStepConfig.data.at(truckId).count(buildId)) throw TruckConfigError(kStepRow);
}

void TruckFunc::CheckTruckRegionThrowException(int id) const {
    if (!mTruckRegionConfig.data.count(id)) throw TruckConfigError(kRegionRow);
}

void TruckFunc::CheckTruckPartThrowException(int truckId, const std::string& modelId) const {
    auto vehicle = mTruckPartConfig.data.find(truckId);
    if (vehicle == mTruckPartConfig.data.end()) throw TruckConfigError(kPartTable);
    if (!vehicle->second.count(modelId)) throw TruckConfigError(kPartRow);
}

void TruckFunc::CheckTruckThemeThrowException(int truckId, const std::string& themeId) const {
    auto vehicle = mTruckThemeConfig.data.find(truckId);
    if (vehicle == mTruckThemeConfig.data.end()) throw TruckConfigError(kThemeTable);
    if (!vehicle->second.count(themeId)) throw TruckConfigError(kThemeRow);
}

// --- Steps ------------------------------------------------------------------

int TruckFunc::CurTruckId() const {
    // Without an architecture or a TruckModel the current vehicle is taken to be 1, the one the
    // story pass of the trim never removes.
    Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get();
    const TruckModel* model = architecture ? architecture->GetModel<TruckModel>() : nullptr;
    return model ? model->TruckIndex : 1;
}

// The reference points into the step table and is good until that table is replaced or the vehicle
// is trimmed.
const std::map<int, TruckStepConfigData>& TruckFunc::GetTruckAllStepConfigData(int truckId) const {
    auto found = mTruckStepConfig.data.find(truckId);
    if (found == mTruckStepConfig.data.end()) Missing("steps of vehicle " + std::to_string(truckId));
    return found->second;
}

const TruckStepConfigData& TruckFunc::GetTruckStepConfigData(int truckId, int stepId) const {
    return RowOf(mTruckStepConfig, truckId, stepId, "step");
}

// The common path of the ByBuildId getters: it takes the vehicle from the model on each call, so
// the same buildId can give another row once the player changes vehicle. An unknown step throws.
const TruckStepConfigData& TruckFunc::CurStep(int buildId) const {
    const int truckId = CurTruckId();
    CheckTruckStepThrowException(truckId, buildId);
    return mTruckStepConfig.data.at(truckId).at(buildId);
}

// The lookup that does not throw, for callers to whom a missing vehicle or step is an ordinary
// case; both give null.
const TruckStepConfigData* TruckFunc::FindTruckStepConfigData(int truckId, int stepId) const {
    auto vehicle = mTruckStepConfig.data.find(truckId);
    if (vehicle == mTruckStepConfig.data.end()) return nullptr;
    auto step = vehicle->second.find(stepId);
    return step == vehicle->second.end() ? nullptr : &step->second;
}

int TruckFunc::GetBuildTypeByBuildId(int buildId) const { return CurStep(buildId).type; }
const std::string& TruckFunc::GetBuildNameByBuildId(int buildId) const { return CurStep(buildId).name; }
const std::vector<std::string>& TruckFunc::GetRelateModelByBuildId(int buildId) const {
    return CurStep(buildId).relateModel;
}
// Colour, theme and material ids all come from the step's one `choice` list; what the ids mean
// depends on the step's type, which these three getters do not check.
const std::vector<std::string>& TruckFunc::GetColorIdByBuildId(int buildId) const { return CurStep(buildId).choice; }
const std::vector<std::string>& TruckFunc::GetThemeIdByBuildId(int buildId) const { return CurStep(buildId).choice; }
const std::vector<std::string>& TruckFunc::GetMaterialIdByBuildId(int buildId) const {
    return CurStep(buildId).choice;
}
const std::string& TruckFunc::GetStepIconNameByBuildId(int buildId) const { return CurStep(buildId).stepIconName; }
const std::string& TruckFunc::GetStoryIdByBuildId(int buildId) const { return CurStep(buildId).StoryID; }
bool TruckFunc::GetCanMoveCameraByBuildId(int buildId) const { return CurStep(buildId).canMoveCam; }
int TruckFunc::GetCameraMoveTypeByBuildId(int buildId) const { return CurStep(buildId).camMoveType; }

// Throws for a step the current vehicle does not have, unlike GetCoinRequireByTruckIdAndBuildId,
// which gives 0. A caller that must not read a missing step as free needs this one.
int TruckFunc::GetCoinRequireByBuildId(int buildId) const {
    return GetTruckStepConfigData(CurTruckId(), buildId).tokenCount;
}

int TruckFunc::GetCoinRequireByTruckIdAndBuildId(int truckId, int buildId) const {
    const TruckStepConfigData* step = FindTruckStepConfigData(truckId, buildId);
    return step ? step->tokenCount : 0;
}

// Adds up tokenCount over all steps in the table, done or not: steps costing 1, 2 and 3 give 6. An
// unknown vehicle needs 0.
int TruckFunc::GetTotalNeedWrenchByTruckId(int truckId) const {
    auto vehicle = mTruckStepConfig.data.find(truckId);
    if (vehicle == mTruckStepConfig.data.end()) return 0;
    int total = 0;
    for (const auto& [id, step] : vehicle->second) total += step.tokenCount;
    return total;
}

// Two different outcomes for the caller to handle: an unknown step throws, while a known step
// without exactly six camera values gives no pose.
std::optional<TruckCameraData> TruckFunc::GetCameraDataByTruckIdAndStepId(int truckId, int stepId) const {
    CheckTruckStepThrowException(truckId, stepId);
    return PoseOf(mTruckStepConfig.data.at(truckId).at(stepId).cameraData);
}

// Reads `operate` as start, end and animation name: "0", "1000", "fade" gives 0.0, 1.0 and "fade".
// With fewer than two entries both values stay 0, and without a third the name stays empty.
TruckDissolveParam TruckFunc::GetStepDissolveParam(int truckId, int stepId) const {
    const TruckStepConfigData& step = GetTruckStepConfigData(truckId, stepId);
    TruckDissolveParam param;
    // Installs and replacements list part ids there, not dissolve values.
    if (IsPartOperandStepType(step.type)) return param;
    if (step.operate.size() >= 2) {
        param.start = ParseOperand(step.operate[0], truckId, stepId) / 1000.0f;
        param.end = ParseOperand(step.operate[1], truckId, stepId) / 1000.0f;
    }
    if (step.operate.size() >= 3) param.name = step.operate[2];
    return param;
}

// Throws for an unknown vehicle, where StepCountOf answers 0 for the same question.
int TruckFunc::GetTruckStepCountByTruckId(int truckId) const {
    CheckTruckStepThrowException(truckId);
    return static_cast<int>(mTruckStepConfig.data.at(truckId).size());
}

int TruckFunc::StepCountOf(int truckId) const {
    auto vehicle = mTruckStepConfig.data.find(truckId);
    return vehicle == mTruckStepConfig.data.end() ? 0 : static_cast<int>(vehicle->second.size());
}

int TruckFunc::GetTruckStepCount() const {
    // An empty map alone cannot show whether loading failed, so the flag set along with the table
    // decides. A loaded table with no rows gives 0.
    if (!mStepTableLoaded) throw TruckConfigError("this.mTruckStepConfig == null");
    int total = 0;
    for (const auto& [id, steps] : mTruckStepConfig.data) total += static_cast<int>(steps.size());
    return total;
}

// --- Vehicles ---------------------------------------------------------------

int TruckFunc::GetTotalTruckCount() const { return static_cast<int>(mTruckRegionConfig.data.size()); }

// Null for an id that is not in the table, including one the trim removed; callers must test
// before use.
const TruckRegionConfigData* TruckFunc::GetTruckRegionDataFromExcel(int id) const {
    auto found = mTruckRegionConfig.data.find(id);
    return found == mTruckRegionConfig.data.end() ? nullptr : &found->second;
}

// Copies the rows in ascending id order, the order of the map, so the list stays valid when the
// table is replaced later.
std::vector<TruckRegionConfigData> TruckFunc::GetAllTruckRegionDataToList() const {
    std::vector<TruckRegionConfigData> rows;
    rows.reserve(mTruckRegionConfig.data.size());
    for (const auto& [id, row] : mTruckRegionConfig.data) rows.push_back(row);
    return rows;
}

const std::vector<std::vector<int>>& TruckFunc::GetTruckRefitStepListsByTruckId(int id) const {
    CheckTruckRegionThrowException(id);
    return mTruckRegionConfig.data.at(id).truckstep;
}

const std::string& TruckFunc::GetTruckNameByTruckId(int id) const {
    CheckTruckRegionThrowException(id);
    return mTruckRegionConfig.data.at(id).name;
}

std::optional<TruckCameraData> TruckFunc::GetTruckEnterWaitCameraDataByTruckId(int truckId) const {
    CheckTruckRegionThrowException(truckId);
    return PoseOf(mTruckRegionConfig.data.at(truckId).cameraWaitData);
}

std::vector<float> TruckFunc::GetTruckCameraAreaData(int truckId) const {
    const TruckRegionConfigData* row = GetTruckRegionDataFromExcel(truckId);
    if (!row) Missing("vehicle " + std::to_string(truckId));
    // The list must be exactly nine long, and a wrong length is an error here, not an absent value
    // as it is for the poses. The returned vector therefore holds nine entries each time.
    if (row->cameraArea.size() != 9) {
        throw TruckConfigError("vehicle " + std::to_string(truckId) + ": cameraArea holds " +
                               std::to_string(row->cameraArea.size()) + " values, not nine");
    }
    std::vector<float> area;
    area.reserve(9);
    for (int value : row->cameraArea) area.push_back(value / 1000.0f);
    return area;
}

// --- Parts, themes, colours -------------------------------------------------

const TruckPartConfigData* TruckFunc::GetTruckPartConfigData(int truckId, const std::string& partId) const {
    auto vehicle = mTruckPartConfig.data.find(truckId);
    if (vehicle == mTruckPartConfig.data.end()) Missing("parts of vehicle " + std::to_string(truckId));
    auto part = vehicle->second.find(partId);
    return part == vehicle->second.end() ? nullptr : &part->second;
}

std::string TruckFunc::GetIconPathByModelId(int truckId, const std::string& modelId) const {
    // The id "0" is passed straight back without a lookup, so it needs no row in the part table
    // and callers must be ready to get "0" instead of an icon name.
    if (modelId == "0") return "0";
    CheckTruckPartThrowException(truckId, modelId);
    return mTruckPartConfig.data.at(truckId).at(modelId).iconName;
}

const TruckThemeConfigData& TruckFunc::GetTruckThemeConfigData(int truckId, const std::string& themeId) const {
    return RowOf(mTruckThemeConfig, truckId, themeId, "theme");
}

// The first entry naming the part decides, and it counts only if textureName reaches that index.
// With three parts and two textures, the third part has none. True means GetTruckThemeTexturePath
// finds a path; false means it would throw.
bool TruckFunc::IsModelHaveMatchThemeTexture(int truckId, const std::string& themeId,
                                             const std::string& modelId) const {
    const TruckThemeConfigData& theme = GetTruckThemeConfigData(truckId, themeId);
    for (size_t i = 0; i < theme.relateModel.size(); ++i)
        if (theme.relateModel[i] == modelId) return i < theme.textureName.size();
    return false;
}

const std::string& TruckFunc::GetIconPathByThemeId(const std::string& themeId) const {
    const int truckId = CurTruckId();
    CheckTruckThemeThrowException(truckId, themeId);
    return mTruckThemeConfig.data.at(truckId).at(themeId).iconPath;
}

const TruckColorConfigData& TruckFunc::ColorRow(int truckId, const std::string& colorId) const {
    return RowOf(mTruckColorConfig, truckId, colorId, "colour");
}

TruckColorData TruckFunc::GetTruckColorByTruckIdAndColorId(int truckId, const std::string& colorId) const {
    const std::vector<int>& rgb = ColorRow(truckId, colorId).rgb;
    TruckColorData colour;
    colour.r = Channel(rgb, 0);
    colour.g = Channel(rgb, 1);
    colour.b = Channel(rgb, 2);
    // The fourth and fifth values are optional and scaled by 1000, not 255: an intensity of 500
    // becomes 0.5, and a missing one is 0.
    colour.texIntensity = rgb.size() >= 4 ? rgb[3] / 1000.0f : 0.0f;
    // The coat is whole: 999 is 0, 1000 to 1999 is 1.
    colour.coat = rgb.size() >= 5 ? static_cast<float>(rgb[4] / 1000) : 0.0f;
    return colour;
}

Engine::Color TruckFunc::GetTruckColorEffectColorByTruckIdAndColorId(int truckId, const std::string& colorId) const {
    const std::vector<int>& rgb = ColorRow(truckId, colorId).effectRgb;
    // Alpha is fixed at 1, so a row without effectRgb gives opaque black, unlike an empty theme
    // colour, which comes back fully transparent.
    return Engine::Color{Channel(rgb, 0), Channel(rgb, 1), Channel(rgb, 2), 1.0f};
}

const std::string& TruckFunc::GetTruckColorIconNameByTruckIdAndColorId(int truckId, const std::string& colorId) const {
    return ColorRow(truckId, colorId).iconName;
}

Engine::Color TruckFunc::GetThemColorByTruckIdAndThemeId(int truckId, const std::string& themeId) const {
    const std::vector<int>& rgb = GetTruckThemeConfigData(truckId, themeId).effectColor;
    // An alpha of 0 marks a theme that names no effect colour, so a caller can tell it from a
    // theme whose colour is black.
    if (rgb.empty()) return Engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    return Engine::Color{Channel(rgb, 0), Channel(rgb, 1), Channel(rgb, 2), 1.0f};
}

// --- Assets -----------------------------------------------------------------

std::string TruckFunc::GetTruckAssetBundleName(int truckId) {
    // The bundle name is all lower case, while the asset folder below is spelled with a capital A.
    // Neither should be derived from the other.
    return "truckasset/truck_" + std::to_string(truckId) + ".ab";
}

std::string TruckFunc::GetTruckAssetFolder(int truckId) { return "truckAsset/truck_" + std::to_string(truckId) + "/"; }

std::string TruckFunc::GetTruckAssetPath(int truckId) { return GetTruckAssetFolder(truckId) + "prefab/truck.prefab"; }

const std::string& TruckFunc::GetTruckAssetBundleUrlByTruckId(int truckId) const {
    CheckTruckRegionThrowException(truckId);
    return mTruckRegionConfig.data.at(truckId).abUrl;
}

int TruckFunc::GetDownloadTruckAbSize(int truckId) const {
    CheckTruckRegionThrowException(truckId);
    return mTruckRegionConfig.data.at(truckId).abSize;
}

std::string TruckFunc::GetTruckThemeTexturePath(int truckId, const std::string& themeId,
                                                const std::string& modelId) const {
    const TruckThemeConfigData& theme = GetTruckThemeConfigData(truckId, themeId);
    // Stops at the shorter of the two parallel lists, so a part listed without a texture reaches
    // the throw below instead of reading past the end.
    for (size_t i = 0; i < theme.relateModel.size() && i < theme.textureName.size(); ++i) {
        if (theme.relateModel[i] == modelId) {
            return GetTruckAssetFolder(truckId) + "texture/modelTexture/" + theme.textureName[i] + ".png";
        }
    }
    throw TruckConfigError("theme \"" + themeId + "\" of vehicle " + std::to_string(truckId) +
                           " has no texture for the part \"" + modelId + "\"");
}

// Reads and parses a vehicle's material once and shares it from then on. Failures are not cached,
// so a call made before the bundle is there can succeed later; each failed read logs an error
// again.
std::shared_ptr<const Engine::Material> TruckFunc::GetTruckDefaultMaterial(int truckId) {
    if (auto it = mTruckDefaultMaterial.find(truckId); it != mTruckDefaultMaterial.end()) return it->second;
    const std::string folder = GetTruckAssetFolder(truckId);
    const std::string bundle = GetTruckAssetBundleName(truckId);
    const std::string path = folder + "material/defaultMaterial.mat";
    std::optional<std::string> text = mAssetSource.readText ? mAssetSource.readText(path, bundle) : std::nullopt;
    if (!text) {
        LogUtils::LogError("TruckFunc: vehicle " + std::to_string(truckId) + " has no " + path);
        return nullptr;
    }
    // Textures named by the material are looked up in the same vehicle bundle; one that is not
    // found is given to the parser as null.
    std::shared_ptr<Engine::Material> material = ParseTruckMaterial(*text, path, [&](const std::string& texture) {
        auto asset = Tavol::Framework::ResourcesLoad::Instance().GetAsset<Tavol::Framework::TextureAsset>(
            texture, bundle);
        return asset ? asset->Texture() : nullptr;
    });
    if (material) mTruckDefaultMaterial.emplace(truckId, material);
    return material;
}

void TruckFunc::TruckMeshAddCommonMaterial(int truckId, Engine::MeshRenderer& renderer) {
    std::shared_ptr<const Engine::Material> material = GetTruckDefaultMaterial(truckId);
    if (!material) return;
    // Each renderer gets its own copy, so changing the colour or another property on one mesh
    // alters neither the cached material nor other meshes.
    renderer.AppendMaterial(std::make_shared<Engine::Material>(*material));
}

std::shared_ptr<Tavol::Framework::TextureAsset> TruckFunc::GetTruckThemeTexture(int truckId, const std::string& themeId,
                                                                                const std::string& modelId) const {
    return Tavol::Framework::ResourcesLoad::Instance().GetAsset<Tavol::Framework::TextureAsset>(
        GetTruckThemeTexturePath(truckId, themeId, modelId), GetTruckAssetBundleName(truckId));
}

std::optional<std::string> TruckFunc::GetTruckListStateImgName(VehicleItemState state) {
    switch (state) {
        // Both states in which the vehicle cannot be used yet share one picture. None and Forward
        // have no picture and give an empty result.
        case VehicleItemState::UnDownload:
        case VehicleItemState::Lock: return "locked";
        case VehicleItemState::UnComplete: return "doing";
        case VehicleItemState::Completed: return "done";
        default: return std::nullopt;
    }
}

// Shows a vehicle's list picture, either downloaded from listIconUrl or taken from its bundle. A
// state without a picture name leaves the image as it was.
void TruckFunc::SetTruckListAvatar(int truckId, VehicleItemState state, Engine::Image* image) {
    auto name = mTruckListStateToImgNameMap.find(state);
    if (name == mTruckListStateToImgNameMap.end()) return;
    const TruckRegionConfigData* row = GetTruckRegionDataFromExcel(truckId);
    if (row && !row->listIconUrl.empty()) {
        // Each request gets a new number and takes over the vehicle's single pending entry. If
        // request 4 is followed by request 5 for the same vehicle, the answer to 4 no longer
        // matches and is dropped.
        const int requestId = ++mNextImageRequest;
        // Recorded before the load starts, so that a callback run at once would already find its
        // entry.
        mTruckIdToImgMap[truckId] = PendingImage{Engine::Handle<Engine::Image>(image), requestId};
        if (!mAssetSource.loadImage) return;
        // The load may finish after this object is gone, so the callback holds a handle and checks
        // it rather than capturing this.
        Engine::Handle<TruckFunc> self(this);
        mAssetSource.loadImage(row->listIconUrl + "/" + name->second + ".png",
                               [self, truckId, requestId](std::shared_ptr<Engine::Texture> texture) {
                                   if (TruckFunc* func = self.Get()) func->SetTextureToImgSprite(texture, truckId, requestId);
                               });
        return;
    }
    // The bundle path fills the image at once and needs no pending entry; a sprite that is not
    // found leaves the current picture.
    if (!image) return;
    auto sprite = Tavol::Framework::ResourcesLoad::Instance().GetAsset<Tavol::Framework::SpriteAsset>(
        GetTruckAssetFolder(truckId) + "texture/trucklistIcon/" + name->second + ".png", GetTruckAssetBundleName(truckId));
    if (sprite) image->SetSprite(sprite->Sprite());
}

void TruckFunc::SetTextureToImgSprite(std::shared_ptr<Engine::Texture> texture, int truckId, int requestId) {
    auto pending = mTruckIdToImgMap.find(truckId);
    if (pending == mTruckIdToImgMap.end()) return;
    // A load made for an image that a later request has since taken over
    // carries another picture: it must not land on that image.
    if (pending->second.requestId != requestId) return;
    Engine::Image* image = pending->second.image.Get();
    // The image may have been destroyed while the load ran, and a failed load may bring no
    // texture; either way the picture stays unchanged.
    if (image && !image->IsDestroyed() && texture) {
        Engine::Sprite sprite;
        sprite.texture = texture;
        // The sprite covers the whole texture, measured in pixels.
        sprite.rect = Engine::RectF{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        image->SetSprite(sprite);
    }
    // The entry goes even when nothing was drawn, because this request has had its answer. Entries
    // of newer requests are not reached, thanks to the number check above.
    mTruckIdToImgMap.erase(pending);
}

std::shared_ptr<Tavol::Framework::FontAsset> TruckFunc::GetTruckStoryFont(int truckId) {
    const std::string path = GetTruckAssetFolder(truckId) + "font.asset";
    auto font = Tavol::Framework::ResourcesLoad::Instance().GetAsset<Tavol::Framework::FontAsset>(
        path, GetTruckAssetBundleName(truckId));
    if (!font || !font->Font()) {
        // insert reports true only for the first miss of a vehicle, so the error is logged once
        // however many texts ask for the font. The lookup itself is repeated on each call and can
        // succeed later.
        if (mTruckFontMissingLogged.insert(truckId).second)
            LogUtils::LogError("TruckFunc: " + path + " in " + GetTruckAssetBundleName(truckId) +
                               " is missing or not a readable font; the vehicle's texts keep the default font");
        return nullptr;
    }
    return font;
}

// Gives a vehicle's texts as language, then key, then text, or null when no file can be read. The
// pointer goes into a map cache, whose entries stay in place when other vehicles are added.
const std::map<std::string, std::map<std::string, std::string>>* TruckFunc::TruckTexts(int truckId) {
    if (auto cached = mAllTruckStory.find(truckId); cached != mAllTruckStory.end()) return &cached->second;
    if (!mAssetSource.readText) return nullptr;
    const std::string path = GetTruckAssetFolder(truckId) + "story.json";
    std::optional<std::string> text = mAssetSource.readText(path, GetTruckAssetBundleName(truckId));
    // No file yet (a bundle still to download): nothing is kept, so the texts
    // show once the bundle is there.
    if (!text) return nullptr;
    std::map<std::string, std::map<std::string, std::string>> texts;
    // A file that is present but does not parse is still cached below, so it is neither read nor
    // reported again on the next text.
    if (!Tavol::Framework::JsonUtils::FormJson(*text, texts, path)) {
        LogUtils::LogError("TruckFunc: " + path + " does not read as texts by language; the game's texts are used");
    }
    return &mAllTruckStory.emplace(truckId, std::move(texts)).first->second;
}

// Looks in the vehicle's own texts for the current language first. A missing file, language or key
// each falls through to the game's texts; other languages of the vehicle are not tried.
std::string TruckFunc::GetTruckRelatedText(int truckId, const std::string& textKey) {
    const std::string language(
        Tavol::Framework::LanguageTypeName(Tavol::Framework::Localization::GetCurrentLangageType()));
    if (const auto* texts = TruckTexts(truckId)) {
        if (auto table = texts->find(language); table != texts->end()) {
            if (auto text = table->second.find(textKey); text != table->second.end()) return text->second;
        }
    }
    return Tavol::Framework::Localization::GetString(textKey);
}

// Gives the asset path and its bundle as a pair, both empty when the sound is not found or no
// hasAsset is set.
std::pair<std::string, std::string> TruckFunc::GetTruckSoundPathAnAbName(const std::string& soundName,
                                                                         int truckId) const {
    if (!mAssetSource.hasAsset) return {};
    const std::string vehicleBundle = GetTruckAssetBundleName(truckId);
    // The order of the suffixes outranks the place: a common sound with an earlier suffix is
    // chosen over the vehicle's own sound with a later one. Within one suffix the vehicle's own
    // file wins.
    for (const std::string& suffix : mSoundSuffix) {
        const std::string common = "common/sound/truck/" + soundName + "." + suffix;
        const std::string own = GetTruckAssetFolder(truckId) + "sound/" + soundName + "." + suffix;
        const bool hasCommon = mAssetSource.hasAsset(common, "common.ab");
        const bool hasOwn = mAssetSource.hasAsset(own, vehicleBundle);
        if (hasOwn) return {own, vehicleBundle};
        if (hasCommon) return {common, "common.ab"};
    }
    return {};
}

bool TruckFunc::IsTruckNeedEnterEnginSound(int truckId) const {
    const TruckRegionConfigData* row = GetTruckRegionDataFromExcel(truckId);
    // The field switches the sound off, and only the value 1 does so: a row that leaves it out has
    // 0 and keeps the sound. An unknown vehicle has none.
    return row && row->offEnterSound != 1;
}

// Replaces all three callbacks at once. Any left unset is tested for before use, and the methods
// then answer as if the asset were not there. Materials and texts already cached stay.
void TruckFunc::SetAssetSource(TruckAssetSource source) { mAssetSource = std::move(source); }

TruckAssetSource TruckFunc::DefaultAssetSource() {
    TruckAssetSource source;
    source.hasAsset = [](const std::string& path, const std::string& bundle) {
        return Tavol::Framework::ResourcesLoad::Instance().IsAssetBundleHaveTargetAsset(path, bundle);
    };
    source.readText = [](const std::string& path, const std::string& bundle) -> std::optional<std::string> {
        auto asset = Tavol::Framework::ResourcesLoad::Instance().GetAsset<Tavol::Framework::TextAsset>(path, bundle);
        if (!asset) return std::nullopt;
        // Copies the text out, so the result does not depend on how long the asset stays loaded.
        return std::string(asset->Text());
    };
    source.loadImage = [](const std::string& url, std::function<void(std::shared_ptr<Engine::Texture>)> done) {
        // Adapts the loader's callback to the one-argument form used here; its second argument is
        // ignored.
        Tavol::Common::LoadImageMgr::Instance().LoadImage(
            url, [done = std::move(done)](std::shared_ptr<Engine::Texture> texture, int) { done(std::move(texture)); });
    };
    return source;
}

}  // namespace Tavol::Common
