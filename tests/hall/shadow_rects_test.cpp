// The highlight holes of the shadow overlay: where each hole sits, when an
// indexed hole shows, and which touches pass.
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/prefab.h"
#include "engine/rect_transform.h"
#include "hall/shadow_rects.h"
#include "tests/support/harness.h"

namespace {

using Tavol::Common::ShadowRects;

class ShadowRectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Canvas* canvas = harness.MakeCanvas();
        Engine::GameObject* root = &canvas->GetGameObject();
        // The hole template comes from a template, as copies are made of it.
        auto prefab = Engine::Prefab::Parse(R"({"name": "overlay", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "children": [{"name": "hole", "active": false, "rect": {"size": [10, 10]},
                          "components": [{"type": "Image", "color": "#FFFFFF"}]}]})", "overlay");
        ASSERT_NE(prefab, nullptr);
        overlay = Engine::Instantiate(*prefab, root);
        ASSERT_NE(overlay, nullptr);
        shadows = overlay->AddComponent<ShadowRects>();
        shadows->unmaskRectTemplate = overlay->Find("hole");
        a = Target(root, "a", {-200, 300}, {120, 80});
        b = Target(root, "b", {150, -100}, {60, 60});
        harness.StepFrames(1);
    }
    static Engine::GameObject* Target(Engine::GameObject* root, const char* name, glm::vec2 pos, glm::vec2 size) {
        Engine::GameObject* t = Engine::GameObject::Create(name, root);
        auto* rect = t->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(pos);
        return t;
    }
    static Engine::RectF Rect(const Engine::GameObject& o) { return Engine::CanvasRectOf(*o.GetRectTransform()); }
    static glm::vec2 Centre(const Engine::GameObject& o) {
        const Engine::RectF r = Rect(o);
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }

    Tavol::Testing::Harness harness;
    Engine::GameObject* overlay = nullptr;
    ShadowRects* shadows = nullptr;
    Engine::GameObject* a = nullptr;
    Engine::GameObject* b = nullptr;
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
        const bool zero = c.margin.x * c.margin.x + c.margin.y * c.margin.y < 1e-10f;
        const glm::vec2 m = zero ? glm::vec2(0) : c.margin;
        EXPECT_NEAR(Rect(*hole).w, Rect(*a).w + 2 * m.x, 0.01f);
        EXPECT_NEAR(Rect(*hole).h, Rect(*a).h + 2 * m.y, 0.01f);
        EXPECT_NEAR(Centre(*hole).x, Centre(*a).x, 0.01f);
        EXPECT_NEAR(Centre(*hole).y, Centre(*a).y, 0.01f);
        EXPECT_EQ(hole->SiblingIndex(), 0);
        EXPECT_TRUE(shadows->UnmaskRaycastFilter().IsRaycastLocationValid(Centre(*a)));
        EXPECT_FALSE(shadows->UnmaskRaycastFilter().IsRaycastLocationValid(Centre(*b)));
        shadows->RemoveUnmask(*a);
        EXPECT_FALSE(hole->ActiveSelf());
        EXPECT_FALSE(shadows->UnmaskRaycastFilter().IsRaycastLocationValid(Centre(*a)));
        EXPECT_EQ(shadows->HoleOf(*a), nullptr);
    }
    shadows->RemoveUnmask(*b);  // unknown: ignored
}

TEST_F(ShadowRectsTest, AnIndexedHoleWaitsForItsReference) {
    shadows->AddUnmask(*a, {0, 0}, 2, 0);
    Engine::GameObject* hole = shadows->HoleAt(2);
    ASSERT_NE(hole, nullptr);
    EXPECT_FALSE(hole->ActiveSelf()) << "hidden until updated with a reference";
    EXPECT_FALSE(shadows->UnmaskRaycastFilter().IsRaycastLocationValid(Centre(*a)));
    shadows->UpdateUnmask(b, {4, 4}, 2);
    EXPECT_TRUE(hole->ActiveSelf());
    EXPECT_NEAR(Centre(*hole).x, Centre(*b).x, 0.01f);
    EXPECT_NEAR(Rect(*hole).w, Rect(*b).w + 8, 0.01f);
    EXPECT_TRUE(shadows->UnmaskRaycastFilter().IsRaycastLocationValid(Centre(*b)));
    shadows->UpdateUnmask(nullptr, {0, 0}, 2);
    EXPECT_FALSE(hole->ActiveSelf());
    shadows->UpdateUnmask(b, {0, 0}, 7);  // unknown index: ignored
    shadows->SetUnMaskSprite(7, {1, 1, 0});
    const size_t filtered = shadows->UnmaskRaycastFilter().unmasks.size();
    shadows->RemoveAllUnmask();
    EXPECT_EQ(shadows->HoleAt(2), nullptr);
    EXPECT_EQ(shadows->UnmaskRaycastFilter().unmasks.size(), filtered) << "the touch filter keeps its list";
    shadows->Hide();
    EXPECT_FALSE(overlay->ActiveSelf());
    shadows->Show();
    EXPECT_TRUE(overlay->ActiveSelf());
}

}  // namespace
