/*
 * Hands out the UI root, building it from its template when no live one is found, and runs what
 * hangs on it: panel layers, a counted click mask and the roller door. Component types have to be
 * registered before a template is instantiated, because their readers fill the handles used here.
 * Door requests go from RollerDoorComponent, which loads the door on demand, to RollerDoorPanel,
 * which moves the node with tweens. Delayed callbacks hold handles and test them, since the object
 * may be gone by the time they fire.
 */
#include "ui/ui_root.h"

#include <mutex>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/render/camera.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "resources/resources_load.h"
#include "resources/template_asset.h"
#include "ui/camera_controller.h"
#include "ui/panel_open_effect.h"
#include "ui/ui_panel.h"

namespace Tavol::Framework {

namespace Tweens = Engine::Tweens;

// Checked for liveness at each use, so a destroyed root leads to a new search or build instead of
// a stale pointer.
Engine::Handle<UIRoot> UIRoot::mInstance;

namespace {

// Gives the level's position in kAllUILevels, the order in which the template reader fills Levels,
// so the enum's own numbers do not matter. An unknown value yields the array's length, a slot the
// reader does not fill, and LevelContainer then returns null.
size_t LevelSlot(UILevel level) {
    for (size_t i = 0; i < std::size(kAllUILevels); ++i)
        if (kAllUILevels[i] == level) return i;
    return std::size(kAllUILevels);
}

bool IsLive(const Engine::Component* c) { return c && !c->IsDestroyed(); }

UIRoot* FindRootInScenes() {
    Engine::App* app = Engine::App::TryCurrent();
    if (!app) return nullptr;
    for (Engine::Scene* scene : app->Scenes().LoadedScenes())
        for (Engine::GameObject* root : scene->Roots())
            for (UIRoot* found : root->GetComponentsInChildren<UIRoot>(true))
                if (IsLive(found)) return found;
    return nullptr;
}

}  // namespace

// --- UIRoot

UIRoot* UIRoot::Instance() {
    if (UIRoot* held = mInstance.Get(); IsLive(held)) return held;
    if (UIRoot* found = FindRootInScenes()) {
        mInstance = found;
        return found;
    }
    // Has to precede InstantiateTemplate, so that the component names in the template resolve to
    // types and readers.
    RegisterUIKitComponentTypes();
    Engine::GameObject* object = InstantiateTemplate("UIRoot", "", nullptr);
    UIRoot* root = object ? object->GetComponent<UIRoot>() : nullptr;
    if (!root) {
        LogUtils::LogError("UIRoot: the built-in template \"UIRoot\" cannot be built; panels have no root");
        // An object without a UIRoot is removed and mInstance is not set to it, so the next call
        // tries the build again.
        if (object) Engine::Destroy(object);
        return nullptr;
    }
    object->SetName("UIRoot");
    Engine::DontDestroyOnLoad(object);
    mInstance = root;
    return root;
}

Engine::Camera* UIRoot::UICamera() { return Tavol::Common::CameraController::Instance()->UICamera.Get(); }

void UIRoot::Awake() {
    if (Engine::Canvas* canvas = GetCanvas()) {
        if (Engine::Camera* camera = UICamera()) canvas->SetWorldCamera(camera);
    }
    // With the counter at its initial 0 this hides a mask that the template left active.
    if (Engine::GameObject* mask = BlockClickMask.Get()) mask->SetActive(mBlockClickCount > 0);
}

Engine::GameObject* UIRoot::LevelContainer(UILevel level) const {
    const size_t slot = LevelSlot(level);
    return slot < Levels.size() ? Levels[slot].Get() : nullptr;
}

void UIRoot::SetLevelOfPanel(UILevel level, UIPanel& panel) {
    Engine::GameObject* container = LevelContainer(level);
    if (!container) return;
    panel.GetGameObject().SetParent(container, true);
    panel.GetGameObject().SetAsLastSibling();
}

// The counter lets several blockers overlap: two calls with +1 need two with -1 before the mask
// goes. Surplus releases are absorbed, as 1 with a delta of -3 ends at 0. A release that leaves
// the count above 0 restarts the timer too, with its own duration.
void UIRoot::ChangeBlockClickCount(int delta, int duration) {
    mBlockClickCount += delta;
    if (mBlockClickCount < 0) mBlockClickCount = 0;
    Engine::GameObject* mask = BlockClickMask.Get();
    if (!mask) return;
    mask->SetActive(mBlockClickCount > 0);
    // The old timer goes even when the count has dropped to 0; left running, it would clear a
    // block that begins later.
    mPendingRelease.Kill();
    if (mBlockClickCount >= 1) {
        Engine::Handle<UIRoot> self(this);
        // The tween has no setter and serves purely as a timer. It lacks SetUpdate(true), so it
        // stands still while game time is stopped.
        mPendingRelease = Tweens::Float(0.0f, 1.0f, static_cast<float>(duration), {})
                              .SetLink(this)
                              .OnComplete([self] {
                                  if (UIRoot* root = self.Get()) root->DelayInActiveBlock();
                              });
    }
}

// Clears the blocks of every caller at once. A caller that takes its own block back afterwards
// meets the clamp at 0.
void UIRoot::DelayInActiveBlock() {
    mBlockClickCount = 0;
    if (Engine::GameObject* mask = BlockClickMask.Get()) mask->SetActive(false);
}

Engine::Canvas* UIRoot::GetCanvas() const { return GetGameObject().GetComponent<Engine::Canvas>(); }
Engine::CanvasScaler* UIRoot::GetScaler() const { return GetGameObject().GetComponent<Engine::CanvasScaler>(); }

void UIRoot::SetResolution(int width, int height, float matchOnWidthOrHeight) {
    if (Engine::CanvasScaler* scaler = GetScaler()) {
        scaler->referenceResolution = {static_cast<float>(width), static_cast<float>(height)};
        scaler->matchWidthOrHeight = matchOnWidthOrHeight;
    }
}

glm::vec2 UIRoot::GetResolution() const {
    Engine::CanvasScaler* scaler = GetScaler();
    return scaler ? scaler->referenceResolution : glm::vec2(0.0f);
}

float UIRoot::GetMatchOrWidthOrHeight() const {
    Engine::CanvasScaler* scaler = GetScaler();
    return scaler ? scaler->matchWidthOrHeight : 0.0f;
}

void UIRoot::ScreenSpaceOverlayRenderMode() {
    if (Engine::Canvas* canvas = GetCanvas()) canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
    if (Engine::Camera* camera = UICamera()) camera->GetGameObject().SetActive(false);
}

// Undoes the overlay mode: the camera object that mode switched off is switched on again before
// the canvas is given it.
void UIRoot::ScreenSpaceCameraRenderMode() {
    Engine::Camera* camera = UICamera();
    if (camera) camera->GetGameObject().SetActive(true);
    if (Engine::Canvas* canvas = GetCanvas()) {
        canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        if (camera) canvas->SetWorldCamera(camera);
    }
}

// --- Roller door

RollerDoorPanel* RollerDoorComponent::Door() const {
    Engine::GameObject* door = mRollerDoor.Get();
    return door ? door->GetComponent<RollerDoorPanel>() : nullptr;
}

bool RollerDoorComponent::LoadRollerDoor() {
    RegisterUIKitComponentTypes();
    Engine::GameObject* parent = root.Get() ? root.Get() : &GetGameObject();
    Engine::GameObject* door = InstantiateTemplate(Tavol::Common::TemplateRes::ROLLER_DOOR_PANEL,
                                                   std::string("common.ab"), parent);
    // A door without its panel counts as a failed load. Clearing the handle makes the next Open or
    // Close try again.
    if (door && !door->GetComponent<RollerDoorPanel>()) {
        LogUtils::LogError("RollerDoor: the door template carries no RollerDoorPanel");
        Engine::Destroy(door);
        door = nullptr;
    }
    mRollerDoor = door;
    return door != nullptr;
}

void RollerDoorComponent::Close(std::function<void()> onComplete) {
    if (!Door() && !LoadRollerDoor()) {
        // Whatever waits behind the door (a scene switch, start-up) goes on.
        LogUtils::LogError("RollerDoor: no door to close; running its callback at once");
        if (onComplete) onComplete();
        return;
    }
    // Door() is not null here: LoadRollerDoor returns true only for a door that carries a
    // RollerDoorPanel.
    Door()->Close(std::move(onComplete));
}

void RollerDoorComponent::Open(std::function<void()> onComplete) {
    if (!Door() && !LoadRollerDoor()) {
        LogUtils::LogError("RollerDoor: no door to open; running its callback at once");
        if (onComplete) onComplete();
        return;
    }
    Door()->Open(std::move(onComplete));
}

// The local y at which the door is out of view: its own height plus a margin of 100, so a node
// 1920 high rises to 2020. Read at each call, so it follows the current size.
float RollerDoorPanel::RaisedY() const {
    Engine::GameObject* node = root.Get();
    Engine::RectTransform* rect = node ? node->GetRectTransform() : nullptr;
    return (rect ? rect->Size().y : 0.0f) + 100.0f;
}

// A tween without a setter, used as a timer. The link ties it to this object's lifetime, and
// SetUpdate(true) keeps it running while game time is stopped.
void RollerDoorPanel::AfterRealtime(float seconds, std::function<void()> fn) {
    Tweens::Float(0.0f, 1.0f, seconds, {}).SetUpdate(true).SetLink(&GetGameObject()).OnComplete(std::move(fn));
}

void RollerDoorPanel::SetDoorIsVague(bool isVague) {
    if (Engine::GameObject* vague = doorVague.Get()) vague->SetActive(isVague);
    if (Engine::GameObject* light = doorLight.Get()) light->SetActive(!isVague);
}

void RollerDoorPanel::Close(std::function<void()> onComplete) {
    SetDoorIsVague(false);
    Engine::GameObject* node = root.Get();
    if (node) {
        node->SetActive(true);
        Engine::Transform& t = node->GetTransform();
        // Stops an Open still under way, whose tween would pull the node up against this one and
        // hide it at the end.
        Tweens::Kill(&t);
        glm::vec3 p = t.LocalPosition();
        t.SetLocalPosition({p.x, RaisedY(), p.z});
        // Unscaled, as its callbacks are: an ad asked for behind the closing
        // door stops game time, and a door on game time would stay down
        // over the ad and its close button.
        Tweens::MoveLocalY(t, 0.0f, CloseDuration).SetEase(Engine::Ease::InSine).SetUpdate(true);
    }
    Engine::Handle<RollerDoorPanel> self(this);
    // Fires 0.1 s after the 0.35 s drop has ended. As a separate timer it also runs when there is
    // no moving node, and an Open that kills the node's tweens does not cancel it.
    AfterRealtime(CloseCallbackDelay, [self, onComplete = std::move(onComplete)] {
        if (self && onComplete) onComplete();
    });
    // Repeats the lit look because an Open just before this leaves its own 0.15 s timer running,
    // which blurs the door. With Open at 0 and Close at 0.05, the blur comes at 0.15 and this puts
    // the lit look back at 0.26.
    AfterRealtime(0.21f, [self] {
        if (RollerDoorPanel* door = self.Get()) door->SetDoorIsVague(false);
    });
    Audio::AudioKit::PlaySound(Tavol::Common::AudioRes::TRUCK_DOOR_SHOW, std::string("common.ab"));
}

void RollerDoorPanel::Open(std::function<void()> onComplete) {
    Engine::Handle<RollerDoorPanel> self(this);
    Engine::GameObject* node = root.Get();
    if (node) {
        node->SetActive(true);
        Engine::Transform& t = node->GetTransform();
        Tweens::Kill(&t);
        glm::vec3 p = t.LocalPosition();
        // Starts from fully closed, wherever an interrupted drop had left the node.
        t.SetLocalPosition({p.x, 0.0f, p.z});
        Tweens::MoveLocalY(t, RaisedY(), OpenDuration)
            .SetEase(Engine::Ease::InSine)
            .SetUpdate(true)
            .OnComplete([self, onComplete = std::move(onComplete)] {
                // Raised by the height it had: a screen that grows later (a
                // window made taller, a phone unfolded) would bring its lower
                // slats back into view, so the raised door is put away.
                if (RollerDoorPanel* door = self.Get())
                    if (Engine::GameObject* raised = door->root.Get()) raised->SetActive(false);
                // Runs after the node is hidden, so a callback that closes the door again does not
                // have its node switched off behind it.
                if (self && onComplete) onComplete();
            });
    } else if (onComplete) {
        LogUtils::LogError("RollerDoor: the door has no moving node; running its callback at once");
        onComplete();
    }
    AfterRealtime(0.15f, [self] {
        if (RollerDoorPanel* door = self.Get()) door->SetDoorIsVague(true);
    });
}

// --- Template types

void RegisterUIKitComponentTypes() {
    // Both UIRoot::Instance and LoadRollerDoor call this before building a template; the flag lets
    // them do so in either order and repeatedly.
    static std::once_flag once;
    std::call_once(once, [] {
        using Engine::GameObject;
        using Engine::PropertyReader;
        RegisterPanelOpenEffectTypes();
        Engine::RegisterComponentType<UIPanel>("UIPanel", {});
        Engine::RegisterComponentType<UIRoot>("UIRoot", [](UIRoot& r, PropertyReader& p) {
            for (size_t i = 0; i < std::size(kAllUILevels); ++i) {
                // The property names come from UILevelName, and i is copied so that each reader
                // keeps its own slot. Levels has 16 entries, so kAllUILevels may not grow past
                // that without it.
                p.ReadReference(UILevelName(kAllUILevels[i]),
                                std::function<void(GameObject&)>([&r, i](GameObject& o) { r.Levels[i] = &o; }));
            }
            p.ReadReference("ObjectPool", std::function<void(GameObject&)>([&r](GameObject& o) { r.ObjectPool = &o; }));
            p.ReadReference("BlockClickMask",
                            std::function<void(GameObject&)>([&r](GameObject& o) { r.BlockClickMask = &o; }));
            p.ReadReference("RollerDoor", std::function<void(RollerDoorComponent&)>(
                                              [&r](RollerDoorComponent& d) { r.RollerDoor = &d; }));
        });
        Engine::RegisterComponentType<RollerDoorComponent>("RollerDoorComponent",
                                                           [](RollerDoorComponent& d, PropertyReader& p) {
            p.ReadReference("root", std::function<void(GameObject&)>([&d](GameObject& o) { d.root = &o; }));
        });
        Engine::RegisterComponentType<RollerDoorPanel>("RollerDoorPanel", [](RollerDoorPanel& d, PropertyReader& p) {
            // The same property name as on RollerDoorComponent, with another meaning: there it is
            // the parent the door is built under, here the node that moves.
            p.ReadReference("root", std::function<void(GameObject&)>([&d](GameObject& o) { d.root = &o; }));
            p.ReadReference("doorLight", std::function<void(GameObject&)>([&d](GameObject& o) { d.doorLight = &o; }));
            p.ReadReference("doorVague", std::function<void(GameObject&)>([&d](GameObject& o) { d.doorVague = &o; }));
        });
    });
}

}  // namespace Tavol::Framework
