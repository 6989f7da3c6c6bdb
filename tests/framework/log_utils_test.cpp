/*
 * Checks the logging helpers by what reaches the engine log and what lands in "game.log". The
 * fixture adds a sink that stores each line's level and text in mLines, and moves the process into
 * a fresh directory so that the relative file name starts out absent. Most tests make a few calls
 * and then compare mLines with a full expected list. The sink, the working directory and LogKit's
 * threshold belong to the whole process, so TearDown puts them back for the next test.
 */
#include "framework/log_kit.h"
#include "framework/log_utils.h"

#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Tavol::Framework::LogKit;
using Tavol::Framework::LogUtils;

namespace {

struct Line {
    Engine::LogLevel level;
    std::string text;
    // Lets whole vectors be compared, so a wrong order, level or extra line fails a test as surely
    // as wrong text.
    bool operator==(const Line&) const = default;
};

// Captures the engine log's lines and runs the test in a scratch working
// directory, where "game.log" lands.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tavol-log-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        mDir = tmpl;
        mOldCwd = fs::current_path();
        fs::current_path(mDir);
        mSink = Engine::AddLogSink([this](Engine::LogLevel l, std::string_view m) { mLines.push_back({l, std::string(m)}); });
    }
    void TearDown() override {
        Engine::RemoveLogSink(mSink);
        // Leaves the scratch directory before deleting it. The error code overload keeps a failed
        // removal from throwing out of TearDown.
        fs::current_path(mOldCwd);
        std::error_code ec;
        fs::remove_all(mDir, ec);
        LogKit::Level(Tavol::Framework::LogLevel::Normal);
    }
    // A missing file also reads as an empty string, so tests that expect no file ask fs::exists
    // instead.
    std::string GameLog() const {
        std::ifstream in(mDir / "game.log", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    fs::path mDir, mOldCwd;
    int mSink = 0;
    std::vector<Line> mLines;
};

using L = Engine::LogLevel;

TEST_F(LogTest, InfoAndWarningCarryTheTagErrorsDoNot) {
    LogUtils::Log("hello");
    LogUtils::LogWarning("careful");
    LogUtils::LogError("hello");
    LogUtils::Log(42);
    // The float must be written in its short form; widened to double and printed in full it would
    // be 0.10000000149011612.
    LogUtils::Log(0.1f);
    LogUtils::LogFormat("{0} of {1}", 3, "five");
    const std::vector<Line> expected = {
        {L::Info, "Tornaval Log:  hello"},   {L::Warning, "Tornaval Log:  careful"}, {L::Error, "hello"},
        {L::Info, "Tornaval Log:  42"},      {L::Info, "Tornaval Log:  0.1"},
        {L::Info, "Tornaval Log:  3 of five"},
    };
    EXPECT_EQ(mLines, expected);
    EXPECT_FALSE(fs::exists(mDir / "game.log")) << "nothing asked for the file";
}

TEST_F(LogTest, PlatformLinesAreBareAtTheirLevelAndNeverReachTheFile) {
    LogUtils::PlatformLog("plain");
    LogUtils::PlatformLogWarning("careful");
    LogUtils::PlatformLog(7);
    LogUtils::PlatformLog(std::string("Tornaval Log: kept as written"));
    const std::vector<Line> expected = {
        {L::Info, "plain"},
        {L::Warning, "careful"},
        {L::Info, "7"},
        {L::Info, "Tornaval Log: kept as written"},
    };
    EXPECT_EQ(mLines, expected);
    EXPECT_FALSE(fs::exists(mDir / "game.log"));
}

TEST_F(LogTest, FileAppendsRunTogetherWithoutLineBreaks) {
    LogUtils::LogWarning("a", true);
    LogUtils::LogWarning("b", true);
    LogUtils::LogError("c", true);  // the file gets the tagged line even for an error
    EXPECT_EQ(GameLog(), "Tornaval Log:  aTornaval Log:  bTornaval Log:  c");
}

TEST_F(LogTest, AFailedAppendIsLoggedAndTheCallReturns) {
    // A directory of that name makes opening the file for append fail whatever rights the user
    // running the test has.
    fs::create_directory(mDir / "game.log");  // a folder where the file should be
    LogUtils::Log("x", true);
    ASSERT_EQ(mLines.size(), 2u);
    EXPECT_EQ(mLines[0], (Line{L::Info, "Tornaval Log:  x"}));
    EXPECT_EQ(mLines[1].level, L::Error);
    // Only the start is compared, because the rest of the message is the error's own text.
    EXPECT_TRUE(mLines[1].text.starts_with("SafeWriteAppendText failed! path = game.log with err = ")) << mLines[1].text;
}

TEST_F(LogTest, LogKitWritesByThresholdAndFormatsOnlyWithArguments) {
    using Tavol::Framework::LogLevel;
    struct Case {
        LogLevel threshold;
        size_t linesWritten;  // of I, W, E and an exception
    };
    const Case cases[] = {
        {LogLevel::Max, 4}, {LogLevel::Normal, 4}, {LogLevel::Warning, 3},
        {LogLevel::Error, 2}, {LogLevel::Exception, 1}, {LogLevel::None, 0},
    };
    for (const Case& c : cases) {
        mLines.clear();
        LogKit::Level(c.threshold);
        LogKit::I("Platform InitAllSdk");
        LogKit::W("w");
        LogKit::E("e");
        LogKit::E(std::runtime_error("boom"));
        EXPECT_EQ(mLines.size(), c.linesWritten) << static_cast<int>(c.threshold);
    }
    LogKit::Level(LogLevel::Normal);
    mLines.clear();
    // Without arguments the text is not treated as a format, so braces in it are harmless.
    LogKit::I("{0} kept as is without arguments");
    LogKit::I("ids {0},{1}", 7, 8);
    LogKit::E("bad {0}", "config");
    Tavol::Framework::LogException(std::runtime_error("boom"));
    const std::vector<Line> expected = {
        {L::Info, "{0} kept as is without arguments"},
        {L::Info, "ids 7,8"},
        {L::Error, "bad config"},
        {L::Error, "Exception: boom"},
    };
    EXPECT_EQ(mLines, expected);
}

TEST_F(LogTest, GreenColorWrapsWhatTheActionAppends) {
    std::string builder = LogKit::Builder();
    // GreenColor returns the builder itself, so the chained append lands after the closing tag in
    // the same string.
    Tavol::Framework::GreenColor(builder, [](std::string& b) { b += "ok"; }).append("!");
    EXPECT_EQ(builder, "<color=green>ok</color>!");
    std::string empty;
    EXPECT_EQ(Tavol::Framework::GreenColor(empty), "<color=green></color>");
}

}  // namespace
