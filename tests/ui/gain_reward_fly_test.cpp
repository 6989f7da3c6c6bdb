// The reward pop-up's claim with the game's coin fly installed: the coin
// counter it aims at is the one of the first open panel that shows one, the
// request carries the pop-up's coin flight, and the granted pending counts of
// every listed item reach the stored counts by the end of the flight.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/table_mgr.h"
#include "framework/architecture.h"
#include "framework/storage_utility.h"
#include "framework/time_utility.h"
#include "framework/timer.h"
#include "puzzle/flow/fly_prop_item_command.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/inventory_commands.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/common_pop_panel.h"
#include "ui/gain_reward_panel.h"
#include "ui/prop_fly.h"
#include "framework/architecture_locator.h"
#include "tests/support/test_architecture.h"

namespace {

using Tavol::Common::FlyPropItemCommand;
using Tavol::Common::GainRewardPanel;
using Tavol::Common::GainRewardPanelData;
using Tavol::Common::GameDataModel;
using Tavol::Common::GameFunc;
using Tavol::Common::PropFly;
using Tavol::Common::PropFlyEvent;
using Tavol::Common::PropFlyParam;
using Tavol::Common::TemplateRes;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;
namespace fs = std::filesystem;


const std::string kShopCoin = "ctn_shop/top_bar/widget_coin/btn_shop";
const std::string kVictoryCoin = "ctn_top/ctn_widget/widget_coin/btn_shop";
const std::string kGarageCoin = "AnimatedPanel/Content/NormalArea/weight_items/widget_coin/btn_shop";

// A stand-in panel whose coin button (with its landing spot) sits at `path`.
std::string CounterPanel(const std::string& name, const std::string& path) {
    return UIKitTesting::PanelWithChildAt(name, path, "img_coin");
}

// Besides its members, the fixture changes state that outlives a test: the table text source, the
// timers, the architecture locator and the installed coin fly. TearDown has to undo what SetUp
// adds there.
class GainRewardFlyTest : public UIKitTesting::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        Tavol::Common::RegisterCommonPopupTypes();
        for (const std::string* path : {&TemplateRes::GAIN_REWARD_PANEL, &TemplateRes::FLY_PROP_ITEM,
                                        &TemplateRes::FX_DESTINATION})
            Source(*path, UIKitTesting::ReadSource("assets/" + *path));
        Source(TemplateRes::SHOP_PANEL, CounterPanel("Shop", kShopCoin));
        Source(TemplateRes::GAME_VICTORY_PANEL, CounterPanel("Victory", kVictoryCoin));
        Source(TemplateRes::TRUCK_MAIN_PANEL, CounterPanel("Garage", kGarageCoin));
        // This child sits at a path that is none of the counter paths, which gives an open panel
        // without a counter.
        Source(TemplateRes::WIN_STREAK_PANEL, CounterPanel("WinStreak", "nothing"));
        auto report = Tavol::Framework::AssetBundles::PackAssetFolders(mRoot / "src", BuiltinBundles(),
                                                                        BundleTest::kKey);
        // A failed pack ends SetUp at this point. The test body is then skipped but TearDown still
        // runs, which is why it checks mFlights and mFlyHost before using them.
        ASSERT_TRUE(report.ok) << report.error;
        Tavol::Framework::ResourcesLoad::Instance().Init("Android");
        // Prop icons come from the design tables as they stand in the source tree.
        Tavol::Common::TableTextSource tables;
        // Turns a bare table name into a path in the source tree: "x" is read from
        // assets/resources/luban_export/x.json.
        tables.builtin = [](const std::string& file) {
            return UIKitTesting::ReadSource("assets/resources/luban_export/" + file + ".json");
        };
        Tavol::Common::TableMgr::SetTextSource(std::move(tables));

        // Written before the model is created below. The claim test reads its starting counts at
        // run time and checks differences, so it does not rest on these figures.
        Engine::Prefs().SetString("GameDataModel.propDic", R"({"1001":{"Value":100},"1004":{"Value":2}})");
        Engine::Prefs().SetString("GameDataModel.propCatchDic", R"({})");
        Tavol::Framework::Timer::RemoveAll();
        mArch = std::make_unique<Tavol::Testing::TestArchitecture>(
            [](Tavol::Testing::TestArchitecture& a) { a.RegisterModel(std::make_shared<GameDataModel>()); });
        mArch->Start();
        // The locator and the coin fly get a raw pointer while mArch keeps ownership, so both must
        // let go of it before mArch is reset.
        Tavol::Framework::ArchitectureLocator::Set(mArch.get());
        // Stores a copy of the parameters, so a test can look at a flight after the event is over.
        // The lambda holds this fixture's address and must be unregistered before the fixture goes
        // away.
        mFlights = mArch->RegisterEvent<PropFlyEvent>([this](const PropFlyEvent& e) { mSeen.push_back(e.Param); });
        Tavol::Common::InstallGainRewardFly(mArch.get());

        Engine::GameObject* layer = Root().LevelContainer(UILevel::Tip);
        mFlyHost = Engine::GameObject::Create("PropFly", layer);
        auto* fly = mFlyHost->AddComponent<PropFly>();
        fly->AnimationUnder = Engine::GameObject::Create("AnimationUnder", mFlyHost);
        fly->AnimationOn = Engine::GameObject::Create("AnimationOn", mFlyHost);
        H().StepFrames(1);
    }
    // The order matters: the coin fly and the event subscription go first, then the host object
    // with a frame to finish its destruction, then the locator, and only then the architecture
    // they relied on. The base fixture is torn down last.
    void TearDown() override {
        Tavol::Common::InstallGainRewardFly(nullptr);
        if (mFlights) mFlights.UnRegister();
        if (mFlyHost) Engine::Destroy(mFlyHost);
        H().StepFrames(1);
        Tavol::Framework::ArchitectureLocator::Reset();
        mArch.reset();
        Tavol::Framework::Timer::RemoveAll();
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        UIKitFixture::TearDown();
    }
    bool WithDoor() const override { return false; }

    // Opens a panel and returns the object at the child path, or null when the path is empty.
    // ADD_FAILURE stands in for ASSERT, which cannot be used in a function that returns a value,
    // so callers have to cope with a null result.
    static Engine::GameObject* OpenCounter(const std::string& panel, const std::string& child) {
        Tavol::Framework::UIPanel* p = UIKit::OpenPanel(panel, UILevel::Panel, Tavol::Framework::PanelOpenAction::Normal);
        if (!p) {
            ADD_FAILURE() << "cannot open " << panel;
            return nullptr;
        }
        return child.empty() ? nullptr : p->GetGameObject().Find(child);
    }
    // The cast gives null when the panel did not open or is of another type, so callers assert on
    // the result first.
    static GainRewardPanel* OpenReward(std::vector<std::pair<int, int>> items, bool flyCoins) {
        return dynamic_cast<GainRewardPanel*>(UIKit::OpenPanel(
            TemplateRes::GAIN_REWARD_PANEL, UILevel::PopUI, Tavol::Framework::PanelOpenAction::Fade, "common.ab",
            std::make_shared<GainRewardPanelData>(false, std::move(items), flyCoins)));
    }
    GameDataModel& Data() { return *mArch->GetModel<GameDataModel>(); }

    std::unique_ptr<Tavol::Testing::TestArchitecture> mArch;
    Tavol::Framework::UnRegisterHandle mFlights;
    // Grows with every flight within a test; a test that runs several cases clears it between
    // them.
    std::vector<PropFlyParam> mSeen;
    Engine::GameObject* mFlyHost = nullptr;
};

TEST_F(GainRewardFlyTest, CoinCounterComesFromTheFirstOpenPanelThatShowsOne) {
    struct Case {
        const char* name;
        // Panels are told apart by the address of their name, not by its text. The references
        // below must therefore stay bound to the TemplateRes strings; local copies would no longer
        // match.
        std::vector<const std::string*> open;
        const std::string* winner;  // whose counter; null for none
    };
    const std::string& shop = TemplateRes::SHOP_PANEL;
    const std::string& victory = TemplateRes::GAME_VICTORY_PANEL;
    const std::string& garage = TemplateRes::TRUCK_MAIN_PANEL;
    const std::string& streak = TemplateRes::WIN_STREAK_PANEL;
    // The win streak has no counter of its own, yet with it open the garage's counter is not
    // offered and the result is null. It does not hold back the victory panel.
    const Case cases[] = {
        {"nothing open", {}, nullptr},
        {"garage alone", {&garage}, &garage},
        {"garage under the win streak", {&garage, &streak}, nullptr},
        {"victory before garage", {&garage, &victory}, &victory},
        {"victory despite the win streak", {&garage, &streak, &victory}, &victory},
        {"shop before everything", {&garage, &victory, &shop}, &shop},
    };
    for (const Case& c : cases) {
        // Panels left from the previous case would still count as open, so they are closed and
        // given a frame to go.
        UIKit::CloseAllPanel();
        H().StepFrames(1);
        Engine::GameObject* expected = nullptr;
        for (const std::string* p : c.open) {
            // The win streak falls through to an empty path, which makes OpenCounter open the
            // panel without searching it.
            const std::string child = p == &shop ? kShopCoin : p == &victory ? kVictoryCoin : p == &garage ? kGarageCoin : "";
            Engine::GameObject* button = OpenCounter(*p, child);
            if (p == c.winner) expected = button;
        }
        // If the winner's button were not found, a null expectation could match a null result and
        // the case would pass for nothing.
        if (c.winner) ASSERT_NE(expected, nullptr) << c.name;
        EXPECT_EQ(GameFunc::Instance().FindWidgetCoin(), expected) << c.name;
    }
    // A shop without its counter gives way to the next panel, with a warning.
    UIKit::CloseAllPanel();
    H().StepFrames(1);
    Engine::GameObject* garageButton = OpenCounter(garage, kGarageCoin);
    // The shop stays open but the lookup by path now fails, so the search has to go on to the
    // garage.
    OpenCounter(shop, kShopCoin)->SetName("renamed");
    // Earlier searches may have logged the same warning, so only the difference is checked:
    // exactly one more.
    const int warnings = LinesContaining("no coin counter");
    EXPECT_EQ(GameFunc::Instance().FindWidgetCoin(), garageButton);
    EXPECT_EQ(LinesContaining("no coin counter"), warnings + 1);
}

TEST_F(GainRewardFlyTest, ClaimFliesFiveCoinsToTheCounterAndGrantsEveryItem) {
    Engine::GameObject* button = OpenCounter(TemplateRes::TRUCK_MAIN_PANEL, kGarageCoin);
    ASSERT_NE(button, nullptr);
    Engine::GameObject* spot = button->Find("img_coin");
    // A position unlike the origin shows that the flight's end is really read from img_coin, while
    // the target object is the button around it.
    spot->GetTransform().SetPosition({250.0f, 1100.0f, 0.0f});
    const std::vector<std::pair<int, int>> items{{1001, 120}, {1004, 3}};
    // Grants the items as pending before the pop-up opens. The stored counts are read after this
    // command, so an amount stored too early would make the final sums fail.
    mArch->SendCommand(Tavol::Common::IncreaseCachePropCountCommand(
        {{1001, 120}, {1004, 3}}, Tavol::Common::PropProduceType::GameVictoryNormal));
    const int coins = Data().GetStoredPropCount(1001), hammers = Data().GetStoredPropCount(1004);

    GainRewardPanel* panel = OpenReward(items, true);
    ASSERT_NE(panel, nullptr);
    // Gives the pop-up time to fade in, and shows that opening alone starts no flight.
    H().StepSeconds(0.5);
    ASSERT_TRUE(mSeen.empty());
    // No frame is stepped before the next check, so the flight event has to be sent within this
    // call.
    panel->OnCloseClick();

    ASSERT_EQ(mSeen.size(), 1u);
    const PropFlyParam& p = mSeen[0];
    EXPECT_EQ(p.propId, 1001);
    // The number of coins in the air is not the amount granted: five coins carry 120.
    EXPECT_EQ(p.FlyNum, 5);
    EXPECT_EQ(p.Start, glm::vec3(0.0f));
    EXPECT_EQ(p.End, glm::vec3(250.0f, 1100.0f, 0.0f)) << "lands on the counter's coin";
    EXPECT_EQ(p.endObjTrans.Get(), button);
    ASSERT_NE(p.Obj.Get(), nullptr);
    EXPECT_EQ(p.Obj->Parent(), &panel->GetGameObject()) << "the icon template is made under the pop-up";
    EXPECT_TRUE(p.IsHaveRandomPos);
    EXPECT_EQ(p.RandomRange, 10);
    EXPECT_EQ(p.Pos1, glm::vec3(0.0f));
    EXPECT_EQ(p.Pos2, glm::vec3(0.0f));
    EXPECT_EQ(p.StartAudioName, "common/sound/reward_collect.mp3");
    EXPECT_EQ(p.EndAudioName, "common/sound/coin_arrive_target_pos.mp3");
    EXPECT_FALSE(p.IsVibrate);
    EXPECT_TRUE(p.IsUseBezier);
    EXPECT_FLOAT_EQ(p.StartScale, 1.0f);
    EXPECT_FLOAT_EQ(p.EndScale, 0.4f);
    EXPECT_TRUE(static_cast<bool>(p.FirstPropToTargetCallback)) << "the counter counts up";
    // The block is a count, so the claim's single block must be released exactly once for the 0
    // expected at the end.
    EXPECT_EQ(Root().GetCurBlockClickCount(), 1) << "clicks wait for the flight";

    EXPECT_EQ(Data().GetStoredPropCount(1001), coins) << "nothing lands before the pop";
    // Long enough for the last coin to land. A stored coin count of 100 would then read 220, and 2
    // of item 1004 would read 5.
    H().StepSeconds(2.2);
    EXPECT_EQ(Data().GetStoredPropCount(1001), coins + 120);
    EXPECT_EQ(Data().GetStoredPropCount(1004), hammers + 3) << "the other items are flushed with the last coin";
    EXPECT_EQ(Root().GetCurBlockClickCount(), 0);
}

TEST_F(GainRewardFlyTest, ClaimWithoutCoinsOrWithoutAskingFliesNothingAndNoCounterLandsAtTheStart) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> items;
        bool flyCoins;
        size_t flights;
    };
    // The first case lists the coins second, so the claim must search the whole list for 1001 and
    // not just look at its head. The last case asks for a flight but has no coins to fly.
    const Case cases[] = {
        {"coins, asked", {{1004, 1}, {1001, 50}}, true, 1},
        {"coins, not asked", {{1001, 50}}, false, 0},
        {"no coins", {{1004, 1}, {1006, 2}}, true, 0},
    };
    for (const Case& c : cases) {
        mSeen.clear();
        GainRewardPanel* panel = OpenReward(c.items, c.flyCoins);
        ASSERT_NE(panel, nullptr) << c.name;
        H().StepSeconds(0.5);
        panel->OnCloseClick();
        ASSERT_EQ(mSeen.size(), c.flights) << c.name;
        if (!mSeen.empty()) {
            // No counter panel is opened in this test, so the flight has no target object and its
            // end stays at the zero start point.
            EXPECT_EQ(mSeen[0].endObjTrans.Get(), nullptr) << c.name;
            EXPECT_EQ(mSeen[0].End, glm::vec3(0.0f)) << "no counter open: the coins land where they start";
        }
        // Lets a flight finish before the next case opens the same pop-up. The cases without a
        // flight must not leave clicks blocked either.
        H().StepSeconds(2.5);
        EXPECT_EQ(Root().GetCurBlockClickCount(), 0) << c.name;
    }
    // Taken away again, the claim only closes.
    Tavol::Common::InstallGainRewardFly(nullptr);
    mSeen.clear();
    // Coins are listed and the flight is asked for, as in the first case, so only the removed hook
    // can explain that no event arrives.
    GainRewardPanel* panel = OpenReward({{1001, 5}}, true);
    ASSERT_NE(panel, nullptr);
    H().StepSeconds(0.5);
    panel->OnCloseClick();
    EXPECT_TRUE(mSeen.empty());
}

}  // namespace
