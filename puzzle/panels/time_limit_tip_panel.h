#pragma once
// GameLimitTimeTipPanel: tells the player the time limit of the level being
// opened (mm:ss). A tap anywhere on it, or its close button, closes it.
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "framework/easy_event.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class ScaleAniBtn;

class GameLimitTimeTipPanel : public Tavol::Framework::UIPanel {
public:
    Engine::Text* text_time = nullptr;  // set by the template

    void OnClickClose();
    void BindCloseButton(ScaleAniBtn* close);
    int Seconds() const { return mSeconds; }

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnBeforeDestroy() override;

private:
    int mSeconds = 0;
    Tavol::Framework::UnRegisterHandle mPanelClick;
    Engine::Subscription mCloseClick;
};

}  // namespace Tavol::Common
