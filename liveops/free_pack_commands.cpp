/*
 * Changes and reads the free pack's state in FreePackModel, which these commands and queries
 * share. Claiming the timed reward restarts its countdown, while claiming an ad reward moves the
 * index on and announces it. Opening the panel first asks whether the event is on and the player
 * is admitted. The group source and the panel opener are hooks installed from outside, with a
 * fallback until then.
 */
#include "liveops/free_pack_commands.h"

#include "config/config_model.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "liveops/free_pack_model.h"

namespace Tavol::Common {

namespace {

// Built on first call, so an Install during static initialisation still finds a constructed
// function.
std::function<int()>& AbSource() {
    static std::function<int()> source;
    return source;
}

std::function<void()>& Opener() {
    static std::function<void()> open;
    return open;
}

int64_t Now(Tavol::Framework::IArchitecture* architecture) {
    auto* time = architecture ? architecture->GetUtility<Tavol::Framework::TimeUtility>() : nullptr;
    return time ? time->GetCurTimeNum() : Tavol::Framework::TimeUtility().GetCurTimeNum();
}

}  // namespace

void FreePackAbSource::Install(std::function<int()> bigABTest) { AbSource() = std::move(bigABTest); }
int FreePackAbSource::BigABTest() { return AbSource() ? AbSource()() : 1; }

void FreePackPanelOpener::Install(std::function<void()> open) { Opener() = std::move(open); }
void FreePackPanelOpener::Open() {
    if (Opener()) {
        Opener()();
    } else {
        Tavol::Framework::LogUtils::LogWarning("free pack: no panel to open");
    }
}

void CheckBeginFreePackActivityCommand::HandleModelData() {}

// Start and end are both now, so no countdown is pending and the timed reward can be claimed at
// once.
void BeginFreePackActivityCommand::HandleModelData() {
    FreePackModel* model = GetModel<FreePackModel>();
    if (!model) return;
    const int64_t now = Now(GetArchitecture());
    model->StartTime.Value(now);
    model->EndTime.Value(now);
    model->FreePackActivityEnable.Value(true);
    model->IsFirstRewardCanClaim.Value(true);
}

void ContinueFreePackTimerCommand::HandleModelData() {
    FreePackModel* model = GetModel<FreePackModel>();
    if (!model) return;
    const int64_t now = Now(GetArchitecture());
    model->StartTime.Value(now);
    // With 3600 left, a claim at 10000 ends at 13600.
    model->EndTime.Value(now + model->CurRemainingTime.Value());
    if (model->FirstRewardTimer) Tavol::Framework::Timer::Resum(model->FirstRewardTimer);
    model->IsFirstRewardCanClaim.Value(false);
    // Stops at 0, so a claim with an empty badge can't make it negative.
    model->CanClaimRewardCount.Value(std::max(0, model->CanClaimRewardCount.Value() - 1));
}

void AddFreePackRewardIndexCommand::HandleModelData() {
    FreePackModel* model = GetModel<FreePackModel>();
    if (!model) return;
    model->CanClaimFreeRewardIndex.Value(model->CanClaimFreeRewardIndex.Value() + 1);
    model->CanClaimRewardCount.Value(std::max(0, model->CanClaimRewardCount.Value() - 1));
    // Sent after both writes, so a listener reading the model sees the new index and count.
    SendEvent(AddFreePackRewardIndexEvent{model->CanClaimFreeRewardIndex.Value()});
}

void OpenFreePackPanelCommand::HandleEvent() {
    if (SendQuery(IsCanShowFreePackQuery{})) FreePackPanelOpener::Open();
}

std::map<int, int> GetFreePackRewardDataFromIndexQuery::OnDo() {
    FreePackModel* model = GetModel<FreePackModel>();
    // An index past the last reward, such as 5 after the fifth is claimed, gives an empty map.
    if (!model || mIndex < 0 || mIndex > static_cast<int>(FreePackIndex::Fifth)) return {};
    auto it = model->FreePackRewardConfig.find(static_cast<FreePackIndex>(mIndex));
    if (it == model->FreePackRewardConfig.end()) return {};
    return std::map<int, int>(it->second.RewardDataDic.begin(), it->second.RewardDataDic.end());
}

int GetFreePackCanClaimRewardIndexQuery::OnDo() {
    FreePackModel* model = GetModel<FreePackModel>();
    return model ? model->CanClaimFreeRewardIndex.Value() : 0;
}

bool IsHaveFreePackActivityBigABTestQuery::OnDo() {
    ConfigModel* config = GetModel<ConfigModel>();
    int v = config ? config->CommonConfig.isHaveFreePackActivity : 0;
    // A configured 0, or no config, defers to the player's group; 2 admits everyone and 1 no one.
    if (v == 0) v = FreePackAbSource::BigABTest();
    return v == 2;
}

bool IsCanShowFreePackQuery::OnDo() {
    FreePackModel* model = GetModel<FreePackModel>();
    return model && model->FreePackActivityEnable.Value() && SendQuery(IsHaveFreePackActivityBigABTestQuery{});
}

}  // namespace Tavol::Common
