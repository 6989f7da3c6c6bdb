// The first built-in level in progress, drawn with GL offscreen by the game
// camera as the game layer is set up at start-up: one screw has flown into
// its box. The picture is read back at known places (a screw head, a plank,
// the box and the screw in it) and kept as board_in_progress.png in the
// build folder for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/platform/files.h"
#include "engine/scene/game_object.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "framework/architecture.h"
#include "puzzle/board/board_templates.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/flow/game_play_controller.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/puzzle_layer.h"
#include "tests/support/harness.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/screen_shot.h"
#include "ui/camera_controller.h"
#include "tests/support/puzzle_board_support.h"

namespace Tavol::Common {
namespace {

using Tavol::Testing::BareArchitecture;

struct Rgb {
    int r, g, b;
};

const Engine::Color kBackground = Engine::Color::Rgba8(20, 24, 32);

class BoardScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
        config = Tavol::Testing::BuiltinLevelConfig();
        ASSERT_TRUE(config.has_value());
        level = config->Find("10001");
        ASSERT_NE(level, nullptr);

        // The cameras and the game layer as start-up makes them.
        Engine::GameObject* cameraRoot = Engine::GameObject::Create("CameraController");
        cameras = cameraRoot->AddComponent<CameraController>();
        Engine::Camera* camera = cameraRoot->CreateChild("GameCamera")->AddComponent<Engine::Camera>();
        camera->SetBackgroundColor(kBackground);
        cameras->GameCamera = camera;
        layerCanvas = h.MakeCanvas("GameLayer", 1);
        play = CreatePuzzleBoard(layerCanvas->GetGameObject(), arch);
        ASSERT_NE(play, nullptr);
        play->StartLevel(*level);
        h.StepFrames(2);
    }

    // Screen position of a screw (the canvas is the 720 x 1280 design screen).
    glm::vec2 ScreenPos(const GameNail& nail) const { return glm::vec2(nail.CurView()->GetTransform().Position()); }

    Rgb At(const Engine::Bitmap& shot, glm::vec2 pos) const {
        const uint8_t* p = shot.At(static_cast<int>(pos.x), 1279 - static_cast<int>(pos.y));
        return {p[0], p[1], p[2]};
    }
    static bool Near(Rgb a, Engine::Color c, int tol = 10) {
        return std::abs(a.r - static_cast<int>(c.r * 255 + 0.5f)) <= tol &&
               std::abs(a.g - static_cast<int>(c.g * 255 + 0.5f)) <= tol &&
               std::abs(a.b - static_cast<int>(c.b * 255 + 0.5f)) <= tol;
    }
    // The plank colour laid at alpha over the background.
    static Engine::Color Over(Engine::Color top, float alpha, Engine::Color under) {
        return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
                top.b * alpha + under.b * (1 - alpha), 1};
    }

    Tavol::Testing::Harness h;
    BareArchitecture arch;
    std::optional<GameLevelConfig> config;
    const GameChildLevelData* level = nullptr;
    CameraController* cameras = nullptr;
    Engine::Canvas* layerCanvas = nullptr;
    GamePlayController* play = nullptr;
};

TEST_F(BoardScreenshotTest, ALevelInProgressIsDrawnByTheGameCamera) {
    EXPECT_EQ(layerCanvas->GetRenderMode(), Engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(layerCanvas->WorldCamera(), cameras->GameCamera.Get());

    // One screw of the first box's colour flies into the box.
    GameNail* flown = nullptr;
    for (GameNail* nail : play->Logical().AllGameNail())
        if (!nail->IsNailCovered() && play->Boxes().GainFirstCanInsertBoxHole(*nail)) {
            flown = nail;
            break;
        }
    ASSERT_NE(flown, nullptr);
    h.Tap(ScreenPos(*flown));
    h.StepSeconds(1.5);
    ASSERT_TRUE(flown->BeenCollected());

    // A screw still on the board, and a point of its plank clear of screws and holes.
    GameNail* waiting = nullptr;
    for (GameNail* nail : play->Logical().AllGameNail())
        if (!nail->IsNailCovered()) waiting = nail;
    ASSERT_NE(waiting, nullptr);
    const glm::vec2 screwAt = ScreenPos(*waiting);

    const auto path = std::filesystem::path(TAVOL_BINARY_DIR) / "board_in_progress.png";
    ASSERT_TRUE(h.SaveScreenshot(path));
    const auto shot = Engine::LoadImageFile(path);
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, 720);
    ASSERT_EQ(shot->height, 1280);

    EXPECT_TRUE(Near(At(*shot, {4, 4}), kBackground)) << "the game camera's background where nothing is drawn";
    const Engine::Color screwColour = BoardTemplates::NailColor(waiting->GetGameNailData().colorIndex);
    EXPECT_TRUE(Near(At(*shot, screwAt + glm::vec2(0, 4)), screwColour, 40)) << "the head of a waiting screw";
    const GameBoardData& plank = level->allGameBoard.at(0);
    Engine::GameObject* layers = play->GetGameObject().Find("ctn_allGameLayer");
    ASSERT_NE(layers, nullptr);
    const glm::vec2 plankAt =
        glm::vec2(layers->GetTransform().Position()) + glm::vec2(plank.pos.x, plank.pos.y) + glm::vec2(88, 0);
    const Engine::Color plankColour = Over({plank.boardColor.x, plank.boardColor.y, plank.boardColor.z, 1},
                                           play->Logical().BoardTransparency(), kBackground);
    EXPECT_TRUE(Near(At(*shot, plankAt), plankColour, 16)) << "the first plank, between its screws";
    const GameNailBox& box = *play->Boxes().AllGameBox().at(0);
    const glm::vec2 boxAt = glm::vec2(box.CurView()->GetTransform().Position()) + glm::vec2(0, 62);
    EXPECT_TRUE(Near(At(*shot, boxAt), BoardTemplates::NailColor(box.BoxData().colorIndex)))
        << "the active box's body above its holes";
    const glm::vec2 flownAt = ScreenPos(*flown);
    EXPECT_GT(flownAt.y, 1000) << "the flown screw sits in the box row";
    EXPECT_TRUE(Near(At(*shot, flownAt + glm::vec2(0, 4)),
                     BoardTemplates::NailColor(flown->GetGameNailData().colorIndex), 40))
        << "the flown screw in its box";
}

// What a player reads at a glance on the first level: a screw under the
// translucent planks in its own colour, the head shape each box hole takes,
// and the empty free holes against the dark background.
TEST_F(BoardScreenshotTest, CoveredScrewsBoxHoleShapesAndFreeHolesStandOut) {
    h.StepSeconds(0.5);
    const auto path = std::filesystem::path(TAVOL_BINARY_DIR) / "board_readability.png";
    ASSERT_TRUE(h.SaveScreenshot(path));
    const auto shot = Engine::LoadImageFile(path);
    ASSERT_TRUE(shot.has_value());
    auto light = [](Rgb c) { return (c.r + c.g + c.b) / 3; };
    // Pixels within radius r of p as light as `atLeast` (0..255).
    auto lightPixels = [&](glm::vec2 p, float r, int atLeast) {
        int n = 0;
        for (int dy = -static_cast<int>(r); dy <= static_cast<int>(r); ++dy)
            for (int dx = -static_cast<int>(r); dx <= static_cast<int>(r); ++dx)
                if (dx * dx + dy * dy <= r * r && light(At(*shot, p + glm::vec2(dx, dy))) >= atLeast) ++n;
        return n;
    };

    int covered = 0;
    for (GameNail* nail : play->Logical().AllGameNail()) {
        if (!nail->IsNailCovered()) continue;
        ++covered;
        const Engine::Color own = BoardTemplates::NailColor(nail->GetGameNailData().colorIndex);
        EXPECT_TRUE(Near(At(*shot, ScreenPos(*nail)), own, 24)) << nail->GetGameNailData().nailId
                                                                << " reads in its own colour under the planks";
    }
    EXPECT_GT(covered, 0) << "level 1 has a screw under a plank";

    const GameNailBox& box = *play->Boxes().AllGameBox().at(0);
    for (int i = 0; i < box.HoleCount(); ++i) {
        Engine::GameObject* hole = box.CurView()->Find("ctn_view/ctn_nailBox/box_hole_" + std::to_string(i));
        ASSERT_NE(hole, nullptr);
        EXPECT_GT(lightPixels(glm::vec2(hole->GetTransform().Position()), 20, 200), 60)
            << "hole " << i << " shows its shape in a light outline";
    }

    ASSERT_FALSE(play->Routing().AllGameFreeHole().empty());
    for (const auto& free : play->Routing().AllGameFreeHole()) {
        const glm::vec2 at(free->CurView()->GetTransform().Position());
        const float r = BoardTemplates::kHoleRadius * play->GetGameObject().GetTransform().LocalScale().x;
        EXPECT_GT(lightPixels(at, r, 150), 40) << "an empty free hole's rim";
        EXPECT_LT(light(At(*shot, at)), 30) << "round a dark socket";
    }
}

// A screw seated in a box covers its hole: no light outline of the hole's
// shape shows round it. A triangle head leaves room where a cross outline
// would still show, so level 5's triangles are the ones to look at.
TEST_F(BoardScreenshotTest, ASeatedScrewHidesItsHolesOutline) {
    const GameChildLevelData* shaped = config->Find("10005");
    ASSERT_NE(shaped, nullptr);
    play->StartLevel(*shaped);
    h.StepFrames(2);
    std::vector<GameNail*> seated;
    for (bool tapped = true; tapped;) {
        tapped = false;
        for (GameNail* nail : play->Logical().AllGameNail()) {
            if (nail->GetGameNailData().nailType != NailType::Triangle || nail->IsNailCovered() ||
                !play->Boxes().GainFirstCanInsertBoxHole(*nail))
                continue;
            h.Tap(ScreenPos(*nail));
            h.StepSeconds(1.5);
            seated.push_back(nail);
            tapped = true;
            break;
        }
    }
    ASSERT_GE(seated.size(), 2u) << "level 5 has triangle screws for its first box";
    const auto shot = Tavol::Testing::TakeShot(h, "seated_triangle_screws");
    ASSERT_TRUE(shot.has_value());
    const Tavol::Testing::PixelProbe probe(*shot);
    const Tavol::Testing::Rgb outline{230, 232, 240};  // the light mark over the dark socket
    // Outline-coloured pixels in the head's square round a point of the screen.
    auto outlinePixels = [&](glm::vec2 at) {
        const int r = static_cast<int>(kNailHeadRadius) + 2;
        const int x = static_cast<int>(at.x);
        const int y = 1279 - static_cast<int>(at.y);
        return probe.Count(x - r, y - r, x + r + 1, y + r + 1, outline, 30);
    };

    const GameNailBox& box = *play->Boxes().AllGameBox().at(0);
    for (GameNail* nail : seated) {
        ASSERT_TRUE(nail->BeenCollected()) << nail->GetGameNailData().nailId;
        ASSERT_TRUE(nail->CurView()->IsChildOf(*box.CurView())) << nail->GetGameNailData().nailId << " sits in the box";
        EXPECT_LE(outlinePixels(ScreenPos(*nail)), 4)
            << "screw " << nail->GetGameNailData().nailId << " shows its hole's outline behind it";
    }
    // The probe sees an outline where one is drawn: the box's hole still waiting.
    int waiting = 0;
    for (int i = 0; i < box.HoleCount(); ++i) {
        Engine::GameObject* hole = box.CurView()->Find("ctn_view/ctn_nailBox/box_hole_" + std::to_string(i));
        if (hole->ChildCount() > 0 && std::none_of(seated.begin(), seated.end(), [&](GameNail* n) {
                return n->CurView()->Parent() == hole;
            })) {
            EXPECT_GT(outlinePixels(glm::vec2(hole->GetTransform().Position())), 40) << "empty hole " << i;
            ++waiting;
        }
    }
    EXPECT_GT(waiting, 0);
}

}  // namespace
}  // namespace Tavol::Common
