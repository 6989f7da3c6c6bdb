#include "garage/panels/download_truck_no_network_panel.h"

#include <mutex>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/scene/prefab.h"
#include "framework/log_utils.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "ui/common_pop_panel.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

using Tavol::Framework::UIKit;

void DownloadTruckNoNetworkPanel::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();  // its buttons
        RegisterCommonPopupTypes();   // the toast a failed retry shows
        Engine::RegisterComponentType<DownloadTruckNoNetworkPanel>(
            "DownloadTruckNoNetworkPanel", [](DownloadTruckNoNetworkPanel&, Engine::PropertyReader&) {});
    });
}

void DownloadTruckNoNetworkPanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    if (auto* data = dynamic_cast<const DownloadTruckNoNetworkPanelData*>(uiData.get())) {
        closeAction = data->CloseAction;
        exitAction = data->ExitAction;
        retryAction = data->RetryAction;
    }
    SetText("Frame/Title", kTitleKey);
    SetText("Frame/Tip", kTextKey);
    SetText("Frame/Retry/Label", kRetryKey);
    SetText("Frame/Exit/Label", kExitKey);
    BindButton("Frame/Retry", mRetryClick, &DownloadTruckNoNetworkPanel::OnBtnClickRetry);
    BindButton("Frame/Exit", mExitClick, &DownloadTruckNoNetworkPanel::OnBtnClickExit);
}

namespace {

// The text of the key in the current language; empty when the language has
// none, so callers keep their own words.
std::string Localised(std::string_view key) {
    std::string text = Tavol::Framework::Localization::GetString(std::string(key));
    return text == key ? std::string() : text;
}

}  // namespace

// The template carries the English texts; a language that has the key wins.
void DownloadTruckNoNetworkPanel::SetText(std::string_view path, std::string_view key) {
    Engine::GameObject* node = GetGameObject().Find(path);
    Engine::Text* text = node ? node->GetComponent<Engine::Text>() : nullptr;
    const std::string localised = Localised(key);
    if (text && !localised.empty()) text->SetText(localised);
}

void DownloadTruckNoNetworkPanel::BindButton(std::string_view path, Engine::Subscription& subscription,
                                             void (DownloadTruckNoNetworkPanel::*onClick)()) {
    Engine::GameObject* node = GetGameObject().Find(path);
    ScaleAniBtn* button = node ? node->GetComponent<ScaleAniBtn>() : nullptr;
    if (!button) {
        Tavol::Framework::LogUtils::LogError("DownloadTruckNoNetworkPanel: the template has no button at " +
                                             std::string(path));
        return;
    }
    subscription = button->onClick.Add([this, onClick] { (this->*onClick)(); });
}

void DownloadTruckNoNetworkPanel::OnBtnClickRetry() {
    // The retry may open or close panels itself; keep what it needs first.
    std::function<bool()> retry = retryAction;
    if (!retry || retry()) {
        CloseSelf(true);
        return;
    }
    auto tip = std::make_shared<CommonTipData>();
    tip->tip = Localised(kTipKey);
    // An empty tip would close the toast at once: without the language the
    // player still learns why nothing happened.
    if (tip->tip.empty()) tip->tip = std::string(kTipFallback);
    UIKit::OpenPanel(TemplateRes::COMMON_TIP, Tavol::Framework::UILevel::AlwayTop,
                     Tavol::Framework::PanelOpenAction::Normal, "common.ab", tip);
}

void DownloadTruckNoNetworkPanel::OnBtnClickExit() {
    std::function<void()> exit = exitAction;
    CloseSelf(true);
    if (exit) exit();
}

void DownloadTruckNoNetworkPanel::OnClose() {
    std::function<void()> close = std::move(closeAction);
    closeAction = nullptr;
    retryAction = nullptr;
    mRetryClick = {};
    mExitClick = {};
    if (close) close();
    UIPanel::OnClose();
}

}  // namespace Tavol::Common
