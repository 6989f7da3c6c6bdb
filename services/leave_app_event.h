#pragma once
// Sent just before an ad or a purchase takes the app to the background, so
// that the pause and resume it causes skip their usual work once.
#include <cstdint>

namespace Tavol::Common {

// An ad or a purchase is about to take the app to the background; the next
// pause and resume skip their usual work once.
enum class LEAVE_APP_TYPE : int32_t { normal = 0, rewardAd = 1, buy = 2, insertAd = 3 };
struct LeaveAppEvent {
    LEAVE_APP_TYPE leaveType = LEAVE_APP_TYPE::normal;
};

}  // namespace Tavol::Common
