/*
 * Runs the season pass over one shared NutsPassModel: commands change its stored properties, claim
 * records and gathered rewards, and queries read them. Won nuts raise the total, the total picks a
 * pass level from the reward table, and reaching a level opens its two rewards through
 * SetRewardItemStateCommand, which stores the records. Once the time-up flag is set, the end check
 * gathers what is claimable, grants it and hands the list to a pop-up. Nested commands must have
 * finished when SendCommand returns, because callers read the model straight afterwards. The model
 * also keeps a second copy of the progress for the panel, which changes mainly through
 * UpdateNutsPassCacheCommand.
 */
#include "liveops/nuts_pass_commands.h"

#include <algorithm>
#include <vector>

#include "config/table_mgr.h"
#include "config/tables.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "liveops/feature_countdown.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/nuts_pass_pop_commands.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

constexpr int64_t kLastDaySeconds = 86'400;
constexpr int kCoin = 1001;
constexpr int kHeart = 1002;

int64_t Now(const Tavol::Framework::IArchitecture* architecture) { return CountdownNow(architecture); }

// Borrowed from the table manager, not owned. It can be null, so callers test it before use.
const cfg::TbNutsPassReward* Table() { return TableMgr::Tables().TbNutsPassReward().get(); }

// Keeps the map's iteration order, which decides the order in which MergeRewards appends ids it
// has not met before.
NutsPassRewardList ListOf(const cfg::RewardMap& map) { return NutsPassRewardList(map.begin(), map.end()); }

// A missing record and a missing track both read as Lock. AddNutsPassScrewNutCountCommand relies
// on this: a level with no record counts as unopened, so it gets opened and its record made.
RewardItemState StateIn(const RewardItemStateRecordMap& records, int index, NutsPassRewardType type) {
    auto record = records.find(index);
    if (record == records.end()) return RewardItemState::Lock;
    auto state = record->second.StateDic.find(type);
    return state == record->second.StateDic.end() ? RewardItemState::Lock : state->second;
}

void OpenPassPanel(const std::string& name) {
    Tavol::Framework::UIKit::OpenPanel(name, Tavol::Framework::UILevel::Panel,
                                       Tavol::Framework::PanelOpenAction::Scale, "common.ab");
}

}  // namespace

void BeginNutsPassActivityCommand::HandleModelData() {
    NutsPassModel* model = GetModel<NutsPassModel>();
    if (!model) return;
    // The clock is read once so that EndTime minus StartTime is exactly the duration: a start at
    // 1,000,000 ends at 2,166,400, 13.5 days later. Progress and records are not touched here;
    // NextPhaseRefresh clears those.
    const int64_t now = Now(GetArchitecture());
    model->StartTime.Value(now);
    model->EndTime.Value(now + NutsPassModel::DurationTimeNutsPassActivity);
    model->CurActivityRemainingTime.Value(NutsPassModel::DurationTimeNutsPassActivity);
    // Set after the times, so whatever reacts to the flag finds them already filled in.
    model->NutsPassActivityEnable.Value(true);
    model->NutsPassPopCountPerDay.Value(model->NutsPassPopCountPerDay.Value() + 1);
    model->IsNeedOpenNutsPassStartPanel.Value(false);
    model->IsNeedTipEndNutsPassCurPhase.Value(true);
    model->IsCurPhasePopped.Value(true);
}

void AddNutsPassScrewNutCountCommand::HandleModelData() {
    NutsPassModel* model = GetModel<NutsPassModel>();
    if (!model || !model->NutsPassActivityEnable.Value()) return;
    model->ScrewNutCount.Value(model->ScrewNutCount.Value() + 1);
    const cfg::TbNutsPassReward* table = Table();
    if (!table || table->DataList().empty()) return;
    std::vector<const cfg::NutsPassReward*> rows;
    for (const auto& row : table->DataList()) rows.push_back(row.get());
    // The walk below needs ascending levels, and the table's own order is not relied on. Only the
    // borrowed row pointers are sorted, so the table stays as it was.
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->PassLevel < b->PassLevel; });
    const int count = model->ScrewNutCount.Value();
    // The first row whose threshold is still above the total is the next goal, so the level
    // reached is the one before it. With thresholds 0, 5 and 12 for levels 0, 1 and 2, a total of
    // 5 stops at level 2 and gives level 1. This needs levels without gaps and thresholds that
    // rise with them.
    for (const cfg::NutsPassReward* row : rows) {
        if (row->PassLevelExp <= count) continue;
        // Written only on a change, so the new-reward flag is raised when a level is gained and
        // not on every nut.
        if (model->NutsPassLevel.Value() != row->PassLevel - 1) {
            model->NutsPassLevel.Value(row->PassLevel - 1);
            SendCommand(SetIsNutsPassHaveNewRewardCommand(true));
        }
        break;
    }
    const cfg::NutsPassReward* last = rows.back();
    // Past the last threshold the loop above finds no goal, so the top level is set here. The
    // total is then held at that threshold: if the last row needs 12, a 13th nut is stored as 12
    // again and later wins change neither level nor total.
    if (count >= last->PassLevelExp) {
        if (model->NutsPassLevel.Value() != last->PassLevel) {
            model->NutsPassLevel.Value(last->PassLevel);
            SendCommand(SetIsNutsPassHaveNewRewardCommand(true));
        }
        model->ScrewNutCount.Value(last->PassLevelExp);
    }
    const int level = model->NutsPassLevel.Value();
    // Runs on every nut, not just on a level change, so the current level is opened even if its
    // record was missing. The Lock test keeps a Claimed reward from being opened and paid a second
    // time. The premium reward opens without the pass too; buying it later makes the reward
    // claimable.
    for (NutsPassRewardType type : {NutsPassRewardType::Normal, NutsPassRewardType::Romantic}) {
        if (StateIn(model->RewardItemStateLocalRecords, level, type) == RewardItemState::Lock)
            SendCommand(SetRewardItemStateCommand(level, type, RewardItemState::Unlock));
    }
}

void AddNutsPassScrewNutCountCommand::HandleEvent() { SendEvent(NutsScrewNutCountChangedEvent{}); }

void CheckIsNeedEndNutsPassLastPhaseCommand::HandleModelData() {
    NutsPassModel* model = GetModel<NutsPassModel>();
    if (!model) return;
    // The end of a phase goes first and returns, so the last-day tip cannot open in the same run.
    if (model->IsNeedEndNutsPassLastPhase.Value()) {
        SendCommand(UpdateUnclaimedRewardCommand());
        // The list can hold more than this run gathered: OnInit loads rewards stored before a
        // restart. It is therefore the list that is tested, not whether the gathering found
        // something.
        if (model->UnClaimedRewards.empty()) {
            SendCommand(PopNutsPassPhaseEndPanelCommand());
        } else {
            const PropAmountList rewards(model->UnClaimedRewards.begin(), model->UnClaimedRewards.end());
            // A single coin entry sends the whole list through the cached grant. With {1001: 50,
            // 1002: 1}, the heart goes that way along with the coins.
            const bool coins = std::any_of(rewards.begin(), rewards.end(), [](auto& r) { return r.first == kCoin; });
            // The grant, the stored copy's removal and the end flag land in
            // the same frame's commit: a kill loses neither, nor grants twice.
            if (coins) {
                SendCommand(IncreaseCachePropCountCommand(rewards, PropProduceType::NutsPass));
            } else {
                SendCommand(IncreasePropCountCommand(rewards, PropProduceType::NutsPass));
            }
            model->ClearUnClaimedRewardsStorage();
            // The end flag is cleared and NutsPassPhaseEndEvent sent by the pop-up's command.
            SendCommand(PopNutsPassUnclaimedRewardPanelCommand(model->UnClaimedRewards, true));
        }
        return;
    }
    // Exactly 86,400 seconds left already counts as the last day. IsNeedEndNutsPassLastPhaseQuery
    // repeats this condition, so the two must change together. Clearing the flag after opening
    // keeps the tip to one showing until BeginNutsPassActivityCommand sets it again.
    if (model->IsNeedTipEndNutsPassCurPhase.Value() && model->NutsPassActivityEnable.Value() &&
        model->CurActivityRemainingTime.Value() <= kLastDaySeconds) {
        OpenPassPanel(TemplateRes::NUTS_PASS_TIP_END_PANEL);
        model->IsNeedTipEndNutsPassCurPhase.Value(false);
    }
}

void UpdateNutsPassCacheCommand::HandleModelData() {
    NutsPassModel* model = GetModel<NutsPassModel>();
    if (!model) return;
    // Copies level by level, creating cached records that are missing. Until this runs, the cache
    // queries give the old progress, so the panel can compare old with new.
    for (const auto& [level, record] : model->RewardItemStateLocalRecords) {
        RewardItemStateLocalRecord& cached = model->RewardItemStateLocalRecordsCache[level];
        cached.Id = level;
        cached.StateDic = record.StateDic;
    }
    model->NutsPassLevelCache = model->NutsPassLevel.Value();
    model->ScrewNutCountCache = model->ScrewNutCount.Value();
}

// Adds to `total` without clearing it, so entries already there are kept and merged with.
void GatherNutsPassRewards(Tavol::Framework::IArchitecture& architecture, NutsPassRewardList& total) {
    NutsPassModel* model = architecture.GetModel<NutsPassModel>();
    if (!model || !architecture.SendQuery(IsHaveNutsPassRewardCanClaimQuery())) return;
    const cfg::TbNutsPassReward* table = Table();
    const bool bought = model->IsActivatedNutsPass.Value();
    // The loop walks a copy because SetRewardItemStateCommand writes to the live records while it
    // runs.
    const RewardItemStateRecordMap copy = architecture.SendQuery(GetRewardItemStateLocalRecordsCopyQuery());
    for (const auto& [level, record] : copy) {
        const cfg::NutsPassReward* row = table ? table->GetOrDefault(level) : nullptr;
        if (!row) {
            LogUtils::LogError("season pass: claim record of level " + std::to_string(level) +
                               " has no table row; left as it is");
            continue;
        }
        for (const auto& [type, state] : record.StateDic) {
            if (state != RewardItemState::Unlock) continue;
            // Left at Unlock, not marked claimed, so buying the pass later still makes it
            // collectable.
            if (type == NutsPassRewardType::Romantic && !bought) continue;
            MergeRewards(total, ListOf(type == NutsPassRewardType::Normal ? row->BasicReward : row->PremiumReward));
            architecture.SendCommand(SetRewardItemStateCommand(level, type, RewardItemState::Claimed));
        }
    }
}

void UpdateUnclaimedRewardCommand::HandleModelData() {
    NutsPassModel* model = GetModel<NutsPassModel>();
    if (!model) return;
    // The gathering appends to what the model already holds, so rewards restored from an earlier
    // run are stored again together with the new ones.
    GatherNutsPassRewards(*GetArchitecture(), model->UnClaimedRewards);
    // Stored beside the records now marked claimed, in the same commit.
    if (!model->UnClaimedRewards.empty()) model->SaveUnClaimedRewards();
}

void ActivateNutsPassCommand::HandleModelData() {
    NutsPassModel* model = GetModel<NutsPassModel>();
    if (!model) return;
    // Set before the heart cap is asked for, so a cap that depends on the pass is already the new
    // one. With a cap of 8, a player holding 5 hearts goes to 8 and one holding 9 stays at 9.
    model->IsActivatedNutsPass.Value(true);
    GameDataModel* data = GetModel<GameDataModel>();
    if (!data) return;
    const int cap = GetCurHeartLimitMaxCount(*GetArchitecture());
    // Filled to the new cap; a player holding more keeps them.
    if (data->GetStoredPropCount(kHeart) < cap) data->SavePropCount(kHeart, cap);
}

void ActivateNutsPassCommand::HandleEvent() { SendEvent(NutsPassActivatedEvent{}); }

void CheckBeginNextPhaseNutsPassActivityCommand::HandleModelData() {}

void SetIsNeedEndNutsPassLastPhaseCommand::HandleModelData() {
    if (NutsPassModel* model = GetModel<NutsPassModel>()) model->IsNeedEndNutsPassLastPhase.Value(mValue);
}
void SetIsNutsPassHaveNewRewardCommand::HandleModelData() {
    if (NutsPassModel* model = GetModel<NutsPassModel>()) model->IsNutsPassHaveNewReward.Value(mValue);
}
void SetIsNutsPassHaveCanClaimRewardCommand::HandleModelData() {
    if (NutsPassModel* model = GetModel<NutsPassModel>()) model->IsNutsPassHaveCanClaimReward.Value(mValue);
}

// Writes the given state without checking the old one, so callers must make sure the step is
// allowed; even Claimed could be overwritten. The full record set is stored after each change.
void SetRewardItemStateCommand::HandleModelData() {
    NutsPassModel* model = GetModel<NutsPassModel>();
    if (!model) return;
    auto record = model->RewardItemStateLocalRecords.find(mIndex);
    if (record == model->RewardItemStateLocalRecords.end()) {
        // A level the table gained after the records were stored.
        LogUtils::LogWarning("season pass: level " + std::to_string(mIndex) + " had no claim record; added");
        RewardItemStateLocalRecord fresh;
        fresh.Id = mIndex;
        fresh.StateDic[NutsPassRewardType::Normal] = RewardItemState::Lock;
        fresh.StateDic[NutsPassRewardType::Romantic] = RewardItemState::Lock;
        record = model->RewardItemStateLocalRecords.emplace(mIndex, fresh).first;
        // The panel's copy gets the record still locked, since mState goes only into the live one
        // below. The opening therefore still shows as a difference. An existing cached record is
        // left alone by emplace.
        model->RewardItemStateLocalRecordsCache.emplace(mIndex, fresh);
    }
    record->second.StateDic[mType] = mState;
    model->SaveStorageConfig();
    mChanged = true;
}

void SetRewardItemStateCommand::HandleEvent() {
    if (mChanged) SendEvent(ChangeNutsPassRewardItemStateEvent{mIndex});
}

// --- Queries

namespace {
// Gives null for a missing architecture or model. The queries below then fall back to false, 0,
// Lock or an empty map.
const NutsPassModel* Pass(const Tavol::Framework::IArchitecture* architecture) {
    return architecture ? architecture->GetModel<NutsPassModel>() : nullptr;
}
int Rows() {
    const cfg::TbNutsPassReward* table = Table();
    return table ? static_cast<int>(table->DataList().size()) : 0;
}
}  // namespace

bool GetNutsPassActivityEnableQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    return m && m->NutsPassActivityEnable.Value();
}
bool IsNeedReturnToHallOpenNutsPassStartPanelQuery::OnDo() { return false; }
bool IsNutsPassNeedReturnHallQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    return m && m->IsNeedEndNutsPassLastPhase.Value();
}
bool IsNeedEndNutsPassLastPhaseQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    if (!m) return false;
    return m->IsNeedEndNutsPassLastPhase.Value() ||
           (m->IsNeedTipEndNutsPassCurPhase.Value() && m->NutsPassActivityEnable.Value() &&
            m->CurActivityRemainingTime.Value() <= kLastDaySeconds);
}
bool IsNutsPassHaveNewRewardQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    return m && m->IsNutsPassHaveNewReward.Value();
}
int GetCurNutsPassLevelQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    return m ? m->NutsPassLevel.Value() : 0;
}
int GetCurNutsPassLevelCacheQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    return m ? m->NutsPassLevelCache : 0;
}
int GetNutsPassScrewNutCountQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    return m ? m->ScrewNutCount.Value() : 0;
}
int GetNutsPassScrewNutCountCacheQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    return m ? m->ScrewNutCountCache : 0;
}
// Assumes levels run from 0 without gaps: 11 rows give level 10. With no table or an empty one the
// result is -1.
int GetNutsPassMaxLevelQuery::OnDo() { return Rows() - 1; }
int GetNutsPassRewardCountQuery::OnDo() { return Rows(); }
bool IsActivatedNutsPassQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    return m && m->IsActivatedNutsPass.Value();
}
bool IsHaveNutsPassRewardCanClaimQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    if (!m) return false;
    const bool bought = m->IsActivatedNutsPass.Value();
    // Applies the same rule as GatherNutsPassRewards: opened, and on the premium track only with
    // the pass bought. Keep both in step, since the gathering returns early when this answers
    // false.
    for (const auto& [level, record] : m->RewardItemStateLocalRecords)
        for (const auto& [type, state] : record.StateDic)
            if (state == RewardItemState::Unlock && (bought || type == NutsPassRewardType::Normal)) return true;
    return false;
}
RewardItemStateRecordMap GetRewardItemStateLocalRecordsCopyQuery::OnDo() {
    const NutsPassModel* m = Pass(GetArchitecture());
    return m ? m->RewardItemStateLocalRecords : RewardItemStateRecordMap{};
}
const cfg::NutsPassReward* GetNutsPassRewardDataFromPassLevelQuery::OnDo() {
    const cfg::TbNutsPassReward* table = Table();
    // The row belongs to the table, so callers must not delete it and must handle null.
    return table ? table->GetOrDefault(mPassLevel) : nullptr;
}
RewardItemState RewardItemStateQueryBase::StateIn(bool cache) const {
    const NutsPassModel* m = Pass(GetArchitecture());
    if (!m) return RewardItemState::Lock;
    // The qualified name is needed: inside this class plain StateIn means the member, which hides
    // the free function.
    return Tavol::Common::StateIn(cache ? m->RewardItemStateLocalRecordsCache : m->RewardItemStateLocalRecords, mIndex,
                                  mType);
}

}  // namespace Tavol::Common
