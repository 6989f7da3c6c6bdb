#include "ui/widgets/curved_text.h"

#include <cmath>
#include <numbers>

#include "engine/ui/graphic.h"
#include "framework/log_utils.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common {

void CurvedText::RingText(std::vector<Engine::GlyphQuad>& quads, int radius) {
    // A zero radius would divide by zero and send every glyph to NaN.
    if (radius <= 0 || quads.empty()) return;
    double sumX = 0.0, sumY = 0.0;
    for (const Engine::GlyphQuad& q : quads)
        for (const glm::vec2& c : q.corners) {
            sumX += c.x;
            sumY += c.y;
        }
    const double count = static_cast<double>(quads.size() * 4);
    const double mx = sumX / count, my = sumY / count;
    const double r = static_cast<double>(radius);
    const double centreY = my - r;
    for (Engine::GlyphQuad& q : quads) {
        for (glm::vec2& c : q.corners) {
            // fmod keeps the sign of x: glyphs left of the pivot turn the other way.
            const double degrees = std::fmod(c.x / (2.0 * r * std::numbers::pi) * 360.0, 360.0);
            const double a = degrees * std::numbers::pi / 180.0;
            const double d = c.y - centreY;
            c.x = static_cast<float>(mx + std::sin(a) * d);
            c.y = static_cast<float>(centreY + std::cos(a) * d);
        }
    }
}

bool CurvedText::Attach() {
    auto* text = GetGameObject().GetComponent<Engine::Text>();
    if (!text) {
        LogUtils::PlatformLogWarning("CurvedText on " + GetGameObject().Name() + ": no text component to bend");
        mHook.Reset();
        return false;
    }
    // One listener however often it is attached: a second one would bend twice.
    Engine::Handle<CurvedText> self(this);
    mHook = text->onBeforeRender.Add([self](std::vector<Engine::GlyphQuad>& quads) {
        if (CurvedText* curved = self.Get()) RingText(quads, curved->radius);
    });
    return true;
}

}  // namespace Tavol::Common
