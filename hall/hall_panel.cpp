/*
 * Draws the level road from the level model, runs a hall entry's checks and starts a level. OnInit
 * fetches the models, draws the title, face and circles through RefreshLevelNum, then listens for
 * level changes, which take the same path again. The opening animation runs last, because it
 * starts from a face that RefreshLevelNum has already set. OnInit records its listener and its
 * banner block in flags, and OnClose undoes what those flags show as done. Without an architecture
 * OnInit stops early, both flags stay false and OnClose has neither to undo.
 */
#include "hall/hall_panel.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/tweens.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "liveops/panel_view.h"
#include "hall/pop_panel_schedule.h"
#include "hall/small_pop_commands.h"
#include "liveops/win_streak_commands.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/level_flow_commands.h"
#include "puzzle/flow/level_flow_events.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/level_queries.h"
#include "resources/audio/audio_kit.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "services/ad_commands.h"
#include "services/ad_sdk.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

using Tavol::Framework::ArchitectureLocator;
using Tavol::Framework::IArchitecture;
using Tavol::Framework::LogUtils;
namespace Tweens = Engine::Tweens;

using namespace PanelView;

namespace {

}  // namespace

// The current level sits in circle 2, with two passed levels before it and five coming ones after
// it. Level 12 gives 10, 11, 12 up to 17. Level 1 gives -1, 0, 1 up to 6, and the clamp turns the
// -1 into 0. Just the first two entries can fall below zero for a level of 0 or more, so no others
// are clamped. OpenPanelAnim relies on this layout when it moves the face from circle 1 to circle
// 2.
std::array<int, HallPanel::kCircles> HallPanel::CircleLevels(int level) {
    std::array<int, kCircles> levels{};
    for (int i = 0; i < kCircles; ++i) levels[static_cast<size_t>(i)] = level - 2 + i;
    levels[0] = std::max(0, levels[0]);
    levels[1] = std::max(0, levels[1]);
    return levels;
}

std::string HallPanel::CircleText(int level, int totalLevels) {
    if (level > totalLevels) return "---";
    return Decimal(level);
}

void HallPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch) {
        LogUtils::LogError("HallPanel: no architecture; the road is not drawn");
        return;
    }
    mGameDataModel = arch->GetModel<GameDataModel>();
    mLevelModel = arch->GetModel<LevelModel>();
    // The road is drawn once by hand before the listener is added, since the listener reports
    // later changes and not the present value. mListening is set only here, so OnClose removes a
    // listener only where one was added.
    if (mLevelModel) {
        RefreshLevelNum(mLevelModel->GetLevelNum());
        mLevelModel->OnLevelNumChanged().AddListener(this, &HallPanel::OnLevelNumChanged);
        mListening = true;
    } else {
        LogUtils::LogError("HallPanel: no level model; the road is not drawn");
    }
    // The banner block is a shared count, so this +1 must be matched by exactly one -1.
    // mBannerBlocked carries that debt to OnClose; if the ad SDK was absent here, nothing is owed.
    if (AdSdk* ads = AdSdk::Instance()) {
        ads->ChangeBlockBannerAdCount(1, arch->SendQuery(CheckPlayBannerAds{}));
        mBannerBlocked = true;
    }
    if (auto* music = Framework::Audio::AudioKit::MusicPlayer())
        music->SetVolume(Framework::Audio::AudioKit::Settings().MusicVolume.Value());
    arch->SendEvent(RefreshNewbiePackStateEvent{});
    arch->SendCommand(CheckPopPanelInHallCommand());
    arch->SendCommand(CheckIfOpenWinStreakCommand());
    // Must follow RefreshLevelNum: the animation sets the face back to the previous level, and a
    // later redraw would show the current one too early.
    if (mLevelModel && mLevelModel->IsHallNeedShowOpenAnim) OpenPanelAnim();
}

// A level is a boss level when its difficulty in the current plan is above 0. The key is checked
// first, so the difficulty is asked for only when the plan holds that level; a level without an
// entry, or a missing architecture, counts as normal.
bool HallPanel::IsBossLevel(int level) const {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch || !arch->SendQuery(IsCurPlanTbLevelDifficultyContainKeys(level))) return false;
    return arch->SendQuery(GetCurPlanTbLevelDifficultyLevelDifficulty(level)) > 0;
}

void HallPanel::RefreshLevelNum(int value) {
    IArchitecture* arch = ArchitectureLocator::Get();
    const int total = arch ? arch->SendQuery(GetTotalLevelCountQuery()) : value;
    // The title and the road stop at the last level. With 100 levels and a value of 103, the title
    // shows 100 and the circles run from 98 to 105, of which 101 and up read "---". Without an
    // architecture the total equals the value, so nothing is cut.
    const int level = std::min(value, total);
    if (mLevelText)
        mLevelText->SetText(Tavol::Framework::Localization::GetString("level") + " " + Decimal(level));
    RefreshFaceShow(level);
    const std::array<int, kCircles> levels = CircleLevels(level);
    for (int i = 0; i < kCircles; ++i) IsLevelExistAndShowText(levels[static_cast<size_t>(i)], LevelCircles[static_cast<size_t>(i)]);
}

void HallPanel::IsLevelExistAndShowText(int level, Engine::GameObject* circle) {
    if (!circle) return;
    IArchitecture* arch = ArchitectureLocator::Get();
    const int total = arch ? arch->SendQuery(GetTotalLevelCountQuery()) : level;
    const int current = mLevelModel ? mLevelModel->GetLevelNum() : 0;
    Engine::GameObject* label = circle->Find("text");
    auto* text = label ? label->GetComponent<Engine::Text>() : nullptr;
    if (text) text->SetText(CircleText(level, total));
    // The text is already set by now. Passed levels and those past the end leave here with their
    // markers untouched, so their boss and normal children keep the state they had.
    if (level < current || level > total) return;
    const bool boss = IsBossLevel(level);
    SetShown(circle, "boss", boss);
    SetShown(circle, "normal", !boss);
}

void HallPanel::RefreshFaceShow(int level) {
    const bool boss = IsBossLevel(level);
    SetShown(FaceImg, "boss_face", boss);
    SetShown(FaceImg, "normal_face", !boss);
}

// Plays the step from the previous level to the current one. The bar slides down into place while
// its colour grows, both in one second; then the face shrinks in 0.25 s at circle 1, jumps to
// circle 2 with the current level's look, and grows back in 0.5 s. With all parts present that is
// 1.75 s, during which the road cannot be scrolled. A part the template lacks is left out.
void HallPanel::OpenPanelAnim() {
    IArchitecture* arch = ArchitectureLocator::Get();
    if (arch) arch->SendCommand(SetIsHallOpenPanelAnimCommand(false));
    const int current = mLevelModel ? mLevelModel->GetLevelNum() : 0;
    // The face begins as the previous level's, on circle 1, which shows that level: for level 12,
    // circle 1 reads 11 and circle 2 reads 12.
    RefreshFaceShow(current - 1);
    if (scrollRect) scrollRect->SetEnabled(false);
    Engine::RectTransform* face = FaceImg ? FaceImg->GetRectTransform() : nullptr;
    Engine::RectTransform* circle1 = LevelCircles[1] ? LevelCircles[1]->GetRectTransform() : nullptr;
    Engine::RectTransform* circle2 = LevelCircles[2] ? LevelCircles[2]->GetRectTransform() : nullptr;
    if (face && circle1) face->SetAnchoredPosition(circle1->AnchoredPosition());
    Engine::RectTransform* bar = LevelBar ? LevelBar->GetRectTransform() : nullptr;
    Engine::GameObject* colorObject = LevelBar ? LevelBar->Find("img_color") : nullptr;
    Engine::RectTransform* color = colorObject ? colorObject->GetRectTransform() : nullptr;
    // An earlier run has to stop before a new one is built, or two sequences would write the same
    // positions and scales.
    mSequence.Kill();
    mSequence = Engine::Sequence::Create();
    mSequence.SetId(this).SetLink(this).SetEase(Engine::Ease::InOutQuad);
    if (color) color->SetSizeDelta({84.0f, 0.0f});
    if (bar) {
        // The resting place is read before the bar is moved up by 300, because it is the end point
        // of the tween. Reading it afterwards would leave the bar 300 too high.
        const glm::vec2 home = bar->AnchoredPosition();
        bar->SetAnchoredPosition(home + glm::vec2(0.0f, 300.0f));
        mSequence.Append(Tweens::AnchorPos(*bar, home, 1.0f));
    }
    // Joined to the bar's tween, so both run side by side; an Append here would start the colour
    // only after the bar has landed.
    if (color) mSequence.Join(Tweens::SizeDelta(*color, {84.0f, 170.0f}, 1.0f));
    if (face) {
        Engine::Transform& t = FaceImg->GetTransform();
        mSequence.Append(Tweens::Scale(t, 0.0f, 0.25f));
        // The callback runs later, so it holds the panel by a weak handle and checks it, and
        // FaceImg, again before use. The target and level are copied now, so a level change during
        // the animation does not alter them.
        Engine::Handle<HallPanel> self(this);
        // Without circle 2 the face's own position is the target, so it shrinks and grows on the
        // spot.
        const glm::vec2 target = circle2 ? circle2->AnchoredPosition() : face->AnchoredPosition();
        mSequence.AppendCallback([self, target, current] {
            HallPanel* panel = self.Get();
            if (!panel || !panel->FaceImg) return;
            if (auto* r = panel->FaceImg->GetRectTransform()) r->SetAnchoredPosition(target);
            panel->RefreshFaceShow(current);
        });
        // Appended after the callback, so the move and the change of look happen while the scale
        // is 0 and the jump is not seen.
        mSequence.Append(Tweens::Scale(t, 1.0f, 0.5f));
    }
    Engine::Handle<HallPanel> self(this);
    // Added outside the face's branch, so that scrolling comes back even when the template has no
    // face.
    mSequence.AppendCallback([self] {
        if (HallPanel* panel = self.Get(); panel && panel->scrollRect) panel->scrollRect->SetEnabled(true);
    });
}

// Starts a level when the count of prop 1002 is above 0 or the no-limit state is on; otherwise the
// add-heart panel opens and the hall stays. A missing data model counts as having none. With a
// count of 0 and the no-limit state on, play still starts.
void HallPanel::OnClickPlay() {
    Framework::Audio::AudioKit::PlaySound(AudioRes::BTN_CLICK, kCommonBundle);
    IArchitecture* arch = ArchitectureLocator::Get();
    if (!arch) return;
    const bool hearts = mGameDataModel && (mGameDataModel->GetPropCount(1002) > 0 || mGameDataModel->IsNoLimitHeartState);
    if (hearts) {
        // The panel closes before the start command goes out. The command needs only the local
        // arch pointer, so nothing of the panel is read after this call.
        CloseSelf(true);
        arch->SendCommand(GameStartCommand(static_cast<int>(EnterGameType::HallPlay), static_cast<int>(GameMode::Normal)));
        return;
    }
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::ADD_HEART_PANEL, Tavol::Framework::UILevel::Panel,
                                       Tavol::Framework::PanelOpenAction::Scale, kCommonBundle);
}

// Each undo is tied to its flag and clears it, so a second call neither removes the listener twice
// nor lowers the banner count below what this panel added. The sequence is killed here so that it
// stops animating a closed panel's parts.
void HallPanel::OnClose() {
    if (mListening && mLevelModel) mLevelModel->OnLevelNumChanged().RemoveListener(this, &HallPanel::OnLevelNumChanged);
    mListening = false;
    mSequence.Kill();
    if (mBannerBlocked) {
        IArchitecture* arch = ArchitectureLocator::Get();
        if (AdSdk* ads = AdSdk::Instance()) ads->ChangeBlockBannerAdCount(-1, arch && arch->SendQuery(CheckPlayBannerAds{}));
        mBannerBlocked = false;
    }
    UIPanel::OnClose();
}

// Guarded by call_once, so repeated calls register the type a single time. The reader binds
// template references by name; the circles are read as "LevelCircle0" to "LevelCircle7", and each
// callback copies its index because the loop moves on. The Play handler captures the panel by
// reference, so its subscription is stored in the panel itself.
void HallPanel::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        using Engine::GameObject;
        using Engine::PropertyReader;
        Engine::RegisterComponentType<HallPanel>("HallPanel", [](HallPanel& c, PropertyReader& p) {
            p.ReadReference("mLevelText",
                            std::function<void(Engine::Text&)>([&c](Engine::Text& t) { c.mLevelText = &t; }));
            for (int i = 0; i < kCircles; ++i) {
                const size_t index = static_cast<size_t>(i);
                p.ReadReference("LevelCircle" + std::to_string(i),
                                std::function<void(GameObject&)>([&c, index](GameObject& o) { c.LevelCircles[index] = &o; }));
            }
            p.ReadReference("FaceImg", std::function<void(GameObject&)>([&c](GameObject& o) { c.FaceImg = &o; }));
            p.ReadReference("LevelBar", std::function<void(GameObject&)>([&c](GameObject& o) { c.LevelBar = &o; }));
            p.ReadReference("scrollRect", std::function<void(Engine::ScrollRect&)>(
                                              [&c](Engine::ScrollRect& s) { c.scrollRect = &s; }));
            p.ReadReference("PlayButton", std::function<void(ScaleAniBtn&)>([&c](ScaleAniBtn& b) {
                                c.mPlayClick = b.onClick.Add([&c] { c.OnClickPlay(); });
                            }));
        });
    });
}

}  // namespace Tavol::Common
