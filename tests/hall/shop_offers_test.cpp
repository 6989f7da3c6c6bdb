// The shop, the remove-ads offer, the newbie pack and the weekly treasure from
// their real templates, pressed by taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/scene/rect_transform.h"
#include "hall/newbie_pack.h"
#include "hall/nuts_treasure_panel.h"
#include "hall/remove_ads.h"
#include "hall/shop_panel.h"
#include "liveops/feature_timer_commands.h"
#include "services/web_events.h"
#include "tests/hall/settings_shop_fixture.h"

namespace {

using namespace SettingsShopTesting;

// SetUp writes this level into the player's unlock table, so cases can be given relative to it:
// kRemoveAdUnlock - 1 is level 11, one short of the offer.
constexpr int kRemoveAdUnlock = 12;
// The treasure opens at this very level: TreasurePanelTest stands at 15 and gets its panel, while
// the remove-ads pop-up needs one level more than its own unlock.
constexpr int kTreasureUnlock = 15;

// Today's free-claim counters of the player, held by the test.
struct Claims {
    // Read and written by the shop through the installed callbacks. Tests preset it before the
    // shop opens and read it back afterwards.
    int today = 0;
    // Starts true so that a claim is possible; a granted claim turns it false, a refused one
    // leaves it alone.
    bool unlocked = true;
};

// Stands in for the claim counters and listens for order events, so a test can tap a button and
// then check what was counted and what was ordered. No purchase is delivered here.
class OffersTest : public SettingsShopFixture {
protected:
    void SetUp() override {
        // The base runs first because the lines below use its player and world.
        SettingsShopFixture::SetUp();
        player->tableUnlockLevels[cfg::UnlockType::REMOVE_AD_POP] = kRemoveAdUnlock;
        player->tableUnlockLevels[cfg::UnlockType::NUTS_TREASURE] = kTreasureUnlock;
        // The callbacks hold pointers to this fixture's coin and heart, so they must not outlive
        // it; TearDown replaces them with an empty install.
        FreeClaimCounters::Install([this](FreeClaimFamily family) {
            // Whatever family is not Coin gets the heart counters, so a new family would share
            // them silently.
            Claims* claims = family == FreeClaimFamily::Coin ? &coin : &heart;
            FreeClaimCounters c;
            c.todayCount = [claims] { return claims->today; };
            c.setTodayCount = [claims](int n) { claims->today = n; };
            c.unlocked = [claims] { return claims->unlocked; };
            c.setUnlocked = [claims](bool on) { claims->unlocked = on; };
            return c;
        });
        orders = world->RegisterEvent<WebGetGoogleOrderEvent>(
            [this](const WebGetGoogleOrderEvent& e) { ordered.push_back(e.productid); });
    }
    // Both the order listener and the counter factory capture this. They are taken out before the
    // base tears down and before the members they point to are gone.
    void TearDown() override {
        orders.UnRegister();
        FreeClaimCounters::Install({});
        SettingsShopFixture::TearDown();
    }
    // Returns null when the panel did not open or is of another type, and root then keeps its old
    // value. Callers assert on the result before they use root.
    ShopPanel* OpenShop(ShopPanelEnterType type = ShopPanelEnterType::Normal) {
        auto* shop = dynamic_cast<ShopPanel*>(OpenShopPanel(type));
        // Gives the opening animation and the list's slide time to finish, so positions and taps
        // meet the panel at rest.
        H().StepSeconds(0.6);
        if (shop) root = &shop->GetGameObject();
        return shop;
    }
    // Ends in a slash, so child names are appended directly. Callers wrap it in std::string first,
    // as two character pointers cannot be added.
    static constexpr const char* kContent = "ctn_shop/body/ScrollViewPort/Content/";

    Claims coin;
    Claims heart;
    // One entry for each order event, in order of arrival. Comparing the whole vector also proves
    // that no second order was sent.
    std::vector<std::string> ordered;
    Tavol::Framework::UnRegisterHandle orders;
    // Borrowed from the open shop panel and valid only while that panel lives.
    Engine::GameObject* root = nullptr;
};

// --- Shop

struct HeartEntryCase {
    const char* name;
    bool adsOn;
    int levelNum;
};

class ShopHeartEntryTest : public OffersTest, public ::testing::WithParamInterface<HeartEntryCase> {};

// Wherever the ads-on section is, the heart offer lies whole inside the
// scrolled view once the list has slid in.
TEST_P(ShopHeartEntryTest, OpenedForAHeartTheListShowsTheHeartOffer) {
    const HeartEntryCase& c = GetParam();
    // Ads state and level are set before the shop opens, so the list is laid out with or without
    // the ads section from the start, which shifts where the heart offer lies.
    Settings().adState.Value(c.adsOn);
    Level().SetLevelNum(c.levelNum);
    ShopPanel* shop = OpenShop(ShopPanelEnterType::BuyHeart);
    ASSERT_NE(shop, nullptr);
    // The section needs both conditions: level 12 with ads on shows it, level 11 does not, and
    // level 40 with ads removed does not either.
    EXPECT_EQ(Shown(*root, std::string(kContent) + "Content3"), c.adsOn && c.levelNum >= kRemoveAdUnlock);
    // Both rectangles are in canvas space, so they compare directly although the nodes have
    // different parents. y is the lower edge and YMax the upper; half a unit is allowed for
    // rounding.
    const Engine::RectF offer = Engine::CanvasRectOf(*root->Find(ShopPanel::kHeartOffer)->GetRectTransform());
    const Engine::RectF view = Engine::CanvasRectOf(*root->Find(ShopPanel::kViewPort)->GetRectTransform());
    EXPECT_GE(offer.y, view.y - 0.5f);
    EXPECT_LE(offer.YMax(), view.YMax() + 0.5f) << "the heart offer's top is scrolled out of the view";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopHeartEntryTest,
                         ::testing::Values(HeartEntryCase{"AdsSectionShown", true, kRemoveAdUnlock},
                                           HeartEntryCase{"BelowTheRemoveAdsLevel", true, kRemoveAdUnlock - 1},
                                           HeartEntryCase{"AdsRemoved", false, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffersTest, OpenedNormallyTheListStartsAtTheTop) {
    ShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_NEAR(shop->ContentY(), 0.0f, 0.5f);
}

TEST_F(OffersTest, RemovingAdsHidesTheAdsSectionOfAnOpenShopAtOnce) {
    Level().SetLevelNum(30);
    ASSERT_NE(OpenShop(), nullptr);
    const std::string content = kContent;
    ASSERT_TRUE(Shown(*root, content + "Content3"));
    ASSERT_TRUE(Shown(*root, content + "SplitBar"));
    // No frame is stepped between this change and the checks, so the section has to hide in direct
    // response to the value and not on a later update.
    Settings().adState.Value(false);
    EXPECT_FALSE(Shown(*root, content + "Content3"));
    EXPECT_FALSE(Shown(*root, content + "SplitBar"));
    // The spacer is checked by its size instead of its visibility: it has to give up its room as
    // well, or the list would keep a gap.
    EXPECT_EQ(root->Find(content + "content2_bottom_space")->GetRectTransform()->SizeDelta(), glm::vec2(0.0f, 0.0f));
    Level().SetLevelNum(31);
    EXPECT_FALSE(Shown(*root, content + "Content3")) << "a later level does not bring it back";
}

// claimsAfter is the counter once the shop has opened, with no tap made, so a difference from
// storedClaims comes from opening alone.
struct CoinLabelCase {
    const char* name;
    int storedClaims;
    const char* label;
    int claimsAfter;
};

class ShopFreeCoinLabelTest : public OffersTest, public ::testing::WithParamInterface<CoinLabelCase> {};

TEST_P(ShopFreeCoinLabelTest, TheLabelCountsTodaysClaimsAndNeverShowsMoreThanTheLimit) {
    // Set before opening, since the label is read without any further action. A stored 7 must give
    // 5/5 on the label and also be written back as 5.
    coin.today = GetParam().storedClaims;
    ASSERT_NE(OpenShop(), nullptr);
    EXPECT_EQ(TextOf(*root, std::string(kContent) + "Content1/FreeCoin/BtnFreeCoin/Tip"), GetParam().label);
    EXPECT_EQ(coin.today, GetParam().claimsAfter);
    EXPECT_EQ(TextOf(*root, std::string(kContent) + "Content1/FreeCoin/Count"), "25");
}

// The labels are compared exactly, including the space at their end.
INSTANTIATE_TEST_SUITE_P(Cases, ShopFreeCoinLabelTest,
                         ::testing::Values(CoinLabelCase{"None", 0, "Free (0/5) ", 0},
                                           CoinLabelCase{"Two", 2, "Free (2/5) ", 2},
                                           CoinLabelCase{"AtTheLimit", 5, "Free (5/5) ", 5},
                                           CoinLabelCase{"StoredAboveTheLimit", 7, "Free (5/5) ", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffersTest, AFreeCoinClaimGrantsTwentyFiveCoinsAfterTheAdAndLocksTheButton) {
    player->canIgnoreRewardAd = true;  // the reward comes without an ad being shown
    // Prop 1001 is the coin. Starting from 100, the claim must end at 125, which shows the grant
    // is added to the balance and does not replace it.
    Data().SavePropCount(1001, 100);
    ASSERT_NE(OpenShop(), nullptr);
    TapAt(*root, std::string(kContent) + "Content1/FreeCoin/BtnFreeCoin");
    H().StepSeconds(0.5);
    EXPECT_EQ(coin.today, 1);
    EXPECT_FALSE(coin.unlocked);
    EXPECT_EQ(Data().GetPropCount(1001), 125);
    EXPECT_EQ(TextOf(*root, std::string(kContent) + "Content1/FreeCoin/BtnFreeCoin/Tip"), "Free (1/5) ");
}

struct FreeHeartCase {
    const char* name;
    int stored;
    int flyingIn;  // pending hearts not landed yet
    int storedAfter;
    int claimsAfter;
};

class ShopFreeHeartTest : public OffersTest, public ::testing::WithParamInterface<FreeHeartCase> {};

// The cap is 5 and only landed hearts count towards it. With 4 stored and 3 in flight the total is
// 7, yet the claim still goes through and stores 5.
TEST_P(ShopFreeHeartTest, AFreeHeartReadsTheStoredHeartsAndIsNeverCountedAtOrAboveTheCap) {
    const FreeHeartCase& c = GetParam();
    Data().SavePropCount(1002, c.stored);
    if (c.flyingIn) Data().SavePropCatchCount(1002, c.flyingIn);
    ASSERT_NE(OpenShop(), nullptr);
    TapAt(*root, std::string(kContent) + "Content1/FreeHeart/BtnFreeHeart");
    EXPECT_EQ(Data().GetStoredPropCount(1002), c.storedAfter);
    EXPECT_EQ(Data().GetPropCatchCount(1002), c.flyingIn) << "hearts in flight land on their own";
    EXPECT_EQ(heart.today, c.claimsAfter);
    // The button locks only with a counted claim; a tap refused at the cap must not use up the
    // player's turn.
    EXPECT_EQ(heart.unlocked, c.claimsAfter == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopFreeHeartTest,
                         ::testing::Values(FreeHeartCase{"BelowTheCap", 3, 0, 4, 1},
                                           FreeHeartCase{"OneBelowTheCap", 4, 0, 5, 1},
                                           FreeHeartCase{"AtTheCap", 5, 0, 5, 0},
                                           FreeHeartCase{"AboveTheCap", 7, 0, 7, 0},
                                           FreeHeartCase{"BelowTheCapWithHeartsFlyingIn", 4, 3, 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffersTest, APackageRowShowsItsRewardsAndOrdersItsProductWhileTheShopStaysOpen) {
    ASSERT_NE(OpenShop(), nullptr);
    const std::string row = std::string(kContent) + "Content2/Row_4/";
    EXPECT_EQ(TextOf(*root, row + "Item0/Count"), "1800");
    EXPECT_EQ(TextOf(*root, row + "Item1/Count"), "x4");
    EXPECT_EQ(TextOf(*root, row + "Item4/Count"), "1h") << "12 units of 300 s";
    EXPECT_EQ(TextOf(*root, row + "Price/Label"), "") << "no price before the store answers";
    // The tap goes to Row_3, not to the row whose labels were read above, so the product expected
    // below is that of Row_3.
    TapAt(*root, std::string(kContent) + "Content2/Row_3");
    EXPECT_EQ(ordered, std::vector<std::string>{"pellicord_bundles_1"});
    EXPECT_TRUE(IsOpen(TemplateRes::SHOP_PANEL));
}

TEST_F(OffersTest, RewardLabelsTable) {
    struct Case {
        int id, count, seconds;
        const char* text;
    };
    // Unlimited hearts under an hour read in minutes, never "0h".
    for (const Case& c : {Case{1006, 12, 300, "1h"}, Case{1006, 24, 300, "2h"}, Case{1006, 6, 300, "30m"},
                          Case{1006, 13, 300, "1h5m"}, Case{1001, 500, 300, "500"}, Case{1003, 2, 300, "x2"}})
        EXPECT_EQ(GameShopPurchasePackage::RewardText(c.id, c.count, c.seconds), c.text) << c.id << " " << c.count;
}

// --- Remove ads

struct RemoveAdsCase {
    const char* name;
    int levelNum;
    bool adsOn;
    bool widgetShown;
    bool popUpOffered;
};

class RemoveAdsGateTest : public OffersTest, public ::testing::WithParamInterface<RemoveAdsCase> {};

// The two gates differ by one level: at 12 the widget shows but the pop-up is not offered, at 13
// both are. Removed ads close both at whatever level.
TEST_P(RemoveAdsGateTest, TheWidgetShowsFromTheUnlockLevelAndThePopUpOnlyPastIt) {
    const RemoveAdsCase& c = GetParam();
    Settings().adState.Value(c.adsOn);
    Level().SetLevelNum(c.levelNum);
    Engine::GameObject* holder = Engine::GameObject::Create("RemoveAdHolder");
    holder->AddComponent<RemoveAdWidget>();
    // Read straight after AddComponent, so the widget must settle its holder's visibility while it
    // is being added.
    EXPECT_EQ(holder->ActiveSelf(), c.widgetShown);
    EXPECT_EQ(world->SendQuery(IsCanShowRemoveADPanelQuery()), c.popUpOffered);
    // The command is sent in every case, also when the query says no, to prove that it applies the
    // gate itself and does not rely on its caller.
    world->SendCommand(OpenRemoveAdPanelCommand());
    H().StepFrames(1);
    EXPECT_EQ(IsOpen(TemplateRes::REMOVE_ADS_PANEL), c.popUpOffered);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveAdsGateTest,
                         ::testing::Values(RemoveAdsCase{"BelowTheUnlock", kRemoveAdUnlock - 1, true, false, false},
                                           RemoveAdsCase{"AtTheUnlock", kRemoveAdUnlock, true, true, false},
                                           RemoveAdsCase{"PastTheUnlock", kRemoveAdUnlock + 1, true, true, true},
                                           RemoveAdsCase{"AdsRemoved", kRemoveAdUnlock + 1, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffersTest, TheRemoveAdsWidgetHidesForGoodOnceAdsAreRemoved) {
    Level().SetLevelNum(kRemoveAdUnlock + 3);
    Engine::GameObject* holder = Engine::GameObject::Create("RemoveAdHolder");
    holder->AddComponent<RemoveAdWidget>();
    ASSERT_TRUE(holder->ActiveSelf());
    Settings().adState.Value(false);
    EXPECT_FALSE(holder->ActiveSelf());
    // A level change is another moment at which the widget could show itself again; the removed
    // ads must still win.
    Level().SetLevelNum(kRemoveAdUnlock + 4);
    EXPECT_FALSE(holder->ActiveSelf());
}

TEST_F(OffersTest, BuyingFromTheRemoveAdsPanelOrdersPackageOneAndClosesIt) {
    // Opened directly by template, past the level gate, so no level has to be set here.
    auto* panel = Open<RemoveAdsPanel>(TemplateRes::REMOVE_ADS_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel->GetGameObject(), "Frame/BtnCost/Price"), "");
    TapAt(panel->GetGameObject(), "Frame/BtnCost");
    // Time for the panel to play its closing before it is checked as gone.
    H().StepSeconds(0.6);
    EXPECT_EQ(ordered, std::vector<std::string>{"pellicord_no_ads_1"});
    EXPECT_FALSE(IsOpen(TemplateRes::REMOVE_ADS_PANEL));
    EXPECT_TRUE(Settings().adState.Value()) << "ads go only when the purchase is delivered";
}

// --- Newbie pack

struct TierCase {
    const char* name;
    float largestPayment;
    int level;
};

// Needs no world or panels, as the tier is a plain function of the payment.
class NewbieTierTest : public ::testing::TestWithParam<TierCase> {};

TEST_P(NewbieTierTest, TheLargestSinglePaymentPicksThePackage) {
    EXPECT_EQ(NewbiePackLevelFor(GetParam().largestPayment), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewbieTierTest,
                         ::testing::Values(TierCase{"NeverPaid", 0.0f, 12}, TierCase{"SmallPayment", 0.99f, 13},
                                           TierCase{"JustBelow", 9.98f, 13}, TierCase{"Exactly", 9.99f, 14},
                                           TierCase{"Large", 49.99f, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffersTest, TheNewbiePackStaysShutWhileItsGateAnswersFalse) {
    NewbieModel& newbie = world->Model<NewbieModel>();
    world->SendCommand(RefreshNewbiePackStateCommand());
    EXPECT_FALSE(newbie.AlreadyDisplayed.Value());
    // The package level is worked out even though the pack stays shut; 12 is the level of a player
    // who never paid.
    EXPECT_EQ(newbie.NewbiePackLevel.Value(), 12);
    world->SendCommand(OpenNewbiePackPanelCommand());
    H().StepFrames(1);
    EXPECT_FALSE(IsOpen(TemplateRes::NEWBIE_PACK_PANEL));
    Engine::GameObject* holder = Engine::GameObject::Create("NewbieHolder");
    holder->AddComponent<NewbiePackWidget>();
    EXPECT_FALSE(holder->ActiveSelf());
}

// --- Weekly treasure

class TreasurePanelTest : public OffersTest {
protected:
    // Meets both conditions of the treasure gate, the unlock level and the enabled activity, so a
    // test that finds it shut must have closed it by the item states.
    void SetUp() override {
        OffersTest::SetUp();
        Level().SetLevelNum(kTreasureUnlock);
        Treasure().NutsTreasureActivityEnable.Value(true);
    }
    NutsTreasureModel& Treasure() { return world->Model<NutsTreasureModel>(); }
    // at() throws when an item has no state, so a missing entry fails the test instead of passing
    // as a default.
    TreasureState State(TreasureIndex index) { return Treasure().NutsTreasureStateConfig().TreasureStatesDic.at(index); }
    // The enum's value is the index into the name table, so the two must keep the same order.
    std::string Item(TreasureIndex index) const {
        return "Frame/Items/Item_" + std::string(kTreasureIndexNames[static_cast<size_t>(index)]);
    }
};

TEST_F(TreasurePanelTest, TakingAGiftOpensOnlyTheNextItemAndMovesTheGiftToTheEnd) {
    world->SendCommand(OpenNutsTreasurePanelCommand());
    H().StepSeconds(0.6);
    auto* panel = dynamic_cast<NutsTreasurePanel*>(UIKit::GetPanel(TemplateRes::NUTS_TREASURE_PANEL));
    ASSERT_NE(panel, nullptr);
    const Engine::GameObject& root = panel->GetGameObject();
    EXPECT_EQ(TextOf(root, Item(TreasureIndex::Free_1) + "/btn_cost/text_cost"), "Free");
    EXPECT_TRUE(Shown(root, Item(TreasureIndex::Cost_1) + "/img_lock"));
    // Taken before the tap, so the gift is checked as a gain of one, whatever the player started
    // with.
    const int holes = Data().GetPropCount(1003);

    TapAt(root, Item(TreasureIndex::Free_1) + "/btn_cost");
    EXPECT_EQ(Data().GetPropCount(1003), holes + 1);
    EXPECT_EQ(State(TreasureIndex::Free_1), TreasureState::Purchased);
    // Items open one at a time in the order Free_1, Cost_1, Free_2, Cost_2, Free_3; taking the
    // first opens the second and leaves the other three locked.
    EXPECT_EQ(State(TreasureIndex::Cost_1), TreasureState::Unlock);
    for (TreasureIndex locked : {TreasureIndex::Free_2, TreasureIndex::Cost_2, TreasureIndex::Free_3})
        EXPECT_EQ(State(locked), TreasureState::Lock);
    Engine::GameObject* taken = root.Find(Item(TreasureIndex::Free_1));
    // Sibling indices start at 0, so 4 is the last place among the five items.
    EXPECT_EQ(taken->SiblingIndex(), 4) << "taken items go to the end";
    EXPECT_TRUE(Shown(root, Item(TreasureIndex::Free_1) + "/ctn_purchased"));
    EXPECT_FALSE(Shown(root, Item(TreasureIndex::Free_1) + "/btn_cost"));
    EXPECT_FALSE(Shown(root, Item(TreasureIndex::Cost_1) + "/img_lock"));

    // The paid item only asks for its order; the delivery marks it bought.
    UIKit::ClosePanel(TemplateRes::GAIN_REWARD_PANEL);
    // Lets the reward pop-up finish closing, so the next tap lands on the treasure panel and not
    // on what lay over it.
    H().StepSeconds(0.6);
    TapAt(root, Item(TreasureIndex::Cost_1) + "/btn_cost");
    EXPECT_EQ(ordered, std::vector<std::string>{"bramelo_treasure_7_99"});
    EXPECT_EQ(State(TreasureIndex::Cost_1), TreasureState::Unlock);
    // The test plays the delivery itself: it marks the item bought and then sends the refresh.
    // After both, Free_2 is open and Cost_2 still waits for it.
    world->SendCommand(SetTreasureItemStateCommand(TreasureIndex::Cost_1, TreasureState::Purchased));
    world->SendEvent(NutsTreasurePanelRefreshEvent{});
    EXPECT_EQ(State(TreasureIndex::Free_2), TreasureState::Unlock);
    EXPECT_EQ(State(TreasureIndex::Cost_2), TreasureState::Lock);
    // Two of five are taken, so there is still something to offer and the gate stays open.
    EXPECT_TRUE(world->SendQuery(IsCanShowNutsTreasureQuery()));
}

// States are set straight on the model, without taps, so no reward or order is involved. Level and
// activity still allow the panel; only the five purchased items keep it shut.
TEST_F(TreasurePanelTest, AllFiveTakenClosesTheGate) {
    for (int i = 0; i < NutsTreasureModel::kTreasureCount; ++i)
        Treasure().SetTreasureItemState(static_cast<TreasureIndex>(i), TreasureState::Purchased);
    EXPECT_TRUE(world->SendQuery(IsNutsTreasurePackageAllPurchasedQuery()));
    EXPECT_FALSE(world->SendQuery(IsCanShowNutsTreasureQuery()));
    world->SendCommand(OpenNutsTreasurePanelCommand());
    H().StepFrames(1);
    EXPECT_FALSE(IsOpen(TemplateRes::NUTS_TREASURE_PANEL));
}

TEST_F(TreasurePanelTest, TheProductsOfThePaidItemsArePackagesFifteenAndSixteen) {
    const auto& products = GetDicTreasureIndexNameToProductID();
    EXPECT_EQ(products.at(TreasureIndex::Cost_1), "bramelo_treasure_7_99");
    EXPECT_EQ(products.at(TreasureIndex::Cost_2), "bramelo_treasure_14_99");
    // The gifts must have entries in the map too, as at() throws for a missing key.
    for (TreasureIndex gift : {TreasureIndex::Free_1, TreasureIndex::Free_2, TreasureIndex::Free_3})
        EXPECT_EQ(products.at(gift), "");
}

}  // namespace
