/*
 * Gives static access to the ApplicationState of the current App, looked up afresh on each call,
 * so nothing is kept here. The Notify methods change the paused flag and fire the matching event
 * only on a real change, while the quit calls just set or read flags and run no listeners
 * themselves.
 */
#include "engine/platform/application.h"

#include "engine/scene/app.h"

namespace Engine {

Subscription Application::OnPause(std::function<void()> listener) {
    return App::Current().AppState().onPause.Add(std::move(listener));
}
Subscription Application::OnResume(std::function<void()> listener) {
    return App::Current().AppState().onResume.Add(std::move(listener));
}
Subscription Application::OnQuit(std::function<void()> listener) {
    return App::Current().AppState().onQuit.Add(std::move(listener));
}

void Application::NotifyPause() {
    ApplicationState& s = App::Current().AppState();
    if (s.paused) return;
    // Set before the listeners run, so one that asks IsPaused sees the new state and a nested
    // NotifyPause returns at once.
    s.paused = true;
    s.onPause.Invoke();
}

void Application::NotifyResume() {
    ApplicationState& s = App::Current().AppState();
    if (!s.paused) return;
    s.paused = false;
    s.onResume.Invoke();
}

bool Application::IsPaused() { return App::Current().AppState().paused; }
void Application::Quit() { App::Current().AppState().quitRequested = true; }
bool Application::QuitRequested() { return App::Current().AppState().quitRequested; }
bool Application::IsQuitting() { return App::Current().AppState().quitting; }
int Application::TargetFrameRate() { return App::Current().AppState().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
    App::Current().AppState().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 60;
}

}  // namespace Engine
