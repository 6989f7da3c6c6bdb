#pragma once
// TruckModel: the player's garage progress: the current vehicle, whether a
// finished vehicle waits for its hand-over, every bought refit step per
// vehicle, the fingerprint of the address each vehicle's bundle was last
// downloaded from, and the highest refit step value ever reached.
//
// Stored under "TruckModel.*": the index and the hand-over flag as ints, the
// two maps as JSON blobs (integer keys as their decimal text, records with
// every field in declaration order). Loading writes nothing but a back-filled
// maxRefitStepValue; Save writes everything and then flushes the store to
// disk, so garage progress survives the app being killed right after a buy.
//
// Frame loop only.
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/kv_store.h"
#include "framework/architecture.h"
#include "framework/json_utils.h"
#include "framework/storage_utility.h"
#include "framework/stored_property.h"

namespace Tavol::Common {

struct TruckPerStepData {
    int truckId = 0;
    int buildId = 0;
    int stepType = 0;
    int selectIndex = 0;
    int customValue = 0;
    bool isFinished = false;
    bool isUiAnimFinished = false;
};
TAVOL_JSON_RECORD(TruckPerStepData, truckId, buildId, stepType, selectIndex, customValue, isFinished, isUiAnimFinished)

struct TruckPerVehicleData {
    int truckId = 0;
    bool isSetMetalness = false;
    int metalnessTypeIndex = 0;
    bool isInstallContainerFinished = false;
    bool needExpandViewArea = false;
    bool needEnterTruck = true;
    std::map<int, TruckPerStepData> truckPerStepDatasDic;
};
TAVOL_JSON_RECORD(TruckPerVehicleData, truckId, isSetMetalness, metalnessTypeIndex, isInstallContainerFinished,
                  needExpandViewArea, needEnterTruck, truckPerStepDatasDic)

struct TruckConst {
    static constexpr std::string_view TruckIndex = "TruckModel.TruckTruckIndex";
    static constexpr std::string_view IsTruckTransiting = "TruckModel.IsTruckTransiting";
    static constexpr std::string_view TruckPerVehicleDatasDic = "TruckModel.TruckPerVehicleDatasDic";
    static constexpr std::string_view TruckAssetUrlDic = "TruckModel.TruckAssetUrlDic";
    static constexpr std::string_view MaxRefitStepValue = "TruckModel.MaxRefitStepValue";
};

class TruckModel : public Tavol::Framework::AbstractModel {
public:
    // A new player's progress: vehicle 1 with its defaults.
    static std::map<int, TruckPerVehicleData> InitUserTruckData() {
        std::map<int, TruckPerVehicleData> data;
        data[1].truckId = 1;
        return data;
    }

    void LoadData() {
        StorageUtility& storage = Storage();
        TruckIndex = storage.LoadInt(TruckConst::TruckIndex, 1);
        IsTruckTransiting = storage.LoadInt(TruckConst::IsTruckTransiting, 0);
        // A blob that does not parse is kept aside by the storage; the model
        // then starts from the defaults rather than refusing to start.
        TruckPerVehicleDatasDic = storage.LoadJson(TruckConst::TruckPerVehicleDatasDic, InitUserTruckData());
        TruckAssetUrlDic = storage.LoadJson(TruckConst::TruckAssetUrlDic, std::map<int, std::string>{});
        maxRefitStepValue = std::make_unique<Tavol::Framework::StoredIntProperty>(
            std::string(TruckConst::MaxRefitStepValue), 0);
        CheckMaxRefitStep();
    }

    // Fills maxRefitStepValue for progress stored before it existed, from the
    // last vehicle's bought steps.
    void CheckMaxRefitStep() {
        if (maxRefitStepValue->Value() != 0) return;
        const int vehicles = static_cast<int>(TruckPerVehicleDatasDic.size());
        auto record = TruckPerVehicleDatasDic.find(vehicles);
        if (record == TruckPerVehicleDatasDic.end()) return;
        const int steps = static_cast<int>(record->second.truckPerStepDatasDic.size());
        if (steps == 0) return;
        for (const auto& [id, step] : record->second.truckPerStepDatasDic) {
            const int candidate = vehicles * 10000 + steps * 100 + step.selectIndex;
            if (candidate > maxRefitStepValue->Value()) maxRefitStepValue->Value(candidate);
        }
    }

    void Save() {
        StorageUtility& storage = Storage();
        storage.SaveInt(TruckConst::TruckIndex, TruckIndex);
        storage.SaveInt(TruckConst::IsTruckTransiting, IsTruckTransiting);
        storage.SaveJson(TruckConst::TruckPerVehicleDatasDic, TruckPerVehicleDatasDic);
        storage.SaveJson(TruckConst::TruckAssetUrlDic, TruckAssetUrlDic);
        Engine::Prefs().Flush();
    }
    void SaveDataIsTruckTransiting() {
        Storage().SaveInt(TruckConst::IsTruckTransiting, IsTruckTransiting);
        Engine::Prefs().Flush();
    }

    // Drops the progress and download records of every vehicle after the
    // first (vehicle 1's record stays), then saves. Start-up calls it after
    // falling back to vehicle 1 because the current vehicle's bundle is gone.
    void RefreshDataByCheckTruckRes() {
        for (auto it = TruckPerVehicleDatasDic.begin(); it != TruckPerVehicleDatasDic.end();) {
            it = it->first >= 2 ? TruckPerVehicleDatasDic.erase(it) : std::next(it);
        }
        for (auto it = TruckAssetUrlDic.begin(); it != TruckAssetUrlDic.end();) {
            it = it->first >= 2 ? TruckAssetUrlDic.erase(it) : std::next(it);
        }
        Save();
    }

    int TruckIndex = 1;
    int IsTruckTransiting = 0;
    std::map<int, TruckPerVehicleData> TruckPerVehicleDatasDic;
    std::map<int, std::string> TruckAssetUrlDic;  // vehicle id -> MD5 of the bundle address
    std::unique_ptr<Tavol::Framework::StoredIntProperty> maxRefitStepValue;

protected:
    void OnInit() override { LoadData(); }

private:
    StorageUtility& Storage() {
        StorageUtility* registered = GetArchitecture() ? GetUtility<StorageUtility>() : nullptr;
        return registered ? *registered : mOwnStorage;
    }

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
