// Greying a view draws it grey, whatever its graphics are tinted: the grey
// look is a shader of the graphics' material, read back here in pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/ui_test_support.h"
#include "tests/support/harness.h"
#include "ui/ui_kit.h"

namespace Tavol::Framework {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const Engine::Bitmap& shot, int x, int y) {
    const uint8_t* p = shot.At(x, shot.height - 1 - y);
    return {p[0], p[1], p[2]};
}

// A node over the whole of its parent.
void Stretch(Engine::GameObject* object) {
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

bool IsGrey(Rgb c) { return std::abs(c.r - c.g) <= 3 && std::abs(c.g - c.b) <= 3; }

// A 100 x 100 image at (x, y) in design pixels (lower left), in a colour or a
// red picture under a white tint.
Engine::Image* AddImage(Engine::GameObject* parent, const char* name, float x, float y, bool redPicture,
                        Engine::Color color = Engine::kWhite) {
    Engine::Image* image = Tavol::Testing::MakeImage(parent, name, {x, y, 100, 100}, color);
    if (redPicture) {
        auto texture = Engine::Texture::FromBitmap(Engine::Bitmap(8, 8, Engine::Color{1, 0, 0, 1}), "red");
        image->SetSprite(Engine::Sprite{texture, {}, {}});
    }
    return image;
}

TEST(UIKitGreyTest, GreyedViewsDrawGreyAlsoForWhiteTintedPicturesAndComeBack) {
    Tavol::Testing::Harness h;
    ASSERT_TRUE(h.UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
    Engine::Canvas* canvas = h.MakeCanvas();
    Engine::GameObject* view = canvas->GetGameObject().CreateChild("View");
    Stretch(view);
    AddImage(view, "Picture", 100, 100, true);                               // white tint, red picture
    AddImage(view, "Green", 300, 100, false, Engine::Color{0, 0.8f, 0, 1});  // a tinted shape
    Engine::GameObject* deep = view->CreateChild("Deep");
    Stretch(deep);
    AddImage(deep, "Blue", 500, 100, false, Engine::Color{0, 0, 1, 1});       // a grandchild

    auto shot = [&] {
        h.StepFrames(1);
        return h.GetRenderer()->Screenshot();
    };
    const Engine::Bitmap before = shot();
    ASSERT_FALSE(IsGrey(At(before, 150, 150)));
    ASSERT_GT(At(before, 150, 150).r, 200);

    ASSERT_NE(UIKit::uiGreyMat(), nullptr);
    UIKit::SetUIDrey(view, true, false);
    const Engine::Bitmap grey = shot();
    for (int x : {150, 350, 550}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(IsGrey(At(grey, x, 150)));
    }
    // Luminance of pure red, not a tinted copy of it.
    EXPECT_NEAR(At(grey, 150, 150).r, 76, 4);

    UIKit::SetUIDrey(view, false, false);
    const Engine::Bitmap back = shot();
    EXPECT_GT(At(back, 150, 150).r, 200);
    EXPECT_LT(At(back, 150, 150).g, 30);
    EXPECT_FALSE(IsGrey(At(back, 550, 150)));

    // onlyChild: the view's own children grey, the grandchild keeps its look.
    UIKit::SetUIDrey(view, true, true);
    const Engine::Bitmap near = shot();
    EXPECT_TRUE(IsGrey(At(near, 150, 150)));
    EXPECT_FALSE(IsGrey(At(near, 550, 150)));
}

}  // namespace
}  // namespace Tavol::Framework
