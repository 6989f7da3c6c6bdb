// Device quality: the default frame rate from the display, the frame-rate
// levels, the render scale, and the performance level over device figures
// (computed once a run).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "app/device_performance_checker.h"
#include "app/game_quality.h"
#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "engine/render/renderer.h"
#include "engine/platform/screen.h"
#include "tests/support/harness.h"

namespace {

using Engine::DeviceFigures;
using Engine::GraphicsApi;
using Tavol::Common::DevicePerformanceChecker;
using Tavol::Common::DevicePerformanceLevel;
using Tavol::Common::GameQuality;
using Tavol::Common::TargetFrameRateLevel;

// Builds the figures of a phone for the tables below. The platform is fixed to Android, so the
// desktop rule cannot decide the level, and a test of that rule has to overwrite the field
// afterwards. Graphics memory stays 0 unless a row is about that figure.
DeviceFigures Phone(int count, int mhz, std::string type, int memoryMB, std::string chip,
                    std::optional<GraphicsApi> api, std::string model = "Pixel 4", int graphicsMB = 0) {
    DeviceFigures f;
    f.processorCount = count;
    f.processorFrequencyMHz = mhz;
    f.processorType = std::move(type);
    f.systemMemoryMB = memoryMB;
    f.graphicsDeviceName = std::move(chip);
    f.graphicsApi = api;
    f.deviceModel = std::move(model);
    f.graphicsMemoryMB = graphicsMB;
    f.platform = "Android";
    return f;
}

// Each row is a full set of figures with the level it must reach. Two things are checked apart:
// the graphics score, where a row gives one, and the final level, so a wrong score still shows
// when the sum happens to land in the right band.
TEST(DevicePerformanceChecker, TiersDevicesByTheirFigures) {
    struct Case {
        const char* name;
        DeviceFigures figures;
        float gpu;  // the graphics score, < 0 when the gates decide first
        DevicePerformanceLevel level;
    };
    const DeviceFigures top = Phone(8, 3000, "ARM64 FP ASIMD", 12000, "Adreno (TM) 830", GraphicsApi::Vulkan);
    // Keeps the defaults of every field except the graphics API, which is emptied by hand. The
    // checker must still return a level for it instead of failing.
    DeviceFigures unreadable;
    unreadable.graphicsApi = std::nullopt;
    // The rows near a limit bracket it: 1700 MHz with four processors is Low in spite of the best
    // chip, while 1900 MHz with four still reaches Middle. The two listed-model rows show that
    // outer spaces and letter case do not matter when the model is matched. The last row has the
    // same graphics score, 2.25, as the unknown chip without memory but a lower level, so the
    // other figures count as well.
    const Case cases[] = {
        {"worked example", Phone(8, 2000, "ARM64 FP ASIMD", 5500, "ADRENO (TM) 640", GraphicsApi::Vulkan), 3.36f,
         DevicePerformanceLevel::Middle},
        {"slow clock", Phone(4, 1700, "ARM64", 12000, "Adreno (TM) 830", GraphicsApi::Vulkan), -1,
         DevicePerformanceLevel::Low},
        {"three processors", Phone(3, 3000, "ARM64", 12000, "Adreno (TM) 830", GraphicsApi::Vulkan), -1,
         DevicePerformanceLevel::Low},
        {"listed model", Phone(8, 3000, "ARM64", 12000, "Mali-G710", GraphicsApi::Vulkan, " HUAWEI Yale-L61A "), -1,
         DevicePerformanceLevel::Low},
        {"listed model, other case", Phone(8, 3000, "ARM64", 12000, "Mali-G710", GraphicsApi::Vulkan, "HUAWEI yale-l61a"),
         -1, DevicePerformanceLevel::Low},
        {"best possible", top, 5.0f, DevicePerformanceLevel::Ultra},
        {"high", Phone(8, 2600, "AArch64 arm64", 5000, "Adreno (TM) 730", GraphicsApi::OpenGLES3), 4.4f,
         DevicePerformanceLevel::High},
        {"honor, unknown chip", Phone(8, 2000, "ARM64", 5000, "Maleoon 910", GraphicsApi::Vulkan, "HONOR Magic6"),
         2.7f, DevicePerformanceLevel::Middle},
        {"huawei, unknown mali", Phone(8, 2000, "ARM64", 5000, "Mali-G99", GraphicsApi::OpenGLCore, "HUAWEI P60"), 2.0f,
         DevicePerformanceLevel::Middle},
        {"first match wins", Phone(4, 1900, "ARMv7", 3000, "Mali-G57 MC2", GraphicsApi::OpenGLCore), 3.0f,
         DevicePerformanceLevel::Middle},
        {"mixed-case row", Phone(4, 1900, "", 2000, "mali-t800", GraphicsApi::OpenGLCore), 1.2f,
         DevicePerformanceLevel::Low},
        {"unknown chip, no memory", Phone(6, 2500, "Intel", 16000, "llvmpipe (LLVM 15.0.6, 256 bits)",
                                          GraphicsApi::OpenGLCore), 2.25f, DevicePerformanceLevel::Middle},
        {"unknown chip, 5000 MB", Phone(6, 2500, "x86_64", 16000, "PowerVR", GraphicsApi::OpenGLCore, "X", 5000), 3.3f,
         DevicePerformanceLevel::High},
        {"unknown chip, 3000 MB", Phone(6, 2500, "x86_64", 16000, "PowerVR", GraphicsApi::OpenGLCore, "X", 3000), 2.8f,
         DevicePerformanceLevel::Middle},
        {"unknown chip, 1500 MB", Phone(6, 2500, "x86_64", 16000, "PowerVR", GraphicsApi::OpenGLCore, "X", 1500), 1.5f,
         DevicePerformanceLevel::Middle},
        {"unknown chip, 512 MB", Phone(4, 2000, "x86_64", 4000, "PowerVR", GraphicsApi::OpenGLCore, "X", 512), 1.0f,
         DevicePerformanceLevel::Low},
        {"nothing readable", unreadable, 2.25f, DevicePerformanceLevel::Low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new checker for each row, so nothing worked out for one device can carry over to the
        // next.
        DevicePerformanceChecker checker(c.figures);
        EXPECT_EQ(checker.CheckDeviceLevel(), c.level);
        // A negative value marks a row whose level is settled before the scores are added up; its
        // graphics score is left unchecked. The tolerance is there because the scores are float
        // arithmetic.
        if (c.gpu >= 0) EXPECT_NEAR(checker.GpuScore(), c.gpu, 1e-4f);
    }
    // The graphics part is 3.36, so memory and processor together must give 3.40. The sum of 6.76
    // lies from 5.0 up to 7.5, which is the Middle band the first row expects.
    DevicePerformanceChecker worked(cases[0].figures);
    EXPECT_NEAR(worked.MemoryScore() + worked.GpuScore() + worked.CpuScore(), 6.76f, 1e-4f);
    // The graphics part of the top device is 5.0, so the other two parts must add another 5.0.
    // This pins the upper end of the scale at 10.
    DevicePerformanceChecker best(top);
    EXPECT_NEAR(best.MemoryScore() + best.GpuScore() + best.CpuScore(), 10.0f, 1e-4f);
}

TEST(DevicePerformanceChecker, ScoreBoundariesAndModelCodes) {
    struct Case {
        float score;
        DevicePerformanceLevel level;
    };
    // The lower bound of each band belongs to the band: 9.0 is Ultra and 8.99 High, 7.5 is High
    // and 7.49 Middle, 5.0 is Middle and 4.99 Low. A change from >= to > would break one of these
    // pairs.
    const Case cases[] = {{10.0f, DevicePerformanceLevel::Ultra}, {9.0f, DevicePerformanceLevel::Ultra},
                          {8.99f, DevicePerformanceLevel::High},  {7.5f, DevicePerformanceLevel::High},
                          {7.49f, DevicePerformanceLevel::Middle}, {5.0f, DevicePerformanceLevel::Middle},
                          {4.99f, DevicePerformanceLevel::Low},   {0.0f, DevicePerformanceLevel::Low}};
    for (const Case& c : cases) EXPECT_EQ(DevicePerformanceChecker::LevelOfScore(c.score), c.level) << c.score;

    // The expected codes are the first three capital letters that stand in a row. In "Ab-CDx-EFGH"
    // the runs A and CD are too short, so EFG is taken; "AB-CD" has no such run and gives an empty
    // string. A brand in front wins over the code behind it, which is why "HUAWEI LIO-AN00" gives
    // HUA and not LIO.
    EXPECT_EQ(DevicePerformanceChecker::ExtractModelCode("ALN-AL00"), "ALN");
    EXPECT_EQ(DevicePerformanceChecker::ExtractModelCode("HUAWEI LIO-AN00"), "HUA");
    EXPECT_EQ(DevicePerformanceChecker::ExtractModelCode("Ab-CDx-EFGH"), "EFG");
    EXPECT_EQ(DevicePerformanceChecker::ExtractModelCode("AB-CD"), "");
    // The brand is recognised in lower case too. Without a match the factor is 1.0, which leaves a
    // score unchanged when multiplied.
    EXPECT_EQ(DevicePerformanceChecker(Phone(8, 2000, "", 0, "", std::nullopt, "honor X8")).GetChipsetBonus(), 1.1f);
    EXPECT_EQ(DevicePerformanceChecker(Phone(8, 2000, "", 0, "", std::nullopt, "Pixel")).GetChipsetBonus(), 1.0f);

    // The model-code table answers without regard to case; no rule reads it.
    const DevicePerformanceChecker checker(Phone(8, 2000, "", 0, "", std::nullopt, "Pixel"));
    EXPECT_EQ(checker.ModelCodeLevel("aln"), DevicePerformanceLevel::High);
    EXPECT_EQ(checker.ModelCodeLevel("ALT"), DevicePerformanceLevel::Middle);
    EXPECT_EQ(checker.ModelCodeLevel("Lio"), DevicePerformanceLevel::Low);
    // An unknown code gives no value at all, so a caller can tell it from a code listed as Low.
    EXPECT_EQ(checker.ModelCodeLevel("ZZZ"), std::nullopt);
}

// The figures override is shared by the whole process, so it is cleared after each test; otherwise
// a later test would read this one's device. TearDown runs before the harness member is destroyed.
class GameQualityTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::DeviceInfo::SetOverride(std::nullopt); }
    // Looks the instance up on each call instead of keeping a pointer, because a test may destroy
    // the object and have a new one made.
    GameQuality& Quality() { return *GameQuality::Instance(); }

    Tavol::Testing::Harness h;
};

TEST_F(GameQualityTest, TheDefaultFrameRateFollowsTheDisplayOnce) {
    struct Case {
        int refresh;
        int rate;
    };
    // The rate is the refresh rate held between 30 and 60: 144 becomes 60, 59 stays 59, and 24 or
    // an unreported 0 becomes 30.
    const Case cases[] = {{144, 60}, {120, 60}, {60, 60}, {59, 59}, {50, 50}, {30, 30}, {29, 30}, {24, 30}, {0, 30}};
    for (const Case& c : cases) EXPECT_EQ(GameQuality::DefaultFrameRateFor(c.refresh), c.rate) << c.refresh;

    DeviceFigures display;
    display.refreshRate = 50;
    Engine::DeviceInfo::SetOverride(display);
    Quality().Init();
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 50);
    // Worked out anew, 120 Hz would give 60. The second Init must keep the 50 of the first, both
    // as the stored default and as the applied rate.
    display.refreshRate = 120;
    Engine::DeviceInfo::SetOverride(display);
    Quality().Init();
    EXPECT_EQ(Quality().DefaultTargetFrameRate(), 50);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 50);
}

TEST_F(GameQualityTest, FrameRateLevels) {
    DeviceFigures display;
    // 50 Hz gives a default of 50, a rate none of the fixed levels use, so falling back to the
    // default cannot be mistaken for one of them.
    display.refreshRate = 50;
    Engine::DeviceInfo::SetOverride(display);
    Quality().Init();
    struct Case {
        TargetFrameRateLevel level;
        int rate;
    };
    // High asks for 60 although the display runs at 50, so the fixed levels are not capped by the
    // display. The value 9 stands for a level outside the listed ones and must take the default.
    const Case cases[] = {{TargetFrameRateLevel::Still, 20}, {TargetFrameRateLevel::Low, 30},
                          {TargetFrameRateLevel::Middle, 40}, {TargetFrameRateLevel::High, 60},
                          {TargetFrameRateLevel::Default, 50}, {static_cast<TargetFrameRateLevel>(9), 50}};
    for (const Case& c : cases) {
        Quality().SetTargetFrameRate(c.level);
        EXPECT_EQ(Engine::Application::TargetFrameRate(), c.rate) << static_cast<int>(c.level);
    }
}

TEST_F(GameQualityTest, ThePerformanceLevelIsComputedOnceAndDesktopsAreUltra) {
    Engine::DeviceInfo::SetOverride(Phone(4, 1700, "ARM64", 8000, "Adreno (TM) 640", GraphicsApi::Vulkan));
    EXPECT_EQ(Quality().GetPerformanceLevel(), DevicePerformanceLevel::Low);
    // Much stronger figures, yet the answer stays Low, because the first result is kept by the
    // instance.
    Engine::DeviceInfo::SetOverride(Phone(8, 3000, "ARM64", 12000, "Adreno (TM) 830", GraphicsApi::Vulkan));
    EXPECT_EQ(Quality().GetPerformanceLevel(), DevicePerformanceLevel::Low);

    for (const char* platform : {"WindowsPlayer", "OSXEditor"}) {
        // The kept level has to go before the next platform can be tried, so the object is
        // destroyed and a frame stepped before the instance is asked for again.
        Engine::Destroy(&GameQuality::Instance()->GetGameObject());  // the next run's instance
        h.StepFrames(1);
        // Two processors at 1000 MHz would be Low on a phone, as the three-processor row above
        // shows, so Ultra can only come from the platform name.
        DeviceFigures slow = Phone(2, 1000, "ARM", 1000, "Mali-T720", GraphicsApi::OpenGLES3);
        slow.platform = platform;
        Engine::DeviceInfo::SetOverride(slow);
        EXPECT_EQ(GameQuality::Instance()->GetPerformanceLevel(), DevicePerformanceLevel::Ultra) << platform;
    }
}

TEST_F(GameQualityTest, TheRenderScaleReachesTheActiveRenderer) {
    Quality().SetRenderPipelineRenderScale(0.75f);  // no renderer yet: nothing happens
    h.EnableUi();
    // Uses another value than the call made before the renderer existed, so the check proves that
    // this call arrived.
    Quality().SetRenderPipelineRenderScale(0.7f);
    ASSERT_NE(h.GetRenderer(), nullptr);
    EXPECT_FLOAT_EQ(h.GetRenderer()->RenderScale(), 0.7f);
}

// A portrait design resolution 1080 wide, taller for a taller screen and
// wider for a wider one, asked for full screen only when it is smaller.
TEST_F(GameQualityTest, DesignContentScaleAsksOnceForA1080WideResolutionWhenSmaller) {
    struct Case {
        int width, height;
        // Empty when no change of resolution should be asked for.
        std::optional<std::pair<int, int>> asked;
    };
    // For 1440x3200 the width is set to 1080 and the height follows: 3200 * 1080 / 1440 = 2400.
    // 1600x2400 is wider than 9:16, so the height is set to 1920 and the width follows: 1600 *
    // 1920 / 2400 = 1280. 720x1280 would have to grow to 1080x1920, so nothing is asked.
    const Case cases[] = {
        {1440, 2560, std::pair{1080, 1920}},  // 9:16
        {1440, 3200, std::pair{1080, 2400}},  // taller
        {1600, 2400, std::pair{1280, 1920}},  // wider
        {1080, 1920, std::nullopt},           // already that size
        {720, 1280, std::nullopt},            // smaller screen
        {0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto request = GameQuality::DesignContentResolution(c.width, c.height);
        // Must stop the test on a mismatch, since the lines below read both optionals once the
        // request is known to exist.
        ASSERT_EQ(request.has_value(), c.asked.has_value());
        if (!request) continue;
        EXPECT_EQ(request->width, c.asked->first);
        EXPECT_EQ(request->height, c.asked->second);
        EXPECT_TRUE(request->fullScreen);
    }
    Engine::Screen::SetSize(1440, 2560);
    Quality().SetDesignContentScale();
    const auto asked = Engine::Screen::TakeResolutionRequest();
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->width, 1080);
    // Taking the first request removed it, so anything found now could only come from this second
    // call.
    Quality().SetDesignContentScale();
    EXPECT_FALSE(Engine::Screen::TakeResolutionRequest().has_value()) << "once a run";
    // The screen size is shared state too, and the fixture does not restore it.
    Engine::Screen::Reset();
}

TEST(GameQualityFigures, TheUnusedEvaluators) {
    // 8192 and 3072 are the first values of their steps: one megabyte less drops the score from
    // 2.0 to 1.5 and from 0.5 to 0.25. These results are exact in binary, so plain equality is
    // enough.
    EXPECT_EQ(GameQuality::EvaluateMemory(8192), 2.0f);
    EXPECT_EQ(GameQuality::EvaluateMemory(8191), 1.5f);
    EXPECT_EQ(GameQuality::EvaluateMemory(4096), 1.0f);
    EXPECT_EQ(GameQuality::EvaluateMemory(3072), 0.5f);
    EXPECT_EQ(GameQuality::EvaluateMemory(3071), 0.25f);
    EXPECT_FLOAT_EQ(GameQuality::EvaluateGPU(4096, GraphicsApi::Vulkan), 4.5f);
    // Written as a product to show the two factors: 2.3 for the memory and 1.1 for the API, about
    // 2.53 in all.
    EXPECT_FLOAT_EQ(GameQuality::EvaluateGPU(2048, GraphicsApi::OpenGLES3), 2.3f * 1.1f);
    EXPECT_FLOAT_EQ(GameQuality::EvaluateGPU(1024, std::nullopt), 1.5f);
    EXPECT_FLOAT_EQ(GameQuality::EvaluateCpu(8, 2500, "ARM64"), 3.5f);
    // Written as a sum of the three parts, for processor count, clock and type, 2.0 together. In
    // the next case a missing type is accepted, and the total is 0.8.
    EXPECT_FLOAT_EQ(GameQuality::EvaluateCpu(4, 1800, "armv7"), 0.8f + 0.8f + 0.4f);
    EXPECT_FLOAT_EQ(GameQuality::EvaluateCpu(2, 1000, std::nullopt), 0.8f);
}

}  // namespace
