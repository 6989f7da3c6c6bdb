/*
 * Turns garage events into tutorial steps and puts the guide panel over the matching button. Event
 * handlers change the pending id in GuideModel, and DoGuide picks the step for that id while the
 * global switch is on. Main-panel steps look for their button at once and retry on a timer;
 * refit-row steps first wait with clicks blocked, then open the refit panel if needed and look for
 * the row. Both paths end in Open, which hands the target to the guide panel, and the panel's
 * GuideEndEvent comes back to record the step and move the pending id. Init has to run first, as
 * it registers these handlers.
 */
#include "hall/guide_manager.h"

#include <functional>

#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "framework/timer_manager.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_events.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/panels/truck_refit_panel.h"
#include "hall/guide_model.h"
#include "hall/guide_panel.h"
#include "hall/hall_panels.h"
#include "hall/prop_widgets.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;

namespace {

// The first active object named one of `names` below `root`, depth first.
Engine::GameObject* FindNamed(Engine::GameObject* root, std::initializer_list<std::string_view> names) {
    if (!root) return nullptr;
    for (size_t i = 0; i < root->ChildCount(); ++i) {
        Engine::GameObject* child = root->Child(i);
        // An inactive child hides its whole subtree from the search. A button under hidden content
        // therefore counts as missing, which is what makes ShowOnMainPanelButton wait for it.
        if (!child || !child->ActiveInHierarchy()) continue;
        for (std::string_view name : names) {
            // The names have equal rank: the first matching object in the walk wins, not the first
            // name in the list. With {"refitBtn", "btn_refit"}, a "btn_refit" met earlier is
            // returned even if a "refitBtn" follows.
            if (child->Name() == name) return child;
        }
        if (Engine::GameObject* deeper = FindNamed(child, names)) return deeper;
    }
    return nullptr;
}

// Callers test the result as a bool, which needs both rect and button. A null node gives an empty
// target, so it reads as "button not there yet".
GuideTarget ButtonTarget(Engine::GameObject* node) {
    GuideTarget target;
    if (!node) return target;
    target.rect = node;
    target.button = node->GetComponent<ScaleAniBtn>();
    return target;
}

// Null when UIKit has no panel for the path. The open checks below rely on that, and FindNamed
// accepts the null as its root.
Engine::GameObject* PanelObject(const std::string& path) {
    Tavol::Framework::UIPanel* panel = UIKit::GetPanel(path);
    return panel ? &panel->GetGameObject() : nullptr;
}

// The delta goes to a count on the UI root, so several holders of the click block can overlap, and
// a raise is undone by an equal negative delta.
void ChangeBlock(int delta) {
    if (Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance()) root->ChangeBlockClickCount(delta, 4);
}

}  // namespace

// The lambdas capture nothing and look the panels up on each call, so no pointer to a panel or
// button is kept here while panels close or are rebuilt.
GuideTargets GuideTargets::Defaults() {
    GuideTargets t;
    t.mainPanelOpen = [] { return PanelObject(TemplateRes::TRUCK_MAIN_PANEL) != nullptr; };
    t.refitButton = [] { return ButtonTarget(FindNamed(PanelObject(TemplateRes::TRUCK_MAIN_PANEL), {"refitBtn", "btn_refit"})); };
    t.playButton = [] { return ButtonTarget(FindNamed(PanelObject(TemplateRes::TRUCK_MAIN_PANEL), {"enterGameBtn", "btn_play"})); };
    t.refitPanelOpen = [] { return PanelObject(TemplateRes::TRUCK_REFIT_PANEL) != nullptr; };
    t.openRefitPanel = [] {
        if (auto* main = UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL)) {
            main->OpenTruckRefitPanel(TruckRefitPanelOpenType::Unknown);
        }
    };
    // The first step row is the parent of the first row button "btn_refit".
    t.firstRefitRow = [] {
        GuideTarget target;
        Engine::GameObject* button = FindNamed(PanelObject(TemplateRes::TRUCK_REFIT_PANEL), {"btn_refit"});
        // The row is reached only through its button, so both must exist; otherwise the empty
        // target makes ShowRefitRow leave the step pending.
        if (!button || !button->Parent()) return target;
        target.rect = button->Parent();
        target.button = button->GetComponent<ScaleAniBtn>();
        return target;
    };
    t.refitPanelSettling = [] {
        auto* refit = UIKit::GetPanel<TruckRefitPanel>(TemplateRes::TRUCK_REFIT_PANEL);
        // A refit panel that is not open counts as settled, so nobody waits for it.
        return refit && refit->IsAnimating();
    };
    // With this fixed answer the "1004" step takes its 500 ms delay; a replacement returning true
    // makes that 2000 ms when the step itself opens the panel.
    t.refitPanelNextShowNeedPlayAnimation = [] { return false; };
    t.openGuidePanel = [](std::shared_ptr<GuidePanelData> data, int openAction) {
        // The open action crosses this function as a plain int and is cast back here, so callers
        // must pass the value of a PanelOpenAction.
        UIKit::OpenPanel(TemplateRes::GUIDE_PANEL, Tavol::Framework::UILevel::Guide,
                         static_cast<PanelOpenAction>(openAction), "common.ab", std::move(data));
    };
    return t;
}

Tavol::Framework::IArchitecture* GuideManager::GetArchitecture() const {
    return Tavol::Framework::ArchitectureLocator::Get();
}

// Null without an architecture. The callers then fall back quietly: no pending id, no step
// complete, and nothing written.
GuideModel* GuideManager::Model() const {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    return architecture ? architecture->GetModel<GuideModel>() : nullptr;
}

void GuideManager::Init() {
    if (mInitialised) return;
    // Set before the architecture check, so a first call that finds no architecture still counts
    // as the one run and later calls return above.
    mInitialised = true;
    // The hall's components must be known before the garage's main panel,
    // which holds them, first opens; this is the hall's one start-up call.
    RegisterHallTypes();
    RegisterHallPanelTypes();
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) {
        LogUtils::LogError("GuideManager.Init: no architecture; the tutorial does not run");
        return;
    }
    // The handlers are bound to this object, so the handles are kept for OnDestroy to unregister
    // them.
    mHandles.push_back(architecture->RegisterEvent<StoryEndEvent>(this, &GuideManager::OnStoryEnd));
    mHandles.push_back(architecture->RegisterEvent<GuideEndEvent>(this, &GuideManager::OnGuideEnd));
    mHandles.push_back(architecture->RegisterEvent<TruckEnterEvent>(this, &GuideManager::OnTruckEnter));
    mHandles.push_back(architecture->RegisterEvent<ScrewNutGameVictoryEvent>(this, &GuideManager::OnVictory));
    mHandles.push_back(architecture->RegisterEvent<OpenForceMultipleSelectionOnePanelEvent>(
        this, &GuideManager::OnForceMultipleSelection));
}

void GuideManager::OnDestroy() {
    for (auto& handle : mHandles) handle.UnRegister();
    mHandles.clear();
    // Only a timer still pending asks for the timer manager, which a
    // manager torn down after the scene must not bring back.
    if (mTimerCode > 0 || mButtonWaitCode > 0) {
        if (auto* timers = Tavol::Framework::TimerManager::Instance()) {
            if (mTimerCode > 0) timers->Remove(mTimerCode);
            if (mButtonWaitCode > 0) timers->Remove(mButtonWaitCode);
        }
    }
    // Zero stands for "no timer waiting" in both codes; the checks for a pending timer test for
    // values above it.
    mTimerCode = 0;
    mButtonWaitCode = 0;
    Singleton::OnDestroy();
}

// An empty string means either no pending step or no model. DoGuide matches it to no step, so
// CheckCurGuideId can be called at any time.
std::string GuideManager::GetCurGuideId() const {
    GuideModel* model = Model();
    return model ? model->curGuideId.Value() : std::string();
}

void GuideManager::SetCurGuideId(const std::string& guideId) {
    if (GuideModel* model = Model()) model->curGuideId.Value(guideId);
}

void GuideManager::CheckCurGuideId() { DoGuide(GetCurGuideId()); }

bool GuideManager::IsGuideComplete(const std::string& id) const {
    GuideModel* model = Model();
    // Only the presence of the id counts; the bool stored with it is not looked at.
    return model && model->completeGuideMap.count(id) > 0;
}

void GuideManager::CompleteGuide(const std::string& id) {
    GuideModel* model = Model();
    if (!model) return;
    // emplace reports true only for a new id, so a step that ends a second time does not write the
    // map again.
    if (model->completeGuideMap.emplace(id, true).second) model->SaveGuideCompleteData();
}

// Uses the same pairs of scene and step as OnStoryEnd, so a change to one mapping has to be made
// in both. The step marked here appears with a later CheckCurGuideId, for instance at the next
// garage entry.
void GuideManager::CheckStoryBindGuide(const std::string& storyId) {
    if (storyId == "10001") SetCurGuideId(std::string(GuideConst::GUIDE_1001));
    else if (storyId == "10002") SetCurGuideId(std::string(GuideConst::GUIDE_1003));
}

void GuideManager::OnStoryEnd(const StoryEndEvent& e) {
    if (e.storyId == "10001") {
        SetCurGuideId(std::string(GuideConst::GUIDE_1001));
    } else if (e.storyId == "10002") {
        SetCurGuideId(std::string(GuideConst::GUIDE_1003));
    } else {
        // Scenes without a step leave before the timer is set, so their end does not bring up a
        // step that was already pending.
        return;
    }
    // The garage shows its buttons when the same dialogue ends; the step
    // looks for them on the next frame, once they are there.
    if (Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance()) {
        // The timer carries no id: CheckCurGuideId reads the pending one when it fires, so a
        // change made in between wins.
        timers->SetTimeout([this](const Tavol::Framework::TimerArgs&) { CheckCurGuideId(); }, this, 1);
    } else {
        CheckCurGuideId();
    }
}

// The pending id stays set until a step ends or a victory changes it, so a step that could not be
// shown, or was closed unpressed, gets another chance here.
void GuideManager::OnTruckEnter(const TruckEnterEvent&) { CheckCurGuideId(); }

void GuideManager::OnVictory(const ScrewNutGameVictoryEvent&) {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    LevelModel* level = architecture ? architecture->GetModel<LevelModel>() : nullptr;
    // Finished levels are taken as the level number minus one: level 2 gives 1 and makes "1004"
    // pending, level 1 gives 0 and clears the pending step. A missing model also counts as 0.
    const int completed = level ? std::max(0, level->GetLevelNum() - 1) : 0;
    if (completed >= 1) {
        // Once "1004" is done, further victories leave the pending id as it is.
        if (IsGuideComplete(std::string(GuideConst::GUIDE_1004))) return;
        SetCurGuideId(std::string(GuideConst::GUIDE_1004));
    } else {
        SetCurGuideId("");
    }
}

// Completion is recorded before the pending id moves on. "1001" leads straight into "1002", "1002"
// only marks "1003" for a later check, and the last steps leave nothing pending.
void GuideManager::OnGuideEnd(const GuideEndEvent& e) {
    CompleteGuide(e.guideId);
    if (e.guideId == GuideConst::GUIDE_1001) {
        SetCurGuideId(std::string(GuideConst::GUIDE_1002));
        // Runs while the end event is still being handled. The press that ended "1001" was on the
        // refit button, and the timer of "1002" leaves time before the refit panel is looked for.
        CheckCurGuideId();
    } else if (e.guideId == GuideConst::GUIDE_1002) {
        SetCurGuideId(std::string(GuideConst::GUIDE_1003));
    } else if (e.guideId == GuideConst::GUIDE_1003 || e.guideId == GuideConst::GUIDE_1004 ||
               e.guideId == GuideConst::GUIDE_1004_2) {
        SetCurGuideId("");
    }
}

void GuideManager::OnForceMultipleSelection(const OpenForceMultipleSelectionOnePanelEvent&) {}

void GuideManager::DoGuide(const std::string& guideId, int, const void*) {
    GuideModel* model = Model();
    // With the switch off the pending id is kept, so the step can still be shown once the switch
    // is on.
    if (!model || !model->isShowGuide.Value()) return;
    if (guideId == GuideConst::GUIDE_1001) DoGuide1001();
    else if (guideId == GuideConst::GUIDE_1002) DoGuide1002(300);
    else if (guideId == GuideConst::GUIDE_1003) DoGuide1003();
    else if (guideId == GuideConst::GUIDE_1004) DoGuide1004();
}

// Passes exactly one rect and one button, so the guide panel points with its hand and not with the
// arrows. The delay is in milliseconds.
void GuideManager::Open(const std::string& guideId, const GuideTarget& target, const std::string& desKey, int delay,
                        int openAction) {
    auto data = std::make_shared<GuidePanelData>();
    data->guideId = guideId;
    data->desKey = desKey;
    data->allRect.emplace_back(target.rect);
    data->allBtn.emplace_back(target.button);
    data->needDelay = true;
    data->delay = delay;
    if (mTargets.openGuidePanel) mTargets.openGuidePanel(std::move(data), openAction);
}

void GuideManager::ShowOnMainPanelButton(const std::string& guideId, const std::function<GuideTarget()>& findTarget,
                                         const std::string& desKey) {
    if (!mTargets.mainPanelOpen || !mTargets.mainPanelOpen()) return;  // shown again at the next garage entry
    const GuideTarget target = findTarget ? findTarget() : GuideTarget{};
    if (target) {
        Open(guideId, target, desKey, 500, static_cast<int>(PanelOpenAction::Normal));
        return;
    }
    // The garage is entered, and a dialogue ends, before the main panel shows
    // its buttons again (after the drive-in, once a refit under way is done):
    // the step waits for its button instead of staying pending unseen, which
    // would hold back every pop-up of the hall for good.
    Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance();
    if (!timers) {
        LogUtils::LogWarning("GuideManager: step " + guideId + " finds no button on the garage's main panel");
        return;
    }
    // Only one button wait exists at a time; a newer step, or a repeated check of the same one,
    // restarts it.
    if (mButtonWaitCode > 0) timers->Remove(mButtonWaitCode);
    // The captures are copies because the parameters are references, some to temporaries of the
    // caller that are gone when the timer fires. The finder is kept instead of its result, so each
    // try searches afresh.
    mButtonWaitCode = timers->SetTimeout(
        [this, guideId, findTarget, desKey](const Tavol::Framework::TimerArgs&) {
            // This timer has fired, so its code is cleared before the call below could try to
            // remove it.
            mButtonWaitCode = 0;
            // The wait ends when another step has become pending or a guide panel is already up.
            // It also ends in ShowOnMainPanelButton once the main panel is closed. Otherwise a
            // button that appears after 250 ms is found by the third try, at about 300 ms.
            if (GetCurGuideId() != guideId || UIKit::GetPanel(TemplateRes::GUIDE_PANEL)) return;
            ShowOnMainPanelButton(guideId, findTarget, desKey);
        },
        this, kButtonWaitMs);
}

void GuideManager::DoGuide1001() {
    ShowOnMainPanelButton(std::string(GuideConst::GUIDE_1001), mTargets.refitButton, "guide_001");
}

// The empty text key makes the guide panel hide its hint, leaving the hand alone to point at the
// button.
void GuideManager::DoGuide1003() { ShowOnMainPanelButton(std::string(GuideConst::GUIDE_1003), mTargets.playButton, ""); }

// The delay is the same whether or not the step had to open the refit panel, so the callback
// ignores its argument.
void GuideManager::DoGuide1002(int delay) {
    ShowRefitRowAfter(std::string(GuideConst::GUIDE_1002), kTimer1002Ms, static_cast<int>(PanelOpenAction::Scale),
                      [delay](bool) { return delay; });
}

void GuideManager::DoGuide1004() {
    ShowRefitRowAfter(std::string(GuideConst::GUIDE_1004), kTimer1004Ms, static_cast<int>(PanelOpenAction::Scale),
                      [this](bool openedNow) {
                          // A refit panel that was already open has no entry animation to wait
                          // for, so the animation is asked about only when this step opens the
                          // panel.
                          if (!openedNow) return 500;
                          const bool anim = mTargets.refitPanelNextShowNeedPlayAnimation &&
                                            mTargets.refitPanelNextShowNeedPlayAnimation();
                          return anim ? 2000 : 500;
                      });
}

void GuideManager::DoGuide1004_2() {
    ShowRefitRowAfter(std::string(GuideConst::GUIDE_1004_2), kTimer1004_2Ms, static_cast<int>(PanelOpenAction::Normal),
                      [this](bool) {
                          const bool anim = mTargets.refitPanelNextShowNeedPlayAnimation &&
                                            mTargets.refitPanelNextShowNeedPlayAnimation();
                          return anim ? 2000 : 1000;
                      });
}

void GuideManager::ShowRefitRowAfter(const std::string& guideId, int timerMs, int openAction,
                                     std::function<int(bool)> delayFor) {
    Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance();
    if (!timers) return;
    if (mTimerCode > 0) timers->Remove(mTimerCode);  // a newer request replaces the waiting one
    ChangeBlock(+1);
    mTimerCode = timers->SetTimeout(
        [this, guideId, openAction, delayFor](const Tavol::Framework::TimerArgs&) {
            mTimerCode = 0;
            // The block is lowered before the row is looked for, so the early returns of
            // ShowRefitRow cannot leave clicks blocked.
            ChangeBlock(-1);
            ShowRefitRow(guideId, openAction, delayFor);
        },
        this, timerMs);
}

// Opens the refit panel if needed, waits until it has settled, then lifts its first row. Where it
// gives up, the pending id is untouched and the next garage entry tries again.
void GuideManager::ShowRefitRow(const std::string& guideId, int openAction, const std::function<int(bool)>& delayFor) {
    bool openedNow = false;
    // The delay for "1004_2" asks about the entry animation before the
    // panel opens; the answer must be taken before opening changes it.
    const int delayIfOpenedNow = delayFor(true);
    if (!mTargets.refitPanelOpen || !mTargets.refitPanelOpen()) {
        if (mTargets.mainPanelOpen && mTargets.mainPanelOpen() && mTargets.openRefitPanel) {
            mTargets.openRefitPanel();
            openedNow = true;
        }
        // Asked again because the main panel may be closed or the opening may not have produced a
        // panel.
        if (!mTargets.refitPanelOpen || !mTargets.refitPanelOpen()) {
            LogUtils::LogWarning("GuideManager: step " + guideId + " finds no refit panel; it stays pending");
            return;
        }
    }
    // A row lifted onto the guide while the bought rows still fly to the bar
    // would stay lit where the rows below it no longer stand: wait until the
    // panel has settled (it holds the click block meanwhile).
    if (mTargets.refitPanelSettling && mTargets.refitPanelSettling()) {
        Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance();
        if (!timers) return;
        if (mTimerCode > 0) timers->Remove(mTimerCode);
        // The repeat finds the panel already open, so openedNow is false there. A "1004" step that
        // opened the panel and then had to settle thus uses 500 ms, even if the first pass worked
        // out 2000.
        mTimerCode = timers->SetTimeout(
            [this, guideId, openAction, delayFor](const Tavol::Framework::TimerArgs&) {
                mTimerCode = 0;
                ShowRefitRow(guideId, openAction, delayFor);
            },
            this, kRefitSettleCheckMs);
        return;
    }
    // Looked up now, not when the timer was set: the rows may be gone.
    const GuideTarget row = mTargets.firstRefitRow ? mTargets.firstRefitRow() : GuideTarget{};
    if (!row) {
        LogUtils::LogWarning("GuideManager: step " + guideId + " finds no refit row; it stays pending");
        return;
    }
    Open(guideId, row, "", openedNow ? delayIfOpenedNow : delayFor(false), openAction);
}

// Both services look things up when they are called, so they can be installed before any step has
// been completed.
void InstallGuideHallServices(TruckHallServices& services) {
    services.isGuideComplete = [](const std::string& id) {
        GuideManager* guide = GuideManager::Instance();
        // Without a manager each step counts as not complete.
        return guide && guide->IsGuideComplete(id);
    };
    services.guideHandData = [](ScaleAniBtn* playButton) -> Tavol::Framework::UIDataPtr {
        auto data = std::make_shared<CommonGuideHandPanelData>();
        // A world position, taken at the moment of the call; the hand does not follow a button
        // that moves later. Without a button the data keeps its default position.
        if (playButton) data->HandPosition = playButton->GetGameObject().GetTransform().Position();
        return data;
    };
}

}  // namespace Tavol::Common
