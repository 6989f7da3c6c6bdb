#include "puzzle/board/nail_cover_colour.h"

#include <string_view>

#include "engine/ui/canvas.h"
#include "engine/scene/rect_transform.h"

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
    auto* image = copy->AddComponent<NailCoverColour>();
    image->shape = Engine::ImageShape::ScrewHead;
    image->screwHead = headImage->screwHead;
    image->SetRaycastTarget(false);
    image->mHeadImage = headImage;
    return copy;
}

bool NailCoverColour::KindMarkShown(const Engine::GameObject& view) {
    if (view.ChildCount() != mViewChildCount) {
        mMarks.clear();
        for (size_t i = 0; i < view.ChildCount(); ++i) {
            Engine::GameObject* child = view.Child(i);
            if (std::string_view(child->Name()).starts_with("ctn_external")) mMarks.emplace_back(child);
        }
        mViewChildCount = view.ChildCount();
    }
    for (const auto& mark : mMarks)
        if (mark && mark->ActiveSelf()) return true;
    return false;
}

void NailCoverColour::Populate(Engine::DrawList2D& list, const Engine::DrawDesc& base) {
    Engine::GameObject* head = GetGameObject().Parent();
    if (!mHeadImage && head) mHeadImage = head->GetComponent<Engine::Image>();
    const Engine::Image* headImage = mHeadImage.Get();
    if (!headImage) return;
    if (const Engine::GameObject* view = head->Parent(); view && KindMarkShown(*view)) return;
    screwHead = headImage->screwHead;
    Engine::DrawDesc desc = base;
    desc.color = desc.color * headImage->GetColor();
    Image::Populate(list, desc);
}

}  // namespace Tavol::Common
