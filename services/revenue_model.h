#pragma once
// RevenueModel keeps what the player has paid and what the ads have earned on
// this device: whether a purchase was ever delivered, the sum paid, and the ad
// revenue sums (ever, per ad kind, on the first day, and the banner revenue
// gathered since the last ad-show report). The ad sums are doubles kept as
// text in the invariant form ("." decimal mark, no group separators) so that
// a sum reads back the same on every device; AddToAmount does that arithmetic.
//
// Frame loop only.
#include <string_view>

#include "framework/architecture.h"
#include "framework/property.h"
#include "framework/stored_property.h"

namespace Tavol::Common {

class RevenueModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr std::string_view IS_FIRST_PAY = "RevenueModel.IsFirstPay";
    static constexpr std::string_view RECHARGE_MONEY = "RevenueModel.RechargeMoney";
    static constexpr std::string_view REPORT_BANNER_AD_REVENUE = "RevenueModel.ReportBannerAdRevenue";
    static constexpr std::string_view LIFE_TIME_REVENUE = "RevenueModel.LifeTimeRevenue";
    static constexpr std::string_view LIFE_TIME_INTERSTITIAL_REVENUE = "RevenueModel.LifeTimeInterstitialRevenue";
    static constexpr std::string_view LIFE_TIME_REWARD_REVENUE = "RevenueModel.LifeTimeRewardRevenue";
    static constexpr std::string_view LIFE_TIME_BANNER_REVENUE = "RevenueModel.LifeTimeBannerRevenue";
    static constexpr std::string_view FIRST_DAY_REVENUE = "RevenueModel.FirstDayRevenue";
    static constexpr std::string_view FIRST_DAY_INTERSTITIAL_REVENUE = "RevenueModel.FirstDayInterstitialRevenue";

    // amount := amount + add, parsed and written in the invariant form. A
    // stored text that is no number counts as 0 (logged) rather than losing
    // the addition.
    static void AddToAmount(Tavol::Framework::Property<std::string>& amount, double add);
    // The invariant text of a double ("0.75"), and its reading (0 when the
    // text is not a number).
    static std::string AmountText(double value);
    static double AmountValue(std::string_view text);
    // The double a float amount's shortest text names: 1.99f gives 1.99, not
    // 1.9900000095367432.
    static double AmountOf(float value);

    Tavol::Framework::StoredBooleanProperty IsFirstPay{std::string(IS_FIRST_PAY), true};
    Tavol::Framework::StoredFloatProperty RechargeMoney{std::string(RECHARGE_MONEY), 0.0f};
    Tavol::Framework::StoredStringProperty ReportBannerAdRevenue{std::string(REPORT_BANNER_AD_REVENUE), "0"};
    Tavol::Framework::StoredStringProperty LifeTimeRevenue{std::string(LIFE_TIME_REVENUE), "0"};
    Tavol::Framework::StoredStringProperty LifeTimeInterstitialRevenue{std::string(LIFE_TIME_INTERSTITIAL_REVENUE),
                                                                       "0"};
    Tavol::Framework::StoredStringProperty LifeTimeRewardRevenue{std::string(LIFE_TIME_REWARD_REVENUE), "0"};
    Tavol::Framework::StoredStringProperty LifeTimeBannerRevenue{std::string(LIFE_TIME_BANNER_REVENUE), "0"};
    Tavol::Framework::StoredStringProperty FirstDayRevenue{std::string(FIRST_DAY_REVENUE), "0"};
    Tavol::Framework::StoredStringProperty FirstDayInterstitialRevenue{std::string(FIRST_DAY_INTERSTITIAL_REVENUE),
                                                                       "0"};

protected:
    void OnInit() override {}
};

}  // namespace Tavol::Common
