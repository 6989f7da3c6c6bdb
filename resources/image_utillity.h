#pragma once
// Puts a sprite into a UI image by its asset path alone: the bundle is the
// path's first folder plus ".ab" ("common/tex/a.png" is in "common.ab").
// A plain singleton (ImageUtillity::Instance()); frame-loop only.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/ui/graphic.h"
#include "framework/singleton.h"

class ImageUtillity final : public Tavol::Framework::Singleton<ImageUtillity> {
public:
    // Loads the sprite at path from its bundle and shows it in image (enabled);
    // false, with the image disabled, when the path names no bundle or the
    // bundle gives no sprite. A null image gives false.
    bool LoadAndSetImage(Engine::Image* image, const std::string& path);
    // The bundle of a path: the part before its first "/" (with takeLastFolder,
    // before its last "/") followed by ".ab"; "" for a path without "/".
    static std::string getFilePathToAbpath(std::string_view path, bool takeLastFolder);
    // The largest size with the image's shape that fits inside the parent;
    // (0, 0) for an image without a size.
    static glm::vec2 GetEquipRatio(float parentWidth, float parentHeight, float imageWidth, float imageHeight);

    void OnSingletonInit() override {}

private:
    friend class Tavol::Framework::SingletonCreator;
    ImageUtillity() = default;
};
