#pragma once
// Templates ("prefabs"): JSON object trees that build game objects. A Prefab
// is parsed once per asset and instantiated any number of times; each
// instance is a fresh, independent tree. Components come from a registry
// where every layer registers its own types by name.
//
// The format, one node per JSON object (every member optional):
//
//   {
//     "name": "CoinButton",            // default: "GameObject" (root: the file's stem)
//     "active": true,
//     "layer": 5,                      // 0..31, or a layer name: "UI"
//     "tag": "Untagged",
//     "transform": {"pos": [x, y, z], "rot": [x, y, z], "scale": [x, y, z]},
//     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//              "size": [w, h], "pos": [x, y], "rot": [x, y, z], "scale": [x, y, z]},
//     "components": [
//       {"type": "Image", "color": "#FFCC00", "raycastTarget": false},
//       {"type": "Button", "targetGraphic": "Background"}
//     ],
//     "children": [ { ...node... } ],
//     "template": "common/prefab/widget/widget_coin.prefab"
//   }
//
// - "rot" is Euler angles in degrees (the Transform's fixed order); "rect"
//   makes the node a RectTransform; "size" is its sizeDelta and "pos" its
//   anchoredPosition, in design pixels. Without "pos" the node sits on its
//   anchors and pivot (anchoredPosition 0), whatever its parent's pivot.
// - Component members other than "type" are its properties, read by the
//   type's registered apply function. Colours are "#RRGGBB", "#RRGGBBAA" or
//   [r, g, b, a] in 0..1; vectors are arrays; enumerations are their names.
// - A property naming another node holds a path relative to the node that
//   carries the component: "Viewport/Content" is below it, ".." its parent,
//   "." itself; a path starting with "/" starts at the template's root.
//   References are resolved after the whole tree is built.
// - "template" builds another template in place of this node (its bundle is
//   the outer template's unless "bundle" names one); the node's other members
//   then override or extend what that template gives.
//
// Faults never stop a build: an unknown component type, a property of the
// wrong kind or an unknown property, a reference that finds nothing, a bad
// layer are logged with the node's path and skipped; the object still builds.
// A text that is not JSON, or whose root is not an object, gives no Prefab.
//
// Objects are built inactive and the properties and references applied
// before the tree is switched on, so Awake and OnEnable see the finished tree.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "engine/render/render_types.h"

namespace Engine {

// One node of a parsed template.
struct PrefabNode {
    struct Xform {
        std::optional<glm::vec3> position;
        std::optional<glm::vec3> rotation;  // Euler degrees
        std::optional<glm::vec3> scale;
    };
    struct RectFields {
        std::optional<glm::vec2> anchorMin, anchorMax, pivot, size, position;
    };
    struct ComponentSpec {
        std::string type;
        nlohmann::json properties;  // the object without "type"
    };

    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<int> layer;
    std::optional<std::string> tag;
    Xform transform;
    bool isRect = false;
    RectFields rect;
    std::vector<ComponentSpec> components;
    std::vector<PrefabNode> children;
    std::string templatePath;  // nested template, empty for none
    std::string templateBundle;
};

class Prefab : public std::enable_shared_from_this<Prefab> {
public:
    // Null (logged, naming `label`) when the text is not a JSON object tree.
    // `label` names the template in every log line (its asset name).
    static std::shared_ptr<const Prefab> Parse(std::string_view json, std::string label);

    const PrefabNode& Root() const { return mRoot; }
    const std::string& Label() const { return mLabel; }

private:
    PrefabNode mRoot;
    std::string mLabel;
};

// Builds the template under parent (a root of the active scene when null).
// The root is active as the template says, once everything is built.
// `bundle` is where nested templates are looked up when their node names
// none: the bundle this template came from ("" for built-in).
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr, const std::string& bundle = "");

// Where an object came from: its node in a template (kept alive by this
// record) and the bundle its nested templates are looked up in. Set on every
// object a template builds, when the template is held by a shared pointer (as
// every loaded one is).
struct TemplateOrigin {
    std::shared_ptr<const Prefab> prefab;
    const PrefabNode* node = nullptr;
    std::string bundle;
};

// A copy of an object built from a template: its node is built again (with
// everything below it), and the copy takes the original's name, tag, layer,
// active flag and local placement (anchors, pivot, size and anchored position
// for a rect). Components start as the template gives them: state that code
// changed on the original's components is not copied, and references that
// point outside the copied node are left unset (logged).
// Without a parent the copy stands where the original does (beside it); with
// one it goes under that parent, keeping its world placement when
// worldPositionStays, else its local one. An object made in code, or an
// original already being destroyed, gives null and a logged error.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr, bool worldPositionStays = false);

// --- Property reading --------------------------------------------------------

// The properties of one component in a template, handed to its apply
// function. Each Read leaves the target unchanged when the property is absent
// and logs (with the node path) when it has the wrong kind. Properties that
// no Read asked for are logged as unknown after apply returns.
class PropertyReader {
public:
    using NamedValues = std::initializer_list<std::pair<std::string_view, int>>;

    // True when the property is present.
    bool Has(std::string_view key) const;

    // Each returns true when the property was present and valid.
    bool Read(std::string_view key, bool& out);
    bool Read(std::string_view key, int& out);
    bool Read(std::string_view key, float& out);
    bool Read(std::string_view key, std::string& out);
    bool Read(std::string_view key, glm::vec2& out);
    bool Read(std::string_view key, glm::vec3& out);
    bool Read(std::string_view key, Color& out);
    // [left, bottom, right, top] or {"left", "bottom", "right", "top"}.
    bool Read(std::string_view key, Insets& out);
    // A name from `names` (case-sensitive); the value is cast to E.
    template <class E>
    bool ReadEnum(std::string_view key, E& out, NamedValues names) {
        int value = 0;
        if (!ReadNamed(key, value, names)) return false;
        out = static_cast<E>(value);
        return true;
    }
    // A layer mask: a number, or a list of layer numbers and names.
    bool ReadLayerMask(std::string_view key, uint32_t& out);
    // The raw value for properties with a shape of their own; null when absent.
    const nlohmann::json* Raw(std::string_view key);

    // A node reference: `apply` runs after the whole tree is built with the
    // object the path names. A path that finds nothing is logged and `apply`
    // does not run.
    void ReadReference(std::string_view key, std::function<void(GameObject&)> apply) {
        AddReference(key, [apply = std::move(apply)](GameObject& target) {
            apply(target);
            return true;
        });
    }
    // The same for a component of type T on the named object (logged when absent).
    template <class T>
    void ReadReference(std::string_view key, std::function<void(T&)> apply) {
        AddReference(key, [apply = std::move(apply)](GameObject& target) {
            T* component = target.template GetComponent<T>();
            if (component) apply(*component);
            return component != nullptr;
        });
    }

    // Logs a problem with one property (for apply functions reading Raw).
    void Problem(std::string_view key, std::string_view what) const;

    // --- Used by the builder
    struct Context;
    PropertyReader(const nlohmann::json& properties, std::string componentType, Context& context,
                   GameObject& node);
    void ReportUnread() const;

private:
    const nlohmann::json* Find(std::string_view key);
    bool ReadNamed(std::string_view key, int& out, NamedValues names);
    // `apply` answers false when the target lacks what the reference needs.
    void AddReference(std::string_view key, std::function<bool(GameObject&)> apply);

    const nlohmann::json& mProperties;
    std::string mType;
    Context& mContext;
    GameObject& mNode;
    std::vector<std::string> mRead;
};

// A colour as templates write it ("#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] in 0..1).
std::optional<Color> ColorFromJson(const nlohmann::json& value);

// --- Component registry --------------------------------------------------------

using ComponentFactory = std::function<Component*(GameObject&)>;
using ComponentApply = std::function<void(Component&, PropertyReader&)>;

// Registers (or replaces) a component type under its template name.
void RegisterComponentType(std::string type, ComponentFactory factory, ComponentApply apply);
bool IsComponentTypeRegistered(std::string_view type);

// The usual case: T is built with AddComponent<T>() and its properties read
// by `apply` (which may be empty for a type without properties).
template <class T>
void RegisterComponentType(std::string type, std::function<void(T&, PropertyReader&)> apply) {
    RegisterComponentType(
        std::move(type), [](GameObject& o) -> Component* { return o.AddComponent<T>(); },
        [apply = std::move(apply)](Component& c, PropertyReader& p) {
            if (apply) apply(static_cast<T&>(c), p);
        });
}

// The engine's own components (UI, camera, meshes); registered on first use
// of the registry, so nobody needs to call it.
void RegisterBuiltinComponentTypes();

// --- Nested templates ----------------------------------------------------------

// Finds the template a node names by path in a bundle ("" for built-in). The
// resource layer installs one; without it nested templates are logged and
// skipped. Null when the template cannot be had (the resolver logs why).
using PrefabResolver = std::function<std::shared_ptr<const Prefab>(const std::string& path, const std::string& bundle)>;
void SetPrefabResolver(PrefabResolver resolver);

}  // namespace Engine
