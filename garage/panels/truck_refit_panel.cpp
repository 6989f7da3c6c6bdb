/*
 * Lists the current group of refit steps as rows, sells a step for wrench tokens and plays bought
 * steps into the progress bar. A click on a row checks the tokens, flies them to the button and
 * sends an event; the panel answers it by letting the row close the panel and start the step or
 * its choice. On the next opening the display routine finds steps that are bought but not yet
 * shown, flies each row to the bar and marks it. Clicks are blocked through a shared counter, so
 * each raise needs exactly one release.
 */
#include "garage/panels/truck_refit_panel.h"

#include <algorithm>
#include <mutex>

#include "engine/ui/canvas.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/tweens.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "framework/timer_manager.h"
#include "garage/panels/garage_ui.h"
#include "garage/panels/truck_choice_panel.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_guard.h"
#include "garage/panels/truck_hall_hooks.h"
#include "garage/data/truck_queries.h"
#include "garage/panels/wrench_token_not_enough_panel.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_queries.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"
#include "ui/ui_root.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
using Tavol::Framework::UIKit;
namespace UI = GarageUI;

namespace {

constexpr const char* kRowSlotPrefix = "Frame/Viewport/scrollContent/item_";
// Upper limit for the search of item_0, item_1 and so on up to item_11; Bind stops at the first
// missing number, so the slots must be numbered without a gap.
constexpr int kMaxRowSlots = 12;
constexpr float kRowShift = -220.0f;
constexpr float kGroupRise = -500.0f;

// Raises or lowers the UI root's shared block count. Callers must pair +1 with -1: a missing
// release leaves input blocked longer than meant, a second one takes away somebody else's block.
void ChangeBlock(int delta) {
    if (Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance()) root->ChangeBlockClickCount(delta, 4);
}

// Plays a clip of the template's animator on the object; a template without
// one is logged once per call and nothing plays.
void PlayClip(Engine::Animator* animator, const char* clip, const Engine::GameObject& owner) {
    if (!animator) {
        LogUtils::LogError(std::string("TruckRefitPanel: no animator for \"") + clip + "\" on " + owner.Name());
        return;
    }
    animator->Play(clip);
}

}  // namespace

// Works out the bar from the steps already shown, not from the steps bought. With 3 shown of 8 and
// a maximum width of 600, the fraction is 0.375, the width 225 and the percentage 37, since the
// cast drops the half.
TruckRefitProgress ComputeTruckRefitProgress(const TruckPerVehicleData* record, int totalSteps, float maxWidth) {
    TruckRefitProgress progress;
    progress.total = totalSteps;
    // No record, no stored steps or a total of zero leaves the other fields at their defaults and
    // avoids a division by zero.
    if (!record || record->truckPerStepDatasDic.empty() || totalSteps <= 0) return progress;
    // A bought step counts once its row has flown to the bar; every step
    // still waiting for that is counted in by the display sequence, so two
    // waiting steps do not count one of them twice.
    int done = 0;
    for (const auto& entry : record->truckPerStepDatasDic) {
        if (entry.second.isUiAnimFinished) ++done;
    }
    progress.done = done;
    const float fraction = static_cast<float>(done) / static_cast<float>(totalSteps);
    progress.width = fraction * maxWidth;
    progress.percent = static_cast<int>(fraction * 100.0f);
    return progress;
}

// --- Row ---------------------------------------------------------------

Tavol::Framework::IArchitecture* TruckRefitPanelContentItem::GetArchitecture() {
    return Tavol::Framework::ArchitectureLocator::Get();
}

// Looks up the row's parts once. The flag matters because Bind is called from the panel, from
// SetData and from the animation methods; a repeat would register the click handler again.
void TruckRefitPanelContentItem::Bind() {
    if (mBound) return;
    mBound = true;
    Engine::GameObject& self = GetGameObject();
    ctn_content = self.Find("ctn_content");
    icon = UI::Find<Engine::Image>(self, "ctn_content/icon");
    name = UI::Find<Engine::Text>(self, "ctn_content/name");
    finishedImage = UI::Find<Engine::Image>(self, "ctn_content/finishedImage");
    buttonArea = self.Find("ctn_content/buttonArea");
    btn_refit = UI::Find<ScaleAniBtn>(self, "ctn_content/buttonArea/btn_refit");
    price = UI::Find<Engine::Text>(self, "ctn_content/buttonArea/btn_refit/price");
    ani_refit = self.GetComponent<Engine::Animator>();
    if (btn_refit) mRefitClick = btn_refit->onClick.Add([this] { OnClickRefit(); });
}

void TruckRefitPanelContentItem::SetData(const TruckMainPanelContentItemData& data) {
    Bind();
    if (buttonArea) buttonArea->SetActive(true);
    _stepIndex = data.StepIndex;
    // Slots are reused from group to group, so scale and alpha are set back before the new step is
    // shown; otherwise a row could keep the look its last animation left.
    if (ctn_content) ctn_content->GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (Engine::Graphic* look = ctn_content ? ctn_content->GetComponent<Engine::Graphic>() : nullptr) look->SetAlpha(1.0f);
    TruckFunc* func = TruckFunc::Instance();
    const int truckId = GetArchitecture() ? GetArchitecture()->SendQuery(GetCurTruckIndexQuery{}) : 1;
    if (!UI::UsesVehicleFont()) {
        CurTruckStoryFontAsset = nullptr;
    } else if (!CurTruckStoryFontAsset) {
        CurTruckStoryFontAsset = func->GetTruckStoryFont(truckId);
    }
    UI::UseVehicleFont(name, CurTruckStoryFontAsset);
    if (name) name->SetText(func->GetTruckRelatedText(truckId, data.Name));
    TruckGuard("TruckRefitPanelContentItem.SetData", [&] {
        if (price) price->SetText(std::to_string(func->GetCoinRequireByTruckIdAndBuildId(truckId, data.StepIndex)));
    });
    // A bought step keeps its row but loses its button, so it cannot be bought twice while it
    // waits for its flight to the bar.
    if (btn_refit) btn_refit->GetGameObject().SetActive(!data.IsFinished);
    // The sprite is requested only when the icon name differs from the last one, so refilling the
    // same rows does not load it again.
    if (data.IconName != iconName) {
        ++mIconLoads;
        iconName = data.IconName;
        UI::LoadSpriteInto(icon, TruckFunc::GetTruckAssetFolder(truckId) + "texture/stepIcon/" + data.IconName + ".png",
                           TruckFunc::GetTruckAssetBundleName(truckId));
    }
}

void TruckRefitPanelContentItem::PlayShowAnimation() {
    Bind();
    PlayClip(ani_refit, kShowClip, GetGameObject());
}

void TruckRefitPanelContentItem::PlayFinishAnimation() {
    Bind();
    PlayClip(ani_refit, kFinishClip, GetGameObject());
}

void TruckRefitPanelContentItem::OnClickRefit() {
    UI::PlayCommonSound(UI::kClickSound);
    CheckRefitTruck();
}

// Checks the price against the tokens and starts the token flight; the step itself is not bought
// here. When the flight calls back, the row sends TruckBeginToRefitEvent, and the panel passes it
// to BeginToRefit. Having exactly the price is enough: 3 tokens pay for a step of 3, while 2 open
// the not-enough panel.
void TruckRefitPanelContentItem::CheckRefitTruck() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) {
        LogUtils::LogError("TruckRefitPanelContentItem: no architecture; the step cannot be bought");
        return;
    }
    int price = 0;
    if (!TruckGuard("TruckRefitPanelContentItem.CheckRefitTruck",
                    [&] { price = TruckFunc::Instance()->GetCoinRequireByBuildId(_stepIndex); }))
        return;
    const int tokens = architecture->SendQuery(GetWrenchTokenCountQuery{});
    if (tokens < price) {
        UIKit::OpenPanel(TemplateRes::WRENCH_TOKEN_NOT_ENOUGH_PANEL, Tavol::Framework::UILevel::Panel,
                         Tavol::Framework::PanelOpenAction::Scale, "common.ab");
        return;
    }
    // Blocks clicks from here until the release in the flight's callback, so a second tap cannot
    // start another purchase of the same step. The returns above come before the block and need no
    // release.
    ChangeBlock(+1);
    Engine::GameObject* counter = GameFunc::Instance().FindWidgetWrenchToken();
    glm::vec3 start = GetTransform().Position();
    if (counter) {
        if (Engine::Text* text = UI::Find<Engine::Text>(*counter, "text_wrenchTokenCount")) {
            Engine::Handle<Engine::Text> shown(text);
            // Only the label is counted down: with 5 tokens and a price of 3 it runs from 5 to 2
            // in 0.5 s after a 0.8 s delay. The handle covers a label that disappears meanwhile.
            Engine::Tweens::Int(tokens, tokens - price, 0.5f, [shown](int v) {
                if (Engine::Text* t = shown.Get()) t->SetText(std::to_string(v));
            })
                .SetDelay(0.8f)
                .SetLink(counter);
        }
        // The flight starts at the wrench icon, at the counter itself when it has no icon, and at
        // the row when there is no counter.
        Engine::GameObject* wrench = counter->Find("img_wrench");
        start = (wrench ? wrench : counter)->GetTransform().Position();
    }
    // The callback runs later, when the row may be gone, so it holds a handle instead of this. If
    // the row is gone no event is sent, but the block is still released.
    Engine::Handle<TruckRefitPanelContentItem> self(this);
    Engine::GameObject* target = btn_refit ? &btn_refit->GetGameObject() : &GetGameObject();
    architecture->SendCommand(FlyPropItemCommand(
        WrenchTokenWidget::kPropId, TruckRefitPanel::kTokenFlyCount, start, target, &GetGameObject(), 0, false, true, 3,
        start, start + glm::vec3(-20.0f, -20.0f, 0.0f), AudioRes::STAR_USE, AudioRes::STAR_DISAPPEAR, true, true, false,
        1.0f, 0.4f, [self] {
            if (Tavol::Framework::IArchitecture* a = GetArchitecture()) {
                if (TruckRefitPanelContentItem* row = self.Get()) a->SendEvent(TruckBeginToRefitEvent{row});
            }
            // The row and its panel close with the step's start, so the
            // release is owned by the UI root, which outlives them.
            Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
            Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance();
            if (root && timers) {
                timers->SetTimeout([](const Tavol::Framework::TimerArgs&) { ChangeBlock(-1); }, root,
                                   TruckRefitPanel::kClickBlockReleaseMs);
            } else {
                // Without a root or timers nothing could run the delayed release, so it is done at
                // once.
                ChangeBlock(-1);
            }
        }));
}

// Closes the panel, hides the hall's main UI and then either completes the step or asks for a
// choice. The step index is copied first, and after the close only local values are used, so
// nothing here depends on the row being alive.
void TruckRefitPanelContentItem::BeginToRefit() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    const int step = _stepIndex;
    UIKit::ClosePanel(TemplateRes::TRUCK_REFIT_PANEL, false, true, true);
    TruckHallHooks::HideMain();
    if (!architecture) return;
    TruckGuard("TruckRefitPanelContentItem.BeginToRefit", [&] {
        // A step without alternatives is completed directly; one with several is completed only
        // after the choice panel, so no command is sent for it here.
        if (!architecture->SendQuery(TruckDataQueryIsStepHasMultipleChoice(step))) {
            architecture->SendCommand(CompleteCurTruckStepCommand(step, 0, 0));
            return;
        }
        const std::string titleKey = TruckFunc::Instance()->GetBuildNameByBuildId(step);
        // Captures its values by copy because the darkening may call it after this method has
        // returned.
        auto openChoice = [titleKey, step] {
            UIKit::OpenPanel(TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL, Tavol::Framework::UILevel::Panel,
                             Tavol::Framework::PanelOpenAction::Scale, "common.ab",
                             std::make_shared<TruckMultiSelectOnePanelData>(titleKey, step, nullptr));
        };
        // Camera move type 1 opens the choice from the darkening's callback; with other types the
        // choice opens immediately.
        if (TruckFunc::Instance()->GetCameraMoveTypeByBuildId(step) != 1) {
            openChoice();
        } else {
            TruckHallHooks::Dark(0.2f, 0.01f, openChoice, nullptr, 0.01f);
        }
    });
}

void TruckRefitPanelContentItem::OnDestroy() {
    _tween.Kill();
    mRefitClick = {};
}

// --- Panel ---------------------------------------------------------------

void TruckRefitPanel::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        RegisterPropCountWidgetType();
        Engine::RegisterComponentType<TruckRefitPanel>("TruckRefitPanel", [](TruckRefitPanel&, Engine::PropertyReader&) {});
        Engine::RegisterComponentType<TruckRefitPanelContentItem>(
            "TruckRefitPanelContentItem", [](TruckRefitPanelContentItem&, Engine::PropertyReader&) {});
    });
}

Tavol::Framework::IArchitecture* TruckRefitPanel::GetArchitecture() {
    return Tavol::Framework::ArchitectureLocator::Get();
}

TruckRefitPanel* TruckRefitPanel::Current() { return UIKit::GetPanel<TruckRefitPanel>(TemplateRes::TRUCK_REFIT_PANEL); }

// Collects the template's parts and row slots once; later calls return at the flag, so
// RefitContentItems gets no duplicates. A slot without a row component is given one. The flying
// copy and the unlock plate start hidden.
void TruckRefitPanel::Bind() {
    if (mBound) return;
    mBound = true;
    Engine::GameObject& self = GetGameObject();
    text_title = UI::Find<Engine::Text>(self, "Frame/text_title");
    text_progress = UI::Find<Engine::Text>(self, "Frame/ctn_progress/text_progress");
    img_progressBar = UI::Find<Engine::RectTransform>(self, "Frame/ctn_progress/img_progressBar");
    itemFlyTarget = self.Find("Frame/ctn_progress/itemFlyTarget");
    widget_wrenchToken = UI::Find<WrenchTokenWidget>(self, "widget_wrench_token");
    ctn_completeRefitAniObj = self.Find("ctn_completeRefitAniObj");
    img_aniIcon = UI::Find<Engine::Image>(self, "ctn_completeRefitAniObj/img_aniIcon");
    text_aniName = UI::Find<Engine::Text>(self, "ctn_completeRefitAniObj/text_aniName");
    ctn_unlockNewCar = self.Find("Frame/ctn_unlockNewCar");
    scrollContent = self.Find("Frame/Viewport/scrollContent");
    for (int i = 0; i < kMaxRowSlots; ++i) {
        Engine::GameObject* slot = self.Find(kRowSlotPrefix + std::to_string(i));
        if (!slot) break;
        auto* row = slot->GetComponent<TruckRefitPanelContentItem>();
        if (!row) row = slot->AddComponent<TruckRefitPanelContentItem>();
        row->Bind();
        RefitContentItems.push_back(row);
    }
    if (ctn_completeRefitAniObj) {
        ani_refit = ctn_completeRefitAniObj->GetComponent<Engine::Animator>();
        ctn_completeRefitAniObj->SetActive(false);
    }
    if (ctn_unlockNewCar) ctn_unlockNewCar->SetActive(false);
    mCloseClick = UI::BindButton(self, "Frame/btn_close", [this] { OnClickCloseBtn(); }, "TruckRefitPanel");
    if (RefitContentItems.empty()) LogUtils::LogError("TruckRefitPanel: the template has no row slots");
}

void TruckRefitPanel::OnInit(const Tavol::Framework::UIDataPtr&) { Bind(); }

// The order matters: LoadGroup fills the step list that FillRows reads, and RefreshProgress sets
// the counters that the display routine then advances through AddProgress. The routine comes last,
// because it animates rows that must already carry their data.
void TruckRefitPanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    Bind();
    // Without matching data the open type of the previous opening stays in force.
    if (auto* data = dynamic_cast<const TruckRefitPanelData*>(uiData.get())) {
        _RefitPanelData.CloseCallback = data->CloseCallback;
        _RefitPanelData.OpenType = data->OpenType;
    }
    UI::PlayCommonSound(AudioRes::UI_OPEN);
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        mBeginHandle = architecture->RegisterEvent<TruckBeginToRefitEvent>(this, &TruckRefitPanel::OnBeginToRefit);
    }
    LoadGroup();
    FillRows();
    RefreshProgress();
    if (mDisplayRoutine) StopRoutine(mDisplayRoutine);
    mDisplayRoutine = StartRoutine(InitDisplayAnim());
}

void TruckRefitPanel::LoadGroup() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    TruckGuard("TruckRefitPanel.LoadGroup", [&] {
        mRiftStepGroup = GetCurRefitGroup(*architecture, false);
        const int truckId = architecture->SendQuery(GetCurTruckIndexQuery{});
        if (text_title) text_title->SetText(TruckFunc::Instance()->GetTruckNameByTruckId(truckId));
    });
}

void TruckRefitPanel::FillRows() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    if (mRiftStepGroup.size() > RefitContentItems.size()) {
        LogUtils::LogError("TruckRefitPanel: the refit group has " + std::to_string(mRiftStepGroup.size()) +
                           " steps but the panel only " + std::to_string(RefitContentItems.size()) + " rows");
    }
    // Steps and slots are matched by position, so the smaller count is the limit: with 4 steps and
    // 6 slots, slots 4 and 5 are hidden; surplus steps are logged and not shown.
    const size_t rows = std::min(mRiftStepGroup.size(), RefitContentItems.size());
    // The design keeps spare slots hidden; a group shorter than the last one
    // hides the slots it does not use.
    for (size_t i = rows; i < RefitContentItems.size(); ++i) RefitContentItems[i]->GetGameObject().SetActive(false);
    for (size_t i = 0; i < rows; ++i) {
        TruckRefitPanelContentItem& row = *RefitContentItems[i];
        const int step = mRiftStepGroup[i];
        const bool animated = architecture->SendQuery(TruckDataQueryGetStepIsUiAnimFinished(step));
        // A step already flown to the bar stays hidden. A bought step still waiting for its flight
        // remains visible, because the display routine needs its row.
        row.GetGameObject().SetActive(!animated);
        TruckGuard("TruckRefitPanel.FillRows", [&] {
            const TruckStepConfigData& config = TruckFunc::Instance()->GetTruckStepConfigData(
                architecture->SendQuery(GetCurTruckIndexQuery{}), step);
            TruckMainPanelContentItemData data;
            data.StepIndex = step;
            data.Name = config.name;
            data.IsFinished = architecture->SendQuery(TruckDataQueryCheckCurStepIndexIsComplete(step));
            data.IconName = config.stepIconName;
            row.SetData(data);
        });
    }
}

// Sets the bar and text without animation and stores the three counters that AddProgress continues
// from, so it must run before the display routine.
void TruckRefitPanel::RefreshProgress() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    const int truckId = architecture->SendQuery(GetCurTruckIndexQuery{});
    std::optional<TruckPerVehicleData> record = architecture->SendQuery(TruckDataQueryGetTruckUserData(truckId));
    int total = 0;
    TruckGuard("TruckRefitPanel.RefreshProgress", [&] { total = TruckFunc::Instance()->GetTruckStepCountByTruckId(truckId); });
    const TruckRefitProgress progress = ComputeTruckRefitProgress(record ? &*record : nullptr, total, ProgressMaxWidth);
    if (text_progress) text_progress->SetText(std::to_string(progress.percent) + "%");
    if (img_progressBar) img_progressBar->SetSizeDelta({progress.width, kProgressBarHeight});
    nowProgressFinishedStepNumber = progress.done;
    nowProgressTotalStepNumber = progress.total;
    nowProgressNumber = progress.percent;
}

// Moves the bar on by one step over a second. Going from 3 to 4 of 8, the text counts from 37% to
// 50% and the bar grows to half its full width. The glow on the bar's first child fades in at the
// start and is switched off when the count ends.
void TruckRefitPanel::AddProgress() {
    UI::PlayCommonSound(AudioRes::PROGRESS_REACH);
    ++nowProgressFinishedStepNumber;
    if (nowProgressTotalStepNumber <= 0) return;
    const float fraction =
        static_cast<float>(nowProgressFinishedStepNumber) / static_cast<float>(nowProgressTotalStepNumber);
    if (img_progressBar) {
        Engine::Tweens::SizeDelta(*img_progressBar, {fraction * ProgressMaxWidth, kProgressBarHeight}, 1.0f)
            .SetLink(&GetGameObject())
            .SetId(&GetGameObject());
    }
    const int from = nowProgressNumber;
    nowProgressNumber = static_cast<int>(fraction * 100.0f);
    // Handles and links cover a panel that goes away during the tween; the shared id lets StopAll
    // end these tweens together.
    Engine::Handle<Engine::Text> shown(text_progress);
    Engine::GameObject* glow = nullptr;
    if (img_progressBar && img_progressBar->GetGameObject().ChildCount() > 0) {
        glow = img_progressBar->GetGameObject().Child(0);
    }
    Engine::Handle<Engine::GameObject> glowHandle(glow);
    Engine::Tweens::Int(from, nowProgressNumber, 1.0f, [shown](int v) {
        if (Engine::Text* t = shown.Get()) t->SetText(std::to_string(v) + "%");
    })
        .SetLink(&GetGameObject())
        .SetId(&GetGameObject())
        .OnComplete([glowHandle] {
            if (Engine::GameObject* g = glowHandle.Get()) g->SetActive(false);
        });
    if (glow) {
        glow->SetActive(true);
        Engine::CanvasGroup* group = glow->GetComponent<Engine::CanvasGroup>();
        if (!group) group = glow->AddComponent<Engine::CanvasGroup>();
        group->alpha = 0.0f;
        Engine::Handle<Engine::CanvasGroup> g(group);
        auto get = [g] { return g.Get() ? g.Get()->alpha : 0.0f; };
        auto set = [g](float a) {
            if (Engine::CanvasGroup* c = g.Get()) c->alpha = a;
        };
        // The glow rises during the first 0.3 s and fades from 0.7 s to 1.0 s, so it ends together
        // with the bar.
        Engine::Sequence::Create()
            .Append(Engine::Tweens::To(get, set, 1.0f, 0.3f))
            .Insert(0.7f, Engine::Tweens::To(get, set, 0.0f, 0.3f))
            .SetLink(glow)
            .SetId(&GetGameObject());
    }
}

// Puts a copy with the row's icon and name at the row's position, flies it to the bar and hides
// the row at once, so the copy appears to be the row itself. There is one copy object, so rows
// must fly one after another.
void TruckRefitPanel::FlyItem(TruckRefitPanelContentItem& row) {
    if (ctn_completeRefitAniObj) {
        ctn_completeRefitAniObj->GetTransform().SetPosition(row.GetTransform().Position());
        ctn_completeRefitAniObj->SetActive(true);
        if (img_aniIcon && row.icon) img_aniIcon->SetSprite(row.icon->GetSprite());
        if (text_aniName && row.name) text_aniName->SetText(row.name->GetText());
        ctn_completeRefitAniObj->GetTransform().SetLocalScale(glm::vec3(1.0f));
        PlayClip(ani_refit, kFlyClip, *ctn_completeRefitAniObj);
        if (itemFlyTarget) {
            const glm::vec3 target = itemFlyTarget->GetTransform().Position();
            Engine::GameObject* copy = ctn_completeRefitAniObj;
            Engine::Tweens::Move(copy->GetTransform(), glm::vec3(target.x, target.y, 0.0f), 0.15f).OnComplete(
                [h = Engine::Handle<Engine::GameObject>(copy)] {
                    if (Engine::GameObject* c = h.Get()) c->SetActive(false);
                });
        }
    }
    row.GetGameObject().SetActive(false);
}

// Plays every bought but not yet shown step in turn. A row takes 0.7 + 0.45 + 0.15 = 1.3 s, longer
// than the one-second bar animation, so the bar has settled before the next step is added. When no
// step is waiting, it goes straight on to the refresh.
Engine::Routine TruckRefitPanel::InitDisplayAnim() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) co_return;
    mAnimating = true;
    std::vector<int> group;
    TruckGuard("TruckRefitPanel.InitDisplayAnim", [&] { group = GetCurRefitGroup(*architecture, false); });
    bool isFlyItem = false;
    bool lastRowFlown = false;
    ChangeBlock(+1);
    // Records that this routine owes a release. Stopping the routine skips its end, so StopAll and
    // InitAnim use the flag to pay it back.
    mBlockHeld = true;
    const size_t rows = std::min(group.size(), RefitContentItems.size());
    for (size_t i = 0; i < rows; ++i) {
        const int step = group[i];
        if (!architecture->SendQuery(TruckDataQueryCheckCurStepIndexIsComplete(step))) continue;
        if (architecture->SendQuery(TruckDataQueryGetStepIsUiAnimFinished(step))) continue;
        isFlyItem = true;
        if (i + 1 == group.size()) lastRowFlown = true;
        TruckRefitPanelContentItem& row = *RefitContentItems[i];
        row.PlayShowAnimation();
        co_await Engine::WaitForSecondsRealtime(0.7);
        row.PlayFinishAnimation();
        co_await Engine::WaitForSecondsRealtime(0.45);
        FlyItem(row);
        // The contents from this slot on start 220 units lower and slide back to zero in half a
        // second, closing the gap. After the group's last row there is nothing left to move up.
        if (!lastRowFlown) {
            for (size_t j = i; j < rows; ++j) {
                Engine::GameObject* content = RefitContentItems[j]->ctn_content;
                if (!content) continue;
                content->GetTransform().SetLocalPosition({0.0f, kRowShift, 0.0f});
                Engine::Tweens::MoveLocalY(content->GetTransform(), 0.0f, 0.5f);
            }
        }
        // Matches the flight time in FlyItem, so the bar starts to grow as the copy arrives.
        co_await Engine::WaitForSecondsRealtime(0.15);
        // Marked step by step, not at the end: if the panel closes midway, the rows already flown
        // are not played again, and the others still wait for the next opening.
        architecture->SendCommand(SetStepIsUiAnimFinishedCommand(step, true));
        AddProgress();
    }
    ChangeBlock(-1);
    mBlockHeld = false;
    // Runs after the marks are stored, since the group and the row visibility are read afresh from
    // them.
    RefreshPanel(isFlyItem);
    // The plate appears only for the last vehicle, once all its steps are complete.
    if (architecture->SendQuery(TruckDataQueryIsLastTruck{}) &&
        architecture->SendQuery(TruckDataQueryIsCurTruckIsAllStepRefitCompleted{})) {
        ShowUnlockPlate();
    }
    mAnimating = false;
}

void TruckRefitPanel::ShowUnlockPlate() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    UI::PlayCommonSound(AudioRes::TRUCK_FINISH);
    if (!ctn_unlockNewCar) return;
    ctn_unlockNewCar->SetActive(true);
    const int truckId = architecture ? architecture->SendQuery(GetCurTruckIndexQuery{}) : 1;
    UI::SetText(*ctn_unlockNewCar, "img_nextCarBg/text_nextCar", UI::LocalisedOr("vehiclelist_wait", "vehiclelist_wait"));
    // The plate names the number after the current vehicle, so vehicle 7 gives "No.8".
    UI::SetText(*ctn_unlockNewCar, "img_nextCarBg/ctn_carIndex/text_carIndex", "No." + std::to_string(truckId + 1));
    PlayClip(GetGameObject().GetComponent<Engine::Animator>(), kPanelClip, GetGameObject());
}

void TruckRefitPanel::RefreshPanel(bool isFlyItem) {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    // Checked against the old group, before LoadGroup replaces it. If that group is complete and a
    // row has just flown, the new list slides in from 500 units below; otherwise the rows are
    // refilled in place.
    const bool allDone = std::all_of(mRiftStepGroup.begin(), mRiftStepGroup.end(), [&](int step) {
        return architecture->SendQuery(TruckDataQueryCheckCurStepIndexIsComplete(step));
    });
    LoadGroup();
    if (allDone && isFlyItem && scrollContent) {
        scrollContent->GetTransform().SetLocalPosition({0.0f, kGroupRise, 0.0f});
        Engine::Tweens::MoveLocalY(scrollContent->GetTransform(), 0.0f, 0.5f);
    }
    FillRows();
}

// Starts the display sequence over. The stopped run cannot lower its block any more, so it is
// released here before the new run raises its own.
void TruckRefitPanel::InitAnim() {
    if (mDisplayRoutine) StopRoutine(mDisplayRoutine);
    if (mBlockHeld) ChangeBlock(-1);
    mBlockHeld = false;
    mDisplayRoutine = StartRoutine(InitDisplayAnim());
}

void TruckRefitPanel::FlyWrenchToken(TruckRefitPanelContentItem& row) { row.BeginToRefit(); }

// The event reaches any listening refit panel, so the row is looked up among this panel's own rows
// first.
void TruckRefitPanel::OnBeginToRefit(const TruckBeginToRefitEvent& e) {
    if (!e.contentItem) return;
    // Only rows of this panel start a step here.
    if (std::find(RefitContentItems.begin(), RefitContentItems.end(), e.contentItem) == RefitContentItems.end()) return;
    e.contentItem->BeginToRefit();
}

void TruckRefitPanel::OnClickCloseBtn() {
    UI::PlayCommonSound(UI::kClickSound);
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    // Only a panel opened from a game, and closed while a step can still be refitted, sends the
    // command with false; any other close leaves that setting alone.
    if (architecture && _RefitPanelData.OpenType == TruckRefitPanelOpenType::FromGame &&
        architecture->SendQuery(TruckDataQueryIsHaveStepCanRefitQuery{})) {
        architecture->SendCommand(SetIsHelpPlayerReturnHallCommand(false));
    }
    CloseSelf(true);
}

std::vector<int> TruckRefitPanel::ShownSteps() const {
    std::vector<int> steps;
    // Hidden slots are left out: for steps 4, 5 and 6 with the first already flown, the result is
    // 5 and 6.
    const size_t rows = std::min(mRiftStepGroup.size(), RefitContentItems.size());
    for (size_t i = 0; i < rows; ++i) {
        if (RefitContentItems[i]->GetGameObject().ActiveSelf()) steps.push_back(RefitContentItems[i]->StepIndex());
    }
    return steps;
}

// Called from both OnClose and OnBeforeDestroy, so it must stand a repeat: the routine handle and
// the block flag are cleared, and a second call does not release the block twice.
void TruckRefitPanel::StopAll() {
    mBeginHandle.UnRegister();
    if (mDisplayRoutine) StopRoutine(mDisplayRoutine);
    mDisplayRoutine = {};
    mAnimating = false;
    // A close in the middle of the display sequence gives its block back now
    // rather than leaving the screen frozen until the safety release.
    if (mBlockHeld) ChangeBlock(-1);
    mBlockHeld = false;
    Engine::Tweens::KillById(&GetGameObject(), true);
}

void TruckRefitPanel::OnClose() {
    StopAll();
    // The callback is moved out and cleared before it is called, so a close triggered from inside
    // it cannot run it again.
    std::function<void()> callback = std::move(_RefitPanelData.CloseCallback);
    _RefitPanelData.CloseCallback = nullptr;
    if (callback) callback();
    UIPanel::OnClose();
}

void TruckRefitPanel::OnBeforeDestroy() {
    StopAll();
    mCloseClick = {};
    UIPanel::OnBeforeDestroy();
}

}  // namespace Tavol::Common
