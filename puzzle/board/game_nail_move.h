#pragma once
// GameNailMove: a screw's flight into the hole it was given. It lives on the
// screw's view for the length of one flight, so destroying the view (the
// level is cleared, the box leaves) ends the flight and skips the landing.
//
// The flight lasts t = 0.6 s: unscrew 0.25 t (the head and shadow rise 35
// units, the column 5), pause 0.1 t, a straight flight to the target's world
// position 0.3 t (following the target should it slide), pause 0.1 t, screw
// in 0.25 t. A screw pulled along by another one (not tapped, not yet
// collected) waits 0.12 s first. All steps ease out quadratically.
//
// On landing the view becomes a child of the target at its origin, the
// screw's moving flag clears and `landed` runs (the owner counts the screw
// into its box there).
#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"

namespace Tavol::Common {

class GameNail;

// The unscrew and screw-in pose of a screw's view: at 0 the head, shadow and
// column rest, at 1 the head and shadow have risen kHeadRise and turned a
// whole turn and the column has risen kColumnRise.
void ApplyNailRise(Engine::GameObject& view, const GameNail& nail, float amount);
// Eased (out-quad) progress through one phase of a screw animation, 1 once
// the phase is over or has no length.
float NailPhaseProgress(float elapsed, float length);

class GameNailMove : public Engine::Component {
public:
    static constexpr float kMoveSeconds = 0.6f;
    static constexpr float kFollowerDelaySeconds = 0.12f;
    static constexpr float kHeadRise = 35.0f;
    static constexpr float kColumnRise = 5.0f;
    static constexpr const char* kScrewOutSound = "common/sound/screw_out.mp3";

    // Starts the flight of nail (whose view this component is on) to target.
    // A screw already collected flies at once and silently.
    void Begin(GameNail& nail, Engine::GameObject* target, std::function<void()> landed);
    bool Running() const { return mRunning; }
    // Stops the flight where it is; the landing never comes.
    void Cancel();

protected:
    void Update() override;

private:
    enum class Phase { Delay, Unscrew, PauseOut, Fly, PauseIn, ScrewIn };
    void EnterPhase(Phase phase);
    void Land();

    GameNail* mNail = nullptr;
    Engine::Handle<Engine::GameObject> mTarget;
    std::function<void()> mLanded;
    Phase mPhase = Phase::Delay;
    float mPhaseTime = 0;
    float mPhaseLength = 0;
    glm::vec3 mFlyFrom{0.0f};
    bool mRunning = false;
};

}  // namespace Tavol::Common
