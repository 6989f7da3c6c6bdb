/*
 * Plays the ad SDK with placeholder ads, running its steps as DesktopScheduler tasks and telling
 * the listener through Notify. LoadAd puts a full-screen ad into the ready set, ShowAd takes it
 * out and marks the screen as taken, and Close ends it. A view, when set, decides when the ad
 * closes and whether it was watched; otherwise a timer does. Tasks capture this, so they first
 * check a weak pointer to mAlive and do nothing once it has expired.
 */
#include "services/sdk/desktop_ad_sdk.h"

#include "engine/platform/application.h"
#include "framework/log_utils.h"
#include "services/sdk/desktop_scheduler.h"

namespace Tavol::Sdk {

using Tavol::Framework::LogUtils;

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Banner: return "Banner";
    }
    return "Unknown";
}

void DesktopAdSdk::SetSdkKey(std::string_view) {}

void DesktopAdSdk::SetUserId(std::string_view userId) {
    if (mVerbose) LogUtils::Log("DesktopAdSdk: user id " + std::string(userId));
}

void DesktopAdSdk::Initialize(std::function<void(bool success)> onComplete) {
    if (mInitializing) return;
    mInitializing = true;
    std::weak_ptr<int> alive = mAlive;
    DesktopScheduler::Shared().After(0.0, [this, alive, onComplete = std::move(onComplete)] {
        if (alive.expired()) return;
        mInitialized = true;
        LogUtils::Log("DesktopAdSdk: initialised (placeholder ads)");
        if (onComplete) onComplete(true);
    });
}

bool DesktopAdSdk::IsAdReady(AdFormat format, const std::string& unitId) const {
    if (format == AdFormat::Banner) return true;
    return mReady.contains({format, unitId});
}

void DesktopAdSdk::LoadAd(AdFormat format, const std::string& unitId) {
    if (format == AdFormat::Banner) return;
    const auto key = std::make_pair(format, unitId);
    // A unit that is ready or still loading is left alone, so repeated calls do not start a second
    // load.
    if (mReady.contains(key) || mLoading.contains(key)) return;
    mLoading.insert(key);
    std::weak_ptr<int> alive = mAlive;
    DesktopScheduler::Shared().After(mLoadSeconds, [this, alive, key] {
        if (alive.expired()) return;
        // Cleared before the outcome is told, so a listener that calls LoadAd again on a failure
        // starts a new load and is not turned away as still loading.
        mLoading.erase(key);
        if (mFailLoads) {
            const AdErrorInfo error{"NO_FILL", "the desktop ads are set to fail"};
            Notify([&](IAdSdkListener& l) { l.OnAdLoadFailed(key.first, key.second, error); });
            return;
        }
        mReady.insert(key);
        Notify([&](IAdSdkListener& l) { l.OnAdLoaded(key.first, key.second); });
    });
}

void DesktopAdSdk::ShowAd(AdFormat format, const std::string& unitId) {
    std::weak_ptr<int> alive = mAlive;
    const auto key = std::make_pair(format, unitId);
    if (format == AdFormat::Banner || mShowing || !mReady.contains(key)) {
        const AdErrorInfo error{mShowing ? "FULLSCREEN_AD_ALREADY_SHOWING" : "AD_NOT_READY",
                                mShowing ? "another ad is on screen" : "no ad loaded for this unit"};
        DesktopScheduler::Shared().After(0.0, [this, alive, key, error] {
            if (alive.expired()) return;
            Notify([&](IAdSdkListener& l) { l.OnAdDisplayFailed(key.first, key.second, error); });
        });
        return;
    }
    // One show uses up the loaded ad, and the unit needs another LoadAd afterwards. Both changes
    // are made here and not in the task, so a second ShowAd before the task runs is refused.
    mReady.erase(key);
    mShowing = true;
    // The task keeps the view of this moment; a later SetView cannot make it disagree with the
    // choice between view and timer below.
    std::shared_ptr<IDesktopAdView> view = mView;
    DesktopScheduler::Shared().After(0.0, [this, alive, key, view] {
        if (alive.expired()) return;
        Engine::Application::NotifyPause();
        Notify([&](IAdSdkListener& l) { l.OnAdDisplayed(key.first, key.second); });
        if (!view) return;
        view->ShowFullScreen(key.first, mPlaceholderSeconds, [this, alive, key](bool watched) {
            if (!alive.expired()) Close(key.first, key.second, watched);
        });
    });
    // With a view, its callback calls Close, and the timer must not close the ad under it.
    if (view) return;
    DesktopScheduler::Shared().After(mPlaceholderSeconds, [this, alive, key] {
        if (!alive.expired()) Close(key.first, key.second, true);
    });
}

void DesktopAdSdk::Close(AdFormat format, const std::string& unitId, bool watched) {
    if (!mShowing) return;
    // Cleared before the events go out, so a listener can show the next loaded ad from within
    // them.
    mShowing = false;
    Engine::Application::NotifyResume();
    // The reward is told before the ad is hidden; a rewarded ad closed early gets only the hidden
    // event.
    if (format == AdFormat::Rewarded && watched)
        Notify([&](IAdSdkListener& l) { l.OnAdReceivedReward(format, unitId); });
    Notify([&](IAdSdkListener& l) { l.OnAdHidden(format, unitId); });
}

void DesktopAdSdk::SetView(std::shared_ptr<IDesktopAdView> view) {
    mView = std::move(view);
    // A view set later takes over the banner state already in force.
    if (mView) mView->SetBannerVisible(mBannerVisible);
}

void DesktopAdSdk::CreateBanner(const std::string& unitId) {
    if (mBannerCreated) return;
    mBannerCreated = true;
    std::weak_ptr<int> alive = mAlive;
    DesktopScheduler::Shared().After(0.0, [this, alive, unitId] {
        if (alive.expired()) return;
        Notify([&](IAdSdkListener& l) { l.OnAdLoaded(AdFormat::Banner, unitId); });
    });
}

void DesktopAdSdk::ShowBanner(const std::string&) {
    // Showing before CreateBanner leaves the banner hidden, and creating it later does not bring
    // it up; ShowBanner has to be called again.
    mBannerVisible = mBannerCreated;
    if (mView) mView->SetBannerVisible(mBannerVisible);
}

void DesktopAdSdk::HideBanner(const std::string&) {
    mBannerVisible = false;
    if (mView) mView->SetBannerVisible(false);
}

}  // namespace Tavol::Sdk
