#pragma once
// The newbie pack: a one-time, three-day offer whose price tier follows the
// player's largest single payment. Its gate answers false in every case, so
// the state command returns at once, the open command opens nothing and the
// widget hides itself; the rest acts only once the gate opens.
//
// Panel: TemplateRes::NEWBIE_PACK_PANEL in "common.ab", layer Panel, effect
// Scale; its reward items are copies of the hidden child "item_prop" under
// "ctn_reward".
//
// Frame loop only.
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "framework/easy_event.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

// The package level of a largest single payment: 12 for none, 13 below
// 9.99, 14 from 9.99 on.
int NewbiePackLevelFor(float maximumSingleRechargeAmount);

class IsCanShowNewbiePackQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override { return false; }
};

// Starts the pack the first time the gate opens: the countdown from three
// days, the tier from the largest payment, the timer running.
class RefreshNewbiePackStateCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class OpenNewbiePackPanelCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class ResetNewbiePackDurationTimeCommand : public Tavol::Framework::AbstractCommand {
protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class NewbiePackPanel : public Tavol::Framework::UIPanel {
public:
    Engine::Text* text_time = nullptr;
    Engine::Text* text_cost = nullptr;
    Engine::GameObject* ctn_reward = nullptr;
    Engine::GameObject* item_prop = nullptr;

    void OnBtnCostClick();
    void OnCloseClick();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
    Tavol::Framework::UnRegisterHandle mCountdown;
};

class NewbiePackWidget : public Engine::Component {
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
