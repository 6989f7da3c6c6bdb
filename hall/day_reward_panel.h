#pragma once
// The 7-day reward. The cycle follows the claims, not the calendar: the day
// due is (claims + 1) mod 7 (7 for 0), a reward is due once per calendar
// day, and the claim can be doubled by a rewarded ad (RewardDayRewardMulti).
//
// The close action of the panel's data (the pop-up scheduler's continuation)
// runs exactly once whichever way the panel goes: with the coins' fly-in
// when coins fly, otherwise when it closes, also when it closes without a
// claim. Closed during the doubled claim's 2 s wait, the doubled coins are
// flown from the closing panel or, with no counter to fly to, counted at once.
//
// Template TemplateRes::DAY_REWARD_PANEL, under "Frame": "days/day_N" (N 1..7, each with
// "gained_img", "gaining_img", "gain_will_img", "mask", "daily_check_icon",
// "day_text", "btn_day" and reward slots "rewards/slot_K" with "prop_img" and
// "Text"), "btn_get" with "img_grayBtn", "text_get", "text_claimed",
// "btn_close"; and at the top "RewardMask" with "container/reward_icons_group/reward_content",
// "container/reward_icons_group/ctn_reward", "container/btn_ads_double",
// "container/btn_final_get".
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "hall/hall_panel_kit.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class DayRewardPanelData : public Tavol::Framework::UIPanelData {
public:
    explicit DayRewardPanelData(std::function<void()> onClose = {}) : OnClose(std::move(onClose)) {}
    std::function<void()> OnClose;
};

enum class GainState : int { Gained = 0, Gaining = 1, GainWill = 2 };

// Which day the panel shows and whether it is due.
struct DayRewardDay {
    int dayTh = 1;
    bool due = false;
};
DayRewardDay WhichDay(int claimedCount, bool canRefresh);
// The state of each of the seven day items (index 0 is day 1); the day shown
// last claimed keeps no dark mask (maskHidden).
struct DayItemState {
    GainState state = GainState::GainWill;
    bool maskHidden = false;
};
std::vector<DayItemState> DayItemStates(const DayRewardDay& day);
HallPanelKit::Reward Doubled(const HallPanelKit::Reward& reward);

class DayRewardItem : public Engine::Component {
public:
    std::vector<Engine::GameObject*> rewardItemObjList;
    void SetState(const DayItemState& state);
};

class DayRewardPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr float kDoubleWaitSeconds = 2.0f;

    std::vector<DayRewardItem*> mItems;
    std::optional<HallPanelKit::Reward> mTodayReward;
    HallPanelKit::Reward mFinalReward;
    int mDayTh = 1;
    bool IsDoubleReward = false;
    std::shared_ptr<DayRewardPanelData> mData;
    Engine::GameObject* RewardMask = nullptr;

    void OnClickClose();
    void OnClickGet();
    void OnOneDayBtnClick(int day);
    void OnClickFinalGetConfirm();
    void OnClickAdsBtn();
    // The ad's reward for a doubled claim (public for the ad's callback).
    void OnDoubleEarned();
    bool Claimed() const { return mClaimed; }

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void Build();
    void ShowRewardMask(bool withDouble);
    void FillRewardIcons(const HallPanelKit::Reward& reward, bool large);
    void MarkClaimed();
    void RunContinuation();

    bool mClaimed = false;
    bool mContinuationDone = false;
    bool mFlyOwnsContinuation = false;
    bool mDoubleWaiting = false;
    Engine::Sequence mDoubleWait;
    std::vector<Engine::Subscription> mClicks;
};

// The hall button: visible from the day reward's unlock level on.
class DayRewardWidget : public Engine::Component {
public:
    void OnClickDayReward();
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelChanged(const int&) { Refresh(); }
    Engine::Subscription mClick;
    bool mListening = false;
};

void OpenDayRewardPanel(std::function<void()> onClose = {});
void RegisterDayRewardTypes();

}  // namespace Tavol::Common
