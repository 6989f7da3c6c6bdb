#pragma once
// Bookings of ad revenue and purchases into RevenueModel, and the two queries
// about the player's first day and login data. Amounts are added in the
// invariant text form (RevenueModel::AddToAmount); the first-day sums change
// only while CheckFirstDayQuery holds when the command runs.
//
// Frame loop only.
#include <string>

#include "framework/architecture.h"

namespace Tavol::Common {

// True while less than a day (86400 s) has passed since the first start. The
// first start is a stored float of whole seconds, so the difference is taken
// in single precision.
class CheckFirstDayQuery final : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// The JSON of the login's LoginUserData: item counts, the level, and the ad
// and purchase statistics as texts.
class GetUserLoginInfoQuery final : public Tavol::Framework::AbstractQuery<std::string> {
protected:
    std::string OnDo() override;
};

// Every paid ad impression: on the first day, FirstDayRevenue += revenue.
class TryReportRevenueToAfCommand final : public Tavol::Framework::AbstractCommand {
public:
    explicit TryReportRevenueToAfCommand(double revenue) : mRevenue(revenue) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    double mRevenue;
};

// Interstitial revenue: on the first day, FirstDayInterstitialRevenue += revenue.
class AddFirstInterstitialRevenueCommand final : public Tavol::Framework::AbstractCommand {
public:
    explicit AddFirstInterstitialRevenueCommand(double revenue) : mRevenue(revenue) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    double mRevenue;
};

// Banner revenue: ReportBannerAdRevenue and LifeTimeBannerRevenue += addNum.
class AddReportBannerRevenueCommand final : public Tavol::Framework::AbstractCommand {
public:
    double addNum = 0.0;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// The banner revenue gathered so far has travelled with an ad-show event.
class ClearReportBannerRevenueCommand final : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

// One delivered purchase of AddMoney: the payment times and total of the
// player's analytics profile, and RechargeMoney += AddMoney.
class AddShopBuyMoney final : public Tavol::Framework::AbstractCommand {
public:
    float AddMoney = 0.0f;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

}  // namespace Tavol::Common
