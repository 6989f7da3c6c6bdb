/*
 * Runs the treasure offer's panel, its items and its hall widget on top of the states stored in
 * NutsTreasureModel. A free item books its gift on the tap and marks itself taken; a paid item
 * just sends an order event, and the delivery later stores Purchased and sends the refresh event
 * that makes the panel apply the stored states again. Taking an item unlocks the next one by
 * index. Item changes are written back to the model, so an open panel and a reopened one start
 * from the same data. Closing the panel tells the widget to check the gate again.
 */
#include "hall/nuts_treasure_panel.h"

#include "config/records.h"
#include "config/table_mgr.h"
#include "config/tables.h"
#include "engine/scene/rect_transform.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "hall/pay_util_sdk.h"
#include "hall/shop_panel.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/player_state_source.h"
#include "services/web_events.h"
#include "ui/panel_binding.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

using Tavol::Framework::ArchitectureLocator;
using Tavol::Framework::IArchitecture;
using Tavol::Framework::TimeUtility;
using Tavol::Framework::UIKit;

namespace {

// An index with no stored entry counts as Lock, so a model without states yet shows locked items
// instead of failing.
TreasureState StoredState(const NutsTreasureModel& model, int index) {
    const auto& states = model.NutsTreasureStateConfig().TreasureStatesDic;
    auto found = states.find(static_cast<TreasureIndex>(index));
    return found == states.end() ? TreasureState::Lock : found->second;
}

}  // namespace

// The ids are read from the package rows on the first call and kept for the rest of the run.
// Callers may hold references into the map, since it is never changed or destroyed while the game
// runs. An empty id is what marks an item as a gift.
const std::map<TreasureIndex, std::string>& GetDicTreasureIndexNameToProductID() {
    static const std::map<TreasureIndex, std::string> products = {
        {TreasureIndex::Free_1, ""},
        {TreasureIndex::Cost_1, PackageProductId(ProductKey::bramelo_treasure_7_99)},
        {TreasureIndex::Free_2, ""},
        {TreasureIndex::Cost_2, PackageProductId(ProductKey::bramelo_treasure_14_99)},
        {TreasureIndex::Free_3, ""},
    };
    return products;
}

// Each pair is a prop id and a count. The paid items have no entry here, so a lookup for them must
// allow for end().
const std::map<TreasureIndex, std::vector<std::pair<int, int>>>& FreeTreasureDic() {
    static const std::map<TreasureIndex, std::vector<std::pair<int, int>>> gifts = {
        {TreasureIndex::Free_1, {{1003, 1}}},
        {TreasureIndex::Free_2, {{1006, 12}}},
        {TreasureIndex::Free_3, {{1001, 500}}},
    };
    return gifts;
}

void SetTreasureItemStateCommand::HandleModelData() {
    if (NutsTreasureModel* model = GetModel<NutsTreasureModel>()) model->SetTreasureItemState(mIndex, mState);
}

// A missing model answers true, meaning nothing is left to take, which keeps the offer closed. One
// Lock or Unlock among the states is enough for false.
bool IsNutsTreasurePackageAllPurchasedQuery::OnDo() {
    const NutsTreasureModel* model = GetModel<NutsTreasureModel>();
    if (!model) return true;
    for (const auto& [index, state] : model->NutsTreasureStateConfig().TreasureStatesDic)
        if (state != TreasureState::Purchased) return false;
    return true;
}

bool IsCanShowNutsTreasureQuery::OnDo() {
    const NutsTreasureModel* model = GetModel<NutsTreasureModel>();
    const LevelModel* level = GetModel<LevelModel>();
    if (!model || !level) return false;
    // Reaching the unlock level exactly is enough: with an unlock level of 10, level 10 passes and
    // level 9 does not. The purchased query comes last and is skipped when the level or the window
    // already says no.
    return level->GetLevelNum() >= PlayerState::Get().TableUnlockLevel(cfg::UnlockType::NUTS_TREASURE) &&
           model->NutsTreasureActivityEnable.Value() && !SendQuery(IsNutsTreasurePackageAllPurchasedQuery());
}

void OpenNutsTreasurePanelCommand::HandleModelData() {
    // The gate is asked again at the moment of opening, because the window may have ended or the
    // last item been taken since the button was shown.
    if (!SendQuery(IsCanShowNutsTreasureQuery())) return;
    UIKit::OpenPanel(TemplateRes::NUTS_TREASURE_PANEL, Tavol::Framework::UILevel::Panel,
                     Tavol::Framework::PanelOpenAction::Scale, "common.ab");
}

// --- Item

void NutsTreasureItem::Awake() {
    const Engine::GameObject& root = GetGameObject();
    btn_cost = NodeAt(root, "btn_cost");
    ctn_purchased = NodeAt(root, "ctn_purchased");
    img_lock = NodeAt(root, "img_lock");
    text_cost = TextAt(root, "btn_cost/text_cost");
    mClick = BindClick(root, "btn_cost", [this] { OnBtnCost(); });
    // at() throws for an index that is not in the map, so the template must give the item one of
    // the five listed indexes.
    const std::string& productId = GetDicTreasureIndexNameToProductID().at(treasureIndex);
    if (text_cost) {
        if (productId.empty()) {
            text_cost->SetText(Tavol::Framework::Localization::GetString("free"));
        } else {
            PayUtilSDK* pay = PayUtilSDK::Instance();
            // Without the pay SDK the price stays blank; the text is set here once and is not
            // refreshed later by the item.
            text_cost->SetText(pay ? pay->GetProducePriceString(productId) : std::string());
        }
    }
}

// Clears the tap lock and stores Unlock. It also runs when ApplyStates redraws an item already
// stored as Unlock, where it writes the same value again.
void NutsTreasureItem::ChangeToUnlockState() {
    mIsLock = false;
    if (img_lock) img_lock->SetActive(false);
    if (auto* architecture = ArchitectureLocator::Get())
        architecture->SendCommand(SetTreasureItemStateCommand(treasureIndex, TreasureState::Unlock));
}

void NutsTreasureItem::ChangeToLockState() {
    mIsLock = true;
    if (img_lock) img_lock->SetActive(true);
    if (auto* architecture = ArchitectureLocator::Get())
        architecture->SendCommand(SetTreasureItemStateCommand(treasureIndex, TreasureState::Lock));
}

// Draws the item as taken, stores that, and then unlocks its successor. It serves both a fresh
// purchase and the redraw of an old one, so each step has to bear being repeated.
void NutsTreasureItem::ChangeToPurchasedState() {
    // The lock flag also covers taken items: OnBtnCost returns on it, so a gift cannot be
    // collected a second time. The lock image is hidden all the same, as the item is taken and not
    // waiting.
    mIsLock = true;
    if (img_lock) img_lock->SetActive(false);
    GetGameObject().SetAsLastSibling();  // taken items go to the end of the list
    // Must follow the move to the end, since ArrangeItems works out each place from the current
    // child order.
    if (nutsTreasurePanel) nutsTreasurePanel->ArrangeItems();
    if (ctn_purchased) ctn_purchased->SetActive(true);
    if (btn_cost) btn_cost->SetActive(false);
    IArchitecture* architecture = ArchitectureLocator::Get();
    if (!architecture) return;
    architecture->SendCommand(SetTreasureItemStateCommand(treasureIndex, TreasureState::Purchased));
    const int next = static_cast<int>(treasureIndex) + 1;
    const NutsTreasureModel* model = architecture->GetModel<NutsTreasureModel>();
    if (next >= NutsTreasureModel::kTreasureCount || !model || !nutsTreasurePanel) return;
    // Leaves a successor alone that is already unlocked or bought. With items 0 and 1 both
    // Purchased, redrawing item 0 would otherwise store Unlock over item 1.
    if (StoredState(*model, next) != TreasureState::Lock) return;
    if (NutsTreasureItem* item = nutsTreasurePanel->ItemAt(next)) item->ChangeToUnlockState();
}

void NutsTreasureItem::OnBtnCost() {
    PlayClickSound();
    if (mIsLock) return;
    IArchitecture* architecture = ArchitectureLocator::Get();
    if (!architecture) return;
    const std::string& productId = GetDicTreasureIndexNameToProductID().at(treasureIndex);
    if (!productId.empty()) {
        // A paid item stays as it is after the tap. Its state changes when OrderDelivery stores
        // Purchased and NutsTreasurePanelRefreshEvent arrives.
        architecture->SendEvent(WebGetGoogleOrderEvent{productId});
        return;
    }
    auto gift = FreeTreasureDic().find(treasureIndex);
    if (gift == FreeTreasureDic().end()) return;
    const PropAmountList& rewards = gift->second;
    bool hasCoin = false;
    // One coin entry sends the whole list through the cached increase: Free_3 with {1001, 500}
    // goes that way, Free_1 with {1003, 1} is increased directly.
    for (const auto& [id, count] : rewards) hasCoin = hasCoin || id == 1001;
    if (hasCoin)
        architecture->SendCommand(IncreaseCachePropCountCommand(rewards, PropProduceType::NutsTreasureFree));
    else
        architecture->SendCommand(IncreasePropCountCommand(rewards, PropProduceType::NutsTreasureFree));
    architecture->SendCommand(PopGainRewardPanelCommand(false, rewards, false));
    ChangeToPurchasedState();
}

// --- Panel

NutsTreasureItem* NutsTreasurePanel::ItemAt(int index) const {
    // Matches the item's own treasureIndex, not its position in the list, and gives null when no
    // item has that index.
    for (NutsTreasureItem* item : TreasureItemList)
        if (item && static_cast<int>(item->treasureIndex) == index) return item;
    return nullptr;
}

void NutsTreasurePanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    const Engine::GameObject& root = GetGameObject();
    text_time = TextAt(root, "Frame/text_time");
    nuts_treasure_bubble = NodeAt(root, "Frame/nuts_treasure_bubble");
    TreasureItemList.clear();
    for (NutsTreasureItem* item : GetGameObject().GetComponentsInChildren<NutsTreasureItem>(true)) {
        // The back pointer has to be in place before ApplyStates below, because a purchased item
        // uses it to rearrange the row and to find its successor.
        item->nutsTreasurePanel = this;
        TreasureItemList.push_back(item);
    }
    std::sort(TreasureItemList.begin(), TreasureItemList.end(),
              [](const NutsTreasureItem* a, const NutsTreasureItem* b) { return a->treasureIndex < b->treasureIndex; });
    mClicks.push_back(BindClick(root, "Frame/BtnTip", [this] { OnBtnTipClick(); }));
    mClicks.push_back(BindClick(root, "Frame/Close", [this] { OnBtnCloseClick(); }));

    IArchitecture* architecture = ArchitectureLocator::Get();
    NutsTreasureModel* model = architecture ? architecture->GetModel<NutsTreasureModel>() : nullptr;
    // Without a model the tip and close buttons already work, so the player can still leave the
    // panel; the countdown and the states are just not connected.
    if (!model) return;
    Engine::Handle<Engine::Text> time(text_time);
    // Calls back at once with the current value, so the time is filled in when the panel opens and
    // not at the next tick. The handle turns null once the text is gone, which the callback
    // checks.
    mTime = model->CurPhaseRemainingTime.RegisterWithInitValue([time](const int64_t& seconds) {
        if (Engine::Text* t = time.Get()) t->SetText(TimeUtility::FormatAutoNoColonThree(seconds));
    });
    Engine::Handle<NutsTreasurePanel> self(this);
    mRefresh = architecture->RegisterEvent<NutsTreasurePanelRefreshEvent>([self](const NutsTreasurePanelRefreshEvent&) {
        if (NutsTreasurePanel* p = self.Get()) p->ApplyStates();
    });
    // Also catches up with a delivery that came while the panel was closed: the stored Purchased
    // is drawn now and the next item unlocked.
    ApplyStates();
}

// Spreads the items evenly around the middle of their row by child order and keeps their height.
// With five items, child places 0 to 4 give slots -2 to 2 and x values of -272, -136, 0, 136 and
// 272. The row must hold just the items, as another child would shift the indexes.
void NutsTreasurePanel::ArrangeItems() {
    if (TreasureItemList.empty() || !TreasureItemList.front()) return;
    Engine::GameObject* row = TreasureItemList.front()->GetGameObject().Parent();
    if (!row) return;
    const int count = static_cast<int>(TreasureItemList.size());
    for (NutsTreasureItem* item : TreasureItemList) {
        Engine::RectTransform* rect = item ? item->GetGameObject().GetRectTransform() : nullptr;
        if (!rect) continue;
        const float slot = static_cast<float>(item->GetGameObject().SiblingIndex()) - (count - 1) / 2.0f;
        rect->SetAnchoredPosition({slot * kItemSpacing, rect->AnchoredPosition().y});
    }
}

void NutsTreasurePanel::ApplyStates() {
    IArchitecture* architecture = ArchitectureLocator::Get();
    const NutsTreasureModel* model = architecture ? architecture->GetModel<NutsTreasureModel>() : nullptr;
    if (!model) return;
    for (int i = 0; i < static_cast<int>(TreasureItemList.size()); ++i) {
        NutsTreasureItem* item = ItemAt(i);
        if (!item) continue;
        // The state is read anew in each round, so an unlock made by the item before is seen: with
        // 0 Purchased and 1 Lock, round 0 unlocks item 1 and round 1 reads Unlock. Going up by
        // index also keeps taken items in order at the end: with 0 and 2 bought, the row becomes
        // 1, 3, 4, 0, 2.
        switch (StoredState(*model, i)) {
            case TreasureState::Purchased: item->ChangeToPurchasedState(); break;
            case TreasureState::Unlock: item->ChangeToUnlockState(); break;
            case TreasureState::Lock: item->ChangeToLockState(); break;
        }
    }
}

void NutsTreasurePanel::OnBtnTipClick() {
    PlayClickSound();
    if (!nuts_treasure_bubble) return;
    // Switched off first so that a tap while the bubble is showing activates it afresh; setting an
    // active object active again would change nothing.
    nuts_treasure_bubble->SetActive(false);
    nuts_treasure_bubble->SetActive(true);
}

void NutsTreasurePanel::OnBtnCloseClick() {
    PlayClickSound();
    CloseSelf();
}

void NutsTreasurePanel::OnClose() {
    mClicks.clear();
    mTime.UnRegister();
    mRefresh.UnRegister();
    UIPanel::OnClose();
    // Sent last, after the panel's own registrations are gone. If the last item was taken, the
    // widget's gate now fails and the widget hides.
    if (IArchitecture* architecture = ArchitectureLocator::Get()) architecture->SendEvent(NutsTreasureWidgetRefreshEvent{});
}

// --- Widget

void NutsTreasureWidget::Awake() {
    if (auto* button = GetGameObject().GetComponent<ScaleAniBtn>()) mClick = button->onClick.Add([this] { OnBtnClick(); });
    text_time = GetGameObject().Find("text_time") ? TextAt(GetGameObject(), "text_time") : nullptr;
    IArchitecture* architecture = ArchitectureLocator::Get();
    NutsTreasureModel* model = architecture ? architecture->GetModel<NutsTreasureModel>() : nullptr;
    if (!model) {
        GetGameObject().SetActive(false);
        return;
    }
    // Looks the architecture up on each call instead of capturing it, so the callbacks below hold
    // no pointer to it and answer false when there is none.
    auto gate = [] {
        IArchitecture* a = ArchitectureLocator::Get();
        return a && a->SendQuery(IsCanShowNutsTreasureQuery());
    };
    Engine::Handle<Engine::GameObject> self(&GetGameObject());
    GetGameObject().SetActive(gate() && model->IsCurPhasePopped.Value());
    UnregisterList.push_back(model->NutsTreasureActivityEnable.RegisterWithInitValue([self, gate](const bool& open) {
        // Acts on closing alone. A window that opens does not show the widget by itself; that
        // waits for IsCurPhasePopped below.
        if (Engine::GameObject* o = self.Get(); o && !open) o->SetActive(gate());
    }));
    Engine::Handle<Engine::Text> time(text_time);
    UnregisterList.push_back(model->CurPhaseRemainingTime.RegisterWithInitValue([time](const int64_t& seconds) {
        if (Engine::Text* t = time.Get()) t->SetText(TimeUtility::FormatAutoNoColonTwo(seconds));
    }));
    UnregisterList.push_back(model->IsCurPhasePopped.RegisterWithInitValue([self, gate](const bool& popped) {
        // Both conditions count: a phase already put before the player still stays hidden while
        // the gate is closed.
        if (Engine::GameObject* o = self.Get()) o->SetActive(popped && gate());
    }));
    UnregisterList.push_back(architecture->RegisterEvent<NutsTreasureWidgetRefreshEvent>(
        [self, gate](const NutsTreasureWidgetRefreshEvent&) {
            if (Engine::GameObject* o = self.Get()) o->SetActive(gate());
        }));
}

void NutsTreasureWidget::OnDestroy() { UnregisterList.clear(); }

void NutsTreasureWidget::OnBtnClick() {
    PlayClickSound();
    // Goes through the command and not straight to the panel, so a tap just after the window ended
    // opens nothing.
    if (IArchitecture* architecture = ArchitectureLocator::Get()) architecture->SendCommand(OpenNutsTreasurePanelCommand());
}

}  // namespace Tavol::Common
