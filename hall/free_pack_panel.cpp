/*
 * Shows the free pack's rewards, pays them out and keeps the hall button's badge current. The
 * state lives in FreePackModel: on opening, the panel derives the item states from it, after which
 * item 0 follows the model's values and items 1 to 4 are unlocked by the index event. A claim
 * starts in FreePackItem, which grants the reward and sends commands, while the bar and the badge
 * follow the model through their own bindings. Those bindings hold raw pointers, so each owner has
 * to undo them when it closes or is destroyed.
 */
#include "hall/free_pack_panel.h"

#include <mutex>

#include "engine/ui/graphic.h"
#include "engine/scene/prefab.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "hall/hall_panel_kit.h"
#include "liveops/free_pack_commands.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "ui/ui_kit.h"
#include "ui/widgets/load_sprite.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

namespace Kit = HallPanelKit;
using Tavol::Framework::LogUtils;

namespace {

FreePackModel* Model() {
    auto* architecture = Kit::Arch();
    return architecture ? architecture->GetModel<FreePackModel>() : nullptr;
}

// Without an architecture the reward is empty, which GetFreePackReward takes as nothing to grant
// or show. Entries come in ascending id, the order of the map.
Kit::Reward RewardOf(FreePackIndex index) {
    auto* architecture = Kit::Arch();
    if (!architecture) return {};
    const std::map<int, int> map = architecture->SendQuery(GetFreePackRewardDataFromIndexQuery(static_cast<int>(index)));
    return Kit::Reward(map.begin(), map.end());
}

}  // namespace

// --- Item

void FreePackItem::Init() {
    Engine::GameObject& root = GetGameObject();
    // The item has one picture and one count, so with several entries the one with the highest id
    // is left showing.
    for (const auto& [id, count] : RewardOf(Index)) {
        if (Engine::GameObject* img = root.Find("img_prop")) {
            if (auto* image = img->GetComponent<Engine::Image>()) image->SetSprite(LoadSprite::LoadPropSprite(id));
        }
        Kit::SetText(root, "text_propCount", GameFunc::Instance().GetPropCountString(id, count));
    }
    mClick = Kit::BindButton(root, "btn_claim", [this] { OnClickClaim(); });
}

// Exactly one of the three parts is on at a time. mIsCanClick follows the state, so Locked and
// Claimed items ignore clicks.
void FreePackItem::SetState(State state) {
    mState = state;
    mIsCanClick = state == State::Unlocked;
    Engine::GameObject& root = GetGameObject();
    Kit::SetActive(root, "ctn_lock", state == State::Locked);
    Kit::SetActive(root, "ctn_unlock", state == State::Unlocked);
    Kit::SetActive(root, "ctn_claimed", state == State::Claimed);
}

void FreePackItem::GetFreePackReward() {
    const Kit::Reward reward = RewardOf(Index);
    auto* architecture = Kit::Arch();
    if (!architecture || reward.empty()) return;
    Kit::Grant(reward, PropProduceType::FreePack);
    architecture->SendCommand(PopGainRewardPanelCommand(false, reward, true));
}

void FreePackItem::OnClickClaim() {
    if (!mIsCanClick) return;
    auto* architecture = Kit::Arch();
    if (!architecture) return;
    if (Index == FreePackIndex::First) {
        // Lowered before the grant, so that a second click cannot claim again. The item takes
        // clicks once more when the panel's binding to IsFirstRewardCanClaim sets it to Unlocked.
        mIsCanClick = false;
        GetFreePackReward();
        architecture->SendCommand(ContinueFreePackTimerCommand{});
        return;
    }
    // Copied because the item may be gone when the ad ends. The handle then gives null, and only
    // the change of the item's look is left out; the grant needs no more than the index.
    const FreePackIndex index = Index;
    Engine::Handle<FreePackItem> self(this);
    Kit::ShowRewardAd(static_cast<int>(ENUM_AD_LOCATION::RewardFreePack), [self, index] {
        auto* arch = Kit::Arch();
        FreePackModel* model = Model();
        // The ad paid for the reward of this index: grant it once, even when
        // the panel closed while the ad played.
        if (!arch || !model || model->CanClaimFreeRewardIndex.Value() != static_cast<int>(index)) return;
        FreePackItem* item = self.Get();
        const Kit::Reward reward = RewardOf(index);
        Kit::Grant(reward, PropProduceType::FreePack);
        arch->SendCommand(PopGainRewardPanelCommand(false, reward, true));
        if (item) item->SetState(State::Claimed);
        arch->SendCommand(AddFreePackRewardIndexCommand{});
    });
}

// --- Bar

void FreePackProgressBar::LightSegment(int i) {
    // Lights segment i and turns the one before it into a claimed one. With 4 segments, i = 2
    // lights segment 2 and marks segment 1 as claimed; i = 4 lies past the end, so the last
    // segment is marked as claimed and none is newly lit. An index of 0 in the model arrives as -1
    // and changes nothing.
    if (i < 0 || BarList.empty()) return;
    if (i < static_cast<int>(BarList.size())) {
        Kit::SetActive(*BarList[i], "img_iconLight", true);
        Kit::SetActive(*BarList[i], "img_iconGrey", false);
        if (i > 0) {
            Kit::SetActive(*BarList[i - 1], "img_color", true);
            Kit::SetActive(*BarList[i - 1], "img_iconClaimed", true);
            Kit::SetActive(*BarList[i - 1], "img_iconLight", false);
        }
        return;
    }
    Kit::SetActive(*BarList.back(), "img_iconClaimed", true);
    Kit::SetActive(*BarList.back(), "img_iconLight", false);
}

void FreePackProgressBar::Start() {
    FreePackModel* model = Model();
    if (!model) return;
    // Each call touches just segments i and i - 1, so the earlier ones must be replayed: an index
    // of 3 runs 0, 1 and 2. The binding handles only v - 1 and so relies on the index rising by
    // one at a time.
    for (int i = 0; i < model->CanClaimFreeRewardIndex.Value(); ++i) LightSegment(i);
    mBinding = model->CanClaimFreeRewardIndex.RegisterWithInitValue([this](const int& v) { LightSegment(v - 1); });
}

// --- Panel

void FreePackPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    Engine::GameObject& root = GetGameObject();
    FreePackItemsList.clear();
    for (int i = 0; i < 5; ++i) {
        Engine::GameObject* node = root.Find("Frame/items/item_" + std::to_string(i));
        FreePackItem* item = node ? node->GetComponent<FreePackItem>() : nullptr;
        // A missing item is stored as null, so the list has five entries and the position equals
        // the FreePackIndex.
        FreePackItemsList.push_back(item);
        if (item) item->Index = static_cast<FreePackIndex>(i);
    }
    auto* architecture = Kit::Arch();
    FreePackModel* model = Model();
    // With next = 3, items 1 and 2 are Claimed, 3 is Unlocked and 4 is Locked; with 5, all four
    // are Claimed. Without an architecture next is 0 and all four stay Locked.
    const int next = architecture ? architecture->SendQuery(GetFreePackCanClaimRewardIndexQuery{}) : 0;
    for (int k = 1; k <= 4; ++k) {
        if (!FreePackItemsList[k]) continue;
        FreePackItemsList[k]->SetState(k < next ? FreePackItem::State::Claimed
                                       : k == next ? FreePackItem::State::Unlocked
                                                   : FreePackItem::State::Locked);
    }
    if (architecture) {
        mHandles.push_back(architecture->RegisterEvent<AddFreePackRewardIndexEvent>(this, &FreePackPanel::OnIndexAdded));
    }
    if (model && FreePackItemsList[0]) {
        // Item 0 is left out of the loop above because its lock follows IsFirstRewardCanClaim and
        // its clock CurRemainingTime. Both lambdas keep the raw item pointer, which holds good
        // until OnClose unregisters them.
        FreePackItem* first = FreePackItemsList[0];
        mHandles.push_back(model->CurRemainingTime.RegisterWithInitValue([first](const int64_t& left) {
            Kit::SetText(first->GetGameObject(), "ctn_lock/text_time", Tavol::Framework::TimeUtility::FormatMMSS(left));
        }));
        mHandles.push_back(model->IsFirstRewardCanClaim.RegisterWithInitValue([first](const bool& can) {
            first->SetState(can ? FreePackItem::State::Unlocked : FreePackItem::State::Locked);
        }));
    }
    // Has to come after the first loop has set Index, since Init looks up the reward by it.
    for (FreePackItem* item : FreePackItemsList) {
        if (item) item->Init();
    }
    mCloseClick = Kit::BindButton(root, "Frame/btn_close", [this] { OnCloseBtnClick(); });
    // OnClose passes the same mCounted to LowerOpenCount; the two calls belong together.
    Kit::RaiseOpenCount(mCounted);
}

void FreePackPanel::OnIndexAdded(const AddFreePackRewardIndexEvent& e) {
    // Item 0 is not unlocked by this event, and an index past 4 has no item to unlock.
    if (e.Index >= 1 && e.Index <= 4 && FreePackItemsList[e.Index]) {
        FreePackItemsList[e.Index]->SetState(FreePackItem::State::Unlocked);
    }
}

void FreePackPanel::OnCloseBtnClick() { CloseSelf(true); }

void FreePackPanel::OnClose() {
    // Done before the base class closes the panel, because the handlers point to the panel and to
    // its first item.
    for (auto& h : mHandles) h.UnRegister();
    mHandles.clear();
    mCloseClick = {};
    Kit::LowerOpenCount(mCounted);
    UIPanel::OnClose();
}

// --- Widget

void FreePackWidget::Start() {
    if (ScaleAniBtn* button = GetGameObject().GetComponent<ScaleAniBtn>()) {
        mClick = button->onClick.Add([this] { OnBtnClick(); });
    }
    FreePackModel* model = Model();
    if (!model) return;
    // The value passed in is ignored: a change is just the moment to ask the query again, and its
    // answer decides. The binding lasts until OnDestroy, also while the button is hidden, so the
    // button can come back.
    UnregisterList.push_back(model->FreePackActivityEnable.RegisterWithInitValue([this](const bool&) {
        auto* architecture = Kit::Arch();
        GetGameObject().SetActive(architecture && architecture->SendQuery(IsCanShowFreePackQuery{}));
    }));
    UnregisterList.push_back(model->CanClaimRewardCount.RegisterWithInitValue([this](const int& count) {
        if (text_count) text_count->SetText(std::to_string(count));
        // At 0 the red point is hidden, although the number is still written.
        if (img_redPoint) img_redPoint->SetActive(count > 0);
    }));
}

void FreePackWidget::OnBtnClick() {
    Kit::PlayClick();
    if (auto* architecture = Kit::Arch()) architecture->SendCommand(OpenFreePackPanelCommand{});
}

void FreePackWidget::OnDestroy() {
    // The handlers capture this widget, so they have to go before it does.
    for (auto& h : UnregisterList) h.UnRegister();
    UnregisterList.clear();
    mClick = {};
}

void OpenFreePackPanel() {
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::FREE_PACK_PANEL, Tavol::Framework::UILevel::Panel,
                                       Tavol::Framework::PanelOpenAction::Scale, "common.ab");
}

void RegisterFreePackTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        // The hall button sends OpenFreePackPanelCommand and does not call OpenFreePackPanel
        // itself; here that function is handed to FreePackPanelOpener.
        FreePackPanelOpener::Install(OpenFreePackPanel);
        using Engine::GameObject;
        using Engine::PropertyReader;
        Engine::RegisterComponentType<FreePackPanel>("FreePackPanel", [](FreePackPanel&, PropertyReader&) {});
        Engine::RegisterComponentType<FreePackItem>("FreePackItem", [](FreePackItem&, PropertyReader&) {});
        Engine::RegisterComponentType<FreePackProgressBar>("FreePackProgressBar", [](FreePackProgressBar& c, PropertyReader& p) {
            p.ReadReference("segments", std::function<void(GameObject&)>([&c](GameObject& o) {
                // Child order gives the segment index that LightSegment works with.
                for (size_t i = 0; i < o.ChildCount(); ++i) c.BarList.push_back(o.Child(i));
            }));
        });
        Engine::RegisterComponentType<FreePackWidget>("FreePackWidget", [](FreePackWidget& c, PropertyReader& p) {
            // A template may leave out this reference or the next one: the pointers then stay
            // null, and the badge handler tests them.
            p.ReadReference("text_count", std::function<void(Engine::Text&)>([&c](Engine::Text& t) { c.text_count = &t; }));
            p.ReadReference("img_redPoint", std::function<void(GameObject&)>([&c](GameObject& o) { c.img_redPoint = &o; }));
        });
    });
}

}  // namespace Tavol::Common
