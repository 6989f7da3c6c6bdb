#pragma once
// Opening extra free holes (the extra-hole prop and the no-free-hole revive):
// one hole after another, each appearing with its ring grown from nothing,
// 1.35 s per hole, with taps blocked for the whole run.
//
// Per hole: the hole is added to the row at once with its ring
// ("ctn_view/img_hole") at scale 0; 0.5 s later the opening sound plays and
// the ring grows to 0.7 in 0.34 s; 0.85 s after that the next hole starts.
// The run is a tween sequence on the frame loop, linked to an owner object
// so it ends with the board host.
#include <functional>

#include "engine/scene/object.h"
#include "engine/anim/tween.h"

namespace Tavol::Common {

class GameNailRouting;

struct FreeHoleOpenAnim {
    static constexpr float kRingDelaySeconds = 0.5f;
    static constexpr float kRingGrowSeconds = 0.34f;  // 0.2 of the 1.7 s effect
    static constexpr float kAfterRingSeconds = 0.85f;  // 0.5 of the effect
    static constexpr float kRingScale = 0.7f;
    static constexpr const char* kOpenSound = "common/sound/add_hole.mp3";

    struct Hooks {
        // Raises (+1) or lowers (-1) the touch block, with its safety release.
        std::function<void(int delta)> changeBlockClickCount;
        std::function<void()> playOpenSound;
    };

    // Opens count holes (none for a count below 1). link: the run's owner.
    static Engine::Sequence Play(GameNailRouting& routing, int count, const Engine::Object* link, Hooks hooks);
};

}  // namespace Tavol::Common
