// Device figures read from the host's text files, and opening a URL in the
// host: only http, https and mailto, always as one argument of the opener.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/device_info.h"

namespace {

using Engine::DeviceInfo;

TEST(DeviceInfoParse, MemTotalIsReadInMegabytesAndMalformedLinesGiveNothing) {
    struct Case {
        const char* text;
        std::optional<int> mb;
    };
    // The kernel's figure is divided by 1024 and rounded down: 16318120 kB is 15935.66 MB and
    // gives 15935. So 1023 kB gives 0, which is a value and differs from having no answer. The
    // line may come later in the text and may lack its newline, but the key has to match whole,
    // and a number too large to hold gives nothing.
    const Case cases[] = {
        {"MemTotal:       16318120 kB\nMemFree:         1000 kB\n", 15935},
        {"MemFree:         1000 kB\nMemTotal:        5632000 kB", 5500},
        {"MemTotal:  1023 kB\n", 0},
        {"MemTotal:       16318120 MB\n", std::nullopt},  // not the unit the kernel writes
        {"MemTotal:       kB\n", std::nullopt},
        {"MemTotal: -5 kB\n", std::nullopt},
        {"MemTotal: 99999999999999999999999 kB\n", std::nullopt},
        {"MemTotalX: 1000 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceInfo::ParseMemTotalMB(c.text), c.mb) << c.text;
}

TEST(DeviceInfoParse, CpuInfoTakesTheHighestClockAndTheFirstNamedType) {
    // The two processors report 2199.998 and 2600.004 MHz; the higher one is kept, as a whole
    // number.
    const auto x86 = DeviceInfo::ParseCpuInfo(
        "processor\t: 0\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\ncpu MHz\t\t: 2199.998\n\n"
        "processor\t: 1\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\ncpu MHz\t\t: 2600.004\n");
    EXPECT_EQ(x86.frequencyMHz, 2600);
    EXPECT_EQ(x86.type, "Intel(R) Xeon(R) CPU @ 2.20GHz");

    // The capitalised "Processor" line names the type, while the lower-case one holds just an
    // index and must not be taken for a name. "Hardware" comes later and doesn't replace the type
    // already found. BogoMIPS is not a clock rate, so the frequency stays empty.
    const auto arm = DeviceInfo::ParseCpuInfo("Processor\t: AArch64 Processor rev 4 (aarch64)\nprocessor\t: 0\n"
                                              "BogoMIPS\t: 38.40\nHardware\t: Qualcomm Technologies, Inc SM8150\n");
    EXPECT_EQ(arm.frequencyMHz, std::nullopt);
    EXPECT_EQ(arm.type, "AArch64 Processor rev 4 (aarch64)");

    // With no processor name the hardware line serves as the type. An unreadable clock leaves the
    // frequency empty without spoiling the type.
    const auto hardwareOnly = DeviceInfo::ParseCpuInfo("Hardware\t: BCM2835\ncpu MHz : garbage\n");
    EXPECT_EQ(hardwareOnly.type, "BCM2835");
    EXPECT_EQ(hardwareOnly.frequencyMHz, std::nullopt);

    const auto empty = DeviceInfo::ParseCpuInfo("");
    EXPECT_FALSE(empty.type.has_value());
    EXPECT_FALSE(empty.frequencyMHz.has_value());
}

TEST(DeviceInfoHost, ReadsThisMachineWithoutAGraphicsContext) {
    // Drops an override that an earlier test in the same process may have left, so that the
    // figures come from the host.
    DeviceInfo::SetOverride(std::nullopt);
    const Engine::DeviceFigures figures = DeviceInfo::Read();
    ASSERT_TRUE(figures.processorCount.has_value());
    EXPECT_GT(*figures.processorCount, 0);
    ASSERT_TRUE(figures.systemMemoryMB.has_value());
    EXPECT_GT(*figures.systemMemoryMB, 0);
    EXPECT_EQ(figures.graphicsDeviceName, "null");
    EXPECT_EQ(figures.graphicsApi, Engine::GraphicsApi::Null);
    ASSERT_TRUE(figures.deviceModel.has_value());
    // A search from the back that may start no later than position 0 is a test for a prefix.
    EXPECT_EQ(figures.deviceModel->rfind("Linux ", 0), 0u) << *figures.deviceModel;
    EXPECT_EQ(DeviceInfo::DeviceModel(), figures.deviceModel);  // a fixed text, the same each time
    EXPECT_EQ(figures.platform, "LinuxPlayer");
}

// Puts a recorder in place of the real launcher, so no program is started. The recorder captures
// the fixture, so TearDown has to replace it before the fixture is gone; otherwise a later OpenURL
// would call into a destroyed object.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceInfo::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override { DeviceInfo::SetLauncher({}); }

    // One argument list for each launch, program name first.
    std::vector<std::vector<std::string>> launched;
};

TEST_F(OpenUrlTest, OnlyWebAndMailUrlsReachTheOpener) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is matched whatever its case, and something must follow it. A leading dash is
    // refused, since the opener could read it as an option. A line break is refused even when the
    // text before it is a good URL.
    const Case cases[] = {
        {"https://www.tornaval.test/privacy.html", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"mailto:support@example.com?subject=&body=Hi%20there", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"-x https://example.com", false},
        {"/usr/bin/xterm", false},
        {"https:", false},
        {"https://", false},
        {"mailto:", false},
        {"", false},
        {"https://example.com/\nrm -rf ~", false},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the cases, so the count below is right only after clearing.
        launched.clear();
        EXPECT_EQ(DeviceInfo::OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(launched.size(), c.opened ? 1u : 0u) << c.url;
    }
}

TEST_F(OpenUrlTest, TheUrlIsOneArgumentWhateverItHolds) {
    // Blanks, separators, substitutions and quotes that a shell would act on. They must arrive
    // unchanged in the single argument after the program name.
    const std::string url = "https://example.com/a b;c&&d|e$(touch /tmp/x)`id`'\"";
    ASSERT_TRUE(DeviceInfo::OpenURL(url));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(OpenUrlTest, AFailedLaunchIsReported) {
    // Takes the place of the recorder from SetUp. The URL itself is acceptable, so false can only
    // come from the launcher's answer.
    DeviceInfo::SetLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(DeviceInfo::OpenURL("https://example.com"));
}

}  // namespace
