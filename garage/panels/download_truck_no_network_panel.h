#pragma once
// The pop-up shown when a vehicle bundle download fails: a title, a text and
// the Retry and Exit buttons. Retry runs the data's retry function and closes
// the panel when that answers true (or when there is none); otherwise the
// panel stays and the common toast shows the "network_error_tip" text. Exit
// closes the panel and then runs the exit action. Any close runs the close
// action once and drops the close and retry actions.
//
// Template: "common/prefab/prefab_download_truck_no_network_panel.prefab" in
// "common.ab", with the buttons at "Frame/Retry" and "Frame/Exit" and the
// texts at "Frame/Title" and "Frame/Tip".
#include <functional>
#include <memory>
#include <string_view>

#include "engine/scene/subscription.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class DownloadTruckNoNetworkPanelData : public Tavol::Framework::UIPanelData {
public:
    DownloadTruckNoNetworkPanelData(std::function<void()> closeAction, std::function<bool()> retryAction,
                                    std::function<void()> exitAction)
        : CloseAction(std::move(closeAction)), ExitAction(std::move(exitAction)), RetryAction(std::move(retryAction)) {}

    std::function<void()> CloseAction;
    std::function<void()> ExitAction;
    std::function<bool()> RetryAction;  // true when the retry could start
};

class DownloadTruckNoNetworkPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr std::string_view kTipKey = "network_error_tip";
    static constexpr std::string_view kTipFallback = "Network error. Please check your connection and try again.";
    static constexpr std::string_view kTitleKey = "download_truck_no_network_title";
    static constexpr std::string_view kTextKey = "download_truck_no_network_text";
    static constexpr std::string_view kRetryKey = "download_truck_retry";
    static constexpr std::string_view kExitKey = "download_truck_exit";

    // Makes the panel's component known to templates (idempotent).
    static void RegisterTypes();

    void OnBtnClickRetry();
    void OnBtnClickExit();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void BindButton(std::string_view path, Engine::Subscription& subscription, void (DownloadTruckNoNetworkPanel::*onClick)());
    void SetText(std::string_view path, std::string_view key);

    std::function<void()> closeAction;
    std::function<void()> exitAction;
    std::function<bool()> retryAction;
    Engine::Subscription mRetryClick;
    Engine::Subscription mExitClick;
};

}  // namespace Tavol::Common
