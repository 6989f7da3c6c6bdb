#pragma once
// The vehicle bundle download pop-up: the bundle's size ("0.00MB/35.00MB")
// with an OK button; OK starts the download and turns the panel into a
// progress bar (p x 772 + 10 units wide) with the percentage and the
// megabytes received. The download's end closes the panel and runs the end
// action; its error closes it and shows the network-error pop-up. Closing it
// during a download runs the closing action (the vehicles list aborts the
// transfer with it; the new-vehicle button passes none and lets it finish).
// Events of other vehicles are ignored.
//
// Template: TemplateRes::TRUCK_RESOURCE_DOWNLOADPANEL in "common.ab", opened
// at PopUI with the Scale effect: "Frame/btnOk", "Frame/btnClose",
// "Frame/textDetailInfo" and "Frame/progressBar" with its children
// "img_progressBar" and "text_progressInfo".
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "garage/data/truck_events.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class TruckDownloadTipPanelData : public Tavol::Framework::UIPanelData {
public:
    TruckDownloadTipPanelData(int truckId, std::function<void()> okAction, std::function<void()> downloadEndAction,
                              std::function<void()> downloadingCloseAction)
        : TruckId(truckId),
          OkAction(std::move(okAction)),
          DownloadEndAction(std::move(downloadEndAction)),
          DownloadingCloseAction(std::move(downloadingCloseAction)) {}

    int TruckId = 1;
    std::function<void()> OkAction;
    std::function<void()> DownloadEndAction;
    std::function<void()> DownloadingCloseAction;
};

class TruckDownLoadTipPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr float kBarWidth = 772.0f;
    static constexpr float kBarMinWidth = 10.0f;

    static Tavol::Framework::IArchitecture* GetArchitecture();
    // Makes the panel known to templates (idempotent).
    static void RegisterTypes();
    // "<received>MB/<size>MB", both with two decimals.
    static std::string SizeText(float sizeMb, float progress);

    void OnClickOK();
    void OnClickClose();

    // --- State, for tests ---
    bool IsDownloading() const { return mIsDownloading; }
    float ABSize() const { return mABSize; }
    int TruckId() const { return mTruckId; }

protected:
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
    void OnBeforeDestroy() override;

private:
    void OnDownloading(const TruckAbDownloadingEvent& e);
    void OnDownloadEnd(const TruckAbDownloadEndEvent& e);
    void OnDownloadError(const TruckAbDownLoadErrorEvent& e);
    void Unsubscribe();

    Engine::GameObject* progressBar = nullptr;
    Engine::GameObject* btnOk = nullptr;
    Engine::Text* textDetailInfo = nullptr;
    Engine::RectTransform* rectProgress = nullptr;
    Engine::Text* textProgressInfo = nullptr;
    float mABSize = 0.0f;
    int mTruckId = 1;
    std::function<void()> mOkAction;
    std::function<void()> mDownloadEndAction;
    std::function<void()> mDownloadingCloseAction;
    bool mIsDownloading = false;

    Engine::Subscription mOkClick;
    Engine::Subscription mCloseClick;
    Tavol::Framework::UnRegisterHandle mProgressHandle;
    Tavol::Framework::UnRegisterHandle mEndHandle;
    Tavol::Framework::UnRegisterHandle mErrorHandle;
};

}  // namespace Tavol::Common
