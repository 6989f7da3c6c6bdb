#include "resources/audio/audio_timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/framework/log_capture.h"
#include "tests/support/harness.h"

namespace Tavol::Framework::Audio {
namespace {

TEST(TimerHelperTest, ClearCancelsWhatWasAddedAndDisposedHelpersRefuseMore) {
    Tavol::Testing::Harness harness;
    harness.StepFrames(1);
    Timer* timer = Timer::Instance();
    ASSERT_NE(timer, nullptr);
    std::vector<int> fired;
    auto post = [&](int tag, float delay) {
        return timer->Post2Scale(TimeItem::Allocate([&fired, tag](int) { fired.push_back(tag); }, delay, 1));
    };

    TimerHelper helper;
    helper.Add(post(1, 0.1f));
    helper.Add(post(2, 0.2f));
    const uint64_t outside = post(3, 0.1f);
    (void)outside;
    EXPECT_EQ(helper.Count(), 2u);
    helper.Clear();
    EXPECT_EQ(helper.Count(), 0u);
    EXPECT_TRUE(helper.IsUseAble());
    harness.StepSeconds(0.5);
    EXPECT_EQ(fired, (std::vector<int>{3}));  // only the item the helper did not hold

    // Still usable after Clear; after Dispose an Add is refused and logged.
    helper.Add(post(4, 0.1f));
    helper.Dispose();
    Tavol::Testing::LogCapture log;
    helper.Add(post(5, 0.1f));
    EXPECT_EQ(log.Count("TimeHelper Not Use Able..."), 1);
    EXPECT_EQ(helper.Count(), 0u);
    harness.StepSeconds(0.5);
    EXPECT_EQ(fired, (std::vector<int>{3, 5}));  // 4 was cancelled by Dispose; 5 was never held
}

}  // namespace
}  // namespace Tavol::Framework::Audio
