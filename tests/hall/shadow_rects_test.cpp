// The highlight holes of the shadow overlay: where each hole sits, when an
// indexed hole shows, which touches reach the buttons under the overlay and
// what the overlay draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/render/render_system.h"
#include "hall/shadow_rects.h"
#include "tests/support/harness.h"

namespace {

using Tavol::Common::ShadowRects;

// Two buttons, a and b, lie under a dark overlay that carries the ShadowRects under test. A test
// opens holes over the buttons and then looks at the hole objects, asks the touch filter through
// Passes, or taps and reads the names gathered in clicked.
class ShadowRectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Canvas* canvas = harness.MakeCanvas();
        Engine::GameObject* root = &canvas->GetGameObject();
        a = Target(root, "a", {-200, 300}, {120, 80});
        b = Target(root, "b", {150, -100}, {60, 60});
        // The dark layer over the buttons; the hole template comes from a
        // template, as copies are made of it.
        auto prefab = Engine::Prefab::Parse(R"({"name": "overlay", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Image", "color": "#00000080"}],
            "children": [{"name": "hole", "active": false, "rect": {"size": [10, 10]},
                          "components": [{"type": "Image", "color": "#FFFFFF"}]}]})", "overlay");
        ASSERT_NE(prefab, nullptr);
        // The overlay is created after the buttons under the same root, so it lies on top of them:
        // it is drawn over them and meets a tap first.
        overlay = Engine::Instantiate(*prefab, root);
        ASSERT_NE(overlay, nullptr);
        overlay->GetRectTransform()->SetAnchoredPosition({0, 0});  // over the whole canvas
        shadows = overlay->AddComponent<ShadowRects>();
        // The template is an inactive child, so it shows nothing itself. Holes are copies of it.
        shadows->unmaskRectTemplate = overlay->Find("hole");
        harness.StepFrames(1);
    }
    Engine::GameObject* Target(Engine::GameObject* root, const char* name, glm::vec2 pos, glm::vec2 size) {
        Engine::GameObject* t = Engine::GameObject::Create(name, root);
        auto* rect = t->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(pos);
        t->AddComponent<Engine::Image>();
        auto* button = t->AddComponent<Engine::Button>();
        // The handler keeps the pointer and not a copy of the text, so name must live as long as
        // the button. The string literals passed in SetUp do.
        clicks.push_back(button->onClick.Add([this, name] { clicked += name; }));
        return t;
    }
    static Engine::RectF Rect(const Engine::GameObject& o) { return Engine::CanvasRectOf(*o.GetRectTransform()); }
    static glm::vec2 Centre(const Engine::GameObject& o) {
        const Engine::RectF r = Rect(o);
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    // Whether a touch at the canvas point passes the overlay's touch filter.
    bool Passes(glm::vec2 canvasPoint) {
        const Engine::Canvas* canvas = overlay->GetComponentInParent<Engine::Canvas>();
        // The filter answers for the overlay: a valid location is one where the overlay takes the
        // touch, so a touch passes when the answer is false. It expects screen coordinates, hence
        // the conversion from the canvas point.
        return !shadows->UnmaskRaycastFilter().IsRaycastLocationValid(canvas->CanvasToScreen(canvasPoint));
    }

    Tavol::Testing::Harness harness;
    Engine::GameObject* overlay = nullptr;
    ShadowRects* shadows = nullptr;
    Engine::GameObject* a = nullptr;
    Engine::GameObject* b = nullptr;
    std::vector<Engine::Subscription> clicks;
    std::string clicked;
};

TEST_F(ShadowRectsTest, AHoleCoversItsTargetWithTheMarginAndLetsTouchesThrough) {
    struct Case {
        glm::vec2 margin;
    };
    for (const Case c : {Case{{10, 5}}, Case{{1e-6f, 0}}, Case{{0, 0}}}) {
        SCOPED_TRACE(c.margin.x);
        shadows->AddUnmask(*a, c.margin, 0, 0);
        Engine::GameObject* hole = shadows->HoleOf(*a);
        ASSERT_NE(hole, nullptr);
        // A margin whose squared length is under 1e-10 counts as none: 1e-6 squared is 1e-12, so
        // that hole is expected to have exactly its target's size. A margin of (10, 5) applies on
        // each side and makes a 120 by 80 target's hole 140 by 90.
        const bool zero = c.margin.x * c.margin.x + c.margin.y * c.margin.y < 1e-10f;
        const glm::vec2 m = zero ? glm::vec2(0) : c.margin;
        EXPECT_NEAR(Rect(*hole).w, Rect(*a).w + 2 * m.x, 0.01f);
        EXPECT_NEAR(Rect(*hole).h, Rect(*a).h + 2 * m.y, 0.01f);
        EXPECT_NEAR(Centre(*hole).x, Centre(*a).x, 0.01f);
        EXPECT_NEAR(Centre(*hole).y, Centre(*a).y, 0.01f);
        EXPECT_EQ(hole->SiblingIndex(), 0);
        EXPECT_TRUE(Passes(Centre(*a)));
        EXPECT_FALSE(Passes(Centre(*b)));
        shadows->RemoveUnmask(*a);
        // The hole is read again after its removal, so RemoveUnmask may switch the object off but
        // must not destroy it on the spot. The component forgets it all the same, as HoleOf then
        // gives null.
        EXPECT_FALSE(hole->ActiveSelf());
        EXPECT_FALSE(Passes(Centre(*a)));
        EXPECT_EQ(shadows->HoleOf(*a), nullptr);
    }
    shadows->RemoveUnmask(*b);  // unknown: ignored
}

TEST_F(ShadowRectsTest, AnIndexedHoleWaitsForItsReference) {
    // The third argument is the index. The holes of the other tests use 0 and show at once, while
    // this one, at 2, stays off and lets no touch through until UpdateUnmask gives it a reference.
    shadows->AddUnmask(*a, {0, 0}, 2, 0);
    Engine::GameObject* hole = shadows->HoleAt(2);
    ASSERT_NE(hole, nullptr);
    EXPECT_FALSE(hole->ActiveSelf()) << "hidden until updated with a reference";
    EXPECT_FALSE(Passes(Centre(*a)));
    // The update moves the hole from a to b, the new reference, and the margin of 4 on each side
    // makes it 8 wider than b. A null reference, further down, hides it again.
    shadows->UpdateUnmask(b, {4, 4}, 2);
    EXPECT_TRUE(hole->ActiveSelf());
    EXPECT_NEAR(Centre(*hole).x, Centre(*b).x, 0.01f);
    EXPECT_NEAR(Rect(*hole).w, Rect(*b).w + 8, 0.01f);
    EXPECT_TRUE(Passes(Centre(*b)));
    shadows->UpdateUnmask(nullptr, {0, 0}, 2);
    EXPECT_FALSE(hole->ActiveSelf());
    shadows->UpdateUnmask(b, {0, 0}, 7);  // unknown index: ignored
    shadows->SetUnMaskSprite(7, {1, 1, 0});
    const size_t filtered = shadows->UnmaskRaycastFilter().targetUnmasks.size();
    shadows->RemoveAllUnmask();
    EXPECT_EQ(shadows->HoleAt(2), nullptr);
    EXPECT_EQ(shadows->UnmaskRaycastFilter().targetUnmasks.size(), filtered) << "the touch filter keeps its list";
    shadows->Hide();
    EXPECT_FALSE(overlay->ActiveSelf());
    shadows->Show();
    EXPECT_TRUE(overlay->ActiveSelf());
}

// Taps through the real pointer path: a tap inside a hole presses the button
// under it, any other tap is swallowed by the overlay.
TEST_F(ShadowRectsTest, OnlyTapsInsideAHoleReachTheButtonsBelow) {
    enum class Where { Centre, LowerLeftCorner, UpperRightCorner, JustOutside };
    struct Case {
        const char* name;
        std::vector<char> holes;  // targets given a hole (no margin)
        char tapped;              // the target tapped at
        Where where;
        // The names are joined in the order of the clicks, so a second click or a click on the
        // wrong button shows up too. An empty text means that the overlay swallowed the tap.
        const char* expected;     // the buttons that were clicked
    };
    const std::vector<Case> cases = {
        {"inside a hole", {'a'}, 'a', Where::Centre, "a"},
        {"outside every hole", {'a'}, 'b', Where::Centre, ""},
        {"on the lower-left edge", {'a'}, 'a', Where::LowerLeftCorner, "a"},
        {"on the upper-right edge", {'a'}, 'a', Where::UpperRightCorner, "a"},
        {"a hair outside", {'a'}, 'a', Where::JustOutside, ""},
        {"several holes, the first", {'a', 'b'}, 'a', Where::Centre, "a"},
        {"several holes, the second", {'a', 'b'}, 'b', Where::Centre, "b"},
        {"no holes", {}, 'a', Where::Centre, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (char t : c.holes) shadows->AddUnmask(t == 'a' ? *a : *b, {0, 0}, 0, 0);
        // Runs a frame with the new holes before the tap, so that the tap meets the overlay as it
        // stands after the change.
        harness.StepFrames(1);
        const Engine::RectF r = Rect(c.tapped == 'a' ? *a : *b);
        glm::vec2 at = Centre(c.tapped == 'a' ? *a : *b);
        // Edges are a hundredth inside, as a tap goes to the screen's pixels and back.
        if (c.where == Where::LowerLeftCorner) at = {r.x + 0.01f, r.y + 0.01f};
        if (c.where == Where::UpperRightCorner) at = {r.XMax() - 0.01f, r.YMax() - 0.01f};
        if (c.where == Where::JustOutside) at = {r.x - 1.0f, r.y + r.h * 0.5f};
        clicked.clear();
        harness.Tap(at);
        EXPECT_EQ(clicked, c.expected);
        // Both are removed whatever the case used, which is fine as a target without a hole is
        // ignored. The next case then starts with a closed overlay.
        shadows->RemoveUnmask(*a);
        shadows->RemoveUnmask(*b);
    }
}

// The overlay is drawn around its holes and the holes themselves draw nothing.
TEST_F(ShadowRectsTest, TheOverlayIsDrawnAroundTheHoles) {
    shadows->AddUnmask(*a, {0, 0}, 0, 0);
    shadows->AddUnmask(*b, {0, 0}, 0, 0);
    harness.StepFrames(1);
    // Reads what the last frame really sent to the renderer for the first canvas, not the state of
    // the objects.
    const auto& items = Engine::RenderSystem::Current()->LastFrame().canvases.at(0).list.Items();
    std::vector<Engine::RectF> dark;
    // The overlay's pieces are told from the buttons by their colour, black and partly
    // transparent. Each piece is the overlay cut down by its clip rectangle, so the clip gives the
    // area it darkens.
    for (const auto& item : items)
        if (item.desc.color.r == 0.0f && item.desc.color.a < 1.0f) {
            ASSERT_TRUE(item.clipped);
            dark.push_back(item.clip);
        }
    ASSERT_FALSE(dark.empty());
    EXPECT_EQ(items.size(), 2 + dark.size()) << "the two buttons and the overlay's pieces; no hole image";
    float area = 0.0f;
    for (size_t i = 0; i < dark.size(); ++i) {
        area += dark[i].w * dark[i].h;
        // No two pieces may overlap, as a translucent layer drawn twice would be darker there. It
        // also makes the plain sum of the areas equal to the area covered.
        for (size_t j = i + 1; j < dark.size(); ++j) EXPECT_TRUE(dark[i].Intersect(dark[j]).Empty()) << i << " " << j;
        for (const Engine::GameObject* t : {a, b}) EXPECT_TRUE(dark[i].Intersect(Rect(*t)).Empty()) << i;
    }
    const Engine::RectF all = Rect(*overlay);
    // Together with the checks above, this shows that the pieces leave no gap: they must fill the
    // overlay except for the two holes, 120 * 80 + 60 * 60 = 13200 square units.
    EXPECT_NEAR(area, all.w * all.h - Rect(*a).w * Rect(*a).h - Rect(*b).w * Rect(*b).h, 1.0f);
}

}  // namespace
