/*
 * Starts a separate colour tween for each graphic and returns at once, leaving the tweens to run
 * on.
 */
#include "ui/widgets/anim_effect_utility.h"

#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"

namespace Tavol::Common {

void AnimEffectUtility::DoFade(const std::vector<Engine::Graphic*>& graphics, float startAlpha, float endAlpha,
                               float duration, std::function<void()> callback) const {
    bool first = true;
    for (Engine::Graphic* graphic : graphics) {
        if (!graphic) continue;
        if (startAlpha != -1.0f) graphic->SetColor({1.0f, 1.0f, 1.0f, startAlpha});
        Engine::Tween tween = Engine::Tweens::ColorTo(Engine::ColorableOf(graphic), {1.0f, 1.0f, 1.0f, endAlpha}, duration);
        // Null entries are skipped before the flag is touched, so for {null, A, B} the callback
        // goes to A.
        if (first && callback) tween.OnComplete(std::move(callback));
        first = false;
    }
}

}  // namespace Tavol::Common
