/*
 * Lets panels work on their templates by path and get by when a child is missing: SetText answers
 * false, SetActive does nothing, and BindButton logs, since a button without its action would
 * leave the player stuck. Words go through Localised, on which LocalisedOr and the network pop-up
 * build. No state is kept here; what a call returns, such as a button's subscription, is the
 * caller's to hold.
 */
#include "garage/panels/garage_ui.h"

#include "framework/log_utils.h"
#include "resources/asset.h"
#include "resources/audio/audio_kit.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "resources/resources_load.h"
#include "ui/common_pop_panel.h"
#include "ui/ui_kit.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common::GarageUI {

bool SetText(const Engine::GameObject& root, std::string_view path, const std::string& text) {
    Engine::Text* target = Find<Engine::Text>(root, path);
    if (!target) return false;
    target->SetText(text);
    return true;
}

std::string Localised(std::string_view key) {
    std::string text = Tavol::Framework::Localization::GetString(std::string(key));
    // A text equal to its key counts as missing. If "tips" comes back as "tips", this gives an
    // empty string and LocalisedOr then answers "Tips". A translation spelled exactly like its key
    // is treated the same way.
    return text == key ? std::string() : text;
}

std::string LocalisedOr(std::string_view key, std::string_view fallback) {
    std::string text = Localised(key);
    return text.empty() ? std::string(fallback) : text;
}

Engine::Subscription BindButton(const Engine::GameObject& root, std::string_view path, std::function<void()> onClick,
                                std::string_view owner) {
    ScaleAniBtn* button = Find<ScaleAniBtn>(root, path);
    if (!button) {
        Tavol::Framework::LogUtils::LogError(std::string(owner) + ": the template has no button at " + std::string(path));
        return {};
    }
    return button->onClick.Add(std::move(onClick));
}

void SetActive(const Engine::GameObject& root, std::string_view path, bool active) {
    if (Engine::GameObject* node = root.Find(path)) node->SetActive(active);
}

void PlayCommonSound(const std::string& path) { Tavol::Framework::Audio::AudioKit::PlaySound(path, "common.ab"); }

bool LoadSpriteInto(Engine::Image* image, const std::string& path, const std::string& bundle) {
    if (!image) return false;
    auto sprite = Tavol::Framework::ResourcesLoad::Instance().GetAsset<Tavol::Framework::SpriteAsset>(path, bundle);
    // Leaves before touching the image, so a failed load keeps the picture already shown.
    if (!sprite) return false;
    image->SetSprite(sprite->Sprite());
    return true;
}

bool UsesVehicleFont() {
    return Tavol::Framework::Localization::GetCurrentLangageType() != Tavol::Framework::LanguageType::en;
}

void UseVehicleFont(Engine::Text* text, const std::shared_ptr<Tavol::Framework::FontAsset>& font) {
    if (text) text->UseFont(font ? font->Font() : nullptr);
}

void ShowNetworkErrorPop() {
    // Both texts have English fallbacks, so the pop-up is never blank when the language lacks the
    // keys.
    auto data = std::make_shared<CommonPopPanelData>(
        LocalisedOr("tip_network_error", "Network error. Please check your connection and try again."),
        LocalisedOr("tips", "Tips"), CommonPopType::NoInternet);
    Tavol::Framework::UIKit::OpenPanel(TemplateRes::COMMON_POP_PANEL, Tavol::Framework::UILevel::AlwayTop,
                                       Tavol::Framework::PanelOpenAction::Normal, "common.ab", data);
}

}  // namespace Tavol::Common::GarageUI
