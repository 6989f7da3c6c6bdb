/*
 * Forwards analytics calls to the SDK layer, and ends each event and each user-property write with
 * a flush. Init has to come first: it opens the layer, logs in and installs the super properties
 * before it sends the first-launch events. From then on the dynamic handler supplies the current
 * player, revenue and config values for events, while the composed updates write similar values to
 * the user's profile. Both read a fresh player snapshot and look their models up on each call,
 * with fallbacks for a model that is not there. Login and LogOutUserSet share the timer of the
 * logout event.
 */
#include "framework/architecture_locator.h"
#include "services/thinking_analytics_sdk.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "config/config_model.h"
#include "config/config_utillity.h"
#include "config/global_config_func.h"
#include "engine/platform/clock.h"
#include "framework/log_utils.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/report_model.h"
#include "services/revenue_model.h"
#include "services/sdk/sdk_layers.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Sdk::Properties;

namespace {

// Fetched anew on each call, so no reference to the layer is kept in this wrapper.
Sdk::IProductAnalyticsSdk& Layer() { return Sdk::SdkLayers::ProductAnalytics(); }

// Returns null when no architecture is set, so callers have to test the result before they use it.
template <typename M>
M* ModelOf() {
    Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get();
    return architecture ? architecture->GetModel<M>() : nullptr;
}

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t z, int& y, unsigned& m, unsigned& d) {
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years that start in March, the leap day is
    // the last day of a year and needs no special case. Traced for z = 0: 719468 gives era 4, doe
    // 135080, yoe 369, yy 1969, doy 306 and mp 10, which ends as d = 1, m = 1, y = 1970.
    z += 719468;
    // An era is 400 years, or 146097 days. C++ division rounds toward zero, so the offset for
    // negative z makes it round down: z = -1 falls in era -1, not era 0.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    // Day within the era, 0 to 146096. It cannot be negative because era was rounded down.
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, with the century exceptions, so that dividing by 365
    // gives the year within the era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    // Day of the year counted from 1 March, starting at 0.
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // From March on, month lengths repeat in groups of five that total 153 days (31+30+31+30+31),
    // so this linear formula finds the month, with 0 for March and 11 for February.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Maps 0 to 9 onto March to December, and 10 and 11 onto January and February.
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next civil year.
    y = static_cast<int>(yy + (m <= 2 ? 1 : 0));
}

// The config-version properties: analytics name <- file name.
constexpr std::pair<std::string_view, std::string_view> kConfigVersionProperties[] = {
    {"boardLevelConfigVersion", "boardLevelConfig"},
    {"boardPuzzleCommonConfigVersion", "boardPuzzleCommonConfigA"},
    {"levelDifficultyConfigVersion", "tbleveldifficultya"},
    {"unlockConfigVersion", "tbunlocka"},
    {"globalConfigVersion", "GlobalConfigA"},
    {"boxColorConfigVersion", "BoxColor1"},
    {"ddHeartConfigVersion", "DDHeart1"},
};

}  // namespace

// Works the date out arithmetically from the engine clock, without the C library's time zone
// functions. The offset is asked for on each call, so a zone change during play shows in the next
// text.
std::string ThinkingAnalyticsSdk::NowText() {
    const Engine::Clock& clock = Engine::GetClock();
    const int64_t utc = clock.UtcMillis();
    // The offset is the one valid at this instant. At an offset of 28800 seconds, 20:00 UTC
    // becomes 04:00 on the following day.
    const int64_t local = utc + static_cast<int64_t>(clock.ZoneOffsetSeconds(utc)) * 1000;
    int64_t days = local / 86'400'000;
    int64_t ms = local % 86'400'000;
    // Division and remainder round toward zero, so a time before 1970 leaves a negative remainder.
    // For local = -1 this turns day 0, ms -1 into day -1, ms 86399999, which prints as 1969-12-31
    // 23:59:59.999.
    if (ms < 0) {
        ms += 86'400'000;
        --days;
    }
    int y = 0;
    unsigned mo = 0, d = 0;
    CivilFromDays(days, y, mo, d);
    char text[32];
    // Splits the milliseconds of the day: 45296789 gives 12 hours, 34 minutes, 56 seconds and 789
    // ms, printed as 12:34:56.789. The casts to int match the %d conversions, since ms is 64 bits
    // wide.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d.%03d", y, mo, d, static_cast<int>(ms / 3'600'000),
                  static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
    return text;
}

// ---- start-up ---------------------------------------------------------------------

void ThinkingAnalyticsSdk::Init() {
    // The order matters: the layer is opened before anything else uses it, and the account and
    // both kinds of super properties are in place before automatic tracking starts and
    // UserFirstLaunch sends its events.
    Sdk::ProductAnalyticsConfig config;
    config.appId = AppId;
    config.serverUrl = ServerUrl;
    config.normalMode = true;
    // Taken once at start-up, unlike NowText, which reads the offset again for each text.
    config.timeZoneOffsetSeconds = Engine::GetClock().ZoneOffsetSeconds(Engine::GetClock().UtcMillis());
    Layer().Init(config);
    Login(PlayerState::Get().DeviceId());
    Properties super = Properties::object();
    super["game_id"] = AppConfig::GameID;
    SetSuperProperties(super);
    // The lambda captures nothing, so the layer may hold it without depending on the lifetime of
    // this singleton.
    SetDynamicSuperProperties([] { return DynamicProp::GetDynamicSuperProperties(); });
    EnableAutoTrack();
    LogUtils::Log("ThinkingAnalyticsSdk Init!");
    UserFirstLaunch();
}

void ThinkingAnalyticsSdk::Login(std::string_view accountId) {
    Layer().Login(accountId);
    // Starts timing the session here, so the next logout event can report the time since login.
    TimeEvent(TAEventStr::logout);
}

void ThinkingAnalyticsSdk::UserFirstLaunch() {
    // Init calls this on each start, and no check for a first launch is made here. Repeats are
    // left to the set-once write and the first-event call. One timestamp is shared, so the
    // registration, first start and activation times agree exactly.
    const std::string now = NowText();
    Properties once = Properties::object();
    once["deviceId"] = PlayerState::Get().DeviceId();
    once["channel"] = AppConfig::Channel;
    once["sever"] = "";
    once["registerTime"] = now;
    once["firstGameStartTime"] = now;
    UserSetOnce(once);
    Properties activate = Properties::object();
    activate["deviceActivateTime"] = now;
    TrackFirst("firstInstallation", activate);
    TrackFirst("deviceActivate", activate);
}

// ---- events -----------------------------------------------------------------------

void ThinkingAnalyticsSdk::Track(std::string_view eventName, const Properties& properties) {
    Layer().Track(eventName, properties);
    Flush();
}

void ThinkingAnalyticsSdk::TrackFirst(std::string_view eventName, const Properties& properties,
                                      std::string_view firstCheckId) {
    // With the default empty firstCheckId, the choice of what counts as "first" is left to the
    // SDK.
    Layer().TrackFirst(eventName, properties, firstCheckId);
    Flush();
}

void ThinkingAnalyticsSdk::TrickUpdatableEvent(std::string_view eventName, std::string_view eventId,
                                               const Properties& properties) {
    Layer().TrackUpdatable(eventName, eventId, properties);
    Flush();
}

void ThinkingAnalyticsSdk::TrickOverWritableEvent(std::string_view eventName, std::string_view eventId,
                                                  const Properties& properties) {
    Layer().TrackOverwritable(eventName, eventId, properties);
    Flush();
}

// Not flushed: this only starts a timer, and the elapsed time goes out with the later event of
// that name.
void ThinkingAnalyticsSdk::TimeEvent(std::string_view eventName) { Layer().TimeEvent(eventName); }
void ThinkingAnalyticsSdk::EnableAutoTrack() { Layer().EnableAutoTrack(); }

// ---- super properties ---------------------------------------------------------------

void ThinkingAnalyticsSdk::SetSuperProperties(const Properties& properties) { Layer().SetSuperProperties(properties); }
void ThinkingAnalyticsSdk::UnSetSuperProperties(std::string_view name) { Layer().UnsetSuperProperty(name); }
void ThinkingAnalyticsSdk::ClearSuperProperties() { Layer().ClearSuperProperties(); }
Properties ThinkingAnalyticsSdk::GetSuperProperties() const { return Layer().GetSuperProperties(); }
void ThinkingAnalyticsSdk::SetDynamicSuperProperties(std::function<Properties()> handler) {
    Layer().SetDynamicSuperProperties(std::move(handler));
}

// ---- user properties ----------------------------------------------------------------

void ThinkingAnalyticsSdk::UserSet(const Properties& properties) {
    Layer().UserSet(properties);
    Flush();
}
void ThinkingAnalyticsSdk::UserSetOnce(const Properties& properties) {
    Layer().UserSetOnce(properties);
    Flush();
}
void ThinkingAnalyticsSdk::UserAdd(const Properties& properties) {
    Layer().UserAdd(properties);
    Flush();
}
// Wraps the name in a vector to select the list overload, which also does the flush.
void ThinkingAnalyticsSdk::UserUnset(std::string_view name) { UserUnset(std::vector<std::string>{std::string(name)}); }
void ThinkingAnalyticsSdk::UserUnset(const std::vector<std::string>& names) {
    Layer().UserUnset(names);
    Flush();
}
void ThinkingAnalyticsSdk::UserDelete() {
    Layer().UserDelete();
    Flush();
}
void ThinkingAnalyticsSdk::UserAppend(std::string_view name, const Properties& list) {
    Layer().UserAppend(name, list);
    Flush();
}
void ThinkingAnalyticsSdk::UserUniqAppend(std::string_view name, const Properties& list) {
    Layer().UserUniqAppend(name, list);
    Flush();
}

// Ends the account login in the SDK. It sends no logout event and does not flush; LogOutUserSet
// reports the event.
void ThinkingAnalyticsSdk::Logout() { Layer().Logout(); }
void ThinkingAnalyticsSdk::Flush() { Layer().Flush(); }
std::string ThinkingAnalyticsSdk::GetDeviceId() const { return Layer().GetDeviceId(); }
std::string ThinkingAnalyticsSdk::GetLocalRegion() const { return Layer().GetLocalRegion(); }
std::string ThinkingAnalyticsSdk::GetDistinctId() const { return Layer().GetDistinctId(); }

// ---- composed updates ---------------------------------------------------------------

void ThinkingAnalyticsSdk::AdClickUserSet() {
    // One timestamp serves both properties, so they are equal after the first click. Later clicks
    // move only lastAdClickTime, because firstAdClickTime is written set-once.
    const std::string now = NowText();
    Properties once = Properties::object();
    once["firstAdClickTime"] = now;
    UserSetOnce(once);
    Properties last = Properties::object();
    last["lastAdClickTime"] = now;
    UserSet(last);
}

void ThinkingAnalyticsSdk::ExtremeHandlingStartUserSetOnce() {
    Properties once = Properties::object();
    // Records the level at the first call; the set-once write keeps later calls from replacing it.
    once["extremeHandlingStart"] = PlayerState::Get().AnalyticsSnapshot().levelNum;
    UserSetOnce(once);
}

void ThinkingAnalyticsSdk::LoginUserSet() {
    const PlayerAnalyticsSnapshot player = PlayerState::Get().AnalyticsSnapshot();
    Properties login = Properties::object();
    login["loginDays"] = player.dayCount;
    // True only while the launch counter stands at exactly 1.
    login["firstLogin"] = player.launchGameNum == 1;
    login["accountId"] = player.userId;
    Track("login", login);
    Properties last = Properties::object();
    last["lastLoginTime"] = NowText();
    UserSet(last);
    // Refreshes the rest of the profile from a snapshot of its own, after the login event has gone
    // out.
    LogInOrOutUserSet();
}

void ThinkingAnalyticsSdk::LogOutUserSet() {
    const PlayerAnalyticsSnapshot player = PlayerState::Get().AnalyticsSnapshot();
    const ReportModel* report = ModelOf<ReportModel>();
    Properties logout = Properties::object();
    logout["watchAdToday"] = report ? report->watchAdToday.Value() : 0;
    // Reports the free-coin claims left today, not those used: a limit of 5 with 2 received gives
    // 3.
    logout["free_coins_times"] = GlobalConfigFunc::instance().GetFreeCoinLimit() - player.freeCoinTodayReceiveCount;
    Track(TAEventStr::logout, logout);
    // Tracking the logout event uses up its timer, so it is started again for the next one. Put
    // before Track, this call would reset the time about to be reported.
    TimeEvent(TAEventStr::logout);
    LogInOrOutUserSet();
}

void ThinkingAnalyticsSdk::LogInOrOutUserSet() {
    // Writes the whole set with plain UserSet, so each login and logout overwrites the previous
    // values.
    const PlayerAnalyticsSnapshot p = PlayerState::Get().AnalyticsSnapshot();
    const ReportModel* report = ModelOf<ReportModel>();
    const RevenueModel* revenue = ModelOf<RevenueModel>();
    // Takes a pointer to member so that one null check covers the four revenue fields. Without a
    // RevenueModel it yields the text "0", which keeps these properties strings in both cases.
    auto text = [&](const Tavol::Framework::StoredStringProperty RevenueModel::* field) {
        return revenue ? (revenue->*field).Value() : std::string("0");
    };
    Properties set = Properties::object();
    set["plan"] = p.reportPlan;
    set["groupIndex"] = p.playerGroup;
    set["version"] = AppConfig::ClientVersion;
    set["continuousLogin"] = p.loginNaturalDay;
    set["loginDay"] = p.dayCount;
    set["progress"] = p.levelNum;
    set["progressSum"] = p.totalPlayCount;
    set["goldSum"] = p.coins;
    set["propBox"] = p.toolboxes;
    set["propHammer"] = p.hammers;
    set["propHole"] = p.holes;
    set["propHealth"] = p.hearts;
    // Without a ReportModel the counters are sent as 0 and the other properties still go out.
    set["watchVideo"] = report ? report->rewardAdLifeTimeCount.Value() : 0;
    set["watchInsert"] = report ? report->interstitialAdLifeTimeCount.Value() : 0;
    set["adRevenue"] = text(&RevenueModel::LifeTimeRevenue);
    set["rewardAdRevenue"] = text(&RevenueModel::LifeTimeRewardRevenue);
    set["interAdRevenue"] = text(&RevenueModel::LifeTimeInterstitialRevenue);
    set["bannerAdRevenue"] = text(&RevenueModel::LifeTimeBannerRevenue);
    set["extremeHandlingTimesSum"] = p.extremeHandlingTimesSum;
    set["extremeHandlingLevelWinSum"] = p.extremeHandlingLevelWinSum;
    set["extremeHandlingFailSum"] = p.extremeHandlingFailSum;
    set["trucklevel"] = p.truckCompleteSteps;
    set["screwdriver"] = p.wrenchTokens;
    UserSet(set);
}

// Runs as the handler that Init registers, so it should stay cheap. The keys differ in places from
// those in LogInOrOutUserSet, for example truckLevel here and trucklevel there, and are separate
// names to the analytics side.
Properties DynamicProp::GetDynamicSuperProperties() {
    const PlayerAnalyticsSnapshot p = PlayerState::Get().AnalyticsSnapshot();
    const RevenueModel* revenue = ModelOf<RevenueModel>();
    Properties props = Properties::object();
    props["deviceId"] = p.deviceId;
    props["version"] = AppConfig::ClientVersion;
    props["plan"] = p.reportPlan;
    props["groupIndex"] = p.playerGroup;
    props["channel"] = AppConfig::Channel;
    props["severId"] = "";
    props["progress"] = p.levelNum;
    // A missing model goes through the same formatter as 0.0, so paymentTotal keeps one format.
    props["paymentTotal"] = RevenueModel::AmountText(revenue ? static_cast<double>(revenue->RechargeMoney.Value()) : 0.0);
    props["goldSum"] = p.coins;
    props["propBox"] = p.toolboxes;
    props["propHammer"] = p.hammers;
    props["propHole"] = p.holes;
    // Unlimited hearts are reported as 99 whatever the stored count: with 3 hearts left, the event
    // carries 99, while the user property propHealth carries 3.
    props["propHealth"] = p.noLimitHeart ? 99 : p.hearts;
    props["truckLevel"] = p.truckCompleteSteps;
    props["wrenchTokenCount"] = p.wrenchTokens;
    props["loginDays"] = p.dayCount;
    props["returnUser"] = p.isReturnUser;
    props["todayPassLevelCount"] = p.todayGameVictoryCount;
    props["todayLoginCount"] = p.todayLoginCount;
    props["truckStepMax"] = p.truckStepMax;
    // Without a ConfigModel the version properties are left out altogether, not sent empty.
    if (const ConfigModel* config = ModelOf<ConfigModel>()) {
        // The version of the copy the game uses, which is the built-in one
        // whenever the version rule keeps a recorded download out.
        const VersionMap& versions = config->Version.brameloConfigs;
        // Filled in table order, so index i means the same file in files, inUse and
        // kConfigVersionProperties. The loop below depends on that.
        std::vector<std::string> files;
        for (const auto& [property, file] : kConfigVersionProperties) files.emplace_back(file);
        const std::vector<std::optional<std::string>> inUse = ConfigUtillity::VersionsInUse(files);
        for (size_t i = 0; i < files.size(); ++i) {
            // A file with no recorded version gets no property, even if inUse has one. Otherwise
            // the version in use wins: recorded "7" with "5" in use sends "5", and recorded "7"
            // with nothing in use sends "7".
            if (const std::string* recorded = versions.Find(files[i]))
                props[std::string(kConfigVersionProperties[i].first)] = inUse[i] ? *inUse[i] : *recorded;
        }
    }
    return props;
}

}  // namespace Tavol::Common
