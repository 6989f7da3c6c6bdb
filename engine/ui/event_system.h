#pragma once
// The event system: routes pointer input to the UI. Once per frame, in the
// Input phase, it takes the samples Input gathered (SDL events or injected
// ones, the same path), refreshes the canvases and, for each sample, hit-tests
// the canvases from the top (highest sorting order first, then the last drawn
// graphic first) and sends the pointer events to the handlers above the hit
// graphic. A graphic is hit when it is active, has raycastTarget on, contains
// the point, is not clipped away by a RectMask above it, no CanvasGroup
// above it stops raycasts, it is not a hidden Unmask hole and no raycast
// filter on its object or above it (up to its canvas) refuses the point
// (unmask.h).
//
// A press goes to the first object with a down handler (or a click handler);
// moving further than dragThreshold from the press starts a drag on the first
// object with a drag handler and cancels the click; releasing over the object
// that took the press clicks it. A press held still for longPressSeconds sends
// a long press, which swallows the click. Exactly one EventSystem exists at a
// time; it is built with the App (tests: the harness).
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/app.h"
#include "engine/platform/input.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class Canvas;
class Graphic;

struct RaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the pass canvas it was found in
};

class EventSystem {
public:
    explicit EventSystem(App& app);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();

    // In screen pixels; the default is 10 design units at the current screen scale.
    float DragThresholdPixels() const;
    float dragThresholdDesign = 10.0f;
    float longPressSeconds = 1.0f;  // unscaled time

    // Every graphic under the point, topmost first.
    std::vector<RaycastHit> RaycastAll(glm::vec2 screenPos) const;
    Graphic* RaycastTop(glm::vec2 screenPos) const;

    // Runs one frame of routing now (the Input hook calls it).
    void Process();
    // The state of a pointer being held (nullptr when it is up).
    const PointerEventData* Pointer(int id) const;
    // What each press of this frame hit first (an empty handle for a press on
    // nothing), kept until the next frame's routing: a press and its release
    // can come in one frame, and the pointer is up again before anyone asks.
    const std::vector<Handle<GameObject>>& PressesThisFrame() const { return mPressesThisFrame; }
    // Drops every press in progress (focus lost): ups and drag ends are sent, no clicks.
    void CancelAll();

private:
    void OnSample(const PointerSample& sample);
    void OnScroll(const ScrollSample& sample);
    void Press(PointerEventData& p, glm::vec2 pos);
    void MoveTo(PointerEventData& p, glm::vec2 pos);
    void Release(PointerEventData& p, glm::vec2 pos, bool cancelled);
    void UpdateHover(PointerEventData& p, GameObject* hovered);
    void CheckLongPresses();

    Subscription mHook;
    Subscription mPauseHook;
    std::map<int, PointerEventData> mPointers;  // pressed pointers and the hovering mouse
    std::vector<Handle<GameObject>> mPressesThisFrame;
};

// The first object from `start` up through its parents with an active
// component that handles `type`; nullptr when none does.
GameObject* FindHandler(GameObject* start, PointerEventType type);
// Sends the event to every handling component of that one object. False when it has none.
bool ExecuteOn(GameObject* object, PointerEventType type, PointerEventData& e);
// FindHandler, then ExecuteOn. Returns the object that handled it.
GameObject* ExecuteHierarchy(GameObject* start, PointerEventType type, PointerEventData& e);

}  // namespace Engine
