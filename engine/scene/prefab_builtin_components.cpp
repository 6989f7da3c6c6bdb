// The engine's own component types as templates name them, with the
// properties a content author can set. Property names follow the fields of
// each component; references to other nodes are paths (see prefab.h).
// "type" names the component, so an Image's own type is "imageType".
#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/unmask.h"

namespace Engine {
namespace {

// Values are held as ints, so one table type can serve different enums. This table is shared by
// the layout groups' "childAlignment" and the "alignment" of Text, so a name added here becomes
// valid for both.
const PropertyReader::NamedValues kTextAnchors = {
    {"UpperLeft", static_cast<int>(TextAnchor::UpperLeft)},     {"UpperCenter", static_cast<int>(TextAnchor::UpperCenter)},
    {"UpperRight", static_cast<int>(TextAnchor::UpperRight)},   {"MiddleLeft", static_cast<int>(TextAnchor::MiddleLeft)},
    {"MiddleCenter", static_cast<int>(TextAnchor::MiddleCenter)}, {"MiddleRight", static_cast<int>(TextAnchor::MiddleRight)},
    {"LowerLeft", static_cast<int>(TextAnchor::LowerLeft)},     {"LowerCenter", static_cast<int>(TextAnchor::LowerCenter)},
    {"LowerRight", static_cast<int>(TextAnchor::LowerRight)},
};

// Shared by Image and Text. Each local starts at the component's current value and goes back
// through the setter when Read returns true, so a property the template leaves out causes no
// setter call. The same pattern recurs below for values that sit behind a getter and a setter.
void ReadGraphic(Graphic& g, PropertyReader& p) {
    Color color = g.GetColor();
    if (p.Read("color", color)) g.SetColor(color);
    bool raycast = g.RaycastTarget();
    if (p.Read("raycastTarget", raycast)) g.SetRaycastTarget(raycast);
}

// Shared by Button, Toggle, Slider and InputField, which each call it before reading their own
// properties. A property added here becomes available on all four.
void ReadSelectable(Selectable& s, PropertyReader& p) {
    bool interactable = s.Interactable();
    if (p.Read("interactable", interactable)) s.SetInteractable(interactable);
    p.ReadEnum("transition", s.transition, {{"None", static_cast<int>(Transition::None)},
                                            {"ColorTint", static_cast<int>(Transition::ColorTint)}});
    // The raw JSON is taken because the members are checked one at a time: a bad one is reported
    // and the others still apply. For example, valid colours under "normal" and "hover" change
    // s.colors.normal and report "colors.hover".
    if (const nlohmann::json* colors = p.Raw("colors")) {
        if (!colors->is_object()) {
            p.Problem("colors", "expected an object of normal, highlighted, pressed, disabled; skipped");
        } else {
            for (const auto& [name, value] : colors->items()) {
                Color* target = name == "normal" ? &s.colors.normal
                              : name == "highlighted" ? &s.colors.highlighted
                              : name == "pressed" ? &s.colors.pressed
                              : name == "disabled" ? &s.colors.disabled : nullptr;
                std::optional<Color> c = ColorFromJson(value);
                // Two failures share the else branch: an unknown name, where target is null, and a
                // known name whose value is not a colour. Either way the stored colours stay as
                // they were.
                if (target && c) *target = *c;
                else p.Problem("colors." + name, "expected one of normal, highlighted, pressed, disabled with a colour; skipped");
            }
        }
    }
    // The callback holds a Handle instead of the parameter and does nothing when Get() returns
    // null, so it does not depend on the component still existing when it runs. Inside the lambda,
    // s is the pointer from the handle and hides the parameter.
    Handle<Selectable> self(&s);
    p.ReadReference<Graphic>("targetGraphic", [self](Graphic& graphic) {
        if (Selectable* s = self.Get()) s->SetTargetGraphic(&graphic);
    });
}

// Takes the base class so that the horizontal and the vertical group accept the same properties.
// The values go straight into public fields, with no setter call in between.
void ReadLayoutGroup(LayoutGroup& l, PropertyReader& p) {
    p.Read("padding", l.padding);
    p.Read("spacing", l.spacing);
    p.ReadEnum("childAlignment", l.childAlignment, kTextAnchors);
    p.Read("childControlWidth", l.childControlWidth);
    p.Read("childControlHeight", l.childControlHeight);
    p.Read("childForceExpandWidth", l.childForceExpandWidth);
    p.Read("childForceExpandHeight", l.childForceExpandHeight);
    p.Read("reverseArrangement", l.reverseArrangement);
}

// A procedural mesh named by "mesh" with its sizes beside it; null when there
// is none or the shape is unknown.
std::shared_ptr<Mesh> ReadMesh(PropertyReader& p) {
    std::string shape;
    // Without a "mesh" name nothing is reported and the size properties are not read. MeshRenderer
    // and MeshFilter both take a null result as "keep the mesh you have", so an unknown shape name
    // does not remove an existing mesh.
    if (!p.Read("mesh", shape)) return nullptr;
    if (shape == "box") {
        // The locals hold the defaults for sizes the template leaves out, so "box" alone gives a 1
        // x 1 x 1 box. Defaults belong to the shape, not to the property name: "radius" starts at
        // 0.1 for roundedBox, 0.5 for cylinder and 0.4 for wheel.
        glm::vec3 size(1.0f);
        p.Read("size", size);
        return Mesh::Box(size);
    }
    if (shape == "roundedBox") {
        glm::vec3 size(1.0f);
        float radius = 0.1f;
        int segments = 4;
        p.Read("size", size);
        p.Read("radius", radius);
        p.Read("segments", segments);
        return Mesh::RoundedBox(size, radius, segments);
    }
    if (shape == "cylinder") {
        float radius = 0.5f, height = 1.0f;
        int segments = 24;
        p.Read("radius", radius);
        p.Read("height", height);
        p.Read("segments", segments);
        // Three is the smallest number of sides that closes an outline, so lower counts are raised
        // without a report. A cylinder with "segments" 2 and nothing else set is built as
        // Cylinder(0.5, 1.0, 3). The wheel applies the same floor.
        return Mesh::Cylinder(radius, height, std::max(segments, 3));
    }
    if (shape == "wheel") {
        float radius = 0.4f, width = 0.25f, hubRadius = 0.2f, hubDepth = 0.03f;
        int segments = 24;
        p.Read("radius", radius);
        p.Read("width", width);
        p.Read("hubRadius", hubRadius);
        p.Read("hubDepth", hubDepth);
        p.Read("segments", segments);
        return Mesh::Wheel(radius, width, hubRadius, hubDepth, std::max(segments, 3));
    }
    if (shape == "plane") {
        float width = 1.0f, depth = 1.0f;
        p.Read("width", width);
        p.Read("depth", depth);
        return Mesh::Plane(width, depth);
    }
    p.Problem("mesh", "expected one of box, roundedBox, cylinder, wheel, plane; skipped");
    return nullptr;
}

// "material": {"shader": name, "keywords": [...], other members are named
// floats (numbers) or colours}.
void ReadMaterial(MeshRenderer& r, PropertyReader& p) {
    const nlohmann::json* m = p.Raw("material");
    if (!m) return;
    if (!m->is_object()) {
        p.Problem("material", "expected an object; skipped");
        return;
    }
    // A new Material is filled and then assigned, so the template replaces the renderer's whole
    // material instead of merging into it. Even an empty object installs a fresh one. A bad member
    // is reported and left out, while the rest is still applied.
    auto material = std::make_shared<Material>();
    for (const auto& [name, value] : m->items()) {
        // "shader" and "keywords" are matched before the value's kind is looked at, so neither can
        // name a float or a colour. Other names are passed to the material exactly as written.
        if (name == "shader") {
            if (value.is_string()) material->SetShaderName(value.get<std::string>());
            else p.Problem("material.shader", "expected a shader name; skipped");
        } else if (name == "keywords") {
            if (!value.is_array()) {
                p.Problem("material.keywords", "expected a list of names; skipped");
                // This moves on to the next member of the material, so a malformed keyword list
                // does not stop the shader, floats or colours from being read.
                continue;
            }
            for (const auto& k : value) {
                if (k.is_string()) material->EnableKeyword(k.get<std::string>());
                else p.Problem("material.keywords", "expected a keyword name; skipped");
            }
        } else if (value.is_number()) {
            // Integers count as numbers too, so 1 and 1.0 both end up as the float 1.0.
            material->SetFloat(name, value.get<float>());
        } else if (std::optional<Color> c = ColorFromJson(value)) {
            material->SetColor(name, *c);
        } else {
            p.Problem("material." + name, "expected a number or a colour; skipped");
        }
    }
    r.SetMaterial(std::move(material));
}

// "clips": a list of clips in the clip format (animation_clip.h).
std::vector<std::shared_ptr<AnimationClip>> ReadClips(PropertyReader& p, const GameObject& node) {
    // With no "clips" property the result is an empty list, and the callers' loops simply do not
    // run. The node's name goes along as context text, for example "on 'Door'" for a node named
    // Door.
    const nlohmann::json* list = p.Raw("clips");
    if (!list) return {};
    return AnimationClip::ListFromJson(*list, "on '" + node.Name() + "'");
}

// ReadParticleShape searches this table itself, because "type" sits inside the nested "shape"
// object. Choosing "mesh" here sets just the kind of shape; the mesh itself comes from the
// ParticleSystem's separate "shapeMesh" reference.
const PropertyReader::NamedValues kParticleShapes = {
    {"point", static_cast<int>(ParticleShapeType::Point)},
    {"sphere", static_cast<int>(ParticleShapeType::Sphere)},
    {"box", static_cast<int>(ParticleShapeType::Box)},
    {"mesh", static_cast<int>(ParticleShapeType::Mesh)},
};

// All or nothing: three finite numbers give a vector, and anything else gives nullopt, so the
// caller never stores a half-read value. [1, 2] fails on its size and [1, 2, "3"] on its last
// element.
std::optional<glm::vec3> Vec3FromJson(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    glm::vec3 out(0.0f);
    for (int i = 0; i < 3; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) return std::nullopt;
        out[i] = v[static_cast<size_t>(i)].get<float>();
        // JSON has no way to write infinity, but a valid number such as 1e39 is beyond the range
        // of a float and can become infinite in the conversion above. This check rejects it.
        if (!std::isfinite(out[i])) return std::nullopt;
    }
    return out;
}

// "shape": {"type", "radius", "box", "emitFrom", "position", "rotation", "scale", "worldSpace", "enabled"}.
void ReadParticleShape(ParticleSystem::ShapeModule& shape, PropertyReader& p) {
    const nlohmann::json* s = p.Raw("shape");
    if (!s) return;
    if (!s->is_object()) {
        p.Problem("shape", "expected an object; skipped");
        return;
    }
    // The loop goes over the members that are present instead of asking for the known ones, so a
    // misspelt key reaches the last branch and is reported. Members left out keep the module's
    // values. With "type": "sphere", "radius": 2 and "colour": 1, the first two are applied and
    // "shape.colour" is reported.
    for (const auto& item : s->items()) {
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        const std::string where = "shape." + key;
        if (key == "type" || key == "emitFrom") {
            // A value that is not a string, such as a number, becomes a name that matches no
            // entry, so it ends in the same report as an unknown name.
            const std::string name = value.is_string() ? value.get<std::string>() : std::string();
            bool found = false;
            if (key == "type") {
                for (const auto& named : kParticleShapes)
                    if (named.first == name) {
                        shape.shapeType = static_cast<ParticleShapeType>(named.second);
                        found = true;
                    }
            } else if (name == "vertex" || name == "triangle") {
                shape.meshEmitFrom = name == "vertex" ? ParticleMeshEmitFrom::Vertex : ParticleMeshEmitFrom::Triangle;
                found = true;
            }
            if (!found) p.Problem(where, "unknown name; skipped");
        } else if (key == "radius") {
            if (value.is_number()) shape.radius = value.get<float>();
            else p.Problem(where, "expected a number; skipped");
        } else if (key == "worldSpace" || key == "enabled") {
            // The conditional picks which field receives the value. It can stand on the left of
            // the assignment because both choices are bool fields.
            if (value.is_boolean()) (key == "enabled" ? shape.enabled : shape.worldSpace) = value.get<bool>();
            else p.Problem(where, "expected true or false; skipped");
        } else if (key == "box" || key == "position" || key == "rotation" || key == "scale") {
            std::optional<glm::vec3> v = Vec3FromJson(value);
            if (!v) {
                p.Problem(where, "expected [x, y, z]; skipped");
                continue;
            }
            if (key == "box") shape.boxSize = *v;
            else if (key == "position") shape.position = *v;
            else if (key == "rotation") shape.rotation = *v;
            else shape.scale = *v;
        } else {
            p.Problem(where, "unknown property; skipped");
        }
    }
}

// "bursts": [[time, count], ...].
void ReadBursts(ParticleSystem::EmissionModule& emission, PropertyReader& p) {
    const nlohmann::json* list = p.Raw("bursts");
    if (!list) return;
    if (!list->is_array()) {
        p.Problem("bursts", "expected a list of [time, count]; skipped");
        return;
    }
    // A valid list replaces the existing bursts instead of adding to them, so [] removes them all.
    // The clearing comes after the checks above, so an absent or malformed "bursts" leaves the old
    // ones in place.
    emission.bursts.clear();
    for (const auto& b : *list) {
        // The size test must come before b[0] and b[1], since reading past the end of a const JSON
        // array is undefined. The time may be any number but the count must be an integer: [[0,
        // 10], [1.5, 2.5]] keeps the first burst and reports the second.
        if (!b.is_array() || b.size() != 2 || !b[0].is_number() || !b[1].is_number_integer() || b[1].get<int>() < 0) {
            p.Problem("bursts", "expected [time, count] with a count of 0 or more; that burst is skipped");
            continue;
        }
        emission.bursts.push_back({b[0].get<float>(), b[1].get<int>()});
    }
}

}  // namespace

// Ties each type name to a function that copies template properties onto a component of that type.
// The readers work through the same PropertyReader calls and report bad values with Problem
// instead of stopping, so one mistake does not cost the component its other properties. Types
// registered with {} have no properties of their own to read.
void RegisterBuiltinComponentTypes() {
    // --- Canvas and its helpers
    RegisterComponentType<Canvas>("Canvas", [](Canvas& c, PropertyReader& p) {
        RenderMode mode = c.GetRenderMode();
        if (p.ReadEnum("renderMode", mode, {{"ScreenSpaceOverlay", static_cast<int>(RenderMode::ScreenSpaceOverlay)},
                                            {"ScreenSpaceCamera", static_cast<int>(RenderMode::ScreenSpaceCamera)}}))
            c.SetRenderMode(mode);
        int order = c.SortingOrder();
        if (p.Read("sortingOrder", order)) c.SetSortingOrder(order);
        bool overrideSorting = c.OverrideSorting();
        if (p.Read("overrideSorting", overrideSorting)) c.SetOverrideSorting(overrideSorting);
        // The camera is another component, so it arrives through a callback instead of being read
        // in place like the values above. The handle lets that callback skip a canvas that is
        // gone.
        Handle<Canvas> self(&c);
        p.ReadReference<Camera>("worldCamera", [self](Camera& camera) {
            if (Canvas* canvas = self.Get()) canvas->SetWorldCamera(&camera);
        });
    });
    RegisterComponentType<CanvasScaler>("CanvasScaler", [](CanvasScaler& s, PropertyReader& p) {
        p.ReadEnum("uiScaleMode", s.uiScaleMode,
                   {{"ConstantPixelSize", static_cast<int>(ScaleMode::ConstantPixelSize)},
                    {"ScaleWithScreenSize", static_cast<int>(ScaleMode::ScaleWithScreenSize)}});
        p.Read("referenceResolution", s.referenceResolution);
        p.ReadEnum("screenMatchMode", s.screenMatchMode,
                   {{"MatchWidthOrHeight", static_cast<int>(ScreenMatchMode::MatchWidthOrHeight)},
                    {"Expand", static_cast<int>(ScreenMatchMode::Expand)},
                    {"Shrink", static_cast<int>(ScreenMatchMode::Shrink)}});
        p.Read("matchWidthOrHeight", s.matchWidthOrHeight);
        p.Read("scaleFactor", s.scaleFactor);
    });
    RegisterComponentType<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, PropertyReader& p) {
        p.Read("alpha", g.alpha);
        p.Read("interactable", g.interactable);
        p.Read("blocksRaycasts", g.blocksRaycasts);
        p.Read("ignoreParentGroups", g.ignoreParentGroups);
    });
    RegisterComponentType<RectMask>("RectMask", {});
    RegisterComponentType<Unmask>("Unmask", [](Unmask& u, PropertyReader& p) { p.Read("showUnmaskGraphic", u.showUnmaskGraphic); });
    // Its holes are listed by code (ShadowRects adds each hole it makes).
    RegisterComponentType<UnmaskRaycastFilter>("UnmaskRaycastFilter", {});

    // --- Graphics
    RegisterComponentType<Image>("Image", [](Image& image, PropertyReader& p) {
        ReadGraphic(image, p);
        p.ReadEnum("imageType", image.type, {{"Simple", static_cast<int>(ImageType::Simple)},
                                             {"Sliced", static_cast<int>(ImageType::Sliced)},
                                             {"Filled", static_cast<int>(ImageType::Filled)}});
        // Here "shape" is a plain name, unlike the "shape" of a ParticleSystem, which is an object
        // with members.
        p.ReadEnum("shape", image.shape, {{"Rect", static_cast<int>(ImageShape::Rect)},
                                          {"RoundedRect", static_cast<int>(ImageShape::RoundedRect)},
                                          {"Circle", static_cast<int>(ImageShape::Circle)},
                                          {"Ring", static_cast<int>(ImageShape::Ring)},
                                          {"ScrewHead", static_cast<int>(ImageShape::ScrewHead)}});
        p.Read("cornerRadius", image.cornerRadius);
        p.Read("border", image.border);
        p.ReadEnum("screwHead", image.screwHead, {{"Cross", static_cast<int>(ScrewHeadShape::Cross)},
                                                  {"Triangle", static_cast<int>(ScrewHeadShape::Triangle)},
                                                  {"Quadrangle", static_cast<int>(ScrewHeadShape::Quadrangle)},
                                                  {"Hexagonal", static_cast<int>(ScrewHeadShape::Hexagonal)}});
        p.Read("pixelsPerUnitMultiplier", image.pixelsPerUnitMultiplier);
        p.ReadEnum("fillMethod", image.fillMethod, {{"None", static_cast<int>(FillMethod::None)},
                                                    {"Horizontal", static_cast<int>(FillMethod::Horizontal)},
                                                    {"Vertical", static_cast<int>(FillMethod::Vertical)},
                                                    {"Radial360", static_cast<int>(FillMethod::Radial360)}});
        float fill = image.fillAmount;
        // Out-of-range fills are pulled to the nearest end without a report: 1.4 is stored as 1
        // and -0.2 as 0. The local keeps the unclamped number out of the component.
        if (p.Read("fillAmount", fill)) image.fillAmount = std::clamp(fill, 0.0f, 1.0f);
        p.Read("fillOrigin", image.fillOrigin);
        p.Read("fillClockwise", image.fillClockwise);
        p.Read("preserveAspect", image.preserveAspect);
    });
    RegisterComponentType<Text>("Text", [](Text& text, PropertyReader& p) {
        ReadGraphic(text, p);
        std::string value;
        if (p.Read("text", value)) text.SetText(std::move(value));
        p.Read("font", text.style.fontPath);
        p.Read("boldFont", text.style.boldFontPath);
        int size = text.style.size;
        if (p.Read("fontSize", size)) {
            // Zero or a negative size is reported and the current size stays. Unlike "fillAmount",
            // it is not moved to the nearest valid value.
            if (size > 0) text.SetFontSize(size);
            else p.Problem("fontSize", "must be above 0; skipped");
        }
        p.ReadEnum("alignment", text.style.alignment, kTextAnchors);
        p.Read("wrap", text.style.wrap);
        p.Read("bestFit", text.style.bestFit);
        p.Read("minSize", text.style.minSize);
        p.Read("maxSize", text.style.maxSize);
        p.Read("richText", text.style.richText);
        p.Read("lineSpacing", text.style.lineSpacing);
    });

    // --- Widgets
    RegisterComponentType<Button>("Button", [](Button& b, PropertyReader& p) { ReadSelectable(b, p); });
    RegisterComponentType<Toggle>("Toggle", [](Toggle& t, PropertyReader& p) {
        ReadSelectable(t, p);
        bool on = t.IsOn();
        // The state is set while the template is being read, before the check mark reference is
        // requested below.
        if (p.Read("isOn", on)) t.SetIsOnWithoutNotify(on);
        Handle<Toggle> self(&t);
        // With no component type given, ReadReference hands the callback the GameObject itself, so
        // the check mark can be any node, whatever components it has.
        p.ReadReference("graphic", [self](GameObject& checkMark) {
            if (Toggle* toggle = self.Get()) toggle->SetGraphic(&checkMark);
        });
    });
    RegisterComponentType<Slider>("Slider", [](Slider& s, PropertyReader& p) {
        ReadSelectable(s, p);
        // The limits, "wholeNumbers" and "direction" are read before "value", so
        // SetValueWithoutNotify runs with the template's settings in place. With limits 0 and 10
        // and value 7, the slider already has that range when 7 arrives. Keep this order when
        // adding properties that affect the value.
        p.Read("minValue", s.minValue);
        p.Read("maxValue", s.maxValue);
        p.Read("wholeNumbers", s.wholeNumbers);
        p.ReadEnum("direction", s.direction, {{"LeftToRight", static_cast<int>(SliderDirection::LeftToRight)},
                                              {"RightToLeft", static_cast<int>(SliderDirection::RightToLeft)},
                                              {"BottomToTop", static_cast<int>(SliderDirection::BottomToTop)},
                                              {"TopToBottom", static_cast<int>(SliderDirection::TopToBottom)}});
        float value = s.Value();
        if (p.Read("value", value)) s.SetValueWithoutNotify(value);
        Handle<Slider> self(&s);
        p.ReadReference<RectTransform>("fillRect", [self](RectTransform& fill) {
            if (Slider* slider = self.Get()) slider->SetFillRect(&fill);
        });
        p.ReadReference<RectTransform>("handleRect", [self](RectTransform& handle) {
            if (Slider* slider = self.Get()) slider->SetHandleRect(&handle);
        });
    });
    RegisterComponentType<InputField>("InputField", [](InputField& f, PropertyReader& p) {
        ReadSelectable(f, p);
        int limit = f.characterLimit;
        if (p.Read("characterLimit", limit)) {
            // 0 is accepted because it stands for no limit; a negative number is reported and the
            // current limit stays. The limit is stored before "text" is read, so the text is set
            // with the new limit already in the field.
            if (limit >= 0) f.characterLimit = limit;
            else p.Problem("characterLimit", "must be 0 (no limit) or more; skipped");
        }
        std::string text;
        if (p.Read("text", text)) f.SetTextWithoutNotify(std::move(text));
        Handle<InputField> self(&f);
        p.ReadReference<Text>("textComponent", [self](Text& t) {
            if (InputField* field = self.Get()) field->SetTextComponent(&t);
        });
        p.ReadReference("placeholder", [self](GameObject& placeholder) {
            if (InputField* field = self.Get()) field->SetPlaceholder(&placeholder);
        });
    });
    RegisterComponentType<ScrollRect>("ScrollRect", [](ScrollRect& s, PropertyReader& p) {
        p.Read("horizontal", s.horizontal);
        p.Read("vertical", s.vertical);
        p.ReadEnum("movementType", s.movementType, {{"Unrestricted", static_cast<int>(MovementType::Unrestricted)},
                                                    {"Elastic", static_cast<int>(MovementType::Elastic)},
                                                    {"Clamped", static_cast<int>(MovementType::Clamped)}});
        p.Read("elasticity", s.elasticity);
        p.Read("inertia", s.inertia);
        p.Read("decelerationRate", s.decelerationRate);
        p.Read("scrollSensitivity", s.scrollSensitivity);
        // Both callbacks below carry their own copy of this handle, so the content and the
        // viewport are connected independently and a template may name just one of them.
        Handle<ScrollRect> self(&s);
        p.ReadReference<RectTransform>("content", [self](RectTransform& content) {
            if (ScrollRect* scroll = self.Get()) scroll->SetContent(&content);
        });
        p.ReadReference<RectTransform>("viewport", [self](RectTransform& viewport) {
            if (ScrollRect* scroll = self.Get()) scroll->SetViewport(&viewport);
        });
    });
    RegisterComponentType<HorizontalLayoutGroup>("HorizontalLayoutGroup",
                                                 [](HorizontalLayoutGroup& l, PropertyReader& p) { ReadLayoutGroup(l, p); });
    RegisterComponentType<VerticalLayoutGroup>("VerticalLayoutGroup",
                                               [](VerticalLayoutGroup& l, PropertyReader& p) { ReadLayoutGroup(l, p); });
    RegisterComponentType<LayoutElement>("LayoutElement",
                                         [](LayoutElement& e, PropertyReader& p) { p.Read("ignoreLayout", e.ignoreLayout); });
    // Listeners are code; the template only puts the trigger in place.
    RegisterComponentType<EventTrigger>("EventTrigger", {});

    // --- 3D
    RegisterComponentType<Camera>("Camera", [](Camera& c, PropertyReader& p) {
        bool ortho = c.Orthographic();
        if (p.Read("orthographic", ortho)) c.SetOrthographic(ortho);
        float f = c.OrthographicSize();
        if (p.Read("orthographicSize", f)) c.SetOrthographicSize(f);
        // The shared local is reloaded from the matching getter before each read, so no property
        // starts from the value of the one before it.
        f = c.FieldOfView();
        if (p.Read("fieldOfView", f)) c.SetFieldOfView(f);
        f = c.Depth();
        if (p.Read("depth", f)) c.SetDepth(f);
        uint32_t mask = c.CullingMask();
        // The mask has its own read call instead of Read, although it is stored in a plain
        // unsigned integer.
        if (p.ReadLayerMask("cullingMask", mask)) c.SetCullingMask(mask);
        Color background = c.BackgroundColor();
        if (p.Read("backgroundColor", background)) c.SetBackgroundColor(background);
        // SetClear and SetClipPlanes each take a pair of values, but a template may give just one
        // of them. The description supplies the current value for the other: with "nearClip" 0.5
        // alone, the far plane is passed back unchanged.
        RenderCamera desc = c.Describe();
        bool clearColor = desc.clearColor, clearDepth = desc.clearDepth;
        // The single | is deliberate: both reads must run. With ||, a successful "clearColor"
        // would skip the read of "clearDepth" and that setting would be lost. The order of the two
        // reads does not matter, since each writes its own variable. The clip planes and the
        // lightmap pair below rely on the same thing.
        if (p.Read("clearColor", clearColor) | p.Read("clearDepth", clearDepth)) c.SetClear(clearColor, clearDepth);
        float nearClip = desc.nearClip, farClip = desc.farClip;
        if (p.Read("nearClip", nearClip) | p.Read("farClip", farClip)) c.SetClipPlanes(nearClip, farClip);
        CameraRenderType type = c.RenderType();
        if (p.ReadEnum("renderType", type, {{"Base", static_cast<int>(CameraRenderType::Base)},
                                            {"Overlay", static_cast<int>(CameraRenderType::Overlay)}}))
            c.SetRenderType(type);
    });
    RegisterComponentType<MeshRenderer>("MeshRenderer", [](MeshRenderer& r, PropertyReader& p) {
        if (auto mesh = ReadMesh(p)) r.mesh = std::move(mesh);
        ReadMaterial(r, p);
        p.Read("lightmapIndex", r.lightmapIndex);
        // The vec4 packs the scale in x, y and the offset in z, w. It is split so that either half
        // can be set alone: with a current scale of (1, 1), a "lightmapOffset" of [0.5, 0] stores
        // (1, 1, 0.5, 0).
        glm::vec2 scale(r.lightmapScaleOffset.x, r.lightmapScaleOffset.y);
        glm::vec2 offset(r.lightmapScaleOffset.z, r.lightmapScaleOffset.w);
        if (p.Read("lightmapScale", scale) | p.Read("lightmapOffset", offset))
            r.lightmapScaleOffset = {scale.x, scale.y, offset.x, offset.y};
    });
    RegisterComponentType<MeshFilter>("MeshFilter", [](MeshFilter& f, PropertyReader& p) {
        // Takes the same shape names and sizes as MeshRenderer, but "material" is not read here.
        if (auto mesh = ReadMesh(p)) f.sharedMesh = std::move(mesh);
    });
    // --- Animation and particles
    RegisterComponentType<Animator>("Animator", [](Animator& a, PropertyReader& p) {
        // Clips are added to those the animator already has, in list order. Each is moved out of
        // the temporary list, which lives until the loop ends.
        for (auto& clip : ReadClips(p, a.GetGameObject())) a.AddClip(std::move(clip));
        p.Read("speed", a.speed);
        p.Read("unscaledTime", a.unscaledTime);
        p.Read("defaultState", a.defaultState);
    });
    RegisterComponentType<Animation>("Animation", [](Animation& a, PropertyReader& p) {
        for (auto& clip : ReadClips(p, a.GetGameObject())) {
            // The name is copied out first because the next call gives the clip away. It also
            // serves as the key under which "clip" can find the clip below. The list must hold no
            // null entries, since each one is dereferenced here.
            std::string name = clip->name;
            a.AddClip(std::move(clip), std::move(name));
        }
        p.Read("speed", a.speed);
        p.Read("unscaledTime", a.unscaledTime);
        p.Read("playAutomatically", a.playAutomatically);
        std::string first;
        if (p.Read("clip", first)) {
            // This must come after the loop above, so that GetClip can find clips from the same
            // template. An unknown name leaves a.clip null, even if it was set before, and is
            // reported.
            a.clip = a.GetClip(first);
            if (!a.clip) p.Problem("clip", "names no clip of the list; no default clip");
        }
    });
    RegisterComponentType<ParticleSystem>("ParticleSystem", [](ParticleSystem& s, PropertyReader& p) {
        // m is a reference, so these reads write into the system itself. The template lists main
        // and emission properties side by side, although they are stored in separate modules; just
        // the shape has a nested object of its own.
        ParticleSystem::MainModule& m = s.main;
        p.Read("duration", m.duration);
        p.Read("loop", m.loop);
        p.Read("startLifetime", m.startLifetime);
        p.Read("startSpeed", m.startSpeed);
        p.Read("startSize", m.startSize);
        p.Read("startColor", m.startColor);
        p.Read("gravityModifier", m.gravityModifier);
        p.Read("playOnAwake", m.playOnAwake);
        p.Read("maxParticles", m.maxParticles);
        p.Read("unscaledTime", m.unscaledTime);
        p.Read("rateOverTime", s.emission.rateOverTime);
        ReadBursts(s.emission, p);
        int seed = static_cast<int>(s.randomSeed);
        // The seed is read as a signed int and stored by its bit pattern, so negative seeds are
        // accepted: -1 becomes 4294967295. When "seed" is absent the stored seed is left alone.
        if (p.Read("seed", seed)) s.randomSeed = static_cast<uint32_t>(seed);
        ReadParticleShape(s.shape, p);
        p.ReadReference<MeshFilter>("shapeMesh", [&s](MeshFilter& f) { s.shape.mesh = f.sharedMesh; });
    });
    RegisterComponentType<Light>("Light", [](Light& l, PropertyReader& p) {
        p.Read("color", l.color);
        p.Read("intensity", l.intensity);
    });
}

}  // namespace Engine
