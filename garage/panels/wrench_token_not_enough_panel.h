#pragma once
// The pop-up a refit row opens when its price is above the tokens held:
// go-play closes it and the refit panel, then asks the hall to start a level
// with the entry type WrenchNotEnough; close only closes it.
//
// Template: TemplateRes::WRENCH_TOKEN_NOT_ENOUGH_PANEL in "common.ab", with
// the buttons "Frame/btn_goGame" and "Frame/btn_close".
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class WrenchTokenNotEnoughPanel : public Tavol::Framework::UIPanel {
public:
    static void RegisterTypes();
    static Tavol::Framework::IArchitecture* GetArchitecture();

    void OnClickGoGame();
    void OnClickClose();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnBeforeDestroy() override;

private:
    Engine::Subscription mGoClick;
    Engine::Subscription mCloseClick;
};

}  // namespace Tavol::Common
