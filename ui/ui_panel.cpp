/*
 * Runs a panel's life cycle as the manager drives it: Init stores the data record, Open starts the
 * effect, Show and Hide toggle the object, and Close ends it. Close splits in two: callbacks run
 * at once, while DoCloseAniEnd hides or destroys the object immediately or on the effect's signal.
 * mState and mCloseSerial tie the halves together. The loader and the tick listener are given back
 * on either path, a regular close or a destruction from elsewhere.
 */
#include "ui/ui_panel.h"

#include "engine/platform/log.h"
#include "ui/panel_open_effect.h"
#include "ui/ui_kit.h"

namespace Tavol::Framework {

void BaseSceneComponent::Show() {
    GetGameObject().SetActive(true);
    OnShow();
}

void BaseSceneComponent::Hide() {
    OnHide();
    GetGameObject().SetActive(false);
}

// Constructor and destructor are defined here because the header only forward-declares
// IPanelLoader, which unique_ptr must see complete to delete.
UIPanel::UIPanel() = default;
UIPanel::~UIPanel() = default;

void UIPanel::SetLoader(std::unique_ptr<IPanelLoader> loader) { mLoader = std::move(loader); }

void UIPanel::Init(UIDataPtr uiData) {
    mUIData = std::move(uiData);
    OnInit(mUIData);
}

void UIPanel::Open(UIDataPtr uiData) {
    mState = PanelState::Opening;
    DoOpenAction();
    OnOpen(uiData);
}

void UIPanel::DoOpenAction() {
    // An effect already on the object is reused, so OpenAction counts only when none is there yet.
    IPanelOpenEffect* effect = GetGameObject().GetComponent<IPanelOpenEffect>();
    if (!effect) effect = PanelOpenEffectFactory::Instance().Create(OpenAction).AddTo(GetGameObject());
    effect->Open();
}

void UIPanel::Show() {
    mState = PanelState::Show;
    BaseSceneComponent::Show();
}

void UIPanel::Hide() {
    mState = PanelState::Hide;
    BaseSceneComponent::Hide();
}

void UIPanel::Close(bool destroy, bool closeAction) {
    // The shared record gets the data so that a holder such as the back stack can re-open with it
    // after mUIData is reset.
    if (mInfo) mInfo->UIData = mUIData;
    if (mOnClosed) {
        // Moved out before the call, so it runs once and a callback that sets a new one does not
        // lose it.
        auto onClosed = std::move(mOnClosed);
        mOnClosed = nullptr;
        onClosed();
    }
    OnClose();
    // The info record may be gone by the time an animated close ends.
    std::string path = mInfo ? mInfo->SceneObjName : std::string();
    std::string bundle = mInfo ? mInfo->AssetBundleName : std::string();

    IPanelOpenEffect* effect = closeAction ? GetGameObject().GetComponent<IPanelOpenEffect>() : nullptr;
    if (!effect) {
        mState = PanelState::Closed;
        DoCloseAniEnd(destroy, path, bundle);
        return;
    }
    // Example: this close takes serial 1 and its first signal raises the counter to 2, so a
    // repeated signal still carrying 1 is dropped. A newer Close outdates a pending one likewise.
    const uint64_t serial = ++mCloseSerial;
    Engine::Handle<UIPanel> self(this);
    effect->Close([self, serial, destroy, path, bundle] {
        UIPanel* panel = self.Get();
        // Effects may signal more than once; only the first signal of this close counts.
        if (!panel || panel->mCloseSerial != serial) return;
        ++panel->mCloseSerial;
        panel->mState = PanelState::Closed;
        panel->DoCloseAniEnd(destroy, path, bundle);
    });
}

void UIPanel::DoCloseAniEnd(bool destroyed, const std::string& path, const std::string& bundle) {
    if (mState != PanelState::Closed) return;
    if (!destroyed) {
        // Hide also moves mState from Closed to Hide.
        Hide();
        return;
    }
    Engine::Destroy(&GetGameObject());
    ReleaseLoader(path, bundle);
    mUIData.reset();
}

void UIPanel::ReleaseLoader(const std::string& path, const std::string& bundle) {
    if (!mLoader) return;
    // Emptying mLoader first makes a later call, as from OnBeforeDestroy, return early instead of
    // unloading twice.
    std::unique_ptr<IPanelLoader> loader = std::move(mLoader);
    loader->Unload(path, bundle);
    UIKit::Config().PanelLoaderPool().RecycleLoader(std::move(loader));
}

void UIPanel::RemoveTickListener() {
    if (UITimerDriver* driver = mTickDriver.Get()) driver->GetUITimer().unRegistOneSecondEvent(OneSecondEvent);
}

void UIPanel::OnClose() {
    if (OneSecondEvent) RemoveTickListener();
}

void UIPanel::OnBeforeDestroy() {
    // A panel destroyed by other means (a scene switch) still gives back its
    // template and its tick listener, which would otherwise call into freed memory.
    if (OneSecondEvent) {
        // Must precede the reset, since the timer is handed OneSecondEvent to find the listener.
        RemoveTickListener();
        OneSecondEvent = {};
    }
    if (mLoader) {
        std::string path = mInfo ? mInfo->SceneObjName : GetGameObject().Name();
        std::string bundle = mInfo ? mInfo->AssetBundleName : std::string();
        ReleaseLoader(path, bundle);
    }
    ClearUIComponents();
}

void UIPanel::CloseSelf(bool isReport) {
    if (mState != PanelState::Closed) UIKit::ClosePanel(this, false, isReport);
}

void UIPanel::Back() { UIKit::Back(GetGameObject().Name()); }

void UIPanel::registerOnSecondEvent(UITimer::OneSecondHandler listener) {
    OneSecondEvent = std::move(listener);
    UITimerDriver* driver = UITimerDriver::Instance();
    mTickDriver = driver;
    driver->GetUITimer().registOneSecondEvent(OneSecondEvent);
}

void UIPanel::unRegistOneSecondEvent(const UITimer::OneSecondHandler& /*listener*/) { RemoveTickListener(); }

}  // namespace Tavol::Framework
