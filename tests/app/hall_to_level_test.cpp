// From the hall into the puzzle and on, the way a player gets there: every
// step is a tap through the pointer path at the place the button or screw is
// drawn (game layer and UI canvases mapped to the screen by their scalers),
// nothing is called on the panels directly. Start-up reaches the hall, Play
// builds level 1 on the game layer under the playing screen, the scripted
// player wins it, the victory panel's coin button leads on, and level 2 is
// the next one built.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/null_audio.h"
#include "engine/render/bitmap.h"
#include "engine/ui/canvas.h"
#include "engine/platform/clock.h"
#include "engine/ui/event_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/platform/http.h"
#include "engine/platform/input.h"
#include "garage/panels/truck_main_panel.h"
#include "garage/panels/truck_refit_panel.h"
#include "hall/guide_model.h"
#include "hall/guide_panel.h"
#include "ui/widgets/scale_ani_btn.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/panels/game_playing_panel.h"
#include "puzzle/panels/game_victory_panel.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/level_model.h"
#include "puzzle/flow/puzzle_layer.h"
#include "resources/resource_paths.h"
#include "tests/app/start_up_fixture.h"
#include "tests/support/local_game_server.h"
#include "tests/support/puzzle_board_support.h"
#include "ui/ui_kit.h"
#include "devtools/debug_panel.h"
#include "engine/platform/input.h"
#include "hall/setting_panel.h"
#include "puzzle/difficulty/dynamic_diff_queries.h"

namespace {

using namespace StartUpTesting;
using namespace Tavol::Common;
using Tavol::Framework::UIKit;

class HallToLevelTest : public HallPlayerFixture {};

TEST_F(HallToLevelTest, PlayWinsLevelOneThroughTapsAndTheVictoryLeadsOnToLevelTwo) {
    const auto config = Tavol::Testing::BuiltinLevelConfig();
    ASSERT_TRUE(config.has_value());
    const GameChildLevelData* first = config->Find("10001");
    const GameChildLevelData* second = config->Find("10002");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // A phone larger than the design size: the canvases scale by 1.5.
    h.SetScreenSize(1080, 1920);
    // A sound device that keeps what it was asked to play.
    Engine::NullAudioBackend& audio = Engine::NullAudioBackend::Install();
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_NE(Board(), nullptr) << "start-up puts the board host on the game layer";
    EXPECT_EQ(Levels()->GetLevelNum(), 1);

    // Play, tapped where the button is drawn, starts level 1 on the game layer.
    ASSERT_TRUE(TapPlay());
    ASSERT_TRUE(StepUntil([this] { return !Board()->Logical().AllGameNail().empty(); }, 600))
        << "Play built no board";
    EXPECT_TRUE(SameIds(BoardScrewIds(), ScrewIdsOf(*first)));
    EXPECT_TRUE(loading->GameLayer->ActiveInHierarchy());
    ASSERT_TRUE(StepUntil([this] { return PlayingScreen() != nullptr; }, 120)) << "no playing screen";
    ASSERT_NE(PlayingScreen()->mTextLevel, nullptr);
    EXPECT_TRUE(PlayingScreen()->mTextLevel->GetText().ends_with(" 1")) << PlayingScreen()->mTextLevel->GetText();
    EXPECT_EQ(MainPanel(), nullptr) << "the main panel closes once the level starts";

    // The scripted player wins it with real taps.
    h.StepFrames(2);
    const int taps = PlayToTheEnd();
    ASSERT_TRUE(Board()->IsVictory()) << taps << " taps, fail type " << static_cast<int>(Board()->LastFailType());
    EXPECT_GT(taps, 0);
    // A plank left on its last screw drops onto it, and the game plays the knock.
    const auto knocks = std::count_if(audio.Calls().begin(), audio.Calls().end(), [](const auto& call) {
        return call.op == "play" && call.clip.ends_with(GameLogicalController::kBoardCollisionSound);
    });
    EXPECT_GE(knocks, 1) << "no plank knocked in level 1";

    // The victory panel opens; its coin button leads on.
    ASSERT_TRUE(StepUntil([this] { return Victory() && Victory()->ctn_btn && Victory()->ctn_btn->ActiveInHierarchy(); },
                          60 * 20))
        << "no victory panel";
    Engine::GameObject* collect = Victory()->ctn_btn->Find("btn_single_coin");
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(Levels()->GetLevelNum(), 2) << "the level number moved on with the win";
    // Its buttons wait for the panel's opening animation.
    ASSERT_TRUE(StepUntil(
        [&] {
            h.Tap(TapPosOf(*collect));
            return Victory() == nullptr;
        },
        60 * 20))
        << "the coin button never led on";

    // After the first level the player is taken back to the hall, whose
    // label now names level 2; Play from there builds level 2.
    ASSERT_TRUE(StepUntil([this] { return MainPanel() && MainPanel()->IsContentShown(); }, 60 * 20))
        << "no main panel after the victory";
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    Engine::GameObject* label = MainPanel()->GetGameObject().Find(TruckMainPanel::kLevelTextPath);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->GetComponent<Engine::Text>(), nullptr);
    EXPECT_EQ(label->GetComponent<Engine::Text>()->GetText(), TruckMainPanel::LevelLabel(2));
    ASSERT_TRUE(TapPlay());
    ASSERT_TRUE(StepUntil([&] { return SameIds(BoardScrewIds(), ScrewIdsOf(*second)); }, 600))
        << "level 2 was not built";
    EXPECT_FALSE(Board()->IsVictory());
    ASSERT_TRUE(StepUntil([this] { return PlayingScreen() != nullptr; }, 120));
    ASSERT_NE(PlayingScreen()->mTextLevel, nullptr);
    EXPECT_TRUE(PlayingScreen()->mTextLevel->GetText().ends_with(" 2")) << PlayingScreen()->mTextLevel->GetText();
}

// A new player against the local game server: the level started from the
// hall and won is reported at its entry and its end, with the wire fields in
// their order, and the win's inventory change follows.
TEST_F(HallToLevelTest, ALevelPlayedFromTheHallIsReportedToTheServerAtItsEntryAndEnd) {
    SeenRequests seen;  // outlives the server: reports may still arrive while it stops
    Tavol::Testing::LocalGameServer server(h.DataDir() / "server");
    server.Watch([&](const httplib::Request& req) { seen.Add(req); });
    UseServer(server.Address());
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(TapPlay());
    ASSERT_TRUE(StepUntil([this] { return !Board()->Logical().AllGameNail().empty(); }, 600));
    h.StepFrames(2);
    PlayToTheEnd();
    ASSERT_TRUE(Board()->IsVictory());
    // The bytes travel on real sockets: give them real time between frames.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(seen.Has("/level/report/entry/") && seen.Has("/level/report/end/") && seen.Has("/inventory/report/")) &&
           std::chrono::steady_clock::now() < limit) {
        h.StepFrame();
        Engine::HttpClient::Shared().WaitForActivity(0.01);
    }
    EXPECT_EQ(seen.FieldOrder("/level/report/entry/"),
              (std::vector<std::string>{"level", "levelid", "leveltype", "mode", "remoteconfigjson"}));
    EXPECT_EQ(seen.FieldOrder("/level/report/end/"),
              (std::vector<std::string>{"level", "leveltype", "mode", "levelid", "duration", "moves", "failmode",
                                        "validmoves", "deadend", "startat", "endat", "record_other_json"}));
    EXPECT_EQ(seen.FieldOrder("/inventory/report/"),
              (std::vector<std::string>{"propid", "debtid", "chgnum", "newnum", "timestamp"}));
    EXPECT_TRUE(seen.Has("/event/report/"));
    // The server took everything the game sent, the session included.
    for (const Tavol::Testing::ServedRequest& r : server.Requests())
        EXPECT_EQ(r.status, 200) << r.method << " " << r.path << " " << r.body;
    EXPECT_EQ(server.Seen("/account/login"), 1);
    std::lock_guard guard(seen.lock);
    for (size_t i = 0; i < seen.paths.size(); ++i) {
        if (seen.paths[i] == "/level/report/entry/") EXPECT_EQ(seen.forms[i].find("level")->second, "1");
        if (seen.paths[i] != "/level/report/end/") continue;
        const httplib::Params& form = seen.forms[i];
        EXPECT_EQ(form.find("levelid")->second, "10001");
        // The end time is the moment the level was won, in the start time's
        // clock (local wall-clock seconds), not a stale or empty one.
        const int64_t startat = std::stoll(form.find("startat")->second);
        const int64_t endat = std::stoll(form.find("endat")->second);
        EXPECT_GT(startat, 0);
        EXPECT_GE(endat, startat + std::stoll(form.find("duration")->second));
        EXPECT_LE(endat, Engine::GetClock().LocalSeconds());
    }
}

// The same path drawn with GL offscreen.
class HallToLevelDrawnTest : public HallToLevelTest {
protected:
    bool WithRealRenderer() const override { return true; }
};

// The garage scene stays loaded under a level: the start-up cameras that
// draw the level must not draw the garage's meshes over it.
TEST_F(HallToLevelDrawnTest, TheLevelStartedFromTheHallIsDrawnOverTheGarage) {
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(TapPlay());
    ASSERT_TRUE(StepUntil([this] { return !Board()->Logical().AllGameNail().empty(); }, 600));
    h.StepSeconds(1.0);

    const auto path = std::filesystem::path(TAVOL_BINARY_DIR) / "level_over_garage.png";
    ASSERT_TRUE(h.SaveScreenshot(path));
    const auto shot = Engine::LoadImageFile(path);
    ASSERT_TRUE(shot.has_value());
    auto near = [&](glm::vec2 design, Engine::Color c) {
        const int x = static_cast<int>(design.x * shot->width / 720.0f);
        const int y = shot->height - 1 - static_cast<int>(design.y * shot->height / 1280.0f);
        const uint8_t* p = shot->At(x, y);
        const int want[3] = {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                             static_cast<int>(c.b * 255 + 0.5f)};
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i] - want[i]) > 12) return false;
        return true;
    };
    // The active box's body, above its holes, in the top half where the
    // garage's backdrop stands.
    const GameNailBox& box = *Board()->Boxes().AllGameBox().at(0);
    const glm::vec2 body = TapPosOf(*box.CurView()) + glm::vec2(0, 50);
    EXPECT_GT(body.y, 640.0f);
    EXPECT_TRUE(near(body, BoardTemplates::NailColor(box.BoxData().colorIndex))) << "the box under the garage";
}

#if TAVOL_DEBUG_ENTRY
// The developer's way to a level: the settings' hidden entry (ten taps and
// the access code typed in), the debug panel, and its level jump to level 10,
// which starts level 10 at once on the game layer.
TEST_F(HallToLevelTest, TheDebugPanelsLevelJumpReachedThroughTheSettingsBuildsLevelTen) {
    ASSERT_TRUE(DebugAccessCode::Set("devcode12345"));
    Game()->GetModel<GuideModel>()->isShowGuide.Value(false);  // a developer past the tutorial
    Boot();
    ASSERT_TRUE(ReachHall());
    ASSERT_TRUE(FollowTheHallUntilPlayIsFree());
    const auto table = Game()->SendQuery(GetCurPlanTbLevelDifficultyDataMap());
    ASSERT_NE(table, nullptr);
    const cfg::LevelDifficulty* row = table->GetOrDefault(10);
    ASSERT_NE(row, nullptr);
    const auto config = Tavol::Testing::BuiltinLevelConfig();
    ASSERT_TRUE(config.has_value());
    const GameChildLevelData* tenth = config->Find(std::to_string(row->LevelId));
    ASSERT_NE(tenth, nullptr);

    DebugPanel* panel = OpenDebugPanelFromTheHall("devcode12345");
    ASSERT_NE(panel, nullptr);
    Engine::GameObject& debug = panel->GetGameObject();

    h.Tap(TapPosOf(*debug.Find("Frame/Btn_OnClickShowJumpPanel")));
    h.StepFrames(2);
    ASSERT_TRUE(panel->mJumpPanel->ActiveInHierarchy());
    h.Tap(TapPosOf(panel->mJumpToLevel->GetGameObject()));
    Engine::Input::QueueText("10");
    h.StepFrames(2);
    ASSERT_EQ(panel->mJumpToLevel->GetText(), "10");
    h.Tap(TapPosOf(*debug.Find("Frame/mJumpPanel/Jump")));
    EXPECT_EQ(Levels()->GetLevelNum(), 10);
    EXPECT_EQ(Levels()->GetNowLevelId(), std::to_string(row->LevelId));
    EXPECT_TRUE(panel->mJumpToLevel->GetText().empty());
    ASSERT_TRUE(StepUntil([&] { return SameIds(BoardScrewIds(), ScrewIdsOf(*tenth)); }, 600))
        << "the jump built no level 10";
    DebugAccessCode::Set(std::nullopt);
}
#endif  // TAVOL_DEBUG_ENTRY

}  // namespace
