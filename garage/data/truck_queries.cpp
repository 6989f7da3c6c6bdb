/*
 * Answers questions about the garage by joining the model's stored progress with the vehicle
 * tables, the bundle files on disk and the wrench-token count. Answers are worked out afresh on
 * each call with nothing cached here, so a change to the model shows in the next query. Small
 * helpers turn a missing model or record into a null pointer, which the queries map to a plain
 * answer. The longest path is the affordable-step count: it takes the current group from
 * GetCurRefitGroup, sends a completion query per step and then compares prices with the tokens.
 */
#include "garage/data/truck_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/log_utils.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_garage_host.h"
#include "puzzle/flow/level_queries.h"
#include "resources/asset_bundle_utility.h"
#include "services/engine_util.h"

namespace Tavol::Common {

namespace {

// A step without an entry counts as not done. Passing isIgnoreUIAnim as true drops only the
// animation condition; the step must still be recorded as finished.
bool IsStepDone(const TruckPerVehicleData& record, int stepId, bool isIgnoreUIAnim) {
    const TruckPerStepData* step = record.truckPerStepDatasDic.Find(stepId);
    return step && step->isFinished && (isIgnoreUIAnim || step->isUiAnimFinished);
}

// The pointer leads into the model's vector-backed map, so it must not be kept across a call that
// adds or removes a vehicle.
const TruckPerVehicleData* CurRecord(const TruckModel* model) {
    return model ? model->GetVehicle(model->TruckIndex) : nullptr;
}

const TruckPerStepData* CurStepRecord(const TruckModel* model, int stepIndex) {
    const TruckPerVehicleData* record = CurRecord(model);
    return record ? record->truckPerStepDatasDic.Find(stepIndex) : nullptr;
}

// Falls back to vehicle 1, the same default GetCurTruckIndexQuery uses, so both agree when no
// model is registered.
int CurTruckIndex(const TruckModel* model) { return model ? model->TruckIndex : 1; }

// A difference of angles folded into -180..180.
float AngleDelta(float a, float b) {
    // fmod leaves a value strictly between -360 and 360, so a single correction is enough. For
    // example 350 - 10 gives 340, which becomes -20.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

std::vector<int> GetCurRefitGroup(const std::vector<std::vector<int>>& groups, const TruckPerVehicleData* record,
                                  bool isIgnoreUIAnim) {
    // Tested first because back() below needs at least one bought step.
    if (!record || record->truckPerStepDatasDic.empty()) {
        return groups.empty() ? std::vector<int>{} : groups.front();
    }
    // The map keeps insertion order, so back() is the step bought last, not the one with the
    // highest id.
    int sought = record->truckPerStepDatasDic.back().second.buildId;
    std::vector<int> result;
    for (const std::vector<int>& group : groups) {
        // Cleared on every pass so that a done group found earlier is not returned when later
        // groups fail to hold the next id.
        result.clear();
        // An empty group is skipped here too, which keeps the group.back() calls below valid.
        if (std::find(group.begin(), group.end(), sought) == group.end()) continue;
        result = group;
        const bool done = std::all_of(group.begin(), group.end(),
                                      [&](int id) { return IsStepDone(*record, id, isIgnoreUIAnim); });
        // The limit test stops the + 1 below from overflowing an int.
        if (!done || group.back() == std::numeric_limits<int>::max()) return result;
        // With groups {1,2} and {3,4} and step 2 bought last, a done first group makes the id
        // sought 3, and the walk answers {3,4} as long as 3 or 4 is open. The loop only moves
        // forward, so the next group must stand later in the row.
        sought = group.back() + 1;
    }
    return result;
}

// Without tables or a row for the vehicle the list is empty, so a caller looping over it does
// nothing. A missing record is passed on as null and leads to the first group.
std::vector<int> GetCurRefitGroup(Tavol::Framework::IArchitecture& architecture, bool isIgnoreUIAnim) {
    const TruckModel* model = architecture.GetModel<TruckModel>();
    TruckFunc* func = TruckFunc::Instance();
    if (!func) return {};
    const TruckRegionConfigData* row = func->GetTruckRegionDataFromExcel(CurTruckIndex(model));
    if (!row) return {};
    return GetCurRefitGroup(row->truckstep, CurRecord(model), isIgnoreUIAnim);
}

std::optional<TruckPerVehicleData> TruckDataQueryGetTruckUserData::OnDo() {
    const TruckModel* model = GetModel<TruckModel>();
    const TruckPerVehicleData* record = model ? model->GetVehicle(truckId) : nullptr;
    if (!record) return std::nullopt;
    // Handed out as a copy, so changing the result does not touch the stored progress.
    return *record;
}

bool TruckDataQueryNeedEnterTruck::OnDo() {
    const TruckModel* model = GetModel<TruckModel>();
    const TruckPerVehicleData* record = model ? model->GetVehicle(truckId) : nullptr;
    return record && record->needEnterTruck;
}

bool TruckDataQueryIsStepHasMultipleChoice::OnDo() {
    TruckFunc* func = TruckFunc::Instance();
    return func && IsChoiceStepType(func->GetBuildTypeByBuildId(stepIndex));
}

// Looks only at the current vehicle and ignores the panel animation; that flag has its own query
// below.
bool TruckDataQueryCheckCurStepIndexIsComplete::OnDo() {
    const TruckPerStepData* step = CurStepRecord(GetModel<TruckModel>(), stepIndex);
    return step && step->isFinished;
}

bool TruckDataQueryGetStepIsUiAnimFinished::OnDo() {
    const TruckPerStepData* step = CurStepRecord(GetModel<TruckModel>(), stepIndex);
    return step && step->isUiAnimFinished;
}

int TruckDataQueryGetCurCanRefitCount::OnDo() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    TruckFunc* func = TruckFunc::Instance();
    if (!architecture || !func) return 0;
    const int tokens = SendQuery(GetWrenchTokenCountQuery{});
    const int truckId = CurTruckIndex(GetModel<TruckModel>());
    int count = 0;
    // isIgnoreUIAnim affects only which group is chosen. The completion test in the loop leaves
    // the animation out in either case.
    for (int stepId : GetCurRefitGroup(*architecture, isIgnoreUIAnim)) {
        if (SendQuery(TruckDataQueryCheckCurStepIndexIsComplete(stepId))) continue;
        // Each price is compared with the full token count and nothing is subtracted between
        // steps. With 5 tokens and open steps priced 3 and 4 the count is 2, although both cannot
        // be paid for together.
        if (func->GetCoinRequireByTruckIdAndBuildId(truckId, stepId) <= tokens) ++count;
    }
    return count;
}

// Passes true, so a finished group gives way to the next one even while its panel animation is
// still to play.
bool TruckDataQueryIsHaveStepCanRefitQuery::OnDo() { return SendQuery(TruckDataQueryGetCurCanRefitCount(true)) > 0; }

// Counts the step entries of the current record without reading their isFinished flags.
int TruckDataQueryGetTruckCurTruckCompleteStepCount::OnDo() {
    const TruckModel* model = GetModel<TruckModel>();
    if (!model || model->TruckPerVehicleDatasDic.empty()) return 0;
    const TruckPerVehicleData* record = CurRecord(model);
    return record ? static_cast<int>(record->truckPerStepDatasDic.size()) : 0;
}

int TruckDataQueryGetAllTruckCompleteStepCount::OnDo() {
    const TruckModel* model = GetModel<TruckModel>();
    if (!model) return 0;
    int total = 0;
    for (const auto& [id, record] : model->TruckPerVehicleDatasDic)
        total += static_cast<int>(record.truckPerStepDatasDic.size());
    return total;
}

int TruckDataQueryGetTruckCurTruckCompleteStepPercent::OnDo() {
    TruckFunc* func = TruckFunc::Instance();
    const TruckModel* model = GetModel<TruckModel>();
    if (!func) return 0;
    const int total = func->StepCountOf(CurTruckIndex(model));
    // Keeps a vehicle without steps from dividing by zero.
    if (total == 0) return 0;
    const double done = SendQuery(TruckDataQueryGetTruckCurTruckCompleteStepCount{});
    // The cast cuts the fraction: 7 of 12 steps gives 58.33 and so 58. Reaching 100 takes as many
    // entries as the table has steps.
    return static_cast<int>(done * 100.0 / static_cast<double>(total));
}

bool TruckDataQueryIsCurTruckIsAllStepRefitCompleted::OnDo() {
    TruckFunc* func = TruckFunc::Instance();
    const TruckModel* model = GetModel<TruckModel>();
    if (!func) return false;
    const TruckPerVehicleData* record = CurRecord(model);
    const int bought = record ? static_cast<int>(record->truckPerStepDatasDic.size()) : 0;
    // A missing record counts as 0 bought steps, so it passes only when the table's step count is
    // 0 or less.
    return bought >= func->GetTruckStepCountByTruckId(CurTruckIndex(model));
}

bool TruckDataQueryIsLastTruck::OnDo() {
    TruckFunc* func = TruckFunc::Instance();
    // Missing tables answer true, which makes the automatic download of the next vehicle stop.
    // With 5 vehicles, index 4 gives 5 > 5, false, and index 5 gives 6 > 5, true.
    return !func || CurTruckIndex(GetModel<TruckModel>()) + 1 > func->GetTotalTruckCount();
}

bool TruckDataQueryIsTruckTransiting::OnDo() {
    const TruckModel* model = GetModel<TruckModel>();
    return model && model->IsTruckTransiting > 0;
}

VehicleItemState TruckDataQueryGetTruckListItemState::OnDo() {
    TruckFunc* func = TruckFunc::Instance();
    if (!func || truckId > func->GetTotalTruckCount()) return VehicleItemState::Forward;
    // Comes before the record lookup, so a vehicle with stored progress still shows as UnDownload
    // when its file is gone. Vehicle 1 skips the file test.
    if (truckId != 1 && !Tavol::Framework::AssetBundles::AssetBundleUtility::CheckPersistentFileExsits(
                            TruckFunc::GetTruckAssetBundleName(truckId))) {
        return VehicleItemState::UnDownload;
    }
    const TruckModel* model = GetModel<TruckModel>();
    const TruckPerVehicleData* record = model ? model->GetVehicle(truckId) : nullptr;
    if (!record) return VehicleItemState::Lock;
    const size_t total = static_cast<size_t>(func->StepCountOf(truckId));
    return record->truckPerStepDatasDic.size() < total ? VehicleItemState::UnComplete : VehicleItemState::Completed;
}

// The stored flag is checked first and wins even when the tables are missing. After that the
// region row decides: -1 applies the wide view from the start, with or without a record, and
// another value applies it once that step has an entry.
bool TruckDataQueryIsCurTruckNeedExpandViewArea::OnDo() {
    const TruckModel* model = GetModel<TruckModel>();
    const int truckId = curTruckId <= 0 ? CurTruckIndex(model) : curTruckId;
    const TruckPerVehicleData* record = model ? model->GetVehicle(truckId) : nullptr;
    if (record && record->needExpandViewArea) return true;
    TruckFunc* func = TruckFunc::Instance();
    const TruckRegionConfigData* row = func ? func->GetTruckRegionDataFromExcel(truckId) : nullptr;
    if (!row) return false;
    if (row->needExpandViewStep == -1) return true;
    return record && record->truckPerStepDatasDic.ContainsKey(row->needExpandViewStep);
}

TruckCameraData GetCurTruckSceneCameraSixDataQuery::OnDo() {
    const TruckGarageHost* garage = TruckGarageHost::Current();
    return garage ? garage->CurCameraPose() : TruckCameraData{};
}

bool CheckIsNeedResetCameraViewQuery::OnDo() {
    const TruckCameraData& real = realData;
    const TruckCameraData& excel = excelData;
    // Distances, angles and field of view add up unweighted, so small offsets can pass the limit
    // together: three of 0.2 make 0.6. mainCameraZ is compared by magnitude, so -12 and 12 count
    // as equal.
    const float sum = std::fabs(real.cameraTargetY - excel.cameraTargetY) +
                      std::fabs(real.cameraTargetZ - excel.cameraTargetZ) +
                      std::fabs(std::fabs(real.mainCameraZ) - std::fabs(excel.mainCameraZ)) +
                      std::fabs(AngleDelta(real.cameraTargetRotationX, excel.cameraTargetRotationX)) +
                      std::fabs(AngleDelta(real.cameraTargetRotationY, excel.cameraTargetRotationY)) +
                      std::fabs(real.cameraTargetFov - excel.cameraTargetFov);
    return sum > 0.5f;
}

bool IsNeedTruckAssetBundleUpdateQuery::OnDo() {
    TruckFunc* func = TruckFunc::Instance();
    if (!func || mTruckId < 1 || mTruckId > func->GetTotalTruckCount()) return false;
    const TruckRegionConfigData* row = func->GetTruckRegionDataFromExcel(mTruckId);
    if (!row) return false;
    const TruckModel* model = GetModel<TruckModel>();
    if (!model) return false;
    const std::string* record = model->TruckAssetUrlDic.Find(mTruckId);
    if (!record) return false;  // never downloaded: it shipped
    // The stored value is written by the download's end callback with the same MD5Encrypt call on
    // the row's address. Both places must keep the same hash, or every recorded download would
    // look out of date.
    if (*record == EngineUtil::MD5Encrypt(row->abUrl)) return false;
    Tavol::Framework::LogUtils::Log("----------IsNeedTruckAssetBundleUpdateQuery  true------------");
    return true;
}

}  // namespace Tavol::Common
