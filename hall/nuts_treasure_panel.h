#pragma once
// The weekly treasure's commands, queries and views: the five items' state
// command, the gate, the open command, the panel (TemplateRes::
// NUTS_TREASURE_PANEL in "common.ab", layer Panel, effect Scale) with its five
// items, and the hall widget. The model and its weekly timer are
// liveops/nuts_treasure_model.h and liveops/feature_timer_commands.h.
//
// The paid items sell packages 15 and 16; the delivery of bought goods marks
// them bought and sends NutsTreasurePanelRefreshEvent.
//
// Frame loop only.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "framework/easy_event.h"
#include "liveops/nuts_treasure_model.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

// The treasure panel re-applies the stored states (sent after a treasure
// package was delivered).
struct NutsTreasurePanelRefreshEvent {};
// The hall widget checks its visibility again (sent when the panel closes).
struct NutsTreasureWidgetRefreshEvent {};

// Item to store product id: "" for the gifts, the ProductId of package rows
// 15 and 16 for Cost_1 and Cost_2. Built on first use.
const std::map<TreasureIndex, std::string>& GetDicTreasureIndexNameToProductID();
// The gifts: Free_1 one extra hole, Free_2 12 units of unlimited-heart time,
// Free_3 500 coins.
const std::map<TreasureIndex, std::vector<std::pair<int, int>>>& FreeTreasureDic();

class SetTreasureItemStateCommand : public Tavol::Framework::AbstractCommand {
public:
    SetTreasureItemStateCommand(TreasureIndex index, TreasureState state) : mIndex(index), mState(state) {}

protected:
    void HandleModelData() override;
    void HandleEvent() override {}

private:
    TreasureIndex mIndex;
    TreasureState mState;
};

// Every stored state is Purchased (true for none).
class IsNutsTreasurePackageAllPurchasedQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// The level has reached the treasure's unlock level, the week's window is
// open and something is left to take.
class IsCanShowNutsTreasureQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

class OpenNutsTreasurePanelCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class NutsTreasurePanel;

class NutsTreasureItem : public Engine::Component {
public:
    TreasureIndex treasureIndex = TreasureIndex::Free_1;  // set by the template
    Engine::GameObject* btn_cost = nullptr;
    Engine::GameObject* ctn_purchased = nullptr;
    Engine::GameObject* img_lock = nullptr;
    Engine::Text* text_cost = nullptr;
    NutsTreasurePanel* nutsTreasurePanel = nullptr;
    bool mIsLock = true;

    void ChangeToUnlockState();
    void ChangeToLockState();
    void ChangeToPurchasedState();
    void OnBtnCost();

protected:
    void Awake() override;

private:
    Engine::Subscription mClick;
};

class NutsTreasurePanel : public Tavol::Framework::UIPanel {
public:
    std::vector<NutsTreasureItem*> TreasureItemList;  // in TreasureIndex order
    Engine::Text* text_time = nullptr;
    Engine::GameObject* nuts_treasure_bubble = nullptr;

    // The items' distance along their row, and their places by child order
    // (taken items move to the end).
    static constexpr float kItemSpacing = 136.0f;
    void ArrangeItems();
    void ApplyStates();
    void OnBtnTipClick();
    void OnBtnCloseClick();
    NutsTreasureItem* ItemAt(int index) const;

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
    Tavol::Framework::UnRegisterHandle mTime;
    Tavol::Framework::UnRegisterHandle mRefresh;
};

class NutsTreasureWidget : public Engine::Component {
public:
    Engine::Text* text_time = nullptr;
    void OnBtnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription mClick;
    std::vector<Tavol::Framework::UnRegisterHandle> UnregisterList;
};

}  // namespace Tavol::Common
