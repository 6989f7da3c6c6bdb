#pragma once
// Horizontal and vertical layout groups: place the active children of their
// object in a row or a column inside the padding, with spacing between them
// and the row aligned by childAlignment. With childControlWidth / Height the
// group also sizes its children: along the row they share the free length
// equally when childForceExpand is on, across it they take the full inner
// size. Children keep their own size otherwise. Layout runs in the canvas
// refresh (before drawing and hit testing), parents before children; a
// child's anchors become its parent's upper-left corner.
#include "engine/scene/game_object.h"
#include "engine/render/render_types.h"
#include "engine/render/text_layout.h"

namespace Engine {

class LayoutGroup : public Component {
public:
    Insets padding;  // canvas units
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    // Places the children now.
    void SetLayout();

protected:
    explicit LayoutGroup(bool vertical) : mVertical(vertical) {}
    // Active-and-enabled groups are listed, so a refresh visits them
    // without walking every object of its canvas.
    void OnEnable() override;
    void OnDisable() override;

private:
    bool mVertical;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

// Children excluded from their parent's layout.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
};

// Lays out every active group under root, parents first.
void RunLayouts(GameObject& root);

}  // namespace Engine
