#pragma once
// Keeps one camera at full render scale: while cachedCamera renders, the
// pipeline's render scale is 1; once it is done, the scale chosen for the
// device comes back for the other cameras.
#include "engine/render/camera.h"

namespace Tavol::Common {

class FitRenderScaleController : public Engine::Component {
public:
    Engine::Handle<Engine::Camera> cachedCamera;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int mBeginToken = 0;
    int mEndToken = 0;
    float mRememberedScale = 1.0f;
};

}  // namespace Tavol::Common
