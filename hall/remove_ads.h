#pragma once
// The remove-ads offer: a panel selling package 1 (TemplateRes::
// REMOVE_ADS_PANEL in "common.ab", layer Panel, effect Scale), the widget
// that opens it, the open command the daily pop-up uses and its gate. Nothing
// is offered once ads are removed, nor before the remove-ads unlock level.
//
// Frame loop only.
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "framework/easy_event.h"
#include "framework/property.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

// The level is past the unlock level (strictly) and ads are still on.
class IsCanShowRemoveADPanelQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// Opens the panel when the gate answers true.
class OpenRemoveAdPanelCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class RemoveAdsPanel : public Tavol::Framework::UIPanel {
public:
    Engine::Text* BtnCostText = nullptr;

    void InitDisplay();
    std::string GetProductPriceStr() const;
    void OnClickCost();
    void OnClickClose();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
    bool mCounted = false;
};

// Shown from the unlock level on (level >= unlock level) while ads are on.
class RemoveAdWidget : public Engine::Component {
public:
    void ShowSelf(bool adsOn);
    void RefreshLevelNum(int level);
    void OnClickRemoveAd();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Subscription mClick;
    Tavol::Framework::UnRegisterHandle mAdState;
    Tavol::Framework::CustomDisposable mLevel;
};

Tavol::Framework::UIPanel* OpenRemoveAdsPanel();

}  // namespace Tavol::Common
