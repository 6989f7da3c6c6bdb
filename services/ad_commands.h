#pragma once
// How panels and the game flow ask for ads: two show commands with a
// placement (a rewarded ad with a reward action, an interstitial), the gates
// that say whether the banner and interstitials may show at all, the banner
// refresh after ad removal, and the interstitial on a return after a long
// absence. The show commands count watched ads in the report model and report
// how long an ad took; a missing rewarded ad is answered with a tip.
//
// Frame-loop only. The player's unlock levels, level number, ad-free setting,
// debug switch and tip panel are reached through PlayerState.
#include <cstdint>
#include <functional>

#include "framework/architecture.h"
#include "services/ad_sdk_def.h"

namespace Tavol::Common {

class ShowRewardAdCommand final : public Tavol::Framework::AbstractCommand {
public:
    static constexpr std::string_view kNoAdsTip = "No ads ready !";

    ShowRewardAdCommand(ENUM_AD_LOCATION adLocation, std::function<void()> rewardCall, int flag = 0)
        : adLocation(adLocation), RewardCall(std::move(rewardCall)), mFlag(flag) {}

    ENUM_AD_LOCATION adLocation;
    std::function<void()> RewardCall;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    int mFlag;  // kept for the callers' signature; nothing reads it
};

class RewardAdPlaySuccessCommand final : public Tavol::Framework::AbstractCommand {
public:
    RewardAdPlaySuccessCommand(int64_t playTime, ENUM_AD_LOCATION adLocation)
        : playTime(playTime), adLocation(adLocation) {}

    int64_t playTime;
    ENUM_AD_LOCATION adLocation;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class ShowInterstitialAdCommand final : public Tavol::Framework::AbstractCommand {
public:
    explicit ShowInterstitialAdCommand(ENUM_AD_LOCATION adLocation, std::function<void()> endCall = {})
        : adLocation(adLocation), EndCall(std::move(endCall)) {}

    ENUM_AD_LOCATION adLocation;
    std::function<void()> EndCall;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class InterstitialAdPlaySuccessCommand final : public Tavol::Framework::AbstractCommand {
public:
    InterstitialAdPlaySuccessCommand(int64_t intervalTime, ENUM_AD_LOCATION adLocation)
        : intervalTime(intervalTime), adLocation(adLocation) {}

    int64_t intervalTime;
    ENUM_AD_LOCATION adLocation;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class RefreshBannerShowCommand final : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// The seconds the app spent in the background.
class TryShowInterWhenBackGameCommand final : public Tavol::Framework::AbstractCommand {
public:
    explicit TryShowInterWhenBackGameCommand(double seconds) : mTime(seconds) {}

    double mTime;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class CheckPlayBannerAds final : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class CheckPlayInterstitialAds final : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class IsBuyRemoveAdQuery final : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

}  // namespace Tavol::Common
