// Template names of the playing screen's components and of the in-level tip
// panels; see RegisterPlayingScreenTypes in puzzle/game_playing_panel.h.
#include <functional>
#include <mutex>
#include <string_view>

#include "engine/scene/prefab.h"
#include "puzzle/panels/add_prop_panel.h"
#include "puzzle/panels/boss_level_panel.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/panels/prop_widget.h"
#include "puzzle/panels/time_limit_tip_panel.h"
#include "resources/localization_text.h"
#include "ui/common_pop_panel.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

namespace {

using Engine::GameObject;
using Engine::PropertyReader;

// Fills a component field from a template reference; T is deduced from the field, so a Text
// pointer asks for a Text. The callback writes to the field itself rather than to a copy, so the
// component must still exist whenever it runs. If it never runs, the field keeps its initial
// value.
template <class T>
void ReadComponent(T*& out, PropertyReader& p, std::string_view key) {
    p.ReadReference(key, std::function<void(T&)>([&out](T& c) { out = &c; }));
}

void ReadObject(GameObject*& out, PropertyReader& p, std::string_view key) {
    p.ReadReference(key, std::function<void(GameObject&)>([&out](GameObject& o) { out = &o; }));
}

// Buttons are not stored in a field here. The caller's bind function receives the button and hands
// it to the component, which attaches its own click handler.
void ReadButton(PropertyReader& p, std::string_view key, std::function<void(ScaleAniBtn&)> bind) {
    p.ReadReference(key, std::move(bind));
}

// Pairs each template type name with a reader that fills one component. The key strings are a
// contract with the templates: renaming one on a single side breaks the link between the template
// entry and its field.
void RegisterTypes() {
    RegisterCommonWidgetTypes();
    RegisterCommonPopupTypes();

    Engine::RegisterComponentType<GamingPanel>("GamingPanel", [](GamingPanel& c, PropertyReader& p) {
        ReadComponent(c.mTextLevel, p, "mTextLevel");
        ReadComponent(c.mBossTextLevel, p, "mBossTextLevel");
        ReadObject(c.mRemoveAdObj, p, "mRemoveAdObj");
        ReadObject(c.HammerUseTip, p, "HammerUseTip");
        ReadObject(c.PropGroup, p, "PropGroup");
        ReadObject(c.HandAni, p, "HandAni");
        ReadObject(c.LevelBg, p, "LevelBg");
        ReadObject(c.LevelBgRed, p, "LevelBgRed");
        ReadObject(c.LevelBgBlue, p, "LevelBgBlue");
        ReadObject(c.CtnLimitClock, p, "CtnLimitClock");
        // These two are plain numbers read straight into the fields, which hold 3 and 5 seconds
        // from the header before the read.
        p.Read("mFirstHandTipTime", c.mFirstHandTipTime);
        p.Read("mSecondHandTipTime", c.mSecondHandTipTime);
        // The three buttons arrive through separate callbacks, so BindButtons runs once per button
        // with null in the other two places. A null there has to leave a binding made by an
        // earlier call alone.
        ReadButton(p, "PauseButton", [&c](ScaleAniBtn& b) { c.BindButtons(&b, nullptr, nullptr); });
        ReadButton(p, "ReplayButton", [&c](ScaleAniBtn& b) { c.BindButtons(nullptr, &b, nullptr); });
        ReadButton(p, "ExitHammerButton", [&c](ScaleAniBtn& b) { c.BindButtons(nullptr, nullptr, &b); });
    });
    Engine::RegisterComponentType<PropWidget>("PropWidget", [](PropWidget& c, PropertyReader& p) {
        // The template spells the prop by name and the field takes the number, so "Hammer" gives
        // 1. The numbers must stay in step with the enum behind propType.
        p.ReadEnum("PropType", c.propType, {{"Hole", 0}, {"Hammer", 1}, {"Toolbox", 2}});
        ReadComponent(c.text_count, p, "text_count");
        ReadComponent(c.text_unlock_level, p, "text_unlock_level");
        ReadComponent(c.mBtn, p, "mBtn");
        ReadObject(c.mUnlockState, p, "mUnlockState");
        ReadObject(c.mLockState, p, "mLockState");
    });
    Engine::RegisterComponentType<AddPropPanel>("AddPropPanel", [](AddPropPanel& c, PropertyReader& p) {
        ReadComponent(c.text_price, p, "text_price");
        ReadComponent(c.icon_prop, p, "icon_prop");
        ReadComponent(c.TitleText, p, "TitleText");
        ReadComponent(c.DescText, p, "DescText");
        // Position decides the role here: coin first, video second, close third.
        ReadButton(p, "CoinButton", [&c](ScaleAniBtn& b) { c.BindButtons(&b, nullptr, nullptr); });
        ReadButton(p, "VideoButton", [&c](ScaleAniBtn& b) { c.BindButtons(nullptr, &b, nullptr); });
        ReadButton(p, "CloseButton", [&c](ScaleAniBtn& b) { c.BindButtons(nullptr, nullptr, &b); });
    });
    Engine::RegisterComponentType<BossLevelPanel>("BossLevelPanel", [](BossLevelPanel& c, PropertyReader& p) {
        // The lights are the images directly under the named object, in order.
        p.ReadReference("Lights", std::function<void(GameObject&)>([&c](GameObject& lights) {
                            // Children without an Image are skipped, so an index in LightsList
                            // need not equal the child index: with images on children 0 and 2
                            // only, the list has two entries and the second is child 2.
                            for (size_t i = 0; i < lights.ChildCount(); ++i)
                                if (auto* image = lights.Child(i)->GetComponent<Engine::Image>())
                                    c.LightsList.push_back(image);
                        }));
        ReadObject(c.ctn_container, p, "ctn_container");
    });
    Engine::RegisterComponentType<GameLimitTimeTipPanel>(
        "GameLimitTimeTipPanel", [](GameLimitTimeTipPanel& c, PropertyReader& p) {
            ReadComponent(c.text_time, p, "text_time");
            ReadButton(p, "CloseButton", [&c](ScaleAniBtn& b) { c.BindCloseButton(&b); });
        });
    Engine::RegisterComponentType<EnterGameAniPanel>("EnterGameAniPanel", [](EnterGameAniPanel& c, PropertyReader& p) {
        ReadComponent(c.text_number, p, "text_number");
    });
    Tavol::Framework::RegisterLocalizationTextType();
    Engine::RegisterComponentType<GameSafeScale>("GameSafeScale", [](GameSafeScale& c, PropertyReader& p) {
        ReadObject(c.rectView, p, "rectView");
    });
}

}  // namespace

void RegisterPlayingScreenTypes() {
    // The flag lives for the whole program, so repeated calls do nothing, and a thread that calls
    // during the first run waits until the registration is complete.
    static std::once_flag once;
    std::call_once(once, RegisterTypes);
}

}  // namespace Tavol::Common
