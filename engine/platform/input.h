#pragma once
// Player input as the game polls it: pointers (the mouse and each touch, by
// id), the back key (Escape on the desktop, the Android back button) and typed
// text. Raw events are queued, from SDL (sdl_input.cpp) or from tests through
// the Inject calls, and applied once per frame at the start of the Input phase
// by the event system, which then routes the pointer samples to the UI. Both
// sources take exactly the same path from there.
//
// Pointer positions are screen pixels with (0, 0) at the lower left. The
// mouse is pointer kMousePointerId; touches get small ids from 0 in the order
// fingers land. With multi-touch off, a finger that lands while another is
// down is ignored until it lifts.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

enum class PointerPhase { Down, Move, Up, Cancel };

// One pointer change, as the event system routes it.
struct PointerSample {
    int id = 0;
    PointerPhase phase = PointerPhase::Move;
    glm::vec2 screenPos{0.0f};  // pixels, y up
};

// One wheel turn at the mouse position.
struct ScrollSample {
    glm::vec2 screenPos{0.0f};
    glm::vec2 delta{0.0f};  // wheel steps, y up
};

enum class Key { Escape, Backspace, Return };

class Input {
public:
    static constexpr int kMousePointerId = -1;

    // --- Polling (valid for the current frame)
    // Escape / the back key went down this frame.
    static bool BackKeyDown();
    static bool GetKeyDown(Key key);
    // Text typed this frame (UTF-8); '\b' stands for a backspace and '\n' for Return.
    static const std::string& InputString();
    static bool IsPointerDown(int id);
    static glm::vec2 PointerPosition(int id);  // screen pixels; last known place
    static int TouchCount();                   // fingers down (the mouse not counted)

    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // --- Feeding (platform driver and tests)
    static void QueuePointer(int id, PointerPhase phase, glm::vec2 screenPos);
    static void QueueScroll(glm::vec2 screenPos, glm::vec2 delta);
    static void QueueKeyDown(Key key);
    static void QueueText(const std::string& utf8);
    // Taps "like a player": a position on the design canvas (720 x 1280 scaled
    // to the screen by the standard rule, y up) turned into screen pixels and
    // queued as the platform would.
    static void InjectPointerDown(int id, glm::vec2 designPos);
    static void InjectPointerMove(int id, glm::vec2 designPos);
    static void InjectPointerUp(int id, glm::vec2 designPos);
    static glm::vec2 DesignToScreen(glm::vec2 designPos);
    static glm::vec2 ScreenToDesign(glm::vec2 screenPos);

    // --- Frame (the event system calls these)
    // Pulls platform events (the pump), clears last frame's key and text
    // state and applies everything queued. Returns the pointer samples in
    // arrival order, multi-touch filtering done.
    static std::vector<PointerSample> BeginFrame(std::vector<ScrollSample>* scrolls = nullptr);
    // The platform driver's event pump, run by BeginFrame so that the events
    // of a frame are routed in that same frame.
    static void SetPump(std::function<void()> pump);
    // Text-input mode for the on-screen keyboard (input fields).
    static void SetTextInputActive(bool active);
    static bool TextInputActive();
    static void SetTextInputListener(std::function<void(bool)> listener);

    // Forgets every pointer, key and queued event (a new App).
    static void Reset();
};

}  // namespace Engine
