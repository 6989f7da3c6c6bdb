#pragma once
// AnimEffectUtility: the fade the panels' open and close effects use,
// registered in the game architecture as a utility.
#include <functional>
#include <vector>

#include "engine/ui/graphic.h"
#include "framework/architecture.h"

namespace Tavol::Common {

class AnimEffectUtility : public Framework::IUtility {
public:
    // Fades every graphic to white at endAlpha over `duration` seconds; a
    // startAlpha other than -1 first sets it to white at that alpha. The
    // callback follows the first graphic's fade only; an empty list starts
    // nothing and never calls back.
    void DoFade(const std::vector<Engine::Graphic*>& graphics, float startAlpha = -1.0f, float endAlpha = 1.0f,
                float duration = 0.3f, std::function<void()> callback = {}) const;
};

}  // namespace Tavol::Common
