// The settings pop-up, its hidden debug entry and the music rule, the rate-us
// flow and the feedback form, from their real templates, pressed by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/platform/kv_store.h"
#include "framework/vibrate_kit.h"
#include "hall/rate_us.h"
#include "hall/setting_panel.h"
#include "hall/setting_queries.h"
#include "hall/terms_panels.h"
#include "resources/audio/audio_kit.h"
#include "services/engine_util.h"
#include "services/server_def.h"
#include "services/web_manager.h"
#include "tests/hall/settings_shop_fixture.h"
#include "tests/support/loopback_http.h"

namespace {

using namespace SettingsShopTesting;
using Tavol::Framework::Audio::AudioKit;

// --- The hidden entry's tap window, on its own clock

struct TapSeriesCase {
    const char* name;
    std::vector<double> taps;  // monotonic seconds
    bool revealed;             // some tap was the tenth of a series
};

class DebugTapSeriesTest : public ::testing::TestWithParam<TapSeriesCase> {};

TEST_P(DebugTapSeriesTest, TenTapsMustFallWithinFiveSecondsOfTheFirst) {
    DebugTapSeries series;
    bool revealed = false;
    // Tap stands on the left of the || so that every tap reaches the series. The other way round,
    // the taps after a reveal would be skipped and the series would see fewer than the case lists.
    for (double t : GetParam().taps) revealed = series.Tap(t) || revealed;
    EXPECT_EQ(revealed, GetParam().revealed);
}

// The first tap is at from and the last at from + (count - 1) * step, because ten taps have only
// nine gaps: Run(100.0, 10, 0.5) ends at 104.5, not 105.
std::vector<double> Run(double from, int count, double step) {
    std::vector<double> taps;
    for (int i = 0; i < count; ++i) taps.push_back(from + i * step);
    return taps;
}

std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The window is measured from the first tap of a series and its end is excluded: a tenth tap at
// 104.5 reveals the entry, one at 105.0 does not. Nine quick taps from 100.0 end at 101.6, so a
// tap at 106.0 is too late for them and starts a new series. Alone it reveals nothing, but with
// nine more after it, up to 107.8, it does.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugTapSeriesTest,
    ::testing::Values(TapSeriesCase{"TenWithinFive", Run(100.0, 10, 0.5), true},
                      TapSeriesCase{"TenOverSix", Run(100.0, 10, 6.0 / 9.0), false},
                      TapSeriesCase{"TenthAtExactlyFive", Run(100.0, 10, 5.0 / 9.0), false},
                      TapSeriesCase{"NineThenAPauseThenOne", Join(Run(100.0, 9, 0.2), {106.0}), false},
                      TapSeriesCase{"NineThenAPauseThenTenMore", Join(Run(100.0, 9, 0.2), Run(106.0, 10, 0.2)), true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The settings panel

class SettingPanelTest : public SettingsShopFixture {
protected:
    // The opener and the access code are static and would carry over into later tests. The opener
    // may also hold a pointer to this fixture, so it must be cleared before the fixture goes away.
    // Setting the code to nullopt brings the built-in one back.
    void TearDown() override {
        SettingPanel::SetDebugPanelOpener({});
        DebugAccessCode::Set(std::nullopt);
        SettingsShopFixture::TearDown();
    }
    SettingPanel* OpenSettings(std::shared_ptr<SettingPanelUiData> data = nullptr) {
        return Open<SettingPanel>(TemplateRes::SETTING_PANEL, data);
    }
    // The settings with the access code set and the debug panel's opening
    // counted, after ten taps on the hidden area (each past the button's
    // cool-down).
    SettingPanel* OpenAndTapTheHiddenArea(const std::string& code) {
        // Replaces the real opening with a counter, so a test can tell "not opened" from "opened
        // once" without a debug panel.
        SettingPanel::SetDebugPanelOpener([this] { ++debugOpened; });
        EXPECT_TRUE(DebugAccessCode::Set(code));
        SettingPanel* panel = OpenSettings();
        // A missing panel is returned as null, not asserted here, as a fatal assertion cannot be
        // used in a function that returns a value. The callers assert on the result.
        if (!panel) return nullptr;
        for (int i = 0; i < 10; ++i) {
            TapAt(panel->GetGameObject(), "Frame/ActiveTest");
            // The steps put the tenth tap about 9 * 0.35 = 3.15 seconds after the first, well
            // inside the five-second window.
            H().StepSeconds(0.35);
        }
        return panel;
    }
    int debugOpened = 0;
};

#if TAVOL_DEBUG_ENTRY

struct DebugEntryCase {
    const char* name;
    // Stepped after each tap, so nine of these gaps lie between the first tap and the tenth: 0.4
    // gives about 3.6 seconds, inside the window, and 0.64 gives about 5.76, outside it.
    double secondsBetweenTaps;
    bool entryShown;
};

// SettingPanelTest already brings in the gtest Test base, so the parameter comes from
// WithParamInterface. TestWithParam would add a second Test base.
class SettingDebugEntryTest : public SettingPanelTest, public ::testing::WithParamInterface<DebugEntryCase> {};

TEST_P(SettingDebugEntryTest, TenTapsWithinFiveSecondsShowTheCodeEntry) {
    SettingPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    const Engine::GameObject& root = panel->GetGameObject();
    EXPECT_FALSE(Shown(root, "Frame/debugObj"));
    for (int i = 0; i < 10; ++i) {
        TapAt(root, "Frame/ActiveTest");
        H().StepSeconds(GetParam().secondsBetweenTaps);
    }
    EXPECT_EQ(Shown(root, "Frame/debugObj"), GetParam().entryShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingDebugEntryTest,
                         ::testing::Values(DebugEntryCase{"TenTapsInAboutFourSeconds", 0.4, true},
                                           DebugEntryCase{"TenTapsInSixSeconds", 0.64, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingPanelTest, OnlyTheAccessCodeOpensTheDebugPanelAndNeitherTextIsLogged) {
    SettingPanel* panel = OpenAndTapTheHiddenArea("qwertyuiop123");
    ASSERT_NE(panel, nullptr);
    const Engine::GameObject& root = panel->GetGameObject();
    ASSERT_TRUE(Shown(root, "Frame/debugObj"));
    Engine::InputField* field = root.Find("Frame/debugObj/inputField")->GetComponent<Engine::InputField>();
    ASSERT_NE(field, nullptr);

    // The match must be exact: the list holds an empty text, the code one character short, one
    // character too long and in capitals, and an unrelated text. The 0.35 second step after each
    // press lets the button's cool-down pass, so that the next press counts.
    for (const char* wrong : {"", "qwertyuiop12", "qwertyuiop1234", "QWERTYUIOP123", "garagetool731"}) {
        field->SetText(wrong);
        TapAt(root, "Frame/debugObj/BtnShow");
        H().StepSeconds(0.35);
        EXPECT_EQ(debugOpened, 0) << wrong;
    }
    field->SetText("qwertyuiop123");
    TapAt(root, "Frame/debugObj/BtnShow");
    // The counter is never reset, so 1 also confirms that none of the earlier attempts opened the
    // panel late.
    EXPECT_EQ(debugOpened, 1);
    // The searched text is the beginning shared by the right code and the two attempts that differ
    // only in length, so one search covers all three.
    EXPECT_EQ(LinesContaining("qwertyuiop"), 0);
}

#else

// Built without the entry: the taps show nothing and even the right code,
// were it typed, opens nothing.
TEST_F(SettingPanelTest, WithoutTheDebugEntryNeitherTheTapsNorTheCodeOpenAnything) {
    SettingPanel* panel = OpenAndTapTheHiddenArea("qwertyuiop123");
    ASSERT_NE(panel, nullptr);
    const Engine::GameObject& root = panel->GetGameObject();
    EXPECT_FALSE(Shown(root, "Frame/debugObj"));
    Engine::InputField* field = root.Find("Frame/debugObj/inputField")->GetComponent<Engine::InputField>();
    ASSERT_NE(field, nullptr);
    field->SetText("qwertyuiop123");
    // The handler is called directly because the button sits under a hidden node and TapAt refuses
    // to tap what is not active. This way the handler itself is shown to do nothing.
    panel->OnClickShowDebug();
    EXPECT_EQ(debugOpened, 0);
}

#endif  // TAVOL_DEBUG_ENTRY

TEST_F(SettingPanelTest, TheAccessCodeIsASettingWithABuiltInDefault) {
    const std::string builtIn = DebugAccessCode::Get();
    EXPECT_EQ(builtIn.size(), 13u);
    // An empty code is refused and leaves the current one in place, which the next line checks.
    // Otherwise an empty input field would match it.
    EXPECT_FALSE(DebugAccessCode::Set(std::string()));
    EXPECT_EQ(DebugAccessCode::Get(), builtIn);
    ASSERT_TRUE(DebugAccessCode::Set("abcdefghij999"));
    EXPECT_TRUE(DebugAccessCode::Matches("abcdefghij999"));
    EXPECT_FALSE(DebugAccessCode::Matches(builtIn));
    // The override replaces the built-in code while it is set, and nullopt removes it again.
    DebugAccessCode::Set(std::nullopt);
    EXPECT_TRUE(DebugAccessCode::Matches(builtIn));
}

TEST_F(SettingPanelTest, AFreshInstallPlaysMusicInTheHallOnlyAndShowsAds) {
    EXPECT_TRUE(Settings().adState.Value());
    EXPECT_TRUE(world->SendQuery(IsHallMusicOpenQuery()));
    EXPECT_FALSE(world->SendQuery(IsGamingMusicOpenQuery()));
    EXPECT_FALSE(world->SendQuery(IsAdjustedMusicInGamingQuery()));
}

struct MusicCase {
    const char* name;
    bool inLevel;
    bool musicBefore;
    // The adjusted mark depends on where the switch was used, not on its direction: in a level it
    // is set by turning music on as well as off, in the hall by neither.
    bool adjustedAfter;
};

class SettingMusicTest : public SettingPanelTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(SettingMusicTest, TheMusicSwitchDrivesHallAndLevelMusicAndMarksALevelAdjustment) {
    const MusicCase& c = GetParam();
    // The switch flips the current state, so the starting state has to be in place before the
    // panel opens and the tap lands.
    AudioKit::Settings().IsMusicOn.Value(c.musicBefore);
    // An open playing screen is what makes this a level, so it must be there before the switch is
    // tapped.
    if (c.inLevel) UIKit::OpenPanel(TemplateRes::GAMING_PANEL, UILevel::Menu);
    SettingPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    TapAt(panel->GetGameObject(), "Frame/Music/Switch");
    const bool now = !c.musicBefore;
    EXPECT_EQ(AudioKit::Settings().IsMusicOn.Value(), now);
    EXPECT_EQ(Settings().isHallMusicOpen.Value(), now);
    EXPECT_EQ(Settings().isGamingMusicOpen.Value(), now);
    EXPECT_EQ(Settings().isAdjustedMusicInGaming.Value(), c.adjustedAfter);
    // The default of -1 tells "never stored" from "stored as off": a change made in the hall must
    // not write this key at all.
    EXPECT_EQ(Engine::Prefs().GetInt("SettingModel.isAdjustedMusicInGameing", -1), c.adjustedAfter ? 1 : -1);
    EXPECT_EQ(Shown(panel->GetGameObject(), "Frame/Music/Switch/On"), now);
    // Back in the hall, with the panel closed, the kit's switch follows the hall flag.
    panel->CloseSelf();
    H().StepSeconds(0.6);
    // Puts the kit's switch on the wrong value first, so the check after ApplyHallMusic can only
    // pass if that call really sets it from the hall flag.
    AudioKit::Settings().IsMusicOn.Value(!now);
    ApplyHallMusic(*world);
    EXPECT_EQ(AudioKit::Settings().IsMusicOn.Value(), now);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingMusicTest,
                         ::testing::Values(MusicCase{"OffInTheHall", false, true, false},
                                           MusicCase{"OnInTheHall", false, false, false},
                                           MusicCase{"OnInALevel", true, false, true},
                                           MusicCase{"OffInALevel", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingPanelTest, TheRemoveAdsButtonFollowsTheUnlockLevelAndDisappearsWhenAdsAreRemoved) {
    player->tableUnlockLevels[cfg::UnlockType::REMOVE_AD_POP] = 12;
    Level().SetLevelNum(11);
    SettingPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    const Engine::GameObject& root = panel->GetGameObject();
    EXPECT_FALSE(Shown(root, "Frame/Buttons/BtnRemoveAds"));
    // The unlock level itself counts as unlocked: with 12 in the table, level 11 hides the button
    // and level 12 shows it. The panel stays open throughout, so the button must follow both the
    // level and the ad state as they change.
    Level().SetLevelNum(12);
    EXPECT_TRUE(Shown(root, "Frame/Buttons/BtnRemoveAds"));
    Settings().adState.Value(false);
    EXPECT_FALSE(Shown(root, "Frame/Buttons/BtnRemoveAds"));
}

TEST_F(SettingPanelTest, InsideALevelOnlyTheHomeButtonShowsAndThePanelPausesTheLevel) {
    // With the unlock at level 1 and the player at 30, the remove-ads button would be due in the
    // hall, so its absence here comes from the Gaming entry type.
    player->tableUnlockLevels[cfg::UnlockType::REMOVE_AD_POP] = 1;
    Level().SetLevelNum(30);
    const int before = Level().OpenPanelCountInGamingPanel.Value();
    SettingPanel* panel = OpenSettings(std::make_shared<SettingPanelUiData>(SettingPanelEntryType::Gaming));
    ASSERT_NE(panel, nullptr);
    const Engine::GameObject& root = panel->GetGameObject();
    EXPECT_TRUE(Shown(root, "Frame/Buttons/BtnHome"));
    for (const char* hidden : {"Frame/Buttons/BtnRemoveAds", "Frame/Buttons/BtnRateUs", "Frame/Buttons/BtnTermPrivacy"})
        EXPECT_FALSE(Shown(root, hidden)) << hidden;
    // The count goes up by one while the panel is open and must come back to its old value on
    // closing. The checks are relative to the value read before opening, so they don't depend on
    // where the count starts.
    EXPECT_EQ(Level().OpenPanelCountInGamingPanel.Value(), before + 1);
    TapAt(root, "Frame/Close");
    H().StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(TemplateRes::SETTING_PANEL));
    EXPECT_EQ(Level().OpenPanelCountInGamingPanel.Value(), before);
}

TEST_F(SettingPanelTest, TheTermsButtonClosesSettingsAndOpensTheTermsWithoutThePersonalButton) {
    SettingPanel* panel = OpenSettings();
    ASSERT_NE(panel, nullptr);
    TapAt(panel->GetGameObject(), "Frame/Buttons/BtnTermPrivacy");
    H().StepSeconds(0.6);
    EXPECT_FALSE(IsOpen(TemplateRes::SETTING_PANEL));
    // GetPanel gives null when the terms panel is not open and the cast passes that on, so the
    // assertion below covers both a missing panel and one of another type.
    auto* terms = dynamic_cast<TermsPanel*>(UIKit::GetPanel(TemplateRes::TERMS_PANEL));
    ASSERT_NE(terms, nullptr);
    EXPECT_FALSE(Shown(terms->GetGameObject(), "Frame/BtnPersonal"));
    EXPECT_FALSE(Shown(terms->GetGameObject(), "Frame/BtnEuPolicy")) << "the desktop is outside the consent region";
    TapAt(terms->GetGameObject(), "Frame/BtnPrivacy");
    const auto& calls = sdks->log->Calls();
    // The recorded SDK set logs the call, so the test can check the exact address and that one tap
    // opened it just once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Bridge.OpenUrl " + std::string(Tavol::Net::ServerDef::PrivacyUrl)), 1);
}

}  // namespace

namespace {

// --- The update panel, opened by the config controller's notice

struct UpdateCase {
    const char* name;
    UpdatePriority priority;
    bool dismissable;
};

class UpdatePanelTest : public SettingsShopFixture, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdatePanelTest, AForcedUpdateOffersOnlyTheUpdateButton) {
    const UpdateCase& c = GetParam();
    // The opener has to be installed before the event is sent, as it is what answers the event by
    // opening the panel.
    InstallUpdatePanelOpener(*world);
    world->SendEvent(OpenUpdatePanelEvent{UpdateInfo{c.priority}});
    H().StepSeconds(0.6);
    auto* panel = dynamic_cast<UpdatePanel*>(UIKit::GetPanel(TemplateRes::UPDATE_PANEL));
    ASSERT_NE(panel, nullptr);
    const Engine::GameObject& root = panel->GetGameObject();
    // Both ways out, the close button and the refusal button, go together: a forced update shows
    // neither, a prompted one shows both.
    EXPECT_EQ(Shown(root, "Frame/CloseBtn"), c.dismissable);
    EXPECT_EQ(Shown(root, "Frame/NotBtn"), c.dismissable);
    TapAt(root, "Frame/BtnUpdate");
    H().StepSeconds(0.4);
    const auto& calls = sdks->log->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Bridge.OpenUrl market://details?id=com.tavol.quillamar.free.game"), 1);
    EXPECT_TRUE(IsOpen(TemplateRes::UPDATE_PANEL)) << "the panel stays for the way back from the store";
    if (c.dismissable) {
        TapAt(root, "Frame/NotBtn");
        H().StepSeconds(0.6);
        EXPECT_FALSE(IsOpen(TemplateRes::UPDATE_PANEL));
    }
}

INSTANTIATE_TEST_SUITE_P(Priorities, UpdatePanelTest,
                         ::testing::Values(UpdateCase{"Forced", UpdatePriority::ForcedUpdate, false},
                                           UpdateCase{"Prompt", UpdatePriority::PromptUpdate, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
