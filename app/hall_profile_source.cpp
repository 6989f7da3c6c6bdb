/*
 * Builds a set of closures through which the hall reads and writes the player's profile. They
 * share one lookup that goes through the architecture locator on each call. Without a model,
 * readers give false, 0 or an empty string, and writers do nothing.
 */
#include "app/hall_profile_source.h"

#include "app/user_model.h"
#include "framework/architecture_locator.h"

namespace Tavol::Common {

HallProfile GameHallProfile() {
    // Captures nothing, so every closure can carry its own copy with no lifetime to mind.
    // Returning the pointer afresh also means that a replaced architecture is picked up at the
    // next call.
    auto user = []() -> UserModel* {
        Tavol::Framework::IArchitecture* a = Tavol::Framework::ArchitectureLocator::Get();
        return a ? a->GetModel<UserModel>() : nullptr;
    };
    HallProfile p;
    p.hasCompleteRate = [user] { return user() && user()->hasCompleteRate.Value(); };
    p.setHasCompleteRate = [user](bool v) {
        if (UserModel* u = user()) u->hasCompleteRate.Value(v);
    };
    p.dailyPopRatePanelCount = [user] { return user() ? user()->dailyPopRatePanelCount.Value() : 0; };
    p.setDailyPopRatePanelCount = [user](int v) {
        if (UserModel* u = user()) u->dailyPopRatePanelCount.Value(v);
    };
    p.dailyPushLevelCount = [user] { return user() ? user()->dailyPushLevelCount.Value() : 0; };
    p.feedBackContentTip = [user] { return user() ? user()->feedBackContent_tip : std::string(); };
    p.setFeedBackContentTip = [user](const std::string& v) {
        if (UserModel* u = user()) u->feedBackContent_tip = v;
    };
    p.feedBackContentEmail = [user] { return user() ? user()->feedBackContent_email : std::string(); };
    p.setFeedBackContentEmail = [user](const std::string& v) {
        if (UserModel* u = user()) u->feedBackContent_email = v;
    };
    p.reportPlan = [user] { return user() ? user()->GetReportPlan() : 0; };
    return p;
}

}  // namespace Tavol::Common
