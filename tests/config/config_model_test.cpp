// The config model's stored records and defaults, its start-up commands, and
// the build constants.
#include "config/app_config.h"
#include "config/config_model.h"
#include "config/config_utillity.h"

#include "config_files_fixture.h"
#include "fresh_architecture.h"

#include <gtest/gtest.h>

#include "engine/platform/kv_store.h"

#include <memory>
#include <string>

namespace {

using Tavol::Common::AdsConfig;
using Tavol::Common::AppConfig;
using Tavol::Common::CommonConfig;
using Tavol::Common::ConfigModel;

// The prefs store is reset once per test, in the base SetUp, and Start leaves it alone. Two calls
// to Start in one test therefore act like two runs of the game on one device: the second model
// sees only what the first one saved.
class ConfigModelTest : public ConfigTest::ConfigFolders {
protected:
    // One start of the game: a fresh architecture with a fresh model over the same store.
    ConfigModel& Start() {
        // The callback fills mModel when it registers the model, so Start may return *mModel only
        // after the architecture has started. mModel owns nothing, and a further Start replaces
        // the architecture, so treat a reference from an earlier Start as dead.
        mArchitecture = std::make_unique<ConfigTest::FreshArchitecture>([this](ConfigTest::FreshArchitecture& arch) {
            auto model = std::make_shared<ConfigModel>();
            mModel = model.get();
            arch.RegisterModel(model);
        });
        mArchitecture->Start();
        return *mModel;
    }
    // The version map lists set A alone, at 1.0.0, so a test can outbid it with a persisted 1.0.1.
    // Call this before the commands run, since they read the sets.
    void WriteSets(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        WriteBuiltin("config/configVersion.json", MapText("boardPuzzleCommonConfigA", "1.0.0", 1));
        WriteBuiltin("config/boardPuzzleCommonConfigA.json", a);
        WriteBuiltin("config/boardPuzzleCommonConfigB.json", b);
        WriteBuiltin("config/boardPuzzleCommonConfigC.json", c);
        WriteBuiltin("config/boardPuzzleCommonConfigD.json", d);
    }
    std::unique_ptr<ConfigTest::FreshArchitecture> mArchitecture;
    ConfigModel* mModel = nullptr;
};

TEST_F(ConfigModelTest, FirstStartHasTheBuildDefaultsAndLaterStartsReadTheServersValues) {
    ConfigModel& first = Start();
    EXPECT_EQ(first.AdsConfig, (AdsConfig{60.0f, 0, 30.0f, 5}));
    EXPECT_EQ(first.CommonConfig, (CommonConfig{0, 0}));
    EXPECT_FALSE(Engine::Prefs().HasKey(ConfigModel::kAdsConfigKey)) << "defaults are not written back";
    EXPECT_TRUE(first.Version.brameloConfigs.empty()) << "empty until the start-up command runs";
    EXPECT_EQ(first.BoardPuzzleCommonConfigA, nullptr);

    // Every value differs from its default, so a member that was not saved or not read back shows
    // in the second start. 45.5 and 12.0 have exact binary forms, which keeps the text comparison
    // below free of rounding.
    first.AdsConfig = AdsConfig{45.5f, 2, 12.0f, 7};
    first.CommonConfig = CommonConfig{2, 1};
    first.SaveAdsConfig();
    first.SaveCommonConfig();
    EXPECT_EQ(Engine::Prefs().GetString(ConfigModel::kAdsConfigKey),
              R"({"cooldown":45.5,"freeDealsAfterLaunch":2,"bringToFrontThreshold":12.0,"freeDealsForNewUser":7})");

    ConfigModel& second = Start();
    EXPECT_EQ(second.AdsConfig, (AdsConfig{45.5f, 2, 12.0f, 7}));
    EXPECT_EQ(second.CommonConfig, (CommonConfig{2, 1}));
}

TEST_F(ConfigModelTest, StoredTextIsReadLeniently) {
    struct Case {
        const char* stored;
        AdsConfig expected;
    };
    const Case cases[] = {
        {R"({"cooldown":20})", {20.0f, 0, 30.0f, 5}},        // a missing member keeps its default
        {R"({"COOLDOWN":20,"extra":1})", {20.0f, 0, 30.0f, 5}},  // case-insensitive, extra members ignored
        {"", {60.0f, 0, 30.0f, 5}},
        {R"({"cooldown":)", {60.0f, 0, 30.0f, 5}},           // broken text: the default, the text kept aside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Engine::Prefs().SetString(ConfigModel::kAdsConfigKey, c.stored);
        EXPECT_EQ(Start().AdsConfig, c.expected);
    }
    EXPECT_EQ(Engine::Prefs().GetString(std::string(ConfigModel::kAdsConfigKey) + ".corrupt"), R"({"cooldown":)");
}

TEST_F(ConfigModelTest, StartUpCommandsLoadTheVersionMapAndTheFourSets) {
    // Each set leaves out some members so that defaults show: A and B give the same spinLimitCount
    // but no freeCoinCD, and end with 300 and 360.
    WriteSets(R"({"spinLimitCount":5})", R"({"spinLimitCount":5})", R"({"spinCD":600,"returnHallAfterVictory":1})",
              R"({"version":"1.0.3","freeCoinCD":120})");
    ConfigModel& model = Start();
    mArchitecture->SendCommand<Tavol::Common::LoadVersionConfigCommand>();
    EXPECT_TRUE(model.Version.brameloConfigs.Contains("boardPuzzleCommonConfigA"));

    mArchitecture->SendCommand<Tavol::Common::InitBoardPuzzleCommonConfigCommand>();
    ASSERT_NE(model.BoardPuzzleCommonConfigA, nullptr);
    EXPECT_EQ(model.BoardPuzzleCommonConfigA->spinLimitCount, 5);
    EXPECT_EQ(model.BoardPuzzleCommonConfigA->freeCoinCD, 300) << "A's own default";
    EXPECT_EQ(model.BoardPuzzleCommonConfigB->spinLimitCount, 5);
    EXPECT_EQ(model.BoardPuzzleCommonConfigB->freeCoinCD, 360) << "B's default";
    EXPECT_EQ(model.BoardPuzzleCommonConfigC->spinCD, 600);
    EXPECT_EQ(model.BoardPuzzleCommonConfigC->returnHallAfterVictory, 1);
    EXPECT_EQ(model.BoardPuzzleCommonConfigD->freeCoinCD, 120);
    EXPECT_EQ(model.BoardPuzzleCommonConfigD->version, "1.0.3");
    // Variants count from 1: variant 3 gives char('A' + 3 - 1), which is 'C', so the name must be
    // boardPuzzleCommonConfigC. 0 and 5 lie just outside the range and give null.
    for (int variant = 1; variant <= 4; ++variant)
        EXPECT_EQ(model.SetOfVariant(variant)->FileName(), std::string("boardPuzzleCommonConfig") + char('A' + variant - 1));
    EXPECT_EQ(model.SetOfVariant(0), nullptr);
    EXPECT_EQ(model.SetOfVariant(5), nullptr);
}

TEST_F(ConfigModelTest, ADownloadReplacesOnlyItsSetAndOnlyWhenItsVersionWins) {
    WriteSets("{}", "{}", "{}", "{}");
    ConfigModel& model = Start();
    mArchitecture->SendCommand<Tavol::Common::InitBoardPuzzleCommonConfigCommand>();
    // Taken before the updates so that the last check can compare pointers: an equal pointer means
    // B was not replaced, even by a set with the same content.
    auto setB = model.BoardPuzzleCommonConfigB;
    // Written after the init command, so set A was first built from the built-in {} and still has
    // its default spinLimitCount of 3. The persisted 1.0.1 then beats the built-in 1.0.0, and the
    // update by the exact name brings in 9.
    WriteDownloaded("boardPuzzleCommonConfigA", R"({"spinLimitCount":9})");
    WritePersistedMap("boardPuzzleCommonConfigA", "1.0.1");

    mArchitecture->SendCommand(Tavol::Common::UpdateBoardPuzzleCommonConfigCommand("boardpuzzlecommonconfiga"));
    EXPECT_EQ(model.BoardPuzzleCommonConfigA->spinLimitCount, 3) << "names are exact";
    mArchitecture->SendCommand(Tavol::Common::UpdateBoardPuzzleCommonConfigCommand("boardPuzzleCommonConfigA"));
    EXPECT_EQ(model.BoardPuzzleCommonConfigA->spinLimitCount, 9);
    EXPECT_EQ(model.BoardPuzzleCommonConfigB, setB);
}

TEST_F(ConfigModelTest, ABrokenBuiltInSetStopsTheCommand) {
    // spinCD holds text where a number is expected. There is no further copy below a built-in file
    // to fall back on, so the error passes through SendCommand to the caller.
    WriteSets("{}", R"({"spinCD":"soon"})", "{}", "{}");
    Start();
    EXPECT_THROW(mArchitecture->SendCommand<Tavol::Common::InitBoardPuzzleCommonConfigCommand>(),
                 Tavol::Common::ConfigFileError);
}

TEST(AppConfigTest, TheBundleKeyIsTheBuildSetting) {
    EXPECT_EQ(AppConfig::AssetBundleEncryptKey, std::string_view(TAVOL_BUNDLE_KEY));
    // Length and character range are checked apart from the equality, so a build setting of
    // another form fails here even though both sides agree.
    EXPECT_EQ(AppConfig::AssetBundleEncryptKey.size(), 16u);
    for (char c : AppConfig::AssetBundleEncryptKey) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << c;
    EXPECT_EQ(AppConfig::ClientVersion, "1.0.1");
    EXPECT_EQ(AppConfig::GetSystemName(), AppConfig::PlatFromName);
}

}  // namespace
