/*
 * Lays out the whole opening run as one sequence of callbacks and pauses, which plays after Play
 * has returned. The hooks and the current ring are therefore held by shared pointers, while
 * routing is captured by reference and must outlive the run.
 */
#include "puzzle/board/free_hole_open_anim.h"

#include <memory>
#include <utility>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/anim/tweens.h"
#include "framework/log_utils.h"
#include "puzzle/board/game_nail_routing.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

Engine::Sequence FreeHoleOpenAnim::Play(GameNailRouting& routing, int count, const Engine::Object* link,
                                        Hooks hooks) {
    Engine::Sequence sequence = Engine::Sequence::Create();
    if (count < 1) {
        LogUtils::PlatformLogWarning("FreeHoleOpenAnim: nothing to open for a count of " + std::to_string(count));
        return sequence;
    }
    if (link != nullptr) sequence.SetLink(link);
    auto shared = std::make_shared<Hooks>(std::move(hooks));
    // The ring of the hole being opened.
    auto ring = std::make_shared<Engine::Handle<Engine::GameObject>>();

    // Raised during the call itself, not in the first callback, so taps are blocked before the
    // sequence takes its first step.
    if (shared->changeBlockClickCount) shared->changeBlockClickCount(1);
    for (int i = 0; i < count; ++i) {
        sequence.AppendCallback([&routing, ring] {
            GameFreeHole* hole = routing.AddOneFreeHole(false);
            Engine::GameObject* view = hole->CurView();
            Engine::GameObject* img = view != nullptr ? view->Find("ctn_view/img_hole") : nullptr;
            *ring = img;
            if (img != nullptr) img->GetTransform().SetLocalScale(glm::vec3(0));
        });
        sequence.AppendInterval(kRingDelaySeconds);
        // The ring is fetched anew through its handle, so a hole without a ring still gets its
        // sound and pause.
        sequence.AppendCallback([shared, ring] {
            if (shared->playOpenSound) shared->playOpenSound();
            if (Engine::GameObject* img = ring->Get())
                Engine::Tweens::Scale(img->GetTransform(), kRingScale, kRingGrowSeconds);
        });
        // The growth is a tween of its own and runs inside this pause. Three holes take 3 x 1.35 =
        // 4.05 s.
        sequence.AppendInterval(kAfterRingSeconds);
    }
    sequence.AppendCallback([shared] {
        if (shared->changeBlockClickCount) shared->changeBlockClickCount(-1);
    });
    return sequence;
}

}  // namespace Tavol::Common
