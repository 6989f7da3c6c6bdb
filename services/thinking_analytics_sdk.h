#pragma once
// ThinkingAnalyticsSdk wraps the product-analytics SDK for this game: it
// starts the SDK for the game's project, logs the player in under the device
// id, attaches the fixed and the dynamic super properties to every event,
// sends the first-launch events and keeps the player's user properties
// (login, logout, ad clicks, payments, progress). Every track and every user
// property write is flushed at once.
//
// A scene singleton without state of its own: the model values come from the
// player-state source (player_state_source.h) and the models of this layer
// through the architecture Platform was given. Frame-loop only.
#include <string>
#include <string_view>
#include <vector>

#include "framework/scene_singleton.h"
#include "services/platform.h"
#include "services/sdk/product_analytics_sdk.h"

namespace Tavol::Common {

struct TAEventStr {
    static constexpr std::string_view logout = "logout";
};

// The dynamic super properties, computed afresh for every event.
class DynamicProp {
public:
    static Sdk::Properties GetDynamicSuperProperties();
};

class ThinkingAnalyticsSdk final : public Tavol::Framework::SceneSingleton<ThinkingAnalyticsSdk> {
public:
    // The analytics project and its receiver (settings of the build).
    static constexpr std::string_view AppId = SdkSettings::ProductAnalyticsAppId;
    static constexpr std::string_view ServerUrl = SdkSettings::ProductAnalyticsServerUrl;

    // --- Start-up
    void Init();
    void Login(std::string_view accountId);
    void UserFirstLaunch();

    // --- Events
    void Track(std::string_view eventName, const Sdk::Properties& properties);
    void TrackFirst(std::string_view eventName, const Sdk::Properties& properties, std::string_view firstCheckId = {});
    void TrickUpdatableEvent(std::string_view eventName, std::string_view eventId, const Sdk::Properties& properties);
    void TrickOverWritableEvent(std::string_view eventName, std::string_view eventId,
                                const Sdk::Properties& properties);
    void TimeEvent(std::string_view eventName);
    void EnableAutoTrack();

    // --- Super properties
    void SetSuperProperties(const Sdk::Properties& properties);
    void UnSetSuperProperties(std::string_view name);
    void ClearSuperProperties();
    Sdk::Properties GetSuperProperties() const;
    void SetDynamicSuperProperties(std::function<Sdk::Properties()> handler);

    // --- User properties (each flushed)
    void UserSet(const Sdk::Properties& properties);
    void UserSetOnce(const Sdk::Properties& properties);
    void UserAdd(const Sdk::Properties& properties);
    void UserUnset(std::string_view name);
    void UserUnset(const std::vector<std::string>& names);
    void UserDelete();
    void UserAppend(std::string_view name, const Sdk::Properties& list);
    void UserUniqAppend(std::string_view name, const Sdk::Properties& list);

    // --- Pass-through
    void Logout();
    void Flush();
    std::string GetDeviceId() const;
    std::string GetLocalRegion() const;
    std::string GetDistinctId() const;

    // --- Composed user-property updates
    void LoginUserSet();
    void LogOutUserSet();
    void LogInOrOutUserSet();
    void AdClickUserSet();
    void ExtremeHandlingStartUserSetOnce();

    // The device's local date and time in the SDK's date-time text
    // ("yyyy-MM-dd HH:mm:ss.SSS").
    static std::string NowText();
};

}  // namespace Tavol::Common
