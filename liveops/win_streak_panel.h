#pragma once
// The win-streak tower: numbered step plates with a red bar climbing them,
// the reward boxes standing at their streak numbers (ticked and greyed once
// open, a bubble with the rewards of a closed box), and the time left in the
// period. When the hall has just opened boxes, the panel pops the reward
// pop-up for the first of them once; the first opening in a period scrolls
// over the whole tower.
//
// The hall widget shows the streak and the period's countdown and opens the
// tower.
//
// Template: TemplateRes::WIN_STREAK_PANEL in "common.ab". Each step plate
// under ctn_brand has "img_gray", "img_red" and "text"; each box under
// ctn_box carries a WinStreakBoxItem and "img_box" (with a SpriteSwitch),
// "img_check", "ctn_bubble", "ctn_bubble/img_bubble" and
// "ctn_bubble/prop_item_temp" (with "img_prop" and "text").
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"
#include "engine/anim/tween.h"
#include "framework/easy_event.h"
#include "liveops/win_streak_model.h"
#include "ui/ui_panel.h"

namespace Tavol::Common {

class WinStreakPanel : public Tavol::Framework::UIPanel {
public:
    static constexpr int kNoLimitHeartId = 1006;
    static constexpr float kOpenScrollFrom = 2400.0f;
    static constexpr float kOpenScrollTo = 11250.0f;

    Engine::GameObject* Content = nullptr;
    Engine::GameObject* img_color = nullptr;
    Engine::GameObject* ctn_brand = nullptr;
    Engine::GameObject* ctn_box = nullptr;
    Engine::Text* text_time = nullptr;
    int Gap = 246;
    int colorBarInitLen = 148;

    static void RegisterTypes();

    // The red bar's height at a streak of n: 0 at none, the first step's
    // length at 1 and one step more for every further win.
    static float ColorBarHeight(int n, int gap, int initLen);
    // How far the tower moves down at a streak of n (the first five steps
    // stand where the template puts them).
    static float TowerDrop(int n, int gap);
    // A reward's label in a box bubble: the count, or for unlimited hearts
    // the time: whole minutes and "m" below an hour (empty at 0), whole
    // hours and "h" from an hour on.
    static std::string BoxPropText(int id, int count, int heartSecondsPerUnit);
    // The first streak number (in `cache` order) that was closed in `cache`
    // and is open in `stored`: the box the latest hall entry opened.
    static std::optional<int> FirstNewlyOpened(const WinStreakPackageState& cache,
                                               const WinStreakPackageState& stored);
    // "Finished" at 0 or below, else the three-part countdown.
    static std::string TimeText(int64_t seconds);

    void ShowOpenAni();
    void MoveTowerPosition();
    void ChangeBrandColor();
    void RefreshBoxState(const WinStreakPackageState& state);
    void PopBoxReward(const WinStreakPackageState& cache);
    void HideAllBubble();
    void OnBtnCloseClick();
    void BindCloseButton(Engine::CallbackList<>& onClick);

    // The tower's start position from the template (read at init).
    float ContentStartY() const { return mContentStartY; }

protected:
    void OnInit(const Tavol::Framework::UIDataPtr& uiData) override;
    void OnClose() override;

private:
    void InitRegisterEvent();
    void InitDisplay();

    float mContentStartY = 0.0f;
    Engine::Subscription mCloseClick;
    Tavol::Framework::UnRegisterHandle mPanelClick;
};

class WinStreakBoxItem : public Engine::Component {
public:
    int BoxStreakLevelNum = 0;
    Engine::GameObject* ctn_bubble = nullptr;
    WinStreakPanel* winStreakPanel = nullptr;
    bool IsBubbleShow = false;
    Engine::Sequence mSequence;

    void OnBoxClick();
    void BindButton(Engine::CallbackList<>& onClick);

protected:
    void OnDestroy() override;

private:
    Engine::Subscription mClick;
};

class WinStreakWidget : public Engine::Component {
public:
    std::vector<Tavol::Framework::UnRegisterHandle> UnregisterList;
    Engine::Text* text_time = nullptr;
    Engine::Text* text_number = nullptr;

    void OnBtnClick();
    void BindButton(Engine::CallbackList<>& onClick);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void RecheckShown();
    bool mNumberSet = false;
    Engine::Subscription mClick;
};

}  // namespace Tavol::Common
