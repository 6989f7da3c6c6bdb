#pragma once
// The rate-us flow: a daily gate, the command that opens the rate-us panel
// and counts the showing, the panel's three choices (rate in the store, send
// feedback, not now) and the command that records and reports the choice.
// RateUsReviewPanel offers a mail to the support address; nothing opens it.
//
// Templates: TemplateRes::RATE_US_PANEL and RATE_US_REVIEW_PANEL in
// "common.ab". The rate-us panel's buttons are "Frame/BtnRate" (1),
// "Frame/BtnFeedback" (2) and "Frame/BtnNotNow" (3).
//
// Frame loop only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

// The daily gate: the rate-us unlock has popped, the player has not chosen
// to rate, nothing was shown today, and either the current level is the
// unlock level or more than 9 level-moving wins happened today.
class CheckIfPopRatePanelQuery : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

// Counts today's showing, then opens the panel; callBack runs when it closes.
class PopRatePanelCommand : public Tavol::Framework::AbstractCommand {
public:
    std::function<void()> callBack;

protected:
    void HandleModelData() override;
    void HandleEvent() override {}
};

class RateUsPanelData : public Tavol::Framework::UIPanelData {
public:
    explicit RateUsPanelData(std::function<void()> closeCallBack) : _closeCallBack(std::move(closeCallBack)) {}
    std::function<void()> _closeCallBack;
};

// 1 rate, 2 feedback, 3 not now.
class UserRateUsCommand : public Tavol::Framework::AbstractCommand {
public:
    int clickId = 0;

protected:
    void HandleModelData() override;
    void HandleEvent() override;
};

class RateUsPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr float kHideSeconds = 0.2f;

    std::shared_ptr<RateUsPanelData> mPanelData;

    // 1 and 3 close the panel, 2 hides it; every press is recorded.
    void OnClickBtn(int type);
    // Fades the panel out over 0.2 s (its alpha runs as a float from 1 to 0)
    // and stops its input at once; the panel stays open.
    void HidePanel();
    void ReleasePanel();

protected:
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
    Engine::Tween mFade;
};

class RateUsReviewPanel : public Tavol::Framework::UIPanel {
public:
    void OnClickBtn_Yes();
    void OnCLickBtn_No();

protected:
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
};

}  // namespace Tavol::Common
