/*
 * Finds a sprite's bundle from the sprite's path, loads it through ResourcesLoad and shows it, and
 * works out fitted image sizes.
 */
#include "resources/image_utillity.h"

#include <algorithm>

#include "resources/resources_load.h"

bool ImageUtillity::LoadAndSetImage(Engine::Image* image, const std::string& path) {
    if (!image) return false;
    const std::string bundle = getFilePathToAbpath(path, false);
    if (!bundle.empty()) {
        if (auto sprite = Tavol::Framework::ResourcesLoad::Instance().GetAsset<Tavol::Framework::SpriteAsset>(path, bundle)) {
            image->SetEnabled(true);
            image->SetSprite(sprite->Sprite());
            return true;
        }
    }
    image->SetEnabled(false);
    return false;
}

std::string ImageUtillity::getFilePathToAbpath(std::string_view path, bool takeLastFolder) {
    const size_t slash = takeLastFolder ? path.rfind('/') : path.find('/');
    // For "a/b/c.png" the first slash gives "a.ab", the last one "a/b.ab".
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(0, slash)) + ".ab";
}

glm::vec2 ImageUtillity::GetEquipRatio(float parentWidth, float parentHeight, float imageWidth, float imageHeight) {
    // Written as a negated comparison so that NaN sizes also end here, before the division.
    if (!(imageWidth > 0.0f) || !(imageHeight > 0.0f)) return {0.0f, 0.0f};
    // A 400 x 100 image in a 200 x 100 parent scales by min(0.5, 1) = 0.5, giving 200 x 50.
    const float scale = std::max(0.0f, std::min(parentWidth / imageWidth, parentHeight / imageHeight));
    return {imageWidth * scale, imageHeight * scale};
}
