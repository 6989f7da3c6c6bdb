/*
 * Offers the next vehicle as either a button or a progress bar. A tap asks the loader and the
 * architecture whether the next bundle is missing or outdated, then either sends the display event
 * or goes by the network state to a download, a tip or an error pop-up. Progress, end and error
 * come back as events, which are matched against the id after the current vehicle's, so the look
 * follows the events and not only this button's own taps.
 */
#include "garage/panels/widget_new_vehicle_button.h"

#include <algorithm>
#include <mutex>

#include "engine/scene/prefab.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "garage/panels/garage_ui.h"
#include "garage/panels/truck_hall_hooks.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "garage/data/truck_resource_load_controller.h"
#include "resources/resource_paths.h"
#include "services/ta_events.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

namespace UI = GarageUI;

// As the value grows, the right inset runs from maxLength down to -20, while left stays at its
// default of -20. With maxLength 465, 0 gives right 465, 0.5 gives 222.5 and 1 gives -20, so a
// full bar reaches 20 past both ends of its parent. Values outside 0 to 1 are clamped, and the
// percentage is cut off rather than rounded: 0.999 shows 99.
NewVehicleProgressLook NewVehicleProgressFor(float value, float maxLength) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    NewVehicleProgressLook look;
    look.right = maxLength - v * (maxLength + 20.0f);
    look.percent = static_cast<int>(v * 100.0f);
    return look;
}

void WidgetNewVehicleButton::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        Engine::RegisterComponentType<WidgetNewVehicleButton>("WidgetNewVehicleButton",
                                                              [](WidgetNewVehicleButton&, Engine::PropertyReader&) {});
    });
}

Tavol::Framework::IArchitecture* WidgetNewVehicleButton::GetArchitecture() {
    return Tavol::Framework::ArchitectureLocator::Get();
}

void WidgetNewVehicleButton::Awake() {
    Engine::GameObject& self = GetGameObject();
    ctn_newVehicle = self.Find("ctn_newVehicle");
    ctn_download = self.Find("ctn_download");
    text_progress = UI::Find<Engine::Text>(self, "ctn_download/text_progress");
    img_mask = UI::Find<Engine::RectTransform>(self, "ctn_download/img_mask");
    UI::SetText(self, "ctn_newVehicle/Label", UI::LocalisedOr("truck_new_vehicle", "New vehicle"));
    mClick = UI::BindButton(self, "ctn_newVehicle", [this] { OnNewVehicleBtnClick(); }, "WidgetNewVehicleButton");
    // Without an architecture the handles stay empty and the button stays visible, but a tap then
    // returns early.
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        mProgressHandle = architecture->RegisterEvent<TruckAbDownloadingEvent>(this, &WidgetNewVehicleButton::OnDownloading);
        mEndHandle = architecture->RegisterEvent<TruckAbDownloadEndEvent>(this, &WidgetNewVehicleButton::OnDownloadEnd);
        mErrorHandle = architecture->RegisterEvent<TruckAbDownLoadErrorEvent>(this, &WidgetNewVehicleButton::OnDownloadError);
    }
    // Sets both containers explicitly, so the starting look does not depend on which of them the
    // template left active.
    SwitchDownloadState(false);
    LoadBtnProgress(0.0f);
}

// The three registrations and the click callback all hold this object, so they must end before it
// goes.
void WidgetNewVehicleButton::OnDestroy() {
    mProgressHandle.UnRegister();
    mEndHandle.UnRegister();
    mErrorHandle.UnRegister();
    mClick = {};
}

// Worked out afresh on each call: once the current vehicle moves from 3 to 4, events for 4 are
// ignored and those for 5 count. Without an architecture the answer is 2.
int WidgetNewVehicleButton::NextTruckId() const {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    return (architecture ? architecture->SendQuery(GetCurTruckIndexQuery{}) : 1) + 1;
}

// The active flag of ctn_download is also the state that IsDownloadLook reads; no separate flag is
// kept.
void WidgetNewVehicleButton::SwitchDownloadState(bool isDownload) {
    if (ctn_download) ctn_download->SetActive(isDownload);
    if (ctn_newVehicle) ctn_newVehicle->SetActive(!isDownload);
}

void WidgetNewVehicleButton::LoadBtnProgress(float value) {
    const NewVehicleProgressLook look = NewVehicleProgressFor(value, mMaskMaxLength);
    if (img_mask) {
        // Stretched over its parent and centred, so the insets shrink its
        // size and shift its centre.
        img_mask->SetAnchorMin({0.0f, 0.0f});
        img_mask->SetAnchorMax({1.0f, 1.0f});
        img_mask->SetPivot({0.5f, 0.5f});
        // For left -20 and right 222.5 the width changes by -202.5 and the centre moves by
        // -121.25, which puts the edges exactly at those insets.
        img_mask->SetSizeDelta({-(look.left + look.right), -(look.bottom + look.top)});
        img_mask->SetAnchoredPosition({(look.left - look.right) * 0.5f, (look.bottom - look.top) * 0.5f});
    }
    if (text_progress) text_progress->SetText(std::to_string(look.percent) + "%");
}

void WidgetNewVehicleButton::StartDownload(int truckId) {
    TruckResourceLoadController::Instance()->DownloadTruckAssetBundleByTruckId(truckId, TruckDownloadType::UserClick);
    SwitchDownloadState(true);
}

void WidgetNewVehicleButton::ShowNetworkError() { UI::ShowNetworkErrorPop(); }

void WidgetNewVehicleButton::OnNewVehicleBtnClick() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    const int next = NextTruckId();
    const bool missing = TruckResourceLoadController::Instance()->CheckTruckAssetBundleIsNeedDownloadByTruckId(next);
    const bool outdated = architecture->SendQuery(IsNeedTruckAssetBundleUpdateQuery(next));
    const int net = TruckManager::GetTruckDownloadNetState();
    // Reported before the outcome is chosen, so taps that end in a tip or a network error count
    // too.
    TruckOpenTAEvent report;
    report.Truckopentype = 1;
    report.Track();
    if (!missing && !outdated) {
        architecture->SendEvent(TruckNewVehicleDisplayEvent{});
        return;
    }
    // The tip may be confirmed after this button is gone, so the callback goes through a handle.
    // It keeps the id from the time of the tap, even if the current vehicle changes meanwhile.
    Engine::Handle<WidgetNewVehicleButton> self(this);
    if (net == 2) {
        // Closing the tip lets this download go on in the background.
        TruckHallHooks::DownloadTip(next, [self, next] {
            if (WidgetNewVehicleButton* button = self.Get()) button->StartDownload(next);
        }, nullptr);
    } else if (net == 1) {
        StartDownload(next);
    } else {
        ShowNetworkError();
    }
}

void WidgetNewVehicleButton::OnDownloading(const TruckAbDownloadingEvent& e) {
    if (e.TruckId != NextTruckId()) return;
    // Turns the bar on for a download begun elsewhere, and skips the switch when it already shows.
    if (!IsDownloadLook()) SwitchDownloadState(true);
    LoadBtnProgress(e.Progress);
}

// Brings back only the button; the vehicle is not driven in until another tap passes the bundle
// checks.
void WidgetNewVehicleButton::OnDownloadEnd(const TruckAbDownloadEndEvent& e) {
    if (e.TruckId != NextTruckId()) return;
    SwitchDownloadState(false);
}

void WidgetNewVehicleButton::OnDownloadError(const TruckAbDownLoadErrorEvent& e) {
    if (e.TruckId != NextTruckId()) return;
    SwitchDownloadState(false);
    ShowNetworkError();
}

}  // namespace Tavol::Common
