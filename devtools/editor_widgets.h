#pragma once
// Small builders for the level editor's and the demo scenes' screens, which
// are made in code: labelled buttons, text inputs, switches and labels, each
// placed by its centre in its parent's rect. Listeners are handed back as
// Subscriptions for the screen to keep.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/button.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/render/render_types.h"
#include "engine/scene/subscription.h"
#include "engine/ui/toggle.h"

namespace Tavol::DevTools::EditorWidgets {

inline constexpr const char* kFont = "fonts/DejaVuSans-Bold.ttf";
// The editor's own messages are fixed Chinese texts (with level ids in them):
// a face that draws both.
inline constexpr const char* kMessageFont = "fonts/wqy-microhei.ttc";
inline constexpr Engine::Color kButtonColor{0.26f, 0.30f, 0.38f, 1.0f};
inline constexpr Engine::Color kPanelColor{0.12f, 0.13f, 0.16f, 0.96f};

// A rect child centred at `pos` (anchors and pivot at the middle).
Engine::GameObject* Place(Engine::GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size);
// Hides and destroys every child of `parent` (a view about to be rebuilt).
void DestroyChildren(Engine::GameObject& parent);
// A rect child filling its parent.
Engine::GameObject* Fill(Engine::GameObject* parent, const std::string& name);
Engine::Image* Panel(Engine::GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                     Engine::Color color = kPanelColor);
// A text filling `parent` (white, centred, not taking hits).
Engine::Text* Label(Engine::GameObject* parent, const std::string& text, int fontSize = 20,
                    Engine::Color color = Engine::kWhite);
Engine::Text* LabelAt(Engine::GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                      const std::string& text, int fontSize = 20);
// A button with a rounded background and a label; the click runs `onClick`.
Engine::Button* MakeButton(Engine::GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                           const std::string& text, std::function<void()> onClick,
                           std::vector<Engine::Subscription>& keep, Engine::Color color = kButtonColor);
// A one-line text input with its text child "Text".
Engine::InputField* MakeInput(Engine::GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                              const std::string& text);
// A switch with a label; the check mark "img_check" shows while on.
Engine::Toggle* MakeToggle(Engine::GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                           const std::string& text, bool on);

}  // namespace Tavol::DevTools::EditorWidgets
