// Templates built into object trees: structure, components and their
// properties, references between nodes, what Awake sees, faults logged and
// skipped, independent instances and nested templates.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/framework/log_capture.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;
using Tavol::Testing::LogCapture;

// A component that records what it saw when it woke.
class Probe : public Component {
public:
    // Stays 0 unless the template gives "value", so a non-zero number in a wake record shows that
    // the property was applied before the wake.
    int value = 0;
    // Empty until the template's reference is resolved. It is a handle rather than a raw pointer,
    // so it can be tested before use.
    Handle<GameObject> target;
    // One list shared by every probe in the process, held in a function-local static. It outlives
    // a single test, so a test that compares the whole list has to clear it first. Entries stand
    // in the order the probes woke.
    static std::vector<std::string>& Woke() {
        static std::vector<std::string> woke;
        return woke;
    }

protected:
    // Takes a snapshot of the name, the value and the target at the moment of waking. A property
    // or reference applied later would not show in the record, which is what lets the tests check
    // the order of building and waking. A probe without a target records "none".
    void Awake() override {
        Woke().push_back(GetGameObject().Name() + " value=" + std::to_string(value) +
                         " target=" + (target ? target->Name() : std::string("none")));
    }
};

// Teaches the template builder the "Probe" type; it has to run before a template that names the
// type is instantiated. The value is read on the spot, while the target comes through a callback
// that receives the node found. The callback holds a handle to the probe instead of the reference
// parameter, so it does nothing if the probe has gone by the time it runs.
void RegisterProbe() {
    RegisterComponentType<Probe>("Probe", [](Probe& probe, PropertyReader& p) {
        p.Read("value", probe.value);
        Handle<Probe> self(&probe);
        p.ReadReference("target", [self](GameObject& target) {
            if (self) self->target = &target;
        });
    });
}

// Uses EXPECT rather than ASSERT because gtest's fatal checks can only return from void functions.
// On a failed parse it therefore still returns null, and the caller needs its own ASSERT_TRUE to
// stop there. The label is the name that logged lines carry, and an unnamed root takes its name
// from it.
std::shared_ptr<const Prefab> ParseOrFail(const std::string& json, const std::string& label = "test/panel.prefab") {
    std::shared_ptr<const Prefab> prefab = Prefab::Parse(json, label);
    EXPECT_TRUE(prefab) << json;
    return prefab;
}

// Shared by the tests that check one tree in full and two trees side by side. It mixes forms on
// purpose: a layer by name and by number, colours as hex and as a list, a "rect" and a plain
// "transform", and references that go down the tree and across to a sibling. The node names are
// part of the checks, since the tests find nodes by path.
const char* const kPanel = R"({
  "name": "Panel", "layer": "UI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "components": [{"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
  "children": [
    {"name": "Top", "tag": "Header", "layer": 3,
     "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 120], "pos": [0, -10]},
     "components": [{"type": "Image", "color": "#FF000080", "shape": "RoundedRect", "cornerRadius": 12}],
     "children": [
       {"name": "Title", "rect": {"size": [300, 60]},
        "components": [{"type": "Text", "text": "Shop", "fontSize": 40, "alignment": "MiddleCenter",
                        "color": [0, 0, 1, 1]}]}
     ]},
    {"name": "Hidden", "active": false, "transform": {"pos": [1, 2, 3], "rot": [0, 90, 0], "scale": [2, 2, 2]}},
    {"name": "List", "rect": {"size": [600, 800]},
     "components": [{"type": "ScrollRect", "horizontal": false, "content": "Viewport/Content",
                     "movementType": "Clamped"}],
     "children": [
       {"name": "Viewport", "rect": {"size": [600, 800]}, "components": [{"type": "RectMask"}],
        "children": [{"name": "Content", "rect": {"size": [600, 2000]},
                      "components": [{"type": "VerticalLayoutGroup", "spacing": 8, "padding": [1, 2, 3, 4]}]}]}
     ]},
    {"name": "Close", "rect": {"size": [80, 80]},
     "components": [{"type": "Image"}, {"type": "Button", "targetGraphic": "../Top",
                     "colors": {"pressed": "#102030"}}]}
  ]
})";

TEST(PrefabTest, TemplateBuildsTheTreeWithItsFieldsComponentsAndReferences) {
    Harness h;
    GameObject* canvas = &h.MakeCanvas()->GetGameObject();
    auto prefab = ParseOrFail(kPanel);
    ASSERT_TRUE(prefab);
    // The capture begins after parsing, so the count of zero below covers only what building the
    // tree logs.
    LogCapture log;
    GameObject* panel = Instantiate(*prefab, canvas);
    ASSERT_TRUE(panel);
    EXPECT_EQ(log.Size(), 0u) << "a clean template logs nothing";

    EXPECT_EQ(panel->Parent(), canvas);
    EXPECT_EQ(panel->Name(), "Panel");
    // The root gives its layer by name, and "UI" resolves to number 5. The node "Top" below gives
    // a plain number, 3, which is taken as it is.
    EXPECT_EQ(panel->Layer(), 5);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    // Children have to come out in the order the template lists them, so the whole list of names
    // is compared and not just its members.
    std::vector<std::string> names;
    for (size_t i = 0; i < panel->ChildCount(); ++i) names.push_back(panel->Child(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Top", "Hidden", "List", "Close"}));

    GameObject* top = panel->Find("Top");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Layer(), 3);
    EXPECT_EQ(top->Tag(), "Header");
    RectTransform* topRect = top->GetRectTransform();
    ASSERT_TRUE(topRect);
    EXPECT_EQ(topRect->AnchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(topRect->AnchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(topRect->Pivot(), glm::vec2(0.5f, 1));
    EXPECT_EQ(topRect->SizeDelta(), glm::vec2(0, 120));
    EXPECT_EQ(topRect->AnchoredPosition(), glm::vec2(0, -10));
    auto* image = top->GetComponent<Image>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->shape, ImageShape::RoundedRect);
    EXPECT_FLOAT_EQ(image->cornerRadius, 12.0f);
    EXPECT_FLOAT_EQ(image->GetColor().r, 1.0f);
    // Eight hex digits are read as red, green, blue, alpha. The last pair of "#FF000080" is 0x80 =
    // 128, so alpha is 128/255, about 0.502.
    EXPECT_NEAR(image->GetColor().a, 128.0f / 255.0f, 1e-6);

    // Looks the node up before asking for its component, so a missing node gives a null title and
    // a failed assertion instead of a null dereference.
    auto* title = panel->Find("Top/Title") ? panel->Find("Top/Title")->GetComponent<Text>() : nullptr;
    ASSERT_TRUE(title) << "Find by path works on the instance";
    EXPECT_EQ(title->GetText(), "Shop");
    EXPECT_EQ(title->style.size, 40);
    EXPECT_EQ(title->style.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(title->GetColor(), (Color{0, 0, 1, 1}));

    GameObject* hidden = panel->Find("Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_FALSE(hidden->GetRectTransform()) << "a plain transform stays plain";
    EXPECT_EQ(hidden->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // The "rot" member holds Euler angles in degrees: [0, 90, 0] reads back as 90 about y, within
    // a small tolerance.
    EXPECT_NEAR(hidden->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(hidden->GetTransform().LocalScale(), glm::vec3(2, 2, 2));

    auto* group = panel->GetComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->blocksRaycasts);

    auto* scroll = panel->Find("List")->GetComponent<ScrollRect>();
    ASSERT_TRUE(scroll);
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->movementType, MovementType::Clamped);
    // A reference path starts at the node that carries the component, so "Viewport/Content" is
    // looked up below "List". The path names a node, and the property receives that node's
    // RectTransform.
    EXPECT_EQ(scroll->Content(), panel->Find("List/Viewport/Content")->GetRectTransform())
        << "the content reference resolves to the node below the scroll view";
    auto* layout = panel->Find("List/Viewport/Content")->GetComponent<VerticalLayoutGroup>();
    ASSERT_TRUE(layout);
    EXPECT_FLOAT_EQ(layout->spacing, 8.0f);
    EXPECT_EQ(layout->padding, (Insets{1, 2, 3, 4}));
    EXPECT_TRUE(panel->Find("List/Viewport")->GetComponent<RectMask>());

    auto* button = panel->Find("Close")->GetComponent<Button>();
    ASSERT_TRUE(button);
    // From "Close", ".." leads to "Panel" and "Top" leads down again. The button ends up with the
    // Image on that node, the same object fetched earlier in this test.
    EXPECT_EQ(button->TargetGraphic(), image) << "\"../Top\" climbs to the sibling";
    // Only the pressed colour is given in the template. In "#102030" the green pair is 0x20 = 32,
    // so the channel is 32/255, about 0.125.
    EXPECT_NEAR(button->colors.pressed.g, 32.0f / 255.0f, 1e-6);
}

// The references are chosen so that they cannot be resolved node by node in passing: the root
// points at a grandchild, and "C" points at "/A", which starts from the root of the tree.
TEST(PrefabTest, AwakeSeesPropertiesAndReferencesAlreadyApplied) {
    Harness h;
    RegisterProbe();
    // Drops records left by other tests that use the probe; otherwise the comparison of the whole
    // list would fail depending on which tests ran before.
    Probe::Woke().clear();
    auto prefab = ParseOrFail(R"({"name": "Root", "components": [{"type": "Probe", "value": 7, "target": "B/C"}],
      "children": [{"name": "A", "active": false, "components": [{"type": "Probe", "value": 1}]},
                   {"name": "B", "children": [{"name": "C",
                     "components": [{"type": "Probe", "value": 3, "target": "/A"}]}]}]})");
    ASSERT_TRUE(prefab);
    GameObject* root = Instantiate(*prefab);
    ASSERT_TRUE(root);
    // The root wakes first and already knows "C", two levels below it. "A" has a probe too but
    // leaves no record because it is inactive, yet it can still be the target of "C".
    EXPECT_EQ(Probe::Woke(), (std::vector<std::string>{"Root value=7 target=C", "C value=3 target=A"}))
        << "nothing wakes before the tree is finished, and the inactive node does not wake";
}

// Tells a node's own flag from its effective state. "Shutter" keeps its own flag on while the root
// is off, so switching the root on is enough to make it active in the hierarchy.
TEST(PrefabTest, InactiveRootStaysInactiveUntilSwitchedOn) {
    Harness h;
    auto prefab = ParseOrFail(R"({"name": "Door", "active": false, "children": [{"name": "Shutter"}]})");
    GameObject* door = Instantiate(*prefab);
    EXPECT_FALSE(door->ActiveSelf());
    EXPECT_TRUE(door->Find("Shutter")->ActiveSelf());
    door->SetActive(true);
    EXPECT_TRUE(door->Find("Shutter")->ActiveInHierarchy());
}

// Each case puts one faulty member on the node "Child" next to a valid
// Image, so the test also sees that the rest of the node still builds.
struct FaultCase {
    // Names the case in the failure output.
    const char* what;
    std::string childMembers;  // JSON members of the node, without braces
    // A piece of the expected line, not the whole of it, so a case can pin the full message or
    // just the property that it must name.
    std::string logged;
};

TEST(PrefabTest, FaultsAreLoggedWithTheNodePathAndSkipped) {
    const std::vector<FaultCase> cases = {
        {"unknown component type", R"("components": [{"type": "Sparkle"}, {"type": "Image", "raycastTarget": false}])",
         "node 'Root/Child': unknown component type 'Sparkle'"},
        {"colour of the wrong kind", R"("components": [{"type": "Image", "color": "green", "raycastTarget": false}])",
         "Image.color: expected a colour"},
        {"colour out of range", R"("components": [{"type": "Image", "color": [2, 0, 0, 1]}])", "Image.color"},
        {"short hex colour", R"("components": [{"type": "Image", "color": "#FFF"}])", "Image.color"},
        {"enum name unknown", R"("components": [{"type": "Image", "shape": "Hexagon"}])",
         "Image.shape: expected one of Rect, RoundedRect"},
        {"whole number wanted", R"("components": [{"type": "Text", "fontSize": 12.5}])", "Text.fontSize: expected a whole number"},
        {"number wanted", R"("components": [{"type": "Image", "fillAmount": "full"}])", "Image.fillAmount: expected a number"},
        {"misspelt property", R"("components": [{"type": "Image", "colour": "#FFFFFF"}])", "Image.colour: unknown property"},
        {"reference to nothing", R"("components": [{"type": "ScrollRect", "content": "Nope/Content"}])",
         "ScrollRect.content: no node at \"Nope/Content\""},
        {"reference to a node without the component",
         R"("components": [{"type": "Button", "targetGraphic": ".."}])", "Button.targetGraphic: \"Root\" has no component"},
        {"component without a type", R"("components": [{"color": "#FFFFFF"}])", "objects with a \"type\""},
        {"layer out of range", R"("layer": 40)", "\"layer\" must be a layer 0..31"},
        {"vector of the wrong length", R"("rect": {"size": [1, 2, 3]})", "\"rect.size\" must be [x, y]"},
        {"unknown node member", R"("colour": 1)", "unknown member \"colour\""},
        {"children not a list", R"("children": {"name": "X"})", "\"children\" must be a list"},
    };
    for (const FaultCase& c : cases) {
        // The harness and the log capture are made anew for each case, so objects and lines from
        // one case cannot count in the next.
        SCOPED_TRACE(c.what);
        Harness h;
        // Made before parsing, unlike in the panel test, so a fault counts whether it is logged
        // while the text is parsed or while the tree is built.
        LogCapture log;
        // Puts the members into a complete node. For the layer case the text becomes {"name":
        // "Root", "children": [{"name": "Child", "layer": 40}]}. Parsing has to succeed in all
        // cases, because a fault inside a node does not make the template unusable.
        auto prefab = ParseOrFail(R"({"name": "Root", "children": [{"name": "Child", )" + c.childMembers + "}]}");
        ASSERT_TRUE(prefab);
        GameObject* root = Instantiate(*prefab);
        ASSERT_TRUE(root);
        GameObject* child = root->Find("Child");
        ASSERT_TRUE(child) << "the node still builds";
        EXPECT_TRUE(log.Contains(c.logged)) << "expected a line with: " << c.logged;
        EXPECT_TRUE(log.Contains("template 'test/panel.prefab'")) << "lines name the template";
        // An exact count, so a skipped member must not cause follow-on messages. It also means
        // that the message and the template name checked above stand in the same line.
        EXPECT_EQ(log.Size(), 1u) << "one fault, one line";
        // Some cases put no Image on the child, such as those for the layer or the font size, so
        // the colour is only checked where there is one. The default red is 1; in the out-of-range
        // case, storing [2, 0, 0, 1] as given would leave 2 here.
        if (auto* image = child->GetComponent<Image>()) {
            EXPECT_EQ(image->GetColor().r, 1.0f) << "a bad value leaves the default";
        }
    }
}

// The faulty colour comes first in the JSON and two valid properties follow. All three checks
// matter together: the good values have changed, while the bad one has left the colour white.
TEST(PrefabTest, GoodPropertiesNextToABadOneStillApply) {
    Harness h;
    LogCapture log;
    auto prefab = ParseOrFail(R"({"components": [{"type": "Image", "color": "nope", "raycastTarget": false,
                                                   "fillAmount": 0.25}]})");
    GameObject* root = Instantiate(*prefab);
    auto* image = root->GetComponent<Image>();
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->RaycastTarget());
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    EXPECT_EQ(image->GetColor(), kWhite);
    // The label is "test/panel.prefab"; without its folder and extension that leaves "panel".
    EXPECT_EQ(root->Name(), "panel") << "an unnamed root takes the template's file name";
}

TEST(PrefabTest, TextThatIsNotATemplateGivesNoPrefab) {
    // Separates text that does not parse from text that parses to the wrong kind of value: an
    // array or a bare string is valid JSON but cannot be a template root. The two deep cases put
    // the nesting at the root and inside "children", so the limit has to hold in both places.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"name\": ", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {"", "not valid JSON"},
        {"\"Panel\"", "must be a JSON object"},
        // Once overflowed the stack writing the root into the error line.
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 128"},
        {"{\"children\":[" + std::string(100000, '[') + std::string(100000, ']') + "]}", "nested deeper than 128"},
    };
    for (const auto& [text, logged] : cases) {
        // Shows only the first 40 characters, because the deeply nested cases are 200,000
        // characters or longer and would flood the failure output.
        SCOPED_TRACE(text.substr(0, 40));
        LogCapture log;
        EXPECT_FALSE(Prefab::Parse(text, "bad.prefab"));
        EXPECT_TRUE(log.Contains("template 'bad.prefab'") && log.Contains(logged));
    }
}

// Builds twice from the same parsed template, changes text, name and active flag in the first
// tree, and then looks for traces of that in the second.
TEST(PrefabTest, TwoInstancesAreIndependentTrees) {
    Harness h;
    auto prefab = ParseOrFail(kPanel);
    GameObject* a = Instantiate(*prefab);
    GameObject* b = Instantiate(*prefab);
    ASSERT_NE(a, b);
    a->Find("Top/Title")->GetComponent<Text>()->SetText("Other");
    a->Find("Top")->SetName("Changed");
    a->Find("Close")->SetActive(false);

    // Finds the node by its template name, so the rename in the first tree has not reached this
    // one or the template.
    EXPECT_TRUE(b->Find("Top"));
    EXPECT_TRUE(b->Find("Close")->ActiveSelf());
    EXPECT_EQ(b->Find("Top/Title")->GetComponent<Text>()->GetText(), "Shop");
    EXPECT_EQ(b->Find("List")->GetComponent<ScrollRect>()->Content(), b->Find("List/Viewport/Content")->GetRectTransform())
        << "each instance's references point into its own tree";
    EXPECT_EQ(b->Find("Close")->GetComponent<Button>()->TargetGraphic(), b->Find("Top")->GetComponent<Image>());

    Destroy(a);
    // Steps a frame so that the destruction of the first tree is carried out before the second is
    // checked. A reference into the wrong tree would no longer match after this.
    h.StepFrames(1);
    ASSERT_TRUE(b->Find("Top/Title"));
    EXPECT_EQ(b->Find("List")->GetComponent<ScrollRect>()->Content(), b->Find("List/Viewport/Content")->GetRectTransform());
}

TEST(PrefabTest, WidgetsAndThreeDComponentsTakeTheirProperties) {
    Harness h;
    auto prefab = ParseOrFail(R"({"name": "W", "rect": {"size": [400, 100]}, "children": [
      {"name": "Toggle", "rect": {}, "components": [{"type": "Image"},
        {"type": "Toggle", "isOn": true, "graphic": "Check", "interactable": false}],
       "children": [{"name": "Check", "active": false, "rect": {}}]},
      {"name": "Slider", "rect": {}, "components": [{"type": "Slider", "minValue": 1, "maxValue": 5,
        "wholeNumbers": true, "value": 3, "direction": "BottomToTop", "fillRect": "Fill"}],
       "children": [{"name": "Fill", "rect": {}}]},
      {"name": "Box", "layer": 7, "components": [{"type": "MeshRenderer", "mesh": "box", "size": [2, 1, 1],
        "material": {"shader": "Lit", "_Color": "#336699", "_Metallic": 0.5, "keywords": ["RIM"]}},
        {"type": "Camera", "orthographic": true, "orthographicSize": 3, "cullingMask": ["Default", 7]}]}
    ]})");
    LogCapture log;
    GameObject* root = Instantiate(*prefab);
    EXPECT_EQ(log.Size(), 0u);
    auto* toggle = root->Find("Toggle")->GetComponent<Toggle>();
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FALSE(toggle->Interactable());
    // The check mark is inactive in the template, so the toggle itself must have switched it on,
    // through its "graphic" reference and the "isOn" value.
    EXPECT_TRUE(root->Find("Toggle/Check")->ActiveSelf()) << "an on toggle shows its check mark";
    auto* slider = root->Find("Slider")->GetComponent<Slider>();
    ASSERT_TRUE(slider);
    // The value 3 lies within the template's own range of 1 to 5 and is whole, so neither the
    // limits nor the rounding should change it.
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    EXPECT_EQ(slider->direction, SliderDirection::BottomToTop);
    auto* mesh = root->Find("Box")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(mesh && mesh->mesh && mesh->GetMaterial());
    // Material properties are set under their shader names. The last pair of "#336699" is 0x99,
    // which gives the blue channel.
    EXPECT_EQ(mesh->GetMaterial()->GetColor("_Color").b, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(mesh->GetMaterial()->GetFloat("_Metallic"), 0.5f);
    EXPECT_TRUE(mesh->GetMaterial()->IsKeywordEnabled("RIM"));
    auto* camera = root->Find("Box")->GetComponent<Camera>();
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->Orthographic());
    // The list mixes a layer name with a number. "Default" is layer 0 and gives bit 0, and 7 gives
    // bit 7, so the mask is 1 + 128 = 129.
    EXPECT_EQ(camera->CullingMask(), (1u << 0) | (1u << 7));
}

// Where a rect node lands under a 400x200 parent: a node without "pos" sits
// exactly where "pos": [0, 0] puts it, whatever the parent's pivot.
struct PlacementCase {
    const char* what;
    // Also sets where the origin of the expected rectangle lies, because a rectangle's own space
    // has its zero at the pivot. A 400x200 parent with pivot (0, 0) spans 0..400 by 0..200; with
    // pivot (1, 1) it spans -400..0 by -200..0.
    glm::vec2 parentPivot;
    // Pasted between the braces of the child's "rect", so it must be a valid list of JSON members.
    const char* childRect;  // the child's "rect" members
    // What must be read back from the child: the "pos" as given, or zero when the template has
    // none.
    glm::vec2 anchoredPosition;
    // Given as the minimum corner and the size, not as two corners.
    Rect inParent;  // the child's rectangle in the parent's own space
};

// Found by gtest through argument-dependent lookup, so a failing case is shown by its description
// instead of a dump of its bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.what; }

class RectPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(RectPlacementTest, NodeSitsOnItsAnchorsPlusPos) {
    const PlacementCase& c = GetParam();
    Harness h;
    // std::to_string writes six decimals, so a pivot of 0.5 goes into the JSON as 0.500000, which
    // reads back exactly.
    const std::string json = std::string(R"({"name": "Frame", "rect": {"size": [400, 200], "pivot": [)") +
                             std::to_string(c.parentPivot.x) + ", " + std::to_string(c.parentPivot.y) +
                             R"(]}, "children": [{"name": "Child", "rect": {)" + c.childRect + "}}]}";
    auto prefab = ParseOrFail(json);
    ASSERT_TRUE(prefab);
    GameObject* frame = Instantiate(*prefab);
    ASSERT_TRUE(frame && frame->Find("Child"));
    const RectTransform& child = *frame->Find("Child")->GetRectTransform();
    EXPECT_EQ(child.AnchoredPosition(), c.anchoredPosition);
    // Works from the parent's rectangle alone, so where the frame itself stands does not affect
    // the result.
    const Rect got = child.RectInParent(frame->GetRectTransform()->GetRect());
    EXPECT_EQ(got, c.inParent) << "min " << got.min.x << "," << got.min.y << " size " << got.size.x << ","
                               << got.size.y;
}

// With pivot (0, 0) the parent's centre is (200, 100), so a centred 100x50 child starts at (150,
// 75); "pos" [15, -5] moves that to (165, 70). Stretched with size [-20, -20], the child measures
// 380x180 and starts at (10, 10). In the last case the parent spans y -200..0, the anchor is (400,
// -200), "pos" makes it (390, -190), and the child's pivot (1, 0) puts its left edge at 290.
INSTANTIATE_TEST_SUITE_P(
    Prefab, RectPlacementTest,
    ::testing::Values(
        PlacementCase{"centre pivot, no pos", {0.5f, 0.5f}, R"("size": [100, 50])", {0, 0}, {{-50, -25}, {100, 50}}},
        PlacementCase{"bottom-left pivot, no pos", {0, 0}, R"("size": [100, 50])", {0, 0}, {{150, 75}, {100, 50}}},
        PlacementCase{"top-right pivot, no pos", {1, 1}, R"("size": [100, 50])", {0, 0}, {{-250, -125}, {100, 50}}},
        PlacementCase{"top-left pivot, corner child, no pos", {0, 1},
                      R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [100, 50])", {0, 0},
                      {{0, -50}, {100, 50}}},
        PlacementCase{"bottom-left pivot, stretched with margins, no pos", {0, 0},
                      R"("anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -20])", {0, 0},
                      {{10, 10}, {380, 180}}},
        PlacementCase{"bottom-right pivot, stretched to fill, no pos", {1, 0},
                      R"("anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0], "size": [0, 0])", {0, 0},
                      {{-400, 0}, {400, 200}}},
        PlacementCase{"bottom-left pivot, pos [0, 0]", {0, 0}, R"("size": [100, 50], "pos": [0, 0])", {0, 0},
                      {{150, 75}, {100, 50}}},
        PlacementCase{"bottom-left pivot, with pos", {0, 0}, R"("size": [100, 50], "pos": [15, -5])", {15, -5},
                      {{165, 70}, {100, 50}}},
        PlacementCase{"top-left pivot, corner child, with pos", {0, 1},
                      R"("anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [100, 50], "pos": [-10, 10])",
                      {-10, 10}, {{290, -190}, {100, 50}}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        // Test names may not hold spaces or punctuation, so only letters and digits are kept:
        // "centre pivot, no pos" becomes "centrepivotnopos". Descriptions must still differ after
        // this, because gtest requires unique names within a suite.
        std::string name;
        // The cast keeps the argument in the range that std::isalnum accepts, since a plain char
        // may be negative.
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// Serves nested templates from memory. A test fills the map with JSON before it instantiates, and
// the resolver set here looks paths up in it and notes each request.
class NestedPrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds a pointer to this fixture, so it must not stay installed after the
        // fixture is gone. It records the request before the lookup, so paths that are not found
        // are noted as well.
        SetPrefabResolver([this](const std::string& path, const std::string& bundle) -> std::shared_ptr<const Prefab> {
            asked.push_back(path + "@" + bundle);
            auto it = templates.find(path);
            // An unknown path yields null, which stands for a template that did not load. A known
            // one is parsed again on each request, with its path as the label.
            return it == templates.end() ? nullptr : Prefab::Parse(it->second, path);
        });
    }
    // Puts an empty resolver in place of the one that refers to this fixture, which is destroyed
    // right after.
    void TearDown() override { SetPrefabResolver({}); }

    std::map<std::string, std::string> templates;
    // One "path@bundle" entry for each request, in the order they were made.
    std::vector<std::string> asked;
};

TEST_F(NestedPrefabTest, NestedTemplateBuildsInPlaceWithTheNodesOverrides) {
    Harness h;
    templates["widget/coin.prefab"] = R"({"name": "Coin", "active": false, "rect": {"size": [50, 50]},
      "components": [{"type": "Button", "targetGraphic": "/Icon"}],
      "children": [{"name": "Icon", "rect": {}, "components": [{"type": "Image"}]},
                   {"name": "Count", "rect": {}, "components": [{"type": "Text", "text": "0"}]}]})";
    // The first node overrides name, active flag and position and adds a child. The second
    // overrides nothing and differs only in its bundle, so it shows the nested template as it is.
    auto prefab = ParseOrFail(R"({"name": "Hall", "children": [
        {"template": "widget/coin.prefab", "name": "CoinWidget", "active": true, "rect": {"pos": [10, 20]},
         "children": [{"name": "Badge"}]},
        {"template": "widget/coin.prefab", "bundle": "other.ab"}]})");
    LogCapture log;
    // The third argument is the bundle for nested nodes that name none. The first request
    // therefore goes to "common.ab", while the second node's own "other.ab" takes precedence.
    GameObject* hall = Instantiate(*prefab, nullptr, "common.ab");
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_EQ(asked, (std::vector<std::string>{"widget/coin.prefab@common.ab", "widget/coin.prefab@other.ab"}));

    GameObject* coin = hall->Find("CoinWidget");
    ASSERT_TRUE(coin);
    EXPECT_TRUE(coin->ActiveSelf()) << "the node's active flag overrides the nested template's";
    EXPECT_EQ(coin->GetRectTransform()->SizeDelta(), glm::vec2(50, 50)) << "fields the node does not set stay";
    EXPECT_EQ(coin->GetRectTransform()->AnchoredPosition(), glm::vec2(10, 20));
    ASSERT_TRUE(hall->Find("CoinWidget/Icon"));
    EXPECT_TRUE(hall->Find("CoinWidget/Badge")) << "the node's children are added";
    EXPECT_EQ(coin->GetComponent<Button>()->TargetGraphic(), hall->Find("CoinWidget/Icon")->GetComponent<Image>())
        << "\"/\" in the nested template means its own root";
    // Without overrides this node keeps the template's name "Coin" and its inactive state, and the
    // overrides on its sibling have not leaked into it.
    GameObject* second = hall->Find("Coin");
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->ActiveSelf());
}

TEST_F(NestedPrefabTest, MissingOrLoopingNestedTemplatesAreLoggedAndSkipped) {
    Harness h;
    // The template contains itself, so building it would never end without a limit on the nesting.
    templates["loop.prefab"] = R"({"name": "Loop", "children": [{"template": "loop.prefab"}]})";
    auto prefab = ParseOrFail(R"({"name": "Root", "children": [
        {"template": "missing.prefab", "name": "Gone"}, {"template": "loop.prefab"}]})");
    LogCapture log;
    GameObject* root = Instantiate(*prefab);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->Find("Gone")) << "a node whose template is missing still builds as a plain node";
    EXPECT_TRUE(log.Contains("nested template \"missing.prefab\" did not load"));
    EXPECT_TRUE(log.Contains("levels deep"));
    // The count includes the request for "missing.prefab", so the bound is loose and does not pin
    // the exact depth at which building stops.
    EXPECT_LE(asked.size(), 12u) << "the loop stops";
}

// For a nested node, leaving "pos" out differs from giving [0, 0]. "Badge" sets only a size, so it
// becomes 60x60 and stays at the template's (5, 6), whereas "Moved" sets zeros explicitly and goes
// to (0, 0).
TEST_F(NestedPrefabTest, AnOuterRectWithoutPosKeepsTheNestedTemplatesPosition) {
    Harness h;
    templates["widget/badge.prefab"] = R"({"name": "Badge", "rect": {"size": [40, 40], "pos": [5, 6]}})";
    auto prefab = ParseOrFail(R"({"name": "Frame", "rect": {"pivot": [0, 0], "size": [400, 200]},
        "children": [{"template": "widget/badge.prefab", "rect": {"size": [60, 60]}},
                     {"template": "widget/badge.prefab", "name": "Moved", "rect": {"pos": [0, 0]}}]})");
    GameObject* frame = Instantiate(*prefab);
    ASSERT_TRUE(frame && frame->Find("Badge") && frame->Find("Moved"));
    EXPECT_EQ(frame->Find("Badge")->GetRectTransform()->AnchoredPosition(), glm::vec2(5, 6));
    EXPECT_EQ(frame->Find("Badge")->GetRectTransform()->SizeDelta(), glm::vec2(60, 60));
    EXPECT_EQ(frame->Find("Moved")->GetRectTransform()->AnchoredPosition(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// A copy of an object built from a template: its node is built again, and
// the copy stands where the original does (or under another parent).
TEST(TemplateCopyTest, ACopyRebuildsTheNodeAndTakesTheOriginalsPlacement) {
    Harness h;
    RegisterProbe();
    Probe::Woke().clear();
    auto prefab = ParseOrFail(R"({"name": "Row", "children": [
        {"name": "Item", "rect": {"size": [80, 40], "pos": [5, 6]},
         "components": [{"type": "Probe", "value": 3, "target": "Label"}, {"type": "Image"}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "x"}]}]}]})");
    GameObject* row = Instantiate(*prefab);
    GameObject* item = row->Find("Item");
    ASSERT_TRUE(item);
    // Name, position and layer now differ from the template, so the checks on the copy can tell
    // values taken from the live object from values built out of the template.
    item->SetName("FirstItem");
    item->GetRectTransform()->SetAnchoredPosition({50, 60});
    item->SetLayer(7);

    GameObject* copy = Instantiate(*item);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, item);
    EXPECT_EQ(copy->Parent(), row) << "beside the original";
    EXPECT_EQ(copy->Name(), "FirstItem");
    EXPECT_EQ(copy->Layer(), 7);
    EXPECT_EQ(copy->GetRectTransform()->AnchoredPosition(), glm::vec2(50, 60));
    // The size was not changed after building, so the copy has the template's 80x40.
    EXPECT_EQ(copy->GetRectTransform()->SizeDelta(), glm::vec2(80, 40));
    ASSERT_TRUE(copy->Find("Label"));
    EXPECT_TRUE(copy->GetComponent<Image>());
    Probe* probe = copy->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->value, 3);
    EXPECT_EQ(probe->target.Get(), copy->Find("Label")) << "references point into the copy";
    // The original woke first, so the copy's record is the last one. It carries the new name
    // "FirstItem", which shows that the name was already in place when the copy woke.
    EXPECT_EQ(Probe::Woke().back(), "FirstItem value=3 target=Label");

    // Under another parent: the local placement stays, or the world one.
    GameObject* other = GameObject::Create("Other");
    other->GetTransform().SetLocalPosition({100, 0, 0});
    // With false the local position is kept. The new parent stands at x = 100, so the copy's place
    // in the world follows that parent.
    GameObject* keptLocal = Instantiate(*item, other, false);
    EXPECT_EQ(keptLocal->Parent(), other);
    EXPECT_NEAR(keptLocal->GetTransform().LocalPosition().x, item->GetTransform().LocalPosition().x, 1e-3f);
    // With true the world position is kept instead, so the local one has to make up for the new
    // parent's offset.
    GameObject* keptWorld = Instantiate(*item, other, true);
    EXPECT_NEAR(keptWorld->GetTransform().Position().x, item->GetTransform().Position().x, 1e-3f);
    // A copy of a copy works the same way.
    EXPECT_TRUE(Instantiate(*copy));
}

// Two reasons for refusing a copy, each giving null and a logged line: there is no template to
// build the node from again, or the original is on its way out.
TEST(TemplateCopyTest, ObjectsMadeInCodeOrBeingDestroyedAreNotCopied) {
    Harness h;
    GameObject* made = GameObject::Create("Made");
    LogCapture log;
    EXPECT_EQ(Instantiate(*made), nullptr);
    EXPECT_TRUE(log.Contains("was not built from a template"));

    auto prefab = ParseOrFail(R"({"name": "Thing"})");
    GameObject* thing = Instantiate(*prefab);
    Destroy(thing);
    // No frame has been stepped since Destroy, so the object can still be referred to here
    // although it is already marked.
    EXPECT_EQ(Instantiate(*thing), nullptr);
    EXPECT_TRUE(log.Contains("is being destroyed"));
}

}  // namespace
}  // namespace Engine
