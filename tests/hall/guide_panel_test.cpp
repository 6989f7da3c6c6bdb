// The guide overlay on real templates: the wait before it dims, the lifted
// elements staying in place and going back, the hand or arrows, the hint
// above the button, the click block, and a new player's tutorial played
// through taps on the garage's buttons.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "garage/data/story_func.h"
#include "garage/data/truck_events.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/flow/init_level_command.h"
#include "tests/hall/hall_panels_fixture.h"
#include "ui/ui_root.h"
#include "engine/platform/kv_store.h"
#include <nlohmann/json.hpp>

namespace {

using namespace HallPanelsTesting;

// Opens the guide panel over the real refit panel and checks what the player would see and press.
// Most tests go through OpenGuide with chosen rows and a delay, step the harness past the wait,
// then look for the row under the overlay instead of its old parent. Ended step ids collect in
// endedIds through GuideEndEvent, which is how a test tells a pressed button from a plain close.
// The tutorial and Play-hand tests first close the refit panel that SetUp opened and work from the
// main panel.
class GuidePanelTest : public HallPanelsFixture {
protected:
    void SetUp() override {
        HallPanelsFixture::SetUp();
        ended = world->RegisterEvent<GuideEndEvent>([this](const GuideEndEvent& e) { endedIds.push_back(e.guideId); });
        host = dynamic_cast<Tavol::Framework::UIPanel*>(UIKit::OpenPanel(TemplateRes::TRUCK_REFIT_PANEL, UILevel::Panel,
                                                                         PanelOpenAction::Normal, "common.ab"));
        ASSERT_NE(host, nullptr);
        H().StepFrames(2);
    }
    // Finds a row under its own panel. While the overlay holds the row this lookup gives null, and
    // the tests use that as the sign of lifting; a lifted row is found under ctn_allArrow instead.
    Engine::GameObject* Row(int i) { return host->GetGameObject().Find("Content/List/row_" + std::to_string(i)); }
    ScaleAniBtn* RowButton(int i) { return Row(i)->Find("btn_refit")->GetComponent<ScaleAniBtn>(); }
    // Rows and their buttons go in at matching positions, and they are looked up before the panel
    // opens, while the rows are still at home. The step id is always 1002, which is what endedIds
    // shows after a press.
    GuidePanel* OpenGuide(std::vector<int> rows, bool needDelay, int delay, const std::string& desKey = "") {
        auto data = std::make_shared<GuidePanelData>();
        data->guideId = "1002";
        data->desKey = desKey;
        for (int i : rows) {
            data->allRect.emplace_back(Row(i));
            data->allBtn.emplace_back(RowButton(i));
        }
        data->needDelay = needDelay;
        data->delay = delay;
        return dynamic_cast<GuidePanel*>(UIKit::OpenPanel(TemplateRes::GUIDE_PANEL, UILevel::Guide,
                                                          PanelOpenAction::Normal, "common.ab", data));
    }
    Engine::GameObject* Arrows(GuidePanel& g) { return g.ctn_allArrow; }

    Tavol::Framework::UIPanel* host = nullptr;
    Tavol::Framework::UnRegisterHandle ended;
    std::vector<std::string> endedIds;
};

TEST_F(GuidePanelTest, TheOverlayWaitsItsDelayBehindTheClickBlock) {
    struct Case {
        bool needDelay;
        int delay;
        double before;  // still waiting here
        double after;   // shown here
    };
    // With needDelay false the 3000 must be ignored, so the overlay is up within 0.05 s, yet right
    // after opening it still counts as waiting. The delay is in milliseconds: with 500 it is still
    // waiting at 0.4 s and shown at 0.55 s.
    for (const Case& c : {Case{false, 3000, 0.0, 0.05}, Case{true, 500, 0.4, 0.15}, Case{true, 1000, 0.9, 0.15}}) {
        SCOPED_TRACE(testing::Message() << "needDelay " << c.needDelay << " delay " << c.delay);
        const int blockBefore = Root().GetCurBlockClickCount();
        GuidePanel* guide = OpenGuide({0}, c.needDelay, c.delay);
        ASSERT_NE(guide, nullptr);
        H().StepSeconds(c.before);
        EXPECT_TRUE(guide->IsWaitingForDelay());
        EXPECT_EQ(Root().GetCurBlockClickCount(), blockBefore + 1);
        EXPECT_FALSE(guide->ctn_hand->ActiveSelf());
        EXPECT_NE(Row(0), nullptr) << "not lifted yet";
        H().StepSeconds(c.after);
        EXPECT_FALSE(guide->IsWaitingForDelay());
        EXPECT_EQ(Root().GetCurBlockClickCount(), blockBefore);
        EXPECT_TRUE(guide->ctn_hand->ActiveSelf());
        EXPECT_EQ(Row(0), nullptr) << "lifted into the overlay";
        H().StepSeconds(0.3);
        EXPECT_NEAR(guide->img_mask->Alpha(), GuidePanel::kDimAlpha, 1e-3);
        guide->OnClickClose();
        // The frames let the close finish and return the row, which the next case needs in place
        // before it can open its own guide.
        H().StepFrames(30);
        ASSERT_NE(Row(0), nullptr) << "back under its panel";
    }
}

TEST_F(GuidePanelTest, LiftedRowsKeepTheirPlaceAndOneButtonGetsTheHand) {
    // Both rectangles are taken before opening, because Row(0) finds nothing once the row is in
    // the overlay.
    const Engine::RectF rowBefore = CanvasRect(*Row(0));
    const Engine::RectF buttonBefore = CanvasRect(RowButton(0)->GetGameObject());
    GuidePanel* guide = OpenGuide({0}, false, 0, "guide_001");
    H().StepSeconds(0.1);
    ASSERT_EQ(guide->LiftedCount(), 1u);
    Engine::GameObject* lifted = guide->ctn_allArrow->Find("row_0");
    ASSERT_NE(lifted, nullptr);
    const Engine::RectF rowAfter = CanvasRect(*lifted);
    EXPECT_NEAR(rowAfter.x, rowBefore.x, 0.5f);
    EXPECT_NEAR(rowAfter.y, rowBefore.y, 0.5f);
    EXPECT_NEAR(rowAfter.w, rowBefore.w, 0.5f);
    // The hand sits on the button; the hint's bottom 100 units above the button's top.
    const glm::vec3 hand = guide->ctn_hand->GetTransform().Position();
    EXPECT_NEAR(hand.x, buttonBefore.x + buttonBefore.w * 0.5f, 1.0f);
    EXPECT_NEAR(hand.y, buttonBefore.y + buttonBefore.h * 0.5f, 1.0f);
    ASSERT_TRUE(guide->img_guideDesBg->ActiveSelf());
    const Engine::RectF hint = CanvasRect(*guide->img_guideDesBg);
    // Canvas y grows upwards and a rectangle's y is its bottom edge, so the button's top is y plus
    // h: a button at y 200 with h 80 puts the hint's bottom at 380.
    EXPECT_NEAR(hint.y, buttonBefore.y + buttonBefore.h + GuidePanel::kHintAbove, 1.0f);
    for (Engine::GameObject* arrow : guide->ctn_arrows) EXPECT_FALSE(arrow->ActiveSelf());
}

TEST_F(GuidePanelTest, TheHintTextIsCentredInItsBubble) {
    GuidePanel* guide = OpenGuide({0}, false, 0, "guide_001");
    H().StepSeconds(0.1);
    ASSERT_TRUE(guide->img_guideDesBg->ActiveSelf());
    const Engine::RectF bubble = CanvasRect(*guide->img_guideDesBg);
    const Engine::RectF text = CanvasRect(guide->text_guideDes->GetGameObject());
    // The bubble hangs from its bottom edge; the text fills it less a margin.
    EXPECT_NEAR(text.x + text.w * 0.5f, bubble.x + bubble.w * 0.5f, 0.5f);
    EXPECT_NEAR(text.y + text.h * 0.5f, bubble.y + bubble.h * 0.5f, 0.5f);
    // A centred text could still overflow evenly on both sides, so its lower and upper edges must
    // also lie strictly inside the bubble.
    EXPECT_GT(text.y, bubble.y);
    EXPECT_LT(text.y + text.h, bubble.y + bubble.h);
}

TEST_F(GuidePanelTest, TwoButtonsGetArrowsAndNoHand) {
    // Kept from before the lift: afterwards the button is no longer reachable through its row's
    // old path.
    ScaleAniBtn* secondButton = RowButton(1);
    GuidePanel* guide = OpenGuide({0, 1}, false, 0);
    H().StepSeconds(0.1);
    EXPECT_FALSE(guide->ctn_hand->ActiveSelf());
    ASSERT_GE(guide->ctn_arrows.size(), 3u);
    EXPECT_TRUE(guide->ctn_arrows[0]->ActiveSelf());
    EXPECT_TRUE(guide->ctn_arrows[1]->ActiveSelf());
    EXPECT_FALSE(guide->ctn_arrows[2]->ActiveSelf());
    EXPECT_FALSE(guide->img_guideDesBg->ActiveSelf()) << "no hint key, no hint";
    const glm::vec3 second = guide->ctn_arrows[1]->GetTransform().Position();
    const glm::vec3 button = secondButton->GetGameObject().GetTransform().Position();
    EXPECT_NEAR(second.x, button.x, 1.0f);
    EXPECT_NEAR(second.y, button.y, 1.0f);
}

TEST_F(GuidePanelTest, PressingTheButtonRunsItsActionEndsTheStepAndPutsTheRowBack) {
    int ownAction = 0;
    // Counts the button's own work apart from the guide's, so the test can show that the guide
    // adds to a press and does not replace it.
    Engine::Subscription own = RowButton(0)->onClick.Add([&] { ++ownAction; });
    const Engine::RectF before = CanvasRect(*Row(0));
    GuidePanel* guide = OpenGuide({0}, false, 0);
    H().StepSeconds(0.1);
    TapOn(guide->ctn_allArrow->Find("row_0/btn_refit"));
    H().StepSeconds(0.5);
    EXPECT_EQ(ownAction, 1);
    EXPECT_EQ(endedIds, std::vector<std::string>{"1002"});
    ASSERT_NE(Row(0), nullptr);
    EXPECT_EQ(Row(0)->SiblingIndex(), 0) << "back in its old place among the rows";
    EXPECT_NEAR(CanvasRect(*Row(0)).y, before.y, 0.5f);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::GUIDE_PANEL), nullptr);
    // Later presses of the row's button are its own again.
    H().StepSeconds(0.5);
    // The second tap raises ownAction to 2 but leaves one ended id: the guide's hold on the button
    // must have ended with the overlay.
    TapOn(Row(0)->Find("btn_refit"));
    EXPECT_EQ(ownAction, 2);
    EXPECT_EQ(endedIds.size(), 1u);
}

TEST_F(GuidePanelTest, EveryWayOutPutsTheRowsBackAndLowersTheBlock) {
    struct Case {
        const char* name;
        double openFor;
        int how;  // 0 close button, 1 closed from outside, 2 row's panel destroyed first
    };
    // HostGone comes last because it destroys the refit panel that the other cases take their row
    // from.
    for (const Case& c : {Case{"CloseButton", 0.1, 0}, Case{"ClosedDuringDelay", 0.1, 1}, Case{"ClosedAfterShow", 0.7, 1},
                          Case{"HostGone", 0.7, 2}}) {
        SCOPED_TRACE(c.name);
        const int blockBefore = Root().GetCurBlockClickCount();
        // The two cases closed from outside use the 500 ms wait, so closing at 0.1 s meets a
        // waiting overlay and at 0.7 s a shown one. The other two cases show without that wait.
        GuidePanel* guide = OpenGuide({0}, c.how == 1, 500);
        H().StepSeconds(c.openFor);
        if (c.how == 0) guide->OnClickClose();
        if (c.how == 1) UIKit::ClosePanel(TemplateRes::GUIDE_PANEL);
        if (c.how == 2) {
            // The row is inside the overlay at this point, so its old panel disappears while the
            // row is away; closing must then finish with no place to put it back.
            Engine::Destroy(&host->GetGameObject());
            H().StepFrames(1);
            guide->OnClickClose();
        }
        H().StepFrames(30);
        EXPECT_EQ(Root().GetCurBlockClickCount(), c.how == 2 ? 0 : blockBefore);
        EXPECT_TRUE(endedIds.empty()) << "no way out but the button ends the step";
        if (c.how == 2) {
            EXPECT_EQ(UIKit::GetPanel(TemplateRes::GUIDE_PANEL), nullptr);
        } else {
            ASSERT_NE(Row(0), nullptr);
        }
    }
}

// A new player, as the garage drives the tutorial: the first dialogue ends,
// the player taps what the hand points at, wins the first level, and comes
// back to the garage.
TEST_F(GuidePanelTest, ANewPlayersTutorialRunsThroughTapsOnTheGarageButtons) {
    UIKit::ClosePanel(TemplateRes::TRUCK_REFIT_PANEL);
    H().StepFrames(30);
    GuideManager::Instance()->OnDestroy();
    GuideManager::Instance()->Init();
    TruckMainPanel* main = OpenMainPanel();
    ASSERT_NE(main, nullptr);
    // The steps share one panel template, so finding an open guide is not enough; the id tells
    // whether it belongs to the expected step.
    auto guideOn = [&](const char* id) -> GuidePanel* {
        auto* g = UIKit::GetPanel<GuidePanel>(TemplateRes::GUIDE_PANEL);
        return g && g->mGuidePanelData && g->mGuidePanelData->guideId == id ? g : nullptr;
    };
    GuideModel& model = world->Model<GuideModel>();
    EXPECT_TRUE(model.completeGuideMap.empty());

    world->SendEvent(StoryEndEvent{"10001"});
    H().StepSeconds(0.7);
    GuidePanel* g1001 = guideOn("1001");
    ASSERT_NE(g1001, nullptr);
    EXPECT_EQ(g1001->mGuidePanelData->desKey, "guide_001");
    EXPECT_TRUE(g1001->img_guideDesBg->ActiveSelf());
    TapOn(g1001->ctn_allArrow->Find("refitBtn"));
    EXPECT_EQ(main->RefitPanelOpenCount(), 1) << "the button's own action opened the refit panel";
    EXPECT_EQ(model.curGuideId.Value(), "1002");
    ASSERT_NE(main->GetGameObject().Find(TruckMainPanel::kRefitButtonPath), nullptr) << "the button went back";

    // The row timer, then the panel's own 300 ms delay, then some slack; the row has to be in the
    // overlay before it can be tapped there.
    H().StepSeconds(0.25 + 0.3 + 0.2);
    GuidePanel* g1002 = guideOn("1002");
    ASSERT_NE(g1002, nullptr);
    TapOn(g1002->ctn_allArrow->Find("row_0/btn_refit"));
    EXPECT_EQ(model.curGuideId.Value(), "1003");
    H().StepSeconds(0.5);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::GUIDE_PANEL), nullptr) << "1003 waits for the garage entry";

    UIKit::ClosePanel(TemplateRes::TRUCK_REFIT_PANEL);
    H().StepSeconds(0.5);
    // The vehicle view ends the bought step's presentation: the hall shows again.
    world->SendEvent(TruckRefitAniEffectEndEvent{1, 1, 0});
    world->SendEvent(TruckEnterEvent{});
    H().StepSeconds(0.7);
    GuidePanel* g1003 = guideOn("1003");
    ASSERT_NE(g1003, nullptr);
    // The play button starts a level; here only the tutorial's side of it counts.
    ScaleAniBtn* play = g1003->ctn_allArrow->Find("btn_play")->GetComponent<ScaleAniBtn>();
    ASSERT_NE(play, nullptr);
    TapOn(&play->GetGameObject());
    EXPECT_EQ(model.curGuideId.Value(), "");

    // Stands for the number moving on after level 1 is won. The step made pending by the victory
    // event depends on this number, so it is set first.
    world->Model<LevelModel>().SetLevelNum(2);
    world->SendEvent(ScrewNutGameVictoryEvent{});
    EXPECT_EQ(model.curGuideId.Value(), "1004");
    // The tap on Play may have closed the main panel, and 1004 needs that panel before it can open
    // the refit panel.
    if (!UIKit::GetPanel(TemplateRes::TRUCK_MAIN_PANEL)) main = OpenMainPanel();
    H().StepSeconds(0.5);
    world->SendEvent(TruckEnterEvent{});
    H().StepSeconds(0.25 + 0.5 + 0.3);
    GuidePanel* g1004 = guideOn("1004");
    ASSERT_NE(g1004, nullptr);
    TapOn(g1004->ctn_allArrow->Find("row_0/btn_refit"));
    EXPECT_EQ(model.curGuideId.Value(), "");

    world->Model<LevelModel>().SetLevelNum(3);
    world->SendEvent(ScrewNutGameVictoryEvent{});
    EXPECT_EQ(model.curGuideId.Value(), "") << "the second win does not bring 1004 back";
    // Parsed before comparing, so key order and spacing in the stored text do not matter. The four
    // ids are the steps ended by the four taps above.
    const std::string stored = Engine::Prefs().GetString(GuideModel::COMPLETE_GUIDE_MAP);
    EXPECT_EQ(nlohmann::json::parse(stored), nlohmann::json({{"1001", true}, {"1002", true}, {"1003", true}, {"1004", true}}));
}

}  // namespace

// The hand at Play follows the tutorial: it shows at level 1 once step "1003"
// is done, and nowhere else.
TEST_F(GuidePanelTest, TheWeakGuideAtPlayShowsAtLevelOneOnceItsStepIsDone) {
    UIKit::ClosePanel(TemplateRes::TRUCK_REFIT_PANEL);
    H().StepFrames(30);
    // The hall services are set on the class, not on one panel, so the earlier set is kept here
    // and put back at the end for tests that follow.
    const TruckHallServices saved = TruckMainPanel::HallServices();
    TruckHallServices services;
    InstallGuideHallServices(services);
    TruckMainPanel::SetHallServices(services);
    world->SendCommand(InitLevelCommand());  // the built-in level file: the level number counts
    // The hand needs both conditions: level 1 with 1003 done shows it, while level 2 with 1003
    // done, or level 1 with just 1001 done, does not.
    struct Case {
        int level;
        const char* doneStep;  // nullptr: no step done
        bool handShows;
    } cases[] = {
        {1, "1003", true},
        {1, nullptr, false},
        {1, "1001", false},
        {2, "1003", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", done " << (c.doneStep ? c.doneStep : "-"));
        GuideModel& model = world->Model<GuideModel>();
        model.completeGuideMap.clear();
        if (c.doneStep) model.completeGuideMap[c.doneStep] = true;
        world->Model<LevelModel>().SetLevelNum(c.level);
        // The panel is opened after the models are set and closed at the end of the pass, so no
        // case works with a hall opened for the one before.
        TruckMainPanel* main = OpenMainPanel();
        ASSERT_NE(main, nullptr);
        main->CheckAndShowWeakGuide();
        auto* hand = UIKit::GetPanel<CommonGuideHandPanel>(TemplateRes::COMMON_GUIDE_HAND_PANEL);
        EXPECT_EQ(hand != nullptr, c.handShows);
        if (hand && hand->GuideHand) {
            const glm::vec3 play = main->LevelBtn()->GetGameObject().GetTransform().Position();
            const glm::vec3 at = hand->GuideHand->GetTransform().Position();
            EXPECT_NEAR(at.x, play.x, 0.01f);
            EXPECT_NEAR(at.y, play.y, 0.01f);
        }
        UIKit::ClosePanel(TemplateRes::TRUCK_MAIN_PANEL);
        H().StepFrames(30);
        // A hand left over here would make a following case that expects none fail for the wrong
        // reason.
        EXPECT_EQ(UIKit::GetPanel(TemplateRes::COMMON_GUIDE_HAND_PANEL), nullptr) << "the hand leaves with the hall";
    }
    TruckMainPanel::SetHallServices(saved);
}
