#include "puzzle/board/nail_cover_colour.h"

#include <string_view>

#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/rect_transform.h"

namespace Tavol::Common {

Engine::GameObject* NailCoverColour::AddTo(Engine::GameObject& head) {
    auto* headImage = head.GetComponent<Engine::Image>();
    const Engine::RectTransform* headRect = head.GetRectTransform();
    if (!headImage || !headRect) return nullptr;
    Engine::GameObject* copy = head.CreateChild("img_coverColour");
    copy->SetLayer(head.Layer());
    copy->AddComponent<Engine::RectTransform>()->SetSizeDelta(headRect->SizeDelta() * kScale);
    auto* canvas = copy->AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortingOrder);
    auto* image = copy->AddComponent<Engine::Image>();
    image->shape = Engine::ImageShape::ScrewHead;
    image->screwHead = headImage->screwHead;
    image->SetColor(headImage->GetColor());
    image->SetRaycastTarget(false);
    copy->AddComponent<NailCoverColour>();
    return copy;
}

void NailCoverColour::LateUpdate() {
    auto* image = GetGameObject().GetComponent<Engine::Image>();
    Engine::GameObject* head = GetGameObject().Parent();
    auto* headImage = head ? head->GetComponent<Engine::Image>() : nullptr;
    if (!image || !headImage) return;
    bool marked = false;
    if (Engine::GameObject* view = head->Parent())
        for (size_t i = 0; i < view->ChildCount() && !marked; ++i) {
            const Engine::GameObject* child = view->Child(i);
            marked = child->ActiveSelf() && std::string_view(child->Name()).starts_with("ctn_external");
        }
    image->SetEnabled(!marked);
    image->screwHead = headImage->screwHead;
    image->SetColor(headImage->GetColor());
}

}  // namespace Tavol::Common
