#pragma once
// The choice panel: a refit step with options (a part, a paint, a decal
// theme, a gloss, or a lift height on a slider) shows them as icon buttons
// in one or two rows; every pick previews on the vehicle at once
// (TruckChoicePreviewEvent), option 0 is picked on open, and confirming
// buys the step with the option picked. The camera may be moved while the
// panel shows unless the step forbids it (a full-screen mask then keeps
// touches off the garage camera); reset view puts it back on the step's pose.
//
// Template: TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL in "common.ab" (layer
// Panel, scale effect). Children by path: "Mask", "ctn_title" (with
// "text_title"), "ctn_operation" with "Content" ("content_up",
// "content_down", the option template "ItemTemp"), "ctn_slider" (with
// "slider"), "btn_confirm" and "btn_resetView". An option holds
// "selectedImage/icon1", "unSelectedImage/icon2" and its button on itself.
//
// Frame loop only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "resources/asset.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class ScaleAniBtn;
struct TruckMulSelectClickedEvent;

class TruckMultiSelectOnePanelData : public Tavol::Framework::UIPanelData {
public:
    TruckMultiSelectOnePanelData(std::string titleKey, int stepIndex, std::function<void()> closeCallBack)
        : titleKey(std::move(titleKey)), stepIndex(stepIndex), closeCallBack(std::move(closeCallBack)) {}
    std::string titleKey;
    int stepIndex = 0;
    std::function<void()> closeCallBack;
};

// How a count of options is laid out in the two rows.
struct TruckChoiceRowLayout {
    int upperCount = 0;                  // options in the upper row
    std::optional<float> upperSpacing;   // unset: the design's spacing stays
    bool lowerShown = true;              // false: the lower row is switched off
    std::optional<float> lowerSpacing;
    float scale = 1.0f;                  // of every option
};
TruckChoiceRowLayout TruckChoiceLayoutFor(int count);
// The upper row's share of `total` options (0 for counts above 8).
int TruckChoiceUpperRowCount(int total);
// The icon of option `id` of a step of `type` in the vehicle's bundle; empty
// for a type without option icons.
std::string TruckChoiceIconPath(int truckId, int type, const std::string& id);

// One option button.
class TruckMainPanelMulChoiceContentItem : public Engine::Component {
public:
    static Tavol::Framework::IArchitecture* GetArchitecture();

    int _index = 0;
    int _type = 0;
    Engine::GameObject* selectedImage = nullptr;
    Engine::GameObject* unSelectedImage = nullptr;
    ScaleAniBtn* button = nullptr;
    Engine::Image* icon1 = nullptr;
    Engine::Image* icon2 = nullptr;

    void Init(int truckIndex, const std::vector<std::string>& modelPosID, int index, int type);
    void OnButtonClick();
    void OnTruckMulSelectClicked(const TruckMulSelectClickedEvent& e);
    bool IsSelectedLook() const { return selectedImage && selectedImage->ActiveSelf(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Bind();
    Tavol::Framework::UnRegisterHandle mClickedHandle;
    Engine::Subscription mClick;
    bool mBound = false;
};

class TruckMultiSelectOnePanel : public Tavol::Framework::UIPanel {
public:
    static void RegisterTypes();
    static Tavol::Framework::IArchitecture* GetArchitecture();

    Engine::GameObject* Mask = nullptr;
    Engine::Text* text_title = nullptr;
    Engine::GameObject* ctn_title = nullptr;
    Engine::GameObject* ctn_operation = nullptr;
    Engine::GameObject* Content = nullptr;
    Engine::GameObject* ctn_slider = nullptr;
    Engine::GameObject* content_up = nullptr;
    Engine::GameObject* content_down = nullptr;
    Engine::GameObject* truckMainPanelMulChoiceContentItemTemp = nullptr;
    Engine::Slider* slider = nullptr;
    std::shared_ptr<Tavol::Framework::FontAsset> CurTruckStoryFontAsset;
    std::shared_ptr<const TruckMultiSelectOnePanelData> _data;
    int _choiceIndex = -1;
    std::vector<std::string> _modelposID;

    void OnMulItemChoiceClick(const TruckMulSelectClickedEvent& e);
    void OnSliderValueChanged(float value);
    void OnMulChoiceClick();
    void OnClickResetView();
    void ArrangeContentItemLayerOut(int totalCount, int curIndex, Engine::GameObject& child);
    // The option buttons made at open, in order.
    const std::vector<TruckMainPanelMulChoiceContentItem*>& Items() const { return mItems; }

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
    void OnBeforeDestroy() override;

private:
    void Bind();
    void InitAnim();
    void InitShow();
    void CheckCanMoveCamera();
    int StepType() const;

    Tavol::Framework::UnRegisterHandle mClickedHandle;
    Engine::Subscription mSliderChange;
    Engine::Subscription mConfirmClick;
    Engine::Subscription mResetClick;
    std::vector<TruckMainPanelMulChoiceContentItem*> mItems;
    bool mBound = false;
    bool mConfirmed = false;
};

}  // namespace Tavol::Common
