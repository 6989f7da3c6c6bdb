// The settings panel as a release build has it: the hall compiled without the
// developers' entry (TAVOL_DEBUG_ENTRY off, the default of a Release build).
// The panel comes from its shipped template and is pressed by taps; neither
// the hidden taps nor the development build's access code open anything, and
// that code is nowhere in this program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/ui/input_field.h"
#include "hall/prop_widgets.h"
#include "hall/setting_panel.h"
#include "resources/localization.h"
#include "resources/localization_text.h"
#include "resources/resource_paths.h"
#include "tests/support/recording_sdks.h"
#include "tests/ui/ui_kit_fixture.h"
#include "ui/ui_kit.h"

#if TAVOL_DEBUG_ENTRY
#error "this program is the release build's: it must be built against the hall without the debug entry"
#endif

namespace {

using namespace Tavol::Common;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

class ReleaseSettingsTest : public UIKitTesting::UIKitFixture {
protected:
    void SetUp() override {
        RegisterHallTypes();
        Tavol::Framework::RegisterLocalizationTextType();
        UIKitFixture::SetUp();
        mSdks = Tavol::Sdk::RecordingSdks::Install();
        Tavol::Framework::Localization::SetSystemLanguageSource([] { return std::string("en"); });
        Tavol::Framework::Localization::LoadLocalLanguageFile(true);
    }
    void TearDown() override {
        SettingPanel::SetDebugPanelOpener({});
        UIKitFixture::TearDown();
        Tavol::Sdk::SdkLayers::UseDesktop();
        Tavol::Framework::Localization::SetSystemLanguageSource({});
    }
    bool WithDoor() const override {
        auto* self = const_cast<ReleaseSettingsTest*>(this);
        self->Source(TemplateRes::SETTING_PANEL, UIKitTesting::ReadSource("assets/" + TemplateRes::SETTING_PANEL));
        self->Source("language/en.json", UIKitTesting::ReadSource("assets/language/en.json"));
        return true;
    }
    void TapAt(const Engine::GameObject& root, const std::string& path) {
        Engine::GameObject* node = root.Find(path);
        ASSERT_NE(node, nullptr) << path;
        H().Tap(glm::vec2(node->GetTransform().Position()));
    }
    static bool Shown(const Engine::GameObject& root, const std::string& path) {
        Engine::GameObject* node = root.Find(path);
        return node && node->ActiveInHierarchy();
    }

    std::shared_ptr<Tavol::Sdk::RecordingSdks> mSdks;
};

constexpr const char* kCodeMarker = "kDefaultAccessCode = \"";

// The code a development build takes, as its source gives it.
std::string DevelopmentAccessCode() {
    const std::string source = UIKitTesting::ReadSource("hall/setting_panel.cpp");
    const std::string marker = kCodeMarker;
    const std::size_t at = source.find(marker);
    if (at == std::string::npos) return {};
    const std::size_t start = at + marker.size();
    return source.substr(start, source.find('"', start) - start);
}

TEST_F(ReleaseSettingsTest, TheHiddenTapsAndTheDevelopmentCodeOpenNothing) {
    int opened = 0;
    SettingPanel::SetDebugPanelOpener([&opened] { ++opened; });
    auto* panel = dynamic_cast<SettingPanel*>(UIKit::OpenPanel(TemplateRes::SETTING_PANEL, UILevel::Panel,
                                                               PanelOpenAction::Scale, "common.ab", nullptr));
    ASSERT_NE(panel, nullptr);
    H().StepSeconds(0.6);
    const Engine::GameObject& root = panel->GetGameObject();
    ASSERT_TRUE(Shown(root, std::string(SettingPanel::kActiveTest)));

    // Twice the ten taps a development build wants, well within its five seconds.
    for (int i = 0; i < 20; ++i) {
        TapAt(root, std::string(SettingPanel::kActiveTest));
        H().StepSeconds(0.2);
    }
    EXPECT_FALSE(Shown(root, std::string(SettingPanel::kDebugObj))) << "the code entry showed";

    // Even typed into the hidden field and sent, the development code opens nothing.
    const std::string code = DevelopmentAccessCode();
    ASSERT_FALSE(code.empty());
    Engine::GameObject* field = root.Find(std::string(SettingPanel::kInputField));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->GetComponent<Engine::InputField>(), nullptr);
    field->GetComponent<Engine::InputField>()->SetText(code);
    panel->OnClickShowDebug();
    EXPECT_FALSE(DebugAccessCode::Matches(code));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(UIKit::GetPanel(TemplateRes::DEBUG_PANEL), nullptr);
}

// `strings` on the build finds no code: the program's own file does not hold it.
TEST(ReleaseBuild, TheDevelopmentAccessCodeIsNotInTheProgram) {
    const std::string code = DevelopmentAccessCode();
    ASSERT_FALSE(code.empty());
    std::ifstream self("/proc/self/exe", std::ios::binary);
    ASSERT_TRUE(self.good());
    const std::string bytes((std::istreambuf_iterator<char>(self)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.find(code), std::string::npos);
    // A text the program does hold is found so.
    EXPECT_NE(bytes.find(kCodeMarker), std::string::npos);
}

}  // namespace
