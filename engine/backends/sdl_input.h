#pragma once
// Turns SDL's input events into Engine::Input's queue and keeps
// Engine::Screen in step with the window: mouse and fingers as pointers in
// screen pixels (y up, high-DPI aware), the wheel, Escape / the back button,
// Backspace, Return and typed text, and the window's drawable size.
union SDL_Event;
struct SDL_Window;

namespace Engine {

// Feeds one event; `window` sizes the pointer conversion (null: no window).
void TranslateSdlEvent(const SDL_Event& event, SDL_Window* window);
// Reads the window's drawable size into Engine::Screen.
void UpdateScreenFromWindow(SDL_Window* window);
// Starts and stops SDL text input when an input field asks for it.
void ConnectSdlTextInput();
// Forgets the fingers seen so far (a new App; tests).
void ForgetSdlFingers();

}  // namespace Engine
