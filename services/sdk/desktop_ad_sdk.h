#pragma once
// The desktop stand-in for the ad-mediation SDK. It fills unless set to fail:
// a load answers after its load time (the next frame by default). Showing a rewarded ad or an interstitial
// puts up a placeholder for PlaceholderSeconds: the application pauses on the
// next frame (as when a real ad's screen covers the game), then resumes, and
// the outcome follows (the reward for a rewarded ad, then hidden). One
// full-screen ad at a time; showing a unit that is not ready fails. Revenue is
// never reported: a desktop impression earns nothing.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "services/sdk/ad_sdk.h"

namespace Tavol::Sdk {

// What puts the desktop ads on screen (the UI installs one, see
// ui/desktop_ad_view.h). Without a view an ad is the timed placeholder above.
class IDesktopAdView {
public:
    virtual ~IDesktopAdView() = default;
    // A full-screen ad counting down `seconds`; `closed(watched)` runs once,
    // when the player closes it (watched: the countdown had run out).
    virtual void ShowFullScreen(AdFormat format, double seconds, std::function<void(bool watched)> closed) = 0;
    virtual void SetBannerVisible(bool visible) = 0;
};

class DesktopAdSdk final : public IAdSdk {
public:
    static constexpr double kDefaultPlaceholderSeconds = 3.0;

    void SetPlaceholderSeconds(double seconds) { mPlaceholderSeconds = seconds; }
    // With a view, a full-screen ad stays up until the player closes it; a
    // rewarded ad closed before its countdown ran out earns nothing. The
    // banner strip follows ShowBanner and HideBanner.
    void SetView(std::shared_ptr<IDesktopAdView> view);
    // How long a load takes (0: the next frame).
    void SetLoadSeconds(double seconds) { mLoadSeconds = seconds < 0.0 ? 0.0 : seconds; }
    // While on, every full-screen load answers failed ("NO_FILL") instead.
    void SetFailLoads(bool fail) { mFailLoads = fail; }
    bool IsShowing() const { return mShowing; }
    bool IsBannerVisible() const { return mBannerVisible; }

    void SetSdkKey(std::string_view key) override;
    void SetUserId(std::string_view userId) override;
    void SetVerboseLogging(bool on) override { mVerbose = on; }
    void SetListener(std::weak_ptr<IAdSdkListener> listener) override { mListener = std::move(listener); }
    void Initialize(std::function<void(bool success)> onComplete) override;
    bool IsInitialized() const override { return mInitialized; }
    bool IsConsentFormRegion() const override { return false; }

    bool IsAdReady(AdFormat format, const std::string& unitId) const override;
    void LoadAd(AdFormat format, const std::string& unitId) override;
    void ShowAd(AdFormat format, const std::string& unitId) override;

    void CreateBanner(const std::string& unitId) override;
    void StartBannerAutoRefresh(const std::string& unitId) override {}
    void StopBannerAutoRefresh(const std::string& unitId) override {}
    void ShowBanner(const std::string& unitId) override;
    void HideBanner(const std::string& unitId) override;

private:
    template <typename F>
    void Notify(F&& call) {
        if (auto listener = mListener.lock()) call(*listener);
    }

    void Close(AdFormat format, const std::string& unitId, bool watched);

    std::weak_ptr<IAdSdkListener> mListener;
    std::shared_ptr<IDesktopAdView> mView;
    double mPlaceholderSeconds = kDefaultPlaceholderSeconds;
    double mLoadSeconds = 0.0;
    bool mFailLoads = false;
    bool mVerbose = false;
    bool mInitialized = false;
    bool mInitializing = false;
    bool mShowing = false;
    bool mBannerCreated = false;
    bool mBannerVisible = false;
    std::set<std::pair<AdFormat, std::string>> mReady;
    std::set<std::pair<AdFormat, std::string>> mLoading;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);  // delayed steps check it
};

}  // namespace Tavol::Sdk
