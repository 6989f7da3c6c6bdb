/*
 * Fills the newbie model once when the gate query allows it, then shows that state in a popup
 * panel and on a hall button. The refresh command writes the start time, countdown and package
 * level into the model; the panel and the widget subscribe to the countdown there and keep no copy
 * of their own. The package level selects the product id, which leads to the rewards, the price
 * text and the order event sent by a buy click. No reward is granted here.
 */
#include "hall/newbie_pack.h"

#include <algorithm>
#include <string>

#include "config/records.h"
#include "config/shop_config.h"
#include "config/table_mgr.h"
#include "config/tables.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "framework/time_utility.h"
#include "hall/pay_util_sdk.h"
#include "hall/shop_panel.h"
#include "liveops/newbie_model.h"
#include "resources/resource_paths.h"
#include "resources/resources_load.h"
#include "services/web_events.h"
#include "ui/panel_binding.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

using Tavol::Framework::ArchitectureLocator;
using Tavol::Framework::IArchitecture;
using Tavol::Framework::LogUtils;
using Tavol::Framework::TimeUtility;
using Tavol::Framework::UIKit;

namespace {

// Prefers the registered TimeUtility; without an architecture or a registered utility a temporary
// one answers, so a time comes back either way.
int64_t NowSeconds(IArchitecture* architecture) {
    auto* time = architecture ? architecture->GetUtility<TimeUtility>() : nullptr;
    return time ? time->GetCurTimeNum() : TimeUtility().GetCurTimeNum();
}

// The level is cast straight to ProductKey, so 12, 13 and 14 must stay valid keys. Display and
// order both go through here and so name the same product for one level.
std::string ProductIdOfLevel(int level) { return PackageProductId(static_cast<ProductKey>(level)); }

}  // namespace

// The comparison with 9.99f is strict: 9.98 gives 13, 9.99f itself gives 14, and zero or a
// negative amount gives 12.
int NewbiePackLevelFor(float amount) {
    if (amount <= 0.0f) return 12;
    return amount < 9.99f ? 13 : 14;
}

void RefreshNewbiePackStateCommand::HandleModelData() {
    NewbieModel* model = GetModel<NewbieModel>();
    // AlreadyDisplayed is the once-only latch: after it is set, later runs leave the start time,
    // countdown and level as they were.
    if (!model || !SendQuery(IsCanShowNewbiePackQuery()) || model->AlreadyDisplayed.Value()) return;
    model->StartTime.Value(NowSeconds(GetArchitecture()));
    model->AlreadyDisplayed.Value(true);
    model->NewbiePackCountdown.Value(NewbieModel::NewbiePackDuration);
    model->NewbiePackLevel.Value(NewbiePackLevelFor(model->MaximumSingleRechargeAmount.Value()));
    if (model->NewbiePackTimer) Tavol::Framework::Timer::Resum(model->NewbiePackTimer);
}

void OpenNewbiePackPanelCommand::HandleModelData() {
    if (!SendQuery(IsCanShowNewbiePackQuery())) return;
    UIKit::OpenPanel(TemplateRes::NEWBIE_PACK_PANEL, Tavol::Framework::UILevel::Panel,
                     Tavol::Framework::PanelOpenAction::Scale, "common.ab");
}

// Refills the countdown alone; start time, level and the displayed flag keep their values.
void ResetNewbiePackDurationTimeCommand::HandleModelData() {
    if (NewbieModel* model = GetModel<NewbieModel>()) model->NewbiePackCountdown.Value(NewbieModel::NewbiePackDuration);
}

// --- Panel

void NewbiePackPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    const Engine::GameObject& root = GetGameObject();
    text_time = TextAt(root, "Frame/text_time");
    text_cost = TextAt(root, "Frame/BtnCost/text_cost");
    ctn_reward = NodeAt(root, "Frame/ctn_reward");
    item_prop = NodeAt(root, "Frame/ctn_reward/item_prop");
    if (item_prop) item_prop->SetActive(false);
    mClicks.push_back(BindClick(root, "Frame/BtnCost", [this] { OnBtnCostClick(); }));
    mClicks.push_back(BindClick(root, "Frame/Close", [this] { OnCloseClick(); }));

    IArchitecture* architecture = ArchitectureLocator::Get();
    NewbieModel* model = architecture ? architecture->GetModel<NewbieModel>() : nullptr;
    // Without a model the panel still opens with working buttons, but countdown, rewards and price
    // stay as the template has them.
    if (!model) return;
    // The callback holds a handle, not the raw pointer, so a destroyed text is skipped instead of
    // written to.
    Engine::Handle<Engine::Text> time(text_time);
    mCountdown = model->NewbiePackCountdown.RegisterWithInitValue([time](const int64_t& seconds) {
        if (Engine::Text* t = time.Get()) t->SetText(TimeUtility::FormatAutoNoColonThree(seconds));
    });
    const std::string productId = ProductIdOfLevel(model->NewbiePackLevel.Value());
    // Stays empty when the shop has no entry for the product or the entry has no award list; the
    // panel then shows no reward items.
    std::vector<std::pair<int, int>> rewards;
    const ShopCfgMap& shop = ShopConfig::GetShopConfig();
    if (const auto* cfg = shop.Find(productId); cfg && (*cfg)->awardProps) {
        for (const AwardPropInfo& prop : *(*cfg)->awardProps) rewards.emplace_back(prop.Id, prop.Num);
    }
    for (const auto& [id, count] : rewards) {
        if (!item_prop || !ctn_reward) break;
        Engine::GameObject* item = Engine::Instantiate(*item_prop, ctn_reward);
        if (!item) continue;
        item->SetActive(true);
        if (Engine::Image* image = item->Find("img_prop") ? item->Find("img_prop")->GetComponent<Engine::Image>() : nullptr) {
            // These three ids have an icon file of their own, for example 1004 loads
            // common/texture/prop/1004.png; other ids are drawn with the coin icon.
            const bool prop = id == 1003 || id == 1004 || id == 1005;
            const std::string path = prop ? "common/texture/prop/" + std::to_string(id) + ".png"
                                          : "common/texture/shop/shop_coin_icon4.png";
            if (auto asset = Tavol::Framework::ResourcesLoad::Instance().GetAsset<Tavol::Framework::SpriteAsset>(path, "common.ab"))
                image->SetSprite(asset->Sprite());
            // Prop icons move to their anchor, while the coin icon keeps the offset set in the
            // template.
            if (prop)
                if (Engine::RectTransform* rect = image->GetGameObject().GetRectTransform())
                    rect->SetAnchoredPosition({0.0f, 0.0f});
        }
        SetTextAt(*item, "text", "x" + std::to_string(count));
    }
    PayUtilSDK* pay = PayUtilSDK::Instance();
    const std::string price = pay ? pay->GetProducePriceString(productId) : std::string();
    if (text_cost) text_cost->SetText(price);
    LogUtils::Log("product_id: " + productId);
    LogUtils::Log("product_price: " + price);
}

// Reads the level again at click time and passes the order on as an event. The panel closes
// whether or not an event was sent, so it cannot show the outcome.
void NewbiePackPanel::OnBtnCostClick() {
    PlayClickSound();
    IArchitecture* architecture = ArchitectureLocator::Get();
    NewbieModel* model = architecture ? architecture->GetModel<NewbieModel>() : nullptr;
    if (model) {
        const std::string productId = ProductIdOfLevel(model->NewbiePackLevel.Value());
        if (!productId.empty()) architecture->SendEvent(WebGetGoogleOrderEvent{productId});
    }
    CloseSelf();
}

void NewbiePackPanel::OnCloseClick() {
    PlayClickSound();
    CloseSelf();
}

// The click callbacks capture this panel directly and are dropped before the base class closes it.
void NewbiePackPanel::OnClose() {
    mClicks.clear();
    mCountdown.UnRegister();
    UIPanel::OnClose();
}

// --- Widget

void NewbiePackWidget::Awake() {
    if (auto* button = GetGameObject().GetComponent<ScaleAniBtn>()) mClick = button->onClick.Add([this] { OnBtnClick(); });
    text_time = GetGameObject().Find("text_time") ? TextAt(GetGameObject(), "text_time") : nullptr;
    IArchitecture* architecture = ArchitectureLocator::Get();
    // The gate decides visibility once, here; nothing in this widget turns it visible later.
    const bool open = architecture && architecture->SendQuery(IsCanShowNewbiePackQuery());
    GetGameObject().SetActive(open);
    NewbieModel* model = architecture ? architecture->GetModel<NewbieModel>() : nullptr;
    if (!model) return;
    Engine::Handle<Engine::GameObject> self(&GetGameObject());
    // Reacts to true alone: a false value must not show a widget that the gate has just hidden.
    UnregisterList.push_back(model->TimeIsUpOrPurchased.RegisterWithInitValue([self](const bool& ended) {
        if (Engine::GameObject* o = self.Get(); o && ended) o->SetActive(false);
    }));
    Engine::Handle<Engine::Text> time(text_time);
    UnregisterList.push_back(model->NewbiePackCountdown.RegisterWithInitValue([time](const int64_t& seconds) {
        if (Engine::Text* t = time.Get()) t->SetText(TimeUtility::FormatAutoNoColonTwo(seconds));
    }));
}

void NewbiePackWidget::OnDestroy() { UnregisterList.clear(); }

void NewbiePackWidget::OnBtnClick() {
    PlayClickSound();
    if (IArchitecture* architecture = ArchitectureLocator::Get()) architecture->SendCommand(OpenNewbiePackPanelCommand());
}

}  // namespace Tavol::Common
