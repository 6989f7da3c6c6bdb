#pragma once
// Small helpers the live events' panels share for drawing by child path:
// a child shown or hidden, a child's text, a rect of an object that may be
// missing, a decimal text and the common bundle's sounds. A missing child
// changes nothing.
#include <string>
#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "framework/system_string_extension.h"
#include "resources/audio/audio_kit.h"

namespace Tavol::Common::PanelView {

inline const std::string kCommonBundle = "common.ab";

inline std::string Decimal(long long value) { return Tavol::Framework::ToText(value); }

inline void Sound(const std::string& name) { Tavol::Framework::Audio::AudioKit::PlaySound(name, kCommonBundle); }

inline void SetShown(Engine::GameObject* parent, std::string_view path, bool shown) {
    if (!parent) return;
    if (Engine::GameObject* child = parent->Find(path)) child->SetActive(shown);
}

inline void SetText(Engine::GameObject* parent, std::string_view path, std::string text) {
    if (!parent) return;
    if (Engine::GameObject* child = parent->Find(path))
        if (auto* label = child->GetComponent<Engine::Text>()) label->SetText(std::move(text));
}

inline Engine::RectTransform* Rect(Engine::GameObject* object) {
    return object ? object->GetRectTransform() : nullptr;
}

}  // namespace Tavol::Common::PanelView
