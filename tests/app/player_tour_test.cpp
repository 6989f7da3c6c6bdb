// One player's tour of the game, from a fresh profile through the real
// start-up against the local game server, every step a tap where the thing is
// drawn; where the player would wait (hearts refilling) the stepped clock
// moves on. The tour prints each screen the first time it reaches it
// ("tour: shop (from the coin counter)") and fails naming the screen it could
// not reach, with the panels then open.
//
// In a player's order: the tutorial's first refit; the shop from the coin
// counter with a coin pack bought through the server's order and delivered
// once, and from the heart counter; the vehicles tab; levels won, each
// followed home to the hall, which pops up what the level unlocked (the 7-day
// reward, the remove-ads offer); the hall's settings with their remove-ads
// button; in a level its remove-ads button and its settings with their home
// button; then wins that go straight on: the first win at the streak's level
// presents the win streak (opened again from its widget), a later win with a
// refit step affordable sends the player to the garage, whose refit panel
// opens by itself; levels lost on purpose until no heart is left (the revive,
// fail and add-heart panels) and the wait for the hearts; the weekly treasure
// and the season pass as they unlock, each opened again from its hall widget.
//
// The one step a player cannot take: the test's device stands on the A/B
// test's side where every win from level 6 returns to the hall, so no win
// would ever lead to the refit panel; the developer's debug panel (reached
// through the hall's settings and its access code) moves it to the other side.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/device_plan_queries.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_queries.h"
#include "garage/panels/truck_refit_panel.h"
#include "hall/setting_panel.h"
#include "hall/shop_panel.h"
#include "liveops/win_streak_commands.h"
#include "liveops/win_streak_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/panels/game_fail_panel.h"
#include "services/sdk/desktop_store_sdk.h"
#include "services/server_def.h"
#include "services/web_common_controller.h"
#include "tests/app/start_up_fixture.h"
#include "tests/support/local_game_server.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;
using Tavol::Framework::UIPanel;
using Result = ::testing::AssertionResult;

constexpr int kCoin = 1001;
constexpr int kHeart = 1002;
// The shop's coin pack of 1100 coins.
const std::string kCoinPackRow = "ctn_shop/body/ScrollViewPort/Content/Content2/Coins/Row_7";
constexpr int kCoinPackCoins = 1100;
constexpr std::string_view kAccessCode = "tour-code-2468";

// A screen the game opens by itself, and what the player taps to go on.
struct PopUp {
    const std::string* panel;
    const char* button;
    const char* screen;  // as the tour prints it
};
// Topmost first where two may be open at once.
const PopUp kPopUps[] = {
    {&TemplateRes::GAIN_REWARD_PANEL, "Frame/Collect", "reward pop-up"},
    {&TemplateRes::WRENCH_TOKEN_NOT_ENOUGH_PANEL, "Frame/btn_close", "not enough wrenches"},
    {&TemplateRes::NUTS_PASS_DES_PANEL, "Frame/btn_close", "season pass rules"},
    {&TemplateRes::NUTS_PASS_START_PANEL, "Frame/btn_start", "season pass start"},
    {&TemplateRes::NUTS_PASS_PANEL, "Frame/btn_close", "season pass"},
    {&TemplateRes::DAY_REWARD_PANEL, "Frame/btn_close", "7-day reward"},
    {&TemplateRes::SPIN_PANEL, "CtnBody/btn_close", "spin wheel"},
    {&TemplateRes::RATE_US_PANEL, "Frame/Close", "rate us"},
    {&TemplateRes::UNLOCK_PROP_PANEL, "Frame/btn_close", "prop unlock"},
    {&TemplateRes::UNLOCK_NEW_FEATURE_PANEL, "Frame/btn_close", "new feature"},
    {&TemplateRes::REMOVE_ADS_PANEL, "Frame/Close", "remove-ads offer"},
    {&TemplateRes::NEWBIE_PACK_PANEL, "Frame/Close", "newbie pack"},
    {&TemplateRes::NUTS_TREASURE_PANEL, "Frame/Close", "weekly treasure"},
    {&TemplateRes::WIN_STREAK_PANEL, "Frame/btn_close", "win streak"},
    {&TemplateRes::LIMIT_TIME_TIP_PANEL, "Frame/btn_close", "time-limit tip"},
    {&TemplateRes::ADD_HEART_PANEL, "Frame/btn_close", "add-heart panel"},
    {&TemplateRes::COMMON_POP_PANEL, "Frame/Close", "network error"},
};

// The other screens the tour names when it first meets them.
const std::pair<const std::string*, const char*> kScreens[] = {
    {&TemplateRes::GAMING_PANEL, "playing screen"},
    {&TemplateRes::GAME_VICTORY_PANEL, "victory panel"},
    {&TemplateRes::GAME_REVIVE_PANEL, "revive panel"},
    {&TemplateRes::GAME_FAIL_PANEL, "fail panel"},
    {&TemplateRes::STORY_PANEL, "vehicle dialogue"},
    {&TemplateRes::GUIDE_PANEL, "tutorial"},
    {&TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL, "refit options"},
};

// How the player plays a level and leaves its victory.
enum class Play { Win, Lose };
enum class AfterWin { Home, GoOn };

class PlayerTourTest : public HallPlayerFixture {
protected:
    void SetUp() override {
        HallPlayerFixture::SetUp();
        UseDesktopStore(store);
        // As the desktop's run command starts it: the game and the vehicle
        // bundles both come from the local server.
        ASSERT_TRUE(server.Ready());
        UseServer(server.Address());
        Tavol::Net::ServerDef::SetBundleHost(server.Address());
        TruckFunc::Instance()->RefreshConfigData();
    }
    void TearDown() override {
        DebugAccessCode::Set(std::nullopt);
        Tavol::Net::ServerDef::SetBundleHost(std::nullopt);
        TruckFunc::Instance()->RefreshConfigData();
        HallPlayerFixture::TearDown();
    }

    // --- What the tour prints
    void Reached(const std::string& screen) {
        if (!mReached.insert(screen).second) return;
        std::printf("tour: %s   [level %d]\n", screen.c_str(), Levels()->GetLevelNum());
        std::fflush(stdout);
    }
    bool Saw(const std::string& screen) const { return mReached.count(screen) > 0; }
    Result CannotReach(const std::string& screen, const std::string& why) {
        return ::testing::AssertionFailure() << "tour: cannot reach " << screen << ": " << why << OpenPanels();
    }
    // Names every screen of the tables that is open now.
    void NoteScreens() {
        for (const PopUp& p : kPopUps)
            if (Panel(*p.panel)) Reached(p.screen);
        for (const auto& [panel, screen] : kScreens)
            if (Panel(*panel)) Reached(screen);
        if (auto* refit = UIKit::GetPanel<TruckRefitPanel>(TemplateRes::TRUCK_REFIT_PANEL)) {
            const bool fromGame = refit->_RefitPanelData.OpenType == TruckRefitPanelOpenType::FromGame;
            Reached(fromGame ? "refit panel (opened by the hall)" : "refit panel");
        }
    }

    static UIPanel* Panel(const std::string& name) { return UIKit::GetPanel(name); }
    static Engine::GameObject* PanelNode(const std::string& panel, const std::string& path) {
        UIPanel* p = Panel(panel);
        return p ? p->GetGameObject().Find(path) : nullptr;
    }
    Engine::GameObject* HallNode(const std::string& path) {
        return MainPanel() ? MainPanel()->GetGameObject().Find(std::string(TruckMainPanel::kNormalAreaPath) + "/" + path)
                           : nullptr;
    }
    bool Tappable(Engine::GameObject* o) { return o && o->ActiveInHierarchy() && OnTop(*o, TapPosOf(*o)); }
    static std::string WhyNot(Engine::GameObject* button) {
        return !button ? "missing" : !button->ActiveInHierarchy() ? "hidden" : "covered or dead";
    }
    void Step() {
        h.StepFrame();
        Engine::HttpClient::Shared().WaitForActivity(0.0);
        NoteScreens();
        std::map<std::string, int> open;
        for (UIPanel* panel : UIKit::Table().All()) {
            const std::string& name = panel->GetGameObject().Name();
            open[name] = mOpenFrames.count(name) ? mOpenFrames[name] + 1 : 1;
        }
        mOpenFrames = std::move(open);
        // The hall is free once Play has stayed uncovered for a while: the
        // hall's own pop-ups open up to a second after it shows.
        Engine::GameObject* play = MainPanel() && MainPanel()->IsContentShown()
                                       ? MainPanel()->GetGameObject().Find(TruckMainPanel::kPlayButtonPath)
                                       : nullptr;
        mFreeFrames = Tappable(play) ? mFreeFrames + 1 : 0;
    }
    bool HallIsFree() const { return mFreeFrames >= 90; }
    // A player reads a pop-up for half a second before tapping it away.
    bool Read(const std::string& panel) const {
        const auto found = mOpenFrames.find(panel);
        return found != mOpenFrames.end() && found->second >= 30;
    }

    // Taps what `button` finds, where it is drawn, until `panel` is open;
    // then names the screen and lets the panel finish opening.
    Result OpenByTap(const std::string& screen, const std::function<Engine::GameObject*()>& button,
                     const std::string& panel) {
        for (int frame = 0; frame < 60 * 10 && !Panel(panel); ++frame) {
            if (Engine::GameObject* b = button(); Tappable(b) && frame % 15 == 0) h.Tap(TapPosOf(*b));
            Step();
        }
        if (!Panel(panel)) return CannotReach(screen, "its button is " + WhyNot(button()));
        Reached(screen);
        h.StepSeconds(0.6);
        return ::testing::AssertionSuccess();
    }
    // Taps what `button` finds until `panel` has gone.
    Result CloseByTap(const std::string& screen, const std::string& panel,
                      const std::function<Engine::GameObject*()>& button) {
        for (int frame = 0; frame < 60 * 10 && Panel(panel); ++frame) {
            if (Engine::GameObject* b = button(); Tappable(b)) {
                if (frame % 15 == 0) h.Tap(TapPosOf(*b));
            } else if (frame % 15 == 0) {
                GetPastPopUpsOver(panel);
            }
            Step();
        }
        if (Panel(panel))
            return ::testing::AssertionFailure() << "tour: cannot close " << screen << ": its button is "
                                                 << WhyNot(button()) << OpenPanels();
        h.StepSeconds(0.5);
        return ::testing::AssertionSuccess();
    }
    Result CloseByTap(const std::string& screen, const std::string& panel, const std::string& path) {
        return CloseByTap(screen, panel, [&] { return PanelNode(panel, path); });
    }

    // --- The player
    // Does what the game asks before anything else: skips a vehicle's
    // dialogue, taps what the tutorial points at, gets past the pop-ups, and
    // in the refit panel buys every step the tokens pay for before closing
    // it. True when something asked (the frame is the player's).
    bool Obliged() {
        if (UIPanel* story = Panel(TemplateRes::STORY_PANEL)) {
            if (Engine::GameObject* skip = story->GetGameObject().Find("btn_skip"); Tappable(skip)) h.Tap(TapPosOf(*skip));
            return true;
        }
        if (auto* guide = UIKit::GetPanel<GuidePanel>(TemplateRes::GUIDE_PANEL)) {
            if (guide->IsWaitingForDelay() || !guide->mGuidePanelData) return true;
            for (const auto& button : guide->mGuidePanelData->allBtn)
                if (ScaleAniBtn* b = button.Get(); b && Tappable(&b->GetGameObject())) {
                    h.Tap(TapPosOf(b->GetGameObject()));
                    break;
                }
            return true;
        }
        for (const PopUp& p : kPopUps) {
            if (!Panel(*p.panel) || !Read(*p.panel)) continue;
            if (Engine::GameObject* b = PanelNode(*p.panel, p.button); Tappable(b)) {
                h.Tap(TapPosOf(*b));
                return true;
            }
        }
        if (Choice()) {
            // A step with options: the player keeps the first.
            if (Engine::GameObject* confirm = PanelNode(TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL, "ctn_operation/btn_confirm");
                Tappable(confirm))
                h.Tap(TapPosOf(*confirm));
            return true;
        }
        if (Refit()) {
            SpendTokens();
            return true;
        }
        return false;
    }
    // Taps away a pop-up opened over `panel` (the season pass's rules the
    // first time it opens).
    void GetPastPopUpsOver(const std::string& panel) {
        for (const PopUp& p : kPopUps)
            if (*p.panel != panel && Panel(*p.panel))
                if (Engine::GameObject* b = PanelNode(*p.panel, p.button); Tappable(b)) {
                    h.Tap(TapPosOf(*b));
                    return;
                }
    }
    // In the refit panel: the first affordable step's button, else close.
    void SpendTokens() {
        TruckFunc& func = *TruckFunc::Instance();
        const int truck = Game()->GetModel<TruckModel>()->TruckIndex;
        for (TruckRefitPanelContentItem* row : Refit()->GetGameObject().GetComponentsInChildren<TruckRefitPanelContentItem>()) {
            if (!row->Btn_refit() || Bought(row->StepIndex())) continue;
            if (func.GetCoinRequireByTruckIdAndBuildId(truck, row->StepIndex()) > Tokens()) continue;
            if (Engine::GameObject* buy = &row->Btn_refit()->GetGameObject(); Tappable(buy)) {
                h.Tap(TapPosOf(*buy));
                return;
            }
        }
        if (Game()->SendQuery(TruckDataQueryIsHaveStepCanRefitQuery{})) return;  // a row still animating
        if (Engine::GameObject* close = PanelNode(TemplateRes::TRUCK_REFIT_PANEL, "Frame/btn_close"); Tappable(close))
            h.Tap(TapPosOf(*close));
    }
    // The victory, revive and fail panels, as the player means to go on.
    bool AtALevelsEnd(Play play, AfterWin after) {
        if (Victory()) {
            const char* button = after == AfterWin::GoOn ? "ctn_container/ctn_victoryComponent/ctn_btn/btn_single_coin"
                                                         : "ctn_top/ctn_widget/btn_home";
            if (Engine::GameObject* b = PanelNode(TemplateRes::GAME_VICTORY_PANEL, button);
                Victory()->ctn_btn && Victory()->ctn_btn->ActiveInHierarchy() && Tappable(b))
                h.Tap(TapPosOf(*b));
            return true;
        }
        if (Panel(TemplateRes::GAME_REVIVE_PANEL)) {
            // Losing on purpose, the player gives up; else tries again.
            for (const char* button : {"box_winStreak/btn_give_up", play == Play::Lose ? "box_ori/btn_give_up"
                                                                                      : "box_ori/btn_retry"})
                if (Engine::GameObject* b = PanelNode(TemplateRes::GAME_REVIVE_PANEL, button); Tappable(b)) {
                    h.Tap(TapPosOf(*b));
                    break;
                }
            return true;
        }
        if (Panel(TemplateRes::GAME_FAIL_PANEL)) {
            for (const char* button : {"box_winStreak/btn_go_on", "box_ori/btn_retry"})
                if (Engine::GameObject* b = PanelNode(TemplateRes::GAME_FAIL_PANEL, button); Tappable(b)) {
                    h.Tap(TapPosOf(*b));
                    break;
                }
            return true;
        }
        return false;
    }
    // One tap on the board: a screw that fits a box when winning, one that
    // fits none when losing on purpose (any other only when none is left).
    bool TapAScrew(Play play) {
        GamePlayController* board = PlayingScreen() ? Board() : nullptr;
        if (!board || board->Logical().AllGameNail().empty() || board->IsVictory() ||
            board->LastFailType() != GameFailType::None || board->Boxes().BoxMoving())
            return false;
        auto onScreen = [this](const GameNail& nail) {
            const glm::vec2 p = TapPosOf(*nail.CurView());
            const Engine::Graphic* top = h.Events()->RaycastTop(Engine::Input::DesignToScreen(p));
            return p.x >= 0 && p.x <= 720 && p.y >= 0 && p.y <= 1280 && (!top || OnTop(*nail.CurView(), p));
        };
        GameNail* nail = nullptr;
        if (play == Play::Win) {
            nail = mRule.Pick(*board, onScreen);
        } else {
            // A screw that fits no box stays where it is once the free holes
            // are full: then the player gives the boxes one that fits.
            const size_t left = board->Logical().AllGameNail().size();
            const bool holesFull = left == mLastLoseCount;
            mLastLoseCount = left;
            for (GameNail* n : board->Logical().AllGameNail()) {
                if (!n->CurView() || n->IsNailMoving || !n->ClickEnabled() || n->IsNailCovered() || !n->CnaBeCollect(true))
                    continue;
                if (!onScreen(*n)) continue;
                const bool fits = board->Boxes().GainFirstCanInsertBoxHole(*n) != nullptr;
                if (!nail || fits == holesFull) nail = n;
                if (fits == holesFull) break;
            }
        }
        if (!nail) return false;
        h.Tap(TapPosOf(*nail->CurView()));
        return true;
    }

    // Plays on as a player would (Play in a free hall, the level, its end,
    // whatever the game puts in the way) until `done`.
    Result PlayOn(const std::string& screen, const std::function<bool()>& done, Play play = Play::Win,
                  AfterWin after = AfterWin::Home, int seconds = 600) {
        int wait = 0;
        if (done()) return ::testing::AssertionSuccess();
        for (int frame = 0; frame < seconds * 60; ++frame) {
            Step();
            if (done()) return ::testing::AssertionSuccess();
            if (wait > 0) {
                --wait;
                continue;
            }
            if (Obliged()) wait = 10;
            else if (AtALevelsEnd(play, after)) wait = 15;
            else if (TapAScrew(play)) wait = 6;
            else if (HallIsFree()) {
                h.Tap(TapPosOf(*MainPanel()->GetGameObject().Find(TruckMainPanel::kPlayButtonPath)));
                mFreeFrames = 0;
                wait = 30;
            }
        }
        return CannotReach(screen, "the player never got there (level " + std::to_string(Levels()->GetLevelNum()) +
                                       ", hearts " + std::to_string(Hearts()) + ")");
    }
    // Waits, playing nothing, until the hall is free.
    Result ToAFreeHall(const std::string& after) {
        for (int frame = 0; frame < 60 * 60 && !HallIsFree(); ++frame) {
            Step();
            if (frame % 10 == 0) Obliged();
        }
        if (!HallIsFree()) return CannotReach("a free hall", "after " + after);
        return ::testing::AssertionSuccess();
    }

    GameDataModel& Data() { return *Game()->GetModel<GameDataModel>(); }
    int Hearts() { return Data().GetPropCount(kHeart); }

    std::set<std::string> mReached;
    int mFreeFrames = 0;
    std::map<std::string, int> mOpenFrames;  // how long each open panel has been open
    size_t mLastLoseCount = 0;
    Tavol::Testing::ScrewTapRule mRule;
    std::shared_ptr<Tavol::Sdk::DesktopStoreSdk> store = std::make_shared<Tavol::Sdk::DesktopStoreSdk>();
    Tavol::Testing::LocalGameServer server{h.DataDir() / "server"};
};

TEST_F(PlayerTourTest, AFreshPlayerReachesAndClosesEveryScreen) {
    Boot();
    ASSERT_TRUE(ReachHall()) << "tour: cannot reach the hall" << OpenPanels();
    Reached("hall");
    // The tutorial: the vehicle's dialogue, the refit button, the free first step.
    ASSERT_TRUE(ToAFreeHall("the first minutes"));
    ASSERT_TRUE(Saw("tutorial"));
    ASSERT_TRUE(Saw("refit panel"));

    // The coin counter opens the shop; a coin pack bought there completes
    // through the server's order and the store, and is delivered once.
    ASSERT_TRUE(OpenByTap("shop (from the coin counter)", [&] { return HallNode("weight_items/widget_coin/btn_shop"); },
                          TemplateRes::SHOP_PANEL));
    ASSERT_TRUE(StepWithServer([this] { return Game()->GetModel<UserModel>()->IsUserLogin(); }))
        << "the player never logged in";
    const int coins = Data().GetPropCount(kCoin);
    ASSERT_TRUE(TapWhenFree(*PanelNode(TemplateRes::SHOP_PANEL, kCoinPackRow)));
    ASSERT_TRUE(StepWithServer([this] { return store->IsPurchasing(); })) << "tour: no purchase started" << OpenPanels();
    ASSERT_TRUE(StepUntil([] { return Panel(TemplateRes::GAIN_REWARD_PANEL) != nullptr; }, 60 * 10))
        << "tour: cannot reach coin purchase delivered" << OpenPanels();
    Reached("coin purchase delivered");
    ASSERT_TRUE(CloseByTap("the purchase's reward", TemplateRes::GAIN_REWARD_PANEL, "Frame/Collect"));
    h.StepSeconds(3.0);  // the coins fly in
    EXPECT_EQ(server.Seen("/pay/google/order"), 1);
    EXPECT_EQ(WebCommonController::DeliverOrderList().size(), 1u);
    EXPECT_EQ(Data().GetPropCount(kCoin), coins + kCoinPackCoins);
    EXPECT_TRUE(store->PendingPurchases().empty()) << "the store heard the confirmation";
    ASSERT_TRUE(CloseByTap("shop", TemplateRes::SHOP_PANEL, "ctn_shop/top_bar/Close"));

    ASSERT_TRUE(OpenByTap("shop (from the heart counter)", [&] { return HallNode("weight_items/widget_heart/btn_heart"); },
                          TemplateRes::SHOP_PANEL));
    EXPECT_EQ(UIKit::GetPanel<ShopPanel>(TemplateRes::SHOP_PANEL)->mEnterType, ShopPanelEnterType::BuyHeart);
    ASSERT_TRUE(CloseByTap("shop", TemplateRes::SHOP_PANEL, "ctn_shop/top_bar/Close"));

    // The tab bar's vehicles tab, and back to the workshop.
    ASSERT_TRUE(OpenByTap("vehicles tab",
                          [&] { return PanelNode(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL, "ctn_items/item_vehicles"); },
                          TemplateRes::TRUCK_VEHICLES_PANEL));
    ASSERT_TRUE(CloseByTap("vehicles tab", TemplateRes::TRUCK_VEHICLES_PANEL, [&] {
        return PanelNode(TemplateRes::TRUCK_HALL_NAVIGATION_PANEL, "ctn_items/item_workshop");
    }));

#if TAVOL_DEBUG_ENTRY
    // The developer's panel moves the device to the A/B test's side where a
    // win goes straight on unless a refit step is affordable.
    auto winsReturnToTheHall = [&] { return Game()->SendQuery(GetCurPlanBoardPuzzleCommonConfig{})->returnHallAfterVictory > 0; };
    if (winsReturnToTheHall()) {
        ASSERT_TRUE(DebugAccessCode::Set(std::string(kAccessCode)));
        DebugPanel* debug = OpenDebugPanelFromTheHall(std::string(kAccessCode));
        ASSERT_NE(debug, nullptr) << "tour: cannot reach the debug panel" << OpenPanels();
        Reached("debug panel (from the hall's settings)");
        ASSERT_TRUE(TapWhenFree(*debug->GetGameObject().Find("Frame/Btn_OnChangePlan2")));
        h.StepFrames(2);
        ASSERT_FALSE(winsReturnToTheHall());
        ASSERT_TRUE(CloseByTap("debug panel", TemplateRes::DEBUG_PANEL, "Frame/Close"));
        if (Panel(TemplateRes::SETTING_PANEL)) ASSERT_TRUE(CloseByTap("settings", TemplateRes::SETTING_PANEL, "Frame/Close"));
        ASSERT_TRUE(ToAFreeHall("the debug panel"));
    }
#endif

    // Levels won, each followed home to the hall, which pops up what the
    // level unlocked: the 7-day reward, rate-us, the remove-ads offer.
    ASSERT_TRUE(PlayOn("7-day reward", [&] { return Saw("7-day reward"); }));
    ASSERT_TRUE(PlayOn("remove-ads offer", [&] { return Saw("remove-ads offer"); }));
    ASSERT_TRUE(ToAFreeHall("the remove-ads offer"));

    // The hall's settings offer ad removal too.
    ASSERT_TRUE(OpenByTap("settings (hall)", [&] { return HallNode("btn_setting"); }, TemplateRes::SETTING_PANEL));
    ASSERT_TRUE(OpenByTap("remove-ads offer (from the hall's settings)",
                          [&] { return PanelNode(TemplateRes::SETTING_PANEL, "Frame/Buttons/BtnRemoveAds"); },
                          TemplateRes::REMOVE_ADS_PANEL));
    ASSERT_TRUE(CloseByTap("remove-ads offer", TemplateRes::REMOVE_ADS_PANEL, "Frame/Close"));
    ASSERT_TRUE(ToAFreeHall("the remove-ads offer"));

    // In a level: its remove-ads button, and its settings' home button.
    ASSERT_TRUE(PlayOn("a level's board", [&] { return PlayingScreen() && Board() && !Board()->Logical().AllGameNail().empty(); }));
    h.StepSeconds(1.0);
    ASSERT_TRUE(OpenByTap("remove-ads offer (from the playing screen)",
                          [&] { return PanelNode(TemplateRes::GAMING_PANEL, "ctn_top/btn_remove_ad"); },
                          TemplateRes::REMOVE_ADS_PANEL));
    ASSERT_TRUE(CloseByTap("remove-ads offer", TemplateRes::REMOVE_ADS_PANEL, "Frame/Close"));
    ASSERT_TRUE(OpenByTap("settings (in a level)", [&] { return PanelNode(TemplateRes::GAMING_PANEL, "ctn_top/btn_pause"); },
                          TemplateRes::SETTING_PANEL));
    EXPECT_EQ(UIKit::GetPanel<SettingPanel>(TemplateRes::SETTING_PANEL)->mEntryType, SettingPanelEntryType::Gaming);
    ASSERT_TRUE(CloseByTap("settings (in a level)", TemplateRes::SETTING_PANEL, std::string(SettingPanel::kBtnHome)));
    ASSERT_TRUE(ToAFreeHall("the settings' home button"));
    ASSERT_EQ(PlayingScreen(), nullptr) << "home left the player in the level";
    Reached("hall (from the level's settings)");

    // Wins that go straight on: the first win at the streak's level presents
    // the win streak.
    ASSERT_TRUE(PlayOn("win streak", [&] { return Saw("win streak"); }, Play::Win, AfterWin::GoOn));
    ASSERT_TRUE(ToAFreeHall("the win streak"));
    ASSERT_TRUE(OpenByTap("win streak (from its hall widget)",
                          [&] { return HallNode("ctn_feature_widgets/widget_win_streak/btn"); },
                          TemplateRes::WIN_STREAK_PANEL));
    ASSERT_TRUE(CloseByTap("win streak", TemplateRes::WIN_STREAK_PANEL, "Frame/btn_close"));

    // A win with a refit step affordable sends the player back to the
    // garage, whose refit panel opens by itself.
    ASSERT_TRUE(PlayOn("a win with a refit step affordable", [&] {
        return Victory() && Victory()->ctn_btn && Victory()->ctn_btn->ActiveInHierarchy() && Levels()->GetLevelNum() > 11 &&
               Game()->SendQuery(TruckDataQueryIsHaveStepCanRefitQuery{}) &&
               !Game()->SendQuery(IsNeedOpenWinStreakNeedReturnHallQuery{});
    }, Play::Win, AfterWin::GoOn));
    ASSERT_TRUE(TapWhenFree(*PanelNode(TemplateRes::GAME_VICTORY_PANEL,
                                       "ctn_container/ctn_victoryComponent/ctn_btn/btn_single_coin")));
    auto refitFromGame = [&] {
        TruckRefitPanel* refit = Refit();
        return refit && refit->_RefitPanelData.OpenType == TruckRefitPanelOpenType::FromGame;
    };
    ASSERT_TRUE(StepUntil([&] {
        SkipTheStory();
        NoteScreens();
        return refitFromGame() || PlayingScreen() != nullptr;
    }, 60 * 30)) << "tour: cannot reach the refit panel after a win" << OpenPanels();
    ASSERT_TRUE(refitFromGame()) << "tour: cannot reach the refit panel after a win: the next level started"
                                 << OpenPanels();
    ASSERT_NE(MainPanel(), nullptr);
    Reached("refit panel (after a win, a step affordable)");
    ASSERT_TRUE(ToAFreeHall("the refit panel"));  // the player buys what the tokens pay for

    // Levels lost on purpose until no heart is left for the retry (on the
    // way the weekly treasure unlocks).
    ASSERT_TRUE(PlayOn("revive panel", [&] { return Saw("revive panel"); }, Play::Lose));
    ASSERT_TRUE(PlayOn("fail panel", [&] { return Saw("fail panel"); }, Play::Lose));
    ASSERT_TRUE(PlayOn("add-heart panel", [&] { return Saw("add-heart panel"); }, Play::Lose));
    ASSERT_TRUE(ToAFreeHall("the add-heart panel"));
    ASSERT_EQ(Hearts(), 0);
    ASSERT_TRUE(OpenByTap("add-heart panel (from Play, no heart left)",
                          [&] { return HallNode("btn_play"); }, TemplateRes::ADD_HEART_PANEL));
    ASSERT_TRUE(CloseByTap("add-heart panel", TemplateRes::ADD_HEART_PANEL, "Frame/btn_close"));
    // The player waits for the hearts to refill.
    h.StepFrame(5 * 900.0);
    h.StepSeconds(2.0);
    ASSERT_EQ(Hearts(), 5);

    // The weekly treasure pops up in the hall as it unlocks; its hall widget
    // opens it again.
    ASSERT_TRUE(PlayOn("weekly treasure", [&] { return Saw("weekly treasure"); }));
    ASSERT_TRUE(ToAFreeHall("the weekly treasure"));
    ASSERT_TRUE(OpenByTap("weekly treasure (from its hall widget)",
                          [&] { return HallNode("ctn_left_widgets/widget_nuts_treasure"); }, TemplateRes::NUTS_TREASURE_PANEL));
    ASSERT_TRUE(CloseByTap("weekly treasure", TemplateRes::NUTS_TREASURE_PANEL, "Frame/Close"));

    // The season pass: its start as it unlocks, then from its hall widget.
    ASSERT_TRUE(PlayOn("season pass", [&] { return Saw("season pass") && Saw("season pass start"); }));
    ASSERT_TRUE(ToAFreeHall("the season pass"));
    ASSERT_TRUE(OpenByTap("season pass (from its hall widget)",
                          [&] { return HallNode("ctn_feature_widgets/widget_nuts_pass/btn"); }, TemplateRes::NUTS_PASS_PANEL));
    ASSERT_TRUE(CloseByTap("season pass", TemplateRes::NUTS_PASS_PANEL, "Frame/btn_close"));
}

}  // namespace
