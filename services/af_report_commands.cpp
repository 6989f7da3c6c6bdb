/*
 * Turns level entries, play-time marks and ad counts into milestone events and sends them on to
 * the server, app analytics and the attribution SDK. A command's HandleEvent looks for a matching
 * milestone and hands a hit to Platform::OnAFReportEvent, which takes the name from kMilestones by
 * enum value and the token from that name. The table's order must therefore follow AFReportEvent
 * exactly. No record is kept of what was sent, so running a command twice with the same count
 * sends its milestone twice.
 */
#include "framework/architecture_locator.h"
#include "services/af_report_commands.h"

#include <array>
#include <string>
#include <utility>

#include "engine/scene/app.h"
#include "framework/log_utils.h"
#include "services/fire_base_sdk.h"
#include "services/player_state_source.h"
#include "services/sdk/sdk_layers.h"
#include "services/web_events.h"

namespace Tavol::Common {

namespace {

// Member name and the attribution service's token, in enumeration order.
// The tokens are issued by the attribution service for this app.
constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kMilestones{{
    {"Level1", "tv0l01"},
    {"Level5", "tv0l05"},
    {"Level10", "tv0l10"},
    {"Level15", "tv0l15"},
    {"Level20", "tv0l20"},
    {"FirstDayDuration10", "tv0d10"},
    {"FirstDayDuration15", "tv0d15"},
    {"FirstDayDuration25", "tv0d25"},
    {"RewardedAd1", "tv0ra1"},
    {"RewardedAd3", "tv0ra3"},
    {"RewardedAd5", "tv0ra5"},
    {"Interstitial3", "tv0in3"},
    {"Interstitial5", "tv0in5"},
    {"Interstitial9", "tv0in9"},
    {"IAP", "tv0iap"},
    {"RewardGameVictoryMulti1", "tv0gv1"},
    {"RewardGameVictoryMulti3", "tv0gv3"},
    {"RewardGameVictoryMulti5", "tv0gv5"},
    {"RewardUseHammer1", "tv0hm1"},
    {"RewardUseHammer3", "tv0hm3"},
    {"RewardUseHammer5", "tv0hm5"},
    {"RewardUseToolBox1", "tv0tb1"},
    {"RewardUseToolBox3", "tv0tb3"},
    {"RewardUseToolBox5", "tv0tb5"},
    {"RewardUseHole1", "tv0ho1"},
    {"RewardUseHole3", "tv0ho3"},
    {"RewardUseHole5", "tv0ho5"},
}};

// The milestone of a 1-3-5 style count: first, second or third mark.
std::optional<AFReportEvent> MarkOf(int count, std::array<int, 3> marks, AFReportEvent first) {
    for (int i = 0; i < 3; ++i) {
        // A group's three members have consecutive values, so the mark's position is the offset
        // from first. With marks {3, 5, 9} and Interstitial3 (11), a count of 5 matches at i = 1
        // and gives 12, Interstitial5. Only exact hits count: going from 4 straight to 6 passes
        // the mark by.
        if (count == marks[static_cast<size_t>(i)]) return static_cast<AFReportEvent>(static_cast<int>(first) + i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view AFReportEventName(AFReportEvent event) {
    const int index = static_cast<int>(event);
    // Keeps a cast value such as -1 or 27 from indexing past the 27 rows; it gives an empty view
    // instead.
    if (index < 0 || index >= static_cast<int>(kMilestones.size())) return {};
    return kMilestones[static_cast<size_t>(index)].first;
}

// Exact, case-sensitive search: the milestones spell "ToolBox" with a capital B, unlike the ad
// placement RewardUseToolbox.
std::string_view AdjustEventMap::GetCodeByEevnt(std::string_view name) {
    for (const auto& [member, token] : kMilestones) {
        if (member == name) return token;
    }
    return {};
}

void Platform::OnAFReportEvent(AFReportEvent eventType) {
    const std::string name(AFReportEventName(eventType));
    // Without an architecture only the server report is skipped; the other two receivers are still
    // tried.
    if (Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get()) {
        architecture->SendEvent(WebPostReportEvent{name, "", "", "", "", "", "0"});
    }
    // Analytics is reached only while an app is running; otherwise a warning is logged and the
    // attribution event below still goes out.
    if (Engine::App::TryCurrent()) {
        FireBaseSDK::Instance()->FireBaseReport(name, "", "");
    } else {
        Tavol::Framework::LogUtils::LogWarning("OnAFReportEvent: no running app; not sent to app analytics");
    }
    const std::string token = GetAdjustCode(name);
    Tavol::Framework::LogUtils::Log("OnAFReportEvent: " + name + " " + token);
    Tavol::Sdk::SdkLayers::Attribution().TrackEvent(token);
}

std::optional<AFReportEvent> AfReportLevelFirstEnterCommand::MilestoneOf(int levelNum) {
    switch (levelNum) {
        case 1: return AFReportEvent::Level1;
        case 5: return AFReportEvent::Level5;
        case 10: return AFReportEvent::Level10;
        case 15: return AFReportEvent::Level15;
        case 20: return AFReportEvent::Level20;
        default: return std::nullopt;
    }
}

// The level is read when the command runs, not when it is built, so it must run while LevelNum()
// holds the level just entered.
void AfReportLevelFirstEnterCommand::HandleEvent() {
    if (auto milestone = MilestoneOf(PlayerState::Get().LevelNum())) Platform::Instance()->OnAFReportEvent(*milestone);
}

// Only the three duration members pass; a command built with another event, such as IAP, sends
// nothing.
void AfReportFirstDayDurationCommand::HandleEvent() {
    switch (mEvent) {
        case AFReportEvent::FirstDayDuration10:
        case AFReportEvent::FirstDayDuration15:
        case AFReportEvent::FirstDayDuration25:
            Platform::Instance()->OnAFReportEvent(mEvent);
            break;
        default:
            break;
    }
}

// Shared by the count commands; the virtual MilestoneOf supplies each kind's marks.
void AfReportCountCommand::HandleEvent() {
    if (auto milestone = MilestoneOf(mCount)) Platform::Instance()->OnAFReportEvent(*milestone);
}

std::optional<AFReportEvent> AfReportRewardedADCommand::MilestoneOf(int count) const {
    return MarkOf(count, {1, 3, 5}, AFReportEvent::RewardedAd1);
}
// Interstitials use the marks 3, 5 and 9, so the first one shown sends nothing.
std::optional<AFReportEvent> AfReportInterstitialADCommand::MilestoneOf(int count) const {
    return MarkOf(count, {3, 5, 9}, AFReportEvent::Interstitial3);
}
std::optional<AFReportEvent> AfReportRewardGameVictoryMultiCommand::MilestoneOf(int count) const {
    return MarkOf(count, {1, 3, 5}, AFReportEvent::RewardGameVictoryMulti1);
}
std::optional<AFReportEvent> AfReportRewardUseHammerCommand::MilestoneOf(int count) const {
    return MarkOf(count, {1, 3, 5}, AFReportEvent::RewardUseHammer1);
}
std::optional<AFReportEvent> AfReportRewardUseToolBoxCommand::MilestoneOf(int count) const {
    return MarkOf(count, {1, 3, 5}, AFReportEvent::RewardUseToolBox1);
}
// A count of 5 gives 24 + 2 = 26, RewardUseHole5, the last row of the table.
std::optional<AFReportEvent> AfReportRewardUseHoleCommand::MilestoneOf(int count) const {
    return MarkOf(count, {1, 3, 5}, AFReportEvent::RewardUseHole1);
}

}  // namespace Tavol::Common
