#pragma once
// The vehicle material file (".mat"): a small JSON description of one
// material, read through Engine::ParseJson.
//
//   {
//     "shader": "Vehicle/Body",
//     "keywords": ["_DISSOLVE_ON"],
//     "floats": {"_Disso_Int": 0, "_MainTex1_Int": 1},
//     "colors": {"_Color1": [1, 1, 1, 1]},          // or "#RRGGBB(AA)"
//     "textures": {"_MainTex1": "truckAsset/truck_1/texture/albedo_worn.png", "_MainTex2": ""}
//   }
//
// Texture paths are asset paths in the same bundle; "" declares the texture slot without a picture. A member of the
// wrong kind is logged and skipped; a text that is not such an object gives
// no material (logged).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace Tavol::Common {

using TruckTextureLoader = std::function<std::shared_ptr<Engine::Texture>(const std::string& path)>;

std::shared_ptr<Engine::Material> ParseTruckMaterial(std::string_view text, const std::string& label,
                                                     const TruckTextureLoader& loadTexture);

}  // namespace Tavol::Common
