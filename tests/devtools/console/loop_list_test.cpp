/*
 * Drives the looping list through a scroll rect built by hand. The list makes just enough row
 * views to cover its viewport and, as the content moves, binds those same views to other entries.
 * Build sets up the scene and calls Init with recording callbacks; the tests then give an entry
 * count through UpdateData, move the content, step a frame and compare the entries bound to active
 * views. With the default sizes one entry takes 60, so the offsets in the tests are multiples of
 * that.
 */
#include "devtools/console/loop_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/scene/prefab.h"
#include "tests/support/harness.h"

namespace VeyFramework::UILoopListMini {
namespace {

// A vertical list (top to bottom) of `viewport` height over entries of 50
// with a spacing of 10; the content hangs from the list's top edge.
class LoopListTest : public ::testing::Test {
protected:
    void Build(float viewport, float entry = 50.0f, float spacing = 10.0f) {
        Engine::Canvas* canvas = h.MakeCanvas();
        auto* root = Engine::GameObject::Create("List", &canvas->GetGameObject());
        auto& rect = *root->AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({300.0f, viewport});
        scroll = root->AddComponent<ScrollRectMini>();
        scroll->horizontal = false;
        // Unrestricted movement without inertia leaves the content exactly where a test puts it;
        // otherwise the scroll rect could pull it back or carry it on.
        scroll->movementType = Engine::MovementType::Unrestricted;
        scroll->inertia = false;

        auto* contentObj = Engine::GameObject::Create("Content", root);
        content = contentObj->AddComponent<Engine::RectTransform>();
        // Anchors and pivot at the top edge make a positive y scroll towards later entries, and
        // put entry i at y = -60 * i.
        content->SetAnchorMin({0.0f, 1.0f});
        content->SetAnchorMax({1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, 0.0f});
        scroll->SetContent(content);

        // The entry view comes from a template, as copies are made from one.
        rowPrefab = Engine::Prefab::Parse(R"({"name": "Row", "active": false, "rect": {"anchorMin": [0, 1],
            "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, )" + std::to_string(entry) + "]}}",
                                          "row");
        Engine::GameObject* templ = Engine::Instantiate(*rowPrefab, root);

        list = root->AddComponent<LoopListMini>();
        // The template, spacing and direction are set before Init, which already makes the row
        // views.
        list->item = templ;
        list->offset = spacing;
        list->loopType = LoopType::UpToBottom;
        // The last argument names the owner of the callbacks. Adding a callback again under the
        // same owner replaces the earlier one.
        list->Init([this](const std::vector<LoopItem*>& views) { doneSizes.push_back(views.size()); },
                   [this](LoopItem& view) { refreshed.push_back(view.id()); },
                   [this](LoopItem&) { ++recycled; }, this);
        h.StepFrames(1);
    }

    // The entries shown, each once, sorted.
    std::vector<int> Shown() const {
        std::vector<int> ids;
        for (LoopItem* v : list->allLoopItem()) {
            // Unbound views have id -1. Duplicates are not removed, so an entry bound to two views
            // makes the comparison fail.
            if (v->go().ActiveSelf() && v->id() >= 0) ids.push_back(v->id());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void ScrollContentTo(float y) {
        content->SetAnchoredPosition({0.0f, y});
        h.StepFrames(1);
    }

    Tavol::Testing::Harness h;
    std::shared_ptr<const Engine::Prefab> rowPrefab;
    ScrollRectMini* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    LoopListMini* list = nullptr;
    std::vector<std::size_t> doneSizes;
    std::vector<int> refreshed;
    int recycled = 0;
};

TEST_F(LoopListTest, OnlyAViewportAndOneMoreViewsAreMade) {
    Build(400.0f);
    EXPECT_EQ(list->ShowCount(), 8) << "ceil(400 / 60) + 1";
    EXPECT_EQ(list->allLoopItem().size(), 8u);
    EXPECT_EQ(doneSizes, (std::vector<std::size_t>{8}));
    // The length is 50n + 10(n - 1), as no spacing follows the last entry: 10 entries give 590.
    // Zero gives -10, and a negative count is treated as zero.
    const std::pair<int, float> lengths[] = {{10, 590.0f}, {1, 50.0f}, {0, -10.0f}, {-1, -10.0f}};
    for (auto [count, length] : lengths) {
        list->SetContentSize(count);
        EXPECT_FLOAT_EQ(content->SizeDelta().y, length) << count;
    }
    list->UpdateData(1000);
    EXPECT_EQ(list->allLoopItem().size(), 8u) << "more entries make no more views";
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(LoopListTest, ScrollingOneEntryMovesTheTopViewToTheNextEntry) {
    Build(240.0f);  // 5 views
    list->UpdateData(100);
    ASSERT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    LoopItem* top = nullptr;
    for (LoopItem* v : list->allLoopItem()) {
        if (v->id() == 0) top = v;
    }
    ASSERT_NE(top, nullptr);
    ScrollContentTo(60.0f);
    // The view itself is reused: the one that left at the top now shows entry 5, below the others
    // at -5 * 60 = -300.
    EXPECT_EQ(top->id(), 5);
    EXPECT_EQ(top->go().Name(), "Item5");
    EXPECT_FLOAT_EQ(top->rect()->AnchoredPosition().y, -300.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5}));
    ScrollContentTo(0.0f);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4})) << "and back";
}

TEST_F(LoopListTest, AJumpOfManyEntriesStillShowsEachEntryOfTheWindowOnce) {
    Build(240.0f);
    list->UpdateData(100);
    // 3000 / 60 = 50. The jump is far larger than the pool of five views, so moving a single view
    // per step would not be enough to catch up.
    ScrollContentTo(60.0f * 50.0f);  // straight to entry 50
    EXPECT_EQ(Shown(), (std::vector<int>{50, 51, 52, 53, 54}));
    ScrollContentTo(60.0f * 7.0f);  // and back up past several windows
    EXPECT_EQ(Shown(), (std::vector<int>{7, 8, 9, 10, 11}));
}

TEST_F(LoopListTest, EmptyingHidesAndRecyclesEveryView) {
    Build(240.0f);
    list->UpdateData(20);
    // Discards recycling from the setup, so that only the emptying is counted.
    recycled = 0;
    list->UpdateData(0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(recycled, 5);
    for (LoopItem* v : list->allLoopItem()) EXPECT_EQ(v->id(), -1);
}

TEST_F(LoopListTest, TheGlideClampsItsTargetAndANegativeTimeDoesNothing) {
    Build(240.0f);
    list->UpdateData(100);
    list->ScrollToTarget(0.5f, -1.0f);
    EXPECT_FALSE(list->isScrolling());
    list->ScrollToTarget(1.5f, 1.0f);
    // Puts the content at the bottom after the glide has been requested, so there is a distance to
    // cover. 1.5 has to be clamped to 1, the top.
    scroll->SetVerticalNormalizedPosition(0.0f);
    h.StepFrames(1);
    EXPECT_TRUE(list->isScrolling());
    // Slightly longer than the one second asked for, so the glide is certainly over.
    h.StepSeconds(1.1);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4})) << "at the top again";
}

TEST_F(LoopListTest, AListAtTheBottomStaysThereAsEntriesArrive) {
    Build(240.0f);
    list->UpdateData(50);
    list->ScrollToTarget(0.0f);
    h.StepFrames(1);
    // The new entry makes the content 60 longer, so the list has to move along to stay at the
    // bottom.
    list->UpdateData(51);
    h.StepFrames(1);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    EXPECT_EQ(Shown().back(), 50) << "the new last entry is in view";

    list->ScrollToTarget(0.5f);
    h.StepFrames(1);
    // Compares the content's offset, not the normalized position, because the latter changes with
    // the content's length even when the rows stay put.
    const float y = content->AnchoredPosition().y;
    list->UpdateData(52);
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, y) << "scrolled elsewhere, the list keeps its place";
}

TEST_F(LoopListTest, AnOwnerAddingItsCallbacksAgainIsCalledOnce) {
    Build(240.0f);
    // Same owner as in Init, so this replaces that callback instead of joining it.
    list->AddRefreshListener([this](LoopItem& view) { refreshed.push_back(view.id()); }, this);
    int other = 0;
    list->AddRefreshListener([&other](LoopItem&) { ++other; }, &other);
    // Drops the bindings recorded so far, so only those made by the next update count.
    refreshed.clear();
    list->UpdateData(3);
    std::vector<int> sorted = refreshed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2})) << "the owner's replaced callback runs once per binding";
    EXPECT_EQ(other, 3) << "a second owner is called too";
}

}  // namespace
}  // namespace VeyFramework::UILoopListMini
