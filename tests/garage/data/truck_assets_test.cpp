// Where a vehicle's assets are found: bundle and asset names, the sound
// precedence between the vehicle's bundle and the common one, the vehicle's
// texts with their fallback, and the vehicle-list pictures.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/render/bitmap.h"
#include "engine/ui/graphic.h"
#include "engine/render/texture.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_model.h"
#include "resources/localization.h"
#include "tests/garage/garage_world.h"
#include "tests/garage/data/truck_tables_fixture.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// Replaces the game's asset access with maps and lists held by the fixture, so a test decides what
// exists, what a text file holds and when a picture arrives.
class TruckAssetsTest : public ::testing::Test {
protected:
    GarageTesting::StoryTablesRestore mStoryTables;  // puts the process-wide story tables back
    void SetUp() override {
        TruckTables tables = GarageTesting::VehicleTables({{1, "", 0}, {2, "", 0}, {3, "", 0}});
        // Vehicle 3 is the one with a remote picture address; vehicle 1 has none and is used for
        // the bundle path.
        tables.region.data[3].listIconUrl = "https://img.test/truck3";
        tables.region.data[2].offEnterSound = 1;
        TruckFunc::Instance()->SetTables(tables);
        TruckAssetSource source;
        // Files are known by "bundle:path" in exact letters. A lookup that changed the case of
        // either part would find nothing here.
        source.hasAsset = [this](const std::string& path, const std::string& bundle) {
            probes.push_back(bundle + ":" + path);
            return assets.count(bundle + ":" + path) > 0;
        };
        source.readText = [this](const std::string& path, const std::string& bundle) -> std::optional<std::string> {
            // Counts failed reads too, which is how the test on repeated reading tells a new
            // attempt from a kept result.
            ++textReads;
            auto found = texts.find(bundle + ":" + path);
            if (found == texts.end()) return std::nullopt;
            return found->second;
        };
        // The request is parked and not answered. A test calls the stored callback itself, so it
        // can choose the order of the answers, delay one past the end of an image or give one
        // twice.
        source.loadImage = [this](const std::string& url, std::function<void(std::shared_ptr<Engine::Texture>)> done) {
            loads.emplace_back(url, std::move(done));
        };
        TruckFunc::Instance()->SetAssetSource(source);
    }
    // The language is process-wide, so it has to be put back or later tests would read other
    // texts.
    void TearDown() override { Tavol::Framework::Localization::SwitchLanguage(Tavol::Framework::LanguageType::en); }
    TruckFunc& Func() { return *TruckFunc::Instance(); }
    // The width serves as the picture's mark: tests read it back from the sprite to see which
    // answer landed.
    static std::shared_ptr<Engine::Texture> Texture(int width) {
        return std::make_shared<Engine::Texture>(Engine::Bitmap(width, 4), "picture");
    }

    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<TruckModel>(); }};
    std::set<std::string> assets;
    std::vector<std::string> probes;
    std::map<std::string, std::string> texts;
    int textReads = 0;
    std::vector<std::pair<std::string, std::function<void(std::shared_ptr<Engine::Texture>)>>> loads;
};

TEST_F(TruckAssetsTest, NamesOfBundlesAndAssetsKeepTheirCase) {
    EXPECT_EQ(TruckFunc::GetTruckAssetBundleName(7), "truckasset/truck_7.ab");
    EXPECT_EQ(TruckFunc::GetTruckAssetPath(7), "truckAsset/truck_7/prefab/truck.prefab");
    // The bundle part is in lower case while the path keeps the capital in "truckAsset"; the text
    // is found only if the two names are built that way.
    texts["truckasset/truck_7.ab:truckAsset/truck_7/story.json"] = R"({"en":{"k":"from seven"}})";
    EXPECT_EQ(Func().GetTruckRelatedText(7, "k"), "from seven");
    EXPECT_TRUE(Func().IsTruckNeedEnterEnginSound(1));
    EXPECT_FALSE(Func().IsTruckNeedEnterEnginSound(2));  // offEnterSound 1
    // A vehicle without a table row gives false here and raises no error.
    EXPECT_FALSE(Func().IsTruckNeedEnterEnginSound(9));  // no row
}

struct SoundCase {
    const char* name;
    std::vector<std::string> present;  // "common:<suffix>" or "own:<suffix>"
    std::string expectedPath;          // "" for none
};

class TruckSoundTest : public TruckAssetsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(TruckSoundTest, FirstSuffixFoundWinsAndTheVehiclesOwnFileBeforeTheCommonOne) {
    const SoundCase& c = GetParam();
    for (const std::string& entry : c.present) {
        // An entry is split at the colon: "common:mp3" becomes common/sound/truck/door.mp3 in
        // common.ab, and "own:ogg" becomes the door.ogg of vehicle 2 in its own bundle.
        const std::string suffix = entry.substr(entry.find(':') + 1);
        if (entry.rfind("common", 0) == 0) {
            assets.insert("common.ab:common/sound/truck/door." + suffix);
        } else {
            assets.insert("truckasset/truck_2.ab:truckAsset/truck_2/sound/door." + suffix);
        }
    }
    const auto [path, bundle] = Func().GetTruckSoundPathAnAbName("door", 2);
    EXPECT_EQ(path, c.expectedPath);
    if (c.expectedPath.empty()) {
        EXPECT_EQ(bundle, "");
    } else {
        // The bundle follows from the path: one that starts with "common" must be loaded from the
        // common bundle, the rest from the vehicle's.
        EXPECT_EQ(bundle, c.expectedPath.rfind("common", 0) == 0 ? "common.ab" : "truckasset/truck_2.ab");
    }
}

// The suffix decides before the place does. With a common mp3 and an own ogg, mp3 is tried in both
// places first, so the common file wins; with mp3 in both, the vehicle's own wins. The suffixes go
// mp3, ogg, WAV, and the match is exact, so a file ending in "wav" is not found.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruckSoundTest,
    ::testing::Values(SoundCase{"CommonMp3BeforeOwnOgg", {"common:mp3", "own:ogg"}, "common/sound/truck/door.mp3"},
                      SoundCase{"OwnMp3BeforeCommonMp3", {"common:mp3", "own:mp3"}, "truckAsset/truck_2/sound/door.mp3"},
                      SoundCase{"OggBeforeWav", {"own:WAV", "common:ogg"}, "common/sound/truck/door.ogg"},
                      SoundCase{"WavInCapitals", {"own:WAV"}, "truckAsset/truck_2/sound/door.WAV"},
                      SoundCase{"LowerCaseWavIsNotLookedFor", {"own:wav"}, ""},
                      SoundCase{"Nothing", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    Tavol::Framework::LanguageType language;
    std::optional<std::string> storyJson;  // none: the bundle has no story.json
    std::string key;
    // "<game>" stands for whatever the game's own language files give for the key; other values,
    // the empty one included, are expected as written.
    std::string expected;
};

class TruckTextTest : public TruckAssetsTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TruckTextTest, TheVehiclesOwnTextElseTheGamesText) {
    const TextCase& c = GetParam();
    // Must come before both lookups below, as the game's text and the vehicle's text are each
    // taken in the current language.
    Tavol::Framework::Localization::SwitchLanguage(c.language);
    if (c.storyJson) texts["truckasset/truck_1.ab:truckAsset/truck_1/story.json"] = *c.storyJson;
    // "truck_main_play" is a text of the game's own language files.
    const std::string game = Tavol::Framework::Localization::GetString(c.key);
    const std::string expected = c.expected == "<game>" ? game : c.expected;
    EXPECT_EQ(Func().GetTruckRelatedText(1, c.key), expected);
}

// French lacks truck_main_play and there is no German block; the fallback cases below build on
// these two gaps.
const char* kTexts = R"({"en":{"step":"Paint","truck_main_play":"Go"},"fr":{"step":"Peindre"}})";

// The fallback goes to the game's texts and not to another language of the same file: the key
// missing in French does not give the English "Go", and German does not borrow "Paint". In the
// unreadable case the text is valid JSON, but the language holds a list where keys and texts are
// expected; it is treated like a missing file.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruckTextTest,
    ::testing::Values(TextCase{"English", Tavol::Framework::LanguageType::en, kTexts, "step", "Paint"},
                      TextCase{"French", Tavol::Framework::LanguageType::fr, kTexts, "step", "Peindre"},
                      TextCase{"KeyMissingInTheLanguage", Tavol::Framework::LanguageType::fr, kTexts, "truck_main_play",
                               "<game>"},
                      TextCase{"LanguageMissing", Tavol::Framework::LanguageType::de, kTexts, "step", ""},
                      TextCase{"NoStoryFile", Tavol::Framework::LanguageType::en, std::nullopt, "truck_main_play", "<game>"},
                      TextCase{"UnreadableStoryFile", Tavol::Framework::LanguageType::en, std::string("{\"en\":[1]}"),
                               "truck_main_play", "<game>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TruckAssetsTest, TextsAreReadOnceButAMissingFileIsLookedForAgain) {
    EXPECT_EQ(Func().GetTruckRelatedText(2, "x"), "");
    // The miss cost one read. It must not be remembered, or a bundle that is downloaded later
    // would stay without texts until the game restarts.
    EXPECT_EQ(textReads, 1);
    // The bundle arrives later in the run.
    texts["truckasset/truck_2.ab:truckAsset/truck_2/story.json"] = R"({"en":{"x":"here now"}})";
    EXPECT_EQ(Func().GetTruckRelatedText(2, "x"), "here now");
    texts["truckasset/truck_2.ab:truckAsset/truck_2/story.json"] = R"({"en":{"x":"replaced"}})";
    // The second read succeeded and its result is kept, so changed file contents are not seen and
    // the count stays at 2: one miss and one hit.
    EXPECT_EQ(Func().GetTruckRelatedText(2, "x"), "here now");
    EXPECT_EQ(textReads, 2);
}

TEST_F(TruckAssetsTest, ListPicturesComeFromTheAddressOrTheBundle) {
    Engine::GameObject* holder = Engine::GameObject::Create("Avatar");
    Engine::Image* image = holder->AddComponent<Engine::Image>();

    // The state picks the file name that is added to the address: UnComplete asks for doing.png,
    // Completed for done.png.
    Func().SetTruckListAvatar(3, VehicleItemState::UnComplete, image);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, "https://img.test/truck3/doing.png");
    Func().SetTruckListAvatar(3, VehicleItemState::Forward, image);  // no picture: nothing
    Func().SetTruckListAvatar(3, VehicleItemState::None, image);
    EXPECT_EQ(loads.size(), 1u);
    loads[0].second(Texture(8));
    ASSERT_TRUE(image->HasSprite());
    EXPECT_EQ(image->GetSprite().texture->Width(), 8);
    // The sprite covers the full width of the picture, 8 of 8.
    EXPECT_FLOAT_EQ(image->GetSprite().rect.w, 8.0f);

    // Without a remote address the bundle's picture is asked for; none there leaves the image alone.
    Engine::Image* local = Engine::GameObject::Create("Local")->AddComponent<Engine::Image>();
    // The asset set is empty, so the bundle has no picture either. The number of loads stays at 1,
    // which shows that no remote request was tried.
    Func().SetTruckListAvatar(1, VehicleItemState::Completed, local);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_FALSE(local->HasSprite());
}

TEST_F(TruckAssetsTest, OfTwoRequestsInFlightEachImageGetsOnlyItsOwnPicture) {
    Engine::Image* first = Engine::GameObject::Create("First")->AddComponent<Engine::Image>();
    Engine::Image* second = Engine::GameObject::Create("Second")->AddComponent<Engine::Image>();
    // Both requests are for vehicle 3, and the later one replaces the earlier as the one being
    // waited for. This is why the first image stays empty even after its own answer arrives.
    Func().SetTruckListAvatar(3, VehicleItemState::Lock, first);
    Func().SetTruckListAvatar(3, VehicleItemState::Completed, second);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].first, "https://img.test/truck3/done.png");

    loads[0].second(Texture(2));  // "locked" arrives first: it belongs to no image now
    EXPECT_FALSE(first->HasSprite());
    EXPECT_FALSE(second->HasSprite());
    loads[1].second(Texture(6));
    ASSERT_TRUE(second->HasSprite());
    // Width 6 is the second answer; a 2 here would mean that the dropped first picture had landed
    // on the wrong image.
    EXPECT_EQ(second->GetSprite().texture->Width(), 6);
    EXPECT_FALSE(first->HasSprite());
}

TEST_F(TruckAssetsTest, APictureForAnImageGoneMeanwhileIsDropped) {
    Engine::GameObject* holder = Engine::GameObject::Create("Gone");
    Engine::Image* image = holder->AddComponent<Engine::Image>();
    Func().SetTruckListAvatar(3, VehicleItemState::Lock, image);
    Engine::Destroy(holder);
    // Destruction is carried out at the end of the frame, so without this step the image would
    // still exist when its picture arrives.
    harness.StepFrames(1);
    // A new image may take the gone one's place in memory: the picture is not its.
    Engine::Image* after = Engine::GameObject::Create("After")->AddComponent<Engine::Image>();
    // The answer comes after the image it was meant for is gone. A check by raw address alone
    // could take the new image for the old one.
    loads[0].second(Texture(2));
    EXPECT_FALSE(after->HasSprite());

    // The dropped request is over: a second end of it does not land on the
    // image a later request for the same vehicle is waiting to fill.
    Func().SetTruckListAvatar(3, VehicleItemState::Completed, after);
    ASSERT_EQ(loads.size(), 2u);
    // The first callback is called a second time while the second request is open. It has to be
    // recognised as finished by request, since the vehicle is the same in both.
    loads[0].second(Texture(2));
    EXPECT_FALSE(after->HasSprite());
    // The open request is still intact after the stray answer and fills its image with the picture
    // of width 6.
    loads[1].second(Texture(6));
    ASSERT_TRUE(after->HasSprite());
    EXPECT_EQ(after->GetSprite().texture->Width(), 6);
}

}  // namespace
