#pragma once
// GameNailRefuse: the refusal a tapped screw plays when it may not leave
// because its rope partner cannot go with it. The screw unscrews, its head
// leans 5 units toward where it would have gone and back, and it screws
// itself in again, all in the 0.6 s of a move:
//   unscrew 0.25 t, pause 0.1 t, lean out 0.15 t, pause 0.1 t, lean back
//   0.15 t, screw in 0.25 t (ease-out quadratic throughout).
// The screw takes no tap while it plays, and stands exactly where it stood
// afterwards. The component lives on the screw's view, so destroying the
// view ends the refusal with it. A rope end follows the head on its own.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"

namespace Tavol::Common {

class GameNail;

class GameNailRefuse : public Engine::Component {
public:
    static constexpr float kLeanDistance = 5.0f;

    // Plays the refusal on the screw's view, leaning toward `toward` (world
    // position); a target on the screw itself gives no lean. `done` runs when
    // it has played out, unless the view goes first. A refusal already
    // playing on this screw goes on, and `done` runs at its end.
    static void Play(GameNail& nail, const glm::vec3& toward, std::function<void()> done = {});

    bool Running() const { return mRunning; }
    // The unit lean direction in world space (zero when there is none).
    const glm::vec3& Direction() const { return mDirection; }

protected:
    void Update() override;

private:
    enum class Phase { Unscrew, PauseOut, LeanOut, PauseLean, LeanBack, ScrewIn };
    void Begin(GameNail& nail, const glm::vec3& toward);
    void EnterPhase(Phase phase);
    void SetLean(float amount);  // 0 at rest, 1 fully out
    void Finish();

    GameNail* mNail = nullptr;
    Phase mPhase = Phase::Unscrew;
    float mPhaseTime = 0;
    float mPhaseLength = 0;
    glm::vec3 mDirection{0.0f};
    glm::vec3 mRestPosition{0.0f};  // of "ctn_view", world space
    bool mRunning = false;
    std::vector<std::function<void()>> mDone;
};

}  // namespace Tavol::Common
