#pragma once
// The pop-ups of a newly reached feature.
//
// GameUnlockPropPanel presents a prop (1003 hole, 1004 hammer, 1005 toolbox),
// grants one and flies it to its button on the playing screen (child 0, 1 or
// 2 of "ctn_bottom/btn/prop_group"). In the hall there is no playing screen
// to fly to: the prop is then stored at once instead of waiting as a pending
// count that no fly-in would ever move.
//
// GameUnlockNewFeaturePanel presents a new screw kind or rule; its continue
// button turns it into the feature's illustrated guide. GameNewFeatureGuidePanel
// is that guide on its own.
//
// All three raise the playing screen's open-panel count while they show.
#include <string>
#include <string_view>
#include <vector>

#include "config/records.h"
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class GameUnlockPropPanelData : public Tavol::Framework::UIPanelData {
public:
    explicit GameUnlockPropPanelData(int propId) : propId(propId) {}
    int propId;
};

class GameUnlockNewFeaturePanelData : public Tavol::Framework::UIPanelData {
public:
    explicit GameUnlockNewFeaturePanelData(cfg::UnlockType unlockType) : UnlockType(unlockType) {}
    cfg::UnlockType UnlockType;
};

class GameNewFeatureGuidePanelData : public Tavol::Framework::UIPanelData {
public:
    explicit GameNewFeatureGuidePanelData(cfg::UnlockType unlockType) : UnlockType(unlockType) {}
    cfg::UnlockType UnlockType;
};

// The texts and pictures the panels show for a prop or a feature.
struct UnlockPropTexts {
    std::string_view nameKey;
    std::string_view desKey;
};
// Empty keys for an id that is not one of the three props.
UnlockPropTexts UnlockPropTextsOf(int propId);
struct NewFeatureFirstPage {
    std::string_view desKey;
    std::string_view icon;
};
NewFeatureFirstPage NewFeatureFirstPageOf(cfg::UnlockType type);
struct NewFeatureGuidePage {
    std::string_view titleKey;
    std::string_view container;
    // The picture its container shows (child "img_illustration"), in "common.ab".
    std::string_view illustration;
};
NewFeatureGuidePage NewFeatureGuidePageOf(cfg::UnlockType type);
// The eight illustration containers, in template order.
const std::vector<std::string_view>& NewFeatureContainers();

class GameUnlockPropPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr std::string_view kPropGroupPath = "ctn_bottom/btn/prop_group";

    Engine::Text* TitleText = nullptr;
    Engine::Image* IconProp = nullptr;
    Engine::Text* ToolText = nullptr;
    Engine::Text* DesText = nullptr;
    int mPropId = 1003;

    void OnClickClose();
    void OnClickGetIt();
    void UnlockPropCountAddOne();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
    bool mCounted = false;
    bool mGranted = false;
};

class GameUnlockNewFeaturePanel : public Tavol::Framework::UIPanel {
public:
    Engine::Text* TitleText = nullptr;
    Engine::Text* DesText = nullptr;
    Engine::Image* IconNewFeature = nullptr;
    Engine::GameObject* btn_img = nullptr;
    Engine::GameObject* ctn_container = nullptr;
    Engine::GameObject* ctn_newFeatureGuide = nullptr;
    Engine::GameObject* title_bar = nullptr;
    Engine::Text* text_title = nullptr;
    Engine::Text* text_titleShadow = nullptr;
    Engine::GameObject* btn_tap = nullptr;
    std::shared_ptr<GameUnlockNewFeaturePanelData> mData;

    void InitShow();
    void OpenAnim();
    void NewFeatureGuideOpenAnim();
    void OnClickContinue();
    void OnClickClose();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
    Engine::Sequence mAnim;
    bool mCounted = false;
};

class GameNewFeatureGuidePanel : public Tavol::Framework::UIPanel {
public:
    Engine::Text* text_title = nullptr;
    Engine::Text* text_titleShadow = nullptr;
    Engine::GameObject* btn_tap = nullptr;
    std::shared_ptr<GameNewFeatureGuidePanelData> mData;

    void OpenAnim(const GameNewFeatureGuidePanelData& data);
    void SequenceOpen(Engine::GameObject& container);
    void OnClickClose();

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    std::vector<Engine::Subscription> mClicks;
    Engine::Sequence mAnim;
    bool mCounted = false;
};

void RegisterUnlockPanelTypes();

}  // namespace Tavol::Common
