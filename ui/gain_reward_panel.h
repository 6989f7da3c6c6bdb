#pragma once
// The reward pop-up: a grid of the items just received, in at most two rows.
// Closing it can send coins flying to the coin widget; the flight itself
// belongs to the reward fly, which installs itself as the coin-fly handler.
//
// The item templates are node trees inside the panel's own template, built
// once per item under the first row; the rows start empty.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/subscription.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class GainRewardPanelData : public Framework::UIPanelData {
public:
    // rewardList: item id and count, in display order.
    GainRewardPanelData(bool isHaveNoAdsReward_, std::vector<std::pair<int, int>> rewardList_, bool isNeedFlyCoin_)
        : isHaveNoAdsReward(isHaveNoAdsReward_), rewardList(std::move(rewardList_)), isNeedFlyCoin(isNeedFlyCoin_) {}
    bool isHaveNoAdsReward;
    std::vector<std::pair<int, int>> rewardList;
    bool isNeedFlyCoin;
};

class GainRewardPanel : public Framework::UIPanel {
public:
    static constexpr int kCoinId = 1001;
    static constexpr int kNoLimitHeartId = 1006;
    static constexpr int kFlyCoinIcons = 5;

    // Set by the template.
    Engine::GameObject* RewardRow1 = nullptr;
    Engine::GameObject* RewardRow2 = nullptr;
    std::shared_ptr<const Engine::Prefab> RewardItemTemplate;
    std::shared_ptr<const Engine::Prefab> NoAdsRewardTemplate;

    // How many of n items stay in the first row (the rest go to the second).
    static int FirstRowCount(int n);
    // The label of one item: the count for coins, the unlimited-heart time
    // ("1h5m") for hearts, "x<count>" for anything else.
    static std::string ItemText(int id, int count, int heartSecondsPerUnit);
    // "2h", "5m", "1h5m", "0m"; negative durations count as 0.
    static std::string FormatHeartDuration(long long seconds);

    // Bound to the close button.
    void OnCloseClick();
    void BindCloseButton(Engine::CallbackList<>& onClick);

    // What the close asks of the coin fly: the panel the coins start from.
    using CoinFlyHandler = std::function<void(GainRewardPanel& from, int icons)>;
    static void SetCoinFlyHandler(CoinFlyHandler handler);

    const std::shared_ptr<GainRewardPanelData>& Data() const { return mData; }

protected:
    void OnInit(const Framework::UIDataPtr& uiData) override;

private:
    void BuildDisplay();
    void ArrangeRows();

    std::shared_ptr<GainRewardPanelData> mData;
    Engine::Subscription mCloseClick;
};

}  // namespace Tavol::Common
