#pragma once
// TruckModel: the player's garage progress: the current vehicle, whether a
// finished vehicle waits for its hand-over, every bought refit step per
// vehicle, the fingerprint of the address each vehicle's bundle was last
// downloaded from, and the highest refit step value ever reached.
//
// Stored under "TruckModel.*": the index and the hand-over flag as ints, the
// two maps as compact JSON (integer keys as decimal member names in the order
// the entries were added, records with every field in declaration order), and
// the highest value as an int written through at every change.
//
// Loading writes nothing but a back-filled maxRefitStepValue. A stored map
// that does not read is logged, its text kept under "<key>.corrupt" and the
// default used, so the player keeps playing and the old progress is still on
// the device for support to restore. Save writes its keys in one store
// transaction and then flushes to disk, so a buy survives the app being
// killed right after it and no save is ever half on disk.
//
// The refit step value of a bought step is vehicle id x 10000 + step id x 100
// + option index (vehicle 3, step 12, option 1 gives 31201).
//
// Frame loop only.
#include <memory>
#include <string>
#include <string_view>

#include "framework/architecture.h"
#include "framework/json_utils.h"
#include "framework/storage_utility.h"
#include "framework/stored_property.h"
#include "garage/data/truck_ordered_map.h"

namespace Tavol::Common {

struct TruckPerStepData {
    int truckId = 0;
    int buildId = 0;
    int stepType = 0;
    int selectIndex = 0;
    int customValue = 0;
    bool isFinished = false;
    bool isUiAnimFinished = false;

    bool operator==(const TruckPerStepData&) const = default;
};
TAVOL_JSON_RECORD(TruckPerStepData, truckId, buildId, stepType, selectIndex, customValue, isFinished, isUiAnimFinished)

struct TruckPerVehicleData {
    int truckId = 0;
    bool isSetMetalness = false;            // carried, unused
    int metalnessTypeIndex = 0;             // carried, unused
    bool isInstallContainerFinished = false;  // carried, unused
    bool needExpandViewArea = false;
    bool needEnterTruck = true;  // the drive-in has not been shown yet
    TruckOrderedMap<TruckPerStepData> truckPerStepDatasDic;  // bought steps by step id

    bool operator==(const TruckPerVehicleData&) const = default;
};
TAVOL_JSON_RECORD(TruckPerVehicleData, truckId, isSetMetalness, metalnessTypeIndex, isInstallContainerFinished,
                  needExpandViewArea, needEnterTruck, truckPerStepDatasDic)

using TruckVehicleMap = TruckOrderedMap<TruckPerVehicleData>;
using TruckUrlMap = TruckOrderedMap<std::string>;

struct TruckConst {
    static constexpr std::string_view TruckIndex = "TruckModel.TruckTruckIndex";
    static constexpr std::string_view IsTruckTransiting = "TruckModel.IsTruckTransiting";
    static constexpr std::string_view TruckPerVehicleDatasDic = "TruckModel.TruckPerVehicleDatasDic";
    static constexpr std::string_view TruckAssetUrlDic = "TruckModel.TruckAssetUrlDic";
    static constexpr std::string_view MaxRefitStepValue = "TruckModel.MaxRefitStepValue";
};

// vehicle x 10000 + step x 100 + option.
int TruckRefitStepValue(int truckId, int stepId, int selectIndex);

class TruckModel : public Tavol::Framework::AbstractModel {
public:
    // A new player's progress: vehicle 1 with its defaults.
    static TruckVehicleMap InitUserTruckData();

    void LoadData();
    // Fills maxRefitStepValue for progress stored before it existed, from the
    // last vehicle's bought steps (its step count stands for the step id).
    void CheckMaxRefitStep();
    void Save();
    void SaveDataIsTruckTransiting();
    // Drops the progress and download records of vehicles 2 and up (vehicle
    // 1's record stays), then saves. Start-up calls it after falling back to
    // vehicle 1 because the current vehicle's bundle is gone.
    void RefreshDataByCheckTruckRes();

    // The record of a vehicle, or null.
    TruckPerVehicleData* GetVehicle(int truckId) { return TruckPerVehicleDatasDic.Find(truckId); }
    const TruckPerVehicleData* GetVehicle(int truckId) const { return TruckPerVehicleDatasDic.Find(truckId); }

    int TruckIndex = 1;
    int IsTruckTransiting = 0;
    TruckVehicleMap TruckPerVehicleDatasDic;
    TruckUrlMap TruckAssetUrlDic;  // vehicle id -> MD5 of the bundle address
    std::unique_ptr<Tavol::Framework::StoredIntProperty> maxRefitStepValue;

protected:
    void OnInit() override { LoadData(); }

private:
    StorageUtility& Storage();

    StorageUtility mOwnStorage;  // when the architecture has none registered
};

// The current vehicle id.
class GetCurTruckIndexQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override {
        const TruckModel* model = GetModel<TruckModel>();
        return model ? model->TruckIndex : 1;
    }
};

}  // namespace Tavol::Common
