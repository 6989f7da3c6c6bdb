// The three prop buttons of the playing screen, built from its real template
// and tapped as the player would: the count shown, the lock below the unlock
// level (a locked tap uses nothing), the grey cover while the board cannot
// use the prop, a use that spends one and sends its gameplay event, and the
// add-prop offer when none is left.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "puzzle/panels/add_prop_panel.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/board/gameplay_events.h"
#include "puzzle/panels/prop_widget.h"
#include "tests/puzzle/playing_screen_fixture.h"
#include "ui/common_pop_panel.h"
#include "ui/widgets/scale_ani_btn.h"

namespace Tavol::Common {
namespace {

using Framework::UIKit;

// Each test follows the same path: start a level on the playing screen, store a prop count, begin
// recording events, tap, then compare the stored count, the widget and the recorded events. The
// helpers look the widget up through Screen() on every call instead of keeping a pointer, so loops
// that call Open again read the widget of the current screen.
class PropWidgets : public PlayingScreenTest::PlayingScreenFixture {
protected:
    // Returns void because a failing ASSERT macro leaves the enclosing function with a plain
    // return.
    void Open(int levelNum = 1) {
        StartWith(std::vector<PlayingScreenTest::LevelRow>(10), levelNum);
        ASSERT_NE(StartLevel(), nullptr);
    }
    static PropWidget* Widget(PropType type) {
        // Indexed by the enum's numeric value, so the names must stay in PropType's order: Hole 0,
        // Hammer 1, Toolbox 2. A further prop type needs its name here, or the index runs past the
        // array.
        const char* names[] = {"prop_hole", "prop_hammer", "prop_toolbox"};
        Engine::GameObject* object = Screen()->PropGroup->Find(names[static_cast<int>(type)]);
        return object ? object->GetComponent<PropWidget>() : nullptr;
    }
    // A tap on the widget's button, through the button's own click list.
    void Tap(PropType type) {
        Widget(type)->mBtn->onClick.Invoke();
        H().StepFrame();
    }
    static bool Grey(PropType type) { return Widget(type)->mUnlockState->Find("pic_grey")->ActiveSelf(); }
    static std::string CountText(PropType type) { return Widget(type)->text_count->GetText(); }
    // Gives 0 when there is no panel, so one comparison with a prop id checks both that the offer
    // is there and which prop it is for.
    static int AddPropPanelProp() {
        auto* panel = UIKit::GetPanel<AddPropPanel>(TemplateRes::ADD_PROP_PANEL);
        return panel ? panel->PropId() : 0;
    }
    static std::string ToastText() {
        auto* toast = UIKit::GetPanel<CommonTipPanel>(TemplateRes::COMMON_TIP);
        return toast && toast->Text ? toast->Text->GetText() : "";
    }
};

TEST_F(PropWidgets, UsingHoleAndToolboxSpendsOneAndSendsTheirEvent) {
    struct Case {
        PropType type;
        int propId;
    };
    // The hammer is left out because its tap does not spend; HammerArmsWithoutSpending covers it.
    for (const Case c : {Case{PropType::Hole, PropID::HoleId}, Case{PropType::Toolbox, PropID::ToolboxId}}) {
        SCOPED_TRACE(c.propId);
        Open();
        Data().SavePropCount(c.propId, 2);
        // Both events are recorded on both passes, so a tap that sends the other prop's event
        // fails as well.
        auto holes = Record<UseAddHolePropEvent>();
        auto boxes = Record<UseToolBoxPropEvent>();
        // On the second pass this also shows that Open cleared the flag which the first pass left
        // true.
        ASSERT_FALSE(Level().IsUserHasOperation.Value());

        Tap(c.type);
        EXPECT_EQ(Data().GetPropCount(c.propId), 1);
        EXPECT_EQ(CountText(c.type), "1") << "the widget follows the stored count";
        EXPECT_EQ(Level().GetPropUseThisLevelCount(c.propId), 1);
        EXPECT_EQ(holes->size(), c.type == PropType::Hole ? 1u : 0u);
        EXPECT_EQ(boxes->size(), c.type == PropType::Toolbox ? 1u : 0u);
        // The size check above does not stop the test and the toolbox pass leaves this list empty,
        // so front() needs the guard.
        if (!holes->empty()) EXPECT_EQ(holes->front().Count, 1);
        EXPECT_EQ(c.type == PropType::Hole ? Report().rewardUseHole.Value() : Report().rewardUseToolBox.Value(), 1);
        EXPECT_TRUE(Level().IsUserHasOperation.Value()) << "a prop use counts as the first move";
        EXPECT_FALSE(IsOpen(TemplateRes::ADD_PROP_PANEL));
        UIKit::CloseAllPanel();
        H().StepSeconds(1.0);
    }
}

TEST_F(PropWidgets, NoneLeftOffersToBuyOneAndTakesNothing) {
    struct Case {
        PropType type;
        int propId;
    };
    // The hammer belongs here too: with 0 stored its tap must open the offer and not arm it.
    for (const Case c : {Case{PropType::Hole, PropID::HoleId}, Case{PropType::Hammer, PropID::HammerId},
                         Case{PropType::Toolbox, PropID::ToolboxId}}) {
        SCOPED_TRACE(c.propId);
        Open();
        Data().SavePropCount(c.propId, 0);
        auto holes = Record<UseAddHolePropEvent>();
        auto hammers = Record<UseHammerPropEvent>();
        Tap(c.type);
        EXPECT_EQ(AddPropPanelProp(), c.propId);
        EXPECT_EQ(Data().GetPropCount(c.propId), 0);
        EXPECT_EQ(Level().GetPropUseThisLevelCount(c.propId), 0);
        EXPECT_TRUE(holes->empty());
        EXPECT_TRUE(hammers->empty());
        // Being shown the offer does not count as the player's first move, unlike a real use.
        EXPECT_FALSE(Level().IsUserHasOperation.Value());
        UIKit::CloseAllPanel();
        H().StepSeconds(1.0);
    }
}

TEST_F(PropWidgets, HammerArmsWithoutSpending) {
    Open();
    Data().SavePropCount(PropID::HammerId, 3);
    auto armed = Record<UseHammerPropEvent>();
    Tap(PropType::Hammer);
    EXPECT_EQ(armed->size(), 1u);
    EXPECT_EQ(Data().GetPropCount(PropID::HammerId), 3) << "spent only when a plank breaks";
    EXPECT_TRUE(Screen()->HammerUseTip->ActiveSelf());
}

TEST_F(PropWidgets, BoardStateGreysThePropAndATapOnlyExplains) {
    struct Case {
        PropType type;
        int propId;
        // Sends the board event that makes this case's prop unusable.
        std::function<void(Framework::IArchitecture&)> block;
        const char* tipKey;
    };
    const Case cases[] = {
        {PropType::Hole, PropID::HoleId, [](auto& a) { a.SendEvent(GameFreeHoleArriveLimitEvent{}); },
         "use_hole_limit_tip"},
        {PropType::Toolbox, PropID::ToolboxId, [](auto& a) { a.SendEvent(GameHasTwoActiveBoxEvent{}); },
         "use_toolbox_limit_tip"},
        {PropType::Hammer, PropID::HammerId, [](auto& a) { a.SendEvent(GameNoneBoardEvent{}); },
         "use_hammer_limit_tip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipKey);
        Open();
        // With 2 in stock, a refused tap can only come from the board state and not from an empty
        // count.
        Data().SavePropCount(c.propId, 2);
        auto holes = Record<UseAddHolePropEvent>();
        auto boxes = Record<UseToolBoxPropEvent>();
        auto hammers = Record<UseHammerPropEvent>();
        // Checked before the event, so the grey cover seen afterwards must come from it.
        EXPECT_FALSE(Grey(c.type));
        c.block(Arch());
        EXPECT_TRUE(Grey(c.type));
        EXPECT_FALSE(Widget(c.type)->IsCanUse());
        // The other widgets are not touched.
        for (PropType other : {PropType::Hole, PropType::Hammer, PropType::Toolbox})
            if (other != c.type) EXPECT_FALSE(Grey(other));

        Tap(c.type);
        EXPECT_EQ(Data().GetPropCount(c.propId), 2);
        EXPECT_TRUE(holes->empty() && boxes->empty() && hammers->empty());
        EXPECT_EQ(ToastText(), Framework::Localization::GetString(c.tipKey));
        // Guards the comparison above: ToastText gives an empty string when there is no toast,
        // which would equal an empty localized text.
        EXPECT_FALSE(ToastText().empty());

        // The level's end makes every prop usable again.
        Arch().SendEvent(GameClearEvent{});
        EXPECT_FALSE(Grey(c.type));
        EXPECT_TRUE(Widget(c.type)->IsCanUse());
        UIKit::CloseAllPanel();
        H().StepSeconds(1.0);
    }
}

TEST_F(PropWidgets, ToolboxComesBackOnlyWithBoxesLeftToOpen) {
    Open();
    Arch().SendEvent(GameHasTwoActiveBoxEvent{});
    ASSERT_TRUE(Grey(PropType::Toolbox));
    // The number in the event decides, not the drop to one active box alone: with 3 the cover
    // goes, with 1 it comes back.
    Arch().SendEvent(GameHasOneActiveBoxEvent{3});
    EXPECT_FALSE(Grey(PropType::Toolbox));
    EXPECT_TRUE(Widget(PropType::Toolbox)->IsCanUse());
    Arch().SendEvent(GameHasOneActiveBoxEvent{1});
    EXPECT_TRUE(Grey(PropType::Toolbox)) << "the last box: nothing left to open";
}

TEST_F(PropWidgets, LockedPropShowsItsLevelAndATapUsesNothing) {
    // Set before Open so the widget is built against this table. Level 4 is one short of 5, the
    // nearest case that is still locked.
    mPlayer->tableUnlockLevels[cfg::UnlockType::HOLE] = 5;
    Open(4);
    Data().SavePropCount(PropID::HoleId, 2);
    PropWidget* hole = Widget(PropType::Hole);
    auto holes = Record<UseAddHolePropEvent>();
    EXPECT_TRUE(hole->IsLocked());
    EXPECT_TRUE(hole->mLockState->ActiveSelf());
    EXPECT_FALSE(hole->mUnlockState->ActiveSelf());
    EXPECT_EQ(hole->text_unlock_level->GetText(), "Level 5");

    Tap(PropType::Hole);
    EXPECT_EQ(Data().GetPropCount(PropID::HoleId), 2);
    EXPECT_TRUE(holes->empty());
    EXPECT_FALSE(IsOpen(TemplateRes::ADD_PROP_PANEL));
    // A locked prop stays silent, while a greyed one explains itself with a toast.
    EXPECT_FALSE(IsOpen(TemplateRes::COMMON_TIP));

    // Reaching the unlock level opens it at once.
    Level().SetLevelNum(5);
    // No frame is stepped and the screen is not reopened, so the widget has to follow the level
    // number itself. Level 5 equals the unlock level, which pins the boundary as inclusive.
    EXPECT_FALSE(hole->IsLocked());
    EXPECT_TRUE(hole->mUnlockState->ActiveSelf());
    EXPECT_FALSE(hole->mLockState->ActiveSelf());
    Tap(PropType::Hole);
    EXPECT_EQ(Data().GetPropCount(PropID::HoleId), 1);
}

TEST_F(PropWidgets, CountShowsTheTotalAtFirstThenTheStoredPart) {
    // Open is not used here because both counts must be stored before StartLevel. The first label
    // is then 2 + 3 = 5; storing 4 afterwards shows 4, not 4 + 3 = 7.
    StartWith(std::vector<PlayingScreenTest::LevelRow>(3));
    Data().SavePropCount(PropID::HoleId, 2);
    Data().SavePropCatchCount(PropID::HoleId, 3);  // still flying in
    ASSERT_NE(StartLevel(), nullptr);
    EXPECT_EQ(CountText(PropType::Hole), "5");
    Data().SavePropCount(PropID::HoleId, 4);
    EXPECT_EQ(CountText(PropType::Hole), "4");
}

TEST_F(PropWidgets, UsePropCommandRefusesPropsItCannotUse) {
    Open();
    Data().SavePropCount(PropID::HammerId, 2);
    Data().SavePropCount(PropID::CoinId, 500);
    // Drops earlier log lines so that the count below covers these three commands only, one line
    // for each refused id.
    mLines.clear();
    for (int id : {PropID::HammerId, PropID::CoinId, 4242}) Arch().SendCommand(UsePropCommand(id));
    EXPECT_EQ(Data().GetPropCount(PropID::HammerId), 2);
    EXPECT_EQ(Data().GetPropCount(PropID::CoinId), 500);
    EXPECT_EQ(LinesContaining("cannot be used this way"), 3);
    // A refusal is not treated as running out: no offer opens, even for 4242, for which this test
    // stored no count.
    EXPECT_FALSE(IsOpen(TemplateRes::ADD_PROP_PANEL));
}

}  // namespace
}  // namespace Tavol::Common
