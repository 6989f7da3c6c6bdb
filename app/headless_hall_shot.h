#pragma once
// The end of a headless run (no display, or --headless): once start-up has
// reached the hall, the hall is given kSettleFrames frames to settle; then one
// frame is drawn (a headless run draws no other: see
// RenderSystem::SetDrawOnRequest), saved as a PNG, and the run quits.
//
// The verdict is the process's exit code: 0 when the hall's main panel was open,
// the game had levels to play and the picture was written; 1 otherwise, with
// the reason. A hall reached without its main panel (a broken template, a
// downloaded bundle without it) or without a level (an unreadable level file)
// is a failed run, not a picture of a game nobody can play.
//
// Owned by the executable's main for the length of the run; frame loop only.
#include <filesystem>
#include <string>

#include "engine/subscription.h"

namespace Engine {
class App;
class RenderSystem;
}  // namespace Engine

namespace Tavol::Common {

class LoadingScene;

class HeadlessHallShot {
public:
    static constexpr int kSettleFrames = 30;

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

private:
    void OnCommit();
    void Finish(std::string failure);

    Engine::App& mApp;
    Engine::RenderSystem& mRender;
    std::filesystem::path mScreenshot;
    Engine::Subscription mSettle;
    int mFrames = 0;
    bool mFinished = false;
    std::string mFailure;
};

}  // namespace Tavol::Common
