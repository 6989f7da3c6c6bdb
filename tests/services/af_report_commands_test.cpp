// The attribution milestones: which counts and marks become a milestone, and
// where a milestone goes (the game server's report, the attribution SDK).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/af_report_commands.h"
#include "services/platform.h"
#include "services/player_state_source.h"
#include "tests/support/recording_sdks.h"
#include "services/sdk/sdk_layers.h"
#include "services/web_events.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"
#include "framework/architecture_locator.h"

namespace {

using namespace Tavol::Common;

// Gives the milestone commands a test world as their architecture and watches both ends of a
// report. The event type of a WebPostReportEvent lands in `posted`, and the call to the
// attribution SDK lands in the log that Tracked() reads. A test sends commands into the world,
// then compares the two.
class AfReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdks = Tavol::Sdk::RecordingSdks::Install();
        Tavol::Framework::ArchitectureLocator::Set([this] { return &world; });
        world.RegisterEvent<WebPostReportEvent>([this](const WebPostReportEvent& e) { posted.push_back(e.eventType); }).KeepForever();
    }
    void TearDown() override {
        // The locator's lambda captures this fixture, so it must be gone before the world is
        // destroyed.
        Tavol::Framework::ArchitectureLocator::Reset();
        Tavol::Sdk::SdkLayers::UseDesktop();
    }
    // The milestones the attribution SDK was told, by token.
    std::vector<std::string> Tracked() const { return sdks->log->CallsOf("Attribution.TrackEvent"); }

    Tavol::Testing::Harness harness;
    GarageTesting::World world{{}};
    std::shared_ptr<Tavol::Sdk::RecordingSdks> sdks;
    std::vector<std::string> posted;
};

struct CountCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(GarageTesting::World&, int)> send;
    std::vector<int> counts;             // sent in this order
    std::vector<std::string> milestones;  // what reached the server
};

class AfCountTest : public AfReportTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(AfCountTest, OnlyTheMarkedCountsAreMilestones) {
    const CountCase& c = GetParam();
    for (int count : c.counts) c.send(world, count);
    EXPECT_EQ(posted, c.milestones);
    // Stops the test when the sizes differ, because the loop below indexes Tracked() by the
    // milestone's position.
    ASSERT_EQ(Tracked().size(), c.milestones.size());
    for (size_t i = 0; i < c.milestones.size(); ++i) {
        const std::string token(AdjustEventMap::GetCodeByEevnt(c.milestones[i]));
        // An unknown name yields an empty token, so the length check proves that the name was
        // really found.
        EXPECT_EQ(token.size(), 6u);
        EXPECT_EQ(Tracked()[i], "Attribution.TrackEvent " + token);
    }
}

// Wraps command types that share only a constructor from a count, so that one table can hold them
// all.
template <class Command>
std::function<void(GarageTesting::World&, int)> Send() {
    return [](GarageTesting::World& w, int count) { w.SendCommand(Command(count)); };
}

// The counts mix marks with their neighbours: 3 and 5 report an interstitial, while 1, 4, 8 and 10
// pass silently. Zero and -1 show that counts below the first mark are harmless.
INSTANTIATE_TEST_SUITE_P(
    Cases, AfCountTest,
    ::testing::Values(
        CountCase{"RewardedAds", Send<AfReportRewardedADCommand>(), {0, 1, 2, 3, 4, 5, 6},
                  {"RewardedAd1", "RewardedAd3", "RewardedAd5"}},
        CountCase{"Interstitials", Send<AfReportInterstitialADCommand>(), {1, 3, 4, 5, 8, 9, 10},
                  {"Interstitial3", "Interstitial5", "Interstitial9"}},
        CountCase{"VictoryDoubled", Send<AfReportRewardGameVictoryMultiCommand>(), {1, 2, 5},
                  {"RewardGameVictoryMulti1", "RewardGameVictoryMulti5"}},
        CountCase{"Hammer", Send<AfReportRewardUseHammerCommand>(), {3}, {"RewardUseHammer3"}},
        CountCase{"ToolBox", Send<AfReportRewardUseToolBoxCommand>(), {5, 7}, {"RewardUseToolBox5"}},
        CountCase{"Hole", Send<AfReportRewardUseHoleCommand>(), {-1, 1}, {"RewardUseHole1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AfReportTest, LevelsOneFiveTenFifteenAndTwentyAreMilestonesAtEveryEntry) {
    auto player = std::make_shared<MemoryPlayerStateSource>();
    PlayerState::Install(player);
    for (int level : {0, 1, 2, 5, 5, 5, 10, 11, 15, 20, 25}) {
        // The command takes no argument and reads the level from the installed player state, so
        // the level is set before the send.
        player->levelNum = level;
        world.SendCommand(AfReportLevelFirstEnterCommand());
    }
    PlayerState::Install(nullptr);
    // Eleven sends give seven reports: 0, 2, 11 and 25 are no marks, and level 5 is reported all
    // three times because repeats are not filtered.
    EXPECT_EQ(posted, (std::vector<std::string>{"Level1", "Level5", "Level5", "Level5", "Level10", "Level15",
                                                "Level20"}));
    EXPECT_EQ(Tracked().size(), 7u);
}

TEST_F(AfReportTest, OnlyTheThreeFirstDayMarksPassTheDurationCommand) {
    // Level5 and RewardedAd1 are real milestones mixed in to show that the command drops them.
    for (AFReportEvent e : {AFReportEvent::FirstDayDuration10, AFReportEvent::Level5, AFReportEvent::FirstDayDuration15,
                            AFReportEvent::RewardedAd1, AFReportEvent::FirstDayDuration25}) {
        world.SendCommand(AfReportFirstDayDurationCommand(e));
    }
    EXPECT_EQ(posted, (std::vector<std::string>{"FirstDayDuration10", "FirstDayDuration15", "FirstDayDuration25"}));
}

TEST_F(AfReportTest, EveryMilestoneHasItsNameAndADistinctToken) {
    std::vector<std::string> tokens;
    // Walks the enum by number, so its values must run without gaps from 0 to RewardUseHole5,
    // which has to stay the last one.
    for (int i = 0; i <= static_cast<int>(AFReportEvent::RewardUseHole5); ++i) {
        const std::string_view name = AFReportEventName(static_cast<AFReportEvent>(i));
        ASSERT_FALSE(name.empty()) << i;
        const std::string token(AdjustEventMap::GetCodeByEevnt(name));
        EXPECT_EQ(token.size(), 6u) << name;
        for (const std::string& other : tokens) EXPECT_NE(token, other) << name;
        tokens.push_back(token);
    }
    EXPECT_EQ(tokens.size(), 27u);
    EXPECT_EQ(AdjustEventMap::GetCodeByEevnt("NotAMilestone"), "");
    // 27 is one past the last value, 26. A new milestone changes this number and the count above.
    EXPECT_EQ(AFReportEventName(static_cast<AFReportEvent>(27)), "");
}

}  // namespace
