// The box row on the frame loop: the row's width, the box view tree and the
// close-and-leave timeline with real tweens, stepped by the test clock.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "puzzle/board/free_hole_open_anim.h"
#include "puzzle/flow/game_box_stage_view.h"
#include "tests/puzzle/box_routing_fixture.h"
#include "tests/support/harness.h"

namespace PuzzleTest {
namespace {

// The width comes from the screen's shape, then is divided by the canvas scale: 720 at scale 1
// becomes 360 at scale 2. For 1200x1600 the design height 1280 times 1200 / 1600 gives 960.
TEST(GameBoxStageView, VisibleWidthFollowsTheScreen) {
    struct Case {
        float scale;
        int width, height;
        float expected;
    };
    const Case cases[] = {
        {1, 1080, 2400, 720},   // taller than 16:9: the design width
        {2, 1080, 2400, 360},
        {1, 1080, 1920, 720},   // exactly 16:9 counts as not taller
        {1, 1200, 1600, 960},   // wider: the design height at the screen's ratio
        {0, 1080, 2400, 720},   // a broken scale counts as 1
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GameBoxStageView::VisibleWidthFor(c.scale, c.width, c.height), c.expected)
            << c.scale << " " << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(GameBoxStageView::BoxWidthFor(1), 128);
    EXPECT_FLOAT_EQ(GameBoxStageView::BoxWidthFor(3), 315.56f);
}

class BoxStageTimeline : public ::testing::Test {
protected:
    // The screen size is set first so that the row is laid out for a known width: 1080x2400 at
    // scale 1 shows 720, which puts the left edge at -360. The real stage gets the box moves here,
    // so FakeBoard serves only as host and its moves list stays empty.
    BoxStageTimeline() {
        h.SetScreenSize(1080, 2400);
        container = Engine::GameObject::Create("ctn_allBox");
        container->AddComponent<Engine::RectTransform>();
        stage = std::make_unique<GameBoxStageView>(container, [] { return 1.0f; });
        boxes = std::make_unique<GameBoxController>(arch, board, *stage);
    }

    // Needs a box that still has its view. After the first box has left, the test reads its place
    // through a handle to the view instead.
    float AnchoredX(const GameNailBox* box) const {
        return box->CurView()->GetRectTransform()->AnchoredPosition().x;
    }

    // Declared first, so the clock and scene exist before the objects that use them and go after
    // them. The stage likewise stands before the controller that refers to it.
    Tavol::Testing::Harness h;
    Engine::GameObject* container = nullptr;
    std::vector<std::string> log;
    BareArchitecture arch;
    FakeBoard board{log};
    RecordingStatistics stats{log};
    std::unique_ptr<GameBoxStageView> stage;
    std::unique_ptr<GameBoxController> boxes;
};

TEST_F(BoxStageTimeline, FullBoxClosesAndTheQueueSlidesInWithinTheSequence) {
    // There is no BoxRoutingFixture here, so the test itself passes the full-box event to the
    // controller.
    arch.RegisterEvent<GameFullFillNailBoxEvent>(
        [this](const GameFullFillNailBoxEvent& e) { boxes->OnGameFullFillNailBoxEvent(e); }).KeepForever();
    boxes->CreateAllGameBox({Box(0, {Cross}), Box(1, {Cross, Tri}), Box(2, {Cross})});
    GameNailBox* first = boxes->AllGameBox()[0].get();
    GameNailBox* second = boxes->AllGameBox()[1].get();
    GameNailBox* third = boxes->AllGameBox()[2].get();
    EXPECT_FLOAT_EQ(AnchoredX(first), 0);
    EXPECT_FLOAT_EQ(AnchoredX(second), -360);
    EXPECT_FLOAT_EQ(AnchoredX(third), -570);
    EXPECT_FLOAT_EQ(first->CurView()->GetRectTransform()->SizeDelta().x, 128);
    Engine::GameObject* lid = first->CurView()->Find("ctn_view/box_lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_FALSE(lid->ActiveSelf());
    ASSERT_NE(second->CurView()->Find("ctn_view/ctn_nailBox/box_hole_1/img_Triangle"), nullptr);
    EXPECT_TRUE(second->CurView()->Find("ctn_view/ctn_nailBox/box_hole_1/img_Triangle")->ActiveSelf());
    EXPECT_FALSE(second->CurView()->Find("ctn_view/ctn_nailBox/box_hole_1/img_Cross")->ActiveSelf());

    // Taken before the box fills, because the box leaves the queue at once. A handle can also be
    // asked later whether the view still exists, which a plain pointer can't.
    Engine::Handle<Engine::GameObject> firstView = first->CurView();
    first->OnNailArrived();  // its only hole filled
    EXPECT_TRUE(boxes->BoxMoving());
    h.StepSeconds(0.1);
    EXPECT_TRUE(lid->ActiveSelf());
    // The clock is now at 0.65 s, just short of the end; the next step takes it to 0.75 s.
    h.StepSeconds(0.55);
    EXPECT_TRUE(boxes->BoxMoving()) << "the sequence takes 0.7 s";
    EXPECT_LT(AnchoredX(second), 0);
    h.StepSeconds(0.1);
    EXPECT_FALSE(boxes->BoxMoving());
    EXPECT_FLOAT_EQ(AnchoredX(second), 0);
    EXPECT_FLOAT_EQ(AnchoredX(third), -360);
    EXPECT_FLOAT_EQ(firstView->GetRectTransform()->AnchoredPosition().x, 360 + 210);
    EXPECT_NEAR(lid->GetTransform().LocalPosition().y, 23.2f, 1e-3);
    EXPECT_NEAR(firstView->Find("ctn_view")->GetTransform().LocalPosition().y, 0, 1e-3);

    // The 2 s start when the slide ends at about 0.7 s, so the view should go near 2.7 s. This
    // step reaches 2.65 s and the next 2.85 s.
    h.StepSeconds(1.9);
    EXPECT_TRUE(firstView.IsAlive());
    h.StepSeconds(0.2);
    EXPECT_FALSE(firstView.IsAlive()) << "the left box's view goes 2 s after its slide";
    EXPECT_EQ(boxes->LeavingBoxCount(), 0u);
}

TEST_F(BoxStageTimeline, ExtraHolesOpenOneAfterAnotherWithTapsBlocked) {
    GameNailRouting routing(arch, board, *boxes, stats);
    Engine::GameObject* row = Engine::GameObject::Create("ctn_allFreeHole");
    // Builds the ctn_view/img_hole branch that ringScale reads; without a factory the board would
    // give the holes no view at all.
    board.freeHoleViewFactory = [row] {
        Engine::GameObject* view = Engine::GameObject::Create("free_hole", row);
        Engine::GameObject* ctnView = Engine::GameObject::Create("ctn_view", view);
        Engine::GameObject::Create("img_hole", ctnView);
        return view;
    };
    for (int i = 0; i < 7; ++i) routing.AddOneFreeHole(true);
    // Registered after the first seven holes are added, so the log holds only what the two opened
    // ones cause.
    arch.RegisterEvent<GameFreeHoleArriveLimitEvent>([this](const GameFreeHoleArriveLimitEvent&) {
        log.push_back("hole limit");
    }).KeepForever();
    std::vector<int> block;
    int sounds = 0;
    // The callbacks keep references to block and sounds, which must live until the animation ends.
    // The block goes up once for the whole run and comes down after the last hole, not once for
    // each.
    FreeHoleOpenAnim::Play(routing, 2, row, {[&](int delta) { block.push_back(delta); }, [&] { ++sounds; }});
    EXPECT_EQ(block, (std::vector<int>{1}));

    auto ringScale = [&](std::size_t i) {
        return routing.AllGameFreeHole()[i]->CurView()->Find("ctn_view/img_hole")->GetTransform().LocalScale().x;
    };
    h.StepSeconds(0.1);
    ASSERT_EQ(routing.AllGameFreeHole().size(), 8u);
    EXPECT_FLOAT_EQ(ringScale(7), 0);
    EXPECT_EQ(sounds, 0);
    h.StepSeconds(0.5);
    EXPECT_EQ(sounds, 1);
    EXPECT_GT(ringScale(7), 0);
    // At 1.3 s the first ring has its full scale, but its turn lasts until 1.35 s, so the ninth
    // hole is not there yet. It is at 1.45 s, and both turns are over by 2.7 s, before the last
    // check at 2.85 s.
    h.StepSeconds(0.7);
    EXPECT_FLOAT_EQ(ringScale(7), 0.7f);
    EXPECT_EQ(routing.AllGameFreeHole().size(), 8u) << "each hole takes 1.35 s";
    h.StepSeconds(0.15);
    EXPECT_EQ(routing.AllGameFreeHole().size(), 9u);
    EXPECT_EQ(log, (std::vector<std::string>{"hole limit"}));
    EXPECT_EQ(block, (std::vector<int>{1}));
    h.StepSeconds(1.4);
    EXPECT_EQ(block, (std::vector<int>{1, -1}));
    EXPECT_EQ(sounds, 2);
    EXPECT_FLOAT_EQ(ringScale(8), 0.7f);
}

}  // namespace
}  // namespace PuzzleTest
