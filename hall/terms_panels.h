#pragma once
// Four small pop-ups around the settings and the game's relation to the
// store and the player, each from its template in "common.ab":
// - TermsPanel (TemplateRes::TERMS_PANEL): the terms and privacy pages in
//   the browser, and for players in the ad-consent region the consent form
//   again;
// - FeedBackPanel (TemplateRes::FEED_BACK_PANEL): a message and a contact
//   posted to the game server's "/feedback/report_v1"; what was typed is
//   kept as a draft for the run when the panel closes unsent;
// - UpdatePanel (TemplateRes::UPDATE_PANEL): asks for the store update; a
//   forced update cannot be dismissed. Opened on OpenUpdatePanelEvent;
// - GameQuitPanel (TemplateRes::QUIT_PANEl): sends the app to the background.
//
// The feedback goes only to the configured game server, and only over https
// (plain http is allowed to a loopback address, which is how tests and a
// local server run); its text is never logged. A reply that arrives after
// the panel closed touches nothing, and a second OK while a post is under
// way sends nothing more.
//
// Frame loop only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "framework/easy_event.h"
#include "services/config_controller.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class TermsPanel : public Tavol::Framework::UIPanel {
public:
    Engine::GameObject* BtnEuPolicy = nullptr;
    Engine::GameObject* BtnPersonal = nullptr;

    void OnClickClose();
    void OnClickTerms();
    void OnClickPrivacy();
    void OnClickCMP();
    void OnClickPersonal();

protected:
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
};

// Run when the feedback panel closes. A plain record: the rate-us flow hands
// it in place of a panel data record.
class FeedBackPanelData : public Tavol::Framework::UIPanelData {
public:
    explicit FeedBackPanelData(std::function<void()> callBack_ = {}) : callBack(std::move(callBack_)) {}
    std::function<void()> callBack;
};

class FeedBackPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr std::string_view kPath = "/feedback/report_v1";
    static constexpr int kMessageLimit = 1000;
    static constexpr int kContactLimit = 50;

    Engine::InputField* inputField_tip = nullptr;
    Engine::InputField* inputField_email = nullptr;
    Engine::GameObject* text_tipPlaceholder = nullptr;
    Engine::GameObject* text_emailPlaceholder = nullptr;
    bool hasSubmit = false;
    std::shared_ptr<FeedBackPanelData> panelData;

    void OnClickOK();
    void OnClickClose();
    void OnInputValueChange(int inputId);
    void OnFeedBackResponse(const std::string& reply);
    bool IsPosting() const { return mPosting; }

    // The server address may carry feedback: https, or http to loopback.
    static bool IsFeedbackHostAllowed(std::string_view rootUrl);
    // The device's local time-zone identifier ("Europe/Paris"; "UTC" when
    // the device names none).
    static std::string LocalTimeZoneId();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void ShowTip(const std::string& key);

    bool mPosting = false;
    std::vector<Engine::Subscription> mClicks;
};

class UpdatePanel : public Tavol::Framework::UIPanel {
public:
    Engine::GameObject* CloseBtn = nullptr;
    Engine::GameObject* NotBtn = nullptr;
    UpdatePriority priority = UpdatePriority::NoUpdate;

    void OnClickUpdate();
    void OnClickClose();

protected:
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
};

// The update panel's data record.
class UpdatePanelData : public Tavol::Framework::UIPanelData {
public:
    explicit UpdatePanelData(UpdateInfo info) : Info(info) {}
    UpdateInfo Info;
};

class GameQuitPanel : public Tavol::Framework::UIPanel {
public:
    void OnClickQuit();
    void OnClickClose();
    void OnClickCancel();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
    bool mCounted = false;
};

// Opens the update panel on every OpenUpdatePanelEvent of the architecture,
// for as long as the architecture lives.
void InstallUpdatePanelOpener(Tavol::Framework::IArchitecture& architecture);

}  // namespace Tavol::Common
