/*
 * Moves a truck's lift items by one stored height, which SetTruckLiftHeight sets directly and
 * OnValidate takes from heightPreView; both end in RefreshHeight. The Record and Set methods work
 * through EachItem, which walks the authored pairs and copies them into the dictionary. Poses must
 * be recorded before a height gives a meaningful result.
 */
#include "garage/view/truck_lift_controller.h"

#include "framework/log_utils.h"

namespace Tavol::Common {

void TruckLiftController::SetTruckLiftHeight(float heightValue) {
    mHeightValue = heightValue;
    RefreshHeight();
}

void TruckLiftController::RefreshHeight() {
    const float h = mHeightValue;
    for (auto& [id, item] : allLiftItem.ToDictionary()) {
        Engine::GameObject* obj = item.ctn_liftItem.Get();
        if (!obj) {
            Tavol::Framework::LogUtils::LogError("TruckLiftController: lift item " + id + " has no object");
            return;
        }
        Engine::Transform& t = obj->GetTransform();
        // With defaultScale 1, maxScale 3 and h 0.25 a component becomes 1 + (3 - 1) * 0.25 = 1.5.
        t.SetLocalScale(item.defaultScale + (item.maxScale - item.defaultScale) * h);
        t.SetLocalEulerAngles(item.defaultRotation + (item.maxRotation - item.defaultRotation) * h);
        t.SetLocalPosition(item.defaultPos + (item.maxPos - item.defaultPos) * h);
    }
}

namespace {

template <class F>
void EachItem(SerializableTruckLiftDictionary& items, F&& f) {
    for (auto& pair : items.keyValuePairs) {
        Engine::GameObject* obj = pair.Value.ctn_liftItem.Get();
        if (!obj) continue;
        f(pair.Value, obj->GetTransform());
        // The lambda changed the entry in keyValuePairs, so the dictionary gets the same values
        // here; otherwise the two containers would hold different poses. Items without an object
        // are skipped, and their dictionary entry stays as it was.
        items.dictionary[pair.Key] = pair.Value;
    }
}

}  // namespace

void TruckLiftController::RecordLiftItemDefaultHeightValue() {
    EachItem(allLiftItem, [](TruckLiftItem& item, Engine::Transform& t) {
        item.defaultScale = t.LocalScale();
        item.defaultRotation = t.LocalEulerAngles();
        item.defaultPos = t.LocalPosition();
    });
}

void TruckLiftController::RecordLiftItemMaxHeightValue() {
    EachItem(allLiftItem, [](TruckLiftItem& item, Engine::Transform& t) {
        item.maxScale = t.LocalScale();
        item.maxRotation = t.LocalEulerAngles();
        item.maxPos = t.LocalPosition();
    });
}

void TruckLiftController::SetLiftItemDefaultHeightValue() {
    EachItem(allLiftItem, [](TruckLiftItem& item, Engine::Transform& t) {
        t.SetLocalScale(item.defaultScale);
        t.SetLocalEulerAngles(item.defaultRotation);
        t.SetLocalPosition(item.defaultPos);
    });
}

void TruckLiftController::SetLiftItemMaxHeightValue() {
    EachItem(allLiftItem, [](TruckLiftItem& item, Engine::Transform& t) {
        t.SetLocalScale(item.maxScale);
        t.SetLocalEulerAngles(item.maxRotation);
        t.SetLocalPosition(item.maxPos);
    });
}

void TruckLiftController::Awake() {
    if (!bindAuthored) return;
    bindAuthored(*this);
    // Cleared after the call, so the binding runs once and its captures are released.
    bindAuthored = nullptr;
}

void TruckLiftController::OnValidate() {
    mHeightValue = heightPreView;
    RefreshHeight();
}

}  // namespace Tavol::Common
