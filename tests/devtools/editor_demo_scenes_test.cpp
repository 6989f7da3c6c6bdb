// The editor's demo scenes and the variable-size recycling list under them.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "devtools/editor_demo_scenes.h"
#include "devtools/editor_recycling_view.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/devtools/log_capture.h"
#include "tests/support/harness.h"

namespace Tavol::DevTools {
namespace {

using Engine::GameObject;

// Finds the centre of an object in canvas units and lets the root canvas turn it into the screen
// point that a tap needs. The object must sit under a canvas.
glm::vec2 ScreenOf(GameObject* go) {
    const Engine::RectF r = Engine::CanvasRectOf(*go->GetRectTransform());
    Engine::Canvas* canvas = go->GetComponentInParent<Engine::Canvas>()->RootCanvas();
    return canvas->CanvasToScreen({r.x + r.w / 2, r.y + r.h / 2});
}

TEST(EditorDemoScenes, MyTestShowsAThousandRankedRowsOfTwoHeights) {
    Tavol::Testing::Harness h;
    h.EnableUi();
    MyTest* scene = CreateMyTestScene();
    // Lets the scene start and lay itself out before its rows are measured.
    h.StepFrames(2);
    EditorRecyclingView* view = scene->ScrollView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ItemCount(), 1000);
    // The first three rows are 180 high, the others 100, with a gap of 4 between rows. Row 1
    // therefore starts at 180 + 4 = 184, and from row 3 on each row adds 104, which puts row 999
    // at 552 + 996 * 104 = 104136.
    const struct { int index; float height; float top; } rows[] = {
        {0, 180, 0}, {1, 180, 184}, {2, 180, 368}, {3, 100, 552}, {999, 100, 552 + 996 * 104.0f}};
    for (auto r : rows) {
        EXPECT_FLOAT_EQ(view->ItemRect(r.index).size.y, r.height) << r.index;
        EXPECT_FLOAT_EQ(view->ItemRect(r.index).size.x, 822) << r.index;
        EXPECT_FLOAT_EQ(view->ItemRect(r.index).min.y, r.top) << r.index;
    }
    // Only the rows in view own an element.
    const auto shown = view->ShownItems();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    // A thousand rows must get by with fewer than twenty elements, or nothing is being recycled.
    EXPECT_LT(shown.size(), 20u);

    // A row's button logs its name, also on an element reused further down.
    EditorLogCapture log;
    // Indices start at 0 and names at 1, so index 3 carries Name_4. The check that Name_3 is
    // absent catches a slip by one.
    GameObject* row4 = view->ElementFor(3);
    ASSERT_NE(row4, nullptr);
    h.Tap(ScreenOf(row4->Find("Button")));
    h.StepFrames(1);
    EXPECT_TRUE(log.Has("Name_4"));
    EXPECT_FALSE(log.Has("Name_3"));

    // Row 500 starts at 552 + 497 * 104 = 52240, far enough down for row 0 to lose its element.
    view->ScrollTo(view->ItemRect(500).min.y);
    h.StepFrames(1);
    GameObject* row501 = view->ElementFor(500);
    ASSERT_NE(row501, nullptr);
    EXPECT_EQ(view->ElementFor(0), nullptr);
    h.Tap(ScreenOf(row501->Find("Button")));
    h.StepFrames(1);
    EXPECT_TRUE(log.Has("Name_501"));
    int logged = 0;
    // Adds 1 for each matching line. Two taps must leave two lines; a listener kept from an
    // earlier row would add a third.
    for (const auto& l : log.lines) logged += l.find("Name_") != std::string::npos;
    EXPECT_EQ(logged, 2);  // a reused element's old listener is gone
}

TEST(EditorDemoScenes, SizeClassesAndRandomItems) {
    // A name that is not a known class gets the size of S.
    const struct { const char* name; float w, h; } classes[] = {
        {"XXL", 300, 120}, {"XL", 250, 110}, {"L", 200, 100}, {"M", 150, 90}, {"S", 100, 80}, {"other", 100, 80}};
    for (auto c : classes) EXPECT_EQ(TestScript::SizeOfClass(c.name), glm::vec2(c.w, c.h)) << c.name;
    // A bound belongs to the class below it: 0.8 is still XL and only a larger value is XXL. The
    // same holds at 0.6, 0.4 and 0.2.
    const struct { float value; const char* name; } values[] = {
        {1.0f, "XXL"}, {0.81f, "XXL"}, {0.8f, "XL"}, {0.61f, "XL"}, {0.6f, "L"}, {0.4f, "M"}, {0.2f, "S"}, {0.0f, "S"}};
    for (auto v : values) EXPECT_EQ(TestScript::ClassOfValue(v.value), v.name) << v.value;

    Tavol::Testing::Harness h;
    TestScript& script = *GameObject::Create("script")->AddComponent<TestScript>();
    // A fixed seed makes the 200 items the same on every run.
    script.Seed(7);
    for (int i = 0; i < 200; ++i) {
        const DefaultScrollItemData item = script.RandomItem();
        ASSERT_GE(item.longString.size(), 2u);
        ASSERT_LE(item.longString.size(), 100u);
        EXPECT_EQ(item.longString.back(), '\n');
        // Stops before the closing newline. Writing k + 1 < size avoids subtracting from an
        // unsigned size.
        for (size_t k = 0; k + 1 < item.longString.size(); ++k)
            ASSERT_TRUE(item.longString[k] >= 'A' && item.longString[k] <= 'Y') << item.longString;
    }
}

TEST(EditorDemoScenes, TestScriptAddsBeforeTheLastAndIgnoresRemovalsFromAnEmptyList) {
    Tavol::Testing::Harness h;
    h.EnableUi();
    TestScript* scene = CreateTestScriptScene(11);
    h.StepFrames(2);
    ASSERT_EQ(scene->testData.size(), 50u);
    // All three views show the same testData and differ only in how they size a row.
    for (EditorRecyclingView* v : {scene->scrollView_1(), scene->scrollView_2(), scene->scrollView_3()}) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->ItemCount(), 50);
    }
    // View 2 sizes by class, view 3 by the text laid out 300 wide.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(scene->scrollView_2()->ItemRect(i).size, TestScript::SizeOfClass(scene->testData[i].name));
    // Keeps indices rather than texts, since the view is asked for its rectangles by index. With
    // equal lengths the first one found stays.
    int shortest = 0, longest = 0;
    for (int i = 0; i < 50; ++i) {
        if (scene->testData[i].longString.size() < scene->testData[shortest].longString.size()) shortest = i;
        if (scene->testData[i].longString.size() > scene->testData[longest].longString.size()) longest = i;
    }
    EXPECT_EQ(scene->scrollView_3()->ItemRect(longest).size.x, 300);
    // Only the order is checked, because the exact heights depend on how the font breaks the
    // lines.
    EXPECT_GT(scene->scrollView_3()->ItemRect(longest).size.y, scene->scrollView_3()->ItemRect(shortest).size.y);

    // A copy, not a reference: the hundred inserts below can move the list's storage.
    const std::string last = scene->testData.back().longString;
    for (int i = 0; i < 100; ++i) scene->AddRandomData();
    EXPECT_EQ(scene->testData.size(), 150u);
    EXPECT_EQ(scene->testData.back().longString, last);

    scene->AppendRandomData();
    // Unlike the random add, an append goes through to the end of the list: 150 + 1 rows.
    EXPECT_EQ(scene->scrollView_1()->ItemCount(), 151);
    while (!scene->testData.empty()) scene->RemoveLastData();
    // Both kinds of removal now meet an empty list and must leave it as it is.
    scene->RemoveLastData();
    scene->RemoveRandomData();
    EXPECT_TRUE(scene->testData.empty());
    EXPECT_EQ(scene->scrollView_2()->ItemCount(), 0);
    EXPECT_TRUE(scene->scrollView_2()->ShownItems().empty());
    // Into an empty list the add goes to the front.
    scene->AddRandomData();
    EXPECT_EQ(scene->testData.size(), 1u);
    // Runs a frame with the single new row, so the views also go from empty back to filled.
    h.StepFrames(1);
}

}  // namespace
}  // namespace Tavol::DevTools
