/*
 * Stores a material's values as lists of id and value, one list per kind, and keeps two
 * process-wide tables beside them: property names with their ids, and the keywords declared per
 * shader. A name becomes an id through PropertyToId; the setters then go through Put and the
 * getters through Lookup, both of which scan a list for that id. Keywords enabled on a material
 * are held apart from those its shader declares, and EnableKeyword does not check one against the
 * other.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

namespace Engine {

namespace {

// An id is the index of its name in names, and ids maps the other way, so entries are added to
// both together and none is removed. A deque keeps references from PropertyName valid when later
// names are appended; a vector could move them.
struct PropertyTable {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;
};

PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}

std::map<std::string, std::vector<std::string>, std::less<>>& ShaderKeywords() {
    static std::map<std::string, std::vector<std::string>, std::less<>> table = {
        {std::string(kVehicleShader), {std::string(kDissolveKeyword)}},
        {std::string(kVehicleDecalShader), {std::string(kDissolveKeyword)}},
        {std::string(kDissolveShader), {std::string(kDissolveKeyword)}},
    };
    return table;
}

// Replaces the value in place or appends a slot, which keeps at most one slot per id in a list.
// The same id may still sit in the float, colour and texture lists at once.
template <typename Vec, typename T>
void Put(Vec& slots, int id, T&& value) {
    for (auto& s : slots) {
        if (s.id == id) {
            s.value = std::forward<T>(value);
            return;
        }
    }
    slots.push_back({id, std::forward<T>(value)});
}

// The pointer leads into the vector, so use it before another slot is added. Null means no slot; a
// texture slot holding null still gives a non-null pointer, which is how HasTexture tells the two
// apart.
template <typename Vec>
auto Lookup(const Vec& slots, int id) -> decltype(&slots[0].value) {
    for (const auto& s : slots) {
        if (s.id == id) return &s.value;
    }
    return nullptr;
}

}  // namespace

int Material::PropertyToId(std::string_view name) {
    PropertyTable& t = Properties();
    std::string key(name);
    if (auto it = t.ids.find(key); it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.push_back(key);
    t.ids.emplace(std::move(key), id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    static const std::string empty;
    const PropertyTable& t = Properties();
    if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return empty;
    return t.names[static_cast<size_t>(id)];
}

Material::Material(std::string shaderName) : mShader(std::move(shaderName)) {}

void Material::SetFloat(int id, float value) { Put(mFloats, id, value); }
float Material::GetFloat(int id, float fallback) const {
    const float* v = Lookup(mFloats, id);
    return v ? *v : fallback;
}
void Material::SetColor(int id, Color value) { Put(mColors, id, value); }
Color Material::GetColor(int id, Color fallback) const {
    const Color* v = Lookup(mColors, id);
    return v ? *v : fallback;
}
void Material::SetTexture(int id, std::shared_ptr<Texture> value) { Put(mTextures, id, std::move(value)); }
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const std::shared_ptr<Texture>* v = Lookup(mTextures, id);
    return v ? *v : nullptr;
}
bool Material::HasProperty(int id) const {
    return Lookup(mFloats, id) || Lookup(mColors, id) || Lookup(mTextures, id);
}

bool Material::HasTexture(int id) const { return Lookup(mTextures, id) != nullptr; }

void Material::CopyMatchingPropertiesFromMaterial(const Material& source) {
    if (&source == this) return;
    for (auto& s : mFloats) {
        if (const float* v = Lookup(source.mFloats, s.id)) s.value = *v;
    }
    for (auto& s : mColors) {
        if (const Color* v = Lookup(source.mColors, s.id)) s.value = *v;
    }
    for (auto& s : mTextures) {
        if (const std::shared_ptr<Texture>* v = Lookup(source.mTextures, s.id)) s.value = *v;
    }
}

bool Material::ShaderHasKeyword(std::string_view keyword) const { return ShaderDeclaresKeyword(mShader, keyword); }

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) mKeywords.emplace_back(keyword);
}
void Material::DisableKeyword(std::string_view keyword) {
    std::erase(mKeywords, keyword);
}
bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(mKeywords.begin(), mKeywords.end(), keyword) != mKeywords.end();
}

Color Material::MainColor() const {
    static const int id = PropertyToId("_Color");
    return GetColor(id, kWhite);
}
std::shared_ptr<Texture> Material::MainTexture() const {
    static const int id = PropertyToId("_MainTex");
    return GetTexture(id);
}

// Replaces the shader's whole list rather than adding to it, so a call for a built-in vehicle
// shader must name kDissolveKeyword again to keep it. IsKnownShader has its own fixed list and
// does not change with this.
void RegisterShaderKeywords(std::string_view shaderName, std::vector<std::string> keywords) {
    ShaderKeywords()[std::string(shaderName)] = std::move(keywords);
}

bool ShaderDeclaresKeyword(std::string_view shaderName, std::string_view keyword) {
    const auto& table = ShaderKeywords();
    auto it = table.find(shaderName);
    if (it == table.end()) return false;
    return std::find(it->second.begin(), it->second.end(), keyword) != it->second.end();
}

bool IsKnownShader(std::string_view name) {
    return name == kLitShader || name == kUnlitShader || name == kUIGreyShader || name == kVehicleShader ||
           name == kVehicleDecalShader || name == kDissolveShader;
}

}  // namespace Engine
