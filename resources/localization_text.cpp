/*
 * Shows the text of a key in the object's Text component. Awake copies the current language into
 * both language fields, so UpdateText calls SwitchLanguage only once LanguageType has been
 * changed.
 */
#include "resources/localization_text.h"

#include <utility>

#include "engine/scene/prefab.h"

namespace Tavol::Framework {

Engine::Text* LocalizationText::Target() {
    if (Engine::Text* known = target.Get()) return known;
    Engine::Text* found = GetGameObject().GetComponent<Engine::Text>();
    target = Engine::Handle<Engine::Text>(found);
    return found;
}

void LocalizationText::SetValue(std::string text) {
    value = std::move(text);
    if (Engine::Text* text = Target()) text->SetText(value);
}

void LocalizationText::Awake() {
    Target();
    LanguageType = Localization::GetCurrentLangageType();
    curType = LanguageType;
    SetValue(Localization::GetString(Key));
}

void LocalizationText::ChangeKey(std::string key) {
    Key = std::move(key);
    UpdateText();
}

void LocalizationText::UpdateText() {
    if (LanguageType != curType) {
        // Recorded so that the next UpdateText does not load the file again. Other
        // LocalizationText components keep their old text until their own update.
        curType = LanguageType;
        Localization::SwitchLanguage(LanguageType);
    }
    if (!Key.empty()) SetValue(Localization::GetString(Key));
}

void RegisterLocalizationTextType() {
    Engine::RegisterComponentType<LocalizationText>("LocalizationText",
                                                    [](LocalizationText& c, Engine::PropertyReader& p) { p.Read("Key", c.Key); });
}

}  // namespace Tavol::Framework
