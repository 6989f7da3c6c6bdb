/*
 * Animates panels in and out with tweens on the alpha of a canvas group and, in some effects, on
 * the scale, position or colours of nodes. FadeGroup is the shared base: an opening fade starts
 * from a given alpha, a closing one from the current alpha, and the close callback hangs on the
 * end of that fade. The factory maps an open action to a component to add, while the registration
 * at the end lets templates name the components themselves.
 */
#include "ui/panel_open_effect.h"

#include <memory>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/platform/log.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"

namespace Tavol::Framework {

using Engine::Ease;
namespace Tweens = Engine::Tweens;

Engine::CanvasGroup& EnsureCanvasGroup(Engine::GameObject& object) {
    if (auto* group = object.GetComponent<Engine::CanvasGroup>()) return *group;
    return *object.AddComponent<Engine::CanvasGroup>();
}

namespace {

// Restarts the group fade from `from` (or from where it is, when from < 0).
Engine::Tween FadeGroup(Engine::GameObject& object, float from, float to, float seconds) {
    Engine::CanvasGroup& group = EnsureCanvasGroup(object);
    // SetTarget below tags the new fade with the group, which is how this kill finds it at the
    // next restart. Two fades never pull at the same alpha this way.
    Tweens::Kill(&group);
    // A close passes -1: a panel caught at alpha 0.4 fades on from 0.4 without a jump, and still
    // takes the full time.
    if (from >= 0.0f) group.alpha = from;
    return Tweens::Fade(Engine::FadableOf(&group), to, seconds).SetTarget(&group);
}

// Without a rect the height is 0, and a top view then neither gets raised nor slides.
float RectHeight(Engine::GameObject& object) {
    Engine::RectTransform* rect = object.GetRectTransform();
    return rect ? rect->Size().y : 0.0f;
}

}  // namespace

// --- PanelOpenScale

Engine::GameObject& PanelOpenScale::UseContainer() {
    // The fallback is stored, so later opens and closes scale the same node.
    if (!Container) Container = &GetGameObject();
    return *Container.Get();
}

void PanelOpenScale::Open() {
    Engine::Transform& node = UseContainer().GetTransform();
    Tweens::Kill(&node);
    node.SetLocalScale(glm::vec3(0.03f));
    // OutBack shoots a little past full size before it settles at 1.
    Tweens::Scale(node, 1.0f, 0.35f).SetEase(Ease::OutBack);
    FadeGroup(GetGameObject(), 0.0f, 1.0f, 0.3f);
}

void PanelOpenScale::Close(std::function<void()> callback) {
    // The callback is copied, not moved, because the graphics' handlers below need it too. A panel
    // with no enabled graphic still signals through this fade.
    FadeGroup(GetGameObject(), -1.0f, 0.0f, 0.3f).OnComplete(callback);
    // Every visible graphic fades to clear white as well; the first of those
    // fades to end signals completion too (the panel acts only once).
    auto signalled = std::make_shared<bool>(false);
    for (Engine::Graphic* graphic : GetGameObject().GetComponentsInChildren<Engine::Graphic>(false)) {
        if (!graphic->Enabled()) continue;
        Tweens::ColorTo(Engine::ColorableOf(graphic), Engine::Color{1, 1, 1, 0}, 0.3f)
            .OnComplete([signalled, callback] {
                // All graphics of this close share one flag, so ten of them give one call between
                // them; with the group fade, the callback runs at most twice.
                if (*signalled) return;
                *signalled = true;
                if (callback) callback();
            });
    }
    Engine::Transform& node = UseContainer().GetTransform();
    Tweens::Kill(&node);
    // At 0.28 s the shrink is set to end just before the 0.3 s fades that signal the close.
    Tweens::Scale(node, 0.01f, 0.28f).SetEase(Ease::InBack);
}

// --- PanelOpenFade

void PanelOpenFade::Open() { FadeGroup(GetGameObject(), 0.0f, 1.0f, 0.3f); }

void PanelOpenFade::Close(std::function<void()> callback) {
    FadeGroup(GetGameObject(), -1.0f, 0.0f, 0.3f).OnComplete(std::move(callback));
}

// --- PanelOpenShop and the sliding panels

void PanelOpenShop::Open() { FadeGroup(GetGameObject(), 0.0f, 1.0f, 0.2f); }

void PanelOpenShop::Close(std::function<void()> callback) {
    FadeGroup(GetGameObject(), -1.0f, 0.0f, 0.2f).OnComplete(std::move(callback));
    if (Engine::GameObject* container = Container.Get()) {
        Tweens::Kill(&container->GetTransform());
        // The fade signals the end after 0.2 s, while this growth is timed for 0.3 s; the callback
        // does not wait for it.
        Tweens::Scale(container->GetTransform(), 1.2f, 0.3f);
    }
}

void PanelOpenWinStreak::Open() {
    EnsureCanvasGroup(GetGameObject());
    Engine::RectTransform* rect = GetGameObject().GetRectTransform();
    if (!rect) return;
    // The slide is found by id, not by target. The kill and the SetId below cast to the same base
    // pointer, so both name the same id.
    Tweens::KillById(Engine::TweenId(static_cast<const Engine::Object*>(this)));
    // Only x is moved off to the left; y keeps the value the layout gave it.
    rect->SetAnchoredPosition({-1300.0f, rect->AnchoredPosition().y});
    Tweens::AnchorPosX(*rect, 0.0f, 0.3f).SetEase(Ease::OutQuad).SetId(static_cast<const Engine::Object*>(this));
}

// --- PanelFadeMove

void PanelFadeMove::Awake() {
    if (Engine::GameObject* top = TopView.Get()) {
        Engine::Transform& t = top->GetTransform();
        // With a resting y of 500 and a height of 200, the top view waits at 700. Open takes the
        // 200 off again to get its goal, and Close returns to 700, ready for the next open.
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.0f, RectHeight(*top), 0.0f));
    }
}

void PanelFadeMove::Open() {
    FadeGroup(GetGameObject(), 0.0f, 1.0f, 0.6f);
    if (Engine::GameObject* top = TopView.Get()) {
        Engine::Transform& t = top->GetTransform();
        Tweens::Kill(&t);
        // Worked out from where the view stands now, so it must be fully raised, as Awake or a
        // finished Close leaves it.
        posTopStart = t.LocalPosition() - glm::vec3(0.0f, RectHeight(*top), 0.0f);
        Tweens::MoveLocal(t, posTopStart, 0.3f).SetEase(Ease::InSine);
    }
}

void PanelFadeMove::Close(std::function<void()> callback) {
    FadeGroup(GetGameObject(), -1.0f, 0.0f, 0.3f).OnComplete(std::move(callback));
    if (Engine::GameObject* top = TopView.Get()) {
        Engine::Transform& t = top->GetTransform();
        Tweens::Kill(&t);
        // The goal comes from the place stored by Open, not from the current position, so a close
        // in mid-slide still ends fully raised.
        Tweens::MoveLocal(t, posTopStart + glm::vec3(0.0f, RectHeight(*top), 0.0f), 0.3f).SetEase(Ease::InSine);
    }
}

// --- Factory

PanelOpenEffectFactory& PanelOpenEffectFactory::Instance() {
    static PanelOpenEffectFactory factory;
    return factory;
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// EffectKind.
PanelOpenEffectFactory::EffectKind PanelOpenEffectFactory::Create(PanelOpenAction type) const {
    switch (type) {
        case PanelOpenAction::Scale:
            return {"PanelOpenScale", [](Engine::GameObject& o) -> IPanelOpenEffect* {
                        return o.AddComponent<PanelOpenScale>();
                    }};
        case PanelOpenAction::Nothing:
            return {"PanelOpenNothing", [](Engine::GameObject& o) -> IPanelOpenEffect* {
                        return o.AddComponent<PanelOpenNothing>();
                    }};
        // Any action other than Scale and Nothing gets the fade, including values added to the
        // enum later.
        default:
            return {"PanelOpenFade", [](Engine::GameObject& o) -> IPanelOpenEffect* {
                        return o.AddComponent<PanelOpenFade>();
                    }};
    }
}

void RegisterPanelOpenEffectTypes() {
    using Engine::PropertyReader;
    // Generic because the effects with a Container share no base that declares it. The setter
    // holds the effect by reference, so the component must still exist when the reference is
    // resolved.
    auto readContainer = [](auto& effect, PropertyReader& p) {
        p.ReadReference("Container", std::function<void(Engine::GameObject&)>(
                                         [&effect](Engine::GameObject& o) { effect.Container = &o; }));
    };
    Engine::RegisterComponentType<PanelOpenScale>("PanelOpenScale", [readContainer](PanelOpenScale& e, PropertyReader& p) {
        readContainer(e, p);
    });
    // An empty reader: this effect has no properties for a template to set.
    Engine::RegisterComponentType<PanelOpenFade>("PanelOpenFade", {});
    Engine::RegisterComponentType<PanelOpenNothing>("PanelOpenNothing", {});
    Engine::RegisterComponentType<PanelOpenShop>("PanelOpenShop", [readContainer](PanelOpenShop& e, PropertyReader& p) {
        readContainer(e, p);
    });
    Engine::RegisterComponentType<PanelOpenWinStreak>(
        "PanelOpenWinStreak", [readContainer](PanelOpenWinStreak& e, PropertyReader& p) { readContainer(e, p); });
    Engine::RegisterComponentType<PanelOpenNutsPass>(
        "PanelOpenNutsPass", [readContainer](PanelOpenNutsPass& e, PropertyReader& p) { readContainer(e, p); });
    Engine::RegisterComponentType<PanelFadeMove>("PanelFadeMove", [](PanelFadeMove& e, PropertyReader& p) {
        p.ReadReference("TopView", std::function<void(Engine::GameObject&)>(
                                       [&e](Engine::GameObject& o) { e.TopView = &o; }));
    });
}

}  // namespace Tavol::Framework
