#pragma once
// The hammer prop's side of the board: an armed hammer breaks the next plank
// the player taps. The state (armed or not) is the puzzle controller's
// (GameLogicalController::ArmHammer / DisarmHammer / OnClickBoard); this file
// holds the two components it puts on planks:
//   BoardHammerClick    the plank's tap handler, on every plank while the
//                       hammer is armed (the plank image takes taps only then,
//                       so an unarmed tap still reaches what lies below)
//   HammerBreakRoutine  the break itself, over frames on the tapped plank:
//                       hit animation at once, after 0.6 s the glass sound and
//                       the crack, 0.05 s later the plank's screws move to the
//                       layer of screws without a plank (6 + their layer), the
//                       plank is destroyed and the shards fly.
// The screws do not move and the other planks are not recounted.
#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/ui/pointer_events.h"

namespace Tavol::Common {

class GameBoard;
class GameLogicalController;

class BoardHammerClick : public Engine::Component, public Engine::IPointerClickHandler {
public:
    GameBoard* board = nullptr;
    Engine::Handle<GameLogicalController> controller;

    void OnPointerClick(Engine::PointerEventData& e) override;
};

class HammerBreakRoutine : public Engine::Component {
public:
    static constexpr float kCrackDelay = 0.6f;
    static constexpr float kBreakDelay = 0.05f;
    static constexpr float kHitAnimSeconds = 1.33f;
    static constexpr float kBreakEffectSeconds = 2.0f;
    static constexpr const char* kGlassBreakSound = "common/sound/glass_break.mp3";

    // Starts the break of `board` (the plank this component is on) at the tap
    // point, in world space.
    void Begin(GameLogicalController& controller, GameBoard& board, glm::vec3 tapPoint);
    bool Running() const { return mStage < 2; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCrack();
    void Break();
    void ReleaseBlock();

    Engine::Handle<GameLogicalController> mController;
    GameBoard* mBoard = nullptr;
    glm::vec3 mTapPoint{0.0f};
    float mElapsed = 0;
    int mStage = 0;  // 0 waiting for the crack, 1 for the break, 2 done
    bool mBlocked = false;
};

}  // namespace Tavol::Common
