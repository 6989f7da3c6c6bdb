/*
 * Builds the object trees of screws, planks, holes, walls and plank textures from plain shapes,
 * and dresses free holes and box views that exist already. The builders lean on MakeRect for a
 * sized child and MakeImage for a drawn one. The child names are a contract: GameBoard, for one,
 * reaches "ctn_collider", "ctn_view/img_board" and "collider_hole" through Find, so a renamed
 * child is simply not found there. No state is kept between calls.
 */
#include "puzzle/board/board_templates.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/scene/rect_transform.h"
#include "framework/log_utils.h"
#include "puzzle/board/level_data.h"
#include "puzzle/board/nail_cover_colour.h"

using Tavol::Framework::LogUtils;

namespace Tavol::Common::BoardTemplates {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;

// The position in the array is the colour index, so the order carries meaning: index 4 is cyan.
// Moving an entry recolours whatever asks NailColor for that index.
constexpr std::array<Color, kNailColorCount> kPalette{{
    Color::Rgba8(229, 57, 53),    // red
    Color::Rgba8(251, 140, 0),    // orange
    Color::Rgba8(253, 216, 53),   // yellow
    Color::Rgba8(67, 160, 71),    // green
    Color::Rgba8(0, 172, 193),    // cyan
    Color::Rgba8(30, 136, 229),   // blue
    Color::Rgba8(142, 36, 170),   // purple
    Color::Rgba8(236, 64, 122),   // pink
    Color::Rgba8(121, 85, 72),    // brown
}};

// Makes a child follow its parent's rect (the plank's size comes from its scale).
GameObject* Stretch(GameObject* go) {
    // Anchors on the parent's corners with a zero size delta make the rect equal to the parent's,
    // whatever size MakeRect was given. When a level scales shape "1" by 2, GameBoard sizes only
    // the root, to 360 x 128, and the stretched images follow. The object must already have a
    // RectTransform.
    auto* rt = go->GetRectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return go;
}

}  // namespace

GameObject* MakeRect(GameObject* parent, const std::string& name, glm::vec2 size) {
    GameObject* go = parent->CreateChild(name);
    go->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
    return go;
}

Image* MakeImage(GameObject* parent, const std::string& name, glm::vec2 size, ImageShape shape, Color color) {
    GameObject* go = MakeRect(parent, name, size);
    auto* image = go->AddComponent<Image>();
    image->shape = shape;
    image->SetColor(color);
    // A decoration must not catch a tap meant for something else. A caller that wants hits turns
    // this on again, as CreateNailView does for the heads.
    image->SetRaycastTarget(false);
    return image;
}

Color NailColor(int colorIndex) {
    if (colorIndex < 0 || colorIndex >= kNailColorCount) {
        LogUtils::PlatformLogWarning("board: colour index " + std::to_string(colorIndex) + " has no colour");
        return Color::Rgba8(150, 150, 150);
    }
    // The range test above has to come first: -1 cast to size_t would be a huge index far outside
    // the array.
    return kPalette[static_cast<size_t>(colorIndex)];
}

GameObject* CreateNailView(GameObject* parent) {
    const float r = kNailHeadRadius;
    GameObject* view = MakeRect(parent, "board_nail", {2 * r, 2 * r});
    view->SetTag("Nail");
    GameObject* ctnView = MakeRect(view, "ctn_view", {2 * r, 2 * r});
    Image* column = MakeImage(ctnView, "img_nailColumn", {r * 0.6f, r * 0.9f}, ImageShape::Rect,
                              Color::Rgba8(120, 120, 130));
    // The column is 0.9 r high and its centre is moved down by 0.45 r, so with r = 26 it runs from
    // the head's centre to 23.4 below it and stays within the head's circle.
    column->GetGameObject().GetTransform().SetLocalPosition({0, -r * 0.45f, 0});
    Image* shadow = MakeImage(ctnView, "img_nailShadow", {2 * r, 2 * r}, ImageShape::Circle, Color{0, 0, 0, 0.3f});
    shadow->GetGameObject().GetTransform().SetLocalPosition({3, -4, 0});
    // The heads of all types are stacked on one spot and none is hidden here, so the user of the
    // view has to pick the one that shows.
    for (int s = 0; s < kNailTypeCount; ++s) {
        const auto type = static_cast<NailType>(s);
        Image* head = MakeImage(ctnView, "img_nail" + std::string(NailTypeName(type)), {2 * r, 2 * r},
                                ImageShape::ScrewHead, Engine::kWhite);
        // The same number is cast to NailType and to ScrewHeadShape, so both enums must list the
        // shapes in the same order. Otherwise a head would be drawn in another shape than its
        // object name says.
        head->screwHead = static_cast<Engine::ScrewHeadShape>(s);
        // The head takes the taps: the event system walks up to the view's handler.
        head->SetRaycastTarget(true);
        NailCoverColour::AddTo(head->GetGameObject());
    }
    // Kind 0 gets no mark. The names made here, such as "ctn_externalFrozen", are also spelled out
    // as the mark constants in fail_board_state.h, so the two must change together.
    for (int k = 1; k < kNailExternalTypeCount; ++k) {
        const auto kind = static_cast<NailExternalType>(k);
        GameObject* mark = MakeRect(ctnView, "ctn_external" + std::string(NailExternalTypeName(kind)), {2 * r, 2 * r});
        mark->SetActive(false);
        if (kind == NailExternalType::Frozen) {
            MakeImage(mark, "img_ice", {2.2f * r, 2.2f * r}, ImageShape::Circle, Color{0.75f, 0.9f, 1.0f, 0.6f});
        } else if (kind == NailExternalType::Chained) {
            // Bars turned by 0, 45, 90 and 135 degrees cross at the centre and give eight even
            // arms; a fifth at 180 would cover the first. Each is 62.4 long over a head 52 wide,
            // so its ends stick out by 5.2.
            for (int c = 0; c < 4; ++c)
                MakeImage(mark, "chain_" + std::to_string(c), {2.4f * r, 6}, ImageShape::RoundedRect,
                          Color::Rgba8(90, 90, 100))
                    ->GetGameObject().GetTransform().SetLocalEulerAngles({0, 0, 45.0f * c});
        } else {
            MakeImage(mark, "img_mark", {2.3f * r, 2.3f * r}, ImageShape::Ring, Color{1, 1, 1, 0.9f})->border = 4;
        }
    }
    GameObject* rim = view->CreateChild("ctn_allBoarderPoint");
    for (int k = 0; k < kRimPointCount; ++k) {
        // Eight points lie 45 degrees apart, counter-clockwise from the right: point 0 at (26, 0),
        // point 2 at (0, 26).
        const float a = 2.0f * 3.14159265f * static_cast<float>(k) / kRimPointCount;
        rim->CreateChild("point_" + std::to_string(k))->GetTransform().SetLocalPosition(
            {r * std::cos(a), r * std::sin(a), 0});
    }
    GameObject* collider = view->CreateChild("collider_nail");
    collider->SetTag("Nail");
    collider->AddComponent<Engine::CircleCollider2D>()->SetRadius(kNailColliderRadius);
    // The tap circle: a trigger over the head, off while another screw's tap is handled.
    auto* tap = collider->AddComponent<Engine::CircleCollider2D>();
    tap->SetRadius(kNailHeadRadius);
    // This circle has to be a trigger: its radius of 26 reaches past the inner radius of 14 of a
    // hole ring, so a solid one would press against the plank that hangs on the screw.
    tap->SetIsTrigger(true);
    return view;
}

GameObject* CreateBoardView(const BoardShape& shape, GameObject* parent) {
    const glm::vec2 size{shape.width, shape.height};
    // A quarter of the shorter side: 16 for shape "1", 37.5 for shape "6". CreateBoardTextureView
    // uses the same formula, and its mask follows the plank's edge only while the two agree.
    const float corner = std::min(shape.width, shape.height) * 0.25f;
    GameObject* view = MakeRect(parent, "board_" + std::string(shape.id), size);
    auto* body = view->AddComponent<Engine::Rigidbody2D>();
    // The plank starts fixed so that it does not drop while the level is being built.
    // GameBoard::OnNailCountChange makes it Dynamic once fewer than two screws hold it.
    body->SetBodyType(Engine::RigidbodyType2D::Static);
    GameObject* ctnCollider = view->CreateChild("ctn_collider");
    // Unlike the images, the collider does not follow the rect. GameBoard::CreateView scales
    // "ctn_collider" by the level's scale instead.
    ctnCollider->CreateChild("collider_board")->AddComponent<Engine::BoxCollider2D>()->SetSize(size);
    GameObject* ctnView = Stretch(MakeRect(view, "ctn_view", size));
    Image* shadow = MakeImage(ctnView, "img_border_shadow", size, ImageShape::RoundedRect, Color{0, 0, 0, 0.25f});
    shadow->cornerRadius = corner;
    // The drop is set after the stretch and moves the whole rect down. GameBoard::CreateView reads
    // it back as the shadow's offset.
    Stretch(&shadow->GetGameObject())->GetTransform().SetLocalPosition({0, -6, 0});
    Image* board = MakeImage(ctnView, "img_board", size, ImageShape::RoundedRect, Engine::kWhite);
    board->cornerRadius = corner;
    Stretch(&board->GetGameObject());
    // Alpha 0 keeps the edge light unseen until GameBoard::CreateView raises it to 1.
    Image* light = MakeImage(ctnView, "img_border_light", size, ImageShape::RoundedRect, Color{1, 1, 1, 0});
    light->cornerRadius = corner;
    light->border = 3;
    Stretch(&light->GetGameObject());
    Stretch(MakeRect(ctnView, "ctn_hole", size));
    return view;
}

GameObject* CreateHoleView(GameObject* parent) {
    GameObject* hole = MakeRect(parent, "board_hole", {2 * kHoleRadius, 2 * kHoleRadius});
    MakeImage(hole, "img_hole", {2 * kHoleRadius, 2 * kHoleRadius}, ImageShape::Circle, Color{0.1f, 0.1f, 0.12f, 0.85f});
    GameObject* ring = hole->CreateChild("collider_hole");
    auto* collider = ring->AddComponent<Engine::RingCollider2D>();
    collider->SetRing(kHoleRingInner, kHoleRingOuter, 16);
    collider->SetEnabled(false);
    return hole;
}

void DressFreeHoleView(GameObject* holeView) {
    if (!holeView) return;
    if (GameObject* socket = holeView->Find("img_hole"))
        if (auto* image = socket->GetComponent<Image>()) image->SetColor(kFreeHoleSocketColor);
    // Each call adds another "img_rim", while the socket is only recoloured, so a view should be
    // dressed once.
    Image* rim = MakeImage(holeView, "img_rim", {2 * kHoleRadius, 2 * kHoleRadius}, ImageShape::Ring, kFreeHoleRimColor);
    rim->border = kFreeHoleRimBorder;
}

GameObject* CreateWallView(GameObject* parent, glm::vec2 size) {
    // A wall without a parent becomes a root object and gets by hand the sized RectTransform that
    // MakeRect would have given it.
    GameObject* wall = parent ? MakeRect(parent, "game_wall", size) : GameObject::Create("game_wall");
    if (!parent) wall->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
    wall->AddComponent<Engine::BoxCollider2D>()->SetSize(size);
    return wall;
}

void DressBoxView(GameObject* boxView, int colorIndex, glm::vec2 size) {
    if (!boxView) return;
    GameObject* body = boxView->Find("ctn_view/ctn_nailBox");
    if (!body) {
        LogUtils::PlatformLogWarning("board: a box view without ctn_view/ctn_nailBox is left undressed");
        return;
    }
    const Color colour = NailColor(colorIndex);
    // Behind the holes: the first children draw first.
    MakeImage(body, "img_box", size, ImageShape::RoundedRect, colour)->GetGameObject().SetAsFirstSibling();
    // Moved to the front after "img_box", the shadow ends up before it: the draw order is shadow,
    // box, holes.
    MakeImage(body, "img_boxShadow", size, ImageShape::RoundedRect, Color{0, 0, 0, 0.3f})
        ->GetGameObject()
        .SetAsFirstSibling();
    if (GameObject* shadow = body->Find("img_boxShadow")) shadow->GetTransform().SetLocalPosition({4, -6, 0});
    // 64 for a mark 52 wide, which leaves a dark edge of 6 all round.
    const float socket = 2 * kNailHeadRadius + 12;
    for (size_t i = 0; i < body->ChildCount(); ++i) {
        GameObject* hole = body->Child(i);
        // The loop also meets the two images just added. The test asks whether the name starts
        // with the prefix: "box_hole_0" passes, "img_box" does not.
        if (hole->Name().rfind("box_hole_", 0) != 0) continue;
        for (int s = 0; s < kNailTypeCount; ++s) {
            const auto type = static_cast<NailType>(s);
            GameObject* img = hole->Find("img_" + std::string(NailTypeName(type)));
            // A missing mark is passed over, and one that already has an Image keeps its look.
            if (!img || img->GetComponent<Image>()) continue;
            if (!img->GetRectTransform()) img->AddComponent<Engine::RectTransform>();
            img->GetRectTransform()->SetSizeDelta({2 * kNailHeadRadius, 2 * kNailHeadRadius});
            // The head shape the hole takes, outlined light on the dark
            // socket so it reads at a glance against a screw of the other shape.
            auto* shape = img->AddComponent<Image>();
            shape->shape = ImageShape::ScrewHead;
            shape->screwHead = static_cast<Engine::ScrewHeadShape>(s);
            shape->border = kBoxHoleMarkBorder;
            shape->SetColor(kBoxHoleMarkColor);
            shape->SetRaycastTarget(false);
        }
        MakeImage(hole, "img_socket", {socket, socket}, ImageShape::Circle, Color{0.08f, 0.08f, 0.1f, 0.9f})
            ->GetGameObject()
            .SetAsFirstSibling();
    }
    // The lid is optional. Its channels are four fifths of the box's, so a red of 229 becomes
    // about 183.
    if (GameObject* lid = boxView->Find("ctn_view/box_lid"))
        MakeImage(lid, "img_lid", {size.x, 40}, ImageShape::RoundedRect,
                  Color{colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, 1});
}

GameObject* CreateBoardTextureView(const BoardShape& shape, GameObject* parent) {
    const glm::vec2 size{shape.width, shape.height};
    GameObject* texture = Stretch(MakeRect(parent, "board_texture", size));
    Image* mask = MakeImage(texture, "img_mask", size, ImageShape::RoundedRect, Color{0, 0, 0, 0.14f});
    mask->cornerRadius = std::min(shape.width, shape.height) * 0.25f;  // the plank's own corner
    mask->border = 7;
    Stretch(&mask->GetGameObject());
    return texture;
}

}  // namespace Tavol::Common::BoardTemplates
