#pragma once
// Small hall-side commands the in-level panels send: the count of panels lying
// over the playing screen (its countdown stands still while it is above 0)
// and the reward pop-up after a prop was bought.
//
// Both are sent through the architecture and run at once on the frame loop.
#include <utility>
#include <vector>

#include "framework/architecture.h"

namespace Tavol::Common {

// Adds delta to LevelModel.OpenPanelCountInGamingPanel. Every panel that can
// cover the playing screen sends +1 when it is created and -1 when it closes.
// The count never goes below 0 (a close without its open is logged), so one
// stray -1 cannot leave the next panel unable to stop the clock.
class AddOpenPanelCountInGamingPanelCommand : public Tavol::Framework::AbstractCommand {
public:
    explicit AddOpenPanelCountInGamingPanelCommand(int delta) : mDelta(delta) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    int mDelta;
};

// Opens the reward pop-up for the rewards (item id -> count, in display
// order) on the PopUI layer, fading in. When no fly-in will move the pending
// counts (isNeedFlyCoin false) they are flushed into the stored counts before
// it opens; when the pop-up cannot open they are flushed as well.
class PopGainRewardPanelCommand : public Tavol::Framework::AbstractCommand {
public:
    PopGainRewardPanelCommand(bool isHaveNoAdsReward, std::vector<std::pair<int, int>> rewards, bool isNeedFlyCoin)
        : mIsHaveNoAdsReward(isHaveNoAdsReward), mRewards(std::move(rewards)), mIsNeedFlyCoin(isNeedFlyCoin) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    bool mIsHaveNoAdsReward;
    std::vector<std::pair<int, int>> mRewards;
    bool mIsNeedFlyCoin;
};

}  // namespace Tavol::Common
