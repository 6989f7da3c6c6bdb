/*
 * Drives the garage's navigation bar. A tab doesn't change anything itself: its click sends a
 * TruckHallNavigationEvent, and the bar, which listens for it, closes what doesn't belong to the
 * chosen type, opens what does and then moves the highlight. NewVersion is the exception
 * throughout: it shows a timed frame over the present state and leaves the open panel and the
 * highlight alone. OnInit has to collect and initialise the tabs before the first highlight or
 * width is set.
 */
#include "garage/panels/truck_hall_navigation_panel.h"

#include <mutex>

#include "engine/ui/canvas.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/screen.h"
#include "framework/architecture_locator.h"
#include "framework/timer_manager.h"
#include "garage/panels/garage_ui.h"
#include "garage/data/truck_events.h"
#include "garage/panels/truck_hall_hooks.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"
#include "ui/widgets/scale_ani_btn.h"
#include "engine/anim/animator.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;
namespace UI = GarageUI;

// Width of the canvas in reference units. A screen taller in proportion than the reference keeps
// the reference width: 720 x 1280 on 1080 x 2400 stays 720. A wider one keeps the reference height
// and gains width: on 1536 x 2048 it is 1280 x 1536 / 2048 = 960.
float TruckNavigationCanvasWidth(float referenceWidth, float referenceHeight, float screenWidth, float screenHeight) {
    // These values are divisors below; with a zero or negative one the reference width is the
    // answer.
    if (referenceWidth <= 0.0f || screenWidth <= 0.0f || screenHeight <= 0.0f) return referenceWidth;
    if (referenceHeight / referenceWidth < screenHeight / screenWidth) return referenceWidth;
    return referenceHeight * screenWidth / screenHeight;
}

// --- Tab -------------------------------------------------------------------

void TruckHallNavigationItem::Initialization() {
    // navigationType must be set by now, because it picks the label. Another type keeps the text
    // the template gave it.
    Engine::GameObject& self = GetGameObject();
    ctn_normal = self.Find("ctn_normal");
    ctn_select = self.Find("ctn_select");
    text_name = UI::Find<Engine::Text>(self, "text_name");
    if (auto* button = self.GetComponent<ScaleAniBtn>()) mClick = button->onClick.Add([this] { OnclicItemBtn(); });
    const char* key = nullptr;
    const char* fallback = nullptr;
    switch (navigationType) {
        case NavigationType::Workshop: key = "home_main"; fallback = "Workshop"; break;
        case NavigationType::Vehicles: key = "home_vehiclelist"; fallback = "Vehicles"; break;
        case NavigationType::NewVersion: key = "home_garage"; fallback = "Coming soon"; break;
        default: break;
    }
    if (key && text_name) text_name->SetText(UI::LocalisedOr(key, fallback));
}

void TruckHallNavigationItem::OnclicItemBtn() {
    if (Tavol::Framework::IArchitecture* architecture = TruckHallNavigationPanel::GetArchitecture()) {
        architecture->SendEvent(TruckHallNavigationEvent{navigationType});
    }
}

void TruckHallNavigationItem::SwitchState(bool isSelected) {
    // Exactly one of the two looks is active after a call, provided both nodes exist.
    if (ctn_select) ctn_select->SetActive(isSelected);
    if (ctn_normal) ctn_normal->SetActive(!isSelected);
}

// --- Bar -------------------------------------------------------------------

void TruckHallNavigationPanel::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        Engine::RegisterComponentType<TruckHallNavigationPanel>("TruckHallNavigationPanel",
                                                                [](TruckHallNavigationPanel&, Engine::PropertyReader&) {});
        Engine::RegisterComponentType<TruckNoPanel>("TruckNoPanel", [](TruckNoPanel&, Engine::PropertyReader&) {});
        Engine::RegisterComponentType<TruckHallNavigationItem>(
            "TruckHallNavigationItem", [](TruckHallNavigationItem& item, Engine::PropertyReader& p) {
                int type = 0;
                // A template without this property leaves the item's default type in place.
                if (p.Read("navigationType", type)) item.navigationType = static_cast<NavigationType>(type);
            });
    });
}

Tavol::Framework::IArchitecture* TruckHallNavigationPanel::GetArchitecture() {
    return Tavol::Framework::ArchitectureLocator::Get();
}

// Looked up on each call and null when the template has no such node, so callers test the result.
Engine::GameObject* TruckHallNavigationPanel::Frame() const { return GetGameObject().Find("imgFrame"); }

TruckHallNavigationItem* TruckHallNavigationPanel::Item(NavigationType type) const {
    // If two tabs share a type, the first in row order is returned.
    for (TruckHallNavigationItem* item : items)
        if (item->navigationType == type) return item;
    return nullptr;
}

void TruckHallNavigationPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    // Only Vehicles names a panel. An empty name marks a type that has none to open or close.
    mNavTypeToPanelInfoMap = {
        {NavigationType::Vehicles, TruckHallNavigationPanelData(TemplateRes::TRUCK_VEHICLES_PANEL, PanelOpenAction::Normal,
                                                                UILevel::NavigationPanelLower)},
        {NavigationType::NewVersion, TruckHallNavigationPanelData("", PanelOpenAction::Normal, UILevel::NavigationPanelLower)},
        {NavigationType::Workshop, TruckHallNavigationPanelData("", PanelOpenAction::Normal, UILevel::NavigationPanelLower)}};
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        mNavigationHandle = architecture->RegisterEvent<TruckHallNavigationEvent>(this, &TruckHallNavigationPanel::OnNavigation);
    }
    // Rebuilt from the row's direct children, in their order; children without the tab component
    // are passed over.
    items.clear();
    if (Engine::GameObject* row = GetGameObject().Find("ctn_items")) {
        for (size_t i = 0; i < row->ChildCount(); ++i) {
            Engine::GameObject* child = row->Child(i);
            if (auto* item = child ? child->GetComponent<TruckHallNavigationItem>() : nullptr) items.push_back(item);
        }
    }
    // Initialization finds the nodes that SwitchState toggles, so it has to come before
    // RefreshItemInfo, which selects the workshop tab at the start.
    for (TruckHallNavigationItem* item : items) item->Initialization();
    if (Engine::GameObject* frame = Frame()) frame->SetActive(false);
    RefreshItemInfo(NavigationType::Workshop);
    InitAdaptBottom();
}

void TruckHallNavigationPanel::InitAdaptBottom() {
    std::vector<TruckHallNavigationItem*> active;
    // Inactive tabs get no share of the width, so the active ones fill the bar without gaps.
    for (TruckHallNavigationItem* item : items)
        if (item->GetGameObject().ActiveSelf()) active.push_back(item);
    if (active.empty()) return;
    // Used when there is no UIRoot or its resolution isn't positive.
    float referenceWidth = 720.0f;
    float referenceHeight = 1280.0f;
    if (Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance()) {
        const glm::vec2 reference = root->GetResolution();
        if (reference.x > 0.0f && reference.y > 0.0f) {
            referenceWidth = reference.x;
            referenceHeight = reference.y;
        }
    }
    const float width = TruckNavigationCanvasWidth(referenceWidth, referenceHeight, static_cast<float>(Engine::Screen::Width()),
                                                   static_cast<float>(Engine::Screen::Height()));
    for (TruckHallNavigationItem* item : active) {
        if (auto* rect = item->GetGameObject().GetComponent<Engine::RectTransform>()) {
            // Equal shares: a width of 720 gives three tabs 240 each, two tabs 360. The height
            // stays as designed.
            rect->SetSizeDelta({width / static_cast<float>(active.size()), rect->SizeDelta().y});
        }
    }
}

void TruckHallNavigationPanel::RefreshItemInfo(NavigationType type) {
    // The frame is a passing notice, so the tab selected before it stays highlighted.
    if (type == NavigationType::NewVersion) return;
    for (TruckHallNavigationItem* item : items) item->SwitchState(item->navigationType == type);
}

void TruckHallNavigationPanel::RefreshUnRelatedPanel(NavigationType type) {
    // Likewise an open vehicles panel stays open beneath the frame.
    if (type == NavigationType::NewVersion) return;
    // Choosing Vehicles hides the frame; choosing Workshop hides the frame and also closes the
    // vehicles panel if it is open.
    for (const auto& [key, info] : mNavTypeToPanelInfoMap) {
        if (key == type) continue;
        if (key == NavigationType::NewVersion) {
            if (Engine::GameObject* frame = Frame()) frame->SetActive(false);
        } else if (key == NavigationType::Vehicles && UIKit::GetPanel(info.panelName)) {
            UIKit::ClosePanel(info.panelName, false, true, true);
        }
    }
}

void TruckHallNavigationPanel::RefreshRelatedPanel(NavigationType type) {
    switch (type) {
        case NavigationType::NewVersion: {
            if (Engine::GameObject* frame = Frame()) {
                frame->SetActive(true);
                if (auto* animator = frame->GetComponent<Engine::Animator>()) animator->Play(kFrameClip);
            }
            Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance();
            if (timers) {
                // A second tap while the frame shows restarts the full time. If the first timer
                // were left running, it would hide the frame early.
                if (mFrameTimer > 0) timers->Remove(mFrameTimer);
                // The callback reaches the bar through a handle and does nothing if Get() returns
                // null, so it never relies on a raw pointer to the bar.
                Engine::Handle<TruckHallNavigationPanel> self(this);
                mFrameTimer = timers->SetTimeout(
                    [self](const Tavol::Framework::TimerArgs&) {
                        if (TruckHallNavigationPanel* bar = self.Get()) {
                            // Zero means no timer is pending, which keeps the next tap from
                            // removing one that has already fired.
                            bar->mFrameTimer = 0;
                            if (Engine::GameObject* frame = bar->Frame()) frame->SetActive(false);
                        }
                    },
                    this, kFrameShowMs);
            }
            TruckHallHooks::HideGuide();
            break;
        }
        case NavigationType::Vehicles:
            for (const auto& [key, info] : mNavTypeToPanelInfoMap) {
                // A panel that is already there is left alone, so tapping the tab again doesn't
                // open it twice.
                if (key != NavigationType::Vehicles || UIKit::GetPanel(info.panelName)) continue;
                UIKit::OpenPanel(info.panelName, info.uILevel, info.openAction, "common.ab");
            }
            TruckHallHooks::HideGuide();
            break;
        // The workshop has no panel of its own: it is what remains once the others are closed.
        // Only here is the weak guide asked for; the other two tabs hide it.
        case NavigationType::Workshop: TruckHallHooks::ShowWeakGuide(); break;
        default: break;
    }
}

void TruckHallNavigationPanel::RefreshPanelInfo(NavigationType type) {
    // Closing comes first, so the vehicles panel is gone before the workshop's guide is asked for.
    RefreshUnRelatedPanel(type);
    RefreshRelatedPanel(type);
}

void TruckHallNavigationPanel::OnNavigation(const TruckHallNavigationEvent& e) {
    UI::PlayCommonSound(UI::kClickSound);
    RefreshPanelInfo(e.navigationType);
    RefreshItemInfo(e.navigationType);
}

void TruckHallNavigationPanel::CloseAllPanel() {
    for (const auto& [key, info] : mNavTypeToPanelInfoMap) {
        // Workshop is never closed from here, and an empty name has no panel to look up, which
        // leaves the vehicles panel.
        if (key == NavigationType::Workshop || info.panelName.empty()) continue;
        if (UIKit::GetPanel(info.panelName)) UIKit::ClosePanel(info.panelName, false, true, true);
    }
}

void TruckHallNavigationPanel::OnClose() {
    // The panels opened from the bar close with it, so none is left on screen without its tabs.
    CloseAllPanel();
    mNavigationHandle.UnRegister();
    UIPanel::OnClose();
}

void TruckHallNavigationPanel::OnBeforeDestroy() {
    // Also covers destruction without a close, so no event can reach a destroyed bar.
    mNavigationHandle.UnRegister();
    UIPanel::OnBeforeDestroy();
}

}  // namespace Tavol::Common
