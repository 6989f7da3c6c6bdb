#include "ui/fit_image_to_screen.h"

#include "engine/ui/canvas.h"
#include "engine/platform/screen.h"

namespace Tavol::Common {

void FitImageToScreen::FitImage() {
    Engine::Image* image = img.Get();
    if (!image) return;
    Engine::RectTransform* rt = image->GetGameObject().GetRectTransform();
    if (!rt) return;
    const glm::vec2 size = rt->Size();
    // The panel root is the canvas the image is drawn in: its scaler is the one that counts.
    Engine::Canvas* canvas = image->GetCanvas();
    Engine::CanvasScaler* scaler = canvas ? canvas->RootCanvas()->GetComponent<Engine::CanvasScaler>() : nullptr;
    if (!scaler) return;
    const float rw = scaler->referenceResolution.x, rh = scaler->referenceResolution.y;
    const float sw = static_cast<float>(Engine::Screen::Width()), sh = static_cast<float>(Engine::Screen::Height());
    if (!(rw > 0) || !(rh > 0) || !(sw > 0) || !(sh > 0)) return;  // a minimised window: nothing to cover
    const float r = rh / rw;
    const float s = sh / sw;
    const float factor = r < s ? rw * s / rh : rh * sw / sh / rw;
    rt->SetSizeDelta(rt->SizeDelta() + size * (factor - 1.0f));
}

}  // namespace Tavol::Common
