// The version rule that picks a config file's built-in or downloaded copy, the
// start-up choice of the version map, saving downloads and the lists of files
// to fetch.
#include "config/build_config.h"
#include "config/config_utillity.h"
#include "config/table_mgr.h"
#include "config/tables.h"

#include "config_files_fixture.h"
#include "config_test_support.h"
#include "tests/framework/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tavol::Common::BuildConfig;
using Tavol::Common::ConfigFileError;
using Tavol::Common::ConfigUtillity;
using Tavol::Common::IsVersionLocalMoreThanVersionPFile;
using Tavol::Common::VersionConfig;
using Tavol::Common::VersionMap;

// Adds the entries in the order given, which matters where a test compares the written JSON or the
// order of the files to fetch.
VersionMap MapOf(std::vector<std::pair<std::string, std::string>> entries) {
    VersionMap map;
    for (const auto& [name, version] : entries) map.Set(name, version);
    return map;
}

// --- The comparison ----------------------------------------------------------

TEST(CheckIsNewVersion, FollowsTheVersionRule) {
    struct Case {
        const char* a;
        const char* b;
        // 1 means a wins, 2 means b wins. 0 covers two cases: the texts are identical, or a part
        // could not be read as a number. Equal numbers in different text give 2, so b wins such a
        // tie; differing texts where one has fewer than three parts give 2 as well.
        int expected;
        bool logsError;
    };
    const Case cases[] = {
        {"1.0.0", "1.0.0", 0, false},
        {"1.0.1", "1.0.0", 1, false},
        {"1.0.0", "1.0.1", 2, false},
        {"2.0.0", "1.9.9", 1, false},
        {"1.10.0", "1.9.0", 1, false},  // numbers, not text
        {"1.2.3", "1.2.3.9", 2, false},  // parts after the third are ignored: equal numbers
        {"1.2", "1.2.3", 2, false},      // fewer than three parts
        {"1.2.3", "", 2, false},
        {"", "", 0, false},
        {"1.x.0", "1.0.0", 0, true},
        {"1.0.0", "1..0", 0, true},                 // an empty part is no number
        {"1.0.0", "1.99999999999.0", 0, true},      // overflows 32 bits
        {" 1. 2 .3", "1.2.3", 2, false},            // white space and equal numbers
        {"+1.0.0", "-1.0.0", 1, false},             // signs are accepted
        {"1.2.3", "vashtern_full/1.2.3", 2, false},  // different text, equal numbers
        {"1.2.4", "vashtern_full/1.2.3", 1, false},
        {"1.2.3", "vashtern_full/1.2.4", 2, false},
        {"vashtern_full/1.2.3", "1.2.3", 0, true},  // the prefix is stripped from the other side only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        ConfigTest::LogCapture log;
        EXPECT_EQ(BuildConfig::CheckIsNewVersion(c.a, c.b), c.expected);
        EXPECT_EQ(log.Errors().size(), c.logsError ? 1u : 0u);
        if (c.logsError && !log.Errors().empty())
            EXPECT_EQ(log.Errors()[0].rfind("parse version error. clientversion: ", 0), 0u) << log.Errors()[0];
    }
}

// --- Which copy a load uses --------------------------------------------------

struct Pick {
    int value = 0;
};
TAVOL_JSON_RECORD(Pick, value)

class VersionRule : public ConfigTest::ConfigFolders {
protected:
    // The base SetUp has to come first: it sets the root that WriteBuiltin builds its paths from
    // and creates the folder. Before it the root is empty, and the file would land relative to the
    // working directory.
    void SetUp() override {
        ConfigFolders::SetUp();
        WriteBuiltin("config/pick.json", R"({"value":1})");
    }
    int LoadedValue() { return ConfigUtillity::LoadConfig<Pick>("pick").value; }
};

TEST_F(VersionRule, DownloadedCopyIsUsedOnlyWhenItsRecordedVersionWins) {
    struct Case {
        const char* name;
        const char* builtinVersion;  // nullptr: the built-in map does not list the file
        const char* persistedVersion;
        int expected;  // 1 built in, 2 downloaded
        const char* downloadedText = R"({"value":2})";
    };
    // The rows follow from CheckIsNewVersion(built-in, persisted): 1.0.1 against 1.0.2 gives 2 and
    // the download is used, while 1 and 0 keep the built-in copy. A file the built-in map does not
    // list behaves as if it were at 1.0.0: a persisted 1.0.1 wins, a persisted 1.0.0 does not. In
    // the last two rows the versions favour the download, but its content cannot be read and the
    // load falls back.
    const Case cases[] = {
        {"download newer", "1.0.1", "1.0.2", 2},
        {"built-in newer", "1.0.2", "1.0.1", 1},
        {"same text", "1.0.1", "1.0.1", 1},
        {"same number, server prefix", "1.0.1", "vashtern_full/1.0.1", 2},
        {"unparsable part", "1.0.1", "1.0.x", 1},
        {"listed only in the persisted map", nullptr, "1.0.1", 2},
        {"listed only in the persisted map, as 1.0.0", nullptr, "1.0.0", 1},
        {"download newer but refused by the reader", "1.0.1", "1.0.2", 1, R"({"value":)"},
        {"download newer but of the wrong shape", "1.0.1", "1.0.2", 1, R"({"value":"two"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the previous row's load applied or refused is remembered across loads and could
        // otherwise change what VersionsInUse reports for this row.
        ConfigUtillity::ForgetAppliedInMemory();
        // With no built-in version the map is still written, listing a different file, so the row
        // tests a missing entry and not a missing map.
        if (c.builtinVersion) WriteBuiltinMap("pick", c.builtinVersion);
        else WriteBuiltinMap("other", "9.9.9");
        WritePersistedMap("pick", c.persistedVersion);
        WriteDownloaded("pick", c.downloadedText);
        EXPECT_EQ(LoadedValue(), c.expected);
        const bool refused = std::string_view(c.downloadedText) != R"({"value":2})";
        // Do() is true when the built-in version wins. The content of the download has no say in
        // it, so for a refused download it still gives false although the load ended with the
        // built-in value.
        EXPECT_EQ(IsVersionLocalMoreThanVersionPFile("pick").Do(), c.expected == 1 && !refused);
        // The version reported as in use is that of the copy the load took.
        const std::optional<std::string> inUse = ConfigUtillity::VersionsInUse({"pick"})[0];
        if (c.expected == 2) EXPECT_EQ(inUse, std::optional<std::string>(c.persistedVersion));
        else if (c.builtinVersion) EXPECT_EQ(inUse, std::optional<std::string>(c.builtinVersion));
        else EXPECT_EQ(inUse, std::nullopt);
    }
}

TEST_F(VersionRule, AVersionPutInMemoryDuringTheRunIsTheOneInUse) {
    WriteBuiltinMap("pick", "1.0.2");
    WritePersistedMap("pick", "1.0.1");
    WriteDownloaded("pick", R"({"value":2})");
    EXPECT_EQ(ConfigUtillity::VersionsInUse({"pick"})[0], std::optional<std::string>("1.0.2"));
    // By the files alone the built-in 1.0.2 is in use. The noted version takes precedence even
    // though 1.0.1 is lower, until ForgetAppliedInMemory drops it.
    ConfigUtillity::NoteAppliedInMemory("pick", "1.0.1");
    EXPECT_EQ(ConfigUtillity::VersionsInUse({"pick"})[0], std::optional<std::string>("1.0.1"));
    ConfigUtillity::ForgetAppliedInMemory();
    // A recorded version whose file is gone: the built-in copy is in use.
    WritePersistedMap("pick", "1.0.9");
    // 1.0.9 would beat 1.0.2, but a recorded version counts only together with its file, so
    // removing the file turns the answer back to 1.0.2.
    std::filesystem::remove(ConfigUtillity::DownloadedPath("pick"));
    EXPECT_EQ(ConfigUtillity::VersionsInUse({"pick"})[0], std::optional<std::string>("1.0.2"));
}

TEST_F(VersionRule, WithoutAUsablePersistedMapTheBuiltInCopyIsUsed) {
    WriteBuiltinMap("pick", "1.0.0");
    WriteDownloaded("pick", R"({"value":2})");
    EXPECT_EQ(LoadedValue(), 1) << "no persisted map at all";
    // An empty file, cut-off text, an array in place of the object, and a version given as a
    // number: with each of them the persisted map is of no use, so the download lying ready is
    // passed over.
    for (const char* broken : {"", "{", "[]", R"({"brameloConfigs":{"pick":5}})"}) {
        SCOPED_TRACE(broken);
        WritePersistent("config/configVersion.json", broken);
        EXPECT_EQ(LoadedValue(), 1);
    }
}

TEST_F(VersionRule, ABrokenDownloadedCopyFallsBackToTheBuiltInOneQuietly) {
    WriteBuiltinMap("pick", "1.0.0");
    WritePersistedMap("pick", "1.0.5");
    WriteDownloaded("pick", R"({"value":)");
    ConfigTest::LogCapture log;
    EXPECT_EQ(LoadedValue(), 1);
    // This capture keeps error lines only, so the check says nothing about lines of a lower level.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(VersionRule, AMissingOrBrokenBuiltInFileReachesTheCaller) {
    WriteBuiltinMap("pick", "1.0.0");
    // The name absent is in neither folder, and broken exists only as a built-in file with text
    // for a number. With no other copy to turn to, both end in the same exception type.
    EXPECT_THROW(ConfigUtillity::LoadConfig<Pick>("absent"), ConfigFileError);
    WriteBuiltin("config/broken.json", R"({"value":"text"})");
    EXPECT_THROW(ConfigUtillity::LoadConfig<Pick>("broken"), ConfigFileError);
}

TEST_F(VersionRule, TableTextsFollowTheSameRuleAndSkipAnEmptyDownload) {
    WriteBuiltin("luban_export/tbpick.json", "[1]");
    WriteBuiltinMap("tbpick", "1.0.0");
    WritePersistedMap("tbpick", "1.0.1");
    WriteDownloaded("tbpick", "[2]");
    EXPECT_EQ(ConfigUtillity::LoadLubanTextAsset("tbpick"), "[2]");
    // The persisted 1.0.1 still beats 1.0.0 here, so it is the emptiness of the download, not its
    // version, that brings the built-in text back.
    WriteDownloaded("tbpick", "");
    EXPECT_EQ(ConfigUtillity::LoadLubanTextAsset("tbpick"), "[1]");
    // Text that is not JSON is still handed over: the table loader judges it.
    WriteDownloaded("tbpick", "not json");
    EXPECT_EQ(ConfigUtillity::LoadLubanTextAsset("tbpick"), "not json");
    WritePersistedMap("tbpick", "1.0.0");
    EXPECT_EQ(ConfigUtillity::LoadLubanTextAsset("tbpick"), "[1]");
}

// --- The version map of a run ------------------------------------------------

class StartUpMap : public ConfigTest::ConfigFolders {
protected:
    // The values a persisted map is measured against: timestamp 200 and the names tbprop and
    // GlobalConfigA. The version b, against p in the persisted map, tells a test which map it got.
    static constexpr const char* kBuiltin =
        R"({"version":"b","host":"","timestamp":200,"brameloConfigs":{"tbprop":"1.0.0","GlobalConfigA":"1.0.0"},)"
        R"("common":{"manifest":"1.0.0"}})";
    void SetUp() override {
        ConfigFolders::SetUp();
        WriteBuiltin("config/configVersion.json", kBuiltin);
        WriteDownloaded("tbprop", "[]");
    }
    void WritePersisted(long long timestamp, const std::string& files) {
        WritePersistent("config/configVersion.json", R"({"version":"p","host":"h","timestamp":)" +
                                                          std::to_string(timestamp) + R"(,"brameloConfigs":{)" + files +
                                                          "}}");
    }
    fs::path DownloadedFile() const { return Persistent() / "config/brameloConfigs/tbprop.json"; }
};

TEST_F(StartUpMap, NoPersistedMapGivesTheBuiltInOne) {
    VersionConfig map = ConfigUtillity::LoadVersionConfig();
    EXPECT_EQ(map.version, "b");
    EXPECT_EQ(map.timestamp, 200);
    ASSERT_NE(map.brameloConfigs.Find("GlobalConfigA"), nullptr);
    EXPECT_EQ(map.brameloConfigs.size(), 2u);
    EXPECT_EQ(*map.common.Find("manifest"), "1.0.0");
}

TEST_F(StartUpMap, AnUnparsablePersistedMapGivesTheBuiltInOne) {
    // One member of the wrong type spoils the whole map. Unlike a map that is too old, an
    // unreadable one does not cause the downloads to be deleted.
    WritePersistent("config/configVersion.json", R"({"timestamp":"late"})");
    EXPECT_EQ(ConfigUtillity::LoadVersionConfig().version, "b");
    EXPECT_TRUE(fs::exists(DownloadedFile()));
}

TEST_F(StartUpMap, APersistedMapMissingABuiltInNameIsNotUsedButStaysOnDisk) {
    // 300 is newer than 200, but GlobalConfigA is missing, and one missing built-in name is enough
    // to reject the map. Only the map chosen for the run is affected: the per-file rule still
    // compares 1.0.0 with 1.0.4 and picks the download.
    WritePersisted(300, R"("tbprop":"1.0.4")");
    EXPECT_EQ(ConfigUtillity::LoadVersionConfig().version, "b");
    EXPECT_TRUE(fs::exists(Persistent() / "config/configVersion.json"));
    EXPECT_TRUE(fs::exists(DownloadedFile()));
    // The per-file rule still reads the persisted map.
    EXPECT_FALSE(IsVersionLocalMoreThanVersionPFile("tbprop").Do());
}

TEST_F(StartUpMap, AnOlderPersistedMapRemovesEveryDownload) {
    // Both built-in names are present, so only the age decides: 199 is below 200. The whole config
    // folder goes, the persisted map included, which leaves no recorded version pointing at a
    // deleted file.
    WritePersisted(199, R"("tbprop":"1.0.4","GlobalConfigA":"1.0.0","extra":"1.0.0")");
    EXPECT_EQ(ConfigUtillity::LoadVersionConfig().version, "b");
    EXPECT_FALSE(fs::exists(Persistent() / "config"));
}

TEST_F(StartUpMap, AnEqualOrNewerPersistedMapIsUsed) {
    // 200 equals the built-in timestamp and marks the boundary: a map has to be strictly older to
    // be dropped. The name extra, unknown to the built-in map, does not stop the persisted one
    // from being used.
    for (long long timestamp : {200LL, 201LL}) {
        SCOPED_TRACE(timestamp);
        WritePersisted(timestamp, R"("GlobalConfigA":"1.0.0","extra":"1.0.0","tbprop":"1.0.4")");
        VersionConfig map = ConfigUtillity::LoadVersionConfig();
        EXPECT_EQ(map.version, "p");
        EXPECT_EQ(map.host, "h");
        EXPECT_EQ(map.timestamp, timestamp);
        EXPECT_TRUE(map.common.empty()) << "an absent map reads as empty";
        std::vector<std::string> names;
        for (const auto& [name, version] : map.brameloConfigs) names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::string>{"GlobalConfigA", "extra", "tbprop"})) << "the text's order";
        EXPECT_TRUE(fs::exists(DownloadedFile()));
    }
}

// Neither a saved map without files nor one naming a file twice is taken in
// silence; what each gives stays as it was: the built-in map for the first,
// the later version for the second.
TEST_F(StartUpMap, ASavedMapWithoutFilesOrWithANameTwiceIsLogged) {
    Tavol::Testing::LogCapture log;
    WritePersisted(300, "");
    EXPECT_EQ(ConfigUtillity::LoadVersionConfig().version, "b");
    EXPECT_TRUE(log.Contains("LoadVersionConfig: the saved version map " + ConfigUtillity::PersistedVersionPath() +
                             " lists no files; it is ignored and the built-in map is used"));

    // Without this the line from the first load would still be captured, and the last check, that
    // the second load does not log it, would fail.
    log.Clear();
    // tbprop appears with 1.0.4 and again with 1.0.5. Both built-in names are present, so the map
    // is used, and Find returns the later 1.0.5.
    WritePersisted(300, R"("GlobalConfigA":"1.0.0","tbprop":"1.0.4","extra":"1.0.0","tbprop":"1.0.5")");
    VersionConfig map = ConfigUtillity::LoadVersionConfig();
    EXPECT_EQ(map.version, "p");
    ASSERT_NE(map.brameloConfigs.Find("tbprop"), nullptr);
    EXPECT_EQ(*map.brameloConfigs.Find("tbprop"), "1.0.5");
    EXPECT_TRUE(log.Contains(ConfigUtillity::PersistedVersionPath() +
                             R"(: the key "tbprop" is given twice in the object at /brameloConfigs; the later value is used)"));
    EXPECT_FALSE(log.Contains("lists no files"));
}

TEST(VersionConfigText, WritesItsMembersInOrderAndReadsItBack) {
    VersionConfig map;
    map.version = "3";
    // Above the largest 32-bit value, so a timestamp cut to 32 bits anywhere between writing and
    // reading would show.
    map.timestamp = 5'000'000'000LL;
    map.brameloConfigs = MapOf({{"tbunlocka", "1.0.1"}, {"GlobalConfig5", "vashtern_full/1.0.2"}});
    map.common = MapOf({{"manifest", "1.0.0"}});
    const std::string text = Tavol::Framework::JsonUtils::ToJson(map);
    EXPECT_EQ(text, R"({"version":"3","host":"","levelBaseUrl":"","baseUrl":"","timestamp":5000000000,)"
                    R"("commonBaseUrl":"","brameloConfigs":{"tbunlocka":"1.0.1","GlobalConfig5":"vashtern_full/1.0.2"},)"
                    R"("common":{"manifest":"1.0.0"}})");
    EXPECT_EQ(Tavol::Framework::JsonUtils::FormJson<VersionConfig>(text), map);
}

// --- Tables at start ---------------------------------------------------------

class TablesAtStart : public ConfigTest::ConfigFolders {
protected:
    bool UsesOwnBuiltinFolder() const override { return false; }
    void SetUp() override {
        // Setting the source again makes the next Tables() call build from this test's files
        // instead of handing out tables built earlier. The map written here names version 1.0.9,
        // but no download exists until a test writes one.
        ConfigFolders::SetUp();
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        WritePersistedMap("tbunlocka", "1.0.9", 1'900'000'000);
    }
    void TearDown() override {
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        ConfigFolders::TearDown();
    }
    static int UnlockLevelOfDayReward() {
        return Tavol::Common::TableMgr::Tables().TbUnlockA()->DataList().at(0)->UnlockLevel;
    }
    static int BuiltinUnlockLevelOfDayReward() {
        // Builds a separate set of tables straight from the built-in texts. Going through TableMgr
        // would build its tables before the test has written the download, which would then come
        // too late.
        cfg::Tables builtin([](const std::string& file) {
            return Tavol::Common::ParseTableText(Tavol::Common::ReadBuiltinTableText(file));
        });
        return builtin.TbUnlockA()->DataList().at(0)->UnlockLevel;
    }
};

TEST_F(TablesAtStart, ANewerDownloadedUnlockTableIsBuiltFromTheDownload) {
    std::string text = Tavol::Common::ReadBuiltinTableText("tbunlocka");
    const int builtinLevel = BuiltinUnlockLevelOfDayReward();
    nlohmann::json rows = nlohmann::json::parse(text);
    rows[0]["unlock_level"] = builtinLevel + 7;
    WriteDownloaded("tbunlocka", rows.dump());
    EXPECT_EQ(UnlockLevelOfDayReward(), builtinLevel + 7);
    EXPECT_EQ(ConfigUtillity::VersionsInUse({"tbunlocka"})[0], std::optional<std::string>("1.0.9"));
}

TEST_F(TablesAtStart, ADownloadedTableRowNamingAColumnTwiceIsLoggedAndTheLaterValueBuilt) {
    std::string text = Tavol::Common::ReadBuiltinTableText("tbunlocka");
    const int builtinLevel = BuiltinUnlockLevelOfDayReward();
    // The first row ends its members with the column again.
    const std::size_t rowEnd = text.find('}', text.find("\"unlock_level\""));
    ASSERT_NE(rowEnd, std::string::npos);
    // Edited as text, because a parsed JSON object holds one value per key. A built-in level of 5
    // gives a first row that ends with a second unlock_level of 8, and 8 must win.
    text.insert(rowEnd, ",\"unlock_level\":" + std::to_string(builtinLevel + 3));
    WriteDownloaded("tbunlocka", text);
    Tavol::Testing::LogCapture log;
    EXPECT_EQ(UnlockLevelOfDayReward(), builtinLevel + 3);
    EXPECT_TRUE(log.Contains(
        R"(the downloaded table tbunlocka: the key "unlock_level" is given twice in the object at /0; the later value is used)"));
}

TEST_F(TablesAtStart, ACorruptDownloadedUnlockTableFallsBackToTheBuiltInOne) {
    const int builtinLevel = BuiltinUnlockLevelOfDayReward();
    // No download yet: the built-in copy, and its version, are in use.
    const std::optional<std::string> builtinVersion = ConfigUtillity::VersionsInUse({"tbunlocka"})[0];
    ASSERT_TRUE(builtinVersion.has_value());
    // Needed for the last check of the loop: if the built-in table also stood at 1.0.9, the report
    // could not show which copy was applied.
    ASSERT_NE(*builtinVersion, "1.0.9");
    for (const char* corrupt : {R"([{"key":1,)", R"([{"key":"one"}])", R"({"rows":[]})"}) {
        SCOPED_TRACE(corrupt);
        Tavol::Common::TableMgr::SetTextSource(Tavol::Common::TableMgr::DefaultTextSource());
        WriteDownloaded("tbunlocka", corrupt);
        ConfigTest::LogCapture log;
        ASSERT_NO_THROW(Tavol::Common::TableMgr::Tables());
        EXPECT_EQ(Tavol::Common::TableMgr::Tables().TbUnlockA()->DataList().size(),
                  static_cast<size_t>(cfg::kUnlockTypeCount));
        EXPECT_EQ(UnlockLevelOfDayReward(), builtinLevel);
        EXPECT_FALSE(log.Errors().empty()) << "the bad download is logged";
        // Analytics report the copy that was applied, not the refused one.
        EXPECT_EQ(ConfigUtillity::VersionsInUse({"tbunlocka"})[0], builtinVersion);
    }
}

// --- Names from outside ------------------------------------------------------

TEST(ConfigFileNames, OnlyLettersDigitsAndUnderscoresAreAccepted) {
    for (const char* good : {"tbprop", "GlobalConfig12", "board_Level_2"})
        EXPECT_TRUE(ConfigUtillity::IsValidConfigFileName(good)) << good;
    for (const char* bad : {"", "../tbprop", "..", "a/b", "a\\b", "/etc/passwd", "tb prop", "tb.prop", "tbprop\n",
                            "t\xc3\xa9"})
        EXPECT_FALSE(ConfigUtillity::IsValidConfigFileName(bad)) << bad;
}

class SavingDownloads : public ConfigTest::ConfigFolders {};

TEST_F(SavingDownloads, WritesOnlyTheDownloadFolderAndTheVersionMap) {
    // Names come without .json and relative to the config folder. The two forms accepted here are
    // configVersion, and brameloConfigs/ followed by one plain file name.
    EXPECT_TRUE(ConfigUtillity::SaveConfig("brameloConfigs/tbprop", "[1]"));
    EXPECT_EQ(Read(Persistent() / "config/brameloConfigs/tbprop.json"), "[1]");
    EXPECT_TRUE(ConfigUtillity::SaveConfig("configVersion", "{}"));
    EXPECT_EQ(Read(Persistent() / "config/configVersion.json"), "{}");

    // The name is judged as written: brameloConfigs/../configVersion would resolve to the version
    // map, which may be saved under its own name, and is refused all the same.
    for (const char* refused : {"brameloConfigs/../../evil", "brameloConfigs/../configVersion", "../evil", "tbprop",
                                "brameloConfigs/", "brameloConfigs/a/b", "/tmp/evil"}) {
        SCOPED_TRACE(refused);
        ConfigTest::LogCapture log;
        EXPECT_FALSE(ConfigUtillity::SaveConfig(refused, "x"));
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    std::vector<std::string> written;
    // The walk starts at the parent of the persistent folder, so a file that slipped out through
    // ../ into the test's root is found as well. Directory order is not defined, hence the sort
    // below.
    for (const auto& entry : fs::recursive_directory_iterator(Persistent().parent_path()))
        if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), Persistent()).generic_string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"config/brameloConfigs/tbprop.json", "config/configVersion.json"}));
}

TEST_F(SavingDownloads, ANameThatReachesOutsideIsNeverRead) {
    WriteBuiltin("config/configVersion.json", MapText("x", "1.0.0", 1));
    // From the download folder, config/brameloConfigs/../../secret.json leads exactly to this
    // file. It exists and holds valid text, so the nullopt below is not due to a missing file.
    WritePersistent("secret.json", R"({"value":7})");
    EXPECT_THROW(ConfigUtillity::LoadConfig<Pick>("../../secret"), ConfigFileError);
    EXPECT_EQ(ConfigUtillity::LoadDownloadedLubanText("../../secret"), std::nullopt);
}

// --- What to fetch -----------------------------------------------------------

TEST(NeedUpdateList, NewOrWinningNamesInTheServersOrder) {
    const VersionMap old = MapOf({{"tbprop", "1.0.0"}, {"tbspin", "1.0.3"}, {"GlobalConfigA", "1.0.0"},
                                  {"boardLevelConfig", "1.0.0"}, {"onlyOld", "1.0.0"}});
    const VersionMap fresh = MapOf({{"tbspin", "1.0.2"},            // older: no
                                    {"newFile", "1.0.0"},           // unknown to the device: yes
                                    {"tbprop", "1.0.1"},            // newer: yes
                                    {"GlobalConfigA", "1.0.0"},     // same text: no
                                    {"boardLevelConfig", "vashtern_full/1.0.0"},  // same number, new text: yes
                                    {"../tbprop", "9.0.0"},         // not a file name: no
                                    {"sub/file", "9.0.0"}});
    ConfigTest::LogCapture log;
    const VersionMap list = ConfigUtillity::GetNeedUpdateList(old, fresh);
    EXPECT_EQ(list, MapOf({{"newFile", "1.0.0"}, {"tbprop", "1.0.1"}, {"boardLevelConfig", "vashtern_full/1.0.0"}}));
    // One line for each of the two names that are not plain file names; entries left out because
    // of their version are silent.
    EXPECT_EQ(log.Errors().size(), 2u);

    VersionConfig oldConfig;
    oldConfig.brameloConfigs = old;
    VersionConfig newConfig;
    newConfig.brameloConfigs = fresh;
    const auto grouped = ConfigUtillity::GetNeedUpdateList(oldConfig, newConfig);
    ASSERT_EQ(grouped.size(), 1u);
    EXPECT_EQ(grouped.at("bramelo"), list);

    // This form keeps to names known on both sides, so newFile is missing here although the form
    // above includes it.
    VersionMap both;
    ConfigUtillity::GetNeedUpdateList(both, old, fresh);
    EXPECT_EQ(both, MapOf({{"tbprop", "1.0.1"}, {"boardLevelConfig", "vashtern_full/1.0.0"}}));
}

TEST(NeedUpdate, ComparesTheManifestEntries) {
    struct Case {
        // A map without a manifest entry is compared as the empty text. Two empty maps are
        // identical and need no update; an empty one against 1.0.0 has too few parts and gives 2,
        // which means update; 1.0.2 against 1.0.1 gives 1, so an older manifest is not fetched.
        VersionMap old;
        VersionMap fresh;
        bool expected;
    };
    const Case cases[] = {
        {{}, {}, false},
        {{}, MapOf({{"manifest", "1.0.0"}}), true},
        {MapOf({{"manifest", "1.0.0"}}), MapOf({{"manifest", "1.0.0"}}), false},
        {MapOf({{"manifest", "1.0.0"}}), MapOf({{"manifest", "1.0.1"}}), true},
        {MapOf({{"manifest", "1.0.2"}}), MapOf({{"manifest", "1.0.1"}}), false},
        {MapOf({{"manifest", "1.0.0"}}), {}, true},  // "" has fewer than three parts
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ConfigUtillity::GetNeedUpdate(cases[i].old, cases[i].fresh), cases[i].expected) << i;
}

}  // namespace
