/*
 * Draws the win-streak tower, its reward boxes and the hall widget from the state held in
 * WinStreakModel. On init the panel links the boxes to itself, subscribes to the countdown, places
 * the tower for the current streak and draws the boxes with the flags from before the latest
 * rewards. If a box has opened since, a short delayed sequence pops its reward, sends the command
 * that caches the flags and redraws the boxes. Changes go out as commands through the
 * architecture. Delayed and model callbacks reach their component through a handle that may have
 * become null.
 */
#include "liveops/win_streak_panel.h"

#include <charconv>
#include <exception>
#include <functional>
#include <map>
#include <mutex>

#include "config/global_config_func.h"
#include "config/win_streak_config.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/tweens.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "liveops/panel_view.h"
#include "framework/time_utility.h"
#include "framework/unregister_on_destroy_trigger.h"
#include "liveops/win_streak_commands.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "ui/widgets/load_sprite.h"
#include "ui/widgets/on_pointer_click_event_trigger.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/sprite_switch.h"

namespace Tavol::Common {

using Tavol::Framework::ArchitectureLocator;
using Tavol::Framework::LogUtils;

using namespace PanelView;

namespace {

void ClickSound() { Framework::Audio::AudioKit::PlaySound(AudioRes::BTN_CLICK, kCommonBundle); }

// Null covers both a missing architecture and a missing model; `who` only names the caller in the
// log.
WinStreakModel* StreakModel(const char* who) {
    Framework::IArchitecture* arch = ArchitectureLocator::Get();
    WinStreakModel* model = arch ? arch->GetModel<WinStreakModel>() : nullptr;
    if (!model) LogUtils::LogError(std::string(who) + ": no win-streak model; nothing is shown");
    return model;
}

// Null after a failed read lets the callers go on without a configuration: the boxes still get
// their tick, but their pictures and reward items are left as they are.
const WinStreakCfg* BoxConfig(int streakNumber) {
    try {
        return WinStreakConfig::GetWinStreakConfig().Find(streakNumber);
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("WinStreakPanel: the tower's configuration cannot be read (") + e.what() + ")");
        return nullptr;
    }
}

int HeartSecondsPerUnit() {
    try {
        return GlobalConfigFunc::instance().GetNoLimitHeartDurationCd();
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("WinStreakPanel: no global config for the heart time (") + e.what() +
                           "); using 300 s per unit");
        return 300;
    }
}

}  // namespace

// --- Pure rules

float WinStreakPanel::ColorBarHeight(int n, int gap, int initLen) {
    // With a gap of 246 and a first length of 148, a streak of 1 gives 148 and a streak of 3 gives
    // 148 + 2 * 246 = 640.
    if (n <= 0) return 0.0f;
    return static_cast<float>(initLen) + static_cast<float>(n - 1) * static_cast<float>(gap);
}

// With a gap of 246, a streak of 5 still gives 0 and a streak of 8 gives 3 * 246 = 738.
float WinStreakPanel::TowerDrop(int n, int gap) {
    if (n < 5) return 0.0f;
    return static_cast<float>(n - 5) * static_cast<float>(gap);
}

std::string WinStreakPanel::BoxPropText(int id, int count, int heartSecondsPerUnit) {
    if (id != kNoLimitHeartId) return Decimal(count);
    // Widened before multiplying, so a large count cannot overflow int. At 300 seconds per unit, a
    // count of 6 gives 1800 seconds and "30m", and a count of 12 gives 3600 and "1h". Division
    // drops the remainder, so 5400 seconds also reads "1h".
    const long long secs = static_cast<long long>(count) * static_cast<long long>(heartSecondsPerUnit);
    if (secs <= 0) return "";
    if (secs < 3600) return Decimal(secs / 60) + "m";
    return Decimal(secs / 3600) + "h";
}

std::optional<int> WinStreakPanel::FirstNewlyOpened(const WinStreakPackageState& cache,
                                                    const WinStreakPackageState& stored) {
    for (const auto& [streak, flag] : cache.StreakNumberPackageState) {
        if (flag) continue;
        // A box that `stored` no longer has is passed over. With 3 open and 6 and 10 closed in the
        // cache, and all three open in storage, the answer is 6.
        const bool* now = stored.Find(streak);
        if (now && *now) return streak;
    }
    return std::nullopt;
}

std::string WinStreakPanel::TimeText(int64_t seconds) {
    if (seconds <= 0) return "Finished";
    return Framework::TimeUtility::FormatAutoNoColonThree(seconds);
}

// --- Panel

void WinStreakPanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    // Read before InitDisplay, because ShowOpenAni and MoveTowerPosition both move Content away
    // from its template position.
    if (Engine::RectTransform* rect = Rect(Content)) mContentStartY = rect->AnchoredPosition().y;
    if (ctn_box) {
        // Each box needs this link so that a click on it can close the bubbles of the others.
        for (size_t i = 0; i < ctn_box->ChildCount(); ++i)
            if (auto* box = ctn_box->Child(i)->GetComponent<WinStreakBoxItem>()) box->winStreakPanel = this;
    }
    InitRegisterEvent();
    InitDisplay();
}

void WinStreakPanel::InitRegisterEvent() {
    WinStreakModel* model = StreakModel("WinStreakPanel");
    if (model) {
        // The model may outlive the panel, so the callback holds a handle and checks it.
        // Registration is also tied to the game object, and it runs the callback once at the
        // start, which fills in the time before the next tick.
        Engine::Handle<WinStreakPanel> self(this);
        Framework::UnRegisterWhenSceneObjectDestroyed(
            model->CurActivityRemainingTime.RegisterWithInitValue([self](int64_t value) {
                WinStreakPanel* panel = self.Get();
                if (panel && panel->text_time) panel->text_time->SetText(TimeText(value));
            }),
            GetGameObject());
    }
    // This callback holds the bare panel pointer; OnClose unregisters it.
    mPanelClick = OnPointerClickEventTriggerExtension::OnPointerClickEvent(
        GetGameObject(), [this](Engine::PointerEventData&) { HideAllBubble(); });
}

void WinStreakPanel::InitDisplay() {
    WinStreakModel* model = StreakModel("WinStreakPanel");
    if (!model) return;
    // These are the flags from before the latest rewards, so a newly opened box is first drawn
    // closed and turns to open when PopBoxReward's callback redraws it. The copy keeps both calls
    // below on the same flags.
    const WinStreakPackageState cache = model->TempWinStreakPackageState;
    ShowOpenAni();
    // Has to follow ShowOpenAni, which sets the height outright; in the other order the drop would
    // be overwritten.
    MoveTowerPosition();
    ChangeBrandColor();
    RefreshBoxState(cache);
    PopBoxReward(cache);
}

void WinStreakPanel::ShowOpenAni() {
    WinStreakModel* model = StreakModel("WinStreakPanel");
    if (!model || model->CurFirstAniShowed.Value()) return;
    Engine::RectTransform* rect = Rect(Content);
    if (rect) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, kOpenScrollFrom});
        Engine::Sequence seq = Engine::Sequence::Create();
        seq.AppendInterval(1.0f);
        seq.Append(Engine::Tweens::AnchorPosY(*rect, kOpenScrollTo, 2.0f).SetEase(Engine::Ease::InOutQuad));
        // The id is what OnClose uses to stop this sequence.
        seq.SetId(this).SetLink(this);
    }
    // Sent as soon as the scroll is queued, not when it ends, and also when Content has no rect.
    // Closing the panel halfway through the scroll therefore does not hold the command back.
    if (Framework::IArchitecture* arch = ArchitectureLocator::Get())
        arch->SendCommand(SetWinStreakCurFirstAniShowedCommand(true));
}

void WinStreakPanel::MoveTowerPosition() {
    WinStreakModel* model = StreakModel("WinStreakPanel");
    if (!model) return;
    const int n = model->WinStreakLevelCount.Value();
    if (Engine::RectTransform* rect = Rect(Content)) {
        const glm::vec2 pos = rect->AnchoredPosition();
        // The drop is taken from the current position, not from mContentStartY, so a second call
        // would lower the tower again. InitDisplay calls it once per init.
        rect->SetAnchoredPosition({pos.x, pos.y - TowerDrop(n, Gap)});
    }
    if (Engine::RectTransform* bar = Rect(img_color))
        bar->SetSizeDelta({bar->SizeDelta().x, ColorBarHeight(n, Gap, colorBarInitLen)});
}

void WinStreakPanel::ChangeBrandColor() {
    WinStreakModel* model = StreakModel("WinStreakPanel");
    if (!model || !ctn_brand) return;
    const int n = model->WinStreakLevelCount.Value();
    for (size_t i = 0; i < ctn_brand->ChildCount(); ++i) {
        Engine::GameObject* plate = ctn_brand->Child(i);
        if (Engine::GameObject* label = plate->Find("text"))
            if (auto* text = label->GetComponent<Engine::Text>()) text->SetText(Decimal(static_cast<long long>(i) + 1));
        // Plate i carries the number i + 1, so a streak of 3 turns plates 1 to 3 red and leaves
        // plate 4 grey.
        const bool red = static_cast<int>(i) < n;
        SetShown(plate, "img_red", red);
        SetShown(plate, "img_gray", !red);
    }
}

// Runs at init and again after the reward pop-up, so it has to give the same picture when
// repeated: the bubble is emptied before it is filled.
void WinStreakPanel::RefreshBoxState(const WinStreakPackageState& state) {
    if (!ctn_box) return;
    const int heartSeconds = HeartSecondsPerUnit();
    for (size_t i = 0; i < ctn_box->ChildCount(); ++i) {
        Engine::GameObject* child = ctn_box->Child(i);
        auto* box = child->GetComponent<WinStreakBoxItem>();
        if (!box) continue;
        const int s = box->BoxStreakLevelNum;
        const bool* open = state.Find(s);
        // A box whose streak number is not in the tower stays as the template shows it.
        if (!open) continue;
        const WinStreakCfg* config = BoxConfig(s);
        Engine::GameObject* imgBox = child->Find("img_box");
        if (config && imgBox)
            if (auto* sprites = imgBox->GetComponent<SpriteSwitch>()) {
                // A template without box pictures keeps the one it shows.
                const int style = config->TreasureBoxStyle - 1;
                // Styles count from 1 and pictures from 0: style 1 picks picture 0, and style 0
                // becomes -1 and is skipped.
                if (style >= 0 && static_cast<size_t>(style) < sprites->sprites.size()) sprites->SwitchSpriteByIndex(style);
            }
        SetShown(child, "img_check", *open);
        Engine::GameObject* bubble = child->Find("ctn_bubble/img_bubble");
        if (*open) {
            if (imgBox)
                if (auto* image = imgBox->GetComponent<Engine::Image>()) image->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
            if (bubble) bubble->SetActive(false);
        }
        // Tested before the clearing below, so without a configuration the bubble keeps the items
        // it already has.
        if (!bubble || !config) continue;
        while (bubble->ChildCount() > 0) {
            Engine::GameObject* old = bubble->Child(bubble->ChildCount() - 1);
            // Detaching is what lowers ChildCount, so the loop ends even if Destroy takes effect
            // later.
            old->SetParent(nullptr, false);
            Engine::Destroy(old);
        }
        // The item template stands beside img_bubble and not inside it, so the clearing above does
        // not remove it.
        Engine::GameObject* temp = child->Find("ctn_bubble/prop_item_temp");
        if (!temp) continue;
        for (const AwardPropInfo& prop : config->AwardProps) {
            Engine::GameObject* item = Engine::Instantiate(*temp, bubble, false);
            if (!item) continue;
            item->SetActive(true);
            if (Engine::GameObject* img = item->Find("img_prop"))
                if (auto* image = img->GetComponent<Engine::Image>()) image->SetSprite(LoadSprite::LoadPropSprite(prop.Id));
            if (Engine::GameObject* label = item->Find("text"))
                if (auto* text = label->GetComponent<Engine::Text>())
                    text->SetText(BoxPropText(prop.Id, prop.Num, heartSeconds));
        }
    }
}

void WinStreakPanel::PopBoxReward(const WinStreakPackageState& cache) {
    WinStreakModel* model = StreakModel("WinStreakPanel");
    if (!model) return;
    const std::optional<int> opened = FirstNewlyOpened(cache, model->CurWinStreakPackageStorageState);
    if (!opened) return;
    const WinStreakCfg* config = BoxConfig(*opened);
    std::vector<std::pair<int, int>> rewards;
    if (config) {
        // One line per item: counts of a repeated id add up.
        std::map<int, size_t> index;
        for (const AwardPropInfo& prop : config->AwardProps) {
            // The map holds the place of each id in `rewards`, and the size before the append is
            // the place the new line will get. Props 7 x 2, 9 x 1 and 7 x 3 become 7 x 5 and 9 x
            // 1, in order of first appearance.
            auto [it, added] = index.emplace(prop.Id, rewards.size());
            if (added)
                rewards.emplace_back(prop.Id, prop.Num);
            else
                rewards[it->second].second += prop.Num;
        }
    }
    Engine::Handle<WinStreakPanel> self(this);
    Engine::Sequence seq = Engine::Sequence::Create();
    // The rewards are captured by value because the callback runs half a second later, when this
    // method has long returned.
    seq.AppendInterval(0.5f).AppendCallback([self, rewards] {
        WinStreakPanel* panel = self.Get();
        Framework::IArchitecture* arch = ArchitectureLocator::Get();
        if (!panel || !arch) return;
        arch->SendCommand(PopGainRewardPanelCommand(false, rewards, false));
        arch->SendCommand(CacheTempWinStreakPackageStateCommand());
        // The redraw comes last because it reads TempWinStreakPackageState, which should by then
        // have been brought up to date by the command before it.
        if (WinStreakModel* m = arch->GetModel<WinStreakModel>()) panel->RefreshBoxState(m->TempWinStreakPackageState);
    });
    // OnClose stops this sequence by its id. If the panel closes within the half second, neither
    // command is sent and the flags still differ.
    seq.SetId(this).SetLink(this);
}

void WinStreakPanel::HideAllBubble() {
    if (!ctn_box) return;
    for (size_t i = 0; i < ctn_box->ChildCount(); ++i) {
        Engine::GameObject* child = ctn_box->Child(i);
        SetShown(child, "ctn_bubble", false);
        // The flag is cleared along with the bubble, or OnBoxClick would take the hidden bubble
        // for a visible one and refuse to show it. Sequences of other boxes run on; at their end
        // they only hide what is hidden already.
        if (auto* box = child->GetComponent<WinStreakBoxItem>()) box->IsBubbleShow = false;
    }
}

void WinStreakPanel::OnBtnCloseClick() {
    ClickSound();
    CloseSelf(true);
}

void WinStreakPanel::BindCloseButton(Engine::CallbackList<>& onClick) {
    mCloseClick = onClick.Add([this] { OnBtnCloseClick(); });
}

void WinStreakPanel::OnClose() {
    // Covers both the opening scroll and the reward delay, since both carry the panel as their id.
    // It comes before the base class closes the panel, so neither can act on a closed one.
    Engine::Tweens::KillById(Engine::TweenId(this));
    mPanelClick.UnRegister();
    UIPanel::OnClose();
}

// --- Box

void WinStreakBoxItem::OnBoxClick() {
    ClickSound();
    // This also clears the box's own IsBubbleShow, so clicking a box whose bubble is showing
    // starts that bubble afresh.
    if (winStreakPanel) winStreakPanel->HideAllBubble();
    // The old sequence ends with a callback that hides the bubble. Left running, it would cut the
    // new showing short: after a second click at 2 seconds it would hide the bubble 0.4 seconds
    // later.
    mSequence.Kill();
    mSequence = Engine::Sequence::Create();
    mSequence.SetId(this).SetLink(this);
    Framework::IArchitecture* arch = ArchitectureLocator::Get();
    // Without an architecture the box counts as open, so no bubble is shown.
    const bool open = arch ? arch->SendQuery(GetWinStreakBoxOpenStateQuery(BoxStreakLevelNum)) : true;
    if (open || IsBubbleShow || !ctn_bubble) return;
    IsBubbleShow = true;
    ctn_bubble->SetActive(true);
    Engine::Transform& t = ctn_bubble->GetTransform();
    // Starts from nothing, grows to 1.2 and settles at 1.0, then stands for 2 seconds: 2.4 seconds
    // in all until it hides.
    t.SetLocalScale(glm::vec3(0.0f));
    Engine::Handle<WinStreakBoxItem> self(this);
    mSequence.Append(Engine::Tweens::Scale(t, 1.2f, 0.2f))
        .Append(Engine::Tweens::Scale(t, 1.0f, 0.2f))
        .AppendInterval(2.0f)
        .AppendCallback([self] {
            WinStreakBoxItem* box = self.Get();
            if (!box) return;
            if (box->ctn_bubble) box->ctn_bubble->SetActive(false);
            box->IsBubbleShow = false;
        });
}

void WinStreakBoxItem::BindButton(Engine::CallbackList<>& onClick) {
    mClick = onClick.Add([this] { OnBoxClick(); });
}

void WinStreakBoxItem::OnDestroy() { mSequence.Kill(); }

// --- Widget

void WinStreakWidget::Awake() {
    Framework::IArchitecture* arch = ArchitectureLocator::Get();
    WinStreakModel* model = arch ? arch->GetModel<WinStreakModel>() : nullptr;
    if (!model) {
        LogUtils::LogError("WinStreakWidget: no win-streak model; the widget stays hidden");
        GetGameObject().SetActive(false);
        return;
    }
    Engine::Handle<WinStreakWidget> self(this);
    // The new value is ignored because the switch is just the signal to ask again;
    // IsCanShowWinStreakQuery decides. The callback also runs at registration, which sets the
    // first visibility.
    UnregisterList.push_back(model->WinStreakActivityEnable.RegisterWithInitValue([self](bool) {
        if (WinStreakWidget* w = self.Get()) w->RecheckShown();
    }));
    UnregisterList.push_back(model->CurActivityRemainingTime.RegisterWithInitValue([self](int64_t value) {
        WinStreakWidget* w = self.Get();
        if (w && w->text_time) w->text_time->SetText(Framework::TimeUtility::FormatAutoNoColonTwo(value));
    }));
}

void WinStreakWidget::RecheckShown() {
    Framework::IArchitecture* arch = ArchitectureLocator::Get();
    GetGameObject().SetActive(arch && arch->SendQuery(IsCanShowWinStreakQuery()));
}

// The streak is written once per widget, and later enables leave the text alone. If the model or
// the label is missing, mNumberSet stays false and the next enable tries again.
void WinStreakWidget::OnEnable() {
    if (mNumberSet) return;
    Framework::IArchitecture* arch = ArchitectureLocator::Get();
    WinStreakModel* model = arch ? arch->GetModel<WinStreakModel>() : nullptr;
    if (!model || !text_number) return;
    text_number->SetText(Decimal(model->WinStreakLevelCount.Value()));
    mNumberSet = true;
}

void WinStreakWidget::OnBtnClick() {
    ClickSound();
    if (Framework::IArchitecture* arch = ArchitectureLocator::Get()) arch->SendCommand(OpenWinStreakPanelCommand());
}

void WinStreakWidget::BindButton(Engine::CallbackList<>& onClick) {
    mClick = onClick.Add([this] { OnBtnClick(); });
}

void WinStreakWidget::OnDestroy() { UnregisterList.clear(); }

// --- Template types

void WinStreakPanel::RegisterTypes() {
    // Repeated calls register the three types a single time.
    static std::once_flag once;
    std::call_once(once, [] {
        using Engine::GameObject;
        using Engine::PropertyReader;
        // The quoted names are the keys looked up in the template, separate from the C++ member
        // names, so renaming a member does not call for a new key. The close button is not kept as
        // a field: its click list is bound as soon as the reference arrives.
        Engine::RegisterComponentType<WinStreakPanel>("WinStreakPanel", [](WinStreakPanel& c, PropertyReader& p) {
            p.ReadReference("Content", std::function<void(GameObject&)>([&c](GameObject& o) { c.Content = &o; }));
            p.ReadReference("img_color", std::function<void(GameObject&)>([&c](GameObject& o) { c.img_color = &o; }));
            p.ReadReference("ctn_brand", std::function<void(GameObject&)>([&c](GameObject& o) { c.ctn_brand = &o; }));
            p.ReadReference("ctn_box", std::function<void(GameObject&)>([&c](GameObject& o) { c.ctn_box = &o; }));
            p.ReadReference("text_time",
                            std::function<void(Engine::Text&)>([&c](Engine::Text& t) { c.text_time = &t; }));
            p.ReadReference("CloseButton", std::function<void(ScaleAniBtn&)>(
                                               [&c](ScaleAniBtn& b) { c.BindCloseButton(b.onClick); }));
            p.Read("Gap", c.Gap);
            p.Read("colorBarInitLen", c.colorBarInitLen);
        });
        // winStreakPanel is not read from the template; the panel sets it in its own OnInit.
        Engine::RegisterComponentType<WinStreakBoxItem>("WinStreakBoxItem", [](WinStreakBoxItem& c, PropertyReader& p) {
            p.Read("BoxStreakLevelNum", c.BoxStreakLevelNum);
            p.ReadReference("ctn_bubble",
                            std::function<void(GameObject&)>([&c](GameObject& o) { c.ctn_bubble = &o; }));
            p.ReadReference("Button",
                            std::function<void(ScaleAniBtn&)>([&c](ScaleAniBtn& b) { c.BindButton(b.onClick); }));
        });
        Engine::RegisterComponentType<WinStreakWidget>("WinStreakWidget", [](WinStreakWidget& c, PropertyReader& p) {
            p.ReadReference("text_time",
                            std::function<void(Engine::Text&)>([&c](Engine::Text& t) { c.text_time = &t; }));
            p.ReadReference("text_number",
                            std::function<void(Engine::Text&)>([&c](Engine::Text& t) { c.text_number = &t; }));
            p.ReadReference("Button",
                            std::function<void(ScaleAniBtn&)>([&c](ScaleAniBtn& b) { c.BindButton(b.onClick); }));
        });
    });
}

}  // namespace Tavol::Common
