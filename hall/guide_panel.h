#pragma once
// The tutorial's views.
//
// GuidePanel dims the screen, lifts the highlighted elements of another panel
// above the dim layer (in place: same screen position), points at the button
// to press with the hand (one button) or arrows (several), shows an optional
// hint 100 units above the first button, and ends the step when a highlighted
// button is pressed (GuideEndEvent). Its own close button puts everything
// back without ending the step.
//
// The lifted elements and their old parents are held by weak handles: the
// garage may destroy a row while the step shows, and whatever is still alive
// goes back on either way out, also when the panel is closed by other means.
// A panel closed while it waits for its delay lowers the click block it raised.
//
// CommonGuideHandPanel shows only a pointing hand at a world position.
//
// Template: TemplateRes::GUIDE_PANEL ("img_mask", "img_guideDesBg",
// "img_guideDesBg/text_guideDes", "ctn_hand", "ctn_allArrow",
// "ctn_allArrow/ctn_arrows/arrow_N"); TemplateRes::COMMON_GUIDE_HAND_PANEL
// ("GuideHand").
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "ui/ui_panel.h"

namespace Engine {
class Text;
}

namespace Tavol::Common {

class ScaleAniBtn;

void RegisterGuidePanelTypes();

class GuidePanelData : public Tavol::Framework::UIPanelData {
public:
    std::string guideId;
    std::string desKey;  // empty: no hint
    std::vector<Engine::Handle<Engine::GameObject>> allRect;
    std::vector<Engine::Handle<ScaleAniBtn>> allBtn;
    bool needDelay = false;
    int delay = 500;  // ms
};

class GuidePanel : public Tavol::Framework::UIPanel {
public:
    static constexpr float kNoDelaySeconds = 0.01f;
    static constexpr float kDimAlpha = 0.5f;
    static constexpr float kDimSeconds = 0.2f;
    static constexpr float kHintAbove = 100.0f;

    // Set by the template.
    Engine::Image* img_mask = nullptr;
    Engine::GameObject* img_guideDesBg = nullptr;
    Engine::Text* text_guideDes = nullptr;
    Engine::GameObject* ctn_hand = nullptr;
    Engine::GameObject* ctn_allArrow = nullptr;
    std::vector<Engine::GameObject*> ctn_arrows;

    std::shared_ptr<GuidePanelData> mGuidePanelData;

    Engine::Routine DelayRefresh();
    void RefreshShow();
    void RefreshDes();
    void RefreshHandOrArrow();
    // An element of another panel in ctn_allArrow's space.
    glm::vec2 GetOtherUIInGuidePanelLocalPos(const Engine::GameObject& element) const;
    void OnEndGuide();
    void OnClickClose();
    void OnClickTargetBtn();
    void BindCloseButton(Engine::CallbackList<>& onClick);

    bool IsWaitingForDelay() const { return mBlockRaised; }
    size_t LiftedCount() const { return mRectToOriFatherMap.size(); }

protected:
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
    void OnBeforeDestroy() override;

private:
    struct OriginalPlace {
        Engine::Handle<Engine::GameObject> rect;
        Engine::Handle<Engine::GameObject> father;
        int siblingIndex = 0;
        glm::vec3 localPosition{0.0f};
    };
    void PutBack();
    void LowerBlock();
    void DropTargetHandlers() { mTargetClicks.clear(); }

    std::vector<OriginalPlace> mRectToOriFatherMap;  // one record per lifted element
    std::vector<Engine::Subscription> mTargetClicks;
    Engine::Subscription mCloseClick;
    Engine::Tween mDim;
    bool mBlockRaised = false;
    bool mEnded = false;
};

class CommonGuideHandPanelData : public Tavol::Framework::UIPanelData {
public:
    glm::vec3 HandPosition{0.0f};
};

class CommonGuideHandPanel : public Tavol::Framework::UIPanel {
public:
    Engine::GameObject* GuideHand = nullptr;  // set by the template
    std::shared_ptr<CommonGuideHandPanelData> _commonGuideHandPanelData = std::make_shared<CommonGuideHandPanelData>();

    void InitShow();

protected:
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
};

}  // namespace Tavol::Common
