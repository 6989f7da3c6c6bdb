/*
 * Places children in a row or column and runs the active groups of a subtree in a workable order.
 * SetLayout measures along a main and a cross axis, so one body serves both directions, and Place
 * turns the result into anchors, size and position. Groups enter a shared list in OnEnable and
 * leave it in OnDisable; RunLayouts picks those under its root and sorts them by depth.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/scene/rect_transform.h"

namespace Engine {
namespace {

// 0 = start (left / top), 0.5 = middle, 1 = end (right / bottom).
float AlignX(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1.0f;
        default: return 0.0f;
    }
}

float AlignY(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1.0f;
        default: return 0.0f;
    }
}

// Puts a child's rect at (x, yFromTop) from the parent's upper-left corner with the given size.
void Place(RectTransform& child, float x, float yFromTop, float w, float h) {
    child.SetAnchorMin({0.0f, 1.0f});
    child.SetAnchorMax({0.0f, 1.0f});
    child.SetSizeDelta({w, h});
    const glm::vec2 pivot = child.Pivot();
    // The anchored position locates the pivot, and y grows upwards while yFromTop grows downwards,
    // hence the minus. At x 10, yFromTop 5, size 100 x 20 and a centred pivot it is (60, -15).
    child.SetAnchoredPosition({x + w * pivot.x, -(yFromTop + h * (1.0f - pivot.y))});
}

}  // namespace

void LayoutGroup::SetLayout() {
    RectTransform* self = GetGameObject().GetRectTransform();
    if (!self) return;
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < GetGameObject().ChildCount(); ++i) {
        GameObject* c = GetGameObject().Child(i);
        if (!c->ActiveSelf()) continue;
        RectTransform* rt = c->GetRectTransform();
        if (!rt) continue;
        // A disabled LayoutElement has no say, so its child is laid out as usual.
        if (auto* e = c->GetComponent<LayoutElement>(); e && e->Enabled() && e->ignoreLayout) continue;
        children.push_back(rt);
    }
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // Also keeps n above zero for the division below.
    if (children.empty()) return;

    const glm::vec2 size = self->Size();
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    const float n = static_cast<float>(children.size());
    const float mainInner = mVertical ? innerH : innerW;
    const float crossInner = mVertical ? innerW : innerH;
    const bool controlMain = mVertical ? childControlHeight : childControlWidth;
    const bool expandMain = mVertical ? childForceExpandHeight : childForceExpandWidth;
    const bool controlCross = mVertical ? childControlWidth : childControlHeight;
    // Equal share after the gaps: 320 inside with spacing 10 and three children gives (320 - 20) /
    // 3 = 100.
    const float shared = (mainInner - spacing * (n - 1.0f)) / n;

    // Sizes are gathered before anything is placed, because the starting position depends on their
    // total.
    std::vector<glm::vec2> sizes;  // (main, cross)
    float total = 0.0f;
    for (RectTransform* c : children) {
        const glm::vec2 s = c->Size();
        float main = mVertical ? s.y : s.x;
        float cross = mVertical ? s.x : s.y;
        // The main axis needs both flags; with control alone a child keeps its own size. The cross
        // axis needs only control.
        if (controlMain && expandMain) main = shared;
        if (controlCross) cross = crossInner;
        sizes.push_back({main, cross});
        total += main;
    }
    total += spacing * (n - 1.0f);

    const float mainAlign = mVertical ? AlignY(childAlignment) : AlignX(childAlignment);
    const float crossAlign = mVertical ? AlignX(childAlignment) : AlignY(childAlignment);
    // Leftover length goes in front according to the alignment: 320 inside and a total of 200
    // starts at 60 when centred. If the children are longer than the inside, the value turns
    // negative and a centred row overflows at both ends.
    float pos = (mainInner - total) * mainAlign;
    for (size_t i = 0; i < children.size(); ++i) {
        const float main = sizes[i].x, cross = sizes[i].y;
        const float crossPos = (crossInner - cross) * crossAlign;
        if (mVertical) {
            Place(*children[i], padding.left + crossPos, padding.top + pos, cross, main);
        } else {
            Place(*children[i], padding.left + pos, padding.top + crossPos, main, cross);
        }
        pos += main + spacing;
    }
}

namespace {

std::vector<LayoutGroup*>& ActiveGroups() {
    // Built on first use, so it is ready for whichever group is enabled first. The pointers do not
    // own their groups, which is why OnDisable must remove them.
    static std::vector<LayoutGroup*> groups;
    return groups;
}

int Depth(const GameObject& object) {
    int depth = 0;
    // Counts ancestors up to the topmost object, not up to the root given to RunLayouts; sorting
    // needs only the relative depth.
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) ++depth;
    return depth;
}

}  // namespace

// Appending records the activation order that the stable sort keeps among groups of equal depth.
void LayoutGroup::OnEnable() { ActiveGroups().push_back(this); }

void LayoutGroup::OnDisable() { std::erase(ActiveGroups(), this); }

void RunLayouts(GameObject& root) {
    if (!root.ActiveInHierarchy() || ActiveGroups().empty()) return;
    // Parents before children: a group sizes its children, and a child's own
    // group lays out inside the size it was given. Groups of one depth do
    // not touch each other, and keep the order in which they became active.
    struct Queued {
        int depth;
        LayoutGroup* group;
    };
    // A separate list leaves the shared one in its activation order while this one is sorted:
    // depths 2, 1, 2 run as 1, 2, 2.
    std::vector<Queued> queued;
    for (LayoutGroup* g : ActiveGroups())
        if (g->GetGameObject().IsChildOf(root)) queued.push_back({Depth(g->GetGameObject()), g});
    std::stable_sort(queued.begin(), queued.end(), [](const Queued& a, const Queued& b) { return a.depth < b.depth; });
    for (const Queued& q : queued) q.group->SetLayout();
}

}  // namespace Engine
