#pragma once
// The easing curves of the tweens. Each maps the linear progress t (0 at the
// start, 1 at the end) to the eased progress; every curve gives 0 at t = 0 and
// 1 at t = 1 (Flash with an even count ends back at 0). The back, elastic and
// bounce families leave 0..1 on the way. A tween that names no curve uses
// kDefaultEase, ease-out quadratic.
#include <cmath>

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;

// The eased progress at t. `param` tunes two families: the overshoot of the
// back curves (kBackOvershoot when NaN) and the number of flashes of Flash
// (1 when NaN; rounded, at least 1). Other curves ignore it. t is not clamped.
float EaseValue(Ease ease, float t, float param = NAN);

// "OutQuad" and so on, for logs and test names.
const char* EaseName(Ease ease);

}  // namespace Engine
