/*
 * Checks how a language is chosen, how its texts are read out of a packed bundle and what lookups
 * return when that fails. The plain tests cover the mappings from codes, environment and stored
 * text. The fixture tests pack small JSON files into "language.ab", point the system language at
 * one of them and read texts back through Localization. The first GetString does the loading, so
 * the files and the system language have to be in place before it. Localization keeps its table in
 * static state, so a test that wants a second load from scratch calls Reset first.
 */
#include "resources/localization.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "engine/platform/kv_store.h"
#include "engine/ui/graphic.h"
#include "engine/scene/prefab.h"
#include "resources/localization_text.h"
#include "resources/resources_load.h"
#include "tests/framework/log_capture.h"
#include "tests/resources/bundle_fixture.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Framework;
using BundleTest::BundleFixture;
using BundleTest::kKey;
namespace fs = std::filesystem;
using Tavol::Testing::LogCapture;

// Each test starts with nothing loaded and English as the system language, so a test that sets no
// language reads en.json.
class LocalizationTest : public BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        Engine::SetPrefs(nullptr);
        Localization::Reset();
        SetSystemLanguage("en");
    }
    void TearDown() override {
        Localization::Reset();
        // Replaces the test's lambda with an empty source, so a language set by one test does not
        // carry over to the next.
        Localization::SetSystemLanguageSource({});
        ResourcesLoad::Instance().Init("Android");
        Engine::SetPrefs(nullptr);
        BundleFixture::TearDown();
    }
    void SetSystemLanguage(std::string code) {
        // The lambda keeps its own copy of the code, because the source is called later, when this
        // function's parameter is gone.
        Localization::SetSystemLanguageSource([code] { return code; });
    }
    // Packs "language.ab" with the given language files (file name -> JSON text).
    void PackLanguages(const std::map<std::string, std::string>& files) {
        std::map<std::string, std::string> assets;
        // The caller gives bare file names; "en.json" is packed as "language/en.json".
        for (const auto& [name, text] : files) assets["language/" + name] = text;
        WriteBundle(BuiltinBundles(), "language.ab", assets);
        WriteManifest(BuiltinBundles() / "Android", {{"language.ab", {}}});
        AssetBundles::LoadAssetBundle::Instance().SetDecryptKey(kKey);
        // Init comes last, once bundle, manifest and key are in place. A test that packs different
        // files goes through here again, so Init runs again after the files change.
        ResourcesLoad::Instance().Init("Android");
    }

    // "b" stands before "a" with the same text, so a lookup by content can tell file order from
    // sorted order. The other languages leave out keys on purpose; "hello" is the one they all
    // have, with a different text in each.
    const std::string kEn = R"({"85": "{0}d {1}h", "b": "same", "a": "same", "hello": "Hello"})";
    const std::string kFr = R"({"85": "{0}j {1}h", "hello": "Bonjour"})";
    const std::string kPt = R"({"hello": "Olá"})";
    const std::string kZh = R"({"hello": "你好"})";
};

// Codes match exactly and by case: "FR" and "des" are not taken for "fr" or "de" and end at
// English, as does any unlisted or empty code. "zh" and "zh_tw" both give zh_tw; the second form
// matters because the shipped files are checked by using their names as codes.
TEST(LocalizationMapping, SystemLanguageCodeChoosesTheGamesLanguage) {
    const std::pair<const char*, LanguageType> cases[] = {
        {"en", LanguageType::en},    {"fr", LanguageType::fr},     {"pt", LanguageType::pt},
        {"hu", LanguageType::hu},    {"uk", LanguageType::uk},     {"zh", LanguageType::zh_tw},
        {"nl", LanguageType::en},    {"", LanguageType::en},       {"FR", LanguageType::en},
        {"des", LanguageType::en},   {"unKown", LanguageType::en}, {"zh_tw", LanguageType::zh_tw},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(Localization::LanguageTypeOfCode(code), expected) << "code \"" << code << "\"";
}

// The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES, LANG.
// Its text is cut at "_", "." or "@" and lowercased, so "DE_de" gives "de" and "sr@latin" gives
// "sr". "C" and "POSIX" mean English, and they still count as a decision: "C" in LC_ALL wins over
// "de_DE" in LANG.
TEST(LocalizationMapping, DeviceLanguageComesFromTheLocaleEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    };
    const Case cases[] = {
        {nullptr, nullptr, "pt_BR.UTF-8", "pt"},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
        {"ja_JP.UTF-8", "fr_FR", "de_DE", "ja"},
        {"", "", "zh_TW.UTF-8", "zh"},
        {"C", nullptr, "de_DE", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "sr@latin", "sr"},
        {nullptr, nullptr, "DE_de", "de"},
        {nullptr, nullptr, nullptr, "en"},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The environment belongs to the whole process, so the old values are put back at the end.
    // They are copied because setenv may invalidate what getenv returned, and the optional tells
    // an unset variable from an empty one.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (const Case& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) setenv(names[i], values[i], 1);
            else unsetenv(names[i]);
        }
        // EXPECT rather than ASSERT, since an ASSERT would return on a mismatch and skip the
        // restore below.
        EXPECT_EQ(Localization::DeviceLanguageCode(), c.code)
            << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-") << " / "
            << (c.lang ? c.lang : "-");
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
}

// All digits in the text are joined into one number, wherever they stand: "a1b2" gives 12. No
// digits, or a number too big for an int, gives -2. The "LanguageNew3" that SwitchLanguage stores
// for Portuguese therefore reads back as 3.
TEST(LocalizationMapping, StoredLanguageTextGivesItsDigits) {
    const std::pair<const char*, int> cases[] = {
        {"LanguageNew0", 0}, {"LanguageNew3", 3}, {"LanguageNew12", 12}, {"a1b2", 12},
        {"LanguageNew", -2}, {"", -2},            {"LanguageNew99999999999", -2},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Localization::getLanguageTypeByName(text), expected) << text;
}

TEST(LocalizationMapping, MemberAndDisplayNames) {
    EXPECT_EQ(LanguageTypeName(LanguageType::zh_tw), "zh_tw");
    EXPECT_EQ(LanguageTypeName(LanguageType::unKown), "unKown");
    // A value without a member gives an empty name instead of failing.
    EXPECT_EQ(LanguageTypeName(static_cast<LanguageType>(16)), "");
    EXPECT_EQ(LanguageTypeEn(LanguageType::en), "英文");
    EXPECT_EQ(LanguageTypeEn(LanguageType::hu), "匈牙利语");
}

TEST_F(LocalizationTest, TextsByKeyFromTheSystemLanguagesFile) {
    PackLanguages({{"en.json", kEn}, {"fr.json", kFr}});
    SetSystemLanguage("fr");
    // Capturing starts before the first lookup, because that lookup does the load and writes the
    // language line checked at the end.
    LogCapture log;
    EXPECT_EQ(Localization::GetString("hello"), "Bonjour");
    EXPECT_EQ(Localization::GetCurrentLangageType(), LanguageType::fr);
    // The text comes back with its placeholders unfilled; putting in the numbers is left to the
    // caller.
    EXPECT_EQ(Localization::GetString(85), "{0}j {1}h") << "an id looks up its decimal text";
    EXPECT_EQ(Localization::GetString("missing"), "");
    EXPECT_EQ(Localization::GetString("HELLO"), "") << "keys compare exactly";
    EXPECT_FALSE(log.Contains("missing")) << "a missing key is not worth a line";
    EXPECT_TRUE(log.Contains(">>>>>>>>>> language = fr"));
}

// Looking up a key by its text does not trigger a load, unlike GetString, so it finds nothing
// until some text has been asked for.
TEST_F(LocalizationTest, KeyByContentIsTheFirstInFileOrder) {
    PackLanguages({{"en.json", kEn}});
    EXPECT_EQ(Localization::GetKeyByContent("same"), "") << "nothing is loaded yet";
    Localization::GetString("hello");
    EXPECT_EQ(Localization::GetKeyByContent("same"), "b");
    EXPECT_EQ(Localization::GetKeyByContent("Hello"), "hello");
    EXPECT_EQ(Localization::GetKeyByContent("nothing"), "");
}

// The device code carries no region: "zh_TW.UTF-8" is cut down to "zh" before it gets here, so the
// mapping has to supply the region.
TEST_F(LocalizationTest, ChineseOfAnyRegionReadsTheTraditionalFile) {
    PackLanguages({{"en.json", kEn}, {"zh_tw.json", kZh}});
    SetSystemLanguage("zh");
    EXPECT_EQ(Localization::GetString("hello"), "你好");
    EXPECT_EQ(Localization::GetCurrentLangageType(), LanguageType::zh_tw);
}

TEST_F(LocalizationTest, SwitchLastsUntilTheSystemLanguageIsLoadedAgain) {
    PackLanguages({{"en.json", kEn}, {"pt.json", kPt}});
    EXPECT_EQ(Localization::GetString("hello"), "Hello");

    Localization::SwitchLanguage(LanguageType::pt);
    EXPECT_EQ(Localization::GetCurrentLangageType(), LanguageType::pt);
    // The switch also stores the choice, as a fixed prefix followed by the language's number.
    EXPECT_EQ(Engine::Prefs().GetString("LanguageNew"), "LanguageNew3");
    EXPECT_EQ(Localization::GetString("hello"), "Olá");

    // Reloading asks the system language again, which is still "en" from SetUp, and so undoes the
    // switch without touching the stored text.
    Localization::reloadLocalData();
    EXPECT_EQ(Localization::GetCurrentLangageType(), LanguageType::en);
    EXPECT_EQ(Localization::GetString("hello"), "Hello");
    EXPECT_EQ(Engine::Prefs().GetString("LanguageNew"), "LanguageNew3") << "the stored choice is kept";

    // A new run: the system language decides, whatever was stored.
    Localization::Reset();
    EXPECT_EQ(Localization::GetCurrentLangageType(), LanguageType::en);
}

TEST_F(LocalizationTest, LocalizationTextShowsItsKeyAndSwitchesTheGameWhenItsLanguageChanges) {
    PackLanguages({{"en.json", kEn}, {"pt.json", kPt}});
    Tavol::Testing::Harness harness;
    // The prefab names its component by the text "LocalizationText", so the type has to be
    // registered before the label is instantiated.
    RegisterLocalizationTextType();
    // Builds a label whose Text starts as "template", so a test can tell a text that was replaced
    // from one that was never touched.
    auto label = [](const char* key) {
        const std::string text = std::string(R"({"name": "Label", "components": [{"type": "Text", "text": "template"},)") +
                                 R"({"type": "LocalizationText", "Key": ")" + key + R"("}]})";
        std::shared_ptr<const Engine::Prefab> prefab = Engine::Prefab::Parse(text, "label.prefab");
        Engine::GameObject* object = Engine::Instantiate(*prefab);
        return object->GetComponent<LocalizationText>();
    };
    LocalizationText* hello = label("hello");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->Target()->GetText(), "Hello");
    EXPECT_EQ(hello->Value(), "Hello");
    EXPECT_EQ(hello->LanguageType, LanguageType::en);
    EXPECT_EQ(hello->curType, LanguageType::en);
    EXPECT_EQ(hello->GetKey(), "hello");
    // A key the file lacks shows the empty text, not the template's.
    EXPECT_EQ(label("missing")->Target()->GetText(), "");

    hello->ChangeKey("85");
    EXPECT_EQ(hello->Target()->GetText(), "{0}d {1}h");
    // The label compares its wanted language with curType when its key changes. Here pt differs
    // from en, so ChangeKey switches the whole game first and then looks up "hello" in the
    // Portuguese table.
    hello->LanguageType = LanguageType::pt;
    hello->ChangeKey("hello");
    EXPECT_EQ(Localization::GetCurrentLangageType(), LanguageType::pt) << "the whole game switches";
    EXPECT_EQ(hello->curType, LanguageType::pt);
    EXPECT_EQ(hello->Target()->GetText(), "Olá");
    // An empty key leaves the text as it is.
    hello->ChangeKey("");
    EXPECT_EQ(hello->Target()->GetText(), "Olá");
}

// The load tries the chosen language, then English, then settles for an empty table. For "English
// missing too", fr.json and en.json are both absent, and the French texts packed as de.json must
// not turn up, so "hello" is empty.
TEST_F(LocalizationTest, UnusableLanguageFileFallsBackToEnglishThenEmptyLoggingOnce) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        const char* system;
        const char* hello;  // what "hello" shows afterwards
    };
    const Case cases[] = {
        {"missing file", {{"en.json", kEn}}, "fr", "Hello"},
        {"file is a list", {{"en.json", kEn}, {"fr.json", "[\"Bonjour\"]"}}, "fr", "Hello"},
        {"file is no JSON", {{"en.json", kEn}, {"fr.json", "{\"hello\": "}}, "fr", "Hello"},
        {"a text is an object", {{"en.json", kEn}, {"fr.json", R"({"hello": {"x": 1}})"}}, "fr", "Hello"},
        {"English missing too", {{"de.json", kFr}}, "fr", ""},
        {"English itself missing", {{"de.json", kFr}}, "en", ""},
        {"English broken, no fallback", {{"en.json", "[]"}, {"fr.json", "[]"}}, "fr", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the table of the previous case; without this the lookup below would answer from it
        // and never read the new files.
        Localization::Reset();
        PackLanguages(c.files);
        SetSystemLanguage(c.system);
        LogCapture log;
        EXPECT_EQ(Localization::GetString("hello"), c.hello);
        // One line per load, even when both the chosen file and the English one fail.
        EXPECT_EQ(log.Count("Localization: "), 1);
        EXPECT_EQ(Localization::GetCurrentLangageType(), Localization::LanguageTypeOfCode(c.system))
            << "the chosen language stays; only its texts fall back";
        // The log size stands in for the number of load attempts: a retry would log again. An
        // empty table still counts as loaded, which is what keeps forty more lookups from trying
        // the bundle each time.
        const size_t linesAfterLoad = log.Size();
        for (int i = 0; i < 20; ++i) {
            Localization::GetString("hello");
            Localization::GetString(85);
        }
        EXPECT_EQ(log.Size(), linesAfterLoad) << "lookups after a failed load must not go back to the bundle";
        EXPECT_TRUE(Localization::IsLoaded());
    }
}

TEST_F(LocalizationTest, LoadedTableIsNotReadAgainOnLookups) {
    PackLanguages({{"en.json", kEn}});
    EXPECT_EQ(Localization::GetString("hello"), "Hello");
    // With the bundle file gone, a second read could not succeed, so the "Hello" below can only
    // come from the table in memory.
    fs::remove(BuiltinBundles() / "language.ab");
    ResourcesLoad::Instance().Init("Android");
    LogCapture log;
    EXPECT_EQ(Localization::GetString("hello"), "Hello");
    EXPECT_EQ(log.Size(), 0u);
}

// The language files that ship: every file packs into "language.ab", is a
// JSON object of texts, and carries the same keys as the English one.
TEST_F(LocalizationTest, ShippedLanguageFilesAreCompleteAndLoad) {
    const fs::path source = fs::path(TAVOL_SOURCE_DIR) / "assets" / "language";
    ASSERT_TRUE(fs::is_directory(source));
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(source)) {
        std::optional<std::string> text = Engine::Files::ReadFile(entry.path());
        ASSERT_TRUE(text) << entry.path();
        files[entry.path().filename().string()] = *text;
    }
    // Has to hold before files["en.json"] is used below, since operator[] would quietly add an
    // empty entry.
    ASSERT_TRUE(files.count("en.json"));
    // Parsing without exceptions turns broken JSON into a value that is no object, so such a file
    // yields no keys and fails the comparison. Keys whose value is not a string are left out and
    // show up as missing.
    auto keysOf = [](const std::string& text) {
        std::set<std::string> keys;
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_object())
            for (const auto& [key, value] : doc.items())
                if (value.is_string()) keys.insert(key);
        return keys;
    };
    const std::set<std::string> english = keysOf(files["en.json"]);
    // Guards the comparison itself: if the English file gave no keys, other broken files would
    // match it.
    for (const char* key : {"85", "network_error_tip"}) EXPECT_TRUE(english.count(key)) << key;
    for (const auto& [name, text] : files) {
        EXPECT_EQ(keysOf(text), english) << name << " must carry exactly the English keys";
        // Takes off the five characters of ".json", so "zh_tw.json" becomes "zh_tw". An unknown
        // name maps to English, whose member name "en" then differs from the stem and fails the
        // check.
        const std::string stem = name.substr(0, name.size() - 5);
        EXPECT_EQ(LanguageTypeName(Localization::LanguageTypeOfCode(stem)), stem)
            << name << " is not named after a language";
    }

    PackLanguages(files);
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        Localization::Reset();
        SetSystemLanguage(name.substr(0, name.size() - 5));
        LogCapture log;
        EXPECT_FALSE(Localization::GetString(85).empty());
        // A text alone proves little, because a file that fails to load would fall back to the
        // English one. The absence of a log line shows that this language's own file was used.
        EXPECT_FALSE(log.Contains("Localization: "));
    }
}

}  // namespace
