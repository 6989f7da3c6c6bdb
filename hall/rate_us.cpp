/*
 * The question of whether to ask for a rating, the asking and the handling of the answer are
 * separate steps that meet in HallProfile's counters and flags. The query reads them, the opening
 * command raises today's count, and choosing to rate sets the flag that closes the gate. A press
 * on the panel is turned into UserRateUsCommand, which stores, reports and follows up the choice.
 * On feedback the panel is only hidden, and it closes for real once the feedback panel calls back,
 * so the opener's close callback waits until then.
 */
#include "hall/rate_us.h"

#include <utility>

#include "config/app_config.h"
#include "engine/ui/canvas.h"
#include "engine/anim/tweens.h"
#include "framework/architecture_locator.h"
#include "hall/hall_profile.h"
#include "ui/panel_binding.h"
#include "hall/terms_panels.h"
#include "puzzle/flow/level_queries.h"
#include "resources/resource_paths.h"
#include "services/engine_util.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "services/ta_events.h"
#include "ui/ui_kit.h"

namespace Tavol::Common {

using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

bool CheckIfPopRatePanelQuery::OnDo() {
    IPlayerStateSource& player = PlayerState::Get();
    const int unlockLevel = player.TableUnlockLevel(cfg::UnlockType::RATE_US);
    const HallProfile& profile = HallProfile::Get();
    // The recorded unlock must have reached the table's level before the other conditions count.
    if (player.GetFunUnlockLevel(cfg::UnlockType::RATE_US) < unlockLevel) return false;
    if (profile.hasCompleteRate() || profile.dailyPopRatePanelCount() > 0) return false;
    // With an unlock level of 12, level 12 passes at once. Level 30 passes only from the tenth win
    // of the day, since 9 is not more than 9.
    return SendQuery(GetCurLevelNumberQuery()) == unlockLevel || profile.dailyPushLevelCount() > 9;
}

void PopRatePanelCommand::HandleModelData() {
    const HallProfile& profile = HallProfile::Get();
    // Raising the count makes CheckIfPopRatePanelQuery answer false from here on while the count
    // stays above zero, whatever the player then presses.
    profile.setDailyPopRatePanelCount(profile.dailyPopRatePanelCount() + 1);
    UIKit::OpenPanel(TemplateRes::RATE_US_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab",
                     std::make_shared<RateUsPanelData>(callBack));
}

void UserRateUsCommand::HandleModelData() {
    // Only choice 1 is remembered, but the event is tracked for every choice, "not now" included.
    if (clickId == 1) HallProfile::Get().setHasCompleteRate(true);
    EvaluateTAEvent e;
    e.clickId = clickId;
    e.Track();
}

void UserRateUsCommand::HandleEvent() {
    if (clickId == 2) {
        // The callback looks the rate-us panel up when it runs instead of keeping a pointer, so a
        // panel that has gone by then gives null and nothing happens.
        UIKit::OpenPanel(TemplateRes::FEED_BACK_PANEL, UILevel::Panel, PanelOpenAction::Scale, "common.ab",
                         std::make_shared<FeedBackPanelData>([] {
                             if (auto* panel = dynamic_cast<RateUsPanel*>(UIKit::GetPanel(TemplateRes::RATE_US_PANEL)))
                                 panel->ReleasePanel();
                         }));
    } else if (clickId == 1) {
        Platform::Instance()->OpenAppStore(AppConfig::AppId);
    }
}

// --- Rate-us panel

void RateUsPanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    // Missing data or data of another type leaves this null, and OnClose then has no callback to
    // run.
    mPanelData = std::dynamic_pointer_cast<RateUsPanelData>(uiData);
    const Engine::GameObject& root = GetGameObject();
    // Old bindings go first, so opening again cannot make one press count twice.
    mClicks.clear();
    mClicks.push_back(BindClick(root, "Frame/BtnRate", [this] { PlayClickSound(), OnClickBtn(1); }));
    mClicks.push_back(BindClick(root, "Frame/BtnFeedback", [this] { PlayClickSound(), OnClickBtn(2); }));
    mClicks.push_back(BindClick(root, "Frame/BtnNotNow", [this] { PlayClickSound(), OnClickBtn(3); }));
    // The corner's close button answers as "not now" does.
    mClicks.push_back(BindClick(root, "Frame/Close", [this] { PlayClickSound(), OnClickBtn(3); }));
}

void RateUsPanel::OnClickBtn(int type) {
    if (type == 1 || type == 3) {
        CloseSelf();
    } else if (type == 2) {
        HidePanel();
    }
    // From here on only the argument and the locator are used, not the panel's members, because
    // choices 1 and 3 have already asked it to close.
    if (auto* architecture = Tavol::Framework::ArchitectureLocator::Get()) {
        UserRateUsCommand command;
        command.clickId = type;
        architecture->SendCommand(std::move(command));
    }
}

void RateUsPanel::HidePanel() {
    auto* group = GetGameObject().GetComponent<Engine::CanvasGroup>();
    if (!group) group = GetGameObject().AddComponent<Engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    group->alpha = 1.0f;
    // A fade still running would go on writing alpha against the new one. The new tween reaches
    // the group through a handle, so a destroyed group is skipped.
    mFade.Kill();
    Engine::Handle<Engine::CanvasGroup> target(group);
    mFade = Engine::Tweens::Float(1.0f, 0.0f, kHideSeconds, [target](float value) {
        if (Engine::CanvasGroup* g = target.Get()) g->alpha = value;
    });
    mFade.SetLink(&GetGameObject());
}

void RateUsPanel::ReleasePanel() { CloseSelf(); }

void RateUsPanel::OnClose() {
    mFade.Kill();
    mClicks.clear();
    // The data is moved out first, so the callback survives the base close and runs at most once
    // per opening. It runs last, when this panel's own closing is done.
    std::shared_ptr<RateUsPanelData> data = std::move(mPanelData);
    UIPanel::OnClose();
    if (data && data->_closeCallBack) data->_closeCallBack();
}

// --- Review panel

void RateUsReviewPanel::OnOpen(const Tavol::Framework::UIDataPtr&) {
    const Engine::GameObject& root = GetGameObject();
    mClicks.clear();
    mClicks.push_back(BindClick(root, "Frame/BtnYes", [this] { OnClickBtn_Yes(); }));
    mClicks.push_back(BindClick(root, "Frame/BtnNo", [this] { OnCLickBtn_No(); }));
    mClicks.push_back(BindClick(root, "Frame/Close", [this] { OnCLickBtn_No(); }));
}

void RateUsReviewPanel::OnClickBtn_Yes() {
    CloseSelf();
    PlayClickSound();
    EngineUtil::SendEmail();
}

void RateUsReviewPanel::OnCLickBtn_No() { CloseSelf(); }

void RateUsReviewPanel::OnClose() {
    mClicks.clear();
    UIPanel::OnClose();
    // Either answer and the close button end here, so a rate-us panel that is still open closes
    // along with this one, which also runs its close callback.
    if (auto* rate = dynamic_cast<RateUsPanel*>(UIKit::GetPanel(TemplateRes::RATE_US_PANEL))) rate->ReleasePanel();
}

}  // namespace Tavol::Common
