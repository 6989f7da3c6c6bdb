/*
 * One product is offered through a panel, and a hall widget and a gated command both lead to it.
 * The small helpers at the top read level, ads flag and product id afresh on each call, so the
 * gate, the panel and the widget work from the same sources. The widget follows changes of level
 * and ads flag for as long as it exists. The panel sends the order event and closes without
 * waiting for the purchase, whose result reaches the widget only through the ads flag.
 */
#include "hall/remove_ads.h"

#include "config/records.h"
#include "config/table_mgr.h"
#include "config/tables.h"
#include "framework/architecture_locator.h"
#include "ui/panel_binding.h"
#include "hall/pay_util_sdk.h"
#include "hall/setting_model.h"
#include "hall/shop_panel.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/resource_paths.h"
#include "services/player_state_source.h"
#include "services/web_events.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

using Tavol::Framework::ArchitectureLocator;
using Tavol::Framework::IArchitecture;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

namespace {

int UnlockLevel() { return PlayerState::Get().TableUnlockLevel(cfg::UnlockType::REMOVE_AD_POP); }

// Without an architecture or a SettingModel the ads count as on.
bool AdsOn(IArchitecture* architecture) {
    const auto* settings = architecture ? architecture->GetModel<SettingModel>() : nullptr;
    return !settings || settings->adState.Value();
}

// A missing model reads as level 0.
int LevelNum(IArchitecture* architecture) {
    const auto* level = architecture ? architecture->GetModel<LevelModel>() : nullptr;
    return level ? level->GetLevelNum() : 0;
}

std::string RemoveAdsProductId() { return PackageProductId(ProductKey::pellicord_no_ads_1); }

}  // namespace

bool IsCanShowRemoveADPanelQuery::OnDo() {
    // Strictly past the unlock level, one level later than the widget: with unlock level 20, level
    // 20 shows the widget, but this answers true only from 21.
    return LevelNum(GetArchitecture()) > UnlockLevel() && AdsOn(GetArchitecture());
}

void OpenRemoveAdPanelCommand::HandleModelData() {
    // The gate applies to this command alone; the widget's tap calls OpenRemoveAdsPanel directly.
    if (SendQuery(IsCanShowRemoveADPanelQuery())) OpenRemoveAdsPanel();
}

Tavol::Framework::UIPanel* OpenRemoveAdsPanel() {
    return UIKit::OpenPanel(TemplateRes::REMOVE_ADS_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab");
}

// --- Panel

void RemoveAdsPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    const Engine::GameObject& root = GetGameObject();
    BtnCostText = TextAt(root, "Frame/BtnCost/Price");
    mClicks.push_back(BindClick(root, "Frame/BtnCost", [this] { OnClickCost(); }));
    mClicks.push_back(BindClick(root, "Frame/Close", [this] { OnClickClose(); }));
    InitDisplay();
    if (IArchitecture* architecture = ArchitectureLocator::Get()) {
        architecture->SendCommand(AddOpenPanelCountInGamingPanelCommand(1));
        // Remembers that the open-panel count was raised, so OnClose lowers it only if this panel
        // raised it, and only once.
        mCounted = true;
    }
}

std::string RemoveAdsPanel::GetProductPriceStr() const {
    PayUtilSDK* pay = PayUtilSDK::Instance();
    // Without a pay SDK the price is an empty string and the button shows no text.
    return pay ? pay->GetProducePriceString(RemoveAdsProductId()) : std::string();
}

void RemoveAdsPanel::InitDisplay() {
    if (BtnCostText) BtnCostText->SetText(GetProductPriceStr());
}

void RemoveAdsPanel::OnClickCost() {
    PlayClickSound();
    const std::string productId = RemoveAdsProductId();
    // The order event needs both an architecture and a product id; the panel closes either way.
    if (IArchitecture* architecture = ArchitectureLocator::Get(); architecture && !productId.empty())
        architecture->SendEvent(WebGetGoogleOrderEvent{productId});
    CloseSelf();
}

void RemoveAdsPanel::OnClickClose() {
    PlayClickSound();
    CloseSelf();
}

void RemoveAdsPanel::OnClose() {
    mClicks.clear();
    if (mCounted) {
        mCounted = false;
        if (IArchitecture* architecture = ArchitectureLocator::Get())
            architecture->SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));
    }
    UIPanel::OnClose();
}

// --- Widget

void RemoveAdWidget::Awake() {
    if (auto* button = GetGameObject().GetComponent<ScaleAniBtn>())
        mClick = button->onClick.Add([this] { OnClickRemoveAd(); });
    IArchitecture* architecture = ArchitectureLocator::Get();
    // ShowSelf can only hide. Showing is left to RefreshLevelNum, which tests level and ads
    // together, so an ads-on notice cannot reveal the widget below its unlock level.
    ShowSelf(AdsOn(architecture));
    RefreshLevelNum(LevelNum(architecture));
    // The listeners reach the widget through this handle, so a late notice finds null instead of a
    // destroyed object.
    Engine::Handle<RemoveAdWidget> self(this);
    if (auto* settings = architecture ? architecture->GetModel<SettingModel>() : nullptr) {
        mAdState = settings->adState.Register([self](const bool& on) {
            if (RemoveAdWidget* w = self.Get()) w->ShowSelf(on);
        });
    }
    if (auto* level = architecture ? architecture->GetModel<LevelModel>() : nullptr) {
        mLevel = ListenTo<int>(level->OnLevelNumChanged(), [self](const int& n) {
            if (RemoveAdWidget* w = self.Get()) w->RefreshLevelNum(n);
        });
    }
}

void RemoveAdWidget::OnDestroy() {
    // Listeners are dropped here and not when the widget is hidden, so one hidden below the unlock
    // level still hears the level change that shows it again.
    mAdState.UnRegister();
    mLevel.Dispose();
}

void RemoveAdWidget::ShowSelf(bool adsOn) {
    if (!adsOn) GetGameObject().SetActive(false);
}

void RemoveAdWidget::RefreshLevelNum(int level) {
    if (level < UnlockLevel()) {
        GetGameObject().SetActive(false);
        return;
    }
    // With unlock level 20, level 19 has already returned hidden; from 20 on the current ads flag
    // decides.
    GetGameObject().SetActive(AdsOn(ArchitectureLocator::Get()));
}

void RemoveAdWidget::OnClickRemoveAd() {
    PlayClickSound();
    OpenRemoveAdsPanel();
}

}  // namespace Tavol::Common
