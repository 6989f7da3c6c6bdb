#pragma once
// CanMinusUserHeart: whether leaving the current level costs a heart: the
// player acted in it (a screw moved, or the extra hole, hammer or toolbox
// used in this level) and the level is above the protect-heart level of the
// global configuration.
#include "framework/architecture.h"

namespace Tavol::Common {

class CanMinusUserHeart : public Tavol::Framework::AbstractQuery<bool> {
protected:
    bool OnDo() override;
};

}  // namespace Tavol::Common
