/*
 * Finds nodes by path under a panel's root and reads, changes or subscribes to what is there.
 * Every look-up goes through NodeAt, directly or by way of TextAt, so a missing node is reported
 * in one place and callers only have to deal with null.
 */
#include "ui/panel_binding.h"

#include <string>

#include "engine/ui/graphic.h"
#include "framework/log_utils.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

Engine::GameObject* NodeAt(const Engine::GameObject& root, std::string_view path) {
    Engine::GameObject* node = root.Find(path);
    if (!node) LogUtils::LogWarning(root.Name() + ": no node \"" + std::string(path) + "\"");
    return node;
}

Engine::Subscription BindClick(const Engine::GameObject& root, std::string_view path, std::function<void()> onClick) {
    Engine::GameObject* node = NodeAt(root, path);
    ScaleAniBtn* button = node ? node->GetComponent<ScaleAniBtn>() : nullptr;
    // Null has two causes here: no node, which NodeAt has already logged, or a node without a
    // ScaleAniBtn. Only the second is logged below, so each failed bind gives one warning.
    if (!button) {
        if (node) LogUtils::LogWarning(root.Name() + ": \"" + std::string(path) + "\" is no button");
        return {};
    }
    return button->onClick.Add(std::move(onClick));
}

// A node that exists but carries no Text gives null without a warning, unlike BindClick.
Engine::Text* TextAt(const Engine::GameObject& root, std::string_view path) {
    Engine::GameObject* node = NodeAt(root, path);
    return node ? node->GetComponent<Engine::Text>() : nullptr;
}

Engine::InputField* InputAt(const Engine::GameObject& root, std::string_view path) {
    Engine::GameObject* node = NodeAt(root, path);
    return node ? node->GetComponent<Engine::InputField>() : nullptr;
}

void SetTextAt(const Engine::GameObject& root, std::string_view path, const std::string& text) {
    if (Engine::Text* t = TextAt(root, path)) t->SetText(text);
}

// Works on the node itself, so it needs no particular component there.
void SetActiveAt(const Engine::GameObject& root, std::string_view path, bool active) {
    if (Engine::GameObject* node = NodeAt(root, path)) node->SetActive(active);
}

void PlayClickSound() { Tavol::Framework::Audio::AudioKit::PlaySound(AudioRes::BTN_CLICK, "common.ab"); }

}  // namespace Tavol::Common
