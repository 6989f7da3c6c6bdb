// The debug panel: its time scale, reward-ad skip, console switch, report
// texts and the cheats that act on the game's models.
#include "devtools/debug_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/platform/time.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "puzzle/flow/game_data_model.h"
#include "puzzle/flow/inventory_commands.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_player_profile.h"
#include "resources/localization.h"
#include "services/ad_commands.h"
#include "services/developer_events.h"
#include "services/player_state_source.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "engine/platform/log.h"
#include "engine/scene/prefab.h"
#include "tests/support/harness.h"
#include "tests/support/source_files.h"
#include "tests/support/recording_sdks.h"
#include "services/sdk/sdk_layers.h"

namespace {

using namespace Tavol::Common;

// Stands in for the player's profile. A plan of 0 means none is set, while 1 and 2 are the two
// states a flip moves between. The start values are picked for the cheats: group 12 is the last
// one, so a single step wraps it, plan1 can be flipped and plan2 cannot.
class FakeProfile final : public IDebugPlayerProfile {
public:
    // Any index other than 1 reads the second plan; there is no range check.
    int DevicePlan(int planIndex) const override { return planIndex == 1 ? plan1 : plan2; }
    void FlipDevicePlan(int planIndex) override {
        // Taken by reference, so the flip below writes into the field itself.
        int& plan = planIndex == 1 ? plan1 : plan2;
        // A plan of 0 stays 0, which is what makes the second plan still print N after a flip.
        // Otherwise 1 becomes 2 and 2 becomes 1.
        if (plan != 0) plan = plan == 1 ? 2 : 1;
    }
    // The number that follows the colon in the plan texts, as in "B:77".
    int Userid() const override { return 77; }
    int PlayerGroup() const override { return group; }
    void SetPlayerGroup(int g) override { group = g; }
    void AddDay() override { ++days; }

    int plan1 = 1, plan2 = 0, group = 12, days = 0;
};

// Builds a panel by hand with just the controls these tests read or drive, so most of them need no
// template. googletest makes a new fixture object for each test, so the world, the profile and the
// panel start afresh, while the static state they touch has to be put back in TearDown.
class DebugPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdks = Tavol::Sdk::RecordingSdks::Install();
        profile = std::make_shared<FakeProfile>();
        DebugPanel::SetPlayerProfile(profile);
        Engine::GameObject* root = Engine::GameObject::Create("DebugPanel");
        // Kept inactive while the fields are filled in, so the panel first becomes active with
        // every control below already in place.
        root->SetActive(false);
        panel = root->AddComponent<DebugPanel>();
        // Makes a named child of the root and returns its text component; the object tree owns it
        // and the panel only points at it.
        auto text = [root](const char* name) {
            Engine::GameObject* o = Engine::GameObject::Create(name, root);
            return o->AddComponent<Engine::Text>();
        };
        panel->speedText = text("speed");
        panel->text_rewardState = text("reward");
        panel->text_groupIndx = text("group");
        panel->text_plan = text("plan");
        panel->text_plan2 = text("plan2");
        panel->text_switch_language = text("language");
        Engine::GameObject* slider = Engine::GameObject::Create("slider", root);
        panel->rateSlider = slider->AddComponent<Engine::Slider>();
        // Sets the starting factor of 0.5 without telling listeners. The expected scales further
        // down are multiples of it.
        panel->rateSlider->SetValueWithoutNotify(0.5f);
        Engine::GameObject* refit = Engine::GameObject::Create("refit", root);
        panel->input_refitCount = refit->AddComponent<Engine::InputField>();
        // Comes last on purpose: the panel wakes with its profile and controls set, and its reward
        // text is already filled in when a test body begins.
        root->SetActive(true);
    }
    // The time scale, the two profiles and the SDK layer are static and would outlive the fixture.
    // A scale left at 1.5, for example, would change the speed of whatever runs next in this
    // process.
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        DebugPanel::SetPlayerProfile(nullptr);
        PlayerState::Install(nullptr);
        Tavol::Sdk::SdkLayers::UseDesktop();
    }
    // Returns the live model by reference, so tests can set its fields directly and read what the
    // commands did to it.
    TruckModel& Truck() { return world->Model<TruckModel>(); }

    // Declared before the world, so it is built first and destroyed last.
    Tavol::Testing::Harness harness;
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks;
    // The setup callback installs the puzzle profile before it adds the models, so a model that
    // asks for the profile while being added finds one. Its group index is fixed at 1 and has no
    // link to the group held by FakeProfile.
    std::unique_ptr<GarageTesting::World> world = std::make_unique<GarageTesting::World>([](GarageTesting::World& w) {
        auto p = std::make_shared<PuzzlePlayerProfile>();
        p->userGroupIndex = [] { return 1; };
        PuzzlePlayerProfile::Install(&w, p);
        w.With<GameDataModel>().With<TruckModel>().With<LevelModel>();
    });
    std::shared_ptr<FakeProfile> profile;
    // Borrowed from the object it was added to; the fixture does not delete it.
    DebugPanel* panel = nullptr;
};

TEST_F(DebugPanelTest, TheTimeScaleFollowsTheMultiplierAndTheSlider) {
    struct Step {
        const char* action;
        int multiplier;
        float scale;
        const char* text;
    };
    // The steps build on one another. The multiplier starts at 2, so the first reduce gives 1 and
    // the second shows that 1 is the floor. The scale is the multiplier times the slider: 3 x 0.25
    // = 0.75 after the slider moves. Reset then restores both factors, not just the multiplier.
    const std::vector<Step> steps{
        {"reduce", 1, 0.5f, "1 x 0.50 = 0.50"},  {"reduce", 1, 0.5f, "1 x 0.50 = 0.50"},
        {"increase", 2, 1.0f, "2 x 0.50 = 1.00"}, {"increase", 3, 1.5f, "3 x 0.50 = 1.50"},
        {"slider", 3, 0.75f, "3 x 0.25 = 0.75"},  {"reset", 2, 1.0f, "2 x 0.50 = 1.00"},
    };
    for (const Step& s : steps) {
        const std::string action = s.action;
        if (action == "reduce") panel->OnClickReduce();
        if (action == "increase") panel->OnClickIncrease();
        if (action == "reset") panel->OnClickReset();
        // Unlike the call in SetUp this one notifies, so the scale has to follow without a button
        // being pressed.
        if (action == "slider") panel->rateSlider->SetValue(0.25f);
        EXPECT_EQ(panel->speedMultiplier, s.multiplier) << action;
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), s.scale) << action;
        EXPECT_EQ(panel->speedText->GetText(), s.text) << action;
    }
    // The slider stood at 0.25 before the reset, so this proves that the control itself moved
    // back, not only the printed number.
    EXPECT_FLOAT_EQ(panel->rateSlider->Value(), 0.5f);
    // Ties go to the even hundredth.
    EXPECT_EQ(DebugPanel::SpeedFormula(1, 0.125f), "1 x 0.12 = 0.12");
    // Both numbers are ties: 0.375 goes up to 0.38 and 3 x 0.375 = 1.125 goes down to 1.12. The
    // product is taken from the unrounded factor, since 3 x 0.38 would print 1.14.
    EXPECT_EQ(DebugPanel::SpeedFormula(3, 0.375f), "3 x 0.38 = 1.12");
}

TEST_F(DebugPanelTest, RewardedAdsAreSkippedOnlyWhileThePanelIsOpen) {
    InstallGameServices([this]() -> Tavol::Framework::IArchitecture* { return world.get(); });
    int rewards = 0;
    // The counter goes up only when the command calls its reward callback, so it tells a granted
    // reward from an ad that was merely asked for.
    auto show = [&] { world->SendCommand(ShowRewardAdCommand(ENUM_AD_LOCATION::DefaultLoadAd, [&] { ++rewards; })); };

    EXPECT_EQ(panel->text_rewardState->GetText(), "have rewardAd");
    // One click changes both the label and the static flag that the ad command goes by.
    panel->OnIgnoreRewardClick();
    EXPECT_EQ(panel->text_rewardState->GetText(), "no rewardAd");
    EXPECT_TRUE(DebugPanel::IsIgnoringRewardAds());
    show();
    EXPECT_EQ(rewards, 1) << "the reward is granted at once";

    // The flag is static and does not vanish with the panel, so closing has to clear it. If it
    // stayed set, the second request would raise the count to 2.
    panel->Close(true, false);
    EXPECT_FALSE(DebugPanel::IsIgnoringRewardAds());
    show();
    EXPECT_EQ(rewards, 1) << "after the panel closed the ad is needed again";
}

TEST_F(DebugPanelTest, TheConsoleSwitchSendsTheShowEvent) {
    std::vector<bool> shown;
    world->RegisterEvent<RuntimeConsoleShowEvent>([&](const RuntimeConsoleShowEvent& e) { shown.push_back(e.IsShow); })
        .KeepForever();
    panel->OnClickOpenRuntimeConsole();
    panel->OnClickCloseRuntimeConsole();
    // Comparing the whole list checks the order and also that each click sends exactly one event.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST(DebugPanelReport, BoxColoursRunOverTheListAndMarkWhereTheyStartAgain) {
    // A third of the boxes count as pre and the rest as post: 9 gives 3 and 6. The colours in use
    // are the smaller of the list length and the post count, here 4. Nine entries are printed, so
    // the list starts again at the fifth and the ninth, but the mark appears at the first restart
    // only.
    EXPECT_EQ(DebugPanel::BoxColorLines(9, {0, 1, 2, 3}),
              "preBoxCount: 3 postBoxCount: 6\n"
              "boxColor: 0青 1绿 2灰 3橙 (循环)0青 1绿 2灰 3橙 0青 \n"
              "useColorCount: 4\n");
    // Twelve boxes with nine colours: use = 8, a line break after the tenth entry,
    // an unknown colour number prints as nothing.
    EXPECT_EQ(DebugPanel::BoxColorLines(12, {8, 7, 6, 5, 4, 3, 2, 99, 1}),
              "preBoxCount: 4 postBoxCount: 8\n"
              "boxColor: 8黄 7蓝 6紫 5红 4粉 3橙 2灰  (循环)8黄 7蓝 \n6紫 5红 \n"
              "useColorCount: 8\n");
    // With no colours there is nothing to wrap round to, so no entry is printed, while the box
    // counts still are.
    EXPECT_EQ(DebugPanel::BoxColorLines(3, {}), "preBoxCount: 1 postBoxCount: 2\nboxColor: \nuseColorCount: 0\n");
}

TEST(DebugPanelReport, TheCollectChainBreaksAfterEverySixthId) {
    std::vector<std::string> chain;
    // Thirteen ids fill two rows of six and leave one over, which shows that a short last row also
    // ends with a comma and a line break.
    for (int i = 1; i <= 13; ++i) chain.push_back(std::to_string(i));
    EXPECT_EQ(DebugPanel::CollectChainLines(chain), "collectChain: 1,2,3,4,5,6,\n7,8,9,10,11,12,\n13,\n");
    EXPECT_EQ(DebugPanel::CollectChainLines({}), "collectChain: \n");
}

TEST(DebugPanelReport, PlanTextsUseTheirOwnLetters) {
    EXPECT_EQ(DebugPanel::PlanText(1, 1, 5), "A:5");
    EXPECT_EQ(DebugPanel::PlanText(1, 2, 5), "B:5");
    EXPECT_EQ(DebugPanel::PlanText(2, 1, 5), "a:5");
    EXPECT_EQ(DebugPanel::PlanText(2, 2, 5), "b:5");
    // Plan 0 prints N in either slot's style of text; the letter's case only separates the first
    // plan (A, B) from the second (a, b).
    EXPECT_EQ(DebugPanel::PlanText(2, 0, 5), "N:5");
}

TEST_F(DebugPanelTest, TheShippedTemplateBindsEveryControl) {
    // Has to come before the template is built, so that the build can create the panel component
    // looked up below.
    RegisterDebugPanelType();
    std::vector<std::string> problems;
    // Collects every line that is not Info. The text is copied into a string because the view is
    // only borrowed for the call, and the sink is removed below before the list it writes to goes
    // away.
    const int sink = Engine::AddLogSink([&](Engine::LogLevel level, std::string_view line) {
        if (level != Engine::LogLevel::Info) problems.emplace_back(line);
    });
    const std::string file = "assets/common/prefab/prefab_debug_panel.prefab";
    auto prefab = Engine::Prefab::Parse(Tavol::Testing::ReadSource(file), file);
    ASSERT_NE(prefab, nullptr);
    // Built under a hidden holder: the template's own problems are logged while it is built.
    Engine::GameObject* holder = Engine::GameObject::Create("Holder", &harness.MakeCanvas()->GetGameObject());
    holder->AddComponent<Engine::RectTransform>();
    holder->SetActive(false);
    Engine::GameObject* built = Engine::Instantiate(*prefab, holder);
    ASSERT_NE(built, nullptr);
    Engine::RemoveLogSink(sink);
    // Reports each problem as its own failure and carries on, so one run names all the broken
    // bindings.
    for (const std::string& p : problems) ADD_FAILURE() << p;
    holder->SetActive(true);
    auto* shown = built->GetComponent<DebugPanel>();
    ASSERT_NE(shown, nullptr);
    // Runs the button's click handlers directly, with no touch or hit test. The assert inside
    // leaves only this lambda, so after a wrong path the test fails but goes on to the next press.
    auto press = [&](const std::string& path) {
        Engine::GameObject* target = built->Find(path);
        ASSERT_NE(target, nullptr) << path;
        target->GetComponent<Engine::Button>()->onClick.Invoke();
    };
    ASSERT_NE(shown->mPanel, nullptr);
    EXPECT_FALSE(shown->mPanel->ActiveSelf()) << "the extra group starts hidden";
    press("Frame/Btn_OnClickTest");
    EXPECT_TRUE(shown->mPanel->ActiveSelf());
    EXPECT_TRUE(shown->versionText->GetGameObject().ActiveSelf());
    // Looks only for the fixed start of the text, so a new config version does not break the test.
    EXPECT_NE(shown->versionText->GetText().find("unlock func config v"), std::string::npos);
    // The template brings its own slider value. One press from the starting multiplier of 2 must
    // give 3 x 0.50.
    press("Frame/Increase");
    EXPECT_EQ(shown->speedText->GetText(), "3 x 0.50 = 1.50");
#if TAVOL_DEBUG_ENTRY
    // The fake profile starts in group 12, so one press wraps to group 1.
    press("Frame/Btn_OnChangeGroupIndex");
    EXPECT_EQ(shown->text_groupIndx->GetText(), "Group: 1");
    press("Frame/Btn_OnClickShowJumpPanel");
    EXPECT_TRUE(shown->mJumpPanel->ActiveSelf());
#endif
}

#if TAVOL_DEBUG_ENTRY

TEST(DebugPanelCheatSteps, GroupsAndLanguagesWrap) {
    const std::vector<std::pair<int, int>> groups{{12, 1}, {11, 12}, {1, 2}, {0, 1}};
    // Groups run from 1 to 12. Group 12 goes back to 1, and 0, which lies outside the range, also
    // leads to 1.
    for (auto [from, to] : groups) EXPECT_EQ(DebugPanel::NextGroup(from), to) << from;
    const std::vector<std::pair<int, int>> languages{{14, 0}, {15, 1}, {0, 1}, {13, 14}};
    // Languages run from 0 to 14, counted modulo 15: 14 gives 0, and an out-of-range 15 gives 16 %
    // 15 = 1.
    for (auto [from, to] : languages) EXPECT_EQ(DebugPanel::NextLanguage(from), to) << from;
}

TEST(DebugPanelCheatSteps, NumberInputsTakeASignAndDigitsOnly) {
    struct Case {
        const char* text;
        // Empty means the text was refused, which is not the same as the fallback value.
        std::optional<int> value;
    };
    // Only an empty text yields the fallback of 7. One leading sign is allowed but needs digits
    // after it, spaces are not skipped, and a number too large for an int is refused rather than
    // clamped.
    const std::vector<Case> cases{{"", 7},          {"12", 12},          {"-3", -3},         {"+4", 4},
                                  {"abc", std::nullopt}, {"1.5", std::nullopt}, {"+", std::nullopt},
                                  {"+-2", std::nullopt}, {" 5", std::nullopt}, {"99999999999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(DebugPanel::ParseNumberInput(c.text, 7), c.value) << c.text;
}

TEST_F(DebugPanelTest, TheGroupCheatWrapsAndRefreshesItsText) {
    panel->OnChangeGroupIndex();
    EXPECT_EQ(profile->group, 1);
    EXPECT_EQ(panel->text_groupIndx->GetText(), "Group: 1");
    // The first plan starts at 1, so the flip makes it 2 and the letter B.
    panel->OnChangePlan();
    EXPECT_EQ(panel->text_plan->GetText(), "B:77");
    panel->OnChangePlan2();
    EXPECT_EQ(panel->text_plan2->GetText(), "N:77") << "an unknown plan stays";
}

TEST_F(DebugPanelTest, RefitStepsStopAtTheVehiclesLastStep) {
    GarageTesting::StoryTablesRestore stories;  // VehicleTables installs its own
    // Vehicle 1 has five steps, two of them bought.
    Tavol::Common::TruckTables tables = GarageTesting::VehicleTables({{1, "", 0}, {2, "", 0}});
    // The rows are keyed by step number under vehicle 1, which gives the step count of five
    // checked below.
    for (int id = 1; id <= 5; ++id) {
        TruckStepConfigData step;
        step.buildid = id;
        step.type = 2;
        step.tokenCount = 1;
        tables.step.data[1][id] = step;
    }
    TruckFunc::Instance()->SetTables(tables);
    ASSERT_EQ(TruckFunc::Instance()->GetTruckStepCountByTruckId(1), 5);
    world->SendCommand(IncreasePropCountCommand(1007, 100, PropProduceType::Unknown));
    Truck().TruckIndex = 1;
    Truck().TruckPerVehicleDatasDic[1].truckId = 1;
    // The first two steps go through the ordinary command, so the cheat continues from a state the
    // game itself produced.
    world->SendCommand(CompleteCurTruckStepCommand(1, 0, 0));
    world->SendCommand(CompleteCurTruckStepCommand(2, 0, 0));

    // Asks for five steps with three left. The count must end at 5, not at 2 + 5 = 7.
    panel->input_refitCount->SetText("5");
    panel->OnRefitCurTruck();
    EXPECT_EQ(Truck().GetVehicle(1)->truckPerStepDatasDic.size(), 5u) << "three left, three done";

    // Each click takes back one step even though the input still holds "5": 5 - 2 = 3.
    panel->OnUnRefitCurTruck();
    panel->OnUnRefitCurTruck();
    EXPECT_EQ(Truck().GetVehicle(1)->truckPerStepDatasDic.size(), 3u);
    panel->input_refitCount->SetText("");
    panel->OnRefitCurTruck();
    EXPECT_EQ(Truck().GetVehicle(1)->truckPerStepDatasDic.size(), 4u) << "an empty input does one step";
    // "x" is not a number and "0" is a valid count of nothing. With 4 of 5 steps done one is still
    // free, so a step taken by mistake would show in the count.
    panel->input_refitCount->SetText("x");
    panel->OnRefitCurTruck();
    panel->input_refitCount->SetText("0");
    panel->OnRefitCurTruck();
    EXPECT_EQ(Truck().GetVehicle(1)->truckPerStepDatasDic.size(), 4u) << "no step for a bad or zero count";
}

TEST_F(DebugPanelTest, TheLanguageCheatNamesTheNewLanguage) {
    // 14 is the last language before the wrap, so one click must land on 0.
    Tavol::Framework::Localization::SwitchLanguage(static_cast<Tavol::Framework::LanguageType>(14));
    panel->OnClickSwitchEnglishLanguage();
    EXPECT_EQ(static_cast<int>(Tavol::Framework::Localization::GetCurrentLangageType()), 0);
    EXPECT_EQ(panel->text_switch_language->GetText(), "英文");
}

#endif

}  // namespace
