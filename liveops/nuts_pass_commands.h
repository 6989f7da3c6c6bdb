#pragma once
// The season pass's phase cycle, progress and rewards over NutsPassModel.
//
// A phase is Ready (start panel due), Running, Time up (its end not shown
// yet) or Ended. Beginning it is the start panel's; every won level adds a
// screw nut while it runs, and the pass table turns the total into a pass
// level whose two rewards open. A reward is claimable once open and, on the
// premium track, with the pass bought. At the end every claimable reward is
// gathered, stored, and granted by the next end check.
//
// Frame loop only; commands and queries go through the architecture.
#include <optional>

#include "config/records.h"
#include "framework/architecture.h"
#include "liveops/nuts_pass_model.h"

namespace Tavol::Common {

#define TAVOL_PASS_COMMAND(Name)                             \
    class Name : public Tavol::Framework::AbstractCommand {  \
    protected:                                               \
        void HandleModelData() override;                     \
        void HandleEvent() override {}                       \
    };

// Starts a phase from now: 1,166,400 s, one pop-up counted, the tip due.
TAVOL_PASS_COMMAND(BeginNutsPassActivityCommand)
// One screw nut (while a phase runs), the pass level walked up, the level
// reached opened on both tracks; NutsScrewNutCountChangedEvent in any case.
class AddNutsPassScrewNutCountCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override;
};
// A phase whose time ran out: its gathered rewards granted (or the end shown
// when there are none), once. A running phase with a day or less left: the
// last-day tip, once.
TAVOL_PASS_COMMAND(CheckIsNeedEndNutsPassLastPhaseCommand)
// The panel's copy of the progress brought up to date.
TAVOL_PASS_COMMAND(UpdateNutsPassCacheCommand)
// Every claimable reward added into UnClaimedRewards (stored) and marked claimed.
TAVOL_PASS_COMMAND(UpdateUnclaimedRewardCommand)
// The premium track opened; hearts raised to the new cap (never lowered).
class ActivateNutsPassCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override;
};
// Nothing follows a finished phase yet.
TAVOL_PASS_COMMAND(CheckBeginNextPhaseNutsPassActivityCommand)

#undef TAVOL_PASS_COMMAND

#define TAVOL_PASS_FLAG_COMMAND(Name)                                   \
    class Name : public Tavol::Framework::AbstractCommand {             \
    public:                                                             \
        explicit Name(bool value) : mValue(value) {}                    \
                                                                        \
    protected:                                                          \
        void HandleModelData() override;                                \
        void HandleEvent() override {}                                  \
                                                                        \
    private:                                                            \
        bool mValue;                                                    \
    };

TAVOL_PASS_FLAG_COMMAND(SetIsNeedEndNutsPassLastPhaseCommand)
TAVOL_PASS_FLAG_COMMAND(SetIsNutsPassHaveNewRewardCommand)
TAVOL_PASS_FLAG_COMMAND(SetIsNutsPassHaveCanClaimRewardCommand)

#undef TAVOL_PASS_FLAG_COMMAND

class SetRewardItemStateCommand : public Tavol::Framework::AbstractCommand {
public:
    SetRewardItemStateCommand(int index, NutsPassRewardType rewardType, RewardItemState state)
        : mIndex(index), mType(rewardType), mState(state) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    int mIndex;
    NutsPassRewardType mType;
    RewardItemState mState;
    bool mChanged = false;
};

// Gathers every claimable reward into `total` (ordered merge), marking each
// claimed. The collect-all button passes a fresh list.
void GatherNutsPassRewards(Tavol::Framework::IArchitecture& architecture, NutsPassRewardList& total);

#define TAVOL_PASS_QUERY(Name, T)                                  \
    class Name : public Tavol::Framework::AbstractQuery<T> {       \
    protected:                                                     \
        T OnDo() override;                                         \
    };

TAVOL_PASS_QUERY(GetNutsPassActivityEnableQuery, bool)
TAVOL_PASS_QUERY(IsNeedReturnToHallOpenNutsPassStartPanelQuery, bool)
TAVOL_PASS_QUERY(IsNutsPassNeedReturnHallQuery, bool)
TAVOL_PASS_QUERY(IsNeedEndNutsPassLastPhaseQuery, bool)
TAVOL_PASS_QUERY(IsNutsPassHaveNewRewardQuery, bool)
TAVOL_PASS_QUERY(GetCurNutsPassLevelQuery, int)
TAVOL_PASS_QUERY(GetCurNutsPassLevelCacheQuery, int)
TAVOL_PASS_QUERY(GetNutsPassScrewNutCountQuery, int)
TAVOL_PASS_QUERY(GetNutsPassScrewNutCountCacheQuery, int)
TAVOL_PASS_QUERY(GetNutsPassMaxLevelQuery, int)
TAVOL_PASS_QUERY(GetNutsPassRewardCountQuery, int)
TAVOL_PASS_QUERY(IsActivatedNutsPassQuery, bool)
TAVOL_PASS_QUERY(IsHaveNutsPassRewardCanClaimQuery, bool)
TAVOL_PASS_QUERY(GetRewardItemStateLocalRecordsCopyQuery, RewardItemStateRecordMap)

#undef TAVOL_PASS_QUERY

class GetNutsPassRewardDataFromPassLevelQuery : public Tavol::Framework::AbstractQuery<const cfg::NutsPassReward*> {
public:
    explicit GetNutsPassRewardDataFromPassLevelQuery(int passLevel) : mPassLevel(passLevel) {}

protected:
    const cfg::NutsPassReward* OnDo() override;

private:
    int mPassLevel;
};

// The state of one reward, in the live records or in the panel's copy;
// Lock for a level without a record.
class RewardItemStateQueryBase : public Tavol::Framework::AbstractQuery<RewardItemState> {
public:
    RewardItemStateQueryBase(int index, NutsPassRewardType type) : mIndex(index), mType(type) {}

protected:
    RewardItemState StateIn(bool cache) const;

private:
    int mIndex;
    NutsPassRewardType mType;
};

class GetRewardItemStateLocalRecordsFromIndexAndTypeQuery : public RewardItemStateQueryBase {
public:
    using RewardItemStateQueryBase::RewardItemStateQueryBase;

protected:
    RewardItemState OnDo() override { return StateIn(false); }
};

class GetRewardItemStateLocalRecordsCacheFromIndexAndTypeQuery : public RewardItemStateQueryBase {
public:
    using RewardItemStateQueryBase::RewardItemStateQueryBase;

protected:
    RewardItemState OnDo() override { return StateIn(true); }
};

}  // namespace Tavol::Common
