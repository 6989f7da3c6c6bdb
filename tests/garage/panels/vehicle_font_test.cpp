// The vehicle's own font ("font.asset" of its bundle) on the texts of the
// refit rows, the dialogue and the choice title: taken in languages other
// than English, the template's font otherwise, and the template's font with
// one logged error when the bundle's font cannot be read.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/render/font.h"
#include "garage/data/story_func.h"
#include "garage/panels/story_panel.h"
#include "garage/panels/truck_choice_panel.h"
#include "garage/panels/truck_refit_panel.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "tests/garage/panels/garage_panel_fixture.h"
#include "ui/ui_kit.h"
#include "ui/widgets/sprite_switch.h"

namespace {

using namespace Tavol::Common;
using Tavol::Framework::LanguageType;
using Tavol::Framework::PanelOpenAction;
using Tavol::Framework::UIKit;
using Tavol::Framework::UILevel;

// Vehicle 1 gets a face the templates do not use; vehicle 2's font is broken.
const std::string kVehicleFace = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
// The font the templates give to the texts checked here, and so the expected one whenever the
// vehicle's font is not taken.
const std::string kBold = "fonts/DejaVuSans-Bold.ttf";

// A text's font as drawn, and the font its template gave it.
struct Drawn {
    std::string font;
    std::string designed;
};
// Both vehicles get the same texts. The keys serve the step names, the dialogue line and the
// speaker's name, and the two languages differ enough to show which one a row was filled in.
constexpr const char* kTexts =
    R"({"en": {"step_1": "Fit the bumper", "step_2": "Paint", "line_a": "Hello.", "role_a": "Mia"},
        "fr": {"step_1": "Poser le pare-chocs", "step_2": "Peindre", "line_a": "Bonjour.", "role_a": "Mia"}})";

class VehicleFontTest : public GarageTesting::GaragePanelFixture {
protected:
    // Overridden for its side effect: the bundle's source files are written when the fixture asks
    // this question. The method is const and Source is not, hence the cast, which is allowed
    // because the test object itself is not const.
    bool WithDoor() const override {
        GaragePanelFixture::WithDoor();
        auto* self = const_cast<VehicleFontTest*>(this);
        self->Source("bundles.json", R"({"folderGroups": ["truckAsset"]})");
        // If the face is not installed on the machine, an empty file is written, and the French
        // cases then fail on their font checks.
        self->Source("truckAsset/truck_1/font.asset", Engine::Files::ReadFile(kVehicleFace).value_or(""));
        self->Source("truckAsset/truck_2/font.asset", "these bytes are no font");
        for (int vehicle : {1, 2}) self->Source("truckAsset/truck_" + std::to_string(vehicle) + "/story.json", kTexts);
        return true;
    }
    // Gives the shared story lookup one story, 101, with a single line spoken by role 1. That is
    // the least the dialogue panel needs to show both words and a name plate.
    void SetUp() override {
        GaragePanelFixture::SetUp();
        StoryConfigData story;
        story.data["101"] = StoryData{"101", {{"1", "1", "line_a"}}};
        RoleConfigData role;
        role.data["1"] = RoleData{"1", "role_a", 1, GarageTesting::kMechanicAvatar};
        StoryFunc::instance().SetConfig(std::move(story), std::move(role));
    }
    // The language is global to the process, so it is put back to English here, or the next test
    // would start in the language this one left.
    void TearDown() override {
        Tavol::Framework::Localization::SwitchLanguage(LanguageType::en);
        GaragePanelFixture::TearDown();
    }

    // Every text the vehicle's font should reach.
    std::vector<Drawn> RefitFonts() {
        auto data = std::make_shared<TruckRefitPanelData>();
        auto* panel = dynamic_cast<TruckRefitPanel*>(UIKit::OpenPanel(TemplateRes::TRUCK_REFIT_PANEL, UILevel::Panel,
                                                                      PanelOpenAction::Normal, "common.ab", data));
        EXPECT_NE(panel, nullptr);
        // The check above does not stop the helper, so it returns an empty list rather than use a
        // null panel; the test has failed by then.
        if (!panel) return {};
        H().StepFrames(2);
        std::vector<Drawn> fonts;
        for (int row = 0; row < 2; ++row)
            fonts.push_back({FontAt(panel->GetGameObject(),
                                    "Frame/Viewport/scrollContent/item_" + std::to_string(row) + "/ctn_content/name"),
                             kBold});
        panel->CloseSelf(false);
        H().StepFrames(2);
        return fonts;
    }
    // The vehicle is passed in because the dialogue's data names its own vehicle, while the refit
    // panel's data does not.
    std::vector<Drawn> StoryFonts(int vehicle) {
        auto data = std::make_shared<StoryPanelData>();
        data->truckId = vehicle;
        data->storyId = "101";
        auto* panel = dynamic_cast<StoryPanel*>(
            UIKit::OpenPanel(TemplateRes::STORY_PANEL, UILevel::Guide, PanelOpenAction::Normal, "common.ab", data));
        EXPECT_NE(panel, nullptr);
        if (!panel) return {};
        // Gives the dialogue time to start on its words; the check after it makes sure that the
        // font is read from a text that really shows something.
        H().StepSeconds(0.3);
        EXPECT_NE(panel->text_words->GetText(), "");
        std::vector<Drawn> fonts{{panel->text_words->style.fontPath, kBold}};
        Engine::GameObject& plate = panel->img_roleNameBg->GetGameObject();
        // Looks at the direct children of the plate and takes those that carry a text, so the test
        // does not depend on their names or number.
        for (size_t i = 0; i < plate.ChildCount(); ++i)
            if (auto* text = plate.Child(i)->GetComponent<Engine::Text>()) fonts.push_back({text->style.fontPath, kBold});
        // The first entry is the line of dialogue. Without this check, a plate with no texts would
        // let the font test pass without having looked at a name.
        EXPECT_GT(fonts.size(), 1u) << "the name plate has its texts";
        panel->CloseSelf(false);
        H().StepFrames(2);
        return fonts;
    }
    Drawn ChoiceTitleFont() {
        auto data = std::make_shared<TruckMultiSelectOnePanelData>("step_2", 2, [] {});
        auto* panel = dynamic_cast<TruckMultiSelectOnePanel*>(UIKit::OpenPanel(
            TemplateRes::TRUCK_MULTI_SELECT_ONE_PANEL, UILevel::Panel, PanelOpenAction::Normal, "common.ab", data));
        EXPECT_NE(panel, nullptr);
        if (!panel) return {};
        H().StepFrames(2);
        const Drawn font{panel->text_title->style.fontPath, kBold};
        panel->CloseSelf(false);
        H().StepFrames(2);
        return font;
    }
    // A missing node or text gives a marker that equals no font path, so the comparison fails with
    // a readable message instead of a crash.
    static std::string FontAt(const Engine::GameObject& root, const std::string& path) {
        Engine::GameObject* node = root.Find(path);
        Engine::Text* text = node ? node->GetComponent<Engine::Text>() : nullptr;
        return text ? text->style.fontPath : "<none>";
    }
    // The name the bundle's font is shared under.
    static std::string AssetPath(int vehicle) {
        return "Assets/AssetsPackage/truckAsset/truck_" + std::to_string(vehicle) + "/font.asset";
    }
};

struct FontCase {
    const char* name;
    LanguageType language;
    int vehicle;
    bool vehicleFont;  // the vehicle's face, else the template's
    int errors;        // lines reporting the unreadable font
};

class VehicleFontCaseTest : public VehicleFontTest, public ::testing::WithParamInterface<FontCase> {};

// Language and vehicle are set before the panels open, and each place then reports its fonts. One
// rule covers them all: the bundle's name when the vehicle's font applies, else the font of the
// template.
TEST_P(VehicleFontCaseTest, RefitRowsDialogueAndChoiceTitleTakeTheVehiclesFontOnlyOutsideEnglish) {
    const FontCase& c = GetParam();
    Tavol::Framework::Localization::SwitchLanguage(c.language);
    // Written straight into the model, so vehicle 2 needs no unlocking first.
    Truck().TruckIndex = c.vehicle;
    const std::string vehicleFont = AssetPath(c.vehicle);
    auto check = [&](const Drawn& text, const char* where) {
        EXPECT_EQ(text.font, c.vehicleFont ? vehicleFont : text.designed) << where;
    };
    for (const Drawn& text : RefitFonts()) check(text, "refit row");
    for (const Drawn& text : StoryFonts(c.vehicle)) check(text, "dialogue");
    if (c.vehicle == 1) check(ChoiceTitleFont(), "choice title");
    if (c.vehicleFont) {
        // A text stores only a name, so the right name is not enough: the font must also be found
        // under it.
        std::shared_ptr<Engine::Font> face = Engine::Font::Get(vehicleFont);
        ASSERT_NE(face, nullptr) << "the name leads the renderer to the bundle's face";
        // A letter outside ASCII that French needs.
        EXPECT_TRUE(face->HasGlyph(U'é'));
    }
    // In the unreadable case, two refit rows and several dialogue texts ask for the same font, yet
    // one line is expected, so a failed read must not be reported again for each text.
    EXPECT_EQ(LinesContaining("is missing or not a readable font"), c.errors) << "reported once per vehicle";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleFontCaseTest,
    ::testing::Values(FontCase{"FrenchTakesTheVehiclesFont", LanguageType::fr, 1, true, 0},
                      FontCase{"EnglishKeepsTheTemplatesFont", LanguageType::en, 1, false, 0},
                      FontCase{"AnUnreadableFontFallsBackToTheTemplatesFont", LanguageType::fr, 2, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A row keeps its font between fillings, so filling it in English has to put the template's font
// back and not merely skip the vehicle's.
TEST_F(VehicleFontTest, BackInEnglishAReusedRowGoesBackToTheTemplatesFont) {
    Tavol::Framework::Localization::SwitchLanguage(LanguageType::fr);
    auto data = std::make_shared<TruckRefitPanelData>();
    auto* panel = dynamic_cast<TruckRefitPanel*>(UIKit::OpenPanel(TemplateRes::TRUCK_REFIT_PANEL, UILevel::Panel,
                                                                  PanelOpenAction::Normal, "common.ab", data));
    ASSERT_NE(panel, nullptr);
    H().StepFrames(2);
    const std::string row = "Frame/Viewport/scrollContent/item_0";
    auto* item = panel->GetGameObject().Find(row)->GetComponent<TruckRefitPanelContentItem>();
    ASSERT_NE(item, nullptr);
    // Proves that the row had the vehicle's font first; otherwise the check for the template's
    // font below would say nothing.
    EXPECT_EQ(FontAt(panel->GetGameObject(), row + "/ctn_content/name"), AssetPath(1));
    EXPECT_EQ(TextAt(panel->GetGameObject(), row + "/ctn_content/name"), "Poser le pare-chocs");

    Tavol::Framework::Localization::SwitchLanguage(LanguageType::en);
    // The same step as before, filled in by hand, so that language is the only thing that differs
    // between the two fillings.
    TruckMainPanelContentItemData again;
    again.StepIndex = 1;
    again.Name = "step_1";
    again.IconName = "icon_1";
    // Filled directly on the existing object; reopening the panel could supply a new row and miss
    // the case.
    item->SetData(again);
    EXPECT_EQ(FontAt(panel->GetGameObject(), row + "/ctn_content/name"), kBold);
    // The row must let go of the font it held, not just draw with another one.
    EXPECT_EQ(item->CurTruckStoryFontAsset, nullptr);
    EXPECT_EQ(TextAt(panel->GetGameObject(), row + "/ctn_content/name"), "Fit the bumper");
}

}  // namespace
