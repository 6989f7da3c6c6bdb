#pragma once
// A material: which shader draws a mesh and the named values it reads.
// Property names are interned once into ids (PropertyToId) so hot paths never
// hash strings; both forms are accepted. The built-in shaders are "Lit"
// (diffuse under the frame's directional light plus ambient) and "Unlit";
// both read the colour "_Color" and the texture "_MainTex". A material names a
// shader the renderer does not know is drawn with "Lit" (logged once).
// Materials are plain values: copy one to give a renderer its own copy.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_types.h"
#include "engine/render/texture.h"

namespace Engine {

inline constexpr std::string_view kLitShader = "Lit";
inline constexpr std::string_view kUnlitShader = "Unlit";
// The vehicle look: a base layer and a new layer blended by "_Disso_Int"
// (a noise threshold with a glowing edge while "_DISSOLVE_ON" is enabled,
// else a step at one half), each layer with its colour, texture and texture
// intensity, metal mask and metalness, and smoothness; "_CoatMask" adds a
// clear-coat highlight. Blinn-Phong under the frame's light plus ambient.
inline constexpr std::string_view kVehicleShader = "Vehicle/Body";
// A decal over a part: the same two layers, alpha-blended by the textures'
// alpha; "_AlphaSwitch_AllOrCuthalf" above one half cuts the alpha at one half.
inline constexpr std::string_view kVehicleDecalShader = "Vehicle/Decal";
// Plain lit "_Color" times "_MainTex" that appears by "_Disso_Int" through the
// same noise and edge while "_DISSOLVE_ON" is enabled.
inline constexpr std::string_view kDissolveShader = "Vehicle/Dissolve";
// The keyword the three vehicle shaders declare.
inline constexpr std::string_view kDissolveKeyword = "_DISSOLVE_ON";
// The UI graphics' grey look (a graphic's material; see Graphic::SetMaterial).
inline constexpr std::string_view kUIGreyShader = "UI/UIGrey";

// Whether a renderer knows the shader (the built-in ones named above).
bool IsKnownShader(std::string_view name);

class Material {
public:
    explicit Material(std::string shaderName = std::string(kLitShader));

    // The process-wide id of a property name; the same name always gives the same id.
    static int PropertyToId(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& ShaderName() const { return mShader; }
    void SetShaderName(std::string name) { mShader = std::move(name); }

    // Named values. Getters return the fallback when the property was never set.
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
    float GetFloat(int id, float fallback = 0.0f) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const { return GetFloat(PropertyToId(name), fallback); }
    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(PropertyToId(name), value); }
    Color GetColor(int id, Color fallback = kWhite) const;
    Color GetColor(std::string_view name, Color fallback = kWhite) const { return GetColor(PropertyToId(name), fallback); }
    void SetTexture(int id, std::shared_ptr<Texture> value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) { SetTexture(PropertyToId(name), std::move(value)); }
    std::shared_ptr<Texture> GetTexture(int id) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(PropertyToId(name)); }
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToId(name)); }
    // Whether the material holds a texture property of that name (set, even to none).
    bool HasTexture(int id) const;
    bool HasTexture(std::string_view name) const { return HasTexture(PropertyToId(name)); }

    // Copies every float, colour and texture of `source` whose name this
    // material already holds as the same kind; the rest stays as it is. Shader
    // and keywords are not copied.
    void CopyMatchingPropertiesFromMaterial(const Material& source);

    // Shader keywords switched on for this material.
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Whether this material's shader declares the keyword (RegisterShaderKeywords).
    bool ShaderHasKeyword(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return mKeywords; }

    // The main colour and texture of the built-in shaders.
    Color MainColor() const;
    std::shared_ptr<Texture> MainTexture() const;

private:
    template <typename T>
    struct Slot {
        int id;
        T value;
    };
    std::string mShader;
    std::vector<Slot<float>> mFloats;
    std::vector<Slot<Color>> mColors;
    std::vector<Slot<std::shared_ptr<Texture>>> mTextures;
    std::vector<std::string> mKeywords;
};

// The keywords each shader declares. Content that brings a shader registers
// it; a material asks here whether its shader can take a keyword.
void RegisterShaderKeywords(std::string_view shaderName, std::vector<std::string> keywords);
bool ShaderDeclaresKeyword(std::string_view shaderName, std::string_view keyword);

}  // namespace Engine
