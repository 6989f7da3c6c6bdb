#pragma once
// Small helpers the garage's panels share to reach the children of their
// templates by path: the component at a path, a text written, a button
// wired, a word of the current language, a sound of "common.ab".
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/subscription.h"

namespace Tavol::Framework {
class FontAsset;
}

namespace Tavol::Common {

class ScaleAniBtn;

namespace GarageUI {

template <class T>
T* Find(const Engine::GameObject& root, std::string_view path) {
    Engine::GameObject* node = root.Find(path);
    return node ? node->GetComponent<T>() : nullptr;
}
// Writes the text at the path; false when there is no text there.
bool SetText(const Engine::GameObject& root, std::string_view path, const std::string& text);
// The word of the current language for the key; empty when the language has none.
std::string Localised(std::string_view key);
// The word, or the fallback when the language has none.
std::string LocalisedOr(std::string_view key, std::string_view fallback);
// Wires the button at the path to onClick; logs (naming `owner`) and answers
// an empty subscription when the template has no button there.
Engine::Subscription BindButton(const Engine::GameObject& root, std::string_view path, std::function<void()> onClick,
                                std::string_view owner);
void SetActive(const Engine::GameObject& root, std::string_view path, bool active);
// Plays a sound of "common.ab".
void PlayCommonSound(const std::string& path);
// The sprite at the path in the bundle onto the image; false (image kept)
// when the bundle has no such sprite.
bool LoadSpriteInto(Engine::Image* image, const std::string& path, const std::string& bundle);
// Whether the current language is not English (the vehicles' own font then
// draws their texts).
bool UsesVehicleFont();
// Draws the text with the vehicle's font; null (English, or a vehicle without
// a readable font) puts the text's own font back.
void UseVehicleFont(Engine::Text* text, const std::shared_ptr<Tavol::Framework::FontAsset>& font);

// The common pop-up saying the network failed ("tip_network_error", "tips").
void ShowNetworkErrorPop();

inline constexpr const char* kClickSound = "common/sound/btn_click.mp3";

}  // namespace GarageUI
}  // namespace Tavol::Common
