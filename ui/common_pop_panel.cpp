/*
 * Fills a message pop-up and a self-closing toast from the data records they are opened with, and
 * registers how templates build them and the reward panel. The template readers put texts and
 * content groups into plain pointers and connect the close buttons. The panels test those pointers
 * before use, so a template may omit a reference. Both panels leave through CloseSelf, the toast
 * usually from its own timer.
 */
#include "ui/common_pop_panel.h"

#include <functional>
#include <mutex>

#include "engine/platform/log.h"
#include "engine/scene/prefab.h"
#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"
#include "ui/gain_reward_panel.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

// --- Message pop-up

void CommonPopPanel::OnInit(const Framework::UIDataPtr& uiData) {
    // A null record, or one of another type, fails the cast and leaves the panel as its template
    // made it.
    if (auto* data = dynamic_cast<const CommonPopPanelData*>(uiData.get())) ShowView(*data);
}

void CommonPopPanel::ShowView(const CommonPopPanelData& data) {
    if (data.Tip.empty()) return;
    PopType = data.PopType;
    if (TitleText) TitleText->SetText(data.Title);
    if (TipText) TipText->SetText(data.Tip);
    // Only the group of the type is switched on; the other keeps its template state.
    Engine::GameObject* group = PopType == CommonPopType::NoInternet ? ctn_noInternet : ctn_default;
    if (group) group->SetActive(true);
}

void CommonPopPanel::OnClickClose() { CloseSelf(true); }

void CommonPopPanel::BindCloseButton(Engine::CallbackList<>& onClick) {
    // The callback holds a plain this, so the subscription is kept as a member to end with the
    // panel.
    mCloseClick = onClick.Add([this] { OnClickClose(); });
}

// --- Toast

void CommonTipPanel::OnOpen(const Framework::UIDataPtr& uiData) {
    if (auto* data = dynamic_cast<const CommonTipData*>(uiData.get())) ShowHint(*data);
}

void CommonTipPanel::StopTimers() {
    mFade.Kill();
    mCloseTimer.Kill();
}

void CommonTipPanel::ShowHint(const CommonTipData& data) {
    // Old timers must go first: a toast given new text 1.5 seconds into a 2 second showing would
    // otherwise close 0.5 seconds later.
    StopTimers();
    if (data.tip.empty()) {
        CloseSelf(true);
        return;
    }
    if (Text) Text->SetText(data.tip);
    canvas = GetGameObject().GetComponent<Engine::CanvasGroup>();
    if (!canvas) return;  // without its group the toast stays until closed by hand
    // A re-used toast may already be opaque, so each showing starts its fade from zero.
    canvas->alpha = 0.0f;
    mFade = Engine::Tweens::Fade(Engine::FadableOf(canvas), 1.0f, kFadeInSeconds);
    // The fade and this interval start together, so a 2 second toast is fully opaque for about 1.8
    // seconds.
    const float seconds = data.DispleyTime > 0.0f ? data.DispleyTime : kDefaultDisplaySeconds;
    Engine::Handle<CommonTipPanel> self(this);
    mCloseTimer = Engine::Sequence::Create();
    mCloseTimer.AppendInterval(seconds).AppendCallback([self] {
        if (CommonTipPanel* panel = self.Get()) panel->CloseSelf(true);
    });
    mCloseTimer.SetLink(this);
}

void CommonTipPanel::OnClose() {
    // A toast closed early still has its close timer pending; stopping it here prevents a second
    // CloseSelf.
    StopTimers();
    UIPanel::OnClose();
}

// --- Template types

namespace {

using Engine::GameObject;
using Engine::PropertyReader;

template <class Panel>
void ReadCloseButton(Panel& panel, PropertyReader& p, std::string_view key) {
    // Panel can be any type with a BindCloseButton method; the button's click list is handed over
    // once the reference resolves.
    p.ReadReference(key, std::function<void(ScaleAniBtn&)>(
                             [&panel](ScaleAniBtn& button) { panel.BindCloseButton(button.onClick); }));
}

void ReadText(Engine::Text*& out, PropertyReader& p, std::string_view key) {
    // The callback writes through a reference to out, so callers pass component fields, not
    // locals. If it does not run, the field keeps its null default.
    p.ReadReference(key, std::function<void(Engine::Text&)>([&out](Engine::Text& t) { out = &t; }));
}

void ReadObject(GameObject*& out, PropertyReader& p, std::string_view key) {
    p.ReadReference(key, std::function<void(GameObject&)>([&out](GameObject& o) { out = &o; }));
}

// An item template written inline as a node tree.
std::shared_ptr<const Engine::Prefab> ReadInlineTemplate(PropertyReader& p, std::string_view key) {
    // An absent key quietly means no template, while a value of the wrong kind or a node that does
    // not build is also reported. All three give null.
    const nlohmann::json* raw = p.Raw(key);
    if (!raw) return nullptr;
    if (!raw->is_object()) {
        p.Problem(key, "expected a node object; no template");
        return nullptr;
    }
    // The node is already parsed JSON, so dump turns it back into text for Parse.
    auto prefab = Engine::Prefab::Parse(raw->dump(), std::string(key));
    if (!prefab) p.Problem(key, "the node does not build; no template");
    return prefab;
}

}  // namespace

void RegisterCommonPopupTypes() {
    static std::once_flag once;
    // call_once also makes a second thread wait until the first has finished registering, so no
    // caller returns with the types half registered.
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();  // the close buttons
        Engine::RegisterComponentType<CommonPopPanel>("CommonPopPanel", [](CommonPopPanel& c, PropertyReader& p) {
            ReadText(c.TitleText, p, "TitleText");
            ReadText(c.TipText, p, "TipText");
            ReadObject(c.ctn_noInternet, p, "ctn_noInternet");
            ReadObject(c.ctn_default, p, "ctn_default");
            ReadCloseButton(c, p, "CloseButton");
        });
        Engine::RegisterComponentType<CommonTipPanel>("CommonTipPanel", [](CommonTipPanel& c, PropertyReader& p) {
            ReadText(c.Text, p, "Text");
        });
        Engine::RegisterComponentType<GainRewardPanel>("GainRewardPanel", [](GainRewardPanel& c, PropertyReader& p) {
            ReadObject(c.RewardRow1, p, "RewardRow1");
            ReadObject(c.RewardRow2, p, "RewardRow2");
            c.RewardItemTemplate = ReadInlineTemplate(p, "RewardItemTemplate");
            c.NoAdsRewardTemplate = ReadInlineTemplate(p, "NoAdsRewardTemplate");
            ReadCloseButton(c, p, "CloseButton");
        });
    });
}

}  // namespace Tavol::Common
