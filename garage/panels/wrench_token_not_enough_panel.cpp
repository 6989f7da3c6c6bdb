/*
 * A pop-up that offers the player a way to a level or back. OnInit fills in the texts and binds
 * both buttons, whose handlers close the panel; the go-play one also closes the refit panel if it
 * is open and sends the level request as an event. The click subscriptions last until
 * OnBeforeDestroy.
 */
#include "garage/panels/wrench_token_not_enough_panel.h"

#include <mutex>

#include "engine/scene/prefab.h"
#include "framework/architecture_locator.h"
#include "garage/panels/garage_ui.h"
#include "garage/data/truck_events.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

void WrenchTokenNotEnoughPanel::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        Engine::RegisterComponentType<WrenchTokenNotEnoughPanel>("WrenchTokenNotEnoughPanel",
                                                                 [](WrenchTokenNotEnoughPanel&, Engine::PropertyReader&) {});
    });
}

Tavol::Framework::IArchitecture* WrenchTokenNotEnoughPanel::GetArchitecture() {
    return Tavol::Framework::ArchitectureLocator::Get();
}

void WrenchTokenNotEnoughPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    Engine::GameObject& self = GetGameObject();
    GarageUI::SetText(self, "Frame/Title", GarageUI::LocalisedOr("wrench_not_enough_title", "Not enough wrenches"));
    GarageUI::SetText(self, "Frame/Tip", GarageUI::LocalisedOr("wrench_not_enough_tip", "Win levels to earn more wrenches!"));
    GarageUI::SetText(self, "Frame/btn_goGame/Label", GarageUI::LocalisedOr("wrench_not_enough_play", "Play"));
    mGoClick = GarageUI::BindButton(self, "Frame/btn_goGame", [this] { OnClickGoGame(); }, "WrenchTokenNotEnoughPanel");
    mCloseClick = GarageUI::BindButton(self, "Frame/btn_close", [this] { OnClickClose(); }, "WrenchTokenNotEnoughPanel");
}

void WrenchTokenNotEnoughPanel::OnClickGoGame() {
    // The panel closes itself first; the steps after it use only static calls and constants, so
    // they do not depend on this object's state.
    CloseSelf(true);
    // The refit panel is closed only when it is found, so the pop-up also works without it.
    if (Tavol::Framework::UIKit::GetPanel(TemplateRes::TRUCK_REFIT_PANEL)) {
        Tavol::Framework::UIKit::ClosePanel(TemplateRes::TRUCK_REFIT_PANEL, false, true, true);
    }
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        architecture->SendEvent(TruckClickEnterLevelEvent{EnterGameType::WrenchNotEnough});
    }
}

void WrenchTokenNotEnoughPanel::OnClickClose() { CloseSelf(true); }

// Both click callbacks capture this panel, so they are released before the base class cleans up.
void WrenchTokenNotEnoughPanel::OnBeforeDestroy() {
    mGoClick = {};
    mCloseClick = {};
    UIPanel::OnBeforeDestroy();
}

}  // namespace Tavol::Common
