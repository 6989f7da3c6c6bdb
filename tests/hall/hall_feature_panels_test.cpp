// The hall's feature panels on their real templates: what each button grants
// and where (pending with a fly-in, stored at once), how many times, and what
// survives a panel that closes early.
#include <gtest/gtest.h>

#include "hall/add_heart_panel.h"
#include "hall/day_reward_panel.h"
#include "hall/free_pack_panel.h"
#include "hall/prop_widgets.h"
#include "hall/setting_panel.h"
#include "hall/spin_panel.h"
#include "hall/unlock_panels.h"
#include "liveops/feature_timer_commands.h"
#include "liveops/free_pack_commands.h"
#include "liveops/free_pack_model.h"
#include "puzzle/flow/game_func.h"
#include "puzzle/flow/level_end_commands.h"
#include "services/ad_sdk_def.h"
#include "tests/hall/hall_panels_fixture.h"

namespace {

using namespace HallPanelsTesting;

// The playing screen as far as the prop fly-in needs it: its three prop buttons.
std::string PlayingScreenStandIn() {
    // Node names and nesting are what count in this template. The prop buttons sit under
    // ctn_bottom/btn/prop_group, and RecordingPanel serves as the screen's panel component.
    return R"({"name": "GamingPanel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "components": [{"type": "RecordingPanel"}],
      "children": [{"name": "ctn_bottom", "rect": {"size": [600, 200]}, "children": [
        {"name": "btn", "rect": {"size": [600, 200]}, "children": [
          {"name": "prop_group", "rect": {"size": [600, 200]}, "children": [
            {"name": "hole", "rect": {"size": [100, 100], "pos": [-200, 0]}},
            {"name": "hammer", "rect": {"size": [100, 100]}},
            {"name": "toolbox", "rect": {"size": [100, 100], "pos": [200, 0]}}]}]}]}]})";
}

// Adds three things to the hall's panel world: a playing screen that can be opened, coin and heart
// stores that start at zero, and spin counters kept in two members of this object, so a test reads
// and changes them directly.
class HallFeaturePanelsTest : public HallPanelsFixture {
protected:
    // The base goes first because it creates the world that Data() reads. Prop 1001 is the coins
    // and 1002 the hearts; with both at 0, later checks can name absolute amounts.
    void SetUp() override {
        HallPanelsFixture::SetUp();
        Data().SavePropCount(1001, 0);
        Data().SavePropCount(1002, 0);
        // The factory is asked once per family. Families other than Spin get a default
        // FreeClaimCounters, while Spin's four functions read and write spinsToday and
        // spinUnlocked through this, so they must not outlive the test object.
        FreeClaimCounters::Install([this](FreeClaimFamily family) {
            FreeClaimCounters c;
            if (family != FreeClaimFamily::Spin) return c;
            c.todayCount = [this] { return spinsToday; };
            c.setTodayCount = [this](int n) { spinsToday = n; };
            c.unlocked = [this] { return spinUnlocked; };
            c.setUnlocked = [this](bool on) { spinUnlocked = on; };
            return c;
        });
    }
    // The counters and the random source are shared by the whole process. Both are replaced here,
    // before the base tears down, so no later test calls into this object or inherits a draw of
    // 400.
    void TearDown() override {
        FreeClaimCounters::Install({});
        SpinPanel::RandomSource() = [](int) { return 0; };
        HallPanelsFixture::TearDown();
    }
    // Runs the base's packing first and then adds the playing screen. The hook is const while
    // Source changes the fixture, hence the cast.
    bool WithDoor() const override {
        HallPanelsFixture::WithDoor();
        const_cast<HallFeaturePanelsTest*>(this)->Source(TemplateRes::GAMING_PANEL, PlayingScreenStandIn());
        return true;
    }
    // All but the time limit's guide picture: a picture missing from the bundle.
    std::vector<std::string> GuidePictures() const override {
        // The base lists the guide pictures last and ends with the one for "time", so dropping the
        // last path removes exactly that file. Reordering the base list would take away another
        // feature's picture and break the guide picture test.
        std::vector<std::string> paths = HallPanelsFixture::GuidePictures();
        paths.pop_back();
        return paths;
    }
    // Stored props already count for the player; pending ones wait for their fly-in to land. The
    // tests read the two apart because where a grant lands depends on which screen is open.
    int Stored(int id) { return Data().GetStoredPropCount(id); }
    int Pending(int id) { return Data().GetPropCatchCount(id); }

    // Back the Spin counters installed in SetUp. The wheel starts unlocked with no spin used, so a
    // test can spin straight away.
    int spinsToday = 0;
    bool spinUnlocked = true;
};

// Get and close are both ways to accept the prop, so each must grant it, and pressing more than
// once must not grant it again. The pop-up also raises the open-panel count while it shows and has
// to give that back.
TEST_F(HallFeaturePanelsTest, EitherUnlockButtonGrantsThePropOnceAndTheOpenCountReturns) {
    struct Case {
        const char* button;
        bool inLevel;
        int propId;
    };
    // Each button is tried in both places. Prop 1003 appears in the first and the last row, so the
    // last one starts with a prop already in store.
    for (const Case& c : {Case{"Frame/btn_get", false, 1003}, Case{"Frame/btn_close", false, 1004},
                          Case{"Frame/btn_get", true, 1005}, Case{"Frame/btn_close", true, 1003}}) {
        SCOPED_TRACE(testing::Message() << c.button << (c.inLevel ? " in a level" : " in the hall") << " prop " << c.propId);
        // Being in a level means here that the playing screen is open underneath.
        if (c.inLevel) Open<Tavol::Framework::UIPanel>(TemplateRes::GAMING_PANEL);
        // Amounts carry over from row to row, so the checks compare differences. The open count is
        // read after the playing screen opened, which leaves only the pop-up's own share in before
        // + 1.
        const int stored = Stored(c.propId), pending = Pending(c.propId), before = OpenCount();
        auto* panel = Open<GameUnlockPropPanel>(TemplateRes::UNLOCK_PROP_PANEL, std::make_shared<GameUnlockPropPanelData>(c.propId));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(OpenCount(), before + 1);
        EXPECT_EQ(panel->mPropId, c.propId);
        Click(*panel, c.button);
        // Calls the handlers directly, past the button. Click has stepped just one frame, so the
        // panel still exists; after the 40 frames below the pointer must not be used.
        panel->OnClickGetIt();  // a second press while the panel closes
        panel->OnClickClose();
        H().StepFrames(40);
        EXPECT_EQ(OpenCount(), before);
        EXPECT_EQ(UIKit::GetPanel(TemplateRes::UNLOCK_PROP_PANEL), nullptr);
        // In a level it waits as pending for the fly-in to its button; the hall has no such button.
        EXPECT_EQ(Stored(c.propId) - stored, c.inLevel ? 0 : 1);
        EXPECT_EQ(Pending(c.propId) - pending, c.inLevel ? 1 : 0);
        // Closed again so that the next row decides for itself whether a playing screen is there.
        if (c.inLevel) UIKit::ClosePanel(TemplateRes::GAMING_PANEL);
        H().StepFrames(40);
    }
}

// One panel holds two pages: pressing the picture swaps the unlock page for the guide page in
// place. The open count therefore rises by one for both pages and falls only when the guide is
// tapped away.
TEST_F(HallFeaturePanelsTest, ANewFeatureTurnsIntoItsGuideAndCountsItselfOnce) {
    const int before = OpenCount();
    auto* panel = Open<GameUnlockNewFeaturePanel>(
        TemplateRes::UNLOCK_NEW_FEATURE_PANEL, std::make_shared<GameUnlockNewFeaturePanelData>(cfg::UnlockType::FEATURE_SYMBOL));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(OpenCount(), before + 1);
    EXPECT_FALSE(panel->ctn_newFeatureGuide->ActiveSelf());
    Click(*panel, "Frame/ctn_container/btn_img");
    EXPECT_FALSE(panel->ctn_container->ActiveSelf());
    EXPECT_TRUE(panel->ctn_newFeatureGuide->ActiveSelf());
    EXPECT_TRUE(ActiveAt(*panel, "Frame/ctn_newFeatureGuide/ctn_shapedScrew"));
    EXPECT_FALSE(ActiveAt(*panel, "Frame/ctn_newFeatureGuide/ctn_iceScrew"));
    // The title and its shadow are two separate text nodes, so a change to one has to reach the
    // other.
    EXPECT_EQ(panel->text_title->GetText(), panel->text_titleShadow->GetText());
    // The guide's parts scale up one after another or together within these three seconds. A scale
    // near 1 on the tap button shows that its growth has ended.
    H().StepSeconds(3.0);
    EXPECT_NEAR(panel->btn_tap->GetTransform().LocalScale().x, 1.0f, 1e-3) << "the guide's parts have all grown in";
    Click(*panel, "Frame/ctn_newFeatureGuide/btn_tap");
    H().StepFrames(40);
    EXPECT_EQ(OpenCount(), before);
}

// Each feature's guide page, in both guide forms, shows its own container
// with its picture from the bundle; a picture that does not load leaves the
// placeholder and the guide still works.
TEST_F(HallFeaturePanelsTest, EachFeatureGuideShowsItsOwnPicture) {
    struct Case {
        cfg::UnlockType type;
        const char* container;
        bool packed;
    };
    // The third value tells whether the guide picture is in the bundle. It is false for the time
    // limit alone, matching the path that this fixture's GuidePictures leaves out.
    const Case cases[] = {
        {cfg::UnlockType::FEATURE_SYMBOL, "ctn_shapedScrew", true}, {cfg::UnlockType::FEATURE_FROZEN, "ctn_iceScrew", true},
        {cfg::UnlockType::FEATURE_CONNECT, "ctn_rope", true},       {cfg::UnlockType::FEATURE_SHIFT, "ctn_shift", true},
        {cfg::UnlockType::FEATURE_CHAIN, "ctn_chained", true},      {cfg::UnlockType::FEATURE_LOCK, "ctn_lock", true},
        {cfg::UnlockType::FEATURE_BOOM, "ctn_bomb", true},          {cfg::UnlockType::FEATURE_LIMIT_TIME, "ctn_time", false},
    };
    // Remembers one texture per feature for the comparison further down. An entry stays null where
    // no picture is packed.
    const Engine::Texture* seen[std::size(cases)] = {};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        for (bool onItsOwn : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.container << (onItsOwn ? " guide panel" : " new-feature panel"));
            Tavol::Framework::UIPanel* panel = nullptr;
            // The two forms share the same containers at different depths: directly under Frame in
            // the guide panel, one level deeper under ctn_newFeatureGuide in the unlock panel. The
            // prefix lets the same checks serve both.
            std::string frame;
            if (onItsOwn) {
                panel = Open<GameNewFeatureGuidePanel>(TemplateRes::UNLOCK_NEW_FEATURE_GUIDE_PANEL,
                                                       std::make_shared<GameNewFeatureGuidePanelData>(c.type));
                frame = "Frame/";
            } else {
                panel = Open<GameUnlockNewFeaturePanel>(TemplateRes::UNLOCK_NEW_FEATURE_PANEL,
                                                        std::make_shared<GameUnlockNewFeaturePanelData>(c.type));
                frame = "Frame/ctn_newFeatureGuide/";
                // The unlock panel starts on its first page, so its guide containers can be
                // checked only after this press. The null test keeps a failed open from being used
                // before the ASSERT below reports it.
                if (panel) Click(*panel, "Frame/ctn_container/btn_img");
            }
            ASSERT_NE(panel, nullptr);
            if (!onItsOwn) {
                // The cast holds because this branch runs only when the panel was opened as a
                // GameUnlockNewFeaturePanel.
                const auto* first = static_cast<GameUnlockNewFeaturePanel*>(panel);
                ASSERT_TRUE(first->IconNewFeature && first->IconNewFeature->HasSprite()) << "the first page's icon";
                EXPECT_EQ(first->IconNewFeature->GetSprite().Width(), 128.0f);
                EXPECT_FALSE(ActiveAt(*panel, "Frame/ctn_container/IconNewFeature/Icon")) << "no placeholder glyph";
            }
            // Goes through all containers, not just the expected one: a container left on from the
            // template's defaults would show two guides on top of each other.
            for (std::string_view other : NewFeatureContainers())
                EXPECT_EQ(ActiveAt(*panel, frame + std::string(other)), other == c.container) << other;
            Engine::GameObject* node = panel->GetGameObject().Find(frame + c.container + "/img_illustration");
            ASSERT_NE(node, nullptr);
            const Engine::Image* image = node->GetComponent<Engine::Image>();
            ASSERT_NE(image, nullptr);
            // For the time limit this expects no sprite, although its container was active just
            // above. A missing picture must not hide the guide.
            EXPECT_EQ(image->HasSprite(), c.packed);
            if (c.packed && image->HasSprite()) {
                EXPECT_EQ(image->GetSprite().Width(), 420.0f);
                EXPECT_EQ(image->GetSprite().Height(), 300.0f);
                seen[i] = image->GetSprite().texture.get();
                // Compares with the features before this one, for example FROZEN with SYMBOL only.
                // The second form of the same feature just writes its own entry again.
                for (size_t j = 0; j < i; ++j) EXPECT_NE(seen[j], seen[i]) << "the same picture as " << cases[j].container;
            }
            H().StepSeconds(3.0);
            // Checked for the missing picture as well, so the growing-in must run on a node
            // without a sprite.
            EXPECT_NEAR(node->GetTransform().LocalScale().x, 1.0f, 1e-3) << "the picture grew in";
            UIKit::ClosePanel(onItsOwn ? TemplateRes::UNLOCK_NEW_FEATURE_GUIDE_PANEL : TemplateRes::UNLOCK_NEW_FEATURE_PANEL);
            H().StepFrames(40);
        }
    }
}

TEST_F(HallFeaturePanelsTest, TheCoinRefillFillsUpToFiveAndLandsWhereThePlayerIs) {
    struct Case {
        const char* name;
        bool inLevel;
        int hearts, coins;
        int wantStored, wantPending, wantCoins;
        bool panelStays;
    };
    // The price is 250 and the target five hearts. From two hearts, exactly 250 coins buy the
    // missing three and leave 0, while 249 buy nothing and keep the panel open. With five hearts
    // already there the panel closes and the 300 coins stay. Hearts bought in the hall are
    // pending; in a level they are stored at once.
    const Case cases[] = {
        {"HallFromZero", false, 0, 300, 0, 5, 50, false},
        {"LevelFromZero", true, 0, 300, 5, 0, 50, false},
        {"HallFromTwo", false, 2, 250, 2, 3, 0, false},
        {"ShortOfCoins", false, 0, 249, 0, 0, 249, true},
        {"AlreadyFull", false, 5, 300, 5, 0, 300, false},
    };
    OpenMainPanel();  // the heart counter the hearts fly to
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().SavePropCount(1002, c.hearts);
        // The flush clears hearts still pending from the row before. Saving the count again after
        // it makes the stored number exactly c.hearts, whatever the flush did to it.
        Data().FlushAllPropCatchData();
        Data().SavePropCount(1002, c.hearts);
        Data().SavePropCount(1001, c.coins);
        // Left null for the hall rows. The panel takes missing data as a visit from the hall,
        // which the mEnterType check below confirms.
        Tavol::Framework::UIDataPtr data;
        if (c.inLevel) data = std::make_shared<AddHeartPanelData>(1, EnterGameType::FailReplay);
        auto* panel = Open<AddHeartPanel>(TemplateRes::ADD_HEART_PANEL, data);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->mEnterType, c.inLevel ? AddHeartPanelEnterType::FromGaming : AddHeartPanelEnterType::FromHall);
        EXPECT_EQ(TextAt(*panel, "Frame/btn_coin/Text"), "refill 250") << "the key, as no language is loaded here";
        Click(*panel, "Frame/btn_coin");
        EXPECT_EQ(Stored(1002), c.wantStored);
        EXPECT_EQ(Pending(1002), c.wantPending);
        EXPECT_EQ(Data().GetPropCount(1001), c.wantCoins);
        // A panel on its way out may still be registered, so being found is not enough to count as
        // staying. The pointer is read only after GetPanel has found something.
        EXPECT_EQ(UIKit::GetPanel(TemplateRes::ADD_HEART_PANEL) != nullptr && panel->State() != Tavol::Framework::PanelState::Closed,
                  c.panelStays);
        UIKit::ClosePanel(TemplateRes::ADD_HEART_PANEL);
        H().StepFrames(40);
    }
}

// The reward of an ad can arrive when its panel is gone, so the grant must not depend on the
// panel, and it must happen once however often the callback runs.
TEST_F(HallFeaturePanelsTest, TheVideoHeartIsGrantedOnceEvenAfterThePanelClosed) {
    auto* panel = Open<AddHeartPanel>(TemplateRes::ADD_HEART_PANEL);
    ASSERT_NE(panel, nullptr);
    const int before = OpenCount();
    Click(*panel, "Frame/btn_video");
    ASSERT_EQ(adPlacements, std::vector<int>{static_cast<int>(ENUM_AD_LOCATION::RewardHeartLackGetHeart)});
    // Takes a copy of the callback, so it can be called twice and after the panel is closed.
    auto reward = pendingAds.front();
    UIKit::ClosePanel(TemplateRes::ADD_HEART_PANEL);
    H().StepFrames(40);
    EXPECT_EQ(OpenCount(), before - 1);
    reward();
    reward();  // a mediation layer that calls back twice
    // The hearts started at 0. With the panel gone the one heart goes straight into the store.
    EXPECT_EQ(Stored(1002), 1);
}

// The caller passes in what should happen next, and the flow behind the panel waits for it. Every
// way out must therefore run it exactly once, including a close in the middle of the doubled
// reward's wait.
TEST_F(HallFeaturePanelsTest, TheDayRewardsContinuationRunsOnceWhicheverWayThePanelGoes) {
    struct Case {
        const char* name;
        int how;  // 0 plain claim, 1 close without claim, 2 doubled then closed during the wait, 3 doubled and waited
        int wantCoins;
        int wantClaims;
    };
    // Day 1 pays 50 coins and a doubled claim 100. Closing unclaimed pays nothing and records no
    // claim, yet still continues.
    const Case cases[] = {{"PlainClaim", 0, 50, 1}, {"ClosedUnclaimed", 1, 0, 0}, {"DoubledClosedEarly", 2, 100, 1},
                          {"DoubledWaited", 3, 100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int claims = 0;
        // The record's first two functions read and write the claim count; the last two report a
        // time of 0 and ignore what is written. They refer to a local of this loop pass, so each
        // pass installs a new set and the record is emptied after the loop.
        DayRewardRecord::Install({[&claims] { return claims; }, [&claims](int n) { claims = n; }, [] { return int64_t{0}; },
                                  [](int64_t) {}});
        Data().SavePropCount(1001, 0);
        int continued = 0;
        auto* panel = Open<DayRewardPanel>(TemplateRes::DAY_REWARD_PANEL,
                                           std::make_shared<DayRewardPanelData>([&continued] { ++continued; }));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->mDayTh, 1);
        ASSERT_TRUE(panel->mTodayReward.has_value());
        EXPECT_EQ(TextAt(*panel, "Frame/days/day_1/day_text"), "daily_today");
        if (c.how == 1) {
            Click(*panel, "Frame/btn_close");
        } else {
            Click(*panel, "Frame/btn_get");
            // Claiming does not close the panel. It raises a mask with the choice between taking
            // the reward as it is and doubling it with an ad.
            EXPECT_TRUE(panel->RewardMask->ActiveSelf());
            if (c.how == 0) {
                Click(*panel, "RewardMask/container/btn_final_get");
            } else {
                Click(*panel, "RewardMask/container/btn_ads_double");
                WatchAd();
                EXPECT_FALSE(ActiveAt(*panel, "RewardMask/container/btn_ads_double"));
                EXPECT_EQ(panel->mFinalReward, (HallPanelKit::Reward{{1001, 100}}));
                EXPECT_EQ(Pending(1001), 100) << "the doubled coins wait for their fly-in";
                if (c.how == 2) {
                    // Half a second is still inside the wait that follows the ad, so this close
                    // interrupts it. The DoubledWaited row leaves the panel to close by itself.
                    H().StepSeconds(0.5);
                    UIKit::ClosePanel(TemplateRes::DAY_REWARD_PANEL);
                }
            }
        }
        // Long enough for the wait to run out, so a continuation that fired on the early close and
        // again at the end of the wait would be counted twice here.
        H().StepSeconds(2.5);
        EXPECT_EQ(UIKit::GetPanel(TemplateRes::DAY_REWARD_PANEL), nullptr);
        EXPECT_EQ(continued, 1);
        EXPECT_EQ(claims, c.wantClaims);
        // No coin counter on screen: the coins count at once instead of waiting for ever.
        EXPECT_EQ(Stored(1001), c.wantCoins);
        EXPECT_EQ(Pending(1001), 0);
    }
    // The installed functions hold references to claims, which no longer exists after the loop.
    DayRewardRecord::Install({});
}

// The result is drawn and granted when the ad pays; the turning wheel only shows it. Losing the
// panel during the turn must therefore neither lose the reward nor pay it again.
TEST_F(HallFeaturePanelsTest, TheSpinsRewardIsStoredBeforeTheWheelTurns) {
    auto* panel = Open<SpinPanel>(TemplateRes::SPIN_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->TextGroupList.size(), 8u);
    // Time rewards are labelled in minutes, so 900 / 60 gives 15, while other props show their
    // count.
    EXPECT_EQ(panel->TextGroupList[4]->GetText(), "15m") << "900 s of unlimited hearts";
    EXPECT_EQ(panel->TextGroupList[1]->GetText(), "x1");
    SpinPanel::RandomSource() = [](int) { return 400; };  // slot 2 (370 to 549): 50 coins in the shipped table
    Click(*panel, "CtnBody/btn_spin");
    ASSERT_EQ(adPlacements, std::vector<int>{static_cast<int>(ENUM_AD_LOCATION::RewardSpin)});
    WatchAd();
    EXPECT_EQ(panel->PickedSlot(), 2);
    EXPECT_TRUE(panel->IsTurning());
    EXPECT_EQ(Pending(1001), 50) << "stored the moment the ad paid";
    // The day's count and the lock change together with the grant, so leaving mid-turn does not
    // give the spin back.
    EXPECT_EQ(spinsToday, 1);
    EXPECT_FALSE(spinUnlocked);
    H().StepSeconds(1.0);
    // Destroys the object without going through the panel's close. The panel pointer is dead from
    // here on.
    Engine::Destroy(&panel->GetGameObject());  // the app dies mid-turn
    // Runs past the time at which the wheel would have stopped. Still 50 pending means nothing was
    // added at the end of the turn.
    H().StepSeconds(6.0);
    EXPECT_EQ(Pending(1001), 50);
}

// The wheel pops up on its own when it unlocks: its close button must close it.
TEST_F(HallFeaturePanelsTest, TheWheelsCloseButtonClosesIt) {
    auto* panel = Open<SpinPanel>(TemplateRes::SPIN_PANEL);
    ASSERT_NE(panel, nullptr);
    Click(*panel, "CtnBody/btn_close");
    H().StepSeconds(1.0);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::SPIN_PANEL), nullptr);
}

// Four full rounds with a newly opened panel each time. The first three go from ad to claim, and
// the fourth is stopped by the daily count, which lives outside the panel.
TEST_F(HallFeaturePanelsTest, ThreeSpinsADayThenTheTip) {
    SpinPanel::RandomSource() = [](int) { return 0; };  // slot 0: 20 coins
    for (int spin = 1; spin <= 4; ++spin) {
        SCOPED_TRACE(spin);
        // A paid spin locks the wheel again. Without this the second round would be stopped by the
        // lock and the daily limit would not be reached.
        spinUnlocked = true;  // the shipped cool-down is 0
        auto* panel = Open<SpinPanel>(TemplateRes::SPIN_PANEL);
        ASSERT_NE(panel, nullptr);
        // Forgets the earlier rounds' ads, so that an empty list in the fourth round speaks for
        // that press alone.
        adPlacements.clear();
        Click(*panel, "CtnBody/btn_spin");
        if (spin == 4) {
            EXPECT_TRUE(adPlacements.empty()) << "no ad once the day's spins are used";
            EXPECT_NE(UIKit::GetPanel(TemplateRes::COMMON_TIP), nullptr);
            break;
        }
        WatchAd();
        // Outlasts the turn, after which the reward layer opens. The claim button can be pressed
        // only then.
        H().StepSeconds(6.7);
        EXPECT_TRUE(panel->GainRewardLayer->ActiveSelf());
        Click(*panel, "GainRewardLayer/btn_claim");
        H().StepSeconds(1.0);
        EXPECT_EQ(UIKit::GetPanel(TemplateRes::SPIN_PANEL), nullptr);
        // Each round adds 20 coins, so the totals read 20, 40 and 60.
        EXPECT_EQ(Data().GetPropCount(1001), 20 * spin);
    }
    // The refused fourth press is not counted.
    EXPECT_EQ(spinsToday, 3);
}

// Follows a day's pack through its two kinds of reward: the first item is timed and free, the
// others are paid by ads and open one after the other.
TEST_F(HallFeaturePanelsTest, AFreshFreePackDayAndAnAdThatEndsAfterThePanel) {
    FreePackModel& pack = world->Model<FreePackModel>();
    pack.FreePackActivityEnable.Value(true);
    pack.ResetDataWhenNewDay();
    pack.IsFirstRewardCanClaim.Value(true);
    // The flag above was set after the reset, so the badge is counted again here: one timed reward
    // and four ads make 5.
    pack.RefreshCanClaimRewardCount();
    EXPECT_EQ(pack.CanClaimRewardCount.Value(), 5);
    const int before = OpenCount();
    auto* panel = Open<FreePackPanel>(TemplateRes::FREE_PACK_PANEL);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->FreePackItemsList.size(), 5u);
    EXPECT_EQ(OpenCount(), before + 1);
    using S = FreePackItem::State;
    // Besides the timed item only the next ad item is open. Items 2 to 4 wait until the one before
    // them has been claimed.
    const S want[] = {S::Unlocked, S::Unlocked, S::Locked, S::Locked, S::Locked};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(panel->FreePackItemsList[i]->GetState(), want[i]) << "item " << i;
    EXPECT_EQ(TextAt(*panel, "Frame/items/item_3/text_propCount"), GameFunc::Instance().GetPropCountString(1006, 3));

    // The timed item pays 20 coins, locks itself for 60 minutes and takes the badge from 5 to 4.
    Click(*panel, "Frame/items/item_0/btn_claim");
    EXPECT_EQ(Data().GetPropCount(1001), 20);
    EXPECT_EQ(panel->FreePackItemsList[0]->GetState(), S::Locked);
    EXPECT_EQ(TextAt(*panel, "Frame/items/item_0/ctn_lock/text_time"), "60:00");
    EXPECT_EQ(pack.CanClaimRewardCount.Value(), 4);
    // The claim put a reward pop-up on top; it is put away before the list is used again.
    UIKit::ClosePanel(TemplateRes::GAIN_REWARD_PANEL);

    Click(*panel, "Frame/items/item_2/btn_claim");
    // Item 0 was pressed before this as well, so the empty list also shows that the timed reward
    // asks for no ad.
    EXPECT_TRUE(adPlacements.empty()) << "a locked item ignores the press";
    Click(*panel, "Frame/items/item_1/btn_claim");
    ASSERT_EQ(adPlacements, std::vector<int>{static_cast<int>(ENUM_AD_LOCATION::RewardFreePack)});
    // Copied so that it can run twice once the panel has gone. The 30 coins of item 1 must arrive
    // a single time: 20 + 30 = 50, the next index moves from 1 to 2 and the badge from 4 to 3.
    auto reward = pendingAds.front();
    UIKit::ClosePanel(TemplateRes::FREE_PACK_PANEL);
    H().StepFrames(40);
    EXPECT_EQ(OpenCount(), before);
    reward();
    reward();
    EXPECT_EQ(Data().GetPropCount(1001), 50) << "the paid reward counts once";
    EXPECT_EQ(pack.CanClaimFreeRewardIndex.Value(), 2);
    EXPECT_EQ(pack.CanClaimRewardCount.Value(), 3);
}

// Drives the widget by its two model values alone. Unlimited time wins over a running countdown,
// and the two displays must never show together.
TEST_F(HallFeaturePanelsTest, TheHeartCounterShowsTheNextHeartOrOnlyTheUnlimitedTime) {
    TruckMainPanel* main = OpenMainPanel();
    ASSERT_NE(main, nullptr);
    auto* widget = main->GetGameObject().Find("AnimatedPanel/Content/NormalArea/weight_items/widget_heart")->GetComponent<HeartWidget>();
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->text_time, nullptr);
    // A next heart of -1 means none is on its way, and the text is then the key for full. Minutes
    // are not folded into hours: 3700 s is 61 * 60 + 40, so 61:40. The last row comes after two
    // unlimited ones and shows that the counter finds its way back.
    struct Case {
        int64_t noLimitLeft, nextHeart;
        HeartWidget::DisplayState state;
        const char* time;      // the countdown, while it shows
        const char* noLimit;   // the unlimited time, while it shows
    } cases[] = {
        {0, -1, HeartWidget::DisplayState::LimitHeart, "hall_full", nullptr},
        {0, 75, HeartWidget::DisplayState::LimitHeart, "01:15", nullptr},
        {125, 75, HeartWidget::DisplayState::NoLimitHeart, nullptr, "02:05"},
        {3700, -1, HeartWidget::DisplayState::NoLimitHeart, nullptr, "61:40"},
        {0, 899, HeartWidget::DisplayState::LimitHeart, "14:59", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.noLimitLeft << " s unlimited, next heart " << c.nextHeart);
        Data().heartNextTime.Value(c.nextHeart);
        Data().displayNoLimitHeartNextTime.Value(c.noLimitLeft);
        // Gives the widget a frame to take up the new values before it is read.
        H().StepFrames(1);
        EXPECT_EQ(widget->State(), c.state);
        const bool limited = c.state == HeartWidget::DisplayState::LimitHeart;
        EXPECT_EQ(widget->CountText->GetGameObject().ActiveSelf(), limited);
        EXPECT_EQ(widget->heart_img->ActiveSelf(), limited);
        EXPECT_EQ(widget->no_limit_heart_img->ActiveSelf(), !limited);
        EXPECT_EQ(widget->text_no_limit_time->GetGameObject().ActiveSelf(), !limited);
        // A null text in the row means that display is hidden, so its old content does not matter.
        if (c.time) EXPECT_EQ(widget->text_time->GetText(), c.time);
        if (c.noLimit) EXPECT_EQ(widget->text_no_limit_time->GetText(), c.noLimit);
    }
}

}  // namespace

namespace {

// The hall with the settings panel's template packed too.
class HallSettingsButtonTest : public HallFeaturePanelsTest {
protected:
    // Extends the inherited list, which the base's WithDoor reads through this virtual function
    // when it packs the bundle.
    std::vector<std::string> Templates() const override {
        std::vector<std::string> all = HallFeaturePanelsTest::Templates();
        all.push_back(TemplateRes::SETTING_PANEL);
        return all;
    }
};

TEST_F(HallSettingsButtonTest, TheGearButtonOpensTheSettingsPanelOnce) {
    TruckMainPanel* main = OpenMainPanel();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::SETTING_PANEL), nullptr);
    Click(*main, std::string(TruckMainPanel::kSettingButtonPath));
    Tavol::Framework::UIPanel* settings = UIKit::GetPanel(TemplateRes::SETTING_PANEL);
    ASSERT_NE(settings, nullptr);
    // Confirms that the template carries the real settings class and not merely some panel under
    // that path.
    EXPECT_NE(dynamic_cast<SettingPanel*>(settings), nullptr);
    Click(*main, std::string(TruckMainPanel::kSettingButtonPath));  // a second tap while it is open
    // The same pointer means the second tap neither opened another copy nor replaced the first.
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::SETTING_PANEL), settings);
    UIKit::ClosePanel(TemplateRes::SETTING_PANEL);
    H().StepFrames(40);
    Click(*main, std::string(TruckMainPanel::kSettingButtonPath));
    EXPECT_NE(UIKit::GetPanel(TemplateRes::SETTING_PANEL), nullptr) << "it opens again after closing";
}

}  // namespace
