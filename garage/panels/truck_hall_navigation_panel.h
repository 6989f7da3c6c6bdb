#pragma once
// The garage's tab bar at the bottom of the hall: the workshop (the main
// panel itself), the list of vehicles, and a "new version" tab that only
// flashes a frame for 2 s. Tabs share the canvas's width equally.
//
// Template: TemplateRes::TRUCK_HALL_NAVIGATION_PANEL in "common.ab" (layer
// NavigationPanel). Children: "imgFrame" (the flashed frame) and the tabs
// under "ctn_items", each a TruckHallNavigationItem ("navigationType" in the
// template) with "ctn_normal", "ctn_select", "text_name" and its button on
// itself.
//
// Frame loop only.
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "garage/data/truck_config.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

struct TruckHallNavigationEvent;

class TruckHallNavigationPanelData : public Tavol::Framework::UIPanelData {
public:
    TruckHallNavigationPanelData(std::string panelName, Tavol::Framework::PanelOpenAction openAction,
                                 Tavol::Framework::UILevel uILevel)
        : panelName(std::move(panelName)), openAction(openAction), uILevel(uILevel) {}
    std::string panelName;  // empty for a tab without a panel
    Tavol::Framework::PanelOpenAction openAction;
    Tavol::Framework::UILevel uILevel;
};

// The width of the canvas the tabs share: the reference width when the
// screen is taller than the reference, else the reference height scaled to
// the screen's shape.
float TruckNavigationCanvasWidth(float referenceWidth, float referenceHeight, float screenWidth, float screenHeight);

class TruckHallNavigationItem : public Engine::Component {
public:
    NavigationType navigationType = NavigationType::None;
    Engine::GameObject* ctn_normal = nullptr;
    Engine::GameObject* ctn_select = nullptr;
    Engine::Text* text_name = nullptr;

    void Initialization();
    void OnclicItemBtn();
    void SwitchState(bool isSelected);
    bool IsSelected() const { return ctn_select && ctn_select->ActiveSelf(); }

protected:
    void OnDestroy() override { mClick = {}; }

private:
    Engine::Subscription mClick;
};

class TruckHallNavigationPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr const char* kFrameClip = "fadeAni";
    static constexpr int kFrameShowMs = 2000;

    static void RegisterTypes();
    static Tavol::Framework::IArchitecture* GetArchitecture();

    std::vector<TruckHallNavigationItem*> items;
    // In this order: Vehicles, NewVersion, Workshop.
    std::vector<std::pair<NavigationType, TruckHallNavigationPanelData>> mNavTypeToPanelInfoMap;

    void RefreshItemInfo(NavigationType type);
    void RefreshPanelInfo(NavigationType type);
    void RefreshUnRelatedPanel(NavigationType type);
    void RefreshRelatedPanel(NavigationType type);
    void CloseAllPanel();
    void InitAdaptBottom();
    TruckHallNavigationItem* Item(NavigationType type) const;

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
    void OnBeforeDestroy() override;

private:
    void OnNavigation(const TruckHallNavigationEvent& e);
    Engine::GameObject* Frame() const;

    Tavol::Framework::UnRegisterHandle mNavigationHandle;
    int mFrameTimer = 0;
};

// A panel with no behaviour of its own; nothing opens it.
class TruckNoPanel : public Tavol::Framework::UIPanel {};

}  // namespace Tavol::Common
