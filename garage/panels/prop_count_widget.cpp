/*
 * Shows a prop's count and keeps it current from two sources: the stored property, bound on
 * waking, and the count event, which can roll the number from one value to another. Both end in
 * Show. While a roll is active it has priority and stored changes are passed over. OnDestroy ends
 * the roll and both subscriptions.
 */
#include "framework/architecture_locator.h"
#include "garage/panels/prop_count_widget.h"

#include <functional>
#include <mutex>
#include <string>

#include "engine/scene/prefab.h"
#include "engine/anim/tweens.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_events.h"
#include "services/platform.h"

namespace Tavol::Common {

Tavol::Framework::IArchitecture* PropCountWidget::GetArchitecture() { return Tavol::Framework::ArchitectureLocator::Get(); }

// On waking, not on the first frame: a panel that grants a pending reward in
// its set-up (the victory panel's wrench tokens) must not have the reward
// counted in here, or the roll at its landing would start by dropping back.
void PropCountWidget::Awake() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    GameDataModel* data = architecture ? architecture->GetModel<GameDataModel>() : nullptr;
    // Without a model the widget shows 0 and subscribes to nothing, so it stays at 0.
    if (!data) {
        Show(0);
        return;
    }
    Show(data->GetPropCount(PropId()));
    if (Tavol::Framework::StoredIntProperty* stored = data->GetPropIntProperty(PropId())) {
        mStoredBinding = stored->Bind(this, &PropCountWidget::OnStoredCountChanged);
    }
    mEventHandle = architecture->RegisterEvent<GamePropCountTextChangeEvent>(this, &PropCountWidget::OnCountTextChange);
}

void PropCountWidget::OnDestroy() {
    mRoll.Kill();
    mStoredBinding.Dispose();
    mEventHandle.UnRegister();
}

void PropCountWidget::Show(int count) {
    // The count is remembered even when the template gave no text to write it to.
    mShown = count;
    if (CountText) CountText->SetText(std::to_string(count));
}

void PropCountWidget::OnStoredCountChanged(const int& count) {
    if (mRoll.IsActive()) return;  // a roll in progress ends on its own count
    Show(count);
}

void PropCountWidget::OnCountTextChange(const GamePropCountTextChangeEvent& e) {
    if (e.PropId != PropId()) return;
    // The old roll goes first, or its next step would write over the new begin count.
    mRoll.Kill();
    Show(e.BeginCount);
    // With no time to roll the end count is shown at once. Otherwise 5 to 8 over one second starts
    // at 5 and counts up to 8.
    if (e.DurationTime <= 0.0f) {
        Show(e.EndCount);
        return;
    }
    // The callback holds a handle instead of this, so a step that comes after the widget is gone
    // does nothing.
    Engine::Handle<PropCountWidget> self(this);
    mRoll = Engine::Tweens::Int(e.BeginCount, e.EndCount, e.DurationTime, [self](int value) {
        if (PropCountWidget* widget = self.Get()) widget->Show(value);
    });
    mRoll.SetLink(this);
}

void WrenchTokenWidget::Awake() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    mGameDataModel = architecture ? architecture->GetModel<GameDataModel>() : nullptr;
    // Must come before the base Awake, which looks up the count and the stored property by prop
    // id.
    mPropId = kPropId;
    PropCountWidget::Awake();
}

void RegisterPropCountWidgetType() {
    static std::once_flag once;
    std::call_once(once, [] {
        Engine::RegisterComponentType<WrenchTokenWidget>("WrenchTokenWidget", [](WrenchTokenWidget& w, Engine::PropertyReader& p) {
            p.ReadReference("CountText", std::function<void(Engine::Text&)>([&w](Engine::Text& t) { w.CountText = &t; }));
            p.ReadReference("text_wrenchTokenCount",
                            std::function<void(Engine::Text&)>([&w](Engine::Text& t) { w.text_wrenchTokenCount = &t; }));
        });
    });
}

}  // namespace Tavol::Common
