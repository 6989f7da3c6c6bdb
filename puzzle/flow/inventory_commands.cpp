/*
 * Changes prop counts in GameDataModel and tells the server, the analytics and the counter widget
 * about it. A count has a stored and a pending part, and the total is what reports show.
 * HandleModelData does the change and keeps the outcome in members; HandleEvent then sends from
 * those members, so the two must run in that order. Grants report the measured difference of
 * totals, spends the amount really taken.
 */
#include "puzzle/flow/inventory_commands.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/global_config_func.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "puzzle/difficulty/dynamic_diff_commands.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

namespace {

// Without an architecture or a registered TimeUtility a temporary one supplies the time, so a
// report gets a timestamp either way.
int64_t NowTimeNum(const Tavol::Framework::IArchitecture* architecture) {
    if (architecture) {
        if (const auto* time = architecture->GetUtility<Tavol::Framework::TimeUtility>()) return time->GetCurTimeNum();
    }
    return Tavol::Framework::TimeUtility().GetCurTimeNum();
}

// Saturates instead of wrapping: 2147483647 plus 5, summed in 64 bits by the caller, comes back as
// 2147483647.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// --- Grants --------------------------------------------------------------------

void IncreasePropCountCommand::Apply(GameDataModel& model, int propId, int amount) {
    model.SavePropCount(propId, ClampToInt(static_cast<int64_t>(model.GetStoredPropCount(propId)) + amount));
}

void IncreaseCachePropCountCommand::Apply(GameDataModel& model, int propId, int amount) {
    // Passes the amount itself, not a new total as SavePropCount takes: the pending part is saved
    // as a change.
    model.SavePropCatchCount(propId, amount);
}

void IncreasePropCountCommand::HandleModelData() {
    // Results of an earlier send are dropped first, so sending the same command object again does
    // not repeat its reports.
    mReports.clear();
    mAnalytics = PropAddTAEvent{};
    mAnalytics.reason = static_cast<int>(mType);
    auto* model = GetModel<GameDataModel>();
    if (!model) {
        LogUtils::LogError("IncreasePropCountCommand: GameDataModel is not registered");
        return;
    }
    const int64_t now = NowTimeNum(GetArchitecture());
    for (const auto& [propId, amount] : mAmounts) {
        if (!model->GetPropIntProperty(propId)) continue;  // logged; nothing to grant into
        const int before = model->GetPropCount(propId);
        Apply(*model, propId, amount);
        const int after = model->GetPropCount(propId);
        const int change = after - before;
        // A prop listed twice gives two reports, each with its own change and running total, while
        // the coin, heart and tool fields below add both up in one record.
        mReports.push_back(WebPropChangeEvent{propId, static_cast<int>(mType), change, after, now});
        switch (propId) {
            case PropID::CoinId: mAnalytics.coinNum += change; break;
            case PropID::HeartId: mAnalytics.propHealth += change; break;
            case PropID::HoleId: mAnalytics.propHoleNum += change; break;
            case PropID::HammerId: mAnalytics.propHammerNum += change; break;
            case PropID::ToolboxId: mAnalytics.propBoxNum += change; break;
            case PropID::WrenchToken: mAnalytics.wrenchTokenNum += change; break;
            case PropID::NoLimitHeart:
                // Multiplies before dividing so whole-number division loses less: 3 units of 90
                // give 270 / 60 = 4, where 90 / 60 first would give 3.
                mAnalytics.propHealthTime = ClampToInt(static_cast<int64_t>(change) *
                                                       GlobalConfigFunc::instance().GetNoLimitHeartDurationCd() / 60);
                break;
            default: break;
        }
    }
}

void IncreasePropCountCommand::HandleEvent() {
    for (const WebPropChangeEvent& report : mReports) SendEvent(report);
    SendEvent(mAnalytics);
    mAnalytics.Track();
}

// --- Spends --------------------------------------------------------------------

void DecreasePropCountCommand::HandleModelData() {
    mReport = false;
    mTaken = 0;
    auto* model = GetModel<GameDataModel>();
    if (!model) {
        LogUtils::LogError("DecreasePropCountCommand: GameDataModel is not registered");
        return;
    }
    const bool isHeart = mPropId == PropID::HeartId;
    if (isHeart && model->IsNoLimitHeartState) return;
    if (!model->GetPropIntProperty(mPropId)) return;  // logged

    const int stored = model->GetStoredPropCount(mPropId);
    const int pending = model->GetPropCatchCount(mPropId);
    int want = std::max(mDecCount, 0);
    if (mDecCount < 0) LogUtils::PlatformLogWarning("DecreasePropCountCommand: a negative amount takes nothing");
    // Compared in 64 bits because stored plus pending may exceed an int. Inside the branch the sum
    // is below want, so it fits again.
    if (static_cast<int64_t>(want) > static_cast<int64_t>(stored) + pending) {
        LogUtils::PlatformLogWarning("DecreasePropCountCommand: prop " + std::to_string(mPropId) + " spend of " +
                                     std::to_string(want) + " is more than the " + std::to_string(stored + pending) +
                                     " held; taking what there is");
        want = stored + pending;
    }
    // With 3 stored, 2 pending and a spend of 7, want has become 5: 3 come from stored and 2 from
    // pending. SavePropCount then gets the new count 0, SavePropCatchCount the change -2.
    const int fromStored = std::min(want, stored);
    const int fromPending = want - fromStored;
    model->SavePropCount(mPropId, stored - fromStored);
    if (fromPending > 0) model->SavePropCatchCount(mPropId, -fromPending);
    mTaken = want;
    mNewTotal = model->GetPropCount(mPropId);

    if (isHeart) {
        // Needs the total after the spend, so it follows both saves. The return leaves mReport
        // false, which keeps HandleEvent silent for hearts.
        SendCommand(DDMinusHeartChangeUserCapabilityCommand(mNewTotal));
        return;
    }
    mReport = true;
}

void DecreasePropCountCommand::HandleEvent() {
    if (!mReport) return;
    // The server report carries a spend as a negative change; the analytics fields below carry the
    // same amount as a positive number.
    SendEvent(WebPropChangeEvent{mPropId, static_cast<int>(mType), -mTaken, mNewTotal, NowTimeNum(GetArchitecture())});
    PropUseTAEvent analytics;
    analytics.reason = static_cast<int>(mType);
    switch (mPropId) {
        case PropID::CoinId: analytics.coinNum = mTaken; break;
        case PropID::HoleId: analytics.propHoleNum = mTaken; break;
        case PropID::HammerId: analytics.propHammerNum = mTaken; break;
        case PropID::WrenchToken: analytics.wrenchTokenNum = mTaken; break;
        case PropID::ToolboxId: analytics.propBoxNum = mTaken; break;
        default: break;
    }
    SendEvent(analytics);
    analytics.Track();
}

// --- Counter roll --------------------------------------------------------------

void SendPropCountTextChangeEventCommand::HandleModelData() {
    auto* model = GetModel<GameDataModel>();
    if (!model) {
        LogUtils::LogError("SendPropCountTextChangeEventCommand: GameDataModel is not registered");
        return;
    }
    // Both counts must be read before the flush. With 10 stored and 5 pending the roll goes from
    // 10 to 15; read afterwards, the start would already include the pending 5.
    mBeginCount = model->GetStoredPropCount(mPropId);
    mEndCount = model->GetPropCount(mPropId);
    model->FlushPropCatchData(mPropId);
}

void SendPropCountTextChangeEventCommand::HandleEvent() {
    SendEvent(GamePropCountTextChangeEvent{mPropId, mBeginCount, mEndCount, 0.8f});
}

}  // namespace Tavol::Common
