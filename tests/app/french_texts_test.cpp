// The game's texts in French. Statically: both language files hold the same
// keys, every key a template names is in both, and every word a shipped
// template shows is one of the English texts (so it has its French twin).
// In the running game on a French phone: the 7-day reward shows its title
// and claim button in French, and the vehicle's texts (refit rows, the
// dialogue) are drawn with a face that draws exactly the glyphs of the face
// their template gives them: one family, weight and size with the rest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"
#include "garage/panels/story_panel.h"
#include "garage/panels/truck_refit_panel.h"
#include "hall/day_reward_panel.h"
#include "hall/guide_model.h"
#include "puzzle/flow/level_model.h"
#include "resources/localization.h"
#include "resources/resource_paths.h"
#include "tests/app/start_up_fixture.h"
#include "ui/ui_kit.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;
namespace fs = std::filesystem;

nlohmann::ordered_json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::ordered_json::parse(in, nullptr, false);
}
const fs::path kLanguages = fs::path(TAVOL_SOURCE_DIR) / "assets/language";

// The developer tools' templates are in English on purpose.
bool DeveloperTemplate(const fs::path& file) {
    const std::string name = file.filename().string();
    return name == "prefab_debug_panel.prefab" || name == "prefab_runtime_console.prefab" ||
           name == "CommonProfilerTestPanel.prefab";
}

TEST(ShippedTexts, BothLanguageFilesHoldTheSameKeysAndEveryTemplateWordIsOneOfThem) {
    const nlohmann::ordered_json en = ReadJson(kLanguages / "en.json"), fr = ReadJson(kLanguages / "fr.json");
    ASSERT_TRUE(en.is_object() && fr.is_object());
    std::set<std::string> english;
    for (const auto& [key, value] : en.items()) {
        EXPECT_TRUE(fr.contains(key)) << "\"" << key << "\" has no French text";
        if (value.is_string()) english.insert(value.get<std::string>());
    }
    for (const auto& [key, value] : fr.items()) EXPECT_TRUE(en.contains(key)) << "\"" << key << "\" has no English text";

    // A word is two letters in a row: counts ("x2"), the close mark ("X") and
    // icon glyphs are no words.
    const std::regex word("[A-Za-z]{2}");
    int texts = 0;
    for (const char* top : {"assets", "download_assets"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(TAVOL_SOURCE_DIR) / top)) {
            if (entry.path().extension() != ".prefab" || DeveloperTemplate(entry.path())) continue;
            const nlohmann::ordered_json doc = ReadJson(entry.path());
            std::function<void(const nlohmann::ordered_json&, const std::string&)> walk =
                [&](const nlohmann::ordered_json& node, const std::string& at) {
                    if (node.contains("components"))
                        for (const auto& c : node["components"]) {
                            const std::string type = c.value("type", "");
                            if (type == "LocalizationText") {
                                const std::string key = c.value("Key", "");
                                EXPECT_TRUE(en.contains(key) && fr.contains(key))
                                    << entry.path().filename() << " " << at << " names the key \"" << key << "\"";
                            }
                            if ((type == "Text" || type == "CurvedText") && c.contains("text") && c["text"].is_string()) {
                                const std::string text = c["text"].get<std::string>();
                                if (!std::regex_search(text, word)) continue;
                                ++texts;
                                EXPECT_TRUE(english.count(text))
                                    << entry.path().filename() << " " << at << " shows \"" << text
                                    << "\", which no language file holds";
                            }
                        }
                    if (node.contains("children"))
                        for (const auto& child : node["children"]) walk(child, at + "/" + child.value("name", ""));
                };
            walk(doc, doc.value("name", ""));
        }
    EXPECT_GT(texts, 50);
}

class FrenchPhoneTest : public HallPlayerFixture {
protected:
    void SetUp() override {
        if (const char* lcAll = std::getenv("LC_ALL")) mLcAll = lcAll;
        setenv("LC_ALL", "fr_FR.UTF-8", 1);
        HallPlayerFixture::SetUp();
    }
    void TearDown() override {
        // The language is process-wide: the tests after this one read English.
        Tavol::Framework::Localization::SwitchLanguage(Tavol::Framework::LanguageType::en);
        HallPlayerFixture::TearDown();
        if (mLcAll) setenv("LC_ALL", mLcAll->c_str(), 1);
        else unsetenv("LC_ALL");
    }
    std::string French(const std::string& key) { return ReadJson(kLanguages / "fr.json").value(key, "<none>"); }
    static std::string TextAt(const Engine::GameObject& root, const std::string& path) {
        Engine::GameObject* node = root.Find(path);
        Engine::Text* text = node ? node->GetComponent<Engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // Whether two faces draw the same glyphs for a French line at a size.
    static ::testing::AssertionResult SameFace(const std::string& drawn, const std::string& designed, int size) {
        const auto a = Engine::Font::Get(drawn), b = Engine::Font::Get(designed);
        if (!a || !b) return ::testing::AssertionFailure() << "no font at " << drawn << " or " << designed;
        for (char32_t c : std::u32string(U"Réglez la hauteur, Mia !")) {
            const Engine::GlyphInfo& ga = a->Glyph(c, size, false);
            const Engine::GlyphInfo& gb = b->Glyph(c, size, false);
            if (ga.advance != gb.advance || ga.coverage != gb.coverage)
                return ::testing::AssertionFailure() << drawn << " draws U+" << std::hex << static_cast<int>(c)
                                                     << " unlike " << designed;
        }
        return ::testing::AssertionSuccess();
    }
    std::optional<std::string> mLcAll;
};

TEST_F(FrenchPhoneTest, TheDailyRewardAndTheVehiclesTextsReadLikeTheRestOfTheGame) {
    // A player far enough in for the 7-day reward, past the tutorial.
    Game()->GetModel<LevelModel>()->SetLevelNum(30);
    Game()->GetModel<GuideModel>()->isShowGuide.Value(false);
    Boot();
    ASSERT_TRUE(ReachHall());

    // The first vehicle's arrival dialogue, in the vehicle's face.
    auto story = [] { return UIKit::GetPanel<StoryPanel>(TemplateRes::STORY_PANEL); };
    ASSERT_TRUE(StepUntil([&] { return story() != nullptr; }, 60 * 10));
    h.StepSeconds(0.5);
    EXPECT_TRUE(SameFace(story()->text_words->style.fontPath, "fonts/DejaVuSans-Bold.ttf", story()->text_words->style.size))
        << "the dialogue's line";

    // The 7-day reward from its hall button: in French.
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    auto dayReward = [] { return UIKit::GetPanel(TemplateRes::DAY_REWARD_PANEL); };
    Engine::GameObject* widget =
        MainPanel()->GetGameObject().Find("AnimatedPanel/Content/NormalArea/ctn_feature_widgets/widget_day_reward");
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(TapWhenFree(*widget));
    ASSERT_TRUE(StepUntil([&] { return dayReward() != nullptr; }, 120)) << "the 7-day reward never showed";
    h.StepSeconds(0.6);
    const Engine::GameObject& panel = dayReward()->GetGameObject();
    EXPECT_EQ(TextAt(panel, "Frame/Title"), French("day_reward_title"));
    // The button shows "claim" when the day's reward is due, "claimed" after.
    const bool due = panel.Find("Frame/btn_get/text_get")->ActiveInHierarchy();
    EXPECT_EQ(TextAt(panel, due ? "Frame/btn_get/text_get" : "Frame/btn_get/text_claimed"),
              French(due ? "day_reward_claim" : "day_reward_claimed"));
    Engine::GameObject* close = dayReward()->GetGameObject().Find("Frame/btn_close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(TapWhenFree(*close));
    ASSERT_TRUE(StepUntil([&] { return dayReward() == nullptr; }, 120));

    // The refit rows: the vehicle's French step names in the rows' own face.
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    Engine::GameObject* refitBtn = MainPanel()->GetGameObject().Find(TruckMainPanel::kRefitButtonPath);
    ASSERT_NE(refitBtn, nullptr);
    ASSERT_TRUE(TapWhenFree(*refitBtn));
    ASSERT_TRUE(StepUntil([this] { return Refit() != nullptr; }, 120));
    h.StepSeconds(0.6);
    Engine::GameObject* name = Refit()->GetGameObject().Find("Frame/Viewport/scrollContent/item_0/ctn_content/name");
    ASSERT_NE(name, nullptr);
    Engine::Text* row = name->GetComponent<Engine::Text>();
    EXPECT_EQ(row->GetText(), "Retirer le pare-chocs rouillé");
    EXPECT_TRUE(SameFace(row->style.fontPath, "fonts/DejaVuSans-Bold.ttf", row->style.size)) << "a refit row";
}

}  // namespace
