/*
 * Forwards requests from the garage's panels to whatever functions are installed in one shared set
 * of hooks. Hiding, showing, fading and the weak guide also need the main panel open, while the
 * download tip and the camera move depend on their hook alone.
 */
#include "garage/panels/truck_hall_hooks.h"

#include "garage/view/truck_manager.h"

namespace Tavol::Common {

TruckHallHooks& TruckHallHooks::Get() {
    // Created on the first call and shared by every caller afterwards.
    static TruckHallHooks hooks;
    return hooks;
}

bool TruckHallHooks::MainPanelOpen() {
    TruckManager* manager = TruckManager::Instance();
    return manager && manager->GetTruckMainPanelScript();
}

void TruckHallHooks::HideMain() {
    if (MainPanelOpen() && Get().HideMainUI) Get().HideMainUI();
}

void TruckHallHooks::ShowMain() {
    if (MainPanelOpen() && Get().ShowMainUI) Get().ShowMainUI();
}

void TruckHallHooks::Dark(float duration, float delay, std::function<void()> onDark, std::function<void()> onEnd,
                          float firstDelay) {
    // With the main panel closed neither callback runs, so a caller can't count on onEnd. With it
    // open but no hook set, both run at once, in order, and the times are ignored.
    if (!MainPanelOpen()) return;
    if (Get().ScreenDark) {
        Get().ScreenDark(duration, delay, std::move(onDark), std::move(onEnd), firstDelay);
        return;
    }
    if (onDark) onDark();
    if (onEnd) onEnd();
}

void TruckHallHooks::ShowWeakGuide() {
    if (MainPanelOpen() && Get().CheckAndShowWeakGuide) Get().CheckAndShowWeakGuide();
}

void TruckHallHooks::HideGuide() {
    if (MainPanelOpen() && Get().HideWeakGuide) Get().HideWeakGuide();
}

void TruckHallHooks::DownloadTip(int truckId, std::function<void()> ok, std::function<void()> downloadingClose) {
    if (Get().OpenDownloadTip) {
        Get().OpenDownloadTip(truckId, std::move(ok), std::move(downloadingClose));
        return;
    }
    // No tip means nothing to close, so downloadingClose is dropped.
    if (ok) ok();
}

void TruckHallHooks::CameraMove(const TruckCameraData& pose, float seconds, Engine::Ease ease,
                                std::function<void()> onEnd) {
    if (Get().TruckCameraMove) {
        Get().TruckCameraMove(pose, seconds, ease, std::move(onEnd));
        return;
    }
    if (onEnd) onEnd();
}

}  // namespace Tavol::Common
