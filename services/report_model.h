#pragma once
// ReportModel keeps the counters the attribution milestones and the daily ad
// limits are built on: ads watched today and ever, the remove-ads prompts of
// today, and the props and victory doublings obtained through an ad. Every
// counter is a stored bindable int written through on each change.
//
// The keys are part of the saved data and stay as they were first shipped:
// six carry the user model's prefix, and the extra-hole counter lives under
// the key named after the remove-ads prompt count.
//
// Frame loop only.
#include <string_view>

#include "framework/architecture.h"
#include "framework/stored_property.h"

namespace Tavol::Common {

class ReportModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr std::string_view WATCH_AD_TODAY = "UserModel.watchAdToday";
    static constexpr std::string_view WATCH_REWARD_AD_TODAY = "UserModel.watchRewardAdToday";
    static constexpr std::string_view WATCH_INTERSTITIAL_AD_TODAY = "UserModel.watchInterstitialAdToday";
    static constexpr std::string_view REWARD_AD_COUNT = "UserModel.rewardAdLifeTimeCount";
    static constexpr std::string_view INTERSTITIAL_AD_COUNT = "UserModel.interstitialAdLifeTimeCount";
    static constexpr std::string_view REMOVE_AD_PANEL_POP_COUNT_TODAY = "UserModel.removeAdPanelPopCountToday";
    static constexpr std::string_view REWARD_GAME_VICTORY_MULTI = "ReportModel.rewardGameVictoryMulti";
    static constexpr std::string_view REWARD_USE_HAMMER = "ReportModel.rewardUseHammer";
    static constexpr std::string_view REWARD_USE_TOOLBOX = "ReportModel.rewardUseToolBox";
    static constexpr std::string_view REMOVE_AD_PANEL_POP_COUNT = "ReportModel.removeAdPanelPopCount";

    // The day rollover: today's ad counters and remove-ads prompts back to 0.
    // The lifetime and use counters are never reset.
    void ResetDataWhenNewDay();

    Tavol::Framework::StoredBindableIntProperty watchAdToday{std::string(WATCH_AD_TODAY), 0};
    Tavol::Framework::StoredBindableIntProperty watchRewardAdToday{std::string(WATCH_REWARD_AD_TODAY), 0};
    Tavol::Framework::StoredBindableIntProperty watchInterstitialAdToday{std::string(WATCH_INTERSTITIAL_AD_TODAY), 0};
    Tavol::Framework::StoredBindableIntProperty rewardAdLifeTimeCount{std::string(REWARD_AD_COUNT), 0};
    Tavol::Framework::StoredBindableIntProperty interstitialAdLifeTimeCount{std::string(INTERSTITIAL_AD_COUNT), 0};
    Tavol::Framework::StoredBindableIntProperty removeAdPanelPopCountToday{
        std::string(REMOVE_AD_PANEL_POP_COUNT_TODAY), 0};
    Tavol::Framework::StoredBindableIntProperty rewardGameVictoryMulti{std::string(REWARD_GAME_VICTORY_MULTI), 0};
    Tavol::Framework::StoredBindableIntProperty rewardUseHammer{std::string(REWARD_USE_HAMMER), 0};
    Tavol::Framework::StoredBindableIntProperty rewardUseToolBox{std::string(REWARD_USE_TOOLBOX), 0};
    // Extra-hole uses, under the historical key.
    Tavol::Framework::StoredBindableIntProperty rewardUseHole{std::string(REMOVE_AD_PANEL_POP_COUNT), 0};

protected:
    void OnInit() override {}
};

}  // namespace Tavol::Common
