/*
 * Holds the player's vehicle progress between the key-value store and memory. LoadData has to come
 * first: it fills the fields and creates the stored maximum that CheckMaxRefitStep dereferences.
 * Later changes to the index, the transit flag and the two maps are written by Save, or by the
 * narrower save for the flag alone.
 */
#include "garage/data/truck_model.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/platform/kv_store.h"

namespace Tavol::Common {

// Packs the three numbers so that vehicle outranks step and step outranks index: vehicle 2, step
// 3, index 1 gives 20301. The order holds while step and index stay within 0..99.
int TruckRefitStepValue(int truckId, int stepId, int selectIndex) {
    // Worked in 64 bits so that no stored index, however large, overflows.
    const long long value = static_cast<long long>(truckId) * 10000 + static_cast<long long>(stepId) * 100 + selectIndex;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Starting progress when nothing usable is stored: operator[] creates the record for vehicle 1.
TruckVehicleMap TruckModel::InitUserTruckData() {
    TruckVehicleMap data;
    data[1].truckId = 1;
    return data;
}

StorageUtility& TruckModel::Storage() {
    StorageUtility* registered = GetArchitecture() ? GetUtility<StorageUtility>() : nullptr;
    return registered ? *registered : mOwnStorage;
}

void TruckModel::LoadData() {
    StorageUtility& storage = Storage();
    TruckIndex = storage.LoadInt(TruckConst::TruckIndex, 1);
    IsTruckTransiting = storage.LoadInt(TruckConst::IsTruckTransiting, 0);
    // LoadJson keeps unreadable text under "<key>.corrupt" before answering
    // the default, so a save that follows cannot wipe what the player had.
    TruckPerVehicleDatasDic = storage.LoadJson(TruckConst::TruckPerVehicleDatasDic, InitUserTruckData());
    TruckAssetUrlDic = storage.LoadJson(TruckConst::TruckAssetUrlDic, TruckUrlMap{});
    maxRefitStepValue =
        std::make_unique<Tavol::Framework::StoredIntProperty>(std::string(TruckConst::MaxRefitStepValue), 0);
    CheckMaxRefitStep();
}

void TruckModel::CheckMaxRefitStep() {
    // Zero means no maximum has been worked out yet; any other stored value is kept.
    if (maxRefitStepValue->Value() != 0) return;
    const int vehicles = static_cast<int>(TruckPerVehicleDatasDic.size());
    // The record count doubles as the id of the last vehicle, which relies on ids running 1..N
    // without gaps.
    const TruckPerVehicleData* record = TruckPerVehicleDatasDic.Find(vehicles);
    if (!record) return;
    const int steps = static_cast<int>(record->truckPerStepDatasDic.size());
    if (steps == 0) return;
    for (const auto& [id, step] : record->truckPerStepDatasDic) {
        // The step count is the same for every candidate, so the largest selectIndex decides:
        // vehicle 2 with 5 steps and a highest index of 3 gives 20503.
        const int candidate = TruckRefitStepValue(vehicles, steps, step.selectIndex);
        if (candidate > maxRefitStepValue->Value()) maxRefitStepValue->Value(candidate);
    }
}

void TruckModel::Save() {
    StorageUtility& storage = Storage();
    {
        // The inner scope destroys the batch before Flush is called.
        Engine::KeyValueStore::Batch batch(Engine::Prefs());
        storage.SaveInt(TruckConst::TruckIndex, TruckIndex);
        storage.SaveInt(TruckConst::IsTruckTransiting, IsTruckTransiting);
        storage.SaveJson(TruckConst::TruckPerVehicleDatasDic, TruckPerVehicleDatasDic);
        storage.SaveJson(TruckConst::TruckAssetUrlDic, TruckAssetUrlDic);
    }
    Engine::Prefs().Flush();
}

void TruckModel::SaveDataIsTruckTransiting() {
    Storage().SaveInt(TruckConst::IsTruckTransiting, IsTruckTransiting);
    Engine::Prefs().Flush();
}

void TruckModel::RefreshDataByCheckTruckRes() {
    // Ids are gathered first and removed afterwards, so neither map changes while it is being
    // walked.
    std::vector<int> drop;
    for (const auto& [id, record] : TruckPerVehicleDatasDic)
        if (id >= 2) drop.push_back(id);
    for (int id : drop) TruckPerVehicleDatasDic.Remove(id);
    drop.clear();
    for (const auto& [id, url] : TruckAssetUrlDic)
        if (id >= 2) drop.push_back(id);
    for (int id : drop) TruckAssetUrlDic.Remove(id);
    Save();
}

}  // namespace Tavol::Common
