// Loading the level file at start-up: the built-in copy, a newer downloaded
// one, a broken or unplayable download that must not leave the game without
// levels, and a built-in copy that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config_utillity.h"
#include "engine/platform/files.h"
#include "puzzle/flow/init_level_command.h"
#include "puzzle/flow/level_model.h"
#include "tests/framework/log_capture.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// A level that can be won: one loose screw and a box with its one hole.
constexpr const char* kPlayableLevel =
    R"({"allUnderNailData":[{"nailId":"a","localPos":{"x":0,"y":0}}],"gameNailBoxData":[{"allNailHole":[0]}],)"
    R"("nailCollectChain":["-1_0"]})";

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
    Download(std::string(R"({"version":"999.0.0","data":{"10001":)") + kPlayableLevel + "}}");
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

// A download with a level that cannot be played as written is refused whole,
// with the level and the fault, and the built-in levels are played instead;
// one whose faults do not stop play is loaded, its faults named.
TEST_F(InitLevelCommandTest, ADownloadWithAnUnplayableLevelGivesWayToTheBuiltInFile) {
    world.SendCommand(InitLevelCommand());
    ASSERT_NE(Loaded(), nullptr);
    const size_t builtin = Loaded()->Size();
    ASSERT_GT(builtin, 2u);

    struct Case {
        const char* name;
        std::string secondLevel;  // level 10002 beside a playable 10001
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"no box", R"({"allUnderNailData":[{"nailId":"a","localPos":{}}],"nailCollectChain":["-1_0"]})",
         "level 10002: the level has no box"},
        {"a screw beside its plank",
         R"({"allGameBoard":[{"boardId":"1","pos":{},"scale":{"x":1,"y":1},)"
         R"("allNailData":[{"nailId":"p","localPos":{"x":40}},{"nailId":"q","localPos":{"x":300}}]}],)"
         R"("gameNailBoxData":[{"allNailHole":[0,0]}],"nailCollectChain":["0_0","0_1"]})",
         "level 10002: screw 0_1 (id \"q\") is held by no plank: it stands at (300, 0), outside its plank of 180 x 64"},
        {"an unknown plank with screws",
         R"({"allGameBoard":[{"boardId":"no-such-plank","pos":{},"scale":{},"allNailData":[{"localPos":{}}]}],)"
         R"("gameNailBoxData":[{"allNailHole":[0,0,9]}]})",
         "level 10002: plank 0 has boardId \"no-such-plank\", which no board template offers; the plank and its 1 "
         "screws are left out when the level starts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Download(std::string(R"({"data":{"10001":)") + kPlayableLevel + R"(,"10002":)" + c.secondLevel + "}}");
        Tavol::Testing::LogCapture log;
        world.SendCommand(InitLevelCommand());
        ASSERT_NE(Loaded(), nullptr);
        EXPECT_EQ(Loaded()->Size(), builtin);
        EXPECT_TRUE(log.Contains("boardLevelConfig.json is refused (1 level cannot be played; " + c.logged +
                                 "); the built-in config/boardLevelConfig is used"));
    }

    // Faults that leave the level playable are named when it loads.
    Download(std::string(R"({"data":{"10001":)") + kPlayableLevel +
             R"(,"10002":{"allUnderNailData":[{"nailId":"a","localPos":{}},{"nailId":"b","localPos":{}},)"
             R"({"nailId":"c","localPos":{}}],"gameNailBoxData":[{"allNailHole":[0,9]}]}}})");
    Tavol::Testing::LogCapture log;
    world.SendCommand(InitLevelCommand());
    ASSERT_NE(Loaded(), nullptr);
    EXPECT_EQ(Loaded()->Size(), 2u);
    EXPECT_TRUE(log.Contains("level file, level 10002, box 0, hole 1: \"allNailHole\" value 9 is no known member"));
    EXPECT_TRUE(log.Contains("level file, level 10002: box holes 0_Cross: 2 holes but 3 screws"));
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
