#pragma once
// The board benchmarks' table: a level played headless (no renderer) on a
// manual clock, frame by frame, and the screws a player could tap now.
#include <vector>

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/kv_store.h"
#include "puzzle/board/game_box_controller.h"
#include "puzzle/board/game_logical_controller.h"
#include "puzzle/board/game_nail.h"
#include "puzzle/board/level_data.h"
#include "puzzle/flow/game_play_controller.h"
#include "tests/support/puzzle_board_support.h"

namespace Tavol::Bench {

// Uncovered screws that take taps and are not flying, those fitting a box
// hole first, in board order.
inline std::vector<Tavol::Common::GameNail*> TappableScrews(Tavol::Common::GamePlayController& play) {
    std::vector<Tavol::Common::GameNail*> fitting, others;
    for (Tavol::Common::GameNail* nail : play.Logical().AllGameNail()) {
        if (!nail->CurView() || nail->IsNailMoving || !nail->ClickEnabled() || nail->IsNailCovered()) continue;
        (play.Boxes().GainFirstCanInsertBoxHole(*nail) ? fitting : others).push_back(nail);
    }
    fitting.insert(fitting.end(), others.begin(), others.end());
    return fitting;
}

class HeadlessLevelPlay {
public:
    // The level is borrowed and must outlive this; it is started at once.
    explicit HeadlessLevelPlay(const Tavol::Common::GameChildLevelData& level) : mLevel(level) {
        mPlay = Engine::GameObject::Create("PuzzleRoot")->AddComponent<Tavol::Common::GamePlayController>();
        mPlay->Init(mArch);
        mPlay->StartLevel(mLevel);
        mApp.RunFrame();
    }

    Tavol::Common::GamePlayController& Play() const { return *mPlay; }
    // One frame, 1/60 s on.
    void Step() {
        mClock.Advance(1.0 / 60.0);
        mApp.RunFrame();
    }
    // The level again from its start, and one frame.
    void Restart() {
        mPlay->StartLevel(mLevel);
        Step();
    }

private:
    // A fresh store and the manual clock before the frame loop exists, the
    // clock taken back after it is gone.
    struct ClockInstall {
        explicit ClockInstall(Engine::ManualClock& clock) {
            Engine::SetPrefs(nullptr);
            Engine::SetClock(&clock);
        }
        ~ClockInstall() { Engine::SetClock(nullptr); }
    };

    const Tavol::Common::GameChildLevelData& mLevel;
    Engine::ManualClock mClock;
    ClockInstall mInstall{mClock};
    Engine::App mApp;
    Tavol::Testing::BareArchitecture mArch;
    Tavol::Common::GamePlayController* mPlay = nullptr;
};

}  // namespace Tavol::Bench
