#pragma once
// What the hall's settings, rate-us and feedback panels need of the player
// profile, which lives in a layer above this one: the rate-us record and
// today's counters, the feedback drafts kept for the run and the report plan.
// The application installs functions that read and write the real profile;
// until then (and in tests that install nothing) a run-only stand-in answers
// as a fresh profile would.
//
// Frame loop only.
#include <functional>
#include <string>

namespace Tavol::Common {

struct HallProfile {
    std::function<bool()> hasCompleteRate;
    std::function<void(bool)> setHasCompleteRate;
    std::function<int()> dailyPopRatePanelCount;
    std::function<void(int)> setDailyPopRatePanelCount;
    std::function<int()> dailyPushLevelCount;
    std::function<std::string()> feedBackContentTip;
    std::function<void(const std::string&)> setFeedBackContentTip;
    std::function<std::string()> feedBackContentEmail;
    std::function<void(const std::string&)> setFeedBackContentEmail;
    std::function<int()> reportPlan;

    // Replaces the installed profile; an empty one puts the stand-in back.
    static void Install(HallProfile profile);
    // The installed profile, every function set (the stand-in's for any the
    // installer left empty).
    static const HallProfile& Get();
};

}  // namespace Tavol::Common
