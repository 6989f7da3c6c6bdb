/*
 * Shows the name of a previewed vehicle and, on close, brings the current vehicle back behind the
 * roller door; a second panel names the newly arrived vehicle and sends the accept command from
 * its button. Both take their text from the data passed on opening. Each button handler closes its
 * panel first, and the steps after that use nothing of the panel. The garage is changed through
 * the hall hooks, the truck manager and architecture events.
 */
#include "garage/panels/truck_preview_panel.h"

#include <mutex>

#include "engine/scene/prefab.h"
#include "framework/architecture_locator.h"
#include "garage/panels/garage_ui.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_events.h"
#include "garage/panels/truck_hall_hooks.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "services/ta_events.h"
#include "ui/ui_root.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

namespace UI = GarageUI;

namespace {

Tavol::Framework::IArchitecture* Architecture() { return Tavol::Framework::ArchitectureLocator::Get(); }

}  // namespace

// --- Preview ---------------------------------------------------------------

void TruckPreviewPanel::RegisterTypes() {
    // One flag covers both panels, because the other panel's RegisterTypes forwards here: the
    // first call registers both and later calls do nothing.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        Engine::RegisterComponentType<TruckPreviewPanel>("TruckPreviewPanel", [](TruckPreviewPanel&, Engine::PropertyReader&) {});
        Engine::RegisterComponentType<TruckNewVehicleLetsDoItPanel>(
            "TruckNewVehicleLetsDoItPanel", [](TruckNewVehicleLetsDoItPanel&, Engine::PropertyReader&) {});
    });
}

void TruckPreviewPanel::OnInit(const Tavol::Framework::UIDataPtr& uiData) {
    text_title = UI::Find<Engine::Text>(GetGameObject(), "Frame/text_title");
    mCloseClick = UI::BindButton(GetGameObject(), "Frame/btn_close", [this] { OnCloseBtnClick(); }, "TruckPreviewPanel");
    if (auto* data = dynamic_cast<const TruckPreviewPanelData*>(uiData.get())) _truckPreviewPanelData = *data;
}

void TruckPreviewPanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    // The data is taken again on opening, so a new name replaces the old one; missing data or data
    // of another type leaves the last name in place.
    if (auto* data = dynamic_cast<const TruckPreviewPanelData*>(uiData.get())) _truckPreviewPanelData = *data;
    InitShow();
}

void TruckPreviewPanel::InitShow() {
    if (text_title) text_title->SetText(_truckPreviewPanelData.truckName);
}

// Static because it also runs from the door's callback, when the panel may be gone. The workshop
// is cleared before anything is loaded, so the previewed vehicle does not stay beside the current
// one. Hooks may be unset, hence the test before each call.
void TruckPreviewPanel::ReturnToCurrentVehicle() {
    Tavol::Framework::IArchitecture* architecture = Architecture();
    if (!architecture) return;
    TruckHallHooks& hooks = TruckHallHooks::Get();
    TruckHallHooks::ShowMain();
    if (hooks.ClearTruckWorkShop) hooks.ClearTruckWorkShop();
    const int current = architecture->SendQuery(GetCurTruckIndexQuery{});
    // With current index 3 and no transit, vehicle 3 is loaded into the emptied workshop; during a
    // transit nothing is loaded.
    if (!architecture->SendQuery(TruckDataQueryIsTruckTransiting{})) {
        if (hooks.LoadOneVehicleByTruckId) hooks.LoadOneVehicleByTruckId(current);
    } else if (TruckManager* manager = TruckManager::Instance()) {
        // The finished vehicle waits to be replaced: the workshop stays empty
        // and the manager takes the current vehicle's id again.
        manager->RefreshTruckManager();
    }
    if (hooks.SetDefaultViewImmediately) hooks.SetDefaultViewImmediately();
    if (hooks.RefreshCameraAreaData) hooks.RefreshCameraAreaData(current);
    architecture->SendEvent(TruckHallNavigationEvent{NavigationType::Vehicles});
}

void TruckPreviewPanel::OnCloseBtnClick() {
    CloseSelf(true);
    // Without an open main panel there is no hall to return to, so only the preview closes and the
    // workshop stays as it is.
    if (!TruckHallHooks::MainPanelOpen()) return;
    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    Tavol::Framework::RollerDoorComponent* door = root ? root->RollerDoor.Get() : nullptr;
    if (!door) {
        ReturnToCurrentVehicle();
        return;
    }
    // The panel is gone by the time the door is down: the callback keeps
    // nothing of it, and asks the garage for the current vehicle afresh.
    Engine::Handle<Tavol::Framework::RollerDoorComponent> doorHandle(door);
    // The door opens again only after the swap has run, which keeps the exchange of vehicles out
    // of sight.
    door->Close([doorHandle] {
        ReturnToCurrentVehicle();
        if (Tavol::Framework::RollerDoorComponent* d = doorHandle.Get()) d->Open(nullptr);
    });
}

void TruckPreviewPanel::OnBeforeDestroy() {
    // The click handler captures this, so its subscription is dropped before the base class tears
    // the panel down.
    mCloseClick = {};
    UIPanel::OnBeforeDestroy();
}

// --- Lets do it ------------------------------------------------------------

void TruckNewVehicleLetsDoItPanel::RegisterTypes() { TruckPreviewPanel::RegisterTypes(); }

void TruckNewVehicleLetsDoItPanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    text_newVehicle = UI::Find<Engine::Text>(GetGameObject(), "Frame/text_newVehicle");
    btn_doIt = UI::Find<ScaleAniBtn>(GetGameObject(), "Frame/btn_doIt");
    UI::SetText(GetGameObject(), "Frame/btn_doIt/Label", UI::LocalisedOr("truck_lets_do_it", "Let's do it!"));
    if (btn_doIt) mDoItClick = btn_doIt->onClick.Add([this] { OnClickDoIt(); });
    // Without matching data InitShow is skipped and the text object keeps what it already shows.
    if (auto* data = dynamic_cast<const TruckNewVehicleLetsDoItPanelData*>(uiData.get())) {
        _truckNewVehicleLetsDoItPanelData = *data;
        InitShow();
    }
}

void TruckNewVehicleLetsDoItPanel::InitShow() {
    if (text_newVehicle) text_newVehicle->SetText(_truckNewVehicleLetsDoItPanelData.newVehicleName);
}

void TruckNewVehicleLetsDoItPanel::OnClickDoIt() {
    CloseSelf(true);
    UI::PlayCommonSound(UI::kClickSound);
    if (Tavol::Framework::IArchitecture* architecture = Architecture()) architecture->SendCommand(TruckNewVehicleDoItCommand{});
    RepairTAEvent report;
    report.Track();
}

void TruckNewVehicleLetsDoItPanel::OnClose() { UIPanel::OnClose(); }

void TruckNewVehicleLetsDoItPanel::OnBeforeDestroy() {
    mDoItClick = {};
    UIPanel::OnBeforeDestroy();
}

}  // namespace Tavol::Common
