/*
 * Shows the download pop-up and leaves the transfer itself to the callbacks handed in with the
 * panel data. OnOpen copies that data, looks up the template's nodes and subscribes to the two
 * buttons and three download events. OnClickOK swaps the button for the bar and runs the OK
 * action; from then on OnDownloading redraws the bar and texts until an end or error event closes
 * the panel. OnClose empties the callbacks and drops the subscriptions, so a handler that needs a
 * callback after closing has to copy it first.
 */
#include "garage/panels/truck_download_tip_panel.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/scene/prefab.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "garage/data/truck_func.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit_types.h"
#include "ui/common_pop_panel.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

using Tavol::Framework::UIKit;

namespace {

// Rounds to the nearest hundredth: 2.346 gives "2.35".
std::string TwoDecimals(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

Tavol::Framework::IArchitecture* TruckDownLoadTipPanel::GetArchitecture() {
    return Tavol::Framework::ArchitectureLocator::Get();
}

void TruckDownLoadTipPanel::RegisterTypes() {
    static std::once_flag once;
    // Callers may repeat the call; the registration runs once per process. The property reader is
    // empty because the panel takes no fields from the template: OnOpen finds its nodes by path.
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        RegisterCommonPopupTypes();
        Engine::RegisterComponentType<TruckDownLoadTipPanel>("TruckDownLoadTipPanel",
                                                             [](TruckDownLoadTipPanel&, Engine::PropertyReader&) {});
    });
}

// The progress is a fraction, so 35 and 0.5 give "17.50MB/35.00MB".
std::string TruckDownLoadTipPanel::SizeText(float sizeMb, float progress) {
    return TwoDecimals(sizeMb * progress) + "MB/" + TwoDecimals(sizeMb) + "MB";
}

void TruckDownLoadTipPanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    // Starts from no subscriptions, so handlers of an earlier opening can't linger beside the new
    // ones.
    Unsubscribe();
    // Null data, or data of another type, fails the cast and leaves the members as they were.
    if (auto* data = dynamic_cast<const TruckDownloadTipPanelData*>(uiData.get())) {
        mTruckId = data->TruckId;
        mOkAction = data->OkAction;
        mDownloadEndAction = data->DownloadEndAction;
        mDownloadingCloseAction = data->DownloadingCloseAction;
    }
    mIsDownloading = false;
    TruckFunc* func = TruckFunc::Instance();
    const TruckRegionConfigData* row = func ? func->GetTruckRegionDataFromExcel(mTruckId) : nullptr;
    // Without a config row the size is 0 and both figures read 0.00MB; the panel still opens.
    mABSize = row ? static_cast<float>(row->abSize) : 0.0f;

    Engine::GameObject& self = GetGameObject();
    progressBar = self.Find("Frame/progressBar");
    btnOk = self.Find("Frame/btnOk");
    Engine::GameObject* detail = self.Find("Frame/textDetailInfo");
    textDetailInfo = detail ? detail->GetComponent<Engine::Text>() : nullptr;
    Engine::GameObject* bar = progressBar ? progressBar->Find("img_progressBar") : nullptr;
    rectProgress = bar ? bar->GetComponent<Engine::RectTransform>() : nullptr;
    Engine::GameObject* percent = progressBar ? progressBar->Find("text_progressInfo") : nullptr;
    textProgressInfo = percent ? percent->GetComponent<Engine::Text>() : nullptr;
    // A missing part is only logged, since later uses test each pointer. Without progressBar the
    // bar and the percentage are null too, as both are looked up beneath it.
    if (!progressBar || !btnOk || !textDetailInfo || !rectProgress || !textProgressInfo) {
        Tavol::Framework::LogUtils::LogError("TruckDownLoadTipPanel: the template lacks a part of the download view");
    }

    if (textDetailInfo) textDetailInfo->SetText(SizeText(mABSize, 0.0f));
    if (btnOk) btnOk->SetActive(true);
    if (progressBar) progressBar->SetActive(false);

    ScaleAniBtn* ok = btnOk ? btnOk->GetComponent<ScaleAniBtn>() : nullptr;
    if (ok) mOkClick = ok->onClick.Add([this] { OnClickOK(); });
    Engine::GameObject* closeNode = self.Find("Frame/btnClose");
    if (ScaleAniBtn* close = closeNode ? closeNode->GetComponent<ScaleAniBtn>() : nullptr) {
        mCloseClick = close->onClick.Add([this] { OnClickClose(); });
    }
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        mProgressHandle = architecture->RegisterEvent<TruckAbDownloadingEvent>(this, &TruckDownLoadTipPanel::OnDownloading);
        mEndHandle = architecture->RegisterEvent<TruckAbDownloadEndEvent>(this, &TruckDownLoadTipPanel::OnDownloadEnd);
        mErrorHandle = architecture->RegisterEvent<TruckAbDownLoadErrorEvent>(this, &TruckDownLoadTipPanel::OnDownloadError);
    }
}

void TruckDownLoadTipPanel::OnClickOK() {
    // The view changes before the action runs, so a progress event sent from within the action
    // already finds the bar showing.
    if (btnOk) btnOk->SetActive(false);
    if (progressBar) progressBar->SetActive(true);
    if (mOkAction) mOkAction();
    mIsDownloading = true;
}

void TruckDownLoadTipPanel::OnClickClose() { CloseSelf(true); }

void TruckDownLoadTipPanel::OnDownloading(const TruckAbDownloadingEvent& e) {
    if (e.TruckId != mTruckId) return;
    const float p = e.Progress;
    if (rectProgress) {
        const glm::vec2 size = rectProgress->SizeDelta();
        // Half way gives 0.5 x 772 + 10 = 396 units, the end 782. Only the width changes.
        rectProgress->SetSizeDelta({p * kBarWidth + kBarMinWidth, size.y});
    }
    // The cast drops the fraction: 0.999 shows as 99%.
    if (textProgressInfo) textProgressInfo->SetText(std::to_string(static_cast<int>(p * 100.0f)) + "%");
    if (textDetailInfo) textDetailInfo->SetText(SizeText(mABSize, p));
}

void TruckDownLoadTipPanel::OnDownloadEnd(const TruckAbDownloadEndEvent& e) {
    if (e.TruckId != mTruckId) return;
    // Copied before closing because OnClose empties the member; the action then runs with the
    // panel already closed.
    std::function<void()> endAction = mDownloadEndAction;
    CloseSelf(true);
    if (endAction) endAction();
}

void TruckDownLoadTipPanel::OnDownloadError(const TruckAbDownLoadErrorEvent& e) {
    if (e.TruckId != mTruckId) return;
    CloseSelf(true);
    UIKit::OpenPanel(TemplateRes::COMMON_POP_PANEL, Tavol::Framework::UILevel::AlwayTop,
                     Tavol::Framework::PanelOpenAction::Normal, "common.ab",
                     std::make_shared<CommonPopPanelData>(
                         Tavol::Framework::Localization::GetString("tip_network_error"),
                         Tavol::Framework::Localization::GetString("tips"),
                         CommonPopType::NoInternet));
}

void TruckDownLoadTipPanel::Unsubscribe() {
    mProgressHandle.UnRegister();
    mEndHandle.UnRegister();
    mErrorHandle.UnRegister();
    mOkClick = {};
    mCloseClick = {};
}

void TruckDownLoadTipPanel::OnClose() {
    mOkAction = nullptr;
    mDownloadEndAction = nullptr;
    Unsubscribe();
    if (mIsDownloading) {
        mIsDownloading = false;
        // The flag and the member are cleared before the call, so a callback that closes the panel
        // again can't run the action twice.
        std::function<void()> closing = std::move(mDownloadingCloseAction);
        mDownloadingCloseAction = nullptr;
        if (closing) closing();
    }
    UIPanel::OnClose();
}

void TruckDownLoadTipPanel::OnBeforeDestroy() {
    // Covers a panel destroyed without a close: the handlers capture this and must not outlive it.
    Unsubscribe();
    UIPanel::OnBeforeDestroy();
}

}  // namespace Tavol::Common
