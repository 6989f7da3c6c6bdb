// The add-prop panel from its real template: its texts by prop, buying one
// with coins (exact price, one coin short), the spend's reason, the rewarded
// ad, and the hold it puts on the level's countdown while it is open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "puzzle/panels/add_prop_panel.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/flow/prop_panel_commands.h"
#include "services/web_events.h"
#include "tests/puzzle/playing_screen_fixture.h"

namespace Tavol::Common {
namespace {

using Framework::UIKit;

// SetUp starts every test with three default level rows, and a test that needs another setup calls
// StartWith again. The panel is looked up afresh by its template each time, so no pointer is kept
// from one opening to the next.
class AddPropPanels : public PlayingScreenTest::PlayingScreenFixture {
protected:
    void SetUp() override {
        PlayingScreenFixture::SetUp();
        StartWith(std::vector<PlayingScreenTest::LevelRow>(3));
    }
    // Asks for the panel, then steps one frame before looking it up. The result can be null, so
    // callers assert on it before use.
    AddPropPanel* Open(int propId) {
        OpenAddPropPanel(propId);
        H().StepFrame();
        return Panel();
    }
    static AddPropPanel* Panel() { return UIKit::GetPanel<AddPropPanel>(TemplateRes::ADD_PROP_PANEL); }
    // Two outcomes count as gone: the lookup finds nothing, or it finds a panel whose state is
    // Closed. A panel in any other state still counts as present.
    static bool Gone() {
        AddPropPanel* panel = Panel();
        return !panel || panel->State() == Framework::PanelState::Closed;
    }
};

TEST_F(AddPropPanels, ShowsTheTextsIconAndPriceOfItsProp) {
    struct Case {
        int propId;
        const char* title;
        const char* desc;
        const char* price;
    };
    const Case cases[] = {
        {PropID::HoleId, "add_prop_pop_hole", "unlocked_prop_pop_des_hole", "90"},
        {PropID::HammerId, "add_prop_pop_hammer", "unlocked_prop_pop_des_hammer", "120"},
        {PropID::ToolboxId, "add_prop_pop_toolbox", "unlocked_prop_pop_des_toolbox", "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.propId);
        AddPropPanel* panel = Open(c.propId);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->TitleText->GetText(), Framework::Localization::GetString(c.title));
        EXPECT_FALSE(panel->TitleText->GetText().empty());
        EXPECT_EQ(panel->DescText->GetText(), Framework::Localization::GetString(c.desc));
        EXPECT_EQ(panel->text_price->GetText(), c.price);
        // The icons are children named by prop id. Checking all three shows that the right one is
        // on and the other two are off.
        for (int id : {PropID::HoleId, PropID::HammerId, PropID::ToolboxId})
            EXPECT_EQ(panel->icon_prop->GetGameObject().Find(std::to_string(id))->ActiveSelf(), id == c.propId);
        // Closing and stepping a second lets the old panel go, so the next case does not read the
        // texts of the previous prop.
        UIKit::CloseAllPanel();
        H().StepSeconds(1.0);
    }
}

TEST_F(AddPropPanels, BuyingWithCoinsAtTheExactPriceSucceeds) {
    struct Case {
        int propId;
        int price;
        PropConsumeType reason;
    };
    const Case cases[] = {
        {PropID::HoleId, 90, PropConsumeType::GamingUseHole},
        {PropID::HammerId, 120, PropConsumeType::GamingUseHammer},
        {PropID::ToolboxId, 150, PropConsumeType::GamingUseToolbox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.propId);
        // The balance equals the price, so a purchase must land on exactly 0, for example 90 - 90
        // for the hole.
        Data().SavePropCount(PropID::CoinId, c.price);
        Data().SavePropCount(c.propId, 0);
        // Recording starts after both counts are set, so the two reports expected below come from
        // opening and buying alone.
        auto reports = Record<WebPropChangeEvent>();
        AddPropPanel* panel = Open(c.propId);
        ASSERT_NE(panel, nullptr);
        panel->OnClickUseCoin();
        EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 0);
        EXPECT_EQ(Data().GetPropCount(c.propId), 1);
        // An assert, since the lines below index both entries. The gained prop comes first, then
        // the coin spend as a negative change, -90 for the hole.
        ASSERT_EQ(reports->size(), 2u);
        EXPECT_EQ((*reports)[0].propid, c.propId);
        EXPECT_EQ((*reports)[0].debtid, static_cast<int>(PropProduceType::GamingCoinBuy));
        EXPECT_EQ((*reports)[1].propid, PropID::CoinId);
        EXPECT_EQ((*reports)[1].chgnum, -c.price);
        EXPECT_EQ((*reports)[1].debtid, static_cast<int>(c.reason));
        // Checked before any further frame is stepped: the reward must be open as soon as the
        // click returns, while the add-prop panel gets a second to close.
        EXPECT_TRUE(IsOpen(TemplateRes::GAIN_REWARD_PANEL)) << "the reward is shown";
        H().StepSeconds(1.0);
        EXPECT_TRUE(Gone());
        UIKit::CloseAllPanel();
        H().StepSeconds(1.0);
    }
}

TEST_F(AddPropPanels, OneCoinShortOpensTheShopAndKeepsThePanel) {
    // One below the hole's price of 90.
    Data().SavePropCount(PropID::CoinId, 89);
    Data().SavePropCount(PropID::HoleId, 0);
    AddPropPanel* panel = Open(PropID::HoleId);
    ASSERT_NE(panel, nullptr);
    // Drops lines logged while the panel opened, so a match below can only come from the click.
    mLines.clear();
    panel->OnClickUseCoin();
    H().StepSeconds(1.0);
    EXPECT_GT(LinesContaining(TemplateRes::SHOP_PANEL), 0) << "the shop is asked for";
    EXPECT_FALSE(Gone());
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 89);
    EXPECT_EQ(Data().GetPropCount(PropID::HoleId), 0);
}

TEST_F(AddPropPanels, RewardedAdGrantsOneAfterThePanelCloses) {
    mPlayer->canIgnoreRewardAd = true;  // the ad counts as watched at once
    Data().SavePropCount(PropID::HammerId, 0);
    // Read beforehand, so the check holds whatever balance the fixture gives.
    const int coins = Data().GetPropCount(PropID::CoinId);
    AddPropPanel* panel = Open(PropID::HammerId);
    ASSERT_NE(panel, nullptr);
    auto reports = Record<WebPropChangeEvent>();
    panel->OnClickVideo();
    H().StepSeconds(1.0);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(Data().GetPropCount(PropID::HammerId), 1);
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), coins) << "no coins for an ad";
    // A coin purchase makes two reports; a single one here means no coin spend was reported.
    ASSERT_EQ(reports->size(), 1u);
    EXPECT_EQ(reports->front().debtid, static_cast<int>(PropProduceType::GamingVideoBuy));
}

TEST(AddPropPanelAds, PlacementByProp) {
    EXPECT_EQ(AddPropPanel::AdLocationOf(PropID::HoleId), ENUM_AD_LOCATION::RewardUseHole);
    EXPECT_EQ(AddPropPanel::AdLocationOf(PropID::HammerId), ENUM_AD_LOCATION::RewardUseHammer);
    EXPECT_EQ(AddPropPanel::AdLocationOf(PropID::ToolboxId), ENUM_AD_LOCATION::RewardUseToolbox);
    // An id that is none of the three props falls back to the hole's placement.
    EXPECT_EQ(AddPropPanel::AdLocationOf(PropID::CoinId), ENUM_AD_LOCATION::RewardUseHole);
}

TEST_F(AddPropPanels, HoldsTheCountdownWhileOpen) {
    StartWith({{60}});
    GamingPanel* screen = StartLevel();
    ASSERT_NE(screen, nullptr);
    H().StepSeconds(1.0);
    UIKit::ClosePanel(TemplateRes::LIMIT_TIME_TIP_PANEL);
    H().StepSeconds(1.0);
    ASSERT_NE(Screen(), nullptr);
    Level().IsUserHasOperation.Value(true);
    // The clock must be seen running first, or an unchanged time later would prove nothing about
    // the hold.
    ASSERT_TRUE(screen->IsLimitClockRunning());

    ASSERT_NE(Open(PropID::HoleId), nullptr);
    EXPECT_EQ(Level().OpenPanelCountInGamingPanel.Value(), 1);
    // Read once the panel is open, so the frame stepped by Open cannot upset the comparison.
    const int left = screen->CurLimitTimeSeconds();
    H().StepSeconds(5.0);
    EXPECT_EQ(screen->CurLimitTimeSeconds(), left);
    Panel()->OnClickClose();
    H().StepSeconds(1.0);
    EXPECT_EQ(Level().OpenPanelCountInGamingPanel.Value(), 0);
    EXPECT_TRUE(screen->IsLimitClockRunning());
}

TEST_F(AddPropPanels, OpenPanelCountNeverGoesNegative) {
    // The floor matters for the next step: a stored -1 would turn the +1 into 0, and an open panel
    // would go uncounted.
    Arch().SendCommand(AddOpenPanelCountInGamingPanelCommand(-1));
    EXPECT_EQ(Level().OpenPanelCountInGamingPanel.Value(), 0);
    Arch().SendCommand(AddOpenPanelCountInGamingPanelCommand(+1));
    EXPECT_EQ(Level().OpenPanelCountInGamingPanel.Value(), 1) << "a later panel still holds the clock";
}

}  // namespace
}  // namespace Tavol::Common
