// The victory panel's two counters as the player watches them: the coin
// pill shows the coins held and rolls up when the coins land; the wrench pill
// keeps its wrench icon, shows the tokens held and only ever counts up when
// the big wrench lands, its landing flash goes again, and the reward's "x10"
// leaves with the wrench it labels. A drawn run keeps pictures of the panel
// in the build folder (victory_counters_*.png) for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "hall/prop_widgets.h"
#include "puzzle/flow/inventory_commands.h"
#include "tests/puzzle/level_flow_fixture.h"

namespace LevelFlowTest {
namespace {

using namespace Tavol::Common;

constexpr const char* kCoinCount = "ctn_top/ctn_widget/widget_coin/btn_shop/CountText";
constexpr const char* kWrenchPill = "ctn_top/ctn_widget/widget_wrechToken";

class VictoryCounters : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        RegisterHallTypes();  // the coin pill's counter
    }
    void TearDown() override {
        LevelEndServices::Current() = {};
        LevelFlowFixture::TearDown();
    }

    // Level 2 is won with 200 coins and 30 tokens held.
    GameVictoryPanel* Win() {
        StartWith(5, 2);
        Data().SavePropCount(PropID::CoinId, 200);
        Data().SavePropCount(PropID::WrenchToken, 30);
        StartLevel();
        Arch().SendCommand(GameVictoryCommand());
        Step(1);
        return Victory();
    }
    std::string TextAt(const char* path) {
        Engine::GameObject* object = Victory() ? Victory()->GetGameObject().Find(path) : nullptr;
        auto* text = object ? object->GetComponent<Engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // Every object named `name` in the whole panel root.
    static int CountNamed(const std::string& name) {
        int n = 0;
        std::vector<Engine::GameObject*> open{&Tavol::Framework::UIRoot::Instance()->GetGameObject()};
        while (!open.empty()) {
            Engine::GameObject* o = open.back();
            open.pop_back();
            n += o->Name() == name && o->ActiveInHierarchy();
            for (size_t i = 0; i < o->ChildCount(); ++i) open.push_back(o->Child(i));
        }
        return n;
    }
};

TEST_F(VictoryCounters, TheCoinPillShowsTheCoinsHeldAndRollsUpWhenTheCoinsLand) {
    GameVictoryPanel* v = Win();
    ASSERT_NE(v, nullptr);
    Step(1);
    EXPECT_EQ(TextAt(kCoinCount), "200");
    StepSeconds(3.0);
    v->OnClickSingleCoin();
    EXPECT_EQ(TextAt(kCoinCount), "200") << "the coins count once they have landed";
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60 * 4 && Victory(); ++frame) {
        Step(1);
        const std::string now = TextAt(kCoinCount);
        if (now != "<none>" && (shown.empty() || shown.back() != now)) shown.push_back(now);
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "210");
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(std::stoi(shown[i]), std::stoi(shown[i - 1])) << "never down";
}

TEST_F(VictoryCounters, TheWrenchPillOnlyCountsUpAndKeepsItsIcon) {
    GameVictoryPanel* v = Win();
    ASSERT_NE(v, nullptr);
    Engine::GameObject* pill = v->GetGameObject().Find(kWrenchPill);
    ASSERT_NE(pill, nullptr);
    auto* widget = pill->GetComponent<WrenchTokenWidget>();
    ASSERT_NE(widget, nullptr);
    Engine::Text* icon = pill->Find("img_wrench")->GetComponent<Engine::Text>();
    const std::string wrenchGlyph = icon->GetText();

    std::vector<int> shown;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        Step(1);
        if (shown.empty() || shown.back() != widget->ShownCount()) shown.push_back(widget->ShownCount());
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 30) << "the tokens held before the reward lands";
    EXPECT_EQ(shown.back(), 40);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]) << "the count never drops";

    // The landing flash has gone, and the pill still shows its wrench.
    EXPECT_EQ(CountNamed("Fx_Destination"), 0);
    EXPECT_EQ(icon->GetText(), wrenchGlyph);
    EXPECT_TRUE(icon->GetGameObject().ActiveInHierarchy());
}

TEST_F(VictoryCounters, TheRewardLabelLeavesWithTheWrenchItLabels) {
    GameVictoryPanel* v = Win();
    ASSERT_NE(v, nullptr);
    Step(2);
    ASSERT_NE(v->text_wrenchCount, nullptr);
    EXPECT_EQ(v->text_wrenchCount->GetText(), "x10");
    EXPECT_TRUE(v->text_wrenchCount->GetGameObject().ActiveInHierarchy()) << "beside the big wrench";
    EXPECT_TRUE(v->ctn_BigWrench->ActiveInHierarchy());
    StepSeconds(2.0);  // the wrench has flown (0.75 s wait, 1 s flight)
    EXPECT_FALSE(v->ctn_BigWrench->ActiveInHierarchy());
    EXPECT_FALSE(v->text_wrenchCount->GetGameObject().ActiveInHierarchy()) << "no label without its wrench";
    EXPECT_TRUE(v->ctn_victoryComponent->ActiveInHierarchy());
}

class VictoryCountersDrawn : public VictoryCounters {
protected:
    bool Rendered() const override { return true; }
};

TEST_F(VictoryCountersDrawn, PicturesOfThePanelAsTheRewardsLand) {
    const struct {
        int width, height;
        const char* name;
    } screens[] = {{720, 1280, "9x16"}, {1080, 2400, "9x20"}};
    for (const auto& screen : screens) {
        H().SetScreenSize(screen.width, screen.height);
        ASSERT_NE(Win(), nullptr);
        const struct {
            double after;
            const char* name;
        } moments[] = {{0.3, "opened"}, {1.3, "wrench_flying"}, {1.85, "wrench_landed"}, {3.5, "settled"}};
        double at = 0;
        for (const auto& m : moments) {
            StepSeconds(m.after - at);
            at = m.after;
            const auto path = std::filesystem::path(TAVOL_BINARY_DIR) /
                              (std::string("victory_counters_") + screen.name + "_" + m.name + ".png");
            EXPECT_TRUE(H().SaveScreenshot(path)) << screen.name << " " << m.name;
        }
        UIKit::CloseAllPanel();
        Step(30);
    }
}

}  // namespace
}  // namespace LevelFlowTest
