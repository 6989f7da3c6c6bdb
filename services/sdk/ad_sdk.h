#pragma once
// The ad-mediation SDK as the game's ad adapter uses it: key, user id and
// verbose switch, initialisation with a completion, per ad unit ready / load /
// show for rewarded ads and interstitials, one bottom-centre banner with
// auto-refresh, and the SDK's events. The events reach the listener on the
// frame loop (the SDK's own main-thread dispatcher); the initialisation
// completion does too. A listener is held weakly: one that is gone gets
// nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Tavol::Sdk {

enum class AdFormat { Rewarded, Interstitial, Banner };
std::string_view AdFormatName(AdFormat format);

struct AdErrorInfo {
    std::string codeName;  // the SDK's error-code name
    std::string message;
};

// One paid impression. revenue is -1 when the SDK has no figure.
struct AdImpressionInfo {
    std::string networkName;
    double revenue = -1.0;
    std::string revenuePrecision;
    std::string adUnitIdentifier;
    std::string adFormat;
};

class IAdSdkListener {
public:
    virtual ~IAdSdkListener() = default;
    virtual void OnAdLoaded(AdFormat format, const std::string& unitId) {}
    virtual void OnAdLoadFailed(AdFormat format, const std::string& unitId, const AdErrorInfo& error) {}
    virtual void OnAdDisplayed(AdFormat format, const std::string& unitId) {}
    virtual void OnAdDisplayFailed(AdFormat format, const std::string& unitId, const AdErrorInfo& error) {}
    virtual void OnAdHidden(AdFormat format, const std::string& unitId) {}
    virtual void OnAdClicked(AdFormat format, const std::string& unitId) {}
    virtual void OnAdRevenuePaid(AdFormat format, const std::string& unitId, const AdImpressionInfo& impression) {}
    // Rewarded ads: the player earned the reward.
    virtual void OnAdReceivedReward(AdFormat format, const std::string& unitId) {}
    // Banner only.
    virtual void OnAdExpanded(AdFormat format, const std::string& unitId) {}
    virtual void OnAdCollapsed(AdFormat format, const std::string& unitId) {}
};

class IAdSdk {
public:
    virtual ~IAdSdk() = default;

    // --- Start
    virtual void SetSdkKey(std::string_view key) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetVerboseLogging(bool on) = 0;
    virtual void SetListener(std::weak_ptr<IAdSdkListener> listener) = 0;
    // The completion runs once, with whether the SDK came up.
    virtual void Initialize(std::function<void(bool success)> onComplete) = 0;
    virtual bool IsInitialized() const = 0;
    // The player is in the region whose privacy rules need a consent form.
    virtual bool IsConsentFormRegion() const = 0;
    // Shows the consent flow again to a player who has answered it before; the
    // completion gets 0 and "" on success, else the SDK's error code and
    // message. An SDK without one completes at once.
    virtual void ShowConsentFlowAgain(std::function<void(int errorCode, const std::string& message)> onComplete) {
        if (onComplete) onComplete(0, "");
    }

    // --- Full-screen ads (rewarded and interstitial)
    virtual bool IsAdReady(AdFormat format, const std::string& unitId) const = 0;
    virtual void LoadAd(AdFormat format, const std::string& unitId) = 0;
    virtual void ShowAd(AdFormat format, const std::string& unitId) = 0;

    // --- The banner
    virtual void CreateBanner(const std::string& unitId) = 0;  // at the bottom centre
    virtual void StartBannerAutoRefresh(const std::string& unitId) = 0;
    virtual void StopBannerAutoRefresh(const std::string& unitId) = 0;
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;
};

}  // namespace Tavol::Sdk
