#pragma once
// CanMinusUserHeart: whether leaving the current level costs a heart: the
// player acted in it (a screw moved, or the extra hole, hammer or toolbox
// used in this level), the level is above the protect-heart level of the
// global configuration, and it is still being played. A level whose playing
// screen has closed (won, or left for the hall) is over: its statistics stay
// for the reports until the next start, but they cost no heart.
#include "framework/architecture.h"

namespace Tavol::Common {

class CanMinusUserHeart : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

}  // namespace Tavol::Common
