// Reverse masking: the pieces an overlay is cut into around its holes, and
// the pixels a cut overlay leaves on screen, holes on fractional positions
// included (no gap and no doubly darkened seam between the pieces).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/render/renderer.h"
#include "engine/ui/unmask.h"
#include "tests/engine/ui_test_support.h"
#include "tests/support/harness.h"

namespace Engine {
namespace {

float Area(const std::vector<RectF>& rects) {
    float a = 0.0f;
    for (const RectF& r : rects) a += r.w * r.h;
    return a;
}

TEST(CutHoles, PiecesAreDisjointAndCoverAllButTheHoles) {
    const RectF area{0, 0, 100, 200};
    struct Case {
        const char* name;
        std::vector<RectF> holes;
        float pixelsPerUnit;
        float expectedArea;
        size_t expectedPieces;
    };
    const std::vector<Case> cases = {
        {"no holes", {}, 0, 20000, 1},
        {"one hole in the middle", {{40, 50, 20, 30}}, 0, 20000 - 600, 4},
        {"a hole over the edge is clipped", {{-10, -10, 30, 30}}, 0, 20000 - 400, 2},
        {"a hole outside changes nothing", {{300, 300, 10, 10}}, 0, 20000, 1},
        {"overlapping holes are cut once", {{10, 10, 40, 40}, {30, 30, 40, 40}}, 0, 20000 - 2800, 8},
        {"two holes side by side", {{10, 10, 20, 20}, {60, 10, 20, 20}}, 0, 20000 - 800, 5},
        {"a hole over everything", {{-5, -5, 200, 300}}, 0, 0, 0},
        {"edges move to whole pixels", {{10.2f, 10.2f, 20.5f, 20.5f}}, 2, 20000 - 20.5f * 20.5f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RectF> pieces = CutHoles(area, c.holes, c.pixelsPerUnit);
        EXPECT_EQ(pieces.size(), c.expectedPieces);
        EXPECT_NEAR(Area(pieces), c.expectedArea, 0.01f);
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_FALSE(pieces[i].Empty());
            EXPECT_EQ(pieces[i].Intersect(area), pieces[i]) << "inside the area";
            for (size_t j = i + 1; j < pieces.size(); ++j) EXPECT_TRUE(pieces[i].Intersect(pieces[j]).Empty());
            for (const RectF& h : c.holes) {
                // Snapping may move a hole edge by up to half a pixel.
                const float slack = c.pixelsPerUnit > 0 ? 0.5f / c.pixelsPerUnit : 0.0f;
                const RectF core{h.x + slack, h.y + slack, h.w - 2 * slack, h.h - 2 * slack};
                EXPECT_TRUE(pieces[i].Intersect(core).Empty());
            }
            if (c.pixelsPerUnit > 0)
                for (float v : {pieces[i].x, pieces[i].y, pieces[i].XMax(), pieces[i].YMax()})
                    EXPECT_FLOAT_EQ(v * c.pixelsPerUnit, std::round(v * c.pixelsPerUnit));
        }
    }
}

TEST(Unmask, TheOverlayDarkensAllButItsHolesWithoutSeams) {
    Tavol::Testing::Harness h;
    ASSERT_TRUE(h.UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
    h.SetScreenSize(900, 1600);  // 1.25 pixels per design unit: the first hole's edges fall on pixel centres
    GameObject* root = &h.MakeCanvas()->GetGameObject();
    Tavol::Testing::MakeImage(root, "white", {0, 0, 720, 1280}, kWhite);
    Image* dark = Tavol::Testing::MakeImage(root, "dark", {0, 0, 720, 1280}, Color{0, 0, 0, 0.5f});
    GameObject* hole = &Tavol::Testing::MakeImage(&dark->GetGameObject(), "hole", {100.4f, 200.4f, 150.4f, 80.8f},
                                                  Color{1, 0, 0, 1})
                           ->GetGameObject();
    hole->AddComponent<Unmask>();
    Tavol::Testing::MakeImage(&dark->GetGameObject(), "hole2", {400, 200, 100, 100}, Color{1, 0, 0, 1})
        ->GetGameObject()
        .AddComponent<Unmask>();
    h.StepFrames(1);
    const Bitmap shot = h.GetRenderer()->Screenshot();
    ASSERT_EQ(shot.width, 900);
    auto at = [&](int x, int y) {  // pixels from the lower left
        const uint8_t* p = shot.At(x, shot.height - 1 - y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> white{255, 255, 255};
    EXPECT_EQ(at(int(175 * 1.25f), int(240 * 1.25f)), white) << "inside the hole, neither dark nor the hole's own red";
    EXPECT_EQ(at(int(450 * 1.25f), int(250 * 1.25f)), white);
    // Every pixel of a row and a column through the holes is white inside
    // them and half dark everywhere else: a seam between two pieces would
    // show darker, a gap white.
    int inside = 0;
    for (int x = 0; x < 900; ++x) {
        const std::vector<int> c = at(x, int(240 * 1.25f));
        const bool hit = c == white;
        inside += hit ? 1 : 0;
        if (!hit) EXPECT_NEAR(c[0], 128, 2) << "x " << x;
    }
    EXPECT_NEAR(inside, 150.4 * 1.25 + 125, 2);
    for (int y = 0; y < 1600; ++y) {
        const std::vector<int> c = at(int(175 * 1.25f), y);
        if (c != white) EXPECT_NEAR(c[0], 128, 2) << "y " << y;
    }
}

}  // namespace
}  // namespace Engine
