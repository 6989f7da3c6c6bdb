// The panel manager against packed templates: reuse of an open panel, which
// instance close-by-name and GetPanel take, panels destroyed behind the
// manager's back, the back stack, closes with and without effect (template
// reference and loader returned exactly once), templates that cannot be had,
// and greying a view and putting its look back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/panel_open_effect.h"
#include "ui/ui_kit_table.h"

namespace {

using namespace UIKitTesting;
using Engine::GameObject;

// Cases open panels through the fixture's Open or through UIKit, close, hide or back out of them
// by name, and then compare several records of the same event: the panel's own counters, what
// GetPanel finds, the template reference count and the logged lines. A panel leaves the table as
// soon as it is closed, while its object goes later, with a stepped frame or at the end of its
// close effect. That is why a case takes an Engine::Handle before closing and asks the handle, not
// the raw pointer, whether the panel still lives. Pools outlast a single open, so their counts are
// compared with a value read just before the step under test.
class UIKitTest : public UIKitFixture {};

// Only the open count and the data passed along move on the second open: opens goes from 1 to 2
// and lastOpenValue from 1 to 7. Init does not run again, and UIData goes on returning the record
// with value 1.
TEST_F(UIKitTest, OpeningAnOpenPanelReusesItKeepsItsPlaceAndPassesNewDataOnlyToOnOpen) {
    RecordingPanel* a = Open(kPanelA, 1);
    ASSERT_NE(a, nullptr);
    RecordingPanel* b = Open(kPanelB, 2);
    ASSERT_NE(b, nullptr);
    // Read while B already lies in the same layer, so a reuse that brought A to the front would
    // change the index.
    const int placeOfA = a->GetGameObject().SiblingIndex();

    // Layer and action differ from what the panel was created with; if a reuse applied them, the
    // parent and OpenAction checks below would fail.
    RecordingPanel* again = Open(kPanelA, 7, UILevel::AlwayTop, PanelOpenAction::Nothing);
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->inits, 1);
    EXPECT_EQ(a->opens, 2);
    EXPECT_EQ(a->lastOpenValue, 7);
    EXPECT_EQ(dynamic_cast<TestData*>(a->UIData().get())->value, 1) << "the record of creation stays";
    EXPECT_EQ(a->GetGameObject().Parent(), Root().LevelContainer(UILevel::Panel)) << "the layer of creation stays";
    EXPECT_EQ(a->GetGameObject().SiblingIndex(), placeOfA);
    EXPECT_EQ(a->OpenAction, PanelOpenAction::Scale);
    // The open effect replays from transparent.
    EXPECT_FLOAT_EQ(a->GetGameObject().GetComponent<Engine::CanvasGroup>()->alpha, 0.0f);
    EXPECT_EQ(a->State(), PanelState::Show);
    EXPECT_EQ(a->GetGameObject().Name(), kPanelA);
}

// Two panels are open but the count is 1, because A sits in AlwayTop. Hiding B changes its state
// and nothing else that is counted or looked up.
TEST_F(UIKitTest, PanelsLandInTheirLayerStretchedAndCountOnlyInThePanelLayer) {
    RecordingPanel* top = Open(kPanelA, 0, UILevel::AlwayTop);
    RecordingPanel* mid = Open(kPanelB, 0, UILevel::Panel);
    ASSERT_TRUE(top && mid);
    GameObject* topLayer = Root().LevelContainer(UILevel::AlwayTop);
    GameObject* panelLayer = Root().LevelContainer(UILevel::Panel);
    EXPECT_EQ(top->GetGameObject().Parent(), topLayer);
    EXPECT_GT(topLayer->SiblingIndex(), panelLayer->SiblingIndex()) << "AlwayTop draws over Panel";
    // Anchors at the parent's two corners and no size of its own make the panel follow the layer's
    // size on any screen.
    auto* rect = mid->GetGameObject().GetRectTransform();
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.0f));
    EXPECT_EQ(rect->AnchorMax(), glm::vec2(1.0f));
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(0.0f));
    EXPECT_EQ(UIKit::GetPanelCount(), 1);
    UIKit::HidePanel(kPanelB);
    EXPECT_EQ(UIKit::GetPanelCount(), 1) << "hidden panels still count";
    EXPECT_EQ(mid->State(), PanelState::Hide);
    EXPECT_EQ(UIKit::GetPanel(kPanelB), mid) << "a hidden panel stays registered";
}

TEST_F(UIKitTest, CloseByNameTakesTheNewestInstanceAndGetPanelTheOldest) {
    PanelSearchKeys keys;
    keys.SceneObjName = kPanelA;
    keys.AssetBundleName = "common.ab";
    // Multiple is what lets one name be open twice. A reuse would return the first panel again and
    // stop the test at the assert below.
    keys.OpenType = PanelOpenType::Multiple;
    UIPanel* first = UIManager::Instance()->OpenUI(keys);
    UIPanel* second = UIManager::Instance()->OpenUI(keys);
    ASSERT_TRUE(first && second && first != second);
    EXPECT_EQ(UIKit::GetPanel(kPanelA), first);

    // Taken before the close, since `second` must not be dereferenced once its object is gone.
    Engine::Handle<UIPanel> secondHandle(second);
    // With these flags the panel is destroyed and not kept for a way back; compare the closes with
    // the first two flags set further down, which put it on the back stack.
    UIKit::ClosePanel(kPanelA, false, false, false);
    H().StepFrames(1);
    EXPECT_FALSE(secondHandle.IsAlive());
    EXPECT_EQ(UIKit::GetPanel(kPanelA), first);
}

// The search and info records come from their pools and go back to them
// with their fresh values; an info record still held by the back stack stays
// out until the stack lets it go.
TEST_F(UIKitTest, SearchAndInfoRecordsAreReusedFromTheirPools) {
    auto* searches = Tavol::Framework::SafeObjectPool<PanelSearchKeys>::Instance();
    auto* infos = Tavol::Framework::SafeObjectPool<PanelInfo>::Instance();
    RecordingPanel* a = Open(kPanelA, 3, UILevel::PopUI);
    ASSERT_NE(a, nullptr);
    // A lower bound and not an exact number, because the pool is a shared instance and may hold
    // records of earlier opens.
    ASSERT_GE(searches->CurCount(), 1);
    {
        // The open above asked for PopUI, yet a search record taken now reads Panel again. Info
        // records behave differently: the one taken further down has lost its name and data but
        // still carries PopUI.
        PanelSearchKeys::Ptr fresh = PanelSearchKeys::Allocate();
        EXPECT_EQ(fresh->SceneObjName, "");
        EXPECT_EQ(fresh->Level, UILevel::Panel);
        EXPECT_EQ(fresh->UIData, nullptr);
        EXPECT_EQ(fresh->OpenAction, PanelOpenAction::Scale);
    }
    // A weak pointer watches the record without holding it; a shared one would keep it out of the
    // pool and expired() could not become true.
    std::weak_ptr<PanelInfo> info = a->Info();
    // Counted while the panel still holds its record, so the return shows as exactly one more. It
    // comes during ClosePanel itself, before a frame is stepped.
    const int cachedInfos = infos->CurCount();
    UIKit::ClosePanel(kPanelA, false, false, false);
    EXPECT_TRUE(info.expired());
    EXPECT_EQ(infos->CurCount(), cachedInfos + 1);
    {
        PanelInfo::Ptr reused = PanelInfo::Allocate();
        EXPECT_EQ(reused->SceneObjName, "") << "cleared on its way back";
        EXPECT_EQ(reused->UIData, nullptr);
        EXPECT_EQ(reused->Level, UILevel::PopUI) << "the level stays as it was";
    }

    RecordingPanel* b = Open(kPanelB);
    ASSERT_NE(b, nullptr);
    std::weak_ptr<PanelInfo> stacked = b->Info();
    UIKit::ClosePanel(kPanelB, true, true, false);
    EXPECT_FALSE(stacked.expired()) << "the back stack keeps it";
    // Here a frame is stepped before the record is expected back, unlike after the plain close
    // above.
    UIKit::ClearUIPanelStack();
    H().StepFrames(1);
    EXPECT_TRUE(stacked.expired());
}

// The name index keeps keys in the order they came and items in the order
// added; lists come from the list pool, Dispose hands them back.
TEST(UIKitTableIndexTest, ItemsByKeyInOrderAndListsThroughThePool) {
    using Index = Tavol::Framework::UIKitTableIndex<std::string, std::string>;
    // The key is the first letter, so the four items fall under "b" and "a". "b" comes first
    // because "b1" was added first; a sorted map would give "a".
    Index index([](const std::string& item) { return item.substr(0, 1); });
    for (const char* item : {"b1", "a1", "b2", "a2"}) index.Add(item);
    ASSERT_EQ(index.Dictionary().size(), 2u);
    EXPECT_EQ(index.Dictionary()[0].first, "b");
    EXPECT_EQ(index.Get("b"), (std::vector<std::string>{"b1", "b2"}));
    // Reading an unknown key yields an empty list, while removing an item whose key is unknown
    // throws, as "z1" does below.
    EXPECT_TRUE(index.Get("z").empty());
    index.Remove("b1");
    index.Remove("b2");
    EXPECT_TRUE(index.Contains("b")) << "an emptied list stays";
    EXPECT_THROW(index.Remove("z1"), std::out_of_range);

    // Both lists go back, the emptied one of "b" as well as that of "a", hence the 2 below.
    const size_t pooled = Tavol::Framework::ListPool<std::string>::CachedCount();
    index.Dispose();
    EXPECT_EQ(Tavol::Framework::ListPool<std::string>::CachedCount(), pooled + 2);
    EXPECT_TRUE(index.Dictionary().empty());
    // Dispose leaves the index usable: it takes items again and can be cleared like a new one.
    index.Add("c1");
    index.Clear();
    EXPECT_TRUE(index.Dictionary().empty());
}

TEST_F(UIKitTest, AnAnimatedCloseDestroysOnceAndGivesBackTheTemplateAndLoaderOnce) {
    // Casting to a reference throws std::bad_cast if another kind of pool is configured, so the
    // counts below cannot be read from the wrong object.
    auto& pool = dynamic_cast<AbstractPanelLoaderPool&>(UIKit::Config().PanelLoaderPool());
    RecordingPanel* a = Open(kPanelA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TemplateRefs(kPanelA), 1);
    // Read while the panel still has its loader in use; the return then shows as one more free
    // loader.
    const size_t freeLoaders = pool.FreeCount();
    Engine::Handle<RecordingPanel> handle(a);

    // The first call takes the panel out of the table and runs its close step; the second finds it
    // closing and adds neither a report nor another close.
    a->CloseSelf(true);
    a->CloseSelf(true);  // pressed twice during the animation
    EXPECT_EQ(LinesContaining("OnReportEvent: ClosePanel name " + kPanelA), 1);
    EXPECT_EQ(UIKit::GetPanel(kPanelA), nullptr) << "out of the table while the effect runs";
    EXPECT_EQ(a->closes, 1);

    // 0.2 s into an effect of 0.3 s the object and its template reference are still there. The
    // next 0.2 s bring the total to 0.4 s, past the end.
    H().StepSeconds(0.2);
    ASSERT_TRUE(handle.IsAlive()) << "the close effect is still running";
    EXPECT_EQ(TemplateRefs(kPanelA), 1);

    // The scale close signals twice (group fade and graphics fade, both 0.3 s).
    H().StepSeconds(0.2);
    // By now both signals have come, yet the reference fell from 1 to 0 and the free loaders grew
    // by one, so the second signal gave nothing back again.
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(TemplateRefs(kPanelA), 0);
    EXPECT_EQ(pool.FreeCount(), freeLoaders + 1);
    EXPECT_EQ(RecordingPanel::Cleared(), 1);
}

TEST_F(UIKitTest, APanelDestroyedByItsSceneIsGoneFromTheTableAndGivesBackItsTemplate) {
    RecordingPanel* a = Open(kPanelA);
    ASSERT_NE(a, nullptr);
    // This goes round the manager: with no ClosePanel call, the table entry and the template
    // reference have to be settled by the object's own destruction.
    Engine::Destroy(&a->GetGameObject());
    H().StepFrames(1);
    EXPECT_EQ(UIKit::GetPanel(kPanelA), nullptr);
    EXPECT_EQ(TemplateRefs(kPanelA), 0);
    UIKit::ClosePanel(kPanelA, false, true, false);  // nothing left to close: no crash
    RecordingPanel* fresh = Open(kPanelA);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->inits, 1);
    EXPECT_EQ(UIKit::GetPanel(kPanelA), fresh);
}

TEST_F(UIKitTest, BackWithAnEmptyStackOnlyDestroysTheNamedPanelAtOnceWithoutAReport) {
    RecordingPanel* a = Open(kPanelA);
    ASSERT_NE(a, nullptr);
    Engine::Handle<RecordingPanel> handle(a);
    // With no record to return to, Back amounts to a close without animation: the table entry goes
    // at once, the object with the next frame, where a scale close would need 0.3 s.
    UIKit::Back(kPanelA);
    EXPECT_EQ(UIKit::GetPanel(kPanelA), nullptr);
    EXPECT_EQ(LinesContaining("OnReportEvent: ClosePanel"), 0);
    H().StepFrames(1);
    EXPECT_FALSE(handle.IsAlive()) << "no close effect to wait for";
    EXPECT_EQ(UIKit::Stack().GetCount(), 0u);
}

TEST_F(UIKitTest, BackWithARecordReopensAFreshInstanceWithItsDataAndLayerAndDropsTheHiddenOne) {
    RecordingPanel* a = Open(kPanelA, 5, UILevel::PopUI);
    ASSERT_NE(a, nullptr);
    Engine::Handle<RecordingPanel> hidden(a);
    // The first two flags together send the panel to the back stack: it leaves the table and has
    // its close step run, but the object is only switched off, so `a` can still be read below.
    UIKit::ClosePanel(kPanelA, true, true, false);
    EXPECT_EQ(UIKit::GetPanel(kPanelA), nullptr);
    EXPECT_EQ(a->State(), PanelState::Hide);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->closes, 1);
    EXPECT_EQ(UIKit::Stack().GetCount(), 1u);

    ASSERT_NE(Open(kPanelB), nullptr);
    // Back closes B and takes A's record off the stack. A new A is built from it, with value 5 and
    // in PopUI, and the old hidden object is dropped.
    UIKit::Back(kPanelB);
    auto* reopened = dynamic_cast<RecordingPanel*>(UIKit::GetPanel(kPanelA));
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened, a);
    EXPECT_EQ(reopened->lastOpenValue, 5);
    EXPECT_EQ(reopened->GetGameObject().Parent(), Root().LevelContainer(UILevel::PopUI));
    EXPECT_EQ(UIKit::Stack().GetCount(), 0u);
    H().StepFrames(1);
    EXPECT_FALSE(hidden.IsAlive()) << "the hidden instance goes with its record";
    EXPECT_EQ(UIKit::GetPanel(kPanelB), nullptr);
    EXPECT_EQ(TemplateRefs(kPanelA), 1) << "only the fresh instance holds the template";
}

TEST_F(UIKitTest, ClearingOrPoppingTheStackDestroysHiddenPanelsAndAnEmptyPopIsALoggedNoOp) {
    RecordingPanel* a = Open(kPanelA);
    RecordingPanel* b = Open(kPanelB);
    Engine::Handle<RecordingPanel> ha(a), hb(b);
    UIKit::ClosePanel(kPanelA, true, true, false);
    UIKit::ClosePanel(kPanelB, true, true, false);
    // Last in, first out: B was pushed after A, so B goes and A waits for the clear.
    UIKit::PopUIPanelStack();
    H().StepFrames(1);
    EXPECT_FALSE(hb.IsAlive());
    EXPECT_TRUE(ha.IsAlive());
    EXPECT_EQ(UIKit::GetPanel(kPanelB), nullptr) << "a plain pop re-opens nothing";
    UIKit::ClearUIPanelStack();
    H().StepFrames(1);
    EXPECT_FALSE(ha.IsAlive());
    EXPECT_EQ(TemplateRefs(kPanelA) + TemplateRefs(kPanelB), 0);

    UIKit::PopUIPanelStack();
    EXPECT_EQ(LinesContaining("pop of an empty back stack"), 1);
}

TEST_F(UIKitTest, TemplatesThatCannotBeHadGiveNoPanelAndALogLine) {
    struct Case {
        std::string path;
        std::string logged;
    };
    // The two cases fail at different points: one template cannot be found and the log names its
    // path, the other is found but holds no panel.
    for (const Case& c : {Case{kMissing, kMissing}, Case{kNotAPanel, "carries no panel"}}) {
        SCOPED_TRACE(c.path);
        mLines.clear();
        // Compared again after a frame, so an object built from the panel-less template and left
        // in the layer would show up.
        const size_t before = Root().LevelContainer(UILevel::Panel)->ChildCount();
        UIPanel* panel = nullptr;
        EXPECT_NO_THROW(panel = UIKit::OpenPanel(c.path));
        EXPECT_EQ(panel, nullptr);
        EXPECT_EQ(UIKit::GetPanel(c.path), nullptr);
        EXPECT_GE(LinesContaining(c.logged), 1);
        EXPECT_EQ(LinesContaining("OnReportEvent: OpenPanel name " + c.path), 1) << "the report goes first";
        H().StepFrames(1);
        EXPECT_EQ(Root().LevelContainer(UILevel::Panel)->ChildCount(), before);
        EXPECT_EQ(TemplateRefs(c.path), 0);
    }
}

TEST_F(UIKitTest, CloseAllWalksACopySoPanelsClosingOrOpeningOthersInOnCloseAreSafe) {
    RecordingPanel* a = Open(kPanelA);
    RecordingPanel* b = Open(kPanelB);
    ASSERT_TRUE(a && b);
    // A's close takes B out while B's turn is still ahead, and B's close adds a panel. A walk over
    // the live table would have entries removed and added under it.
    a->onCloseHook = [] { UIKit::ClosePanel(kPanelB, false, false, false); };
    b->onCloseHook = [] { UIKit::OpenPanel(kShopLike); };
    Engine::Handle<RecordingPanel> ha(a), hb(b);
    UIKit::CloseAllPanel();
    EXPECT_EQ(b->closes, 1) << "closed once, by A";
    EXPECT_EQ(UIKit::GetPanel(kPanelA), nullptr);
    UIPanel* opened = UIKit::GetPanel(kShopLike);
    ASSERT_NE(opened, nullptr) << "a panel opened on the way out stays registered";
    // Longer than the 0.3 s close effect, so both closed panels are gone; the newly opened one was
    // not in the copy and stays.
    H().StepSeconds(0.5);
    EXPECT_FALSE(ha.IsAlive());
    EXPECT_FALSE(hb.IsAlive());
    EXPECT_EQ(UIKit::GetPanel(kShopLike), opened);
}

TEST_F(UIKitTest, AsyncOpenFinishesAfterTheTemplateArrivesAndAtOnceWhenOpen) {
    // Ties resource loading to the frame loop, so the frames stepped below are what lets the
    // template arrive.
    Engine::Subscription loaders = ResourcesLoad::AttachToFrameLoop(H().App());
    bool finished = false;
    // A coroutine lambda reads its captures through the lambda object, so `run` has to outlive
    // each routine started from it; a temporary lambda would leave `finished` dangling after the
    // first wait.
    auto run = [&finished]() -> Engine::Routine {
        co_await UIKit::OpenPanelAsync(kPanelA);
        finished = true;
    };
    // Runs up to the first suspension and returns. False right after it shows that the open is
    // really waiting.
    Engine::StartRoutine(run());
    EXPECT_FALSE(finished);
    H().StepFrames(5);
    EXPECT_TRUE(finished);
    ASSERT_NE(UIKit::GetPanel(kPanelA), nullptr);
    EXPECT_EQ(dynamic_cast<RecordingPanel*>(UIKit::GetPanel(kPanelA))->opens, 1);

    finished = false;
    // No frame is stepped this time: the wait is over before StartRoutine returns, and the reuse
    // still counts as a second open.
    Engine::StartRoutine(run());
    EXPECT_TRUE(finished) << "already open: done without waiting";
    EXPECT_EQ(dynamic_cast<RecordingPanel*>(UIKit::GetPanel(kPanelA))->opens, 2);
}

// Greying hands the grey material to the graphics it reaches (the pixels
// are checked in ui_kit_grey_test.cpp); colours are never touched.
TEST_F(UIKitTest, GreyingAViewAndBackSwitchesEachGraphicsMaterial) {
    GameObject* view = GameObject::Create("View");
    auto* own = view->AddComponent<Engine::Image>();
    own->SetColor({1.0f, 0.2f, 0.2f, 0.8f});
    GameObject* child = view->CreateChild("Child");
    auto* childImage = child->AddComponent<Engine::Image>();
    GameObject* grandchild = child->CreateChild("Grand");
    auto* deepImage = grandchild->AddComponent<Engine::Image>();
    auto* deepText = grandchild->CreateChild("Text")->AddComponent<Engine::Text>();
    GameObject* hidden = view->CreateChild("Hidden");
    auto* hiddenImage = hidden->AddComponent<Engine::Image>();
    hidden->SetActive(false);
    const auto& grey = UIKit::uiGreyMat();
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->ShaderName(), "UI/UIGrey");

    // The last argument limits images to the view and its direct children, so own and childImage
    // turn grey and deepImage does not. Texts ignore that limit.
    UIKit::SetUIDrey(view, true, true);
    EXPECT_EQ(own->GetMaterial(), grey);
    EXPECT_EQ(childImage->GetMaterial(), grey);
    EXPECT_EQ(deepImage->GetMaterial(), nullptr) << "onlyChild leaves grandchildren";
    EXPECT_EQ(deepText->GetMaterial(), UIKit::textGrayMat()) << "texts grey wherever they are";
    EXPECT_EQ(hiddenImage->GetMaterial(), nullptr) << "inactive graphics are left alone";
    EXPECT_EQ(own->GetColor(), (Engine::Color{1.0f, 0.2f, 0.2f, 0.8f}));

    UIKit::SetUIDrey(view, true, false);
    EXPECT_EQ(deepImage->GetMaterial(), grey);
    // Putting the look back means a null material, for the text too.
    UIKit::SetUIDrey(view, false, false);
    for (Engine::Graphic* g : std::initializer_list<Engine::Graphic*>{own, childImage, deepImage, deepText})
        EXPECT_EQ(g->GetMaterial(), nullptr);
    UIKit::SetUIDrey(nullptr, true, false);  // nothing to grey
}

}  // namespace
