// Loading the level file at start-up: the built-in copy, a newer downloaded
// one, and a broken download that must not leave the game without levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config_utillity.h"
#include "engine/files.h"
#include "puzzle/flow/init_level_command.h"
#include "puzzle/flow/level_model.h"
#include "tests/framework/log_capture.h"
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

TEST_F(InitLevelCommandTest, ABrokenDownloadFallsBackToTheBuiltInFileAndTheLogSaysWhy) {
    world.SendCommand(InitLevelCommand());
    ASSERT_NE(Loaded(), nullptr);
    const size_t builtin = Loaded()->Size();

    struct Case {
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"{\"version\":\"9\",\n \"data\":", "(not valid JSON at byte 24)"},
        {R"({"version":"9","data":{}})", "(it holds no level)"},
        {R"([{"data":{}}])", "(the document is not a JSON object)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Download(c.text);
        Tavol::Testing::LogCapture log;
        world.SendCommand(InitLevelCommand());
        ASSERT_NE(Loaded(), nullptr);
        EXPECT_EQ(Loaded()->Size(), builtin);
        EXPECT_TRUE(log.Contains(std::string("boardLevelConfig.json is refused ") + c.reason));
        EXPECT_FALSE(log.Contains("does not hold valid JSON"));
    }
}

// The two faults a level file can hold that only showed when the level was
// played are named when it loads, with the level and the field.
TEST_F(InitLevelCommandTest, TheCheckAtLoadNamesAnUnknownPlankShapeAndAStrayHoleShape) {
    Download(R"({"data":{"10001":{"allGameBoard":[{"boardId":"1","pos":{},"scale":{},"allNailData":[{"localPos":{}}]},)"
             R"({"boardId":"no-such-plank","pos":{},"scale":{},"allNailData":[{"localPos":{}},{"localPos":{}}]}],)"
             R"("gameNailBoxData":[{"allNailHole":[0,0,9]}]}}})");
    Tavol::Testing::LogCapture log;
    world.SendCommand(InitLevelCommand());
    ASSERT_NE(Loaded(), nullptr);
    EXPECT_EQ(Loaded()->Size(), 1u);
    EXPECT_TRUE(log.Contains("level file, level 10001: plank 1 has boardId \"no-such-plank\", which no board template "
                             "offers; the plank and its 2 screws are left out when the level starts"));
    EXPECT_TRUE(log.Contains("level file, level 10001, box 0, hole 2: \"allNailHole\" value 9 is no known member"));
}

// A copy nested 100,000 deep once crashed every start while it stayed in the
// data folder; it is refused, with the reason, and the built-in file is used.
TEST_F(InitLevelCommandTest, ADeeplyNestedDownloadFallsBackToTheBuiltInFile) {
    world.SendCommand(InitLevelCommand());
    ASSERT_NE(Loaded(), nullptr);
    const size_t builtin = Loaded()->Size();
    for (const std::string& deep : {std::string(100000, '[') + std::string(100000, ']'),
                                    R"({"data":{"10001":{"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}}}"}) {
        Download(deep);
        Tavol::Testing::LogCapture log;
        world.SendCommand(InitLevelCommand());
        ASSERT_NE(Loaded(), nullptr);
        EXPECT_EQ(Loaded()->Size(), builtin);
        EXPECT_TRUE(log.Contains("nested deeper than 128"));
    }
}

}  // namespace
