#pragma once
// NutsPassModel: the season pass's phase state: whether a phase runs and its
// times, the seconds left, today's automatic pop-ups and the phase's pop-up
// flag, the screw nuts collected and the pass level, whether the pass was
// bought, the claim state of every reward (stored as one JSON text), the copy
// of the progress the pass panel last showed, and the flags the hall and the
// pass panels show.
//
// The rewards gathered at the end of a phase are stored too
// ("NutsPassModel.UnClaimedRewards") until they are granted, so a game killed
// between a phase's end and its hand-over keeps them.
//
// Frame loop only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/architecture.h"
#include "framework/stored_property.h"
#include "framework/timer.h"

namespace Tavol::Common {

enum class NutsPassRewardType { Normal = 0, Romantic = 1 };
enum class RewardItemState { Lock = 0, Unlock = 1, Claimed = 2 };

// The claim state of one pass level: both tracks, Normal first.
struct RewardItemStateLocalRecord {
    int Id = 0;
    std::map<NutsPassRewardType, RewardItemState> StateDic;
};

using RewardItemStateRecordMap = std::map<int, RewardItemStateLocalRecord>;
// Prop id -> count in the order the ids were first added.
using NutsPassRewardList = std::vector<std::pair<int, int>>;

// Adds every entry of `from` into `into`: a known id adds its count, a new id
// is appended.
void MergeRewards(NutsPassRewardList& into, const NutsPassRewardList& from);

// Type events of the pass.
struct ChangeNutsPassRewardItemStateEvent {
    int Index = 0;
};
struct NutsPassActivatedEvent {};
struct NutsScrewNutCountChangedEvent {};
struct NutsPassPhaseEndEvent {};

class NutsPassModel : public Tavol::Framework::AbstractModel {
public:
    static constexpr int64_t DurationTimeNutsPassActivity = 1166400;
    static constexpr std::string_view IS_FIRST_POP_PLAY_TIP = "NutsPassModel.IsFirstPopPlayTip";
    static constexpr std::string_view IS_NEED_OPEN_NUTS_PASS_START_PANEL = "NutsPassModel.IsNeedOpenNutsPassStartPanel";
    static constexpr std::string_view NUTS_PASS_ACTIVITY_ENABLE = "NutsPassModel.NutsPassActivityEnable";
    static constexpr std::string_view START_TIME = "NutsPassModel.StartTime";
    static constexpr std::string_view END_TIME = "NutsPassModel.EndTime";
    static constexpr std::string_view CUR_ACTIVITY_REMAINING_TIME = "NutsPassModel.CurActivityRemainingTime";
    static constexpr std::string_view NUTS_PASS_POP_COUNT_PER_DAY = "NutsPassModel.NutsPassPopCountPerDay";
    static constexpr std::string_view IS_CUR_PHASE_POPPED = "NutsPassModel.IsCurPhasePopped";
    static constexpr std::string_view REWARD_ITEM_STATE_LOCAL_RECORDS = "NutsPassModel.RewardItemStateLocalRecords";
    static constexpr std::string_view SCREW_NUT_COUNT = "NutsPassModel.ScrewNutCount";
    static constexpr std::string_view NUTS_PASS_LEVEL = "NutsPassModel.NutsPassLevel";
    static constexpr std::string_view IS_ACTIVATED_NUTS_PASS = "NutsPassModel.IsActivatedNutsPass";
    static constexpr std::string_view IS_NUTS_PASS_HAVE_NEW_REWARD = "NutsPassModel.IsNutsPassHaveNewReward";
    static constexpr std::string_view IS_NUTS_PASS_HAVE_CAN_CLAIM_REWARD = "NutsPassModel.IsNutsPassHaveCanClaimReward";
    static constexpr std::string_view IS_NEED_END_NUTS_PASS_LAST_PHASE = "NutsPassModel.IsNeedEndNutsPassLastPhase";
    static constexpr std::string_view IS_NEED_TIP_END_NUTS_PASS_CUR_PHASE = "NutsPassModel.IsNeedTipEndNutsPassCurPhase";

    static constexpr std::string_view UN_CLAIMED_REWARDS = "NutsPassModel.UnClaimedRewards";

    // The day rollover: touches nothing but today's automatic pop-ups.
    void ResetDataWhenNewDay() { NutsPassPopCountPerDay.Value(0); }

    // The claim records: loaded from storage (rebuilt from the pass table
    // when nothing readable is stored), rebuilt, stored.
    void LoadStorageConfig();
    void ResetStorageConfig();
    void SaveStorageConfig();
    // Ready for a new phase: progress, activation, records and gathered
    // rewards cleared, the start panel due again.
    void NextPhaseRefresh();
    // The phase's time ran out: off, its end due, no last-day tip.
    void ResetDataWhenTimeIsUp();
    // The gathered rewards are written through to storage; ClearUnClaimedRewardsStorage
    // drops the stored copy once they were granted (the panel keeps the map).
    void SaveUnClaimedRewards();
    void ClearUnClaimedRewardsStorage();

    // The stored text of a record set, members in level order.
    static std::string RecordsToJson(const RewardItemStateRecordMap& records);

    int LimitPopCountPerDay = 1;
    Tavol::Framework::StoredBooleanProperty IsFirstPopPlayTip{std::string(IS_FIRST_POP_PLAY_TIP), true};
    Tavol::Framework::StoredBooleanProperty IsNeedOpenNutsPassStartPanel{
        std::string(IS_NEED_OPEN_NUTS_PASS_START_PANEL), true};
    Tavol::Framework::StoredBindableBooleanProperty NutsPassActivityEnable{std::string(NUTS_PASS_ACTIVITY_ENABLE),
                                                                           false};
    Tavol::Framework::StoredLongProperty StartTime{std::string(START_TIME), 0};
    Tavol::Framework::StoredLongProperty EndTime{std::string(END_TIME), 0};
    Tavol::Framework::StoredBindableLongProperty CurActivityRemainingTime{std::string(CUR_ACTIVITY_REMAINING_TIME),
                                                                          DurationTimeNutsPassActivity};
    Tavol::Framework::StoredIntProperty NutsPassPopCountPerDay{std::string(NUTS_PASS_POP_COUNT_PER_DAY), 0};
    Tavol::Framework::StoredBindableBooleanProperty IsCurPhasePopped{std::string(IS_CUR_PHASE_POPPED), false};
    Tavol::Framework::StoredIntProperty ScrewNutCount{std::string(SCREW_NUT_COUNT), 0};
    Tavol::Framework::StoredIntProperty NutsPassLevel{std::string(NUTS_PASS_LEVEL), 0};
    Tavol::Framework::StoredBooleanProperty IsActivatedNutsPass{std::string(IS_ACTIVATED_NUTS_PASS), false};
    Tavol::Framework::StoredBooleanProperty IsNutsPassHaveNewReward{std::string(IS_NUTS_PASS_HAVE_NEW_REWARD), false};
    Tavol::Framework::StoredBindableBooleanProperty IsNutsPassHaveCanClaimReward{
        std::string(IS_NUTS_PASS_HAVE_CAN_CLAIM_REWARD), false};
    Tavol::Framework::StoredBooleanProperty IsNeedEndNutsPassLastPhase{std::string(IS_NEED_END_NUTS_PASS_LAST_PHASE),
                                                                       false};
    Tavol::Framework::StoredBooleanProperty IsNeedTipEndNutsPassCurPhase{
        std::string(IS_NEED_TIP_END_NUTS_PASS_CUR_PHASE), false};

    // The phase's one-second timer, made by InitNutsPassTimerCommand.
    std::shared_ptr<Tavol::Framework::Timer> NutsPassTimer;

    RewardItemStateRecordMap RewardItemStateLocalRecords;
    // As the pass panel last showed them (never stored).
    RewardItemStateRecordMap RewardItemStateLocalRecordsCache;
    int ScrewNutCountCache = 0;
    int NutsPassLevelCache = 0;
    NutsPassRewardList UnClaimedRewards;

protected:
    void OnInit() override;
};

}  // namespace Tavol::Common
