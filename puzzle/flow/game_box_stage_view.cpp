/*
 * Builds box views under mContainer and animates their place, close and waiting look.
 * CreateBoxView returns the tree, and the later calls reach it through box.CurView(), so a box
 * without a view gets no visuals, though its move still reports its end. The close squashes the
 * ctn_view child while the waiting look scales the view's root, so the two never write the same
 * transform. Running look tweens are kept per box address in mLookTweens, from the first
 * SetBoxWaiting until DestroyBoxView, so that a new look can stop the previous one.
 */
#include "puzzle/flow/game_box_stage_view.h"

#include <string>
#include <utility>

#include "engine/ui/canvas.h"
#include "engine/scene/game_object.h"
#include "engine/scene/rect_transform.h"
#include "engine/platform/screen.h"
#include "engine/scene/transform.h"
#include "engine/anim/tween.h"
#include "engine/anim/tweens.h"
#include "puzzle/board/game_box_controller.h"
#include "resources/audio/audio_kit.h"

namespace Tavol::Common {

namespace {

constexpr float kHoleStep = 100;
// Neighbouring holes overlap by this much, so their centres lie 100 - 6.22 = 93.78 apart.
// BoxWidthFor and CreateBoxView both depend on it and must stay in step.
constexpr float kHoleOverlap = 6.22f;
constexpr float kBoxHeight = 150;
constexpr const char* kCommonBundle = "common.ab";

Engine::GameObject* Child(Engine::GameObject* parent, const char* name) {
    return Engine::GameObject::Create(name, parent);
}

}  // namespace

GameBoxStageView::GameBoxStageView(Engine::GameObject* container, std::function<float()> controllerScale)
    : mContainer(container), mControllerScale(std::move(controllerScale)) {}

// The two formulas meet at 16:9: a 1080 x 1920 screen at scale 1 gives 1280 x 1080 / 1920 = 720. A
// wider 1536 x 2048 screen gives 960. A zero, negative or NaN scale counts as 1, and a screen
// without a size gets the tall-screen width.
float GameBoxStageView::VisibleWidthFor(float scale, int screenWidth, int screenHeight) {
    if (!(scale > 0)) scale = 1;
    if (screenWidth <= 0 || screenHeight <= 0) return 720 / scale;
    const float ratio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    if (ratio > 1.7777778f) return 720 / scale;
    return 1280 / scale * static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
}

// One hole gives 128; five give 500 + 28 - 4 x 6.22 = 503.12.
float GameBoxStageView::BoxWidthFor(int holeCount) {
    return static_cast<float>(holeCount) * kHoleStep + 28 - static_cast<float>(holeCount - 1) * kHoleOverlap;
}

float GameBoxStageView::VisibleWidth() const {
    return VisibleWidthFor(mControllerScale ? mControllerScale() : 1.0f, Engine::Screen::Width(),
                           Engine::Screen::Height());
}

// The live view's own width wins, so a view resized after creation is laid out as it stands; the
// formula serves boxes that have no view yet.
float GameBoxStageView::BoxWidth(const GameNailBox& box) const {
    if (Engine::GameObject* view = box.CurView())
        if (auto* rect = view->GetRectTransform()) return rect->SizeDelta().x;
    return BoxWidthFor(box.HoleCount());
}

Engine::GameObject* GameBoxStageView::CreateBoxView(const GameNailBox& box) {
    const int holes = box.HoleCount();
    const float width = BoxWidthFor(holes);
    Engine::GameObject* view = Engine::GameObject::Create("nail_box", mContainer);
    auto* rect = view->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({width, kBoxHeight});

    Engine::GameObject* ctnView = Child(view, "ctn_view");
    Engine::GameObject* body = Child(ctnView, "ctn_nailBox");
    const float step = kHoleStep - kHoleOverlap;
    for (int h = 0; h < holes; ++h) {
        Engine::GameObject* hole = Child(body, ("box_hole_" + std::to_string(h)).c_str());
        // Holes are centred on the body: three of them sit at x -93.78, 0 and 93.78. Dividing by
        // 2.0f keeps the half step an even count needs, such as -46.89 and 46.89 for two.
        hole->GetTransform().SetLocalPosition({(static_cast<float>(h) - (holes - 1) / 2.0f) * step, 0, 0});
        const NailType shape = box.AllBoxNailHole()[static_cast<std::size_t>(h)].GetNailType();
        for (int s = 0; s < kNailTypeCount; ++s) {
            const auto type = static_cast<NailType>(s);
            Engine::GameObject* img = Child(hole, ("img_" + std::string(NailTypeName(type))).c_str());
            img->SetActive(type == shape);
        }
    }
    Engine::GameObject* lid = Child(ctnView, "box_lid");
    lid->GetTransform().SetLocalPosition({0, kLidRestY, 0});
    lid->SetActive(false);
    return view;
}

void GameBoxStageView::DestroyBoxView(GameNailBox& box) {
    // The entry is keyed by the box's address, so it has to go with the view; otherwise a later
    // box at the same address would inherit it.
    mLookTweens.erase(&box);
    if (Engine::GameObject* view = box.CurView()) Engine::Destroy(view);
}

// endAction is called at once on the two instant paths and after the slide on the tweened one.
// Without useTween the close flag has no effect: the box jumps and the lid stays as it was.
void GameBoxStageView::MoveToPosX(GameNailBox& box, float x, bool useTween, bool close, bool isCreateTime,
                                  std::function<void()> endAction) {
    Engine::GameObject* view = box.CurView();
    Engine::RectTransform* rect = view != nullptr ? view->GetRectTransform() : nullptr;
    if (rect == nullptr) {
        // No view (headless, or already destroyed): the move is instant.
        if (endAction) endAction();
        return;
    }
    if (!useTween) {
        rect->SetAnchoredPosition({x, 0});
        if (endAction) endAction();
        return;
    }
    auto done = [endAction = std::move(endAction)] {
        if (endAction) endAction();
    };
    Engine::Sequence sequence = Engine::Sequence::Create();
    // With kCloseSeconds at 0.5 the lid drops for 0.2 s, the body squashes for 0.15 s and recovers
    // for 0.15 s, then the box slides for 0.2 s: 0.7 s in all. If ctn_view or the lid is not
    // found, just the slide plays.
    if (close) {
        Engine::GameObject* ctnView = view->Find("ctn_view");
        Engine::GameObject* lid = view->Find("ctn_view/box_lid");
        if (ctnView != nullptr && lid != nullptr) {
            Engine::Transform& body = ctnView->GetTransform();
            // The callback runs later, when the lid may already be destroyed, so it holds a handle
            // and checks it instead of keeping the raw pointer.
            sequence.AppendCallback([lidHandle = Engine::Handle<Engine::GameObject>(lid)] {
                if (lidHandle) lidHandle->SetActive(true);
            });
            sequence.Append(Engine::Tweens::MoveLocalY(lid->GetTransform(), kLidClosedY, 0.4f * kCloseSeconds));
            sequence.Append(Engine::Tweens::Scale(body, glm::vec3(1, 0.5f, 1), 0.3f * kCloseSeconds));
            sequence.Join(Engine::Tweens::MoveLocalY(body, kSquashY, 0.3f * kCloseSeconds));
            sequence.Append(Engine::Tweens::Scale(body, glm::vec3(1), 0.3f * kCloseSeconds));
            sequence.Join(Engine::Tweens::MoveLocalY(body, 0, 0.3f * kCloseSeconds));
        }
    } else if (!isCreateTime) {
        sequence.AppendInterval(kQueueWaitSeconds);
    }
    sequence.Append(Engine::Tweens::AnchorPosX(*rect, x, kSlideSeconds));
    sequence.AppendCallback(std::move(done));
}

void GameBoxStageView::SetRowScale(float rowScale, bool useTween, float delaySeconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!mContainer || !(rowScale > 0)) return;
    Engine::Transform& row = mContainer->GetTransform();
    const glm::vec3 to(rowScale, rowScale, 1.0f);
    // The running tween has to stop first, even for an instant change, or it would go on writing
    // its old target over the new scale.
    mRowTween.Kill();
    if (!useTween || row.LocalScale() == to) {
        row.SetLocalScale(to);
        return;
    }
    mRowTween = Engine::Tweens::Scale(row, to, kSlideSeconds).SetDelay(delaySeconds).SetLink(mContainer);
}

void GameBoxStageView::SetBoxWaiting(GameNailBox& box, bool waiting, bool useTween, float delaySeconds) {
    Engine::GameObject* view = box.CurView();
    if (!view) return;
    auto* group = view->GetComponent<Engine::CanvasGroup>();
    if (!group) group = view->AddComponent<Engine::CanvasGroup>();
    Engine::Transform& transform = view->GetTransform();
    const glm::vec3 scale = glm::vec3(waiting ? GameBoxController::kWaitingBoxScale : 1.0f);
    const float alpha = waiting ? kWaitingAlpha : 1.0f;
    // The first call for a box creates an entry with two default tweens, so the Kill calls below
    // also run on tweens that were never started.
    LookTweens& look = mLookTweens[&box];
    look.scale.Kill();
    look.fade.Kill();
    // Both scale and alpha must already match to skip the tween; a box stopped halfway through a
    // fade still animates to its target.
    if (!useTween || (transform.LocalScale() == scale && group->alpha == alpha)) {
        transform.SetLocalScale(scale);
        group->alpha = alpha;
        return;
    }
    look.scale = Engine::Tweens::Scale(transform, scale, kSlideSeconds).SetDelay(delaySeconds).SetLink(view);
    Engine::Handle<Engine::CanvasGroup> fade(group);
    // The fade starts from the current alpha, so reversing it midway causes no jump. The setter
    // looks the group up through a handle on each step because the view can be destroyed
    // meanwhile.
    look.fade = Engine::Tweens::Float(group->alpha, alpha, kSlideSeconds,
                                      [fade](float a) {
                                          if (Engine::CanvasGroup* g = fade.Get()) g->alpha = a;
                                      })
                    .SetDelay(delaySeconds)
                    .SetLink(view);
}

void GameBoxStageView::PlaySound(std::string_view path) { Tavol::Framework::Audio::AudioKit::PlaySound(std::string(path), kCommonBundle); }

// The delay is tied to no view, so whatever the action captures must still be valid when it runs.
// 250 ms becomes 0.25 s.
void GameBoxStageView::After(int milliseconds, std::function<void()> action) {
    Engine::Sequence::Create()
        .AppendInterval(static_cast<float>(milliseconds) / 1000.0f)
        .AppendCallback(std::move(action));
}

}  // namespace Tavol::Common
