#pragma once
// The end of a headless run (no display, or --headless): a picture of the
// hall as a player first has it in front of them. Once start-up has reached
// the hall, the run waits for the garage's main panel to show its content
// (the counters, Play), which comes after a new vehicle has driven in; a
// vehicle's arrival dialogue on the way is skipped, as the player would skip
// it. The hall is then given kSettleFrames frames to settle; one frame is
// drawn (a headless run draws no other: see RenderSystem::SetDrawOnRequest),
// saved as a PNG, and the run quits.
//
// The verdict is the process's exit code: 0 when the picture shows the main
// panel with its content and the game has levels to play; 1 otherwise, with
// the reason. A hall reached without its main panel (a broken template, a
// downloaded bundle without it), without a level (an unreadable level file),
// or whose content does not show within kContentFrames, is a failed run, not
// a picture of a game nobody can play.
//
// Owned by the executable's main for the length of the run; frame loop only.
#include <filesystem>
#include <string>

#include "engine/scene/subscription.h"

namespace Engine {
class App;
class RenderSystem;
}  // namespace Engine

namespace Tavol::Common {

class LoadingScene;

class HeadlessHallShot {
public:
    static constexpr int kSettleFrames = 30;
    // How long the main panel may take to show its content after the hall is
    // reached (a drive-in takes 3 s).
    static constexpr int kContentFrames = 60 * 20;

    // Watches `loading` for the hall; draws through `render` and quits the
    // application when done.
    HeadlessHallShot(Engine::App& app, Engine::RenderSystem& render, LoadingScene& loading,
                     std::filesystem::path screenshot);
    HeadlessHallShot(const HeadlessHallShot&) = delete;
    HeadlessHallShot& operator=(const HeadlessHallShot&) = delete;

    // Whether the run came to its end (a picture, or a failure after the hall).
    bool Finished() const { return mFinished; }
    // 0 for a picture of the hall with its main panel, else 1 (also while not finished).
    int ExitCode() const { return mFinished && mFailure.empty() ? 0 : 1; }
    // Why the run failed; empty on success or while it runs.
    const std::string& Failure() const { return mFailure; }

    // Whether the garage's main panel, the hall's face, is open.
    static bool HallMainPanelOpen();
    // Whether the game's level model holds a level set with a level in it.
    static bool HasLevels();
    // Whether it is open with its content (the counters, Play) shown.
    static bool HallContentShown();

private:
    void OnCommit();
    void Finish(std::string failure);

    Engine::App& mApp;
    Engine::RenderSystem& mRender;
    std::filesystem::path mScreenshot;
    Engine::Subscription mSettle;
    int mFrames = 0;
    int mContentFrame = 0;  // the frame the content was first seen shown; 0 before
    bool mFinished = false;
    std::string mFailure;
};

}  // namespace Tavol::Common
