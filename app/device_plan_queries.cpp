/*
 * Turns the two plan numbers into a variant or a test side in plain functions, while the query
 * classes fetch the plans from UserModel and pass them on. The parameter-set query gets its
 * variant by sending CheckIsABCDTestQuery, so both follow one rule. Without a user model the plans
 * stay 0 and the answers are 1.
 */
#include "app/device_plan_queries.h"

#include "app/user_model.h"
#include "config/config_model.h"

namespace Tavol::Common {
namespace {

bool IsPlan(int plan) { return plan == 1 || plan == 2; }

struct Plans {
    int plan = 0;
    int plan2 = 0;
};

template <typename Query>
Plans PlansOf(const Query& query) {
    const UserModel* user = query.template GetModel<UserModel>();
    if (!user) return {};
    return {static_cast<int>(user->DevicePlan), static_cast<int>(user->DevicePlan2)};
}

}  // namespace

int VariantOfPlans(int devicePlan, int devicePlan2) {
    if (!IsPlan(devicePlan) || !IsPlan(devicePlan2)) return 1;
    // The first plan counts in steps of two and the second in steps of one: plans 2,1 give (2 - 1)
    // * 2 + 1 = 3.
    return (devicePlan - 1) * 2 + devicePlan2;
}

int BigTestSideOfPlans(int devicePlan, int devicePlan2) { return devicePlan == 2 && IsPlan(devicePlan2) ? 2 : 1; }

int SmallTestSideOfPlans(int devicePlan, int devicePlan2) { return IsPlan(devicePlan) && devicePlan2 == 2 ? 2 : 1; }

int CheckIsABCDTestQuery::OnDo() {
    const Plans plans = PlansOf(*this);
    return VariantOfPlans(plans.plan, plans.plan2);
}

std::shared_ptr<const BoardPuzzleCommonConfig> GetCurPlanBoardPuzzleCommonConfig::OnDo() {
    const ConfigModel* config = GetModel<ConfigModel>();
    if (!config) return nullptr;
    return config->SetOfVariant(SendQuery(CheckIsABCDTestQuery{}));
}

int CheckIsBigABTestQuery::OnDo() {
    const Plans plans = PlansOf(*this);
    return BigTestSideOfPlans(plans.plan, plans.plan2);
}

int CheckIsSmallABTestQuery::OnDo() {
    const Plans plans = PlansOf(*this);
    return SmallTestSideOfPlans(plans.plan, plans.plan2);
}

}  // namespace Tavol::Common
