#include "engine/scene/prefab.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>

#include "engine/platform/json_parse.h"
#include "engine/platform/log.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"

namespace Engine {

using nlohmann::json;

namespace {

// Nested templates deeper than this are taken for a loop.
constexpr int kMaxTemplateDepth = 8;

std::string Short(const json& value) {
    std::string text = value.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

void Warn(const std::string& label, const std::string& nodePath, const std::string& what) {
    LogWarning("template '" + label + "': node '" + nodePath + "': " + what);
}

std::optional<float> FiniteNumber(const json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

template <int N>
std::optional<glm::vec<N, float>> ParseVec(const json& v) {
    if (!v.is_array() || v.size() != N) return std::nullopt;
    glm::vec<N, float> out(0.0f);
    for (int i = 0; i < N; ++i) {
        std::optional<float> f = FiniteNumber(v[static_cast<size_t>(i)]);
        if (!f) return std::nullopt;
        out[i] = *f;
    }
    return out;
}

std::optional<int> ParseLayer(const json& v) {
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        if (n >= 0 && n < kPhysicsLayerCount) return static_cast<int>(n);
        return std::nullopt;
    }
    if (v.is_string()) {
        int layer = PhysicsLayers::NameToLayer(v.get<std::string>());
        if (layer >= 0) return layer;
    }
    return std::nullopt;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ColorFromJson(const json& v) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t i = 0; i < v.size(); ++i) {
            std::optional<float> f = FiniteNumber(v[i]);
            if (!f || *f < 0.0f || *f > 1.0f) return std::nullopt;
            channels[i] = *f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    return std::nullopt;
}

namespace {

// --- Parsing ---------------------------------------------------------------------

class Parser {
public:
    explicit Parser(std::string label) : mLabel(std::move(label)) {}

    void Node(const json& j, PrefabNode& out, const std::string& parentPath, const std::string& defaultName) {
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) out.name = it->get<std::string>();
            else Warn(mLabel, parentPath + "?", "\"name\" must be a string, got " + Short(*it) + "; skipped");
        }
        const std::string path = parentPath + out.name.value_or(defaultName);
        for (const auto& [key, value] : j.items()) {
            if (key == "name") continue;
            if (key == "active") {
                if (value.is_boolean()) out.active = value.get<bool>();
                else Bad(path, key, "true or false", value);
            } else if (key == "layer") {
                if (std::optional<int> layer = ParseLayer(value)) out.layer = layer;
                else Bad(path, key, "a layer 0..31 or a layer name", value);
            } else if (key == "tag") {
                if (value.is_string()) out.tag = value.get<std::string>();
                else Bad(path, key, "a string", value);
            } else if (key == "transform") {
                if (j.contains("rect")) Warn(mLabel, path, "both \"transform\" and \"rect\": \"rect\" is used");
                else Xform(value, out.transform, path, "transform");
            } else if (key == "rect") {
                out.isRect = true;
                Rect(value, out, path);
            } else if (key == "components") {
                Components(value, out, path);
            } else if (key == "children") {
                if (!value.is_array()) {
                    Bad(path, key, "a list of nodes", value);
                    continue;
                }
                for (const json& child : value) {
                    if (!child.is_object()) {
                        Bad(path, key, "nodes (objects)", child);
                        continue;
                    }
                    out.children.emplace_back();
                    Node(child, out.children.back(), path + "/", "GameObject");
                }
            } else if (key == "template") {
                if (value.is_string() && !value.get_ref<const std::string&>().empty())
                    out.templatePath = value.get<std::string>();
                else Bad(path, key, "a template path", value);
            } else if (key == "bundle") {
                if (value.is_string()) out.templateBundle = value.get<std::string>();
                else Bad(path, key, "a bundle name", value);
            } else {
                Warn(mLabel, path, "unknown member \"" + key + "\"; skipped");
            }
        }
    }

private:
    void Bad(const std::string& path, const std::string& key, const char* expected, const json& value) {
        Warn(mLabel, path, "\"" + key + "\" must be " + expected + ", got " + Short(value) + "; skipped");
    }

    // Reads pos, rot and scale; `extraKeys` are handled by the caller.
    void Xform(const json& j, PrefabNode::Xform& out, const std::string& path, const std::string& what,
               std::initializer_list<std::string_view> extraKeys = {}) {
        if (!j.is_object()) {
            Bad(path, what, "an object", j);
            return;
        }
        for (const auto& [key, value] : j.items()) {
            std::optional<glm::vec3>* target = key == "pos" ? &out.position
                                               : key == "rot" ? &out.rotation
                                               : key == "scale" ? &out.scale : nullptr;
            if (target) {
                if (auto v = ParseVec<3>(value)) *target = v;
                else if (auto v2 = ParseVec<2>(value); v2 && key != "scale") *target = glm::vec3(*v2, 0.0f);
                else Bad(path, what + "." + key, "[x, y, z]", value);
                continue;
            }
            bool extra = false;
            for (std::string_view k : extraKeys) extra = extra || k == key;
            if (!extra) Warn(mLabel, path, "unknown member \"" + what + "." + key + "\"; skipped");
        }
    }

    void Rect(const json& j, PrefabNode& out, const std::string& path) {
        if (!j.is_object()) {
            Bad(path, "rect", "an object", j);
            return;
        }
        const std::pair<const char*, std::optional<glm::vec2>*> fields[] = {
            {"anchorMin", &out.rect.anchorMin}, {"anchorMax", &out.rect.anchorMax}, {"pivot", &out.rect.pivot},
            {"size", &out.rect.size},           {"pos", &out.rect.position},
        };
        for (const auto& [key, target] : fields) {
            auto it = j.find(key);
            if (it == j.end()) continue;
            if (auto v = ParseVec<2>(*it)) *target = v;
            else Bad(path, std::string("rect.") + key, "[x, y]", *it);
        }
        // rot and scale as on a plain transform; pos there means the anchored position.
        json rest = json::object();
        for (const char* key : {"rot", "scale"})
            if (auto it = j.find(key); it != j.end()) rest[key] = *it;
        Xform(rest, out.transform, path, "rect");
        for (const auto& [key, value] : j.items()) {
            bool known = key == "rot" || key == "scale";
            for (const auto& f : fields) known = known || key == f.first;
            if (!known) Warn(mLabel, path, "unknown member \"rect." + key + "\"; skipped");
        }
    }

    void Components(const json& j, PrefabNode& out, const std::string& path) {
        if (!j.is_array()) {
            Bad(path, "components", "a list of components", j);
            return;
        }
        for (const json& c : j) {
            auto type = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || type == c.end() || !type->is_string()) {
                Bad(path, "components", "objects with a \"type\"", c);
                continue;
            }
            PrefabNode::ComponentSpec spec;
            spec.type = type->get<std::string>();
            spec.properties = c;
            spec.properties.erase("type");
            out.components.push_back(std::move(spec));
        }
    }

    std::string mLabel;
};

// --- Registry ----------------------------------------------------------------------

struct RegistryEntry {
    ComponentFactory factory;
    ComponentApply apply;
};

std::map<std::string, RegistryEntry, std::less<>>& Registry() {
    static std::map<std::string, RegistryEntry, std::less<>> table;
    return table;
}

enum class BuiltinState { None, Registering, Done };

// The built-in types go in before anything else, so a layer that replaces one
// of them keeps its replacement.
void EnsureBuiltins() {
    static BuiltinState state = BuiltinState::None;
    if (state != BuiltinState::None) return;
    state = BuiltinState::Registering;
    RegisterBuiltinComponentTypes();
    state = BuiltinState::Done;
}

PrefabResolver& Resolver() {
    static PrefabResolver resolver;
    return resolver;
}

}  // namespace

// --- Building ------------------------------------------------------------------------

struct PropertyReader::Context {
    struct PendingReference {
        Handle<GameObject> from;
        Handle<GameObject> scopeRoot;
        std::string path;
        std::string label;
        std::string where;  // "Button.targetGraphic"
        std::function<bool(GameObject&)> apply;
    };

    std::string label;                // the template being built (nested ones change it)
    std::string bundle;
    std::shared_ptr<const Prefab> prefab;  // the template being built, when shared
    GameObject* scopeRoot = nullptr;  // "/" in reference paths
    GameObject* top = nullptr;        // the instance's root
    bool topActive = true;
    int depth = 0;
    std::vector<PendingReference> references;
};

namespace {

std::string NodePath(const GameObject& object, const GameObject* top) {
    std::string path = object.Name();
    if (&object == top) return path;
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
        path = o->Name() + "/" + path;
        if (o == top) break;
    }
    return path;
}

GameObject* ResolvePath(GameObject* from, GameObject* scopeRoot, std::string_view path) {
    GameObject* at = from;
    if (!path.empty() && path.front() == '/') {
        at = scopeRoot;
        path.remove_prefix(1);
    }
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        at = part == ".." ? at->Parent() : at->Find(part);
    }
    return at;
}

class Builder {
public:
    explicit Builder(PropertyReader::Context& context) : mContext(context) {}

    GameObject* Build(const PrefabNode& node, GameObject* parent, const std::string& defaultName) {
        GameObject* object = nullptr;
        if (!node.templatePath.empty()) object = BuildNested(node, parent);
        if (!object) object = Create(node.name.value_or(defaultName), parent);
        ApplyFields(node, *object);
        for (const PrefabNode& child : node.children) Build(child, object, "GameObject");
        return object;
    }

private:
    GameObject* Create(const std::string& name, GameObject* parent) {
        GameObject* object = parent ? parent->CreateChild(name) : GameObject::Create(name);
        if (!mContext.top) {
            // Built switched off; Instantiate switches it on when everything is in place.
            object->SetActive(false);
            mContext.top = object;
            if (!mContext.scopeRoot) mContext.scopeRoot = object;
        }
        return object;
    }

    GameObject* BuildNested(const PrefabNode& node, GameObject* parent) {
        const std::string where = parent ? NodePath(*parent, mContext.top) + "/" + node.name.value_or("GameObject")
                                         : node.name.value_or("GameObject");
        if (mContext.depth >= kMaxTemplateDepth) {
            Warn(mContext.label, where, "nested template \"" + node.templatePath + "\" is " +
                                            std::to_string(kMaxTemplateDepth) + " levels deep (a loop?); skipped");
            return nullptr;
        }
        if (!Resolver()) {
            Warn(mContext.label, where, "nested template \"" + node.templatePath + "\" cannot be loaded here; skipped");
            return nullptr;
        }
        const std::string bundle = node.templateBundle.empty() ? mContext.bundle : node.templateBundle;
        std::shared_ptr<const Prefab> nested = Resolver()(node.templatePath, bundle);
        if (!nested) {
            Warn(mContext.label, where, "nested template \"" + node.templatePath + "\" did not load; skipped");
            return nullptr;
        }
        const std::string outerLabel = mContext.label, outerBundle = mContext.bundle;
        std::shared_ptr<const Prefab> outerPrefab = std::move(mContext.prefab);
        GameObject* outerScope = mContext.scopeRoot;
        mContext.label = nested->Label();
        mContext.bundle = bundle;
        mContext.prefab = nested;
        mContext.scopeRoot = nullptr;  // the nested root's own fields set it
        ++mContext.depth;
        GameObject* object = Build(nested->Root(), parent, StemOf(nested->Label()));
        --mContext.depth;
        mContext.label = outerLabel;
        mContext.bundle = outerBundle;
        mContext.prefab = std::move(outerPrefab);
        mContext.scopeRoot = outerScope ? outerScope : object;
        return object;
    }

    void ApplyFields(const PrefabNode& node, GameObject& object) {
        if (!mContext.scopeRoot) mContext.scopeRoot = &object;
        if (mContext.prefab) {
            object.SetOrigin(std::make_shared<const TemplateOrigin>(TemplateOrigin{mContext.prefab, &node, mContext.bundle}));
        }
        if (node.name) object.SetName(*node.name);
        if (node.layer) object.SetLayer(*node.layer);
        if (node.tag) object.SetTag(*node.tag);
        Transform* transform = &object.GetTransform();
        if (node.isRect) {
            const bool wasRect = object.GetRectTransform() != nullptr;
            RectTransform* rect = object.AddComponent<RectTransform>();
            transform = rect;
            // Turning the plain Transform into a RectTransform keeps its local
            // position (the origin), which under a parent whose pivot is off
            // centre is a nonzero anchoredPosition. A fresh rect node without
            // "pos" sits on its anchors; a nested template's own rect keeps its pos.
            if (!wasRect) rect->SetAnchoredPosition(glm::vec2(0.0f));
            if (node.rect.anchorMin) rect->SetAnchorMin(*node.rect.anchorMin);
            if (node.rect.anchorMax) rect->SetAnchorMax(*node.rect.anchorMax);
            if (node.rect.pivot) rect->SetPivot(*node.rect.pivot);
            if (node.rect.size) rect->SetSizeDelta(*node.rect.size);
            if (node.rect.position) rect->SetAnchoredPosition(*node.rect.position);
        } else if (node.transform.position) {
            transform->SetLocalPosition(*node.transform.position);
        }
        if (node.transform.rotation) transform->SetLocalEulerAngles(*node.transform.rotation);
        if (node.transform.scale) transform->SetLocalScale(*node.transform.scale);
        for (const PrefabNode::ComponentSpec& spec : node.components) AddComponent(spec, object);
        if (node.active) {
            if (&object == mContext.top) mContext.topActive = *node.active;
            else object.SetActive(*node.active);
        }
    }

    void AddComponent(const PrefabNode::ComponentSpec& spec, GameObject& object) {
        auto it = Registry().find(spec.type);
        if (it == Registry().end()) {
            Warn(mContext.label, NodePath(object, mContext.top), "unknown component type '" + spec.type + "'; skipped");
            return;
        }
        Component* component = nullptr;
        try {
            component = it->second.factory(object);
        } catch (const std::exception& e) {
            Warn(mContext.label, NodePath(object, mContext.top),
                 "component '" + spec.type + "' could not be added (" + e.what() + "); skipped");
            return;
        }
        if (!component) return;
        PropertyReader reader(spec.properties, spec.type, mContext, object);
        try {
            if (it->second.apply) it->second.apply(*component, reader);
        } catch (const std::exception& e) {
            Warn(mContext.label, NodePath(object, mContext.top),
                 "component '" + spec.type + "': properties stopped (" + e.what() + ")");
        }
        reader.ReportUnread();
    }

    static std::string StemOf(const std::string& label) {
        std::string stem = std::filesystem::path(label).stem().string();
        return stem.empty() ? "GameObject" : stem;
    }

    PropertyReader::Context& mContext;
};

}  // namespace

std::shared_ptr<const Prefab> Prefab::Parse(std::string_view text, std::string label) {
    std::string why;
    std::optional<json> parsed = ParseJson<json>(text, &why, label);
    if (!parsed) {
        LogError("template '" + label + "' is refused: " + why);
        return nullptr;
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        LogError("template '" + label + "' must be a JSON object (one node), got " + Short(root));
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->mLabel = std::move(label);
    std::string stem = std::filesystem::path(prefab->mLabel).stem().string();
    Parser(prefab->mLabel).Node(root, prefab->mRoot, "", stem.empty() ? "GameObject" : stem);
    if (!prefab->mRoot.name) prefab->mRoot.name = stem.empty() ? "GameObject" : stem;
    return prefab;
}

namespace {

// References go in and the root switches on once the whole tree is built.
void FinishBuild(PropertyReader::Context& context, GameObject* top);

}  // namespace

GameObject* Instantiate(const Prefab& prefab, GameObject* parent, const std::string& bundle) {
    EnsureBuiltins();
    PropertyReader::Context context;
    context.label = prefab.Label();
    context.bundle = bundle;
    context.prefab = prefab.weak_from_this().lock();
    GameObject* top = Builder(context).Build(prefab.Root(), parent, "GameObject");
    FinishBuild(context, top);
    return top;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent, bool worldPositionStays) {
    const std::shared_ptr<const TemplateOrigin>& origin = original.Origin();
    if (!origin || !origin->prefab || !origin->node) {
        LogError("Instantiate: \"" + original.Name() +
                 "\" was not built from a template, so it cannot be copied; build it from its template instead");
        return nullptr;
    }
    if (original.IsDestroyed()) {
        LogError("Instantiate: \"" + original.Name() + "\" is being destroyed; it is not copied");
        return nullptr;
    }
    EnsureBuiltins();
    PropertyReader::Context context;
    context.label = origin->prefab->Label();
    context.bundle = origin->bundle;
    context.prefab = origin->prefab;
    // Built beside the original, so its local placement means the same there.
    GameObject* top = Builder(context).Build(*origin->node, original.Parent(), original.Name());
    top->SetName(original.Name());
    top->SetTag(original.Tag());
    top->SetLayer(original.Layer());
    const Transform& from = original.GetTransform();
    Transform& to = top->GetTransform();
    if (const RectTransform* rectFrom = original.GetRectTransform()) {
        RectTransform* rectTo = top->AddComponent<RectTransform>();
        rectTo->SetAnchorMin(rectFrom->AnchorMin());
        rectTo->SetAnchorMax(rectFrom->AnchorMax());
        rectTo->SetPivot(rectFrom->Pivot());
        rectTo->SetSizeDelta(rectFrom->SizeDelta());
        rectTo->SetAnchoredPosition(rectFrom->AnchoredPosition());
        rectTo->SetLocalPosition(rectFrom->LocalPosition());
    } else {
        to.SetLocalPosition(from.LocalPosition());
    }
    top->GetTransform().SetLocalRotation(from.LocalRotation());
    top->GetTransform().SetLocalScale(from.LocalScale());
    context.topActive = original.ActiveSelf();
    if (parent && parent != original.Parent()) top->SetParent(parent, worldPositionStays);
    FinishBuild(context, top);
    return top;
}

namespace {

void FinishBuild(PropertyReader::Context& context, GameObject* top) {
    // References go in once the tree is complete; a reference's apply may not
    // add references of its own, so walk by index over what is there now.
    const size_t count = context.references.size();
    for (size_t i = 0; i < count; ++i) {
        PropertyReader::Context::PendingReference& ref = context.references[i];
        GameObject* from = ref.from.Get();
        if (!from) continue;
        GameObject* target = ResolvePath(from, ref.scopeRoot.Get(), ref.path);
        if (!target) {
            Warn(ref.label, NodePath(*from, top),
                 ref.where + ": no node at \"" + ref.path + "\"; the reference is left unset");
            continue;
        }
        try {
            if (!ref.apply(*target))
                Warn(ref.label, NodePath(*from, top),
                     ref.where + ": \"" + target->Name() + "\" has no component of the kind it needs; left unset");
        } catch (const std::exception& e) {
            Warn(ref.label, NodePath(*from, top), ref.where + ": " + e.what());
        }
    }
    if (context.topActive) top->SetActive(true);
}

}  // namespace

// --- PropertyReader ---------------------------------------------------------------------

PropertyReader::PropertyReader(const json& properties, std::string componentType, Context& context,
                               GameObject& node)
    : mProperties(properties), mType(std::move(componentType)), mContext(context), mNode(node) {}

bool PropertyReader::Has(std::string_view key) const {
    return mProperties.is_object() && mProperties.find(key) != mProperties.end();
}

const json* PropertyReader::Find(std::string_view key) {
    if (!mProperties.is_object()) return nullptr;
    auto it = mProperties.find(key);
    if (it == mProperties.end()) return nullptr;
    mRead.emplace_back(key);
    return &*it;
}

const json* PropertyReader::Raw(std::string_view key) { return Find(key); }

void PropertyReader::Problem(std::string_view key, std::string_view what) const {
    Warn(mContext.label, NodePath(mNode, mContext.top), mType + "." + std::string(key) + ": " + std::string(what));
}

namespace {
std::string Expected(const char* what, const json& value) {
    return std::string("expected ") + what + ", got " + Short(value) + "; skipped";
}
}  // namespace

bool PropertyReader::Read(std::string_view key, bool& out) {
    const json* v = Find(key);
    if (!v) return false;
    if (!v->is_boolean()) return Problem(key, Expected("true or false", *v)), false;
    out = v->get<bool>();
    return true;
}

bool PropertyReader::Read(std::string_view key, int& out) {
    const json* v = Find(key);
    if (!v) return false;
    std::optional<float> f = FiniteNumber(*v);
    double d = v->is_number() ? v->get<double>() : 0.5;
    if (!f || d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return Problem(key, Expected("a whole number", *v)), false;
    out = static_cast<int>(d);
    return true;
}

bool PropertyReader::Read(std::string_view key, float& out) {
    const json* v = Find(key);
    if (!v) return false;
    std::optional<float> f = FiniteNumber(*v);
    if (!f) return Problem(key, Expected("a number", *v)), false;
    out = *f;
    return true;
}

bool PropertyReader::Read(std::string_view key, std::string& out) {
    const json* v = Find(key);
    if (!v) return false;
    if (!v->is_string()) return Problem(key, Expected("a string", *v)), false;
    out = v->get<std::string>();
    return true;
}

bool PropertyReader::Read(std::string_view key, glm::vec2& out) {
    const json* v = Find(key);
    if (!v) return false;
    auto parsed = ParseVec<2>(*v);
    if (!parsed) return Problem(key, Expected("[x, y]", *v)), false;
    out = *parsed;
    return true;
}

bool PropertyReader::Read(std::string_view key, glm::vec3& out) {
    const json* v = Find(key);
    if (!v) return false;
    auto parsed = ParseVec<3>(*v);
    if (!parsed) return Problem(key, Expected("[x, y, z]", *v)), false;
    out = *parsed;
    return true;
}

bool PropertyReader::Read(std::string_view key, Color& out) {
    const json* v = Find(key);
    if (!v) return false;
    std::optional<Color> c = ColorFromJson(*v);
    if (!c) return Problem(key, Expected("a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1)", *v)), false;
    out = *c;
    return true;
}

bool PropertyReader::Read(std::string_view key, Insets& out) {
    const json* v = Find(key);
    if (!v) return false;
    Insets parsed = out;
    bool ok = false;
    if (auto a = ParseVec<4>(*v)) {
        parsed = Insets{(*a)[0], (*a)[1], (*a)[2], (*a)[3]};
        ok = true;
    } else if (v->is_object()) {
        ok = true;
        for (const auto& [name, value] : v->items()) {
            float* target = name == "left" ? &parsed.left : name == "bottom" ? &parsed.bottom
                          : name == "right" ? &parsed.right : name == "top" ? &parsed.top : nullptr;
            std::optional<float> f = FiniteNumber(value);
            if (!target || !f) ok = false;
            else *target = *f;
        }
    }
    if (!ok) return Problem(key, Expected("[left, bottom, right, top]", *v)), false;
    out = parsed;
    return true;
}

bool PropertyReader::ReadNamed(std::string_view key, int& out, NamedValues names) {
    const json* v = Find(key);
    if (!v) return false;
    if (v->is_string()) {
        for (const auto& [name, value] : names) {
            if (name == v->get_ref<const std::string&>()) {
                out = value;
                return true;
            }
        }
    }
    std::string allowed;
    for (const auto& [name, value] : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    Problem(key, Expected(("one of " + allowed).c_str(), *v));
    return false;
}

bool PropertyReader::ReadLayerMask(std::string_view key, uint32_t& out) {
    const json* v = Find(key);
    if (!v) return false;
    if (v->is_number_unsigned() && v->get<uint64_t>() <= 0xffffffffu) {
        out = static_cast<uint32_t>(v->get<uint64_t>());
        return true;
    }
    if (v->is_array()) {
        uint32_t mask = 0;
        bool ok = true;
        for (const json& item : *v) {
            std::optional<int> layer = ParseLayer(item);
            if (!layer) ok = false;
            else mask |= 1u << *layer;
        }
        if (ok) {
            out = mask;
            return true;
        }
    }
    Problem(key, Expected("a layer mask (a number, or a list of layers)", *v));
    return false;
}

void PropertyReader::AddReference(std::string_view key, std::function<bool(GameObject&)> apply) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) {
        Problem(key, Expected("a node path", *v));
        return;
    }
    mContext.references.push_back(Context::PendingReference{&mNode, mContext.scopeRoot, v->get<std::string>(),
                                                            mContext.label, mType + "." + std::string(key),
                                                            std::move(apply)});
}

void PropertyReader::ReportUnread() const {
    if (!mProperties.is_object()) return;
    for (const auto& [key, value] : mProperties.items()) {
        bool read = false;
        for (const std::string& r : mRead) read = read || r == key;
        if (!read) Problem(key, "unknown property; skipped");
    }
}

// --- Registry and resolver ----------------------------------------------------------------

void RegisterComponentType(std::string type, ComponentFactory factory, ComponentApply apply) {
    EnsureBuiltins();
    Registry()[std::move(type)] = RegistryEntry{std::move(factory), std::move(apply)};
}

bool IsComponentTypeRegistered(std::string_view type) {
    EnsureBuiltins();
    return Registry().find(type) != Registry().end();
}

void SetPrefabResolver(PrefabResolver resolver) { Resolver() = std::move(resolver); }

}  // namespace Engine
