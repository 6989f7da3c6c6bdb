/*
 * Converts SDL events into the engine's pointer, scroll, key and text queues. TranslateSdlEvent is
 * the entry point; it maps positions through the size last given to Screen, so
 * UpdateScreenFromWindow has to run before pointer positions mean anything. Two pieces of state
 * live between events: the table of fingers now down and the last mouse position.
 */
#include "engine/backends/sdl_input.h"

#include <SDL.h>

#include <unordered_map>

#include "engine/platform/input.h"
#include "engine/platform/screen.h"

namespace Engine {
namespace {

std::unordered_map<SDL_FingerID, int>& Fingers() {
    static std::unordered_map<SDL_FingerID, int> fingers;
    return fingers;
}

int FingerId(SDL_FingerID finger, bool landing) {
    auto& fingers = Fingers();
    auto it = fingers.find(finger);
    if (it != fingers.end()) return it->second;
    // A motion or lift from a finger not in the table gives -2, which the callers drop. This
    // happens when ForgetSdlFingers clears the table under a finger that is still down.
    if (!landing) return -2;
    int id = 0;  // the smallest id not in use, as phones number touches
    auto taken = [&fingers](int candidate) {
        for (const auto& [f, used] : fingers)
            if (used == candidate) return true;
        return false;
    };
    while (taken(id)) ++id;
    // With ids 0 and 1 in use, lifting 0 frees it and the next finger gets 0 again, not 2.
    fingers[finger] = id;
    return id;
}

glm::vec2 FromWindow(SDL_Window* window, int x, int y) {
    int ww = 1, wh = 1;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(Screen::Height()) / static_cast<float>(wh) : 1.0f;
    // SDL counts in window units from the top left; the engine counts in pixels from the bottom.
    // In a 400x800 window drawn at 800x1600, (100, 200) becomes (200, 1200).
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::Height()) - static_cast<float>(y) * sy};
}

glm::vec2 FromNormalised(float x, float y) {
    // Fingers come as fractions of the window, so its size is not needed: y 0.25 on a screen 1600
    // high becomes 1200.
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

// Wheel events are queued at this position, the last one from a mouse button or motion event.
glm::vec2 gMouse{0.0f};

}  // namespace

void UpdateScreenFromWindow(SDL_Window* window) {
    if (!window) return;
    int w = 0, h = 0;
    // On a high-DPI display the drawable can have more pixels than the window has units.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) SDL_GL_GetDrawableSize(window, &w, &h);
    else SDL_GetWindowSize(window, &w, &h);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) w = h = 0;
    Screen::SetSize(w, h);
}

void ForgetSdlFingers() { Fingers().clear(); }

void ConnectSdlTextInput() {
    Input::SetTextInputListener([](bool on) {
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    });
}

void TranslateSdlEvent(const SDL_Event& e, SDL_Window* window) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers too; the mouse copies SDL makes of them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            gMouse = FromWindow(window, e.button.x, e.button.y);
            Input::QueuePointer(Input::kMousePointerId,
                                e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, gMouse);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            gMouse = FromWindow(window, e.motion.x, e.motion.y);
            Input::QueuePointer(Input::kMousePointerId, PointerPhase::Move, gMouse);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL marks flipped wheels but leaves their amounts reversed; multiplying by -1 turns
            // them back.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::QueueScroll(gMouse, {static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            break;
        }
        case SDL_FINGERDOWN: {
            const int id = FingerId(e.tfinger.fingerId, true);
            Input::QueuePointer(id, PointerPhase::Down, FromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) Input::QueuePointer(id, PointerPhase::Move, FromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id < 0) break;
            // The id was read before the erase and is still used below; erasing frees it for the
            // next finger that lands.
            Fingers().erase(e.tfinger.fingerId);
            Input::QueuePointer(id, PointerPhase::Up, FromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_KEYDOWN:
            // Holding a key sends further SDL_KEYDOWN events; only the first is queued.
            if (e.key.repeat) break;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK: Input::QueueKeyDown(Key::Escape); break;
                case SDLK_BACKSPACE: Input::QueueKeyDown(Key::Backspace); break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: Input::QueueKeyDown(Key::Return); break;
                default: break;
            }
            break;
        case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                UpdateScreenFromWindow(window);
            break;
        default: break;
    }
}

}  // namespace Engine
