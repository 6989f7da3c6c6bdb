#pragma once
// Read-only questions about the garage, each a query sent through the
// architecture. They combine TruckModel, the vehicle tables (TruckFunc), the
// wrench-token count and the bundle files on disk; none changes state.
// GetCurTruckIndexQuery lives with the model (garage/data/truck_model.h).
//
// Queries on the current vehicle rely on its record, which always exists;
// should it be missing, the step tests answer false and the counts 0.
#include <optional>
#include <vector>

#include "framework/architecture.h"
#include "garage/data/truck_config.h"
#include "garage/data/truck_model.h"

namespace Tavol::Common {

// The refit group the player works on: the groups of a vehicle's region row
// walked from the group that holds the last bought step. A step is done when
// recorded as finished and, unless isIgnoreUIAnim, its refit-panel animation
// has played; a done group hands over to the group holding its last id + 1.
// No record or no bought step: group 0. The walk running out answers the
// final group when that one was found done, an empty list when it ended on
// groups that did not hold the id sought.
std::vector<int> GetCurRefitGroup(const std::vector<std::vector<int>>& groups, const TruckPerVehicleData* record,
                                  bool isIgnoreUIAnim);
// The same for the current vehicle, from the tables and the model.
std::vector<int> GetCurRefitGroup(Tavol::Framework::IArchitecture& architecture, bool isIgnoreUIAnim);

class TruckDataQueryGetTruckUserData : public Tavol::Framework::AbstractQuery<std::optional<TruckPerVehicleData>> {
public:
    explicit TruckDataQueryGetTruckUserData(int truckId) : truckId(truckId) {}
    int truckId;

protected:
    std::optional<TruckPerVehicleData> OnDo() override;
};

class TruckDataQueryNeedEnterTruck : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit TruckDataQueryNeedEnterTruck(int truckId) : truckId(truckId) {}
    int truckId;

protected:
    bool OnDo() override;
};

// Whether the current vehicle's step is a choice step (TruckConfigError for
// a step the table does not hold).
class TruckDataQueryIsStepHasMultipleChoice : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit TruckDataQueryIsStepHasMultipleChoice(int stepIndex) : stepIndex(stepIndex) {}
    int stepIndex;

protected:
    bool OnDo() override;
};

class TruckDataQueryCheckCurStepIndexIsComplete : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit TruckDataQueryCheckCurStepIndexIsComplete(int stepIndex) : stepIndex(stepIndex) {}
    int stepIndex;

protected:
    bool OnDo() override;
};

class TruckDataQueryGetStepIsUiAnimFinished : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit TruckDataQueryGetStepIsUiAnimFinished(int stepIndex) : stepIndex(stepIndex) {}
    int stepIndex;

protected:
    bool OnDo() override;
};

// Steps of the current refit group not bought yet whose price the wrench
// tokens cover (a price equal to the count counts).
class TruckDataQueryGetCurCanRefitCount : public Tavol::Framework::AbstractQuery<int> {
public:
    explicit TruckDataQueryGetCurCanRefitCount(bool isIgnoreUIAnim) : isIgnoreUIAnim(isIgnoreUIAnim) {}
    bool isIgnoreUIAnim;

protected:
    int OnDo() override;
};

class TruckDataQueryIsHaveStepCanRefitQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class TruckDataQueryGetTruckCurTruckCompleteStepCount : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

class TruckDataQueryGetAllTruckCompleteStepCount : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// Completed steps x 100 / the vehicle's step count, cut toward zero.
class TruckDataQueryGetTruckCurTruckCompleteStepPercent : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

class TruckDataQueryIsCurTruckIsAllStepRefitCompleted : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class TruckDataQueryIsLastTruck : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class TruckDataQueryIsTruckTransiting : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// Forward above N; UnDownload for a vehicle past 1 whose bundle is not in the
// persistent folder; Lock without a record; UnComplete with steps left;
// Completed otherwise.
class TruckDataQueryGetTruckListItemState : public Tavol::Framework::AbstractQuery<VehicleItemState> {
public:
    explicit TruckDataQueryGetTruckListItemState(int truckId) : truckId(truckId) {}
    int truckId;

protected:
    VehicleItemState OnDo() override;
};

// Whether the wider camera view applies (0 or less: the current vehicle).
class TruckDataQueryIsCurTruckNeedExpandViewArea : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit TruckDataQueryIsCurTruckNeedExpandViewArea(int curTruckId) : curTruckId(curTruckId) {}
    int curTruckId;

protected:
    bool OnDo() override;
};

// The garage camera's present pose, as the garage manager reports it.
class GetCurTruckSceneCameraSixDataQuery : public Tavol::Framework::AbstractQuery<TruckCameraData> {
protected:
    TruckCameraData OnDo() override;
};

// Whether the present pose is far enough from the step's pose (a summed
// difference above 0.5) that the camera should move. Angles are compared the
// short way round: a pitch read as 330 equals a table value of -30.
class CheckIsNeedResetCameraViewQuery : public Tavol::Framework::AbstractQuery<bool> {
public:
    CheckIsNeedResetCameraViewQuery(TruckCameraData excelData, TruckCameraData realData)
        : excelData(excelData), realData(realData) {}
    TruckCameraData excelData;
    TruckCameraData realData;

protected:
    bool OnDo() override;
};

// True only when the vehicle is in the tables, has a bundle address, was
// downloaded before, and the address has changed since (its MD5 differs from
// the stored fingerprint). A vehicle never downloaded answers false.
class IsNeedTruckAssetBundleUpdateQuery : public Tavol::Framework::AbstractQuery<bool> {
public:
    explicit IsNeedTruckAssetBundleUpdateQuery(int truckId) : mTruckId(truckId) {}

protected:
    bool OnDo() override;

private:
    int mTruckId;
};

}  // namespace Tavol::Common
