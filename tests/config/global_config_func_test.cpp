// The tuning numbers by player group: which group file answers, the defaults,
// and reloading one file after a download.
#include "config/config_utillity.h"
#include "config/global_config_func.h"

#include "config_files_fixture.h"
#include "config_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tavol::Common::ConfigFileError;
using Tavol::Common::GlobalConfigFunc;

// Each test starts with twelve group files in place and loaded. The getters ask the callback for
// the group on every call, so a test moves to another group's file by assigning mGroup, with no
// reload in between.
class GlobalConfigByGroup : public ConfigTest::ConfigFolders {
protected:
    void SetUp() override {
        ConfigFolders::SetUp();
        // This map lists GlobalConfig7 alone, at 1.0.0. That is the version a downloaded copy has
        // to beat, which the download test does with 1.0.1.
        WriteBuiltin("config/configVersion.json", MapText("GlobalConfig7", "1.0.0", 1));
        // Each file's heart_cd tells which file answered: 100 + its position (1 to 12).
        for (int group = 1; group <= 12; ++group) WriteGroupFile(group, 100 + group);
        GlobalConfigFunc::SetPlayerGroupSource([this] { return mGroup; });
        // The instance is shared by the whole process, so this load also replaces whatever the
        // previous test left in it. It has to follow the writes above, because later changes on
        // disk stay unseen until the next load.
        GlobalConfigFunc::instance().RefreshConfigData();
    }
    void TearDown() override {
        // The callback holds this fixture's pointer while the config instance outlives the
        // fixture, so it is cleared before the fixture goes away.
        GlobalConfigFunc::SetPlayerGroupSource(nullptr);
        ConfigFolders::TearDown();
    }
    // `extra` is pasted right after the heart_cd entry and so must begin with a comma. The group
    // must be 1 to 12, since the file name is dereferenced without a check.
    void WriteGroupFile(int group, int heartCd, const std::string& extra = "") {
        WriteBuiltin("config/" + std::string(*GlobalConfigFunc::FileOfGroup(group)) + ".json",
                     R"({"version":"1.0.0","data":{"heart_cd":{"value":)" + std::to_string(heartCd) + "}" + extra +
                         "}}");
    }
    int mGroup = 0;
};

TEST_F(GlobalConfigByGroup, TheGroupPicksItsFile) {
    struct Case {
        int group;
        const char* file;
        int heartCd;
    };
    const Case cases[] = {
        {0, nullptr, 900},  // unassigned: defaults
        {1, "GlobalConfigA", 101},
        {2, "GlobalConfigB", 102},
        {4, "GlobalConfigD", 104},
        {5, "GlobalConfig5", 105},
        {12, "GlobalConfig12", 112},
        {13, nullptr, 900},
        {-1, nullptr, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        mGroup = c.group;
        auto file = GlobalConfigFunc::FileOfGroup(c.group);
        EXPECT_EQ(file.has_value(), c.file != nullptr);
        if (file && c.file) EXPECT_EQ(*file, c.file);
        EXPECT_EQ(GlobalConfigFunc::instance().GetHeartCd(), c.heartCd);
    }
}

TEST_F(GlobalConfigByGroup, MissingKeysGiveTheDefaultAndPresentValuesAlwaysWin) {
    // Transparency is stored as 0 to 255 and read as a fraction: 255 gives 1.0, and the default
    // 127 gives about 0.498.
    WriteGroupFile(8, 0, R"(,"board_transparency":{"value":255},"return_user_minus_capability":{"value":3})");
    WriteBuiltin("config/GlobalConfig9.json", R"({"version":"1.0.0"})");  // no data at all
    GlobalConfigFunc::instance().RefreshConfigData();
    const GlobalConfigFunc& config = GlobalConfigFunc::instance();

    mGroup = 8;
    EXPECT_EQ(config.GetHeartCd(), 0) << "a 0 in the file overrides the default";
    EXPECT_FLOAT_EQ(config.GetBoardTransparency(), 1.0f);
    EXPECT_EQ(config.GetReturnUserMinusCapability(), 3);
    // This key is not in the file although others are, so the fallback works key by key and not
    // per file.
    EXPECT_EQ(config.GetCapabilityHardMax(), 279);

    mGroup = 9;
    EXPECT_EQ(config.GetHeartCd(), 900);
    EXPECT_FLOAT_EQ(config.GetBoardTransparency(), 127.0f / 255.0f);
    EXPECT_EQ(config.GetReturnUserMinusCapability(), -10);
    EXPECT_EQ(config.GetReviveCoinConsumeNoFreeNailFail(), 150);
}

TEST_F(GlobalConfigByGroup, UpdateReloadsOnlyTheExactlyNamedFile) {
    mGroup = 7;
    WriteGroupFile(7, 600);
    WriteGroupFile(6, 606);
    // File 7 already holds 600 on disk, so a name matched too loosely would show up as 600 instead
    // of 107.
    for (const char* ignored : {"globalconfig7", "GlobalConfig", "GlobalConfig13", "tbprop", ""}) {
        GlobalConfigFunc::instance().UpdateConfigData(ignored);
        EXPECT_EQ(GlobalConfigFunc::instance().GetHeartCd(), 107) << ignored;
    }
    GlobalConfigFunc::instance().UpdateConfigData("GlobalConfig7");
    EXPECT_EQ(GlobalConfigFunc::instance().GetHeartCd(), 600);
    mGroup = 6;
    EXPECT_EQ(GlobalConfigFunc::instance().GetHeartCd(), 106) << "the other files stay as loaded";
}

TEST_F(GlobalConfigByGroup, ADownloadedGroupFileCountsOnceItsVersionWins) {
    mGroup = 7;
    WriteDownloaded("GlobalConfig7", R"({"data":{"heart_cd":{"value":450}}})");
    GlobalConfigFunc::instance().UpdateConfigData("GlobalConfig7");
    EXPECT_EQ(GlobalConfigFunc::instance().GetHeartCd(), 107) << "no version recorded yet";
    WritePersistedMap("GlobalConfig7", "1.0.1");
    GlobalConfigFunc::instance().UpdateConfigData("GlobalConfig7");
    EXPECT_EQ(GlobalConfigFunc::instance().GetHeartCd(), 450);
    // A broken download of a later version silently gives the built-in copy.
    WriteDownloaded("GlobalConfig7", R"({"data":{"heart_cd":)");
    GlobalConfigFunc::instance().UpdateConfigData("GlobalConfig7");
    EXPECT_EQ(GlobalConfigFunc::instance().GetHeartCd(), 107);
}

TEST_F(GlobalConfigByGroup, ABrokenBuiltInFileFailsTheLoadAndKeepsTheValuesInUse) {
    mGroup = 3;
    WriteBuiltin("config/GlobalConfigC.json", R"({"data":{"heart_cd":{"value":"soon"}}})");
    // Group 1's new file is valid. A load that stored each file as it went could leave 555 behind
    // even though group 3's file fails, so all files must be read before any value is replaced.
    WriteGroupFile(1, 555);
    EXPECT_THROW(GlobalConfigFunc::instance().RefreshConfigData(), ConfigFileError);
    EXPECT_EQ(GlobalConfigFunc::instance().GetHeartCd(), 103);
    mGroup = 1;
    EXPECT_EQ(GlobalConfigFunc::instance().GetHeartCd(), 101) << "nothing of the failed load was taken";
}

}  // namespace
