#pragma once
// The board benchmarks' table: a level played headless (no renderer) on a
// manual clock, frame by frame, the screws a player could tap now, and a
// level copied side by side to make a larger board of the same kind.
#include <string>
#include <vector>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/scene/game_object.h"
#include "engine/platform/kv_store.h"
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

// `copies` copies of the level side by side, `spacing` design pixels apart:
// every plank, screw and box `copies` times, so each screw has the same
// planks around it as in the level itself. Screw ids and the collect chain's
// places are renamed per copy, so ropes and chains stay within their copy.
inline Tavol::Common::GameChildLevelData SideBySide(const Tavol::Common::GameChildLevelData& level, int copies,
                                                    float spacing = 800.0f) {
    using namespace Tavol::Common;
    GameChildLevelData out = level;
    out.allUnderNailData.clear();
    out.allGameBoard.clear();
    out.gameNailBoxData.clear();
    out.nailCollectChain.clear();
    const int boards = static_cast<int>(level.allGameBoard.size());
    const int under = static_cast<int>(level.allUnderNailData.size());
    for (int k = 0; k < copies; ++k) {
        const float dx = spacing * static_cast<float>(k);
        auto rename = [k](GameNailData n) {
            if (k == 0) return n;
            n.nailId += "_" + std::to_string(k);
            for (std::string& bound : n.bindNailId) bound += "_" + std::to_string(k);
            return n;
        };
        for (GameNailData n : level.allUnderNailData) {
            n = rename(std::move(n));
            n.localPos.x += dx;
            out.allUnderNailData.push_back(std::move(n));
        }
        for (GameBoardData b : level.allGameBoard) {
            b.pos.x += dx;  // a plank's screws sit relative to the plank
            for (GameNailData& n : b.allNailData) n = rename(std::move(n));
            out.allGameBoard.push_back(std::move(b));
        }
        out.gameNailBoxData.insert(out.gameNailBoxData.end(), level.gameNailBoxData.begin(),
                                   level.gameNailBoxData.end());
        for (const std::string& place : level.nailCollectChain) {
            const size_t cut = place.find('_');
            if (cut == std::string::npos) continue;
            const int board = std::stoi(place.substr(0, cut));
            const int index = std::stoi(place.substr(cut + 1));
            out.nailCollectChain.push_back(board < 0
                ? GameNailInLevelLocationData(index + k * under, -1).GetString()
                : GameNailInLevelLocationData(index, board + k * boards).GetString());
        }
    }
    return out;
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
