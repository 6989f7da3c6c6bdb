#pragma once
// Small look-ups panels share: a button, text, input field or
// object under a panel's root by "child/grandchild" path. A missing node is
// logged once with the path and answered with nothing, so a template that
// lacks a part leaves only that part dead.
#include <functional>
#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/scene/subscription.h"
#include "framework/property.h"

namespace Tavol::Common {

// Subscribes onClick to the ScaleAniBtn at path; an empty subscription when
// there is none.
[[nodiscard]] Engine::Subscription BindClick(const Engine::GameObject& root, std::string_view path,
                                             std::function<void()> onClick);
Engine::Text* TextAt(const Engine::GameObject& root, std::string_view path);
Engine::InputField* InputAt(const Engine::GameObject& root, std::string_view path);
Engine::GameObject* NodeAt(const Engine::GameObject& root, std::string_view path);
// Sets the text at path when there is one.
void SetTextAt(const Engine::GameObject& root, std::string_view path, const std::string& text);
// Shows or hides the node at path when there is one.
void SetActiveAt(const Engine::GameObject& root, std::string_view path, bool active);
// The click sound every button plays before it acts.
void PlayClickSound();

// Adds the listener to a property's change list; disposing the handle takes
// it out again. The property must outlive the handle (models do).
template <typename T>
[[nodiscard]] Tavol::Framework::CustomDisposable ListenTo(Tavol::Framework::OnPropertyChangedEvent<T>& event,
                                                          std::function<void(const T&)> listener) {
    typename Tavol::Framework::OnPropertyChangedEvent<T>::Listener handler(std::move(listener));
    event.AddListener(handler);
    return Tavol::Framework::CustomDisposable([&event, handler] { event.RemoveListener(handler); });
}

}  // namespace Tavol::Common
