/*
 * Hooks a begin and an end listener into the renderer on start; both ignore any camera whose
 * render id is not that of cachedCamera. The first stores the current scale and sets 1, the second
 * puts the stored value back, so they work as a pair around one camera. Destruction removes both
 * by token.
 */
#include "ui/fit_render_scale_controller.h"

#include "engine/render/render_system.h"
#include "framework/log_utils.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

void FitRenderScaleController::Start() {
    Engine::RenderSystem* rs = Engine::RenderSystem::Current();
    if (!rs) {
        LogUtils::PlatformLogWarning("FitRenderScaleController: no render system is running; the render scale is left alone");
        return;
    }
    Engine::Renderer& renderer = rs->GetRenderer();
    // Tested before any member is touched, so a call after the component has died returns at once.
    Engine::Handle<FitRenderScaleController> self(this);
    mBeginToken = renderer.AddBeginCameraListener([this, self, &renderer](const Engine::RenderCamera& camera) {
        if (!self.IsAlive() || !cachedCamera.IsAlive() || camera.id != cachedCamera->RenderId()) return;
        mRememberedScale = renderer.RenderScale();
        renderer.SetRenderScale(1.0f);
    });
    mEndToken = renderer.AddEndCameraListener([this, self, &renderer](const Engine::RenderCamera& camera) {
        if (!self.IsAlive() || !cachedCamera.IsAlive() || camera.id != cachedCamera->RenderId()) return;
        renderer.SetRenderScale(mRememberedScale);
    });
}

void FitRenderScaleController::OnDestroy() {
    Engine::RenderSystem* rs = Engine::RenderSystem::Current();
    if (!rs) return;
    // Token 0 means nothing was added, as when Start found no render system.
    if (mBeginToken) rs->GetRenderer().RemoveCameraListener(mBeginToken);
    if (mEndToken) rs->GetRenderer().RemoveCameraListener(mEndToken);
    mBeginToken = mEndToken = 0;
}

}  // namespace Tavol::Common
