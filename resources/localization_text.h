#pragma once
// Fills the text of its object from a language key. On creation it takes the
// game's current language and shows the key's text (empty for a key the
// language file lacks); UpdateText shows it again, switching the whole game
// to this component's LanguageType first when that differs from the last one
// it applied. Templates give the key as "Key":
//     {"type": "LocalizationText", "Key": "level"}
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "resources/localization.h"

namespace Tavol::Framework {

class LocalizationText : public Engine::Component {
public:
    Tavol::Framework::LanguageType LanguageType = Tavol::Framework::LanguageType::unKown;
    std::string Key;  // set by the template
    Tavol::Framework::LanguageType curType = Tavol::Framework::LanguageType::unKown;

    // The text component on this object, looked up when not yet known.
    Engine::Text* Target();
    const std::string& Value() const { return value; }
    // Stores the text and shows it in Target.
    void SetValue(std::string text);

    void ChangeKey(std::string key);
    void UpdateText();
    const std::string& GetKey() const { return Key; }

protected:
    void Awake() override;

private:
    std::string value;
    Engine::Handle<Engine::Text> target;
};

// Makes "LocalizationText" known to templates (idempotent).
void RegisterLocalizationTextType();

}  // namespace Tavol::Framework
