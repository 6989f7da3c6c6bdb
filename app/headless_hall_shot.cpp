/*
 * Takes a headless run from the hall's arrival to its exit. The loading scene's callback adds a
 * Commit hook, and OnCommit then steps through its stages by counting frames: settle, check the
 * panel and levels, wait for the content, settle again, request a draw, save the picture. Success
 * and failure both end in Finish, which fixes the verdict and quits.
 */
#include "app/headless_hall_shot.h"

#include <cstdio>
#include <string>

#include "app/loading_scene.h"
#include "engine/scene/app.h"
#include "engine/platform/application.h"
#include "engine/scene/game_object.h"
#include "engine/render/render_system.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "garage/panels/story_panel.h"
#include "garage/panels/truck_main_panel.h"
#include "puzzle/flow/level_model.h"
#include "resources/resource_paths.h"
#include "ui/ui_kit.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

HeadlessHallShot::HeadlessHallShot(Engine::App& app, Engine::RenderSystem& render, LoadingScene& loading,
                                   std::filesystem::path screenshot)
    : mApp(app), mRender(render), mScreenshot(std::move(screenshot)) {
    loading.OnHallReached([this] {
        // The hook is added only now, so mFrames counts from the hall's arrival and not from
        // launch. Both lambdas hold this, so the object has to outlive them.
        mSettle = mApp.AddPhaseHook(Engine::Phase::Commit, [this] { OnCommit(); });
    });
}

bool HeadlessHallShot::HasLevels() {
    Tavol::Framework::IArchitecture* architecture = Tavol::Framework::ArchitectureLocator::Get();
    const LevelModel* level = architecture ? architecture->GetModel<LevelModel>() : nullptr;
    return level && level->GetBoardPuzzleGameLevelConfig() && !level->GetBoardPuzzleGameLevelConfig()->Empty();
}

bool HeadlessHallShot::HallMainPanelOpen() {
    Tavol::Framework::UIPanel* panel = Tavol::Framework::UIKit::GetPanel(TemplateRes::TRUCK_MAIN_PANEL);
    return panel && panel->State() != Tavol::Framework::PanelState::Closed &&
           panel->GetGameObject().ActiveInHierarchy();
}

bool HeadlessHallShot::HallContentShown() {
    auto* panel = Tavol::Framework::UIKit::GetPanel<TruckMainPanel>(TemplateRes::TRUCK_MAIN_PANEL);
    return HallMainPanelOpen() && panel && panel->IsContentShown();
}

namespace {

// The first vehicle's arrival dialogue holds the hall's content back until it
// ends; nobody is at a headless run to skip it.
void SkipArrivalDialogue() {
    // Runs on every frame that still waits for the content, so a dialogue that opens late is
    // caught too; the state test keeps a closed one from being closed again.
    auto* story = Tavol::Framework::UIKit::GetPanel<StoryPanel>(TemplateRes::STORY_PANEL);
    if (story && story->State() != Tavol::Framework::PanelState::Closed) story->OnBtnCloseClick();
}

}  // namespace

void HeadlessHallShot::OnCommit() {
    // A Commit that still arrives after Finish is ignored, so the verdict cannot be overwritten.
    if (mFinished) return;
    ++mFrames;
    // 0 can stand for "not seen yet" because the content is first looked for at frame 30.
    if (mContentFrame == 0) {
        if (mFrames < kSettleFrames) return;
        if (!HallMainPanelOpen()) {
            Finish("the hall was reached but its main panel (" + TemplateRes::TRUCK_MAIN_PANEL + ") is not open");
            return;
        }
        if (!HasLevels()) {
            Finish("the hall was reached but the game has no level to play (the level file could not be read)");
            return;
        }
        SkipArrivalDialogue();
        if (!HallContentShown()) {
            // The limit includes the first settling frames: the content is looked for from frame
            // 30 to frame 1200, and 1200 / 60 puts "20 s" in the message.
            if (mFrames >= kContentFrames)
                Finish("the hall's main panel did not show its content (counters, Play) within " +
                       std::to_string(kContentFrames / 60) + " s");
            return;
        }
        mContentFrame = mFrames;
    }
    // With the content first seen at frame 200, frames 200 to 229 return here, frame 230 checks
    // again and requests the draw, and frame 231 saves the picture.
    if (mFrames < mContentFrame + kSettleFrames) return;
    if (mFrames == mContentFrame + kSettleFrames) {
        if (!HallContentShown()) {
            Finish("the hall's main panel hid its content again before the picture");
            return;
        }
        mRender.RequestDraw();  // this frame's Render phase draws the hall
        return;
    }
    // The frame drawn last is the settled hall.
    if (!mRender.GetRenderer().SaveScreenshot(mScreenshot)) {
        Finish("the hall screenshot could not be written to " + mScreenshot.string());
        return;
    }
    std::printf("hall screenshot: %s\n", mScreenshot.string().c_str());
    Finish({});
}

void HeadlessHallShot::Finish(std::string failure) {
    // The flag and the reason are set before Quit, because ExitCode() is worked out from both.
    mFinished = true;
    mFailure = std::move(failure);
    if (!mFailure.empty()) LogUtils::LogError("headless run: " + mFailure);
    mSettle.Reset();
    Engine::Application::Quit();
}

}  // namespace Tavol::Common
