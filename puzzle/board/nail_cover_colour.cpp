/*
 * Keeps one program-wide list of the enabled head copies and draws them board by board. A copy
 * enters the list when enabled and leaves a null entry when disabled. On drawing, the layer walks
 * that list, keeps the copies under its own parent, and passes each one a head-to-canvas matrix
 * and its group alpha. The copy then turns these into a single screw-head draw.
 */
#include "puzzle/board/nail_cover_colour.h"

#include <cmath>
#include <string_view>

#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/scene/rect_transform.h"

namespace Tavol::Common {
namespace {

// The showing copies in the order they came to show. A copy that stops
// showing leaves a hole, so leaving costs nothing however many there are;
// the holes are closed up (the order kept) once they are half the list.
struct ShowingList {
    std::vector<NailCoverColour*> items;
    // Number of null entries in items; OnDisable raises it and resets it after closing the list
    // up.
    size_t holes = 0;
};

// Never destroyed: a head may stop showing while statics are torn down.
ShowingList& ShowingCopies() {
    static ShowingList* list = new ShowingList();
    return *list;
}

}  // namespace

NailCoverColour* NailCoverColour::AddTo(Engine::GameObject& head) {
    auto* headImage = head.GetComponent<Engine::Image>();
    // Without an image or a rect there is nothing to copy, so no component is added and the caller
    // gets null.
    if (!headImage || !head.GetRectTransform()) return nullptr;
    auto* copy = head.AddComponent<NailCoverColour>();
    copy->mHeadImage = headImage;
    return copy;
}

const std::vector<NailCoverColour*>& NailCoverColour::Showing() { return ShowingCopies().items; }

void NailCoverColour::OnEnable() {
    ShowingList& list = ShowingCopies();
    // The slot is the index the entry is about to take, so it must be read before the push.
    mShowingSlot = static_cast<int32_t>(list.items.size());
    list.items.push_back(this);
}

// With five entries, two departures leave holes (4 < 5); the third gives 6, so the two survivors
// move to slots 0 and 1. This moves entries and enabling may reallocate them, so no copy may be
// enabled or disabled while Showing() is being walked.
void NailCoverColour::OnDisable() {
    ShowingList& list = ShowingCopies();
    if (mShowingSlot < 0) return;
    list.items[static_cast<size_t>(mShowingSlot)] = nullptr;
    mShowingSlot = -1;
    if (++list.holes * 2 < list.items.size()) return;
    size_t out = 0;
    for (NailCoverColour* copy : list.items) {
        if (!copy) continue;
        // The slot must follow the entry, or a later OnDisable would clear another copy's place.
        // Writing in place works because out never passes the entry being read.
        copy->mShowingSlot = static_cast<int32_t>(out);
        list.items[out++] = copy;
    }
    list.items.resize(out);
    list.holes = 0;
}

bool NailCoverColour::KindMarkShown(const Engine::GameObject& view) {
    // The stored count starts at the largest size_t, so the first call always does the lookup.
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

void NailCoverColour::Populate(Engine::DrawList2D& list, const glm::mat4& toCanvas, float groupAlpha) {
    Engine::GameObject& head = GetGameObject();
    if (!mHeadImage) mHeadImage = head.GetComponent<Engine::Image>();
    const Engine::Image* headImage = mHeadImage.Get();
    const Engine::RectTransform* headRect = head.GetRectTransform();
    if (!headImage || !headRect) return;
    if (const Engine::GameObject* view = head.Parent(); view && KindMarkShown(*view)) return;
    // The head's rect shrunk about its centre, turned and scaled with the head.
    const Engine::Rect r = headRect->GetRect();
    // The matrix columns are the head's axes in canvas units: their lengths give the scale, the x
    // axis gives the turn. A head 40 wide at scale 0.5 yields 40 * 0.72 * 0.5 = 14.4.
    const glm::vec2 centre(toCanvas * glm::vec4(r.Center(), 0.0f, 1.0f));
    const glm::vec2 xAxis(toCanvas[0]);
    const glm::vec2 yAxis(toCanvas[1]);
    const glm::vec2 size = r.size * kScale * glm::vec2(glm::length(xAxis), glm::length(yAxis));
    Engine::DrawDesc desc;
    desc.rect = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    desc.rotation = glm::degrees(std::atan2(xAxis.y, xAxis.x));
    // White under the groups' alpha, then the head's colour.
    desc.color = Engine::kWhite;
    desc.color.a *= groupAlpha;
    desc.color = desc.color * headImage->GetColor();
    desc.order = kSortingOrder;
    list.AddScrewHead(desc, headImage->screwHead, 0.0f);
}

NailCoverColourLayer* NailCoverColourLayer::AddTo(Engine::GameObject& parent) {
    Engine::GameObject* object = parent.CreateChild("ctn_coverColour");
    object->SetLayer(parent.Layer());
    // The rect can be empty because the heads are placed through their own matrices, not through
    // this object's rect.
    object->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    auto* canvas = object->AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(NailCoverColour::kSortingOrder);
    auto* layer = object->AddComponent<NailCoverColourLayer>();
    layer->SetRaycastTarget(false);
    return layer;
}

void NailCoverColourLayer::Populate(Engine::DrawList2D& list, const Engine::DrawDesc&) {
    Engine::Canvas* canvas = GetCanvas();
    if (!canvas) return;
    const Engine::GameObject* board = GetGameObject().Parent();
    if (!board) return;
    Engine::Canvas* root = canvas->RootCanvas();
    // Heads are drawn in the root canvas's space; the inverse is taken once and shared by all
    // copies of the pass.
    const glm::mat4 worldToCanvas = root->GetTransform().WorldToLocalMatrix();
    for (NailCoverColour* copy : NailCoverColour::Showing()) {
        if (!copy) continue;
        Engine::GameObject& head = copy->GetGameObject();
        // Another board's heads are its own layer's to show.
        if (!head.IsChildOf(*board)) continue;
        const float alpha = Engine::GroupStateOf(head).alpha;
        if (alpha <= 0.0f) continue;
        copy->Populate(list, worldToCanvas * head.GetTransform().LocalToWorldMatrix(), alpha);
    }
}

}  // namespace Tavol::Common
