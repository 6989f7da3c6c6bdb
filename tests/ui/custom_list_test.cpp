// The recycled scroll list: layouts of vertical, horizontal and grid lists,
// which slots own a cell at several scroll positions, reuse of pooled cells,
// scroll targets clamped to the content, the timed scroll's callback, the
// grid hit test and the lookup of the last cell.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "tests/support/harness.h"
#include "ui/widgets/custom_list.h"

using Engine::GameObject;
using Engine::RectTransform;
using Tavol::Common::CustomList;

namespace {

RectTransform* TopLeftRect(GameObject* o, glm::vec2 size) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin({0.0f, 1.0f});
    rt->SetAnchorMax({0.0f, 1.0f});
    rt->SetPivot({0.0f, 1.0f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

// A 300 x 400 scroll view whose content holds a 100 x 100 template cell.
struct ListFixture : ::testing::Test {
    Tavol::Testing::Harness h;
    GameObject* view = nullptr;
    GameObject* templateCell = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int made = 0;
    std::vector<int> filled;  // slot ids in fill order
    std::unique_ptr<CustomList> list;

    void Build(bool horizontal, glm::vec2 viewSize = {300.0f, 400.0f}) {
        Engine::Canvas* canvas = h.MakeCanvas();
        view = canvas->GetGameObject().CreateChild("Scroll");
        TopLeftRect(view, viewSize);
        scroll = view->AddComponent<Engine::ScrollRect>();
        scroll->horizontal = horizontal;
        scroll->vertical = !horizontal;
        scroll->movementType = Engine::MovementType::Unrestricted;
        GameObject* contentObject = view->CreateChild("Content");
        content = TopLeftRect(contentObject, viewSize);
        scroll->SetContent(content);
        templateCell = contentObject->CreateChild("Cell");
        TopLeftRect(templateCell, {100.0f, 100.0f});
        list = std::make_unique<CustomList>(view, [this](GameObject& parent) {
            ++made;
            GameObject* cell = parent.CreateChild("Cell" + std::to_string(made));
            TopLeftRect(cell, {100.0f, 100.0f});
            return cell;
        });
    }
    CustomList::CellCallback Filler() {
        return [this](GameObject*, int id) { filled.push_back(id); };
    }
    std::set<int> Shown() const {
        std::set<int> out;
        for (size_t i = 0; i < list->Cells().size(); ++i)
            if (list->GetCellFormIndex(static_cast<int>(i))) out.insert(static_cast<int>(i));
        return out;
    }
    void TearDown() override { list.reset(); }
};

std::set<int> Range(int from, int to) {
    std::set<int> out;
    for (int i = from; i <= to; ++i) out.insert(i);
    return out;
}

}  // namespace

TEST_F(ListFixture, TemplateIsHiddenAndGivesTheCellSize) {
    Build(false);
    EXPECT_FALSE(templateCell->ActiveSelf());
    list->InitList(Filler(), view, 3);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(filled, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(list->ContentWidth(), 100.0f);
    EXPECT_FLOAT_EQ(list->ContentHeight(), 300.0f);
}

struct LayoutCase {
    bool horizontal;
    int count, rowOrCol;
    float hor, ver, top, bottom, left, right;
    float width, height;
    glm::vec2 last;  // position of the last slot
};

TEST_F(ListFixture, LayoutSizesTheContentAndPlacesEverySlot) {
    const LayoutCase cases[] = {
        // vertical: the last line keeps its spacing
        {false, 5, 1, 0, 10, 5, 7, 3, 4, 107, 5 * 110 + 12, {3, -(4 * 110 + 5)}},
        {false, 0, 1, 0, 10, 5, 7, 3, 4, 107, 12, {}},
        // grid: 10 in rows of 4 -> 3 lines, the last slot third in line 2
        {false, 10, 4, 6, 8, 0, 0, 2, 2, 4 * 100 + 3 * 6 + 4, 3 * 108, {2 + 1 * 106, -(2 * 108)}},
        // horizontal with one line: one spacing more than its cells
        {true, 1, 1, 10, 0, 1, 1, 5, 6, 100 + 10 + 11, 102, {5, -1}},
        // horizontal with several lines: the trailing spacing is not counted
        {true, 4, 1, 10, 0, 1, 1, 5, 6, 4 * 110 - 10 + 11, 102, {5 + 3 * 110, -1}},
        {true, 0, 1, 10, 0, 1, 1, 5, 6, 11, 102, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "horizontal " : "vertical ") << c.count << "/" << c.rowOrCol);
        list.reset();
        h.StepFrames(1);
        Build(c.horizontal);
        list->InitList(Filler(), view, c.count, c.rowOrCol, c.hor, c.ver, c.top, c.bottom, c.left, c.right);
        EXPECT_FLOAT_EQ(list->ContentWidth(), c.width);
        EXPECT_FLOAT_EQ(list->ContentHeight(), c.height);
        EXPECT_EQ(content->SizeDelta(), glm::vec2(c.width, c.height));
        ASSERT_EQ(list->Cells().size(), static_cast<size_t>(c.count));
        if (c.count > 0) {
            EXPECT_FLOAT_EQ(list->Cells().back().pos.x, c.last.x);
            EXPECT_FLOAT_EQ(list->Cells().back().pos.y, c.last.y);
        }
        Engine::Destroy(view);
        h.StepFrames(1);
    }
}

TEST_F(ListFixture, VerticalListShowsOnlyTheSlotsInView) {
    Build(false);
    list->InitList(Filler(), view, 100);
    // 400 high view, 100 high cells: the edge slot at -400 still counts as in view.
    EXPECT_EQ(Shown(), Range(0, 4));
    EXPECT_EQ(made, 5);

    const std::map<float, std::set<int>> byScroll = {
        {250.0f, Range(2, 6)},   // lines 0 and 1 have left above
        {1000.0f, Range(9, 14)},
        {9600.0f, Range(95, 99)},  // the end of the list
        {0.0f, Range(0, 4)},
    };
    for (const auto& [offset, expected] : byScroll) {
        SCOPED_TRACE(offset);
        list->MoveToPos(0, -offset, 0);
        EXPECT_FLOAT_EQ(content->AnchoredPosition().y, offset);
        EXPECT_EQ(Shown(), expected);
    }
    // Never more cells than a screenful plus one, however far it scrolled.
    EXPECT_LE(made, 6);
    EXPECT_EQ(list->PoolCount() + Shown().size(), static_cast<size_t>(made));
}

TEST_F(ListFixture, ScrollingRecyclesTheOldestPooledCellFirst) {
    Build(false);
    list->InitList(Filler(), view, 20);
    GameObject* first = list->GetCellFormIndex(0);
    GameObject* second = list->GetCellFormIndex(1);
    ASSERT_NE(first, nullptr);
    filled.clear();
    list->MoveToPos(0, -250, 0);
    // Slots 0 and 1 went to the pool, in that order; 5 and 6 took them back.
    EXPECT_EQ(list->GetCellFormIndex(5), first);
    EXPECT_EQ(list->GetCellFormIndex(6), second);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(filled, (std::vector<int>{5, 6}));
    EXPECT_EQ(made, 5);
    RectTransform* rect = first->GetRectTransform();
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0.0f, -500.0f));
}

TEST_F(ListFixture, PlayerScrollingRunsTheCullingPass) {
    Build(false);
    list->InitList(Filler(), view, 20);
    h.StepFrames(1);  // the scroll view's first look at its content
    content->SetAnchoredPosition({0.0f, 350.0f});
    h.StepFrames(1);  // the scroll view reports the move in its late update
    EXPECT_EQ(Shown(), Range(3, 7));
}

TEST_F(ListFixture, DestroyedPooledCellIsReplacedByANewOne) {
    Build(false);
    list->InitList(Filler(), view, 20);
    list->MoveToPos(0, -100, 0);  // slot 0 still touches the top edge; slot 5 comes in
    ASSERT_EQ(list->PoolCount(), 0u);
    list->MoveToPos(0, 0, 0);  // slot 5 leaves again: its cell is pooled
    ASSERT_EQ(list->PoolCount(), 1u);
    GameObject* pooled = nullptr;
    for (size_t i = 0; i < content->GetGameObject().ChildCount(); ++i) {
        GameObject* c = content->GetGameObject().Child(i);
        if (c != templateCell && !c->ActiveSelf()) pooled = c;
    }
    ASSERT_NE(pooled, nullptr);
    Engine::Destroy(pooled);
    h.StepFrames(1);
    const int before = made;
    list->MoveToPos(0, -100, 0);
    EXPECT_EQ(made, before + 1);
    EXPECT_NE(list->GetCellFormIndex(5), nullptr);
}

TEST_F(ListFixture, GridListOfManyBoardsBuildsAboutOneScreenful) {
    Build(false, {420.0f, 400.0f});
    list->InitList(Filler(), view, 259, 4, 5, 5);
    EXPECT_EQ(list->Cells().size(), 259u);
    EXPECT_FLOAT_EQ(list->ContentHeight(), 65 * 105.0f);
    // Lines 0..3 are in view (line 4 starts at -420): 16 cells.
    EXPECT_EQ(Shown(), Range(0, 15));
    list->MoveToPos(0, -2100, 0);  // line 20 at the top
    EXPECT_EQ(Shown(), Range(80, 95));  // lines 20..23
    EXPECT_EQ(made, 16);
}

TEST_F(ListFixture, HorizontalListsCullAlongX) {
    Build(true);
    list->InitList(Filler(), view, 10);
    EXPECT_EQ(Shown(), Range(0, 3));  // 300 wide: the slot at x = 300 touches the edge
    list->MoveToPos(250, 0, 0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -250.0f);
    EXPECT_EQ(Shown(), Range(2, 5));
    list->MoveToPos(5000, 0, 0);  // past the end stops at contentWidth - listWidth
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -700.0f);
    EXPECT_EQ(Shown(), Range(6, 9));
}

TEST_F(ListFixture, ScrollTargetsAreClampedToTheContent) {
    Build(false);
    list->InitList(Filler(), view, 100);
    list->MoveToPos(0, -20000, 0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 9600.0f);
    // A list shorter than its view: every target becomes 0 and every slot shows.
    list->InitList(Filler(), view, 3);
    list->MoveToPos(0, -300, 0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(Shown(), Range(0, 2));
}

TEST_F(ListFixture, RelayoutKeepsTheOffsetUnlessAskedToGoBackToTheTop) {
    Build(false);
    list->InitList(Filler(), view, 100);
    list->MoveToPos(0, -1000, 0);
    list->InitList(Filler(), view, 100, 1, 0, 0, 0, 0, 0, 0, false);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 1000.0f);
    EXPECT_EQ(Shown(), Range(9, 14));
    // autoTop off keeps it as well, even when moveToTop asks.
    list->SetAutoTop(false);
    list->InitList(Filler(), view, 100);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 1000.0f);
    list->SetAutoTop(true);
    list->InitList(Filler(), view, 100);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
    // Relayouts recycle cells: going back to the top fills the new slots
    // before the old ones are pooled, so at most two screenfuls exist.
    EXPECT_LE(made, 12);
}

TEST_F(ListFixture, GetCellFormIndexAnswersEveryShownSlotIncludingTheLast) {
    Build(false);
    list->InitList(Filler(), view, 3);
    EXPECT_NE(list->GetCellFormIndex(0), nullptr);
    EXPECT_NE(list->GetCellFormIndex(2), nullptr);
    EXPECT_EQ(list->GetCellFormIndex(3), nullptr);
    EXPECT_EQ(list->GetCellFormIndex(-1), nullptr);
    list->InitList(Filler(), view, 30);
    list->MoveToPos(0, -2600, 0);
    EXPECT_NE(list->GetCellFormIndex(29), nullptr);
    EXPECT_EQ(list->GetCellFormIndex(0), nullptr);  // scrolled out
}

TEST_F(ListFixture, TimedScrollStepsToTheSlotAndCallsBackOnce) {
    Build(false);
    list->InitList(Filler(), view, 100);
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0;
    int token = 7;
    void* seen = nullptr;
    glm::vec2 answer = list->MoveTo(10, 0.25f, 3.0f, [&](void* p) { ++calls; seen = p; }, owner, &token);
    EXPECT_EQ(answer, glm::vec2(0.0f, -1000.0f + 3.0f));
    EXPECT_TRUE(list->IsMoving());
    h.StepFrames(10);
    const float midway = content->AnchoredPosition().y;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1000.0f);
    EXPECT_EQ(calls, 0);
    h.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 1000.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, &token);
    EXPECT_FALSE(list->IsMoving());
    EXPECT_EQ(Shown(), Range(9, 14));
}

TEST_F(ListFixture, MoveCallbacksRespectTheirOwnerAndTheTarget) {
    Build(false);
    list->InitList(Filler(), view, 100);
    int calls = 0;
    // Already at the target: calls back at once without moving.
    GameObject* owner = GameObject::Create("Owner");
    list->MoveTo(0, 0.25f, 0, [&](void*) { ++calls; }, owner);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(list->IsMoving());
    // The owner is gone by the end of the move: no call.
    list->MoveTo(20, 0.25f, 0, [&](void*) { ++calls; }, owner);
    Engine::Destroy(owner);
    h.StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 2000.0f);
    // A slot outside the list answers (0, 0) and neither scrolls nor calls back.
    GameObject* owner2 = GameObject::Create("Owner2");
    EXPECT_EQ(list->MoveTo(100, 0, 5, [&](void*) { ++calls; }, owner2), glm::vec2(0.0f));
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 2000.0f);
}

TEST_F(ListFixture, StopMovementHaltsATimedScroll) {
    Build(false);
    list->InitList(Filler(), view, 100);
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0;
    list->MoveTo(30, 0.5f, 0, [&](void*) { ++calls; }, owner);
    h.StepFrames(6);
    list->StopMovement();
    const float at = content->AnchoredPosition().y;
    h.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, at);
    EXPECT_EQ(calls, 0);
}

TEST_F(ListFixture, RefreshRefillsShownCellsInSlotOrder) {
    Build(false);
    list->InitList(Filler(), view, 50);
    list->MoveToPos(0, -300, 0);
    filled.clear();
    list->refreshCell();
    EXPECT_EQ(filled, (std::vector<int>{2, 3, 4, 5, 6, 7}));
}

TEST_F(ListFixture, ListWithoutTemplateLaysOutButShowsNothing) {
    Engine::Canvas* canvas = h.MakeCanvas();
    GameObject* v = canvas->GetGameObject().CreateChild("Scroll");
    TopLeftRect(v, {300.0f, 400.0f});
    auto* s = v->AddComponent<Engine::ScrollRect>();
    s->horizontal = false;
    GameObject* c = v->CreateChild("Content");
    s->SetContent(TopLeftRect(c, {300.0f, 400.0f}));
    CustomList bare(v);
    bare.InitList([](GameObject*, int) { FAIL() << "no cell expected"; }, v, 10);
    EXPECT_EQ(bare.Cells().size(), 10u);
    EXPECT_EQ(bare.GetCellFormIndex(0), nullptr);
    EXPECT_EQ(c->ChildCount(), 0u);
}

struct HitCase {
    glm::vec2 pos;
    int type;
    int expected;
};

TEST_F(ListFixture, HitTestFindsTheGridItemUnderThePointer) {
    Build(false, {420.0f, 400.0f});
    list->InitList(Filler(), view, 12, 4, 5, 5);  // content 415 x 315: 4 columns, 3 rows
    // leftSpacing 0, topSpacing 0, spacing 5, items 100 x 100, list origin (0, 0).
    const HitCase cases[] = {
        {{50, -50}, 0, 1},      // each item starts after the spacing before it
        {{160, -50}, 0, 2},
        {{160, -160}, 0, 6},
        {{160, -160}, 1, 2},
        {{160, -160}, 2, 2},
        {{2, -50}, 1, 0},       // in the spacing before the first column
        {{2, -50}, 0, 0},       // 0 + 4 * (1 - 1)
        {{50, -2}, 0, 1 - 4},   // row 0: the formula still applies
        {{500, -50}, 1, 0},     // beyond the last column
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y << " type " << c.type);
        EXPECT_EQ(list->JudgeClickItemIndex(c.pos, 0, 0, 5, 5, 0, 0, 100, 100, c.type), c.expected);
    }
    // The content's scroll offset is added.
    list->MoveToPos(0, 0, 0);
    content->SetAnchoredPosition({0.0f, 105.0f});
    EXPECT_EQ(list->JudgeClickItemIndex({160, -50}, 0, 0, 5, 5, 0, 0, 100, 100, 0), 6);
    // Items and spacings of no size find nothing rather than dividing by zero.
    EXPECT_EQ(list->JudgeClickItemIndex({160, -50}, 0, 0, 0, 0, 0, 0, 0, 0, 1), 0);
}

TEST_F(ListFixture, DisposedListIgnoresScrolling) {
    Build(false);
    list->InitList(Filler(), view, 20);
    list->dispose();
    filled.clear();
    content->SetAnchoredPosition({0.0f, 500.0f});
    h.StepFrames(2);
    EXPECT_TRUE(filled.empty());
    EXPECT_EQ(list->GetCellFormIndex(0), nullptr);
}
