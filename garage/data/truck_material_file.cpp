/*
 * Turns a material's JSON text into a new engine material, applying shader, keywords, floats,
 * colours and then textures, which come through the caller's loader. Null comes back only when the
 * text does not parse or its top level is not an object. After that a bad entry costs only itself,
 * and the caller gets a material holding whatever could be applied.
 */
#include "garage/data/truck_material_file.h"

#include <nlohmann/json.hpp>

#include "engine/platform/json_parse.h"
#include "engine/scene/prefab.h"
#include "framework/log_utils.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

std::shared_ptr<Engine::Material> ParseTruckMaterial(std::string_view text, const std::string& label,
                                                     const TruckTextureLoader& loadTexture) {
    std::string why;
    std::optional<nlohmann::json> doc = Engine::ParseJson<nlohmann::json>(text, &why, label);
    if (!doc || !doc->is_object()) {
        // The parser's reason is used only when there is no document; a text such as [1] parses,
        // so it is reported as not an object.
        LogUtils::LogError("material " + label + " does not read (" + (doc ? std::string("not an object") : why) + ")");
        return nullptr;
    }
    auto problem = [&label](const std::string& what) { LogUtils::LogError("material " + label + ": " + what + "; skipped"); };
    auto material = std::make_shared<Engine::Material>();
    if (auto it = doc->find("shader"); it != doc->end()) {
        if (it->is_string()) material->SetShaderName(it->get<std::string>());
        else problem("shader is not a name");
    }
    if (auto it = doc->find("keywords"); it != doc->end() && it->is_array()) {
        for (const auto& k : *it)
            if (k.is_string()) material->EnableKeyword(k.get<std::string>());
            else problem("a keyword is not a name");
    }
    if (auto it = doc->find("floats"); it != doc->end() && it->is_object()) {
        for (const auto& [name, value] : it->items())
            if (value.is_number()) material->SetFloat(name, value.get<float>());
            else problem("float " + name + " is not a number");
    }
    if (auto it = doc->find("colors"); it != doc->end() && it->is_object()) {
        for (const auto& [name, value] : it->items())
            if (std::optional<Engine::Color> c = Engine::ColorFromJson(value)) material->SetColor(name, *c);
            else problem("colour " + name + " is not a colour");
    }
    if (auto it = doc->find("textures"); it != doc->end() && it->is_object()) {
        for (const auto& [name, value] : it->items()) {
            if (!value.is_string()) {
                problem("texture " + name + " is not a path");
                continue;
            }
            const std::string path = value.get<std::string>();
            // An empty path or an empty loader gives null without a call, since calling an empty
            // std::function throws.
            std::shared_ptr<Engine::Texture> texture = path.empty() || !loadTexture ? nullptr : loadTexture(path);
            // Only a path that was named is reported. The slot is set either way, with null when
            // there is no picture, so the material still carries the texture name.
            if (!path.empty() && !texture) LogUtils::LogError("material " + label + ": no texture " + path);
            material->SetTexture(name, std::move(texture));
        }
    }
    return material;
}

}  // namespace Tavol::Common
