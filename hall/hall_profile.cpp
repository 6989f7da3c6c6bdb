#include "hall/hall_profile.h"

#include <memory>

namespace Tavol::Common {

namespace {

// A fresh profile's answers, kept for the run only.
struct StandIn {
    bool rated = false;
    int popCount = 0;
    std::string tip;
    std::string email;
};

StandIn& Memory() {
    static StandIn memory;
    return memory;
}

HallProfile StandInProfile() {
    HallProfile p;
    p.hasCompleteRate = [] { return Memory().rated; };
    p.setHasCompleteRate = [](bool v) { Memory().rated = v; };
    p.dailyPopRatePanelCount = [] { return Memory().popCount; };
    p.setDailyPopRatePanelCount = [](int v) { Memory().popCount = v; };
    p.dailyPushLevelCount = [] { return 0; };
    p.feedBackContentTip = [] { return Memory().tip; };
    p.setFeedBackContentTip = [](const std::string& v) { Memory().tip = v; };
    p.feedBackContentEmail = [] { return Memory().email; };
    p.setFeedBackContentEmail = [](const std::string& v) { Memory().email = v; };
    p.reportPlan = [] { return 0; };
    return p;
}

template <class F>
void Fill(F& field, const F& fallback) {
    if (!field) field = fallback;
}

HallProfile& Installed() {
    static HallProfile profile = StandInProfile();
    return profile;
}

}  // namespace

void HallProfile::Install(HallProfile profile) {
    Memory() = StandIn{};
    const HallProfile standIn = StandInProfile();
    Fill(profile.hasCompleteRate, standIn.hasCompleteRate);
    Fill(profile.setHasCompleteRate, standIn.setHasCompleteRate);
    Fill(profile.dailyPopRatePanelCount, standIn.dailyPopRatePanelCount);
    Fill(profile.setDailyPopRatePanelCount, standIn.setDailyPopRatePanelCount);
    Fill(profile.dailyPushLevelCount, standIn.dailyPushLevelCount);
    Fill(profile.feedBackContentTip, standIn.feedBackContentTip);
    Fill(profile.setFeedBackContentTip, standIn.setFeedBackContentTip);
    Fill(profile.feedBackContentEmail, standIn.feedBackContentEmail);
    Fill(profile.setFeedBackContentEmail, standIn.setFeedBackContentEmail);
    Fill(profile.reportPlan, standIn.reportPlan);
    Installed() = std::move(profile);
}

const HallProfile& HallProfile::Get() { return Installed(); }

}  // namespace Tavol::Common
