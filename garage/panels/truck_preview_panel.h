#pragma once
// Two small panels of the garage. The preview panel names the vehicle the
// player looks at from the vehicles tab; closing it puts the current vehicle
// back into the workshop behind the roller door and returns to the vehicles
// tab. The lets-do-it panel greets the next vehicle once it has driven in;
// its Do-it button accepts it.
//
// Templates in "common.ab" (layer Panel, scale effect):
//   TemplateRes::TRUCK_PREVIEW_PANLE: "Frame/text_title", "Frame/btn_close";
//   TemplateRes::TRUCK_NEW_VEHICLE_LETS_DO_IT_PANEL: "Frame/text_newVehicle",
//   "Frame/btn_doIt".
//
// Frame loop only.
#include <string>

#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class ScaleAniBtn;

class TruckPreviewPanelData : public Tavol::Framework::UIPanelData {
public:
    std::string truckName;
};

class TruckPreviewPanel : public Tavol::Framework::UIPanel {
public:
    static void RegisterTypes();

    Engine::Text* text_title = nullptr;
    TruckPreviewPanelData _truckPreviewPanelData;

    void OnCloseBtnClick();
    // What closing the preview does behind the door, once it is down.
    static void ReturnToCurrentVehicle();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnBeforeDestroy() override;

private:
    void InitShow();
    Engine::Subscription mCloseClick;
};

class TruckNewVehicleLetsDoItPanelData : public Tavol::Framework::UIPanelData {
public:
    std::string newVehicleName;
};

class TruckNewVehicleLetsDoItPanel : public Tavol::Framework::UIPanel {
public:
    static void RegisterTypes();

    Engine::Text* text_newVehicle = nullptr;
    ScaleAniBtn* btn_doIt = nullptr;
    TruckNewVehicleLetsDoItPanelData _truckNewVehicleLetsDoItPanelData;

    void OnClickDoIt();

protected:
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
    void OnBeforeDestroy() override;

private:
    void InitShow();
    Engine::Subscription mDoItClick;
};

}  // namespace Tavol::Common
