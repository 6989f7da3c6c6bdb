#pragma once
// Read-only questions about the garage. GetCurTruckIndexQuery lives with the
// model (garage/truck_model.h) and is re-exported here.
#include "framework/architecture.h"
#include "garage/truck_model.h"

namespace Tavol::Common {

// True only when the vehicle id is within the vehicle count, the vehicle has
// a bundle address, a download of it was completed before, and the address
// has changed since (its MD5 name differs from the stored record). A vehicle
// never downloaded answers false: its bundle ships with the game.
class IsNeedTruckAssetBundleUpdateQuery : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit IsNeedTruckAssetBundleUpdateQuery(int truckId) : mTruckId(truckId) {}

protected:
    bool OnDo() override;

private:
    int mTruckId;
};

}  // namespace Tavol::Common
