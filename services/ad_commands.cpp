/*
 * Decides whether ads may show, asks AdSdk to show them and counts them once it calls back. The
 * show commands hand AdSdk a callback that sends the matching success command, which raises the
 * counters in ReportModel. The queries combine cooling time, unlock level and the player's
 * AdState, and the gate they share can also record an unlock.
 */
#include "services/ad_commands.h"

#include "config/config_model.h"
#include "framework/time_utility.h"
#include "services/ad_sdk.h"
#include "services/af_report_commands.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/report_model.h"

namespace Tavol::Common {

namespace {

int64_t Now() { return Tavol::Framework::TimeUtility{}.GetCurTimeNum(); }

void AddOne(Tavol::Framework::StoredBindableIntProperty& counter) { counter.Value(counter.Value() + 1); }

// Shut until the player first plays past the feature's unlock level; from
// then on open for good, whatever the table later says.
bool FeatureGateOpen(cfg::UnlockType type) {
    IPlayerStateSource& player = PlayerState::Get();
    // A negative stored level means the gate has not opened yet. With a table level of 5, a player
    // on level 5 is refused (5 >= 5); on level 6 the gate opens and 6 is stored.
    if (player.GetFunUnlockLevel(type) < 0) {
        const int levelNum = player.LevelNum();
        if (player.TableUnlockLevel(type) >= levelNum) return false;
        player.SetFunUnlock(type, levelNum);
    }
    return true;
}

}  // namespace

void ShowRewardAdCommand::HandleModelData() {
    IPlayerStateSource& player = PlayerState::Get();
    // The reward is granted at once without an ad, so no success command is sent and no counter
    // moves.
    if (player.CanIgnoreRewardAd()) {
        if (RewardCall) RewardCall();
        return;
    }
    const int64_t start = Now();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    const ENUM_AD_LOCATION location = adLocation;
    auto reward = RewardCall;
    // The ad may finish after this command is gone, so the callback holds copies and never
    // captures this.
    auto onReward = [architecture, start, location, reward] {
        if (architecture) architecture->SendCommand(RewardAdPlaySuccessCommand(Now() - start, location));
        if (reward) reward();
    };
    // False means no ad could be shown: the player gets a tip, and this command grants no reward.
    if (!AdSdk::Instance()->ShowAd(ShowAdData(ENUM_AD_TYPE::Reward, location, {}, onReward, true))) {
        player.ShowTip(kNoAdsTip);
    }
}

void RewardAdPlaySuccessCommand::HandleModelData() {
    // Without a ReportModel only the counters are skipped; the event and the follow-up command are
    // still sent.
    if (ReportModel* report = GetModel<ReportModel>()) {
        AddOne(report->watchAdToday);
        AddOne(report->watchRewardAdToday);
        AddOne(report->rewardAdLifeTimeCount);
    }
    Platform::Instance()->OnReportEvent(ReportEvent::RewardAdInterval, ReportKey::value, std::to_string(playTime), "",
                                        "", "", true);
    SendCommand(AFRewardReportCommand());
}

void ShowInterstitialAdCommand::HandleModelData() {
    if (!SendQuery(CheckPlayInterstitialAds())) return;
    const int64_t start = Now();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    const ENUM_AD_LOCATION location = adLocation;
    auto onClose = [architecture, start, location] {
        if (architecture) architecture->SendCommand(InterstitialAdPlaySuccessCommand(Now() - start, location));
    };
    AdSdk::Instance()->ShowAd(ShowAdData(ENUM_AD_TYPE::Interstitial, location, onClose, {}, true));
    if (EndCall) EndCall();
}

void InterstitialAdPlaySuccessCommand::HandleModelData() {
    if (ReportModel* report = GetModel<ReportModel>()) {
        // Reward ads raise this counter too, so it covers both kinds, while the next two count
        // interstitials alone.
        AddOne(report->watchAdToday);
        AddOne(report->watchInterstitialAdToday);
        AddOne(report->interstitialAdLifeTimeCount);
    }
}

// The answer is passed on either way, so AdSdk also hears when banners are not allowed.
void RefreshBannerShowCommand::HandleModelData() { AdSdk::Instance()->RefreshBanner(SendQuery(CheckPlayBannerAds())); }

void TryShowInterWhenBackGameCommand::HandleModelData() {
    const ConfigModel* config = GetModel<ConfigModel>();
    const double threshold =
        config ? config->AdsConfig.bringToFrontThreshold : AppConfig::AdsConfigDefault.bringToFrontThreshold;
    // The comparison is strict: with a threshold of 30, a time of 30 shows nothing and 30.5 goes
    // on. The command sent then applies its own checks.
    if (mTime > threshold) SendCommand(ShowInterstitialAdCommand(ENUM_AD_LOCATION::InterBack));
}

bool CheckPlayBannerAds::OnDo() { return FeatureGateOpen(cfg::UnlockType::BANNER) && PlayerState::Get().AdState(); }

bool CheckPlayInterstitialAds::OnDo() {
    const bool cooled = AdSdk::Instance()->IsAdEndOfCooling(ENUM_AD_TYPE::Interstitial);
    // Evaluated on its own line so that the gate can open and be recorded even while the ad is
    // cooling; inside the && below, a false cooled would skip it.
    const bool unlocked = FeatureGateOpen(cfg::UnlockType::INTERSTITIAL_AD);
    return cooled && unlocked && PlayerState::Get().AdState();
}

// AdState() is true while ads are still on, hence the negation.
bool IsBuyRemoveAdQuery::OnDo() { return !PlayerState::Get().AdState(); }

}  // namespace Tavol::Common
