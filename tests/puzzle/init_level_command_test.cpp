// Loading the level file at start-up: the built-in copy, a newer downloaded
// one, and a broken download that must not leave the game without levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/config_utillity.h"
#include "engine/files.h"
#include "puzzle/init_level_command.h"
#include "puzzle/level_model.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

class InitLevelCommandTest : public ::testing::Test {
protected:
    const GameLevelConfig* Loaded() {
        const auto& config = world.Model<LevelModel>().GetBoardPuzzleGameLevelConfig();
        return config ? &*config : nullptr;
    }
    // A downloaded copy recorded as newer than the built-in one.
    void Download(const std::string& text) {
        ASSERT_TRUE(ConfigUtillity::SaveConfig("brameloConfigs/boardLevelConfig", text));
        ASSERT_TRUE(ConfigUtillity::SaveConfig(
            "configVersion", R"({"brameloConfigs":{"boardLevelConfig":"999.0.0"}})"));
    }

    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<LevelModel>(); }};
};

TEST_F(InitLevelCommandTest, TheBuiltInFileIsLoaded) {
    world.SendCommand(InitLevelCommand());
    ASSERT_NE(Loaded(), nullptr);
    EXPECT_FALSE(Loaded()->Empty());
}

TEST_F(InitLevelCommandTest, ANewerDownloadWins) {
    Download(R"({"version":"999.0.0","data":{"10001":{}}})");
    world.SendCommand(InitLevelCommand());
    ASSERT_NE(Loaded(), nullptr);
    EXPECT_EQ(Loaded()->Size(), 1u);
    EXPECT_TRUE(Loaded()->Contains("10001"));
}

TEST_F(InitLevelCommandTest, ABrokenDownloadFallsBackToTheBuiltInFile) {
    world.SendCommand(InitLevelCommand());
    ASSERT_NE(Loaded(), nullptr);
    const size_t builtin = Loaded()->Size();

    for (const std::string& text : {std::string("{\"version\":\"9\",\"data\":"), std::string(R"({"version":"9","data":{}})")}) {
        Download(text);
        world.SendCommand(InitLevelCommand());
        ASSERT_NE(Loaded(), nullptr) << text;
        EXPECT_EQ(Loaded()->Size(), builtin) << text;
    }
}

}  // namespace
