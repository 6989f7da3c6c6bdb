/*
 * Ties type names used in templates to functions that fill a component from its properties. Plain
 * values are read straight into the component's fields, while references to other objects arrive
 * through callbacks that store a pointer. Those callbacks hold a handle to the component instead
 * of its address, and do nothing when the handle no longer yields it. Widgets with nothing to read
 * are registered by name alone.
 */
#include "ui/widgets/widget_types.h"

#include <functional>
#include <optional>

#include "engine/scene/prefab.h"
#include "ui/widgets/curved_text.h"
#include "ui/widgets/menu_safe_area.h"
#include "ui/widgets/on_pointer_click_event_trigger.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/shake_animation.h"
#include "ui/widgets/sprite_switch.h"

namespace Tavol::Common {

namespace {

using Engine::GameObject;
using Engine::PropertyReader;

// Replaces the list completely or not at all: colours gather in a local vector that is moved to
// out only after each entry has parsed. With three entries and a bad second one, the problem is
// reported and out keeps its earlier contents. An empty array is valid and clears the list.
void ReadColors(std::vector<Engine::Color>& out, PropertyReader& p) {
    const nlohmann::json* raw = p.Raw("colors");
    // A missing property is not an error; the component keeps the colours it has.
    if (!raw) return;
    if (!raw->is_array()) {
        p.Problem("colors", "expected an array of colours; skipped");
        return;
    }
    std::vector<Engine::Color> colors;
    for (const nlohmann::json& value : *raw) {
        std::optional<Engine::Color> c = Engine::ColorFromJson(value);
        if (!c) {
            p.Problem("colors", "an entry is not a colour; the list is skipped");
            return;
        }
        colors.push_back(*c);
    }
    out = std::move(colors);
}

}  // namespace

void RegisterCommonWidgetTypes() {
    Engine::RegisterComponentType<ScaleAniBtn>("ScaleAniBtn", [](ScaleAniBtn& b, PropertyReader& p) {
        // Interactable is reached through its getter and setter, unlike the fields below. The
        // setter runs only when Read returns true, so otherwise the button's current state stays
        // untouched.
        bool interactable = b.Interactable();
        if (p.Read("interactable", interactable)) b.SetInteractable(interactable);
        // The callback captures this handle by value, since a reference to b would dangle if the
        // callback ran after the button was destroyed.
        Engine::Handle<ScaleAniBtn> self(&b);
        p.ReadReference<Engine::Graphic>("targetGraphic", std::function<void(Engine::Graphic&)>([self](Engine::Graphic& g) {
                                             if (ScaleAniBtn* btn = self.Get()) btn->SetTargetGraphic(&g);
                                         }));
        // The keys match the field names letter for letter, capitals included, so renaming a field
        // must not change its key or existing templates would lose the setting.
        p.Read("eventName", b.eventName);
        p.Read("HasClickCD", b.HasClickCD);
        p.Read("scaleAnim", b.scaleAnim);
        p.Read("clickDownScale", b.clickDownScale);
        p.Read("normalScale", b.normalScale);
        p.Read("maxScale", b.maxScale);
        p.Read("UnSupportLongTouch", b.UnSupportLongTouch);
        p.Read("durationThreshold", b.durationThreshold);
    });
    Engine::RegisterComponentType<CurvedText>("CurvedText", [](CurvedText& c, PropertyReader& p) {
        p.Read("radius", c.radius);
    });
    // The empty braces stand for a reader that does not exist: a template can name these four
    // types, but no properties are read for them here.
    Engine::RegisterComponentType<MenuSafeArea>("MenuSafeArea", {});
    Engine::RegisterComponentType<OnPointerClickEventTrigger>("OnPointerClickEventTrigger", {});
    Engine::RegisterComponentType<Empt4Raycast>("Empt4Raycast", {});
    Engine::RegisterComponentType<PanelPhysics>("PanelPhysics", {});
    Engine::RegisterComponentType<ShakeAnimation>("ShakeAnimation", [](ShakeAnimation& s, PropertyReader& p) {
        p.Read("shakeAmount", s.shakeAmount);
        p.Read("shakeSpeed", s.shakeSpeed);
    });
    Engine::RegisterComponentType<SceneObjTweenScale>("SceneObjTweenScale", [](SceneObjTweenScale& s, PropertyReader& p) {
        Engine::Handle<SceneObjTweenScale> self(&s);
        // Without a type argument the callback receives the game object itself; the typed form
        // used for the other references delivers a component such as an Image.
        p.ReadReference("obj", std::function<void(GameObject&)>([self](GameObject& o) {
                            if (SceneObjTweenScale* c = self.Get()) c->obj = &o;
                        }));
    });
    Engine::RegisterComponentType<SpriteSwitch>("SpriteSwitch", [](SpriteSwitch& s, PropertyReader& p) {
        Engine::Handle<SpriteSwitch> self(&s);
        p.ReadReference<Engine::Image>("img", std::function<void(Engine::Image&)>([self](Engine::Image& i) {
                                           if (SpriteSwitch* c = self.Get()) c->img = &i;
                                       }));
    });
    // The colours are read directly, while img and text are separate references sharing one
    // handle, so either can be set without the other.
    Engine::RegisterComponentType<SpriteAndColorSwitch>("SpriteAndColorSwitch", [](SpriteAndColorSwitch& s, PropertyReader& p) {
        ReadColors(s.colors, p);
        Engine::Handle<SpriteAndColorSwitch> self(&s);
        p.ReadReference<Engine::Image>("img", std::function<void(Engine::Image&)>([self](Engine::Image& i) {
                                           if (SpriteAndColorSwitch* c = self.Get()) c->img = &i;
                                       }));
        p.ReadReference<Engine::Text>("text", std::function<void(Engine::Text&)>([self](Engine::Text& t) {
                                          if (SpriteAndColorSwitch* c = self.Get()) c->text = &t;
                                      }));
    });
}

}  // namespace Tavol::Common
