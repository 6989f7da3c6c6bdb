// The end of a headless run: a picture of the settled hall, drawn as the only
// frame of the run, and the verdict the executable exits with, which fails a
// hall reached without its main panel.
#include "app/headless_hall_shot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "config/app_config.h"
#include "engine/platform/application.h"
#include "engine/platform/asset_bundle_file.h"
#include "engine/platform/files.h"
#include "engine/platform/json_parse.h"
#include "engine/render/render_system.h"
#include "resources/asset_bundle_utility.h"
#include "resources/resource_paths.h"
#include "tests/app/start_up_fixture.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using ::testing::HasSubstr;

class HeadlessHallShotTest : public StartUpFixture {
protected:
    // Runs start-up the way the headless executable does, to its end.
    void RunHeadless() {
        Boot();
        ASSERT_NE(loading, nullptr);
        render = Engine::RenderSystem::Current();
        ASSERT_NE(render, nullptr);
        render->SetDrawOnRequest(true);
        shot = std::make_unique<HeadlessHallShot>(h.App(), *render, *loading, picture);
        AnswerAds();
        ASSERT_TRUE(StepUntil([] { return Engine::Application::QuitRequested(); }));
    }

    std::filesystem::path picture = h.DataDir() / "hall.png";
    Engine::RenderSystem* render = nullptr;
    std::unique_ptr<HeadlessHallShot> shot;
};

// A first start: the vehicle drives in and its arrival dialogue opens before
// the hall shows its counters and Play, which the picture must hold (it used
// to be taken half a second after the door rose, on the bare garage).
TEST_F(HeadlessHallShotTest, TheSettledHallIsTheOneFrameDrawnAndTheRunEndsWithZero) {
    RunHeadless();
    EXPECT_TRUE(shot->Finished());
    EXPECT_EQ(shot->ExitCode(), 0) << shot->Failure();
    EXPECT_TRUE(HeadlessHallShot::HallMainPanelOpen());
    ASSERT_TRUE(HeadlessHallShot::HallContentShown());
    auto* main = Tavol::Framework::UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL);
    Engine::GameObject* play = main->GetGameObject().Find(TruckMainPanel::kPlayButtonPath);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->ActiveInHierarchy());
    EXPECT_EQ(Tavol::Framework::UIKit::GetPanel(TemplateRes::STORY_PANEL), nullptr);
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_EQ(render->FramesDrawn(), 1);
}

// A downloaded common bundle without the main panel's template: start-up
// still reaches the hall (the door rises on an empty garage), which used to
// pass as a good run.
TEST_F(HeadlessHallShotTest, AHallReachedWithoutItsMainPanelEndsTheRunWithOne) {
    namespace AB = Tavol::Framework::AssetBundles;
    auto builtin = Engine::AssetBundleFile::Open(AB::AssetBundleUtility::GetStreamingAssetsFilePath("common.ab"),
                                                 AppConfig::AssetBundleEncryptKey);
    ASSERT_NE(builtin, nullptr);
    Engine::AssetBundleWriter writer;
    for (const auto& entry : builtin->Entries())
        if (entry.name != TemplateRes::TRUCK_MAIN_PANEL)
            writer.Add(entry.name, entry.type, std::string(builtin->Bytes(entry)));
    ASSERT_TRUE(writer.WriteFile(AB::AssetBundleUtility::GetPersistentFilePath("common.ab"),
                                 AppConfig::AssetBundleEncryptKey));

    RunHeadless();
    EXPECT_TRUE(loading->HallReached());
    EXPECT_TRUE(shot->Finished());
    EXPECT_EQ(shot->ExitCode(), 1);
    EXPECT_THAT(shot->Failure(), HasSubstr("main panel"));
    EXPECT_FALSE(std::filesystem::exists(picture));
    EXPECT_EQ(render->FramesDrawn(), 0);
}

// A built-in level file the reader refuses (here one byte over its size
// limit) leaves the game without a level: start-up still reaches the hall,
// says so in one line, and the run no longer passes as good.
TEST_F(HeadlessHallShotTest, AGameWithoutLevelsEndsTheRunWithOne) {
    const std::filesystem::path builtin = h.DataDir() / "builtin";
    std::filesystem::copy(Engine::Files::BuiltinPath(), builtin, std::filesystem::copy_options::recursive);
    {
        std::ofstream file(builtin / "config" / "boardLevelConfig.json", std::ios::binary | std::ios::trunc);
        file << std::string(Engine::kJsonMaxBytes + 1, ' ');
    }
    Engine::Files::SetBuiltinPath(builtin);
    struct Restore {
        ~Restore() { Engine::Files::SetBuiltinPath({}); }
    } restore;

    RunHeadless();
    EXPECT_TRUE(loading->HallReached());
    EXPECT_TRUE(shot->Finished());
    EXPECT_EQ(shot->ExitCode(), 1);
    EXPECT_THAT(shot->Failure(), HasSubstr("no level to play"));
    const std::string line =
        "InitLevelCommand: the game has no level to play: the built-in config config/boardLevelConfig does not parse: "
        "the text is 33554433 bytes, more than the 33554432 the game reads; no level can start";
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), line), 1) << "one line says why";
    EXPECT_FALSE(std::filesystem::exists(picture));
}

}  // namespace
