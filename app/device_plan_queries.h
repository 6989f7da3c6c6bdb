#pragma once
// The device's variant from its two test plans (UserModel.DevicePlan and
// DevicePlan2: 1 planA, 2 planB, 0 unknown):
//
//   plans 1,1 -> variant 1 (set A), big test 1, small test 1
//   plans 1,2 -> variant 2 (set B), big test 1, small test 2
//   plans 2,1 -> variant 3 (set C), big test 2, small test 1
//   plans 2,2 -> variant 4 (set D), big test 2, small test 2
//   a 0 (or anything else) on either side -> variant 1, big 1, small 1
//
// Every query reads the plans and the config model when it is sent.
#include <memory>

#include "config/board_puzzle_common_config.h"
#include "framework/architecture.h"

namespace Tavol::Common {

// The variant 1 to 4.
class CheckIsABCDTestQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// The parameter set of the device's variant; null while the sets are unloaded.
class GetCurPlanBoardPuzzleCommonConfig
    : public Tavol::Framework::AbstractQuery<std::shared_ptr<const BoardPuzzleCommonConfig>> {
protected:
    std::shared_ptr<const BoardPuzzleCommonConfig> OnDo() override;
};

// 2 when DevicePlan is 2 and DevicePlan2 is 1 or 2, otherwise 1.
class CheckIsBigABTestQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// 2 when DevicePlan is 1 or 2 and DevicePlan2 is 2, otherwise 1.
class CheckIsSmallABTestQuery : public Tavol::Framework::AbstractQuery<int> {
protected:
    int OnDo() override;
};

// Always false: the special early-level branch is switched off.
class IsNeedSpecialShowBeforeTenLevelSmallABTestQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override { return false; }
};

// The table above as a function of the two plans.
int VariantOfPlans(int devicePlan, int devicePlan2);
int BigTestSideOfPlans(int devicePlan, int devicePlan2);
int SmallTestSideOfPlans(int devicePlan, int devicePlan2);

}  // namespace Tavol::Common
