/*
 * Routes each frame's pointer and scroll samples to UI handlers. Process lays out the canvases,
 * feeds the samples in order to Press, MoveTo and Release, and checks long presses last. A raycast
 * finds the topmost graphic under the pointer, and the search for a handler climbs from its object
 * through the parents. What a press found is kept per pointer in mPointers as handles, so later
 * moves and the release go to the same objects, and one destroyed in between is skipped. An
 * application pause ends every press as cancelled through CancelAll.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "engine/platform/time.h"
#include "engine/ui/unmask.h"
#include "engine/scene/usage_error.h"

namespace Engine {
namespace {

EventSystem* gCurrent = nullptr;

// A component can implement an interface and still decline an event through WantsPointerEvent; it
// then counts as no handler, and the search in FindHandler may go on to the parent.
template <class I>
I* As(Component* c, PointerEventType type) {
    auto* h = dynamic_cast<I*>(c);
    return h && h->WantsPointerEvent(type) ? h : nullptr;
}

// Calls (or, with e null, only checks for) the handler of `type` on a component.
bool Dispatch(Component* c, PointerEventType type, PointerEventData* e) {
    switch (type) {
// Each use expands to a whole case that returns on both paths, so nothing falls through to the
// next one. The test and the call share one condition, so the check with a null e and the real
// call agree on what a handler is.
#define TAVOL_CASE(kind, iface, method)                       \
    case PointerEventType::kind:                              \
        if (auto* h = As<iface>(c, type)) {                   \
            if (e) h->method(*e);                             \
            return true;                                      \
        }                                                     \
        return false;
        TAVOL_CASE(PointerDown, IPointerDownHandler, OnPointerDown)
        TAVOL_CASE(PointerUp, IPointerUpHandler, OnPointerUp)
        TAVOL_CASE(PointerClick, IPointerClickHandler, OnPointerClick)
        TAVOL_CASE(LongPress, ILongPressHandler, OnLongPress)
        TAVOL_CASE(InitializePotentialDrag, IInitializePotentialDragHandler, OnInitializePotentialDrag)
        TAVOL_CASE(BeginDrag, IBeginDragHandler, OnBeginDrag)
        TAVOL_CASE(Drag, IDragHandler, OnDrag)
        TAVOL_CASE(EndDrag, IEndDragHandler, OnEndDrag)
        TAVOL_CASE(Scroll, IScrollHandler, OnScroll)
        TAVOL_CASE(PointerEnter, IPointerEnterHandler, OnPointerEnter)
        TAVOL_CASE(PointerExit, IPointerExitHandler, OnPointerExit)
#undef TAVOL_CASE
    }
    return false;
}

std::vector<Component*> HandlingComponents(GameObject* object, PointerEventType type) {
    std::vector<Component*> out;
    if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) return out;
    for (Component* c : object->GetComponents<Component>())
        if (c->IsActiveAndEnabled() && Dispatch(c, type, nullptr)) out.push_back(c);
    return out;
}

// Pass canvases draw their graphics in hierarchy order; hits are tested the other way round.
void CollectGraphics(GameObject& object, const Canvas* pass, std::vector<Graphic*>& out) {
    if (!object.ActiveInHierarchy()) return;
    // A nested canvas with a pass of its own is walked separately by RaycastAll; going into it
    // here would report its graphics twice and in the wrong order.
    if (auto* c = object.GetComponent<Canvas>(); c && c != pass && c->IsActiveAndEnabled() && c->PassCanvas() == c)
        return;
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->IsActiveAndEnabled()) out.push_back(g);
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectGraphics(*object.Child(i), pass, out);
}

bool MaskedOut(const GameObject& object, glm::vec2 canvasPos) {
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
        const auto* mask = o->GetComponent<RectMask>();
        if (mask && mask->IsActiveAndEnabled() && !mask->CanvasRect().Contains(canvasPos.x, canvasPos.y))
            return true;
    }
    return false;
}

// A raycast filter on the graphic's object or above it, up to its pass
// canvas, refuses the point.
bool FilteredOut(const Graphic& graphic, const Canvas& pass, glm::vec2 screenPos) {
    for (const GameObject* o = &graphic.GetGameObject(); o; o = o->Parent()) {
        for (Component* c : o->GetComponents<Component>()) {
            const auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c);
            if (filter && c->IsActiveAndEnabled() && !filter->IsRaycastLocationValid(screenPos)) return true;
        }
        if (o == &pass.GetGameObject()) break;
    }
    return false;
}

// Where a canvas's pass is drawn: with its camera (in the order cameras
// render) or over everything. Canvases of a later camera lie on top.
double DrawStage(const Canvas& canvas) {
    const Canvas* root = const_cast<Canvas&>(canvas).RootCanvas();
    const Camera* camera = root->GetRenderMode() == RenderMode::ScreenSpaceCamera ? root->WorldCamera() : nullptr;
    if (!camera || !camera->IsActiveAndEnabled()) return 1e30;
    if (const RenderSystem* rs = RenderSystem::Current()) {
        const auto& cameras = rs->LastFrame().cameras;
        for (size_t i = 0; i < cameras.size(); ++i)
            if (cameras[i].id == camera->RenderId()) return static_cast<double>(i);
    }
    return camera->Depth();
}

// Leaf first, up to the root. Handles rather than pointers, because enter and exit handlers run
// while UpdateHover is still walking the chains and may destroy objects in them.
std::vector<Handle<GameObject>> Chain(GameObject* leaf) {
    std::vector<Handle<GameObject>> chain;
    for (GameObject* o = leaf; o; o = o->Parent()) chain.emplace_back(o);
    return chain;
}

bool InChain(const std::vector<Handle<GameObject>>& chain, const Handle<GameObject>& h) {
    return std::find(chain.begin(), chain.end(), h) != chain.end();
}

}  // namespace

GameObject* FindHandler(GameObject* start, PointerEventType type) {
    for (GameObject* o = start; o; o = o->Parent())
        if (!HandlingComponents(o, type).empty()) return o;
    return nullptr;
}

bool ExecuteOn(GameObject* object, PointerEventType type, PointerEventData& e) {
    std::vector<Handle<Component>> targets;
    for (Component* c : HandlingComponents(object, type)) targets.emplace_back(c);
    // A handler may switch off or destroy the others: check each before calling it.
    for (const Handle<Component>& h : targets)
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) Dispatch(c, type, &e);
    // True when there was a handler at the start, even if an earlier one switched off or destroyed
    // the rest.
    return !targets.empty();
}

GameObject* ExecuteHierarchy(GameObject* start, PointerEventType type, PointerEventData& e) {
    GameObject* target = FindHandler(start, type);
    if (target) ExecuteOn(target, type, e);
    return target;
}

EventSystem::EventSystem(App& app) {
    if (gCurrent) FailUsage("a second EventSystem was created; one routes all the input of the App");
    gCurrent = this;
    mHook = app.AddPhaseHook(Phase::Input, [this] { Process(); });
    mPauseHook = Application::OnPause([this] { CancelAll(); });
}

EventSystem::~EventSystem() {
    Input::Reset();
    if (gCurrent == this) gCurrent = nullptr;
}

EventSystem* EventSystem::Current() { return gCurrent; }

float EventSystem::DragThresholdPixels() const { return Input::DesignToScreen({dragThresholdDesign, 0.0f}).x; }

std::vector<RaycastHit> EventSystem::RaycastAll(glm::vec2 screenPos) const {
    std::vector<RaycastHit> hits;
    std::vector<Canvas*> canvases = Canvas::ActivePassCanvases();  // sorting order, then activation
    // The sort must be stable: canvases of the same stage keep the sorting and activation order
    // they arrive in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return DrawStage(*a) < DrawStage(*b); });
    // Both loops run backwards through drawing order, so hits come out topmost first and
    // RaycastTop can take the front.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        std::vector<Graphic*> graphics;
        CollectGraphics(canvas->GetGameObject(), canvas, graphics);
        const glm::vec2 canvasPos = canvas->ScreenToCanvas(screenPos);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->RaycastTarget() || !graphic->ContainsScreenPoint(screenPos)) continue;
            if (MaskedOut(graphic->GetGameObject(), canvasPos)) continue;
            if (!GroupStateOf(graphic->GetGameObject()).blocksRaycasts) continue;
            if (IsHiddenHole(graphic->GetGameObject()) || FilteredOut(*graphic, *canvas, screenPos)) continue;
            hits.push_back({graphic, canvas});
        }
    }
    return hits;
}

Graphic* EventSystem::RaycastTop(glm::vec2 screenPos) const {
    std::vector<RaycastHit> hits = RaycastAll(screenPos);
    return hits.empty() ? nullptr : hits.front().graphic;
}

const PointerEventData* EventSystem::Pointer(int id) const {
    auto it = mPointers.find(id);
    return it != mPointers.end() && Input::IsPointerDown(id) ? &it->second : nullptr;
}

void EventSystem::Process() {
    std::vector<ScrollSample> scrolls;
    const std::vector<PointerSample> samples = Input::BeginFrame(&scrolls);
    mPressesThisFrame.clear();
    // Layout comes before the samples so that hit tests see rects for the current screen size.
    for (Canvas* c : Canvas::ActivePassCanvases()) c->Refresh();
    for (const PointerSample& s : samples) OnSample(s);
    for (const ScrollSample& s : scrolls) OnScroll(s);
    // Last, so a pointer released or dragged in this frame's samples no longer counts as held.
    CheckLongPresses();
}

void EventSystem::OnSample(const PointerSample& s) {
    switch (s.phase) {
        case PointerPhase::Down: {
            PointerEventData& p = mPointers[s.id];
            // The rest of the old state is dropped, but the hovered object is carried over so that
            // Press can still send its PointerExit when the new press lands elsewhere.
            const Handle<GameObject> hovering = p.pointerEnter;
            p = PointerEventData{};
            p.pointerId = s.id;
            p.pointerEnter = hovering;
            p.position = s.screenPos;
            Press(p, s.screenPos);
            break;
        }
        case PointerPhase::Move: {
            auto it = mPointers.find(s.id);
            if (it == mPointers.end()) {
                // Only the mouse may move without a press before it; a move for an unknown finger
                // is dropped.
                if (s.id != Input::kMousePointerId) return;
                it = mPointers.emplace(s.id, PointerEventData{}).first;
                it->second.pointerId = s.id;
                it->second.position = s.screenPos;
            }
            MoveTo(it->second, s.screenPos);
            break;
        }
        case PointerPhase::Up:
        case PointerPhase::Cancel: {
            auto it = mPointers.find(s.id);
            if (it == mPointers.end()) return;
            Release(it->second, s.screenPos, s.phase == PointerPhase::Cancel);
            break;
        }
    }
}

void EventSystem::Press(PointerEventData& p, glm::vec2 pos) {
    p.delta = {0.0f, 0.0f};
    p.pressPosition = pos;
    p.pressTime = Time::UnscaledTime();
    Graphic* hit = RaycastTop(pos);
    GameObject* hitObject = hit ? &hit->GetGameObject() : nullptr;
    p.hitGraphic = hit;
    UpdateHover(p, hitObject);
    p.eligibleForClick = true;
    p.dragging = false;
    // Set before the press handlers run, so one that receives InitializePotentialDrag can clear it
    // and have the drag begin on the first move, however short.
    p.useDragThreshold = true;
    p.longPressFired = false;
    p.rawPointerPress = hitObject;
    mPressesThisFrame.emplace_back(hitObject);
    GameObject* press = ExecuteHierarchy(hitObject, PointerEventType::PointerDown, p);
    // An object that takes clicks but not PointerDown still becomes the pressed one, or Release
    // would have nothing to click.
    if (!press) press = FindHandler(hitObject, PointerEventType::PointerClick);
    p.pointerPress = press;
    // Looked up apart from the press, so the two may differ: a button inside a draggable panel
    // takes the press while the panel takes the drag.
    GameObject* drag = FindHandler(hitObject, PointerEventType::Drag);
    p.pointerDrag = drag;
    if (drag) ExecuteOn(drag, PointerEventType::InitializePotentialDrag, p);
    p.pointerLongPress = FindHandler(hitObject, PointerEventType::LongPress);
}

void EventSystem::MoveTo(PointerEventData& p, glm::vec2 pos) {
    p.delta = pos - p.position;
    p.position = pos;
    Graphic* hit = RaycastTop(pos);
    p.hitGraphic = hit;
    UpdateHover(p, hit ? &hit->GetGameObject() : nullptr);
    if (!Input::IsPointerDown(p.pointerId)) return;  // a mouse hovering: enter and exit only
    // With a threshold of 10 pixels, a press at (100, 100) and a pointer at (106, 108) are exactly
    // 10 apart, which counts as beyond.
    const bool beyond = glm::length(pos - p.pressPosition) >= DragThresholdPixels();
    // Gone for the rest of this press: coming back within the threshold does not restart the long
    // press.
    if (beyond) p.pointerLongPress.Reset();
    GameObject* drag = p.pointerDrag.Get();
    if (drag && !p.dragging && (beyond || !p.useDragThreshold)) {
        ExecuteOn(drag, PointerEventType::BeginDrag, p);
        p.dragging = true;
        // A drag is not a tap: the pressed object is released without a click.
        if (GameObject* press = p.pointerPress.Get(); press && press != drag) {
            ExecuteOn(press, PointerEventType::PointerUp, p);
            p.pointerPress.Reset();
        }
        // This also covers one object that is both pressed and dragged: it keeps its press until
        // Release, but gets no click.
        p.eligibleForClick = false;
    }
    // The handle is read again because BeginDrag or PointerUp may have destroyed the object. The
    // first Drag follows BeginDrag within the same move.
    if (p.dragging && (drag = p.pointerDrag.Get())) ExecuteOn(drag, PointerEventType::Drag, p);
}

void EventSystem::Release(PointerEventData& p, glm::vec2 pos, bool cancelled) {
    const int id = p.pointerId;
    p.delta = pos - p.position;
    p.position = pos;
    Graphic* hit = cancelled ? nullptr : RaycastTop(pos);
    GameObject* hitObject = hit ? &hit->GetGameObject() : nullptr;
    p.hitGraphic = hit;
    GameObject* press = p.pointerPress.Get();
    if (press) ExecuteOn(press, PointerEventType::PointerUp, p);
    // The click needs the release to resolve to the object that was pressed: going down on a
    // button's label and up on its icon is a click, sliding to another button is not.
    GameObject* clickHandler = FindHandler(hitObject, PointerEventType::PointerClick);
    if (!cancelled && press && press == clickHandler && p.eligibleForClick && !p.longPressFired)
        ExecuteOn(press, PointerEventType::PointerClick, p);
    if (GameObject* drag = p.pointerDrag.Get(); drag && p.dragging) ExecuteOn(drag, PointerEventType::EndDrag, p);
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.pointerDrag.Reset();
    p.pointerLongPress.Reset();
    p.rawPointerPress.Reset();
    // A finger that lifts leaves whatever it was over; the mouse stays where it is.
    const bool touch = id != Input::kMousePointerId;
    UpdateHover(p, touch ? nullptr : hitObject);
    // p refers to the entry erased here, so the exit events come first and nothing may use p
    // afterwards.
    if (touch) mPointers.erase(id);
}

void EventSystem::UpdateHover(PointerEventData& p, GameObject* hovered) {
    const Handle<GameObject> next(hovered);
    if (next == p.pointerEnter && p.pointerEnter.IsAlive() == (hovered != nullptr)) return;
    const std::vector<Handle<GameObject>> oldChain = Chain(p.pointerEnter.Get());
    const std::vector<Handle<GameObject>> newChain = Chain(hovered);
    p.pointerEnter = next;
    // Ancestors shared by both chains get neither event. Moving from A/B/C to A/B/D sends an exit
    // to C and an enter to D, while A and B notice nothing. Handlers already see the new object in
    // pointerEnter.
    for (const Handle<GameObject>& h : oldChain)
        if (!InChain(newChain, h)) ExecuteOn(h.Get(), PointerEventType::PointerExit, p);
    for (const Handle<GameObject>& h : newChain)
        if (!InChain(oldChain, h)) ExecuteOn(h.Get(), PointerEventType::PointerEnter, p);
}

void EventSystem::OnScroll(const ScrollSample& s) {
    PointerEventData p;
    p.pointerId = Input::kMousePointerId;
    p.position = s.screenPos;
    p.scrollDelta = s.delta;
    Graphic* hit = RaycastTop(s.screenPos);
    p.hitGraphic = hit;
    ExecuteHierarchy(hit ? &hit->GetGameObject() : nullptr, PointerEventType::Scroll, p);
}

void EventSystem::CheckLongPresses() {
    const double now = Time::UnscaledTime();
    std::vector<int> ids;
    for (const auto& [id, p] : mPointers) ids.push_back(id);
    // A handler may change mPointers, so the ids are copied out and each one is looked up again
    // instead of iterating the map.
    for (int id : ids) {
        auto it = mPointers.find(id);
        if (it == mPointers.end() || !Input::IsPointerDown(id)) continue;
        PointerEventData& p = it->second;
        GameObject* target = p.pointerLongPress.Get();
        if (!target || p.longPressFired || p.dragging) continue;
        // The small slack absorbs rounding: with a limit of 0.5 s, 0.4999995 s already counts.
        if (now - p.pressTime + 1e-6 < longPressSeconds) continue;
        // Set before the call, so a handler that leads back here cannot fire it twice. Release
        // reads it to hold back the click.
        p.longPressFired = true;
        ExecuteOn(target, PointerEventType::LongPress, p);
    }
}

void EventSystem::CancelAll() {
    std::vector<int> ids;
    for (const auto& [id, p] : mPointers)
        if (Input::IsPointerDown(id) || p.pointerPress.IsAlive() || p.dragging) ids.push_back(id);
    for (int id : ids) {
        auto it = mPointers.find(id);
        if (it != mPointers.end()) Release(it->second, it->second.position, true);
    }
    // Release clears this system's state only, so Input is told as well. If such a cancel comes
    // back as a sample, the press and drag handles are already empty and no second PointerUp or
    // EndDrag is sent.
    for (int id : ids) Input::QueuePointer(id, PointerPhase::Cancel, Input::PointerPosition(id));
}

}  // namespace Engine
