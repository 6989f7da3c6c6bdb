#pragma once
// A key flying from a Key screw to the Lock screw it opens. When a Key screw
// starts to leave, the puzzle controller (GameLogicalController::
// OnGameUnlockNailEvent) picks the lock: the choosable Lock screws on the
// board that are not covered (else the covered ones), the highest layer
// first, then board order. The key's own look on the screw hides, the flying
// key follows a cubic curve to the lock for 1 s (ease-in), turned towards
// the lock screw; on arrival the lock breaks into two halves that are thrown
// and fall for 5 s, and the Lock screw may leave from then on.
//
// KeyLockFlight is the component on the flying key. It dies with the key's
// object; if the lock's view goes first (the level is cleared) the flight
// stops and the lock stays shut.
#include <array>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"

namespace Tavol::Common {

class GameLogicalController;
class GameNail;

// The point at t (held to 0..1) on the cubic Bezier curve of the four control
// points, by de Casteljau's steps.
glm::vec2 PointOnCubicBezier(const std::array<glm::vec2, 4>& points, float t);

class KeyLockFlight : public Engine::Component {
public:
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr int kHalvesMilliseconds = 5000;
    static constexpr float kHalfGravityScale = 8.0f;
    static constexpr float kHalfPush = 600.0f;
    static constexpr int kSortingOrder = 10000;
    static constexpr const char* kKeyLockSound = "common/sound/key_lock.mp3";

    // Starts the flight of this object (the flying key, already under the
    // animation parent) from `from` towards the lock of `target`. `bend` is
    // the curve's middle control point offset, in world units of the board.
    void Begin(GameLogicalController& controller, GameNail& target, Engine::GameObject* animationParent,
               glm::vec3 from, glm::vec2 bend);
    bool Arrived() const { return mArrived; }

protected:
    void Update() override;

private:
    void Arrive();

    Engine::Handle<GameLogicalController> mController;
    GameNail* mTarget = nullptr;
    Engine::Handle<Engine::GameObject> mTargetView;
    Engine::Handle<Engine::GameObject> mAnimationParent;
    glm::vec2 mP0{0.0f}, mP1{0.0f}, mP3{0.0f};
    glm::vec2 mDirection{0.0f};
    float mElapsed = 0;
    bool mRunning = false;
    bool mArrived = false;
};

}  // namespace Tavol::Common
