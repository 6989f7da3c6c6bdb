#include "ui/widgets/menu_safe_area.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "config/app_config.h"
#include "engine/ui/canvas.h"
#include "engine/scene/rect_transform.h"
#include "framework/log_utils.h"
#include "services/platform.h"

namespace Tavol::Common {

namespace {

// Equal within float rounding, as anchors typed into a template are compared.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}
bool Near(glm::vec2 v, float x, float y) { return Approximately(v.x, x) && Approximately(v.y, y); }

// offsetMin / offsetMax are the corners' distances from their anchors.
glm::vec2 OffsetMin(glm::vec2 anchoredPosition, glm::vec2 sizeDelta, glm::vec2 pivot) {
    return anchoredPosition - sizeDelta * pivot;
}
glm::vec2 OffsetMax(glm::vec2 anchoredPosition, glm::vec2 sizeDelta, glm::vec2 pivot) {
    return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot);
}
void SetOffsets(Engine::RectTransform& rect, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    const glm::vec2 size = offsetMax - offsetMin;
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offsetMin + size * rect.Pivot());
}

}  // namespace

void MenuSafeArea::Awake() {
    if (Engine::RectTransform* rect = GetGameObject().GetRectTransform()) {
        mHasTemplate = true;
        mTemplateAnchoredPosition = rect->AnchoredPosition();
        mTemplateSizeDelta = rect->SizeDelta();
        mTemplateWidth = rect->Size().x;
    }
    if (!GetArchitecture()) {
        Framework::LogUtils::LogWarning("MenuSafeArea " + GetGameObject().Name() +
                                        ": no architecture installed, safe-area notices are not followed");
        return;
    }
    mRegistration = RegisterEvent<UpdateSafeArea>(this, &MenuSafeArea::OnUpdateSafeArea);
}

void MenuSafeArea::OnDestroy() {
    mRegistration.UnRegister();
}

float MenuSafeArea::CanvasInset(const Engine::GameObject& inside) {
    const float inset = Platform::Instance()->GetSafeAreaMaxY();
    const Engine::Canvas* canvas = inside.GetComponentInParent<Engine::Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    if (inset <= 0.0f || !(scale > 0.0f)) return 0.0f;
    // The platform's inset is in screen pixels and leaves the first
    // LeastTopHeight of them to the menus' own top margins, which templates
    // draw in canvas units: the notch is measured in units, then the margin
    // is taken off in units. With pixels alone a screen drawn smaller than
    // the design (scale below 1) would keep its menus partly under the notch.
    const float least = static_cast<float>(AppConfig::LeastTopHeight);
    return std::max(0.0f, (inset + least) / scale - least);
}

void MenuSafeArea::OnUpdateView() { ApplyInset(CanvasInset(GetGameObject())); }

void MenuSafeArea::ApplyInset(float a) {
    Engine::RectTransform* rect = GetGameObject().GetRectTransform();
    if (!rect || !mHasTemplate) {
        Framework::LogUtils::LogError("MenuSafeArea " + GetGameObject().Name() + " needs a RectTransform");
        return;
    }
    const glm::vec2 min = rect->AnchorMin();
    const glm::vec2 max = rect->AnchorMax();
    const glm::vec2 pivot = rect->Pivot();

    if (min == glm::vec2(0.0f) && Near(max, 1.0f, 1.0f)) {
        // Full stretch: only the top edge comes down.
        const glm::vec2 offsetMin = OffsetMin(mTemplateAnchoredPosition, mTemplateSizeDelta, pivot);
        glm::vec2 offsetMax = OffsetMax(mTemplateAnchoredPosition, mTemplateSizeDelta, pivot);
        offsetMax.y -= a;
        SetOffsets(*rect, offsetMin, offsetMax);
    } else if (Approximately(min.x, 0.5f) && min.y == 0.0f && Near(max, 0.5f, 1.0f)) {
        SetOffsets(*rect, {0.0f, 0.0f}, {0.0f, -a});
    } else if (Near(min, 0.5f, 1.0f) && Near(max, 0.5f, 1.0f)) {
        rect->SetAnchoredPosition({mTemplateAnchoredPosition.x, mTemplateAnchoredPosition.y - a});
    } else if (min.x == 0.0f && Approximately(min.y, 1.0f) && Near(max, 1.0f, 1.0f)) {
        rect->SetAnchoredPosition({mTemplateAnchoredPosition.x, mTemplateAnchoredPosition.y - a});
    } else {
        // Any other menu becomes a bar as high as the inset.
        rect->SetSizeDelta({mTemplateWidth, a});
    }
}

}  // namespace Tavol::Common
