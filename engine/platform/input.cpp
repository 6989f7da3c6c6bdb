/*
 * Raw events collect in one queue, and the pointer, key and text polls see an event only once
 * BeginFrame has applied it. The calls all work on a single shared state object. BeginFrame clears
 * the one-frame key and text state, lets the pump add its events, then walks the batch in arrival
 * order, checking pointer events against the held and ignored ids. Events that pass come back as
 * samples, while the polls show where things stand at the end of the batch.
 */
#include "engine/platform/input.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/draw_list.h"
#include "engine/platform/screen.h"

namespace Engine {
namespace {

// The kind says which member carries the event; the others hold filler values.
struct RawEvent {
    enum class Kind { Pointer, Scroll, Key, Text } kind;
    PointerSample pointer;
    ScrollSample scroll;
    Key key = Key::Escape;
    std::string text;
};

struct InputState {
    std::vector<RawEvent> queue;
    std::unordered_map<int, glm::vec2> down;      // pointers held, by id
    std::unordered_map<int, glm::vec2> lastPos;
    std::unordered_set<int> ignored;              // fingers refused by the multi-touch switch
    // One slot per Key enumerator, indexed by its value, so a new key needs a larger array.
    std::array<bool, 3> keysDown{};
    std::string typed;
    bool multiTouch = true;
    bool textInput = false;
    std::function<void()> pump;
    std::function<void(bool)> textListener;
};

InputState& State() {
    static InputState state;
    return state;
}

// Worked out anew at each call, so conversions follow a change of screen size.
float DesignScale() {
    return CanvasScaleForScreen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

}  // namespace

bool Input::BackKeyDown() { return GetKeyDown(Key::Escape); }
bool Input::GetKeyDown(Key key) { return State().keysDown[static_cast<size_t>(key)]; }
// The reference is to live state: BeginFrame empties the string, so copy text that must outlast
// the frame.
const std::string& Input::InputString() { return State().typed; }
bool Input::IsPointerDown(int id) { return State().down.count(id) != 0; }

// A position outlives the release of its pointer; an id with no accepted sample yet gives (0, 0).
glm::vec2 Input::PointerPosition(int id) {
    auto it = State().lastPos.find(id);
    return it == State().lastPos.end() ? glm::vec2(0.0f) : it->second;
}

int Input::TouchCount() {
    int n = 0;
    for (const auto& [id, pos] : State().down)
        if (id != kMousePointerId) ++n;
    return n;
}

bool Input::MultiTouchEnabled() { return State().multiTouch; }
// The switch is read only when a finger lands, so fingers already held stay held when it goes off.
void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

void Input::QueuePointer(int id, PointerPhase phase, glm::vec2 screenPos) {
    RawEvent e{RawEvent::Kind::Pointer, {id, phase, screenPos}, {}, Key::Escape, {}};
    State().queue.push_back(std::move(e));
}

void Input::QueueScroll(glm::vec2 screenPos, glm::vec2 delta) {
    RawEvent e{RawEvent::Kind::Scroll, {}, {screenPos, delta}, Key::Escape, {}};
    State().queue.push_back(std::move(e));
}

void Input::QueueKeyDown(Key key) {
    RawEvent e{RawEvent::Kind::Key, {}, {}, key, {}};
    State().queue.push_back(std::move(e));
}

void Input::QueueText(const std::string& utf8) {
    RawEvent e{RawEvent::Kind::Text, {}, {}, Key::Escape, utf8};
    State().queue.push_back(std::move(e));
}

// A scale with no offset: at a scale of 1.5, design (100, 200) becomes screen (150, 300).
glm::vec2 Input::DesignToScreen(glm::vec2 designPos) { return designPos * DesignScale(); }
glm::vec2 Input::ScreenToDesign(glm::vec2 screenPos) { return screenPos / DesignScale(); }

void Input::InjectPointerDown(int id, glm::vec2 designPos) {
    QueuePointer(id, PointerPhase::Down, DesignToScreen(designPos));
}
void Input::InjectPointerMove(int id, glm::vec2 designPos) {
    QueuePointer(id, PointerPhase::Move, DesignToScreen(designPos));
}
void Input::InjectPointerUp(int id, glm::vec2 designPos) {
    QueuePointer(id, PointerPhase::Up, DesignToScreen(designPos));
}

std::vector<PointerSample> Input::BeginFrame(std::vector<ScrollSample>* scrolls) {
    InputState& s = State();
    s.keysDown.fill(false);
    s.typed.clear();
    // Runs after the clearing and before the swap, so that what the pump queues is applied in this
    // frame.
    if (s.pump) s.pump();
    std::vector<RawEvent> batch;
    batch.swap(s.queue);
    std::vector<PointerSample> out;
    for (RawEvent& e : batch) {
        switch (e.kind) {
            case RawEvent::Kind::Key:
                s.keysDown[static_cast<size_t>(e.key)] = true;
                // Editing keys join the text in arrival order: "ab", Backspace, "c" reads as
                // "ab\bc".
                if (e.key == Key::Backspace) s.typed += '\b';
                if (e.key == Key::Return) s.typed += '\n';
                break;
            case RawEvent::Kind::Text: s.typed += e.text; break;
            case RawEvent::Kind::Scroll:
                if (scrolls) scrolls->push_back(e.scroll);
                break;
            case RawEvent::Kind::Pointer: {
                const PointerSample& p = e.pointer;
                const bool isTouch = p.id != kMousePointerId;
                if (p.phase == PointerPhase::Down) {
                    if (s.down.count(p.id)) break;  // a second down without an up: keep the first press
                    // With the switch off and finger 0 held, finger 1 is refused here. It stays
                    // refused even after finger 0 lifts, until its own Up or Cancel, or a new Down
                    // that is accepted. The mouse neither counts nor is refused.
                    if (isTouch && !s.multiTouch && TouchCount() > 0) {
                        s.ignored.insert(p.id);
                        break;
                    }
                    s.ignored.erase(p.id);
                    s.down[p.id] = p.screenPos;
                } else if (s.ignored.count(p.id)) {
                    if (p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel) s.ignored.erase(p.id);
                    break;
                } else if (p.phase == PointerPhase::Up || p.phase == PointerPhase::Cancel) {
                    if (!s.down.erase(p.id)) break;  // an up with no press (focus came back mid-press)
                } else if (isTouch && !s.down.count(p.id)) {
                    break;  // a finger moving that never landed here
                } else if (s.down.count(p.id)) {
                    // Only a held pointer is updated. A mouse moving with no press still yields a
                    // sample, but writing its entry here would make it look pressed.
                    s.down[p.id] = p.screenPos;
                }
                // Refused events have left the switch by now, so the last position follows
                // accepted samples only.
                s.lastPos[p.id] = p.screenPos;
                out.push_back(p);
                break;
            }
        }
    }
    return out;
}

void Input::SetPump(std::function<void()> pump) { State().pump = std::move(pump); }

void Input::SetTextInputActive(bool active) {
    InputState& s = State();
    if (s.textInput == active) return;
    // Stored before the call, so a listener that asks TextInputActive sees the new mode.
    s.textInput = active;
    if (s.textListener) s.textListener(active);
}

bool Input::TextInputActive() { return State().textInput; }
void Input::SetTextInputListener(std::function<void(bool)> listener) { State().textListener = std::move(listener); }

void Input::Reset() {
    InputState& s = State();
    // The two callbacks are moved out first because the assignment below replaces the whole state,
    // which also turns multi-touch back on.
    auto pump = std::move(s.pump);
    auto listener = std::move(s.textListener);
    s = InputState{};
    s.pump = std::move(pump);
    s.textListener = std::move(listener);
}

}  // namespace Engine
