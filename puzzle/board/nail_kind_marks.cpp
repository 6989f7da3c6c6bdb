/*
 * Builds the look of a screw's special kind from plain shapes and text, inside a mark object the
 * view already holds. Build finds the mark by the kind's name, clears a placeholder ring where the
 * kind brings its own look, and hands over to that kind's builder. Parts for later moments, such
 * as cracks, flashes and unlocking halves, are created switched off. The shift mark's two images
 * are switched afterwards through ShowShiftState, which finds them by the names given here.
 */
#include "puzzle/board/nail_kind_marks.h"

#include <string>

#include "engine/ui/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/transform.h"
#include "puzzle/board/board_shape.h"
#include "puzzle/board/board_templates.h"

namespace Tavol::Common::NailKindMarks {
namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;

using BoardTemplates::MakeImage;
using BoardTemplates::MakeRect;

// An angle of 0 leaves the current rotation alone; it does not reset it.
void Place(Image* image, glm::vec2 at, float degrees = 0) {
    Engine::Transform& t = image->GetGameObject().GetTransform();
    t.SetLocalPosition({at.x, at.y, 0});
    if (degrees != 0) t.SetLocalEulerAngles({0, 0, degrees});
}

// Out of the tree now (names and child counts are looked up), freed at the end of the frame.
void Drop(GameObject* object) {
    object->SetActive(false);
    object->SetParent(nullptr, false);
    Engine::Destroy(object);
}

// Most sizes below are multiples of this radius, so the marks follow the head's size; stroke
// widths and the chain links are fixed numbers.
constexpr float r = kNailHeadRadius;
constexpr const char* kRoundFont = "fonts/DejaVuSans-Bold.ttf";

// An ice disc already in the mark is kept and only the cracks are added.
void BuildFrozen(GameObject& mark) {
    if (!mark.Find("img_ice"))
        MakeImage(&mark, "img_ice", {2.2f * r, 2.2f * r}, ImageShape::Circle, Color{0.75f, 0.9f, 1.0f, 0.6f});
    // Cracks: one more line per stage, from two at level 2 to four at level 0.
    for (int level = 0; level < 3; ++level) {
        GameObject* crack = MakeRect(&mark, "prefab_bing_" + std::to_string(level), {2.2f * r, 2.2f * r});
        const int lines = 4 - level;
        // Each line passes through the centre, at 30, 77, 124 and 171 degrees for level 0. The
        // four span less than 180 degrees, so no two coincide.
        for (int k = 0; k < lines; ++k)
            Place(MakeImage(crack, "crack_" + std::to_string(k), {1.8f * r, 3}, ImageShape::Rect,
                            Color{1, 1, 1, 0.85f}),
                  {0, 0}, 30.0f + 47.0f * static_cast<float>(k));
        // Every stage starts hidden; the one that fits the ice's level has to be switched on from
        // outside.
        crack->SetActive(false);
    }
}

// Neither look is switched off here, so ShowShiftState has to be called to leave just one of them
// showing.
void BuildShift(GameObject& mark) {
    Image* open = MakeImage(&mark, "img_shift_open", {2.3f * r, 2.3f * r}, ImageShape::Ring,
                            Color::Rgba8(120, 220, 120, 230));
    open->border = 4;
    Image* closed = MakeImage(&mark, "img_shift_closed", {2.2f * r, 2.2f * r}, ImageShape::Circle,
                              Color::Rgba8(90, 95, 110, 240));
    // The slot is a child of the closed disc, so it hides and shows with it.
    MakeImage(&closed->GetGameObject(), "img_slot", {1.4f * r, 5}, ImageShape::RoundedRect,
              Color::Rgba8(40, 40, 48, 255));
}

void BuildChained(GameObject& mark) {
    // The view template brings plain strands; strands made of links replace them.
    while (mark.ChildCount() > 0) {
        // Drop detaches the child at once, so the count falls on each pass. Destroying alone would
        // free it only at the end of the frame and the loop would not end.
        Drop(mark.Child(mark.ChildCount() - 1));
    }
    for (int c = 0; c < kChainStrandCount; ++c) {
        GameObject* strand = MakeRect(&mark, "chain_" + std::to_string(c), {2.6f * r, 8});
        // Strands are 45 degrees apart: 0, 45 and so on. The links are placed in the strand's own
        // space and turn with it.
        strand->GetTransform().SetLocalEulerAngles({0, 0, 45.0f * static_cast<float>(c)});
        for (int k = 0; k < kChainLinksPerStrand; ++k) {
            Image* link = MakeImage(strand, "link_" + std::to_string(k), {14, 9}, ImageShape::Ring,
                                    Color::Rgba8(110, 110, 122));
            link->border = 3;
            // Links 0, 1 and 2 land at -0.85r, 0 and 0.85r. The subtracted 1 centres a strand of
            // three, so another link count needs another offset.
            Place(link, {(static_cast<float>(k) - 1.0f) * 0.85f * r, 0});
        }
    }
}

void BuildBoom(GameObject& mark) {
    GameObject* body = MakeRect(&mark, "ani_boom", {2 * r, 2 * r});
    MakeImage(body, "img_shell", {2.1f * r, 2.1f * r}, ImageShape::Circle, Color::Rgba8(45, 45, 52, 235));
    MakeImage(body, "ani_redFlash", {2.1f * r, 2.1f * r}, ImageShape::Circle, Color::Rgba8(230, 40, 30, 170))
        ->GetGameObject()
        .SetActive(false);
    MakeImage(body, "Fx_Baozha", {4.0f * r, 4.0f * r}, ImageShape::Circle, Color::Rgba8(255, 170, 40, 220))
        ->GetGameObject()
        .SetActive(false);
    // The count sits beside ani_boom, not inside it, so hiding the body leaves the number alone.
    // No text is set here.
    GameObject* text = MakeRect(&mark, "text_round", {2 * r, 2 * r});
    auto* label = text->AddComponent<Engine::Text>();
    label->SetFont(kRoundFont);
    label->SetFontSize(30);
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor(Engine::kWhite);
    label->SetRaycastTarget(false);
}

// The mark holds two keys: the resting one under ctn_key and a hidden one under ani_key. Both have
// an img_key, so a lookup must go through the parent's name.
void BuildKey(GameObject& mark) {
    GameObject* key = MakeRect(&mark, "ctn_key", {2 * r, 2 * r});
    // Centred at 0.7r with length 1.2r, the cord runs from 0.1r to 1.3r, which is the bow's
    // centre.
    Place(MakeImage(key, "img_cord", {6, 1.2f * r}, ImageShape::RoundedRect, Color::Rgba8(200, 160, 60)),
          {0, 0.7f * r});
    Image* bow = MakeImage(key, "img_key", {1.1f * r, 1.1f * r}, ImageShape::Ring, Color::Rgba8(250, 200, 50));
    bow->border = 5;
    Place(bow, {0, 1.3f * r});
    GameObject* flying = MakeRect(&mark, "ani_key", {2 * r, 2 * r});
    Image* flyingKey = MakeImage(flying, "img_key", {1.1f * r, 1.1f * r}, ImageShape::Ring, Color::Rgba8(250, 200, 50));
    flyingKey->border = 5;
    MakeImage(&flyingKey->GetGameObject(), "img_blade", {5, 1.4f * r}, ImageShape::Rect, Color::Rgba8(250, 200, 50));
    // Only the image is switched off; ani_key itself stays active, so showing the image is enough
    // to bring up key and blade.
    flyingKey->GetGameObject().SetActive(false);
}

void BuildLock(GameObject& mark) {
    Image* lock = MakeImage(&mark, "img_lock", {1.3f * r, 1.1f * r}, ImageShape::RoundedRect,
                            Color::Rgba8(200, 150, 40, 245));
    lock->cornerRadius = 5;
    // As a child of the lock body the shackle disappears together with it.
    Image* shackle = MakeImage(&lock->GetGameObject(), "img_shackle", {0.9f * r, 0.9f * r}, ImageShape::Ring,
                               Color::Rgba8(170, 170, 180));
    shackle->border = 4;
    Place(shackle, {0, 0.55f * r});
    GameObject* unlock = MakeRect(&mark, "ani_unlock", {2 * r, 2 * r});
    MakeImage(unlock, "Fx_Lock", {2.6f * r, 2.6f * r}, ImageShape::Ring, Color::Rgba8(255, 240, 150, 220))
        ->GetGameObject()
        .SetActive(false);
    // Two halves of 0.55r at 0.28r above and below the centre cover the closed lock's 1.1r height
    // almost exactly, so they can take its place without a visible jump.
    Image* up = MakeImage(unlock, "img_lock_up", {1.3f * r, 0.55f * r}, ImageShape::RoundedRect,
                          Color::Rgba8(200, 150, 40, 245));
    Place(up, {0, 0.28f * r});
    up->GetGameObject().SetActive(false);
    Image* bottom = MakeImage(unlock, "img_lock_bottom", {1.3f * r, 0.55f * r}, ImageShape::RoundedRect,
                              Color::Rgba8(200, 150, 40, 245));
    Place(bottom, {0, -0.28f * r});
    bottom->GetGameObject().SetActive(false);
}

// An empty mark gets a ring; otherwise the first child is kept and recoloured, which is why Build
// does not drop img_mark for this kind.
void BuildConnected(GameObject& mark) {
    if (mark.ChildCount() == 0) {
        MakeImage(&mark, "img_mark", {2.3f * r, 2.3f * r}, ImageShape::Ring, Color::Rgba8(230, 120, 60, 230))->border = 4;
    } else if (auto* image = mark.Child(0)->GetComponent<Image>()) {
        image->SetColor(Color::Rgba8(230, 120, 60, 230));
    }
}

}  // namespace

// The path is built from the kind's name, so Frozen looks for "ctn_view/ctn_externalFrozen";
// renaming either side breaks the match. A view without that mark is left unchanged, with no
// error.
void Build(GameObject& view, NailExternalType kind) {
    if (kind == NailExternalType::None) return;
    GameObject* mark = view.Find("ctn_view/ctn_external" + std::string(NailExternalTypeName(kind)));
    if (!mark) return;
    // A bare ring from the view template is replaced by the kind's own look.
    if (kind != NailExternalType::Frozen && kind != NailExternalType::Chained && kind != NailExternalType::Connected)
        if (GameObject* ring = mark->Find("img_mark")) Drop(ring);
    switch (kind) {
    case NailExternalType::Frozen: BuildFrozen(*mark); break;
    case NailExternalType::Connected: BuildConnected(*mark); break;
    case NailExternalType::Shift: BuildShift(*mark); break;
    case NailExternalType::Chained: BuildChained(*mark); break;
    case NailExternalType::Boom: BuildBoom(*mark); break;
    case NailExternalType::Key: BuildKey(*mark); break;
    case NailExternalType::Lock: BuildLock(*mark); break;
    default: break;
    }
}

// Exactly one of the two images shows after the call when both exist; one that is absent is
// skipped.
void ShowShiftState(GameObject& shiftMark, bool open) {
    if (GameObject* o = shiftMark.Find("img_shift_open")) o->SetActive(open);
    if (GameObject* c = shiftMark.Find("img_shift_closed")) c->SetActive(!open);
}

}  // namespace Tavol::Common::NailKindMarks
