/*
 * Two components swap an image's sprite by index through one shared helper, and the second also
 * recolours its image and text. Each call first fills an unset image or text handle from the
 * component's own object, then checks the target, the list and the index in that order before
 * changing anything.
 */
#include "ui/widgets/sprite_switch.h"

#include "framework/log_utils.h"

namespace Tavol::Common {

namespace {

using Framework::LogUtils;

// Both switches share the sprite path and its messages.
void SwitchSprite(Engine::GameObject& owner, Engine::Image* image, const std::vector<Engine::Sprite>& sprites,
                  int index) {
    const std::string& name = owner.Name();
    if (!image) {
        LogUtils::LogError("SpriteAndColorSwitch " + name + " 该组件没有 Image 组件！");
        return;
    }
    // Tested before the index, since with an empty list every index would be reported as out of
    // range and hide the real cause.
    if (sprites.empty()) {
        LogUtils::LogError("SpriteAndColorSwitch " + name + " 该组件没有配置 sprites ！");
        return;
    }
    // With three sprites 0 to 2 pass, while -1 and 3 are logged. The negative test has to come
    // before the cast to size_t below, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        LogUtils::LogError("SpriteAndColorSwitch switch sprite " + name + " 下标 " + std::to_string(index) + " 越界！");
        return;
    }
    image->SetSprite(sprites[static_cast<size_t>(index)]);
}

}  // namespace

void SpriteSwitch::TryGetImage() {
    if (!img) img = GetComponent<Engine::Image>();
}

void SpriteSwitch::SwitchSpriteByIndex(int index) {
    TryGetImage();
    SwitchSprite(GetGameObject(), img.Get(), sprites, index);
}

void SpriteAndColorSwitch::TryGetImage() {
    if (!img) img = GetComponent<Engine::Image>();
}

void SpriteAndColorSwitch::SwitchSpriteByIndex(int index) {
    TryGetImage();
    SwitchSprite(GetGameObject(), img.Get(), sprites, index);
}

void SpriteAndColorSwitch::SwitchColor(int index) {
    if (!text) text = GetComponent<Engine::Text>();
    TryGetImage();
    const std::string& name = GetGameObject().Name();
    // One of the two is enough; only an object with neither is an error.
    if (!text && !img) {
        LogUtils::LogError("SpriteAndColorSwitch " + name + " 该组件没有 Image 和 Text 组件！");
        return;
    }
    if (colors.empty()) {
        LogUtils::LogError("SpriteAndColorSwitch " + name + " 该组件没有配置颜色！");
        return;
    }
    if (index < 0 || index >= static_cast<int>(colors.size())) {
        LogUtils::LogError("SpriteAndColorSwitch switch color " + name + " 下标 " + std::to_string(index) + " 越界！");
        return;
    }
    const Engine::Color& color = colors[static_cast<size_t>(index)];
    // The same colour entry goes to both, and each is tested on its own because either may be
    // missing.
    if (Engine::Text* t = text.Get()) t->SetColor(color);
    if (Engine::Image* i = img.Get()) i->SetColor(color);
}

}  // namespace Tavol::Common
