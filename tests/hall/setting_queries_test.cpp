// The music flags of the settings as the playing screen asks for them.
#include <gtest/gtest.h>

#include "engine/platform/kv_store.h"
#include "hall/setting_model.h"
#include "hall/setting_queries.h"
#include "puzzle/panels/game_playing_panel.h"
#include "tests/garage/garage_world.h"
#include "tests/support/harness.h"

namespace {

using namespace Tavol::Common;

// PlayingScreenServices::Current() hands out a reference to shared state that outlives a single
// test, so the fixture copies it before each test and writes the copy back afterwards. Without
// that, services installed by one test would still answer in the next.
class SettingQueriesTest : public ::testing::Test {
protected:
    void SetUp() override { mSaved = PlayingScreenServices::Current(); }
    void TearDown() override { PlayingScreenServices::Current() = mSaved; }

    Tavol::Testing::Harness harness;
    GarageTesting::World world{[](GarageTesting::World& w) { w.With<SettingModel>(); }};

private:
    PlayingScreenServices mSaved;
};

TEST_F(SettingQueriesTest, LevelMusicFlagsAreTheSettingsModelsStoredOnes) {
    SettingModel& settings = world.Model<SettingModel>();
    // Both flags start off in a new world. One is then switched on straight in the model and the
    // other through its command, so the queries must read the model's own values.
    EXPECT_FALSE(world.SendQuery(IsAdjustedMusicInGamingQuery()));
    EXPECT_FALSE(world.SendQuery(IsGamingMusicOpenQuery()));
    settings.isAdjustedMusicInGaming.Value(true);
    EXPECT_TRUE(world.SendQuery(IsAdjustedMusicInGamingQuery()));

    world.SendCommand(SetIsGamingMusicOpenCommand(true));
    EXPECT_TRUE(world.SendQuery(IsGamingMusicOpenQuery()));
    // The command has to reach the key-value store too, where the flag is an integer: 1 for on, 0
    // for off.
    EXPECT_EQ(Engine::Prefs().GetInt("SettingModel.isGamingMusicOpen"), 1);
    world.SendCommand(SetIsGamingMusicOpenCommand(false));
    EXPECT_FALSE(settings.isGamingMusicOpen.Value());
    EXPECT_EQ(Engine::Prefs().GetInt("SettingModel.isGamingMusicOpen"), 0);
}

TEST_F(SettingQueriesTest, ThePlayingScreenAsksThroughThem) {
    // Starts from an empty set of services, so that the false below comes from nothing being
    // installed.
    PlayingScreenServices::Current() = PlayingScreenServices{};
    EXPECT_FALSE(PlayingScreenServices::Current().IsGamingMusicOpen(world)) << "nothing installed: off";
    InstallPlayingScreenSettings();
    const PlayingScreenServices& services = PlayingScreenServices::Current();
    world.Model<SettingModel>().isAdjustedMusicInGaming.Value(true);
    EXPECT_TRUE(services.IsAdjustedMusicInGaming(world));
    services.SetIsGamingMusicOpen(world, true);
    EXPECT_TRUE(world.Model<SettingModel>().isGamingMusicOpen.Value());
    EXPECT_TRUE(services.IsGamingMusicOpen(world));
}

}  // namespace
