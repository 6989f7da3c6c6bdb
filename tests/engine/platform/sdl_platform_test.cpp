// The desktop window's size from the command line, for trying phone shapes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backends/sdl_platform.h"

namespace {

TEST(WindowSizeOption, ParsesWidthByHeightAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    // 7 and 9 are the values the outputs hold before the call, so the refused rows also check that
    // nothing is written. In "1080x" the width is readable, yet it must stay 7: both numbers are
    // set or neither.
    const Case cases[] = {
        {"1080x2400", true, 1080, 2400}, {"576X1280", true, 576, 1280}, {"1x1", true, 1, 1},
        {"", false, 7, 9},               {"1080", false, 7, 9},         {"x2400", false, 7, 9},
        {"1080x", false, 7, 9},          {"0x1280", false, 7, 9},       {"-5x1280", false, 7, 9},
        {"1080x2400x3", false, 7, 9},    {"10 80x2400", false, 7, 9},   {"99999x1280", false, 7, 9},
    };
    for (const Case& c : cases) {
        int width = 7, height = 9;
        EXPECT_EQ(Engine::ParseWindowSize(c.text, width, height), c.ok) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
    int width = 7, height = 9;
    EXPECT_FALSE(Engine::ParseWindowSize(nullptr, width, height));
}

TEST(WindowSizeOption, CommandLineSetsSizeAndNotchAndKeepsDefaultsOnBadValues) {
    auto options = [](std::vector<std::string> args) {
        std::vector<char*> argv;
        // The pointers lead into the lambda's own copy of the strings, which lives until the call
        // returns. argv gets no closing null pointer, so the count passed along is the only bound.
        for (std::string& a : args) argv.push_back(a.data());
        return Engine::SdlPlatform::OptionsFromCommandLine(static_cast<int>(argv.size()), argv.data());
    };
    // The environment's settings are read first; the test is about the command line.
    unsetenv("TAVOL_WINDOW_SIZE");
    unsetenv("TAVOL_SAFE_TOP");
    const Engine::PlatformOptions defaults;
    const Engine::PlatformOptions phone = options({"tornaval", "--size", "1080x2400", "--safe-top", "96"});
    EXPECT_EQ(phone.width, 1080);
    EXPECT_EQ(phone.height, 2400);
    EXPECT_EQ(phone.safeInsetTop, 96);
    // A size that cannot be parsed leaves the defaults, while a negative inset ends up as 0.
    const Engine::PlatformOptions bad = options({"tornaval", "--size", "big", "--safe-top", "-3"});
    EXPECT_EQ(bad.width, defaults.width);
    EXPECT_EQ(bad.height, defaults.height);
    EXPECT_EQ(bad.safeInsetTop, 0);
    // "--size" is the last argument here, so the parser must check the count before reading a
    // value: argv holds just two pointers.
    const Engine::PlatformOptions dangling = options({"tornaval", "--size"});
    EXPECT_EQ(dangling.width, defaults.width);
}

}  // namespace
