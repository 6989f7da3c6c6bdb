#pragma once
// Pointer events as UI components receive them: the per-pointer event data,
// one small interface per kind of event, and EventTrigger, a component that
// turns any of them into listeners. The event system (event_system.h) finds,
// for each event, the first object from the hit graphic up through its
// parents that has an active component implementing the interface, and calls
// every such component on that object.
#include <array>
#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/subscription.h"

namespace Engine {

class Canvas;
class Graphic;

enum class PointerEventType {
    PointerDown, PointerUp, PointerClick, LongPress, InitializePotentialDrag,
    BeginDrag, Drag, EndDrag, Scroll, PointerEnter, PointerExit,
};
inline constexpr int kPointerEventTypeCount = 11;

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, y up
    glm::vec2 delta{0.0f};          // since the last sample
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    double pressTime = 0.0;         // unscaled seconds
    bool dragging = false;
    bool eligibleForClick = false;
    bool longPressFired = false;
    bool useDragThreshold = true;   // a handler of InitializePotentialDrag may switch it off
    Handle<GameObject> pointerEnter;   // under the pointer
    Handle<GameObject> rawPointerPress;  // the graphic's object hit by the press
    Handle<GameObject> pointerPress;     // the object that took the press
    Handle<GameObject> pointerDrag;      // the object that takes drags
    Handle<GameObject> pointerLongPress;
    Handle<Graphic> hitGraphic;          // the graphic under the latest sample
};

// Every handler interface shares this base so a component can decline an
// event it has no use for (the parent then gets the chance).
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual bool WantsPointerEvent(PointerEventType) const { return true; }
};

class IPointerDownHandler : public virtual IEventHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Held without dragging for the event system's long-press time.
class ILongPressHandler : public virtual IEventHandler {
public:
    virtual void OnLongPress(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventHandler {
public:
    virtual void OnScroll(PointerEventData& e) = 0;
};
class IPointerEnterHandler : public virtual IEventHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

// Listeners per event type on one object. It only claims the event types it
// has listeners for, so a trigger with only a click listener inside a scroll
// view leaves the dragging to the scroll view.
class EventTrigger : public Component,
                     public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                     public ILongPressHandler, public IBeginDragHandler, public IDragHandler,
                     public IEndDragHandler, public IScrollHandler, public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    using Listener = std::function<void(PointerEventData&)>;
    [[nodiscard]] Subscription AddListener(PointerEventType type, Listener listener);

    bool WantsPointerEvent(PointerEventType type) const override;
    void OnPointerDown(PointerEventData& e) override { Raise(PointerEventType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(PointerEventType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(PointerEventType::PointerClick, e); }
    void OnLongPress(PointerEventData& e) override { Raise(PointerEventType::LongPress, e); }
    void OnBeginDrag(PointerEventData& e) override { Raise(PointerEventType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(PointerEventType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(PointerEventType::EndDrag, e); }
    void OnScroll(PointerEventData& e) override { Raise(PointerEventType::Scroll, e); }
    void OnPointerEnter(PointerEventData& e) override { Raise(PointerEventType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Raise(PointerEventType::PointerExit, e); }

private:
    void Raise(PointerEventType type, PointerEventData& e);
    std::array<CallbackList<PointerEventData&>, kPointerEventTypeCount> mLists;
};

}  // namespace Engine
