#pragma once
// The commands that open the season pass's start and end-of-phase panels,
// and the first-time rules tip's flag. The panels themselves live with the
// hall (hall/nuts_pass_pop_panels.h); these sit here so the phase's own end
// check can send them.
//
// Frame loop only.
#include <utility>

#include "framework/architecture.h"
#include "liveops/nuts_pass_model.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class OpenNutsPassStartPanelCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class PopNutsPassUnclaimedRewardPanelCommand : public Tavol::Framework::AbstractCommand {
public:
    PopNutsPassUnclaimedRewardPanelCommand(NutsPassRewardList rewardList, bool isNeedFlyCoin)
        : mRewardList(std::move(rewardList)), mIsNeedFlyCoin(isNeedFlyCoin) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override;

private:
    NutsPassRewardList mRewardList;
    bool mIsNeedFlyCoin;
};

class PopNutsPassPhaseEndPanelCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override;
};

class SetIsFirstPopPlayTipCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit SetIsFirstPopPlayTipCommand(bool isFirstPopPlayTip) : mValue(isFirstPopPlayTip) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    bool mValue;
};

class IsFirstPopPlayTipQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class NutsPassUnclaimedRewardPopPanelData : public Tavol::Framework::UIPanelData {
public:
    NutsPassUnclaimedRewardPopPanelData() = default;
    NutsPassUnclaimedRewardPopPanelData(NutsPassRewardList rewards, bool flyCoin)
        : rewardList(std::move(rewards)), isNeedFlyCoin(flyCoin) {}
    NutsPassRewardList rewardList;
    bool isNeedFlyCoin = true;
};

}  // namespace Tavol::Common
