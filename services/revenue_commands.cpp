/*
 * Books ad revenue and purchases into RevenueModel, and answers two queries from the models and
 * the installed player state. The first-day commands ask CheckFirstDayQuery before they touch the
 * model, while the banner and purchase commands book on any day. A purchase is also passed on to
 * product analytics, after the stored total has been raised.
 */
#include "services/revenue_commands.h"

#include "engine/scene/app.h"
#include "framework/log_utils.h"
#include "framework/system_string_extension.h"
#include "framework/time_utility.h"
#include "services/player_state_source.h"
#include "services/report_model.h"
#include "services/revenue_model.h"
#include "services/thinking_analytics_sdk.h"
#include "services/web_result.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

RevenueModel* Revenue(const Tavol::Framework::IArchitecture* architecture) {
    // A null architecture and an unregistered model both end as null, so a caller has to test the
    // result before booking.
    RevenueModel* model = architecture ? architecture->GetModel<RevenueModel>() : nullptr;
    if (!model) LogUtils::LogWarning("RevenueModel is not registered; the booking is dropped");
    return model;
}

bool IsFirstDay(Tavol::Framework::IArchitecture* architecture) {
    // Without an architecture the answer is false, and nothing is booked as first-day revenue.
    return architecture && architecture->SendQuery(CheckFirstDayQuery());
}

}  // namespace

bool CheckFirstDayQuery::OnDo() {
    const Tavol::Framework::TimeUtility* time =
        GetArchitecture() ? GetArchitecture()->GetUtility<Tavol::Framework::TimeUtility>() : nullptr;
    if (!time) {
        LogUtils::LogWarning("CheckFirstDayQuery: no time utility; not the first day");
        return false;
    }
    // Both operands are floats; between 2^30 and 2^31 neighbouring floats lie 128 apart, so for
    // times in that range the end of the day is only that exact. A difference of 86399 still
    // counts as the first day, 86400 does not.
    const float since = static_cast<float>(time->GetCurTimeNum()) - PlayerState::Get().FirstLaunchTime();
    return since < 86400.0f;
}

std::string GetUserLoginInfoQuery::OnDo() {
    const IPlayerStateSource& player = PlayerState::Get();
    Tavol::Net::LoginUserData data;
    for (const auto& [id, count] : player.AllPropCounts()) data.pack[id] = count;
    data.progress["level"] = player.LevelNum();
    const ReportModel* report = GetArchitecture() ? GetArchitecture()->GetModel<ReportModel>() : nullptr;
    const RevenueModel* revenue = GetArchitecture() ? GetArchitecture()->GetModel<RevenueModel>() : nullptr;
    data.stats["ad_interstitial"] = std::to_string(report ? report->interstitialAdLifeTimeCount.Value() : 0);
    data.stats["ad_reward"] = std::to_string(report ? report->rewardAdLifeTimeCount.Value() : 0);
    // This sum is stored as text already and goes in unchanged, whereas the float RechargeMoney
    // needs ToText.
    data.stats["ad_revenue"] = revenue ? revenue->LifeTimeRevenue.Value() : std::string("0");
    data.stats["iap_revenue"] = Tavol::Framework::ToText(revenue ? revenue->RechargeMoney.Value() : 0.0f);
    return Tavol::Framework::JsonUtils::ToJson(data);
}

void TryReportRevenueToAfCommand::HandleModelData() {
    if (!IsFirstDay(GetArchitecture())) return;
    if (RevenueModel* model = Revenue(GetArchitecture())) RevenueModel::AddToAmount(model->FirstDayRevenue, mRevenue);
}

void AddFirstInterstitialRevenueCommand::HandleModelData() {
    if (!IsFirstDay(GetArchitecture())) return;
    if (RevenueModel* model = Revenue(GetArchitecture()))
        RevenueModel::AddToAmount(model->FirstDayInterstitialRevenue, mRevenue);
}

void AddReportBannerRevenueCommand::HandleModelData() {
    RevenueModel* model = Revenue(GetArchitecture());
    if (!model) return;
    RevenueModel::AddToAmount(model->ReportBannerAdRevenue, addNum);
    RevenueModel::AddToAmount(model->LifeTimeBannerRevenue, addNum);
}

void ClearReportBannerRevenueCommand::HandleModelData() {
    // The text "0" and not an empty one, which AddToAmount would log as not a number.
    if (RevenueModel* model = Revenue(GetArchitecture())) model->ReportBannerAdRevenue.Value("0");
}

void AddShopBuyMoney::HandleModelData() {
    RevenueModel* model = Revenue(GetArchitecture());
    if (!model) return;
    // Has to be worked out before the total is raised, because a total of 0 is the sign that
    // nothing was paid yet. With 0 stored and AddMoney 1.99 it is true; the next purchase finds
    // 1.99 and gets false.
    const bool firstPayment = AddMoney > 0.0f && model->RechargeMoney.Value() <= 0.0f;
    model->RechargeMoney.Value(model->RechargeMoney.Value() + AddMoney);
    // The total is already stored at this point, so a missing app costs only the analytics writes.
    if (!Engine::App::TryCurrent()) {
        LogUtils::LogWarning("AddShopBuyMoney: no running app; the payment is not sent to product analytics");
        return;
    }
    ThinkingAnalyticsSdk* analytics = ThinkingAnalyticsSdk::Instance();
    // Read once, so that a first purchase gets the same text for its first and last payment times.
    const std::string now = ThinkingAnalyticsSdk::NowText();
    if (firstPayment) analytics->UserSetOnce(Sdk::Properties{{"firstPaymentTime", now}});
    analytics->UserSet(Sdk::Properties{{"lastPaymentTime", now}});
    // The running total, so a lost or repeated write never skews it.
    analytics->UserSet(Sdk::Properties{{"paymentTotal", RevenueModel::AmountOf(model->RechargeMoney.Value())}});
}

}  // namespace Tavol::Common
