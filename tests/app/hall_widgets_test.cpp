// The hall's and the playing screen's widgets as a player meets them after a
// real start-up, every step a tap where the widget is drawn: the heart
// counter opens the shop at its heart offer, the coin counter and the shop
// button open it at the top; the weekly treasure, once it has popped up by
// itself, opens again from its hall widget; inside a level the remove-ads
// button opens its offer and the gear opens the level's settings, whose music
// switch follows the in-level rule and whose home button asks before a heart
// is lost. The 7-day reward's daily widget shows every day's card whole,
// none over another, and a hard level's title stands clear of its mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "app/user_model.h"
#include "config/records.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/render/text_layout.h"
#include "garage/panels/truck_hall_navigation_panel.h"
#include "hall/day_reward_panel.h"
#include "hall/guide_model.h"
#include "hall/nuts_treasure_panel.h"
#include "hall/setting_model.h"
#include "hall/setting_panel.h"
#include "hall/shop_panel.h"
#include "liveops/nuts_pass_model.h"
#include "liveops/nuts_treasure_model.h"
#include "puzzle/flow/level_queries.h"
#include "puzzle/panels/game_fail_panel.h"
#include "tests/app/start_up_fixture.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;

class HallWidgetsTest : public HallPlayerFixture {
protected:
    // A player past the tutorial, at `level`, who has seen every feature's
    // unlock but those named (a feature not seen yet pops up on its own) and
    // the season pass's start.
    void PlayerAt(int level, std::initializer_list<cfg::UnlockType> notSeen = {}) {
        Game()->GetModel<GuideModel>()->isShowGuide.Value(false);
        Game()->GetModel<NutsPassModel>()->IsNeedOpenNutsPassStartPanel.Value(false);
        Levels()->SetLevelNum(level);
        UserModel* user = Game()->GetModel<UserModel>();
        for (int type = 0; type < cfg::kUnlockTypeCount; ++type)
            if (std::find(notSeen.begin(), notSeen.end(), static_cast<cfg::UnlockType>(type)) == notSeen.end())
                user->SetFunUnlock(static_cast<cfg::UnlockType>(type), level);
    }
    int UnlockLevelOf(cfg::UnlockType type) {
        const auto table = Game()->SendQuery(GetCurPlanTbUnLockList());
        return table ? table->DataList().at(static_cast<size_t>(type))->UnlockLevel : -1;
    }
    Engine::GameObject* HallNode(const std::string& path) {
        return MainPanel()->GetGameObject().Find(std::string(TruckMainPanel::kNormalAreaPath) + "/" + path);
    }
    ShopPanel* Shop() { return UIKit::GetPanel<ShopPanel>(TemplateRes::SHOP_PANEL); }

    ::testing::AssertionResult ReachAFreeHall() {
        Boot();
        if (!ReachHall()) return ::testing::AssertionFailure() << "no hall";
        return FollowTheHallUntilPlayIsFree();
    }
    // From start-up to a free hall, then Play, until the level's board is built.
    ::testing::AssertionResult PlayFromAFreeHall() {
        if (auto r = ReachAFreeHall(); !r) return r;
        if (auto r = TapPlay(); !r) return r;
        if (!StepUntil([this] { return PlayingScreen() && !Board()->Logical().AllGameNail().empty(); }, 600))
            return ::testing::AssertionFailure() << "Play built no board";
        h.StepSeconds(1.0);
        return ::testing::AssertionSuccess();
    }
    // Where an object is drawn, in screen pixels.
    static Engine::RectF ScreenRect(const Engine::GameObject& object) {
        const Engine::Canvas* canvas = object.GetComponentInParent<Engine::Canvas>();
        const Engine::RectF r = Engine::CanvasRectOf(*object.GetRectTransform());
        const float s = canvas ? canvas->ScaleFactor() : 1.0f;
        return {r.x * s, r.y * s, r.w * s, r.h * s};
    }
    static bool Inside(const Engine::RectF& inner, const Engine::RectF& outer) {
        constexpr float kSlack = 0.5f;
        return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
               inner.YMax() <= outer.YMax() + kSlack;
    }
};

TEST_F(HallWidgetsTest, TheCountersAndTheShopButtonOpenTheShopTheHeartCounterAtItsHeartOffer) {
    PlayerAt(1);
    ASSERT_TRUE(ReachAFreeHall());
    const std::string items = "weight_items/";
    const struct Case {
        const char* name;
        std::string path;
        ShopPanelEnterType entry;
    } cases[] = {
        {"heart counter", items + "widget_heart/btn_heart", ShopPanelEnterType::BuyHeart},
        {"coin counter", items + "widget_coin/btn_shop", ShopPanelEnterType::Normal},
        {"shop button", "ctn_left_widgets/widget_shop", ShopPanelEnterType::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* widget = HallNode(c.path);
        ASSERT_NE(widget, nullptr) << "the hall has no " << c.name;
        ASSERT_TRUE(TapWhenFree(*widget));
        ASSERT_TRUE(StepUntil([this] { return Shop() != nullptr; }, 60)) << "the tap opened no shop";
        h.StepSeconds(0.8);  // the panel grows in, the list slides up
        EXPECT_EQ(Shop()->mEnterType, c.entry);
        // The heart offer lies whole in the list's view, on the screen, and
        // takes the player's tap.
        Engine::GameObject& shop = Shop()->GetGameObject();
        Engine::GameObject* offer = shop.Find(ShopPanel::kHeartOffer);
        ASSERT_NE(offer, nullptr);
        const Engine::RectF view = ScreenRect(*shop.Find(ShopPanel::kViewPort));
        EXPECT_TRUE(Inside(ScreenRect(*offer), view)) << "the heart offer is scrolled out of the view";
        Engine::GameObject* claim = offer->Find("BtnFreeHeart");
        ASSERT_NE(claim, nullptr);
        EXPECT_TRUE(OnTop(*claim, TapPosOf(*claim))) << "the free heart is covered";
        ASSERT_TRUE(TapUntil(TemplateRes::SHOP_PANEL, "ctn_shop/top_bar/Close", [this] { return Shop() == nullptr; }));
        h.StepSeconds(0.5);
    }
}

// The tab bar's third tab is the coming version's: it says so, and a tap
// rings that tab alone for two seconds, leaving the other tabs and the
// selection as they were.
TEST_F(HallWidgetsTest, TheComingSoonTabRingsItselfForTwoSeconds) {
    PlayerAt(1);
    ASSERT_TRUE(ReachAFreeHall());
    auto* bar = UIKit::GetPanel<TruckHallNavigationPanel>(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL);
    ASSERT_NE(bar, nullptr);
    TruckHallNavigationItem* tab = bar->Item(NavigationType::NewVersion);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->text_name->GetText(), "Coming soon");
    Engine::GameObject* frame = bar->GetGameObject().Find("imgFrame");
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->ActiveInHierarchy());

    ASSERT_TRUE(TapWhenFree(tab->GetGameObject()));
    h.StepSeconds(0.5);
    ASSERT_TRUE(frame->ActiveInHierarchy()) << "the tap showed nothing";
    EXPECT_TRUE(Inside(ScreenRect(*frame), ScreenRect(tab->GetGameObject()))) << "the ring leaves its tab";
    for (NavigationType other : {NavigationType::Workshop, NavigationType::Vehicles}) {
        Engine::GameObject& item = bar->Item(other)->GetGameObject();
        EXPECT_TRUE(OnTop(item, TapPosOf(item))) << "the ring covers another tab";
    }
    EXPECT_TRUE(bar->Item(NavigationType::Workshop)->ctn_select->ActiveSelf()) << "the selection moved";
    h.StepSeconds(2.0);
    EXPECT_FALSE(frame->ActiveInHierarchy());
}

TEST_F(HallWidgetsTest, TheWeeklyTreasureOpensAgainFromItsHallWidgetAfterItsFirstPopUp) {
    // The stepped clock starts on a Thursday: the treasure's week is open.
    PlayerAt(UnlockLevelOf(cfg::UnlockType::NUTS_TREASURE), {cfg::UnlockType::NUTS_TREASURE});
    Boot();
    ASSERT_TRUE(ReachHall());
    auto treasure = [] { return UIKit::GetPanel(TemplateRes::NUTS_TREASURE_PANEL); };
    // The hall offers it by itself the first time (after the arrival dialogue).
    ASSERT_TRUE(StepUntil([&] {
        SkipTheStory();
        return treasure() != nullptr;
    }, 60 * 20)) << "the hall never offered the treasure";
    ASSERT_TRUE(TapUntil(TemplateRes::NUTS_TREASURE_PANEL, "Frame/Close", [&] { return treasure() == nullptr; }));
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());

    Engine::GameObject* widget = HallNode("ctn_left_widgets/widget_nuts_treasure");
    ASSERT_NE(widget, nullptr) << "the hall has no treasure widget";
    ASSERT_TRUE(TapWhenFree(*widget));
    ASSERT_TRUE(StepUntil([&] { return treasure() != nullptr; }, 60)) << "the widget opened nothing";
    EXPECT_FALSE(widget->GetComponent<NutsTreasureWidget>()->text_time->GetText().empty()) << "no countdown shown";
}

// The seven day cards lie between the title bar and the claim button, none
// over another, and every reward a card shows lies inside it (the third row
// of cards used to run under the seventh day's card).
TEST_F(HallWidgetsTest, TheDailyWidgetOpensTheSevenDayRewardWithEveryCardWholeAndApart) {
    PlayerAt(UnlockLevelOf(cfg::UnlockType::DAY_REWARD) + 1);
    ASSERT_TRUE(ReachAFreeHall());
    Engine::GameObject* widget = HallNode("ctn_feature_widgets/widget_day_reward");
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(TapWhenFree(*widget));
    auto panel = [] { return UIKit::GetPanel<DayRewardPanel>(TemplateRes::DAY_REWARD_PANEL); };
    ASSERT_TRUE(StepUntil([&] { return panel() != nullptr; }, 120)) << "the widget opened nothing";
    h.StepSeconds(0.8);
    Engine::GameObject& root = panel()->GetGameObject();
    const Engine::RectF header = ScreenRect(*root.Find("Frame/Header"));
    const Engine::RectF claim = ScreenRect(*root.Find("Frame/btn_get"));
    std::vector<Engine::RectF> cards;
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        Engine::GameObject* card = root.Find("Frame/days/day_" + std::to_string(day));
        ASSERT_NE(card, nullptr);
        const Engine::RectF r = ScreenRect(*card);
        EXPECT_LE(r.YMax(), header.y) << "the card runs under the title bar";
        EXPECT_GE(r.y, claim.YMax()) << "the card runs under the claim button";
        for (const Engine::RectF& other : cards)
            EXPECT_FALSE(r.x < other.XMax() && other.x < r.XMax() && r.y < other.YMax() && other.y < r.YMax())
                << "the card overlaps an earlier day's";
        cards.push_back(r);
        int shown = 0;
        for (Engine::GameObject* reward : card->GetComponent<DayRewardItem>()->rewardItemObjList) {
            if (!reward || !reward->ActiveInHierarchy()) continue;
            ++shown;
            EXPECT_TRUE(Inside(ScreenRect(*reward), r)) << "reward " << shown << " leaves its card";
        }
        EXPECT_GT(shown, 0) << "the card shows no reward";
    }
}

// A hard level's title turns red with a warning mark at its left end. Its
// words used to be centred across the whole title, so the mark covered the
// first letter; they stand right of the mark now, inside the title, however
// many digits the level has (a three-digit hard level if the table has one).
TEST_F(HallWidgetsTest, AHardLevelsTitleStandsClearOfItsWarningMark) {
    int hard = 0;
    for (int from : {100, 1})
        for (int level = from; level < from + 200 && !hard; ++level)
            if (Game()->SendQuery(IsDifficultLevelQuery(level))) hard = level;
    ASSERT_GT(hard, 0) << "no hard level in the player's table";
    PlayerAt(hard);
    ASSERT_TRUE(PlayFromAFreeHall());
    Engine::GameObject& screen = PlayingScreen()->GetGameObject();
    Engine::GameObject* title = screen.Find("ctn_top/LevelBg/LevelBgRed");
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->ActiveInHierarchy()) << "level " << hard << " is not shown as hard";
    Engine::GameObject* mark = title->Find("skull");
    Engine::GameObject* words = title->Find("text_level_boss");
    ASSERT_TRUE(mark && words);
    const Engine::Text* text = words->GetComponent<Engine::Text>();
    EXPECT_EQ(text->GetText(), "Level " + std::to_string(hard));
    // Where the words are drawn: their laid-out width, centred in their rect.
    const Engine::RectF box = ScreenRect(*words);
    const float scale = words->GetComponentInParent<Engine::Canvas>()->ScaleFactor();
    const Engine::TextLayoutResult laid = Engine::LayoutText(text->GetText(), text->style, box.w / scale, box.h / scale);
    EXPECT_TRUE(laid.fits) << "the words do not fit their place";
    const float left = box.x + (box.w - laid.contentWidth * scale) / 2, right = left + laid.contentWidth * scale;
    EXPECT_GE(left, ScreenRect(*mark).XMax()) << "the warning mark covers the words";
    EXPECT_LE(right, ScreenRect(*title).XMax()) << "the words run out of the title";
}

TEST_F(HallWidgetsTest, InALevelTheRemoveAdsButtonAndTheGearOpenTheirPanelsAndHomeAsksBeforeAHeartIsLost) {
    // Past the protected levels a level left after a move costs a heart.
    PlayerAt(51);
    ASSERT_TRUE(PlayFromAFreeHall());
    Engine::GameObject& screen = PlayingScreen()->GetGameObject();

    // The remove-ads button opens the offer.
    Engine::GameObject* removeAds = screen.Find("ctn_top/btn_remove_ad");
    ASSERT_NE(removeAds, nullptr);
    ASSERT_TRUE(TapWhenFree(*removeAds));
    auto offer = [] { return UIKit::GetPanel(TemplateRes::REMOVE_ADS_PANEL); };
    ASSERT_TRUE(StepUntil([&] { return offer() != nullptr; }, 60)) << "the remove-ads button opened nothing";
    ASSERT_TRUE(TapUntil(TemplateRes::REMOVE_ADS_PANEL, "Frame/Close", [&] { return offer() == nullptr; }));

    // One move: leaving now costs a heart.
    Tavol::Testing::ScrewTapRule rule;
    int frame = 0;
    ASSERT_TRUE(StepUntil([&] {
        // A level's intro or a feature reached here may lie over the board first.
        if (Engine::GameObject* close = OpenFeaturePopUpClose()) {
            if (close->ActiveInHierarchy() && OnTop(*close, TapPosOf(*close)) && ++frame % 15 == 0)
                h.Tap(TapPosOf(*close));
        } else if (GameNail* nail = rule.Pick(*Board(), [](const GameNail&) { return true; }); nail && ++frame % 30 == 0) {
            h.Tap(TapPosOf(*nail->CurView()));
        }
        return Levels()->GetEffectiveStep() > 0;
    }, 60 * 10)) << "no screw took the tap";

    // The gear opens the settings as the level's.
    Engine::GameObject* gear = screen.Find("ctn_top/btn_pause");
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(TapWhenFree(*gear));
    auto settings = [] { return UIKit::GetPanel<SettingPanel>(TemplateRes::SETTING_PANEL); };
    ASSERT_TRUE(StepUntil([&] { return settings() != nullptr; }, 60)) << "the gear opened nothing";
    h.StepSeconds(0.5);
    EXPECT_EQ(settings()->mEntryType, SettingPanelEntryType::Gaming);
    EXPECT_TRUE(settings()->BtnHome->ActiveInHierarchy());
    EXPECT_FALSE(settings()->BtnRemoveAds->ActiveInHierarchy());
    EXPECT_GT(Levels()->OpenPanelCountInGamingPanel.Value(), 0) << "the level's clock does not pause";

    // Music in a level stays off until the player switches it on there.
    SettingModel& model = *Game()->GetModel<SettingModel>();
    ASSERT_FALSE(model.isGamingMusicOpen.Value());
    ASSERT_TRUE(TapUntil(TemplateRes::SETTING_PANEL, std::string(SettingPanel::kMusicSwitch),
                         [&] { return model.isGamingMusicOpen.Value(); }));
    EXPECT_TRUE(model.isAdjustedMusicInGaming.Value());

    // Home asks first; the level stays open behind the question.
    ASSERT_TRUE(TapUntil(TemplateRes::SETTING_PANEL, std::string(SettingPanel::kBtnHome),
                         [&] { return settings() == nullptr; }));
    auto* ask = UIKit::GetPanel<GameFailPanel>(TemplateRes::GAME_FAIL_PANEL);
    ASSERT_NE(ask, nullptr) << "home left a level that costs a heart without asking";
    EXPECT_EQ(ask->mEntryType, GameFailPanelEntryType::GoHome);
    EXPECT_NE(PlayingScreen(), nullptr);
}

}  // namespace
