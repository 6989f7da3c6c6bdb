#pragma once
// The refit panel: where wrench tokens are spent. It lists the steps of the
// current refit group (one row per step: icon, name in the vehicle's texts,
// price), shows the vehicle's progress as a 768-wide bar and a percentage,
// and on every open first plays the completion of each step bought since it
// was last shown: the row flashes (0.7 s), finishes (0.45 s), a copy of it
// flies to the bar (0.15 s), the rows below close the gap and the bar grows
// by one step in 1 s. A row's refit button checks the price, counts the
// token counter down, flies five tokens into the button and then starts the
// step: without a choice it is bought at once, with one the choice panel
// opens. Too few tokens open the not-enough panel instead.
//
// Template: TemplateRes::TRUCK_REFIT_PANEL in "common.ab" (layer Panel, scale
// effect). Children by path, under the panel's root:
//   "Frame/text_title", "Frame/btn_close", "widget_wrench_token" (its
//   "text_wrenchTokenCount" and "img_wrench"), "Frame/ctn_progress/
//   img_progressBar" (first child: the glow, with a canvas group),
//   "Frame/ctn_progress/text_progress", "Frame/ctn_progress/itemFlyTarget",
//   "Frame/Viewport/scrollContent/item_<i>" (the row slots),
//   "ctn_completeRefitAniObj" (with "img_aniIcon", "text_aniName") and
//   "Frame/ctn_unlockNewCar" (with "img_nextCarBg/text_nextCar" and
//   "img_nextCarBg/ctn_carIndex/text_carIndex").
// A row slot holds "ctn_content" with "icon", "name", "finishedImage" and
// "buttonArea/btn_refit" (with "img_wrench" and "price").
//
// Frame loop only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/routine.h"
#include "resources/asset.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "framework/architecture.h"
#include "garage/panels/prop_count_widget.h"
#include "garage/data/truck_config.h"
#include "garage/data/truck_model.h"
#include "ui/ui_panel.h"
#include "engine/anim/animator.h"

namespace Tavol::Common {

class ScaleAniBtn;
struct TruckBeginToRefitEvent;

class TruckRefitPanelData : public Tavol::Framework::UIPanelData {
public:
    std::function<void()> CloseCallback;  // the main panel passes its ShowMainUI
    TruckRefitPanelOpenType OpenType = TruckRefitPanelOpenType::Unknown;
};

// What fills one row.
struct TruckMainPanelContentItemData {
    int StepIndex = 0;  // the step's buildid
    std::string Name;   // the step's name key
    int UnlockLevel = 0;
    bool IsFinished = false;
    std::string IconName;  // the step's stepIconName
    int CostTokenCount = 0;
};

// What the bar shows for a vehicle's step records: a bought step is left out
// until its completion has been animated.
struct TruckRefitProgress {
    int done = 0;
    int total = 0;
    float width = 0.0f;  // of the bar
    int percent = 0;
};
TruckRefitProgress ComputeTruckRefitProgress(const TruckPerVehicleData* record, int totalSteps, float maxWidth);

// One row of the refit panel.
class TruckRefitPanelContentItem : public Engine::Component {
public:
    static constexpr const char* kShowClip = "TruckRefitPanelContentItemSaoguanbg";
    static constexpr const char* kFinishClip = "TruckRefitPanelContentItem";
    static Tavol::Framework::IArchitecture* GetArchitecture();

    Engine::Image* icon = nullptr;
    Engine::Text* name = nullptr;
    Engine::Text* price = nullptr;
    ScaleAniBtn* btn_refit = nullptr;
    Engine::Image* finishedImage = nullptr;
    std::string iconName;
    Engine::Animator* ani_refit = nullptr;
    Engine::GameObject* buttonArea = nullptr;
    Engine::GameObject* ctn_content = nullptr;
    std::shared_ptr<Tavol::Framework::FontAsset> CurTruckStoryFontAsset;

    int StepIndex() const { return _stepIndex; }
    ScaleAniBtn* Btn_refit() const { return btn_refit; }

    // Finds the row's children in its slot (once).
    void Bind();
    void SetData(const TruckMainPanelContentItemData& data);
    void PlayShowAnimation();
    void PlayFinishAnimation();
    void OnClickRefit();
    void CheckRefitTruck();
    void BeginToRefit();
    // How many times an icon was loaded into the row (an unchanged name loads none).
    int IconLoads() const { return mIconLoads; }

protected:
    void OnDestroy() override;

private:
    int _stepIndex = 0;
    Engine::Tween _tween;
    Engine::Subscription mRefitClick;
    int mIconLoads = 0;
    bool mBound = false;
};

class TruckRefitPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr float kProgressBarHeight = 55.0f;
    static constexpr const char* kFlyClip = "truck_refit_complete";
    static constexpr const char* kPanelClip = "TruckRefitPanel";
    static constexpr int kTokenFlyCount = 5;
    static constexpr int kClickBlockReleaseMs = 500;

    // Makes the panel and its rows known to templates (idempotent).
    static void RegisterTypes();
    static Tavol::Framework::IArchitecture* GetArchitecture();
    // The panel while it is open.
    static TruckRefitPanel* Current();

    std::vector<TruckRefitPanelContentItem*> RefitContentItems;
    std::vector<int> mRiftStepGroup;
    Engine::Text* text_title = nullptr;
    Engine::Text* text_progress = nullptr;
    Engine::RectTransform* img_progressBar = nullptr;
    Engine::GameObject* itemFlyTarget = nullptr;
    WrenchTokenWidget* widget_wrenchToken = nullptr;
    Engine::GameObject* ctn_completeRefitAniObj = nullptr;
    Engine::Image* img_aniIcon = nullptr;
    Engine::Text* text_aniName = nullptr;
    Engine::Animator* ani_refit = nullptr;
    Engine::GameObject* ctn_unlockNewCar = nullptr;
    Engine::GameObject* scrollContent = nullptr;
    int nowProgressFinishedStepNumber = 0;
    int nowProgressTotalStepNumber = 0;
    int nowProgressNumber = 0;
    TruckRefitPanelData _RefitPanelData;
    float ProgressMaxWidth = 768.0f;

    void RefreshProgress();
    void AddProgress();
    void RefreshPanel(bool isFlyItem);
    void FlyItem(TruckRefitPanelContentItem& row);
    // Plays the display sequence again.
    void InitAnim();
    // Starts the row's step at once, without the token flight.
    void FlyWrenchToken(TruckRefitPanelContentItem& row);
    void OnClickCloseBtn();

    // Whether the display sequence is still running.
    bool IsAnimating() const { return mAnimating; }
    // Rows shown, by step id, in slot order.
    std::vector<int> ShownSteps() const;

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnOpen(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;
    void OnBeforeDestroy() override;

private:
    void Bind();
    void LoadGroup();
    void FillRows();
    Engine::Routine InitDisplayAnim();
    void OnBeginToRefit(const TruckBeginToRefitEvent& e);
    void ShowUnlockPlate();
    void StopAll();

    Tavol::Framework::UnRegisterHandle mBeginHandle;
    Engine::Subscription mCloseClick;
    Engine::RoutineHandle mDisplayRoutine{};
    bool mAnimating = false;
    bool mBlockHeld = false;
    bool mBound = false;
};

}  // namespace Tavol::Common
