/*
 * Dims the screen, lifts the highlighted elements above the dimming and reports when the player
 * presses one of their buttons. Opening stores the data and starts a routine that blocks clicks
 * during the delay, then fades the mask in, places the hint and moves the elements into
 * ctn_allArrow. Those elements belong to other panels, so their old places are recorded and
 * PutBack returns them on every way out. A press ends the step with GuideEndEvent, while the close
 * button sends nothing. The simpler hand panel only moves its hand to a given position, and the
 * registration at the end connects the fields to the templates.
 */
#include "hall/guide_panel.h"

#include <algorithm>
#include <functional>
#include <mutex>

#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/tweens.h"
#include "engine/anim/ui_tween_targets.h"
#include "framework/architecture_locator.h"
#include "hall/guide_manager.h"
#include "hall/shadow_rects.h"
#include "resources/localization.h"
#include "ui/ui_root.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

namespace {

void ChangeBlock(int delta) {
    if (Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance()) root->ChangeBlockClickCount(delta, 4);
}

// Goes through the world position, so the element and the space may sit under different parents.
// Depth is dropped.
glm::vec2 LocalIn(const Engine::GameObject& space, const Engine::GameObject& element) {
    const glm::vec3 local = space.GetTransform().InverseTransformPoint(element.GetTransform().Position());
    return {local.x, local.y};
}

}  // namespace

// --- Guide panel

void GuidePanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    // Data of another type becomes null. The panel then still dims, after the default wait, but
    // shows no hint and lifts nothing.
    mGuidePanelData = std::dynamic_pointer_cast<GuidePanelData>(uiData);
    mEnded = false;
    StartRoutine(DelayRefresh());
}

Engine::Routine GuidePanel::DelayRefresh() {
    if (img_mask) {
        Engine::Color black = Engine::kBlack;
        // Starts fully transparent, so nothing darkens during the wait and the fade begins from
        // clear.
        black.a = 0.0f;
        img_mask->SetColor(black);
    }
    ChangeBlock(+1);
    // Remembers that this panel owes one lowering, which LowerBlock pays even if the panel closes
    // during the wait.
    mBlockRaised = true;
    const bool needDelay = mGuidePanelData && mGuidePanelData->needDelay;
    // Milliseconds to seconds: a delay of 500 waits 0.5 s. With needDelay set, a delay of 0 waits
    // 0 s and not the default.
    const double wait = needDelay ? mGuidePanelData->delay / 1000.0 : kNoDelaySeconds;
    co_await Engine::WaitForSeconds(wait);
    if (img_mask) mDim = Engine::Tweens::Fade(Engine::FadableOf(img_mask), kDimAlpha, kDimSeconds);
    LowerBlock();
    // The targets are read only now, after the wait, so elements that vanished meanwhile are
    // skipped instead of being lifted.
    RefreshDes();
    RefreshHandOrArrow();
}

// Runs after the wait and again on close and destroy; the flag makes sure that one raise is
// lowered once.
void GuidePanel::LowerBlock() {
    if (!mBlockRaised) return;
    mBlockRaised = false;
    ChangeBlock(-1);
}

void GuidePanel::RefreshShow() {
    RefreshDes();
    RefreshHandOrArrow();
}

glm::vec2 GuidePanel::GetOtherUIInGuidePanelLocalPos(const Engine::GameObject& element) const {
    if (!ctn_allArrow) return {0.0f, 0.0f};
    return LocalIn(*ctn_allArrow, element);
}

void GuidePanel::RefreshDes() {
    if (!img_guideDesBg) return;
    if (!mGuidePanelData || mGuidePanelData->desKey.empty()) {
        img_guideDesBg->SetActive(false);
        return;
    }
    img_guideDesBg->SetActive(true);
    // With several buttons the hint follows the first one only.
    ScaleAniBtn* first = mGuidePanelData->allBtn.empty() ? nullptr : mGuidePanelData->allBtn.front().Get();
    if (first && ctn_allArrow) {
        const glm::vec2 at = GetOtherUIInGuidePanelLocalPos(first->GetGameObject());
        const Engine::RectTransform* rect = first->GetGameObject().GetRectTransform();
        // Half the height is added to the button's position: at y 100 with height 80 the hint goes
        // to 140 plus kHintAbove. Its x stays 0, so it keeps to the middle of ctn_allArrow and
        // does not follow the button sideways.
        const float h = rect ? rect->Size().y : 0.0f;
        // The hint's place is given in ctn_allArrow's space; its own parent may differ.
        const glm::vec3 inArrows{0.0f, at.y + h * 0.5f + kHintAbove, 0.0f};
        const glm::vec3 world = ctn_allArrow->GetTransform().TransformPoint(inArrows);
        Engine::GameObject* parent = img_guideDesBg->Parent();
        glm::vec3 local = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
        local.z = 0.0f;
        img_guideDesBg->GetTransform().SetLocalPosition(local);
    }
    if (text_guideDes) text_guideDes->SetText(Tavol::Framework::Localization::GetString(mGuidePanelData->desKey));
}

void GuidePanel::RefreshHandOrArrow() {
    if (!mGuidePanelData || !ctn_allArrow) return;
    for (const auto& handle : mGuidePanelData->allRect) {
        Engine::GameObject* element = handle.Get();
        if (!element) continue;
        // Measured while the element still hangs under its own parent. After the move its old
        // local position would refer to another space, so this value is set instead to keep it
        // where the player saw it.
        const glm::vec2 at = GetOtherUIInGuidePanelLocalPos(*element);
        auto same = [&](const OriginalPlace& p) { return p.rect == handle; };
        mRectToOriFatherMap.erase(std::remove_if(mRectToOriFatherMap.begin(), mRectToOriFatherMap.end(), same),
                                  mRectToOriFatherMap.end());
        // Parent, sibling index and local position must all be read before SetParent, as PutBack
        // restores exactly these.
        OriginalPlace place;
        place.rect = element;
        place.father = element->Parent();
        place.siblingIndex = element->SiblingIndex();
        place.localPosition = element->GetTransform().LocalPosition();
        mRectToOriFatherMap.push_back(place);
        element->SetParent(ctn_allArrow, false);
        element->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
    }
    mTargetClicks.clear();
    std::vector<ScaleAniBtn*> buttons;
    for (const auto& handle : mGuidePanelData->allBtn) {
        if (ScaleAniBtn* button = handle.Get()) {
            buttons.push_back(button);
            mTargetClicks.push_back(button->onClick.Add([this] { OnClickTargetBtn(); }));
        }
    }
    // Pointer and button have different parents, so the place is carried over in world space. It
    // is used after the lifting, when the buttons are where they will stay.
    auto placeAt = [this](Engine::GameObject& pointer, const ScaleAniBtn& button) {
        Engine::GameObject* parent = pointer.Parent();
        const glm::vec3 world = button.GetGameObject().GetTransform().Position();
        glm::vec3 local = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
        local.z = 0.0f;
        pointer.GetTransform().SetLocalPosition(local);
    };
    // One button gets the hand, several get one arrow each by index. With no live button neither
    // branch runs, and hand and arrows stay as they were.
    if (buttons.size() == 1) {
        if (ctn_hand) {
            ctn_hand->SetActive(true);
            placeAt(*ctn_hand, *buttons.front());
        }
        for (Engine::GameObject* arrow : ctn_arrows) {
            if (arrow) arrow->SetActive(false);
        }
    } else if (buttons.size() > 1) {
        if (ctn_hand) ctn_hand->SetActive(false);
        for (size_t i = 0; i < ctn_arrows.size(); ++i) {
            Engine::GameObject* arrow = ctn_arrows[i];
            if (!arrow) continue;
            // Surplus arrows are hidden: with 3 arrows and 2 buttons the third goes off. Buttons
            // beyond the number of arrows get no pointer.
            arrow->SetActive(i < buttons.size());
            if (i < buttons.size()) placeAt(*arrow, *buttons[i]);
        }
    }
}

void GuidePanel::PutBack() {
    // Newest first, so an element lifted twice ends under its first parent.
    for (auto it = mRectToOriFatherMap.rbegin(); it != mRectToOriFatherMap.rend(); ++it) {
        Engine::GameObject* element = it->rect.Get();
        Engine::GameObject* father = it->father.Get();
        if (!element) continue;
        if (!father || father->IsDestroyed()) {
            // Its panel is gone: the element goes with it rather than staying lit.
            Engine::Destroy(element);
            continue;
        }
        element->SetParent(father, false);
        // The index counts within the father's children, so it can be set only after the element
        // is back under him.
        element->SetSiblingIndex(it->siblingIndex);
        element->GetTransform().SetLocalPosition(it->localPosition);
    }
    // Emptying the list makes further calls do nothing, which matters because a press puts the
    // elements back and OnClose does so again.
    mRectToOriFatherMap.clear();
}

void GuidePanel::OnClickTargetBtn() {
    // Several buttons may share this handler, and a second press could arrive before the panel is
    // gone; the step must end only once.
    if (mEnded) return;
    OnEndGuide();
}

void GuidePanel::OnEndGuide() {
    mEnded = true;
    // The click being delivered keeps running its list; dropping our entry is safe.
    DropTargetHandlers();
    // The lifted elements are children of this panel now, so they have to leave before it closes
    // or they could go with it.
    PutBack();
    // Copied out before closing, so the event does not depend on what closing does to the panel's
    // data.
    const std::string guideId = mGuidePanelData ? mGuidePanelData->guideId : std::string();
    CloseSelf(true);
    if (auto* architecture = Tavol::Framework::ArchitectureLocator::Get()) {
        // Sent last: GuideManager reacts at once and may start the next step, by which time this
        // panel has given back its elements and asked to close.
        architecture->SendEvent(GuideEndEvent{guideId});
    }
}

// Without GuideEndEvent the step is neither completed nor cleared, so GuideManager can show it
// again at the next garage entry.
void GuidePanel::OnClickClose() {
    PutBack();
    CloseSelf(true);
}

void GuidePanel::BindCloseButton(Engine::CallbackList<>& onClick) {
    mCloseClick = onClick.Add([this] { OnClickClose(); });
}

// The panel can also be closed from outside, without a press, so the whole clean-up is done here
// too. Each part tolerates having run before.
void GuidePanel::OnClose() {
    mDim.Kill();
    LowerBlock();
    DropTargetHandlers();
    PutBack();
    UIPanel::OnClose();
}

// Repeats the clean-up for a panel that is destroyed without having been closed, so borrowed
// elements and the click block are still released.
void GuidePanel::OnBeforeDestroy() {
    mDim.Kill();
    LowerBlock();
    DropTargetHandlers();
    PutBack();
    UIPanel::OnBeforeDestroy();
}

// --- Guide hand

void CommonGuideHandPanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    // Unlike the guide panel, data of another type is ignored and the previous data stays in use.
    if (auto data = std::dynamic_pointer_cast<CommonGuideHandPanelData>(uiData)) _commonGuideHandPanelData = data;
    InitShow();
}

void CommonGuideHandPanel::InitShow() {
    // Set as a world position, matching what the guideHandData service takes from the play button.
    if (GuideHand && _commonGuideHandPanelData) GuideHand->GetTransform().SetPosition(_commonGuideHandPanelData->HandPosition);
}

// --- Template types

void RegisterGuidePanelTypes() {
    // Makes repeated calls harmless: the types are registered by the first call only.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        using Engine::GameObject;
        using Engine::PropertyReader;
        Engine::RegisterComponentType<GuidePanel>("GuidePanel", [](GuidePanel& c, PropertyReader& p) {
            p.ReadReference("img_mask", std::function<void(Engine::Image&)>([&c](Engine::Image& i) { c.img_mask = &i; }));
            p.ReadReference("img_guideDesBg", std::function<void(GameObject&)>([&c](GameObject& o) { c.img_guideDesBg = &o; }));
            p.ReadReference("text_guideDes", std::function<void(Engine::Text&)>([&c](Engine::Text& t) { c.text_guideDes = &t; }));
            p.ReadReference("ctn_hand", std::function<void(GameObject&)>([&c](GameObject& o) { c.ctn_hand = &o; }));
            p.ReadReference("ctn_allArrow", std::function<void(GameObject&)>([&c](GameObject& o) { c.ctn_allArrow = &o; }));
            p.ReadReference("ctn_arrows", std::function<void(GameObject&)>([&c](GameObject& o) {
                // The template names one container and its children become the arrows. Their order
                // counts, as arrow i points at button i.
                for (size_t i = 0; i < o.ChildCount(); ++i) c.ctn_arrows.push_back(o.Child(i));
            }));
            // The button itself is not kept; only its click list is needed, to subscribe
            // OnClickClose.
            p.ReadReference("CloseButton", std::function<void(ScaleAniBtn&)>(
                                               [&c](ScaleAniBtn& b) { c.BindCloseButton(b.onClick); }));
        });
        Engine::RegisterComponentType<ShadowRects>("ShadowRects", [](ShadowRects& c, PropertyReader& p) {
            p.ReadReference("unmaskRectTemplate",
                            std::function<void(GameObject&)>([&c](GameObject& o) { c.unmaskRectTemplate = &o; }));
            p.ReadReference("unmaskRaycastFilter", std::function<void(Engine::UnmaskRaycastFilter&)>(
                                                       [&c](Engine::UnmaskRaycastFilter& f) { c.unmaskRaycastFilter = &f; }));
        });
        Engine::RegisterComponentType<CommonGuideHandPanel>(
            "CommonGuideHandPanel", [](CommonGuideHandPanel& c, PropertyReader& p) {
                p.ReadReference("GuideHand", std::function<void(GameObject&)>([&c](GameObject& o) { c.GuideHand = &o; }));
            });
    });
}

}  // namespace Tavol::Common
