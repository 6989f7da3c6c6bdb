#pragma once
// The new-vehicle button of the hall, shown once the current vehicle is
// finished. A tap drives the next vehicle in when its bundle is there and
// current; otherwise it fetches the bundle (asking first on carrier data;
// with no network it only says so) and turns into a progress bar that
// fills from left to right until the download ends. A download of the next
// vehicle started elsewhere shows here too.
//
// Layout (under the component's object): "ctn_newVehicle" (the button, with
// the click on itself), "ctn_download" with "text_progress" and "img_mask"
// (a clip rect stretched over the fill; its insets set how much shows).
//
// Frame loop only.
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "garage/data/truck_events.h"

namespace Tavol::Common {

// The clip rect's insets for a progress value: the fill is `maxLength` wide
// and shows from the left.
struct NewVehicleProgressLook {
    float left = -20.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    int percent = 0;
};
NewVehicleProgressLook NewVehicleProgressFor(float value, float maxLength);

class WidgetNewVehicleButton : public Engine::Component {
public:
    static void RegisterTypes();
    static Tavol::Framework::IArchitecture* GetArchitecture();

    Engine::GameObject* ctn_newVehicle = nullptr;
    Engine::GameObject* ctn_download = nullptr;
    Engine::Text* text_progress = nullptr;
    Engine::RectTransform* img_mask = nullptr;
    float mMaskMaxLength = 465.0f;

    void OnNewVehicleBtnClick();
    void SwitchDownloadState(bool isDownload);
    void LoadBtnProgress(float value);
    bool IsDownloadLook() const { return ctn_download && ctn_download->ActiveSelf(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int NextTruckId() const;
    void StartDownload(int truckId);
    void ShowNetworkError();
    void OnDownloading(const TruckAbDownloadingEvent& e);
    void OnDownloadEnd(const TruckAbDownloadEndEvent& e);
    void OnDownloadError(const TruckAbDownLoadErrorEvent& e);

    Tavol::Framework::UnRegisterHandle mProgressHandle;
    Tavol::Framework::UnRegisterHandle mEndHandle;
    Tavol::Framework::UnRegisterHandle mErrorHandle;
    Engine::Subscription mClick;
};

}  // namespace Tavol::Common
