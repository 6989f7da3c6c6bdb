#pragma once
// The base of every panel. A panel is a component on the root of an object
// built from its template; the panel manager (ui/ui_kit.h) creates it, places
// it in its layer, registers it and drives its life cycle:
//   creation -> OnInit once -> for every open: the open effect starts,
//   OnOpen, OnShow -> OnHide on every hide -> at close the closed-callback,
//   then OnClose -> ClearUIComponents when the object is finally destroyed.
// Feature code never builds panels itself; it goes through UIKit.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/game_object.h"
#include "framework/frame_services.h"
#include "framework/ui_timer.h"
#include "ui/ui_kit_types.h"

namespace Tavol::Framework {

class IPanelLoader;

// A scene component that can be shown and hidden.
class BaseSceneComponent : public Engine::Component {
public:
    virtual void Show();  // activates the object, then OnShow
    virtual void Hide();  // OnHide, then deactivates the object

protected:
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnBeforeDestroy() {}
    void OnDestroy() override { OnBeforeDestroy(); }
};

// How the manager drives a panel.
class IPanel {
public:
    virtual ~IPanel() = default;

    virtual Engine::Transform& Transform() const = 0;
    virtual IPanelLoader* Loader() const = 0;
    virtual void SetLoader(std::unique_ptr<IPanelLoader> loader) = 0;
    virtual const std::shared_ptr<PanelInfo>& Info() const = 0;
    virtual void SetInfo(std::shared_ptr<PanelInfo> info) = 0;
    virtual PanelState State() const = 0;
    virtual void SetState(PanelState state) = 0;
    virtual PanelOpenAction GetOpenAction() const = 0;
    virtual void SetOpenAction(PanelOpenAction action) = 0;
    virtual bool GetOpenAudio() const = 0;
    virtual void SetOpenAudio(bool on) = 0;
    virtual bool GetCloseAudio() const = 0;
    virtual void SetCloseAudio(bool on) = 0;
    virtual void Init(UIDataPtr uiData) = 0;
    virtual void Open(UIDataPtr uiData) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Close(bool destroy, bool closeAction) = 0;
};

class UIPanel : public BaseSceneComponent, public IPanel {
public:
    UIPanel();
    ~UIPanel() override;

    // --- What the manager reads and sets
    Engine::Transform& Transform() const override { return GetTransform(); }
    Engine::Transform& PanelTransform() const { return GetTransform(); }
    IPanelLoader* Loader() const override { return mLoader.get(); }
    void SetLoader(std::unique_ptr<IPanelLoader> loader) override;
    const std::shared_ptr<PanelInfo>& Info() const override { return mInfo; }
    void SetInfo(std::shared_ptr<PanelInfo> info) override { mInfo = std::move(info); }
    PanelState State() const override { return mState; }
    void SetState(PanelState state) override { mState = state; }
    PanelOpenAction OpenAction = PanelOpenAction::Scale;
    bool OpenAudio = true;
    bool CloseAudio = true;
    PanelOpenAction GetOpenAction() const override { return OpenAction; }
    void SetOpenAction(PanelOpenAction action) override { OpenAction = action; }
    bool GetOpenAudio() const override { return OpenAudio; }
    void SetOpenAudio(bool on) override { OpenAudio = on; }
    bool GetCloseAudio() const override { return CloseAudio; }
    void SetCloseAudio(bool on) override { CloseAudio = on; }
    const UIDataPtr& UIData() const { return mUIData; }

    // --- Life cycle, as the manager drives it
    void Init(UIDataPtr uiData) override;
    void Open(UIDataPtr uiData) override;
    void Show() override;
    void Hide() override;
    // Runs the closed-callback and OnClose, then ends the close: at once
    // without the effect, or when the effect first signals completion. The
    // end destroys the object (destroy) or hides it.
    void Close(bool destroy, bool closeAction) override;

    // --- For panel code
    // Closes this panel with its effect unless it is closed already.
    void CloseSelf(bool isReport = true);
    // UIKit::Back with this panel's name.
    void Back();
    // Run once by the next close.
    void OnClosed(std::function<void()> onPanelClosed) { mOnClosed = std::move(onPanelClosed); }
    // One listener of the one-second tick per panel; removed by the base OnClose.
    void registerOnSecondEvent(UITimer::OneSecondHandler listener);
    // Removes the remembered listener, whatever is passed.
    void unRegistOneSecondEvent(const UITimer::OneSecondHandler& listener);
    UITimer::OneSecondHandler OneSecondEvent;

protected:
    virtual void OnInit(const UIDataPtr& /*uiData*/) {}
    virtual void OnOpen(const UIDataPtr& /*uiData*/) {}
    // Overrides that want the one-second listener removed call the base.
    virtual void OnClose();
    virtual void ClearUIComponents() {}
    void OnBeforeDestroy() override;

private:
    void DoOpenAction();
    void DoCloseAniEnd(bool destroyed, const std::string& path, const std::string& bundle);
    void ReleaseLoader(const std::string& path, const std::string& bundle);
    void RemoveTickListener();

    std::unique_ptr<IPanelLoader> mLoader;
    std::shared_ptr<PanelInfo> mInfo;
    PanelState mState = PanelState::Opening;
    UIDataPtr mUIData;
    std::function<void()> mOnClosed;
    Engine::Handle<UITimerDriver> mTickDriver;  // where OneSecondEvent is registered
    uint64_t mCloseSerial = 0;   // which close a completion signal belongs to
};

}  // namespace Tavol::Framework
