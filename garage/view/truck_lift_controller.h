#pragma once
// TruckLiftController: a suspension lift. Every lift item sits between its
// authored default pose (height 0) and maximum pose (height 1) by one height
// value; scale, Euler angles and position are each interpolated per
// component and not clamped (a height outside 0..1 extrapolates, and a
// rotation runs as three numbers, not along the shorter arc).
#include <functional>

#include "engine/scene/game_object.h"
#include "garage/view/truck_view_data.h"

namespace Tavol::Common {

class TruckLiftController : public Engine::Component {
public:
    SerializableTruckLiftDictionary allLiftItem;
    float heightPreView = 1.0f;
    float mHeightValue = 0.0f;
    // Template binding: resolves the authored paths once the tree is built.
    std::function<void(TruckLiftController&)> bindAuthored;

    void SetTruckLiftHeight(float heightValue);
    // Places every lift item; stops (logged) at an item without its object.
    void RefreshHeight();
    // Authoring: record the present poses as default or maximum, or put them back.
    void RecordLiftItemDefaultHeightValue();
    void RecordLiftItemMaxHeightValue();
    void SetLiftItemDefaultHeightValue();
    void SetLiftItemMaxHeightValue();
    // Authoring hook: the authored values changed.
    void OnValidate();

protected:
    void Awake() override;
};

}  // namespace Tavol::Common
