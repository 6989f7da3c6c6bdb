/*
 * Turns the claim count and the due flag into the states of seven day tiles, and pays the day's
 * reward either as it is or doubled by an ad. Build reads both values through the architecture and
 * fills mTodayReward just when there is something to claim; the claiming clicks test it together
 * with mClaimed. Both ways of claiming grant first and call MarkClaimed next, and when coins fly,
 * the fly-in takes the close action over from OnClose. The hall button at the end follows the
 * level number and opens the panel.
 */
#include "hall/day_reward_panel.h"

#include <mutex>

#include "engine/ui/graphic.h"
#include "engine/scene/prefab.h"
#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "config/table_mgr.h"
#include "config/tables.h"
#include "hall/pop_panel_schedule.h"
#include "liveops/feature_timer_commands.h"
#include "puzzle/flow/level_model.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "services/ad_sdk.h"
#include "ui/ui_kit.h"
#include "ui/widgets/load_sprite.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

namespace Kit = HallPanelKit;
using Tavol::Framework::LogUtils;

// Maps the claim count onto days 1 to 7, a remainder of 0 standing for day 7. With nothing due it
// is the day claimed last: 8 claims give day 1. With a reward due it is the next one: 8 claims
// give 9 % 7 = 2, and 6 claims give 7 % 7 = 0, so day 7. A negative count is taken as 0.
DayRewardDay WhichDay(int claimedCount, bool canRefresh) {
    DayRewardDay day;
    const int count = std::max(0, claimedCount);
    day.dayTh = count % 7 == 0 ? 7 : count % 7;
    if (canRefresh) {
        day.due = true;
        day.dayTh = (count + 1) % 7 == 0 ? 7 : (count + 1) % 7;
    }
    return day;
}

std::vector<DayItemState> DayItemStates(const DayRewardDay& day) {
    std::vector<DayItemState> states(7);
    for (int i = 0; i < 7; ++i) {
        if (i < day.dayTh - 1) {
            states[i].state = GainState::Gained;
        } else if (i == day.dayTh - 1) {
            // With day 3 due, days 1 and 2 are Gained, day 3 is Gaining and days 4 to 7 are
            // GainWill. With day 3 not due, its own state alone differs: Gained, without the mask.
            states[i].state = day.due ? GainState::Gaining : GainState::Gained;
            states[i].maskHidden = !day.due;
        } else {
            states[i].state = GainState::GainWill;
        }
    }
    return states;
}

// Keeps ids and order. The results are even, so FillSlot can halve them back to the single amount
// without rounding.
Kit::Reward Doubled(const Kit::Reward& reward) {
    Kit::Reward doubled;
    for (const auto& [id, count] : reward) doubled.emplace_back(id, count * 2);
    return doubled;
}

namespace {

// An empty optional means no table or no row for the day, which is not the same as a row with an
// empty reward: Build logs the first and then treats the day as having nothing to claim.
std::optional<Kit::Reward> RewardOfDay(int day) {
    const auto& tb = TableMgr::Tables().TbDayReward();
    const cfg::DayReward* row = tb ? tb->GetOrDefault(day) : nullptr;
    if (!row) return std::nullopt;
    Kit::Reward reward;
    for (const auto& [id, count] : row->Reward) reward.emplace_back(id, count);
    return reward;
}

// count is the amount to end on, so for a doubled reward the caller passes the doubled number: 100
// is shown as 50 first and then as 100. A slot lacking the picture or the text is filled as far as
// it goes.
void FillSlot(Engine::GameObject& slot, int id, int count, bool large, bool doubled) {
    if (Engine::GameObject* img = slot.Find("prop_img")) {
        if (auto* image = img->GetComponent<Engine::Image>()) {
            // In a large slot, id 1001 keeps the picture the slot already has.
            if (id != 1001 || !large) image->SetSprite(LoadSprite::LoadPropSprite(id));
        }
    }
    const std::string prefix = id == 1001 ? "+" : "x";
    Engine::GameObject* textNode = slot.Find("Text");
    Engine::Text* text = textNode ? textNode->GetComponent<Engine::Text>() : nullptr;
    if (!text) return;
    if (!doubled) {
        text->SetText(prefix + std::to_string(count));
        return;
    }
    // From the single amount up to the doubled one.
    text->SetText(prefix + std::to_string(count / 2));
    // The callback runs 0.2 s later, when the text may be gone, so it goes through a handle and
    // not the raw pointer.
    Engine::Handle<Engine::Text> handle(text);
    Engine::Sequence grow = Engine::Sequence::Create();
    grow.AppendInterval(0.2f).AppendCallback([handle, prefix, count] {
        if (Engine::Text* t = handle.Get()) t->SetText(prefix + std::to_string(count));
    });
    grow.Append(Engine::Tweens::Scale(textNode->GetTransform(), 1.2f, 0.5f));
    grow.Append(Engine::Tweens::Scale(textNode->GetTransform(), 1.0f, 0.5f));
    grow.SetLink(textNode);
}

// A full-screen panel keeps the banner away while it shows.
void ChangeBannerBlock(int delta) {
    // OnInit adds 1 and OnClose takes it off again; the two calls must stay paired, or the block
    // would outlast the panel.
    auto* architecture = Kit::Arch();
    if (!architecture) return;
    const bool canShow = architecture->SendQuery(CheckPlayBannerAds{});
    if (AdSdk* ads = AdSdk::Instance()) ads->ChangeBlockBannerAdCount(delta, canShow);
}

}  // namespace

void DayRewardItem::SetState(const DayItemState& s) {
    Engine::GameObject& root = GetGameObject();
    Kit::SetActive(root, "gained_img", s.state == GainState::Gained);
    Kit::SetActive(root, "gaining_img", s.state == GainState::Gaining);
    Kit::SetActive(root, "gain_will_img", s.state == GainState::GainWill);
    // maskHidden matters for a Gained tile only; in the other states the mask is off anyway.
    Kit::SetActive(root, "mask", s.state == GainState::Gained && !s.maskHidden);
    Kit::SetActive(root, "daily_check_icon", s.state == GainState::Gained);
}

void DayRewardPanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    // A panel opened without a close action gets null data and the cast keeps it null, so later
    // uses test mData first.
    mData = std::dynamic_pointer_cast<DayRewardPanelData>(uiData);
    Build();
    ChangeBannerBlock(+1);
    Engine::GameObject& root = GetGameObject();
    mClicks.push_back(Kit::BindButton(root, "Frame/btn_close", [this] { OnClickClose(); }));
    mClicks.push_back(Kit::BindButton(root, "Frame/btn_get", [this] { OnClickGet(); }));
    mClicks.push_back(Kit::BindButton(root, "RewardMask/container/btn_final_get", [this] { OnClickFinalGetConfirm(); }));
    mClicks.push_back(Kit::BindButton(root, "RewardMask/container/btn_ads_double", [this] { OnClickAdsBtn(); }));
    for (int day = 1; day <= 7; ++day) {
        // The day is captured by value because the loop variable is gone by the time of a click.
        // Tiles without a btn_day are passed over.
        const std::string path = "Frame/days/day_" + std::to_string(day) + "/btn_day";
        if (root.Find(path)) mClicks.push_back(Kit::BindButton(root, path, [this, day] { OnOneDayBtnClick(day); }));
    }
}

void DayRewardPanel::Build() {
    auto* architecture = Kit::Arch();
    const int count = architecture ? architecture->SendQuery(GetDayRewardCountQuery{}) : 0;
    const bool canRefresh = architecture && architecture->SendQuery(CanRefreshDayRewardQuery{});
    const DayRewardDay day = WhichDay(count, canRefresh);
    mDayTh = day.dayTh;
    // From here on an empty mTodayReward means nothing to claim, be it that the day is not due or
    // that its table row is missing; btn_get then turns grey.
    mTodayReward.reset();
    if (day.due) {
        mTodayReward = RewardOfDay(day.dayTh);
        if (!mTodayReward) LogUtils::LogError("DayRewardPanel: the day table has no day " + std::to_string(day.dayTh));
    }
    Engine::GameObject& root = GetGameObject();
    mItems.clear();
    const std::vector<DayItemState> states = DayItemStates(day);
    for (int i = 0; i < 7; ++i) {
        Engine::GameObject* node = root.Find("Frame/days/day_" + std::to_string(i + 1));
        DayRewardItem* item = node ? node->GetComponent<DayRewardItem>() : nullptr;
        // A missing tile is stored as null, so that position mDayTh - 1 still finds the right tile
        // in MarkClaimed.
        mItems.push_back(item);
        if (!item) continue;
        item->SetState(states[i]);
        if (const auto reward = RewardOfDay(i + 1)) {
            // Rewards and slots are matched by position. With two rewards and three slots, the
            // third slot is hidden by the next loop; a reward beyond the last slot is not drawn on
            // the tile but is still part of the grant.
            for (size_t k = 0; k < reward->size() && k < item->rewardItemObjList.size(); ++k) {
                if (item->rewardItemObjList[k]) {
                    item->rewardItemObjList[k]->SetActive(true);
                    FillSlot(*item->rewardItemObjList[k], (*reward)[k].first, (*reward)[k].second, i == 6, false);
                }
            }
            for (size_t k = reward->size(); k < item->rewardItemObjList.size(); ++k) {
                if (item->rewardItemObjList[k]) item->rewardItemObjList[k]->SetActive(false);
            }
        }
        Kit::SetText(*node, "day_text",
                     i + 1 == mDayTh ? Kit::Text("daily_today") : Kit::Text("day_") + std::to_string(i + 1));
    }
    // The icons are prepared while the mask is hidden, so ShowRewardMask has only to switch it on.
    if (mTodayReward) FillRewardIcons(*mTodayReward, mDayTh == 7);
    const bool due = mTodayReward.has_value();
    Kit::SetActive(root, "Frame/btn_get/text_get", due);
    Kit::SetActive(root, "Frame/btn_get/img_grayBtn", !due);
    Kit::SetActive(root, "Frame/btn_get/text_claimed", !due);
    if (RewardMask) RewardMask->SetActive(false);
}

// Clears and rebuilds the icons from the reward_content pattern, so it can run again for the
// doubled reward. FillSlot gets IsDoubleReward, which therefore has to be set before this call.
void DayRewardPanel::FillRewardIcons(const Kit::Reward& reward, bool large) {
    if (!RewardMask) return;
    Engine::GameObject* group = RewardMask->Find("container/reward_icons_group/ctn_reward");
    Engine::GameObject* content = RewardMask->Find("container/reward_icons_group/reward_content");
    if (!group || !content) return;
    // Counting down means that a removed child cannot shift one still to be visited. The test
    // comes before the decrement, so the unsigned index stops at 0: three children are visited as
    // 2, 1, 0.
    for (size_t i = group->ChildCount(); i-- > 0;) Engine::Destroy(group->Child(i));
    for (const auto& [id, count] : reward) {
        Engine::GameObject* copy = Engine::Instantiate(*content, group);
        if (!copy) continue;
        copy->SetActive(true);
        FillSlot(*copy, id, count, large, IsDoubleReward);
    }
}

void DayRewardPanel::ShowRewardMask(bool withDouble) {
    if (!RewardMask) return;
    RewardMask->SetActive(true);
    Kit::SetActive(*RewardMask, "container/btn_ads_double", withDouble);
    Kit::SetActive(*RewardMask, "container/btn_final_get", true);
    Tavol::Framework::Audio::AudioKit::PlaySound(AudioRes::REWARD_COLLECT, "common.ab");
}

void DayRewardPanel::OnClickGet() {
    // With nothing to claim, or once claimed, the same button closes the panel.
    if (!mTodayReward || mClaimed) {
        CloseSelf(true);
        return;
    }
    ShowRewardMask(true);
}

void DayRewardPanel::OnOneDayBtnClick(int day) {
    if (!mTodayReward || mClaimed || day != mDayTh) return;
    ShowRewardMask(day != 7);
}

// The common end of both claims, called after the grant. mClaimed bars a second claim, whether
// from a button or from an ad that ends late.
void DayRewardPanel::MarkClaimed() {
    mClaimed = true;
    if (mDayTh >= 1 && mDayTh <= static_cast<int>(mItems.size()) && mItems[mDayTh - 1]) {
        mItems[mDayTh - 1]->SetState({GainState::Gained, false});
    }
    if (auto* architecture = Kit::Arch()) architecture->SendCommand(AddDayRewardCountCommand{});
}

// OnClose comes through here on each closing. A claim whose coins fly has set mContinuationDone
// beforehand, which leaves the action to the fly-in.
void DayRewardPanel::RunContinuation() {
    if (mContinuationDone) return;
    mContinuationDone = true;
    if (mData && mData->OnClose) mData->OnClose();
}

void DayRewardPanel::OnClickFinalGetConfirm() {
    if (mTodayReward && !mClaimed) {
        Kit::Grant(*mTodayReward, PropProduceType::DayRewardNormal);
        MarkClaimed();
        if (Kit::HasCoins(*mTodayReward)) {
            mFlyOwnsContinuation = true;
            // The lambda holds the shared data and not the panel, because the panel is told to
            // close right after the coins start.
            std::shared_ptr<DayRewardPanelData> data = mData;
            Kit::FlyCoins(GetGameObject(), [data] {
                if (data && data->OnClose) data->OnClose();
            });
            // Has to be set before CloseSelf, or OnClose could run the action as well.
            mContinuationDone = true;  // the fly runs it
        }
    }
    CloseSelf(true);
}

void DayRewardPanel::OnClickAdsBtn() {
    if (!mTodayReward || mClaimed) return;
    auto* architecture = Kit::Arch();
    if (!architecture) return;
    // The ad may outlast the panel. The callback therefore checks the handle and also the state,
    // since a panel object that still exists can already be closed; in both cases nothing is
    // granted.
    Engine::Handle<DayRewardPanel> self(this);
    Kit::ShowRewardAd(static_cast<int>(ENUM_AD_LOCATION::RewardDayRewardMulti), [self] {
        if (DayRewardPanel* panel = self.Get(); panel && panel->State() != Tavol::Framework::PanelState::Closed) {
            panel->OnDoubleEarned();
            return;
        }
        LogUtils::LogWarning("DayRewardPanel: the doubling ad ended after the panel closed; the day stays due");
    });
}

// Grants and marks the claim at once, then keeps the doubled amounts on view for
// kDoubleWaitSeconds before closing. As the reward is given before the wait, an early closing cuts
// short the display and not the grant.
void DayRewardPanel::OnDoubleEarned() {
    IsDoubleReward = true;
    if (!mTodayReward || mClaimed) return;
    mFinalReward = Doubled(*mTodayReward);
    FillRewardIcons(mFinalReward, false);
    if (RewardMask) {
        Kit::SetActive(*RewardMask, "container/btn_ads_double", false);
        Kit::SetActive(*RewardMask, "container/btn_final_get", false);
    }
    Kit::Grant(mFinalReward, PropProduceType::DayRewardMulti);
    MarkClaimed();
    mDoubleWaiting = true;
    Engine::Handle<DayRewardPanel> self(this);
    mDoubleWait = Engine::Sequence::Create();
    mDoubleWait.AppendInterval(kDoubleWaitSeconds).AppendCallback([self] {
        DayRewardPanel* panel = self.Get();
        if (!panel) return;
        // Cleared before CloseSelf; otherwise OnClose would take this for a closing during the
        // wait and fly the coins again.
        panel->mDoubleWaiting = false;
        if (Kit::HasCoins(panel->mFinalReward)) {
            std::shared_ptr<DayRewardPanelData> data = panel->mData;
            panel->mContinuationDone = true;
            Kit::FlyCoins(panel->GetGameObject(), [data] {
                if (data && data->OnClose) data->OnClose();
            });
        }
        panel->CloseSelf(true);
    });
    mDoubleWait.SetLink(this);
}

void DayRewardPanel::OnClickClose() {
    if (mDoubleWaiting) return;  // the doubled claim closes the panel itself
    CloseSelf(true);
}

void DayRewardPanel::OnClose() {
    if (mDoubleWaiting) {
        // Closed from outside during the wait: the doubled coins still reach the counter.
        mDoubleWaiting = false;
        // Stops the timer's callback, which could otherwise fly the same coins a second time.
        mDoubleWait.Kill();
        if (Kit::HasCoins(mFinalReward)) {
            std::shared_ptr<DayRewardPanelData> data = mData;
            // Set ahead of RunContinuation below, which then leaves the action to the fly-in. A
            // reward without coins skips this block, and the action runs there.
            mContinuationDone = true;
            Kit::FlyCoins(GetGameObject(), [data] {
                if (data && data->OnClose) data->OnClose();
            });
        }
    }
    ChangeBannerBlock(-1);
    RunContinuation();
    mClicks.clear();
    UIPanel::OnClose();
}

// --- Widget

void DayRewardWidget::Start() {
    if (ScaleAniBtn* button = GetGameObject().GetComponent<ScaleAniBtn>()) {
        mClick = button->onClick.Add([this] { OnClickDayReward(); });
    }
    auto* architecture = Kit::Arch();
    if (LevelModel* level = architecture ? architecture->GetModel<LevelModel>() : nullptr) {
        // The listener stays on while Refresh keeps the button hidden, so a later level can bring
        // it into view. mListening records that it was added, for OnDestroy to undo.
        level->OnLevelNumChanged().AddListener(this, &DayRewardWidget::OnLevelChanged);
        mListening = true;
    }
    Refresh();
}

void DayRewardWidget::Refresh() {
    auto* architecture = Kit::Arch();
    LevelModel* level = architecture ? architecture->GetModel<LevelModel>() : nullptr;
    // With no unlock row the button shows from level 1 on, otherwise the first row decides. With
    // no level model it is hidden.
    int unlockLevel = 1;
    const PopUpHooks& hooks = PopUpHooks::Current();
    if (hooks.unlockRows) {
        const auto rows = hooks.unlockRows();
        if (!rows.empty() && rows.front()) unlockLevel = rows.front()->UnlockLevel;
    }
    GetGameObject().SetActive(level && level->GetLevelNum() >= unlockLevel);
}

void DayRewardWidget::OnClickDayReward() {
    Kit::PlayClick();
    OpenDayRewardPanel();
}

void DayRewardWidget::OnDestroy() {
    auto* architecture = Kit::Arch();
    LevelModel* level = architecture ? architecture->GetModel<LevelModel>() : nullptr;
    // Takes the same object and method as in Start. If it were left in place, the model would call
    // a widget that is gone.
    if (mListening && level) level->OnLevelNumChanged().RemoveListener(this, &DayRewardWidget::OnLevelChanged);
    mListening = false;
    mClick = {};
}

void OpenDayRewardPanel(std::function<void()> onClose) {
    Tavol::Framework::UIDataPtr data;
    if (onClose) data = std::make_shared<DayRewardPanelData>(std::move(onClose));
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::DAY_REWARD_PANEL, Tavol::Framework::UILevel::Panel,
                                       Tavol::Framework::PanelOpenAction::Scale, "common.ab", data);
}

void RegisterDayRewardTypes() {
    static std::once_flag once;
    // Repeated calls of the registration do nothing, so several callers may ask for it.
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        using Engine::GameObject;
        using Engine::PropertyReader;
        Engine::RegisterComponentType<DayRewardPanel>("DayRewardPanel", [](DayRewardPanel& c, PropertyReader& p) {
            p.ReadReference("RewardMask", std::function<void(GameObject&)>([&c](GameObject& o) { c.RewardMask = &o; }));
        });
        Engine::RegisterComponentType<DayRewardItem>("DayRewardItem", [](DayRewardItem& c, PropertyReader& p) {
            p.ReadReference("rewards", std::function<void(GameObject&)>([&c](GameObject& o) {
                // Child order becomes slot order, and Build puts the first reward in the first
                // slot.
                for (size_t i = 0; i < o.ChildCount(); ++i) c.rewardItemObjList.push_back(o.Child(i));
            }));
        });
        Engine::RegisterComponentType<DayRewardWidget>("DayRewardWidget", [](DayRewardWidget&, PropertyReader&) {});
    });
}

}  // namespace Tavol::Common
