/*
 * Lets the player pick one option, or a slider value, for a build step and hands the choice to the
 * architecture. The option buttons and the panel do not call each other about a selection: a
 * button sends TruckMulSelectClickedEvent, the buttons redraw themselves from it, and the panel
 * stores the index and sends a preview event. InitShow must build the buttons before it sends the
 * default selection through the same event. Confirming locks the panel with mConfirmed, completes
 * the step by command, slides the parts out and closes after a timer.
 */
#include "garage/panels/truck_choice_panel.h"

#include <cmath>
#include <mutex>

#include "engine/ui/layout_group.h"
#include "engine/scene/prefab.h"
#include "engine/scene/rect_transform.h"
#include "engine/anim/tweens.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "framework/timer_manager.h"
#include "garage/panels/garage_ui.h"
#include "garage/data/truck_commands.h"
#include "garage/data/truck_events.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_guard.h"
#include "garage/panels/truck_hall_hooks.h"
#include "garage/data/truck_model.h"
#include "garage/data/truck_queries.h"
#include "resources/resource_paths.h"
#include "ui/ui_root.h"
#include "ui/widgets/scale_ani_btn.h"
#include "ui/widgets/widget_types.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;
namespace UI = GarageUI;

namespace {

constexpr float kWide = 150.0f;
constexpr float kMiddle = 95.0f;
constexpr float kTight = -5.0f;
constexpr float kCrowdedScale = 0.92f;

// The block is a count, so each +1 needs its own -1, or clicks stay blocked. Without a UI root
// both calls do nothing.
void ChangeBlock(int delta) {
    if (Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance()) root->ChangeBlockClickCount(delta, 4);
}

Engine::RectTransform* RectOf(Engine::GameObject* object) {
    return object ? object->GetComponent<Engine::RectTransform>() : nullptr;
}

}  // namespace

// The table is indexed by total - 1: five options split 3 and 2, six 3 and 3, seven 4 and 3, eight
// 4 and 4. Up to four share the upper row. Any other total gives 0, which makes
// ArrangeContentItemLayerOut put its options in the lower row.
int TruckChoiceUpperRowCount(int total) {
    static constexpr int kUpper[] = {4, 4, 4, 4, 3, 3, 4, 4};
    return total >= 1 && total <= 8 ? kUpper[total - 1] : 0;
}

TruckChoiceRowLayout TruckChoiceLayoutFor(int count) {
    TruckChoiceRowLayout layout;
    // The table gives the room in the row, not the number in it: for two options it says 4, and
    // the minimum brings that down to 2.
    layout.upperCount = std::min(count, TruckChoiceUpperRowCount(count));
    switch (count) {
        case 1:
        case 2: layout.upperSpacing = kWide; layout.lowerShown = false; break;
        case 3: layout.upperSpacing = kMiddle; layout.lowerShown = false; break;
        case 4: layout.upperSpacing = kTight; layout.lowerShown = false; break;
        case 5: layout.upperSpacing = kMiddle; layout.lowerSpacing = kWide; break;
        case 6: layout.upperSpacing = kMiddle; layout.lowerSpacing = kMiddle; break;
        case 7: layout.upperSpacing = kTight; layout.lowerSpacing = kMiddle; break;
        case 8: layout.upperSpacing = kTight; layout.lowerSpacing = kTight; break;
        default: break;
    }
    // These are the counts that put four options in one row, so the buttons shrink to fit; 5 and 6
    // have at most three in a row and keep their size.
    if (count == 4 || count >= 7) layout.scale = kCrowdedScale;
    return layout;
}

// An id or a looked-up icon that stands for nothing falls back to the picture "0.png". An empty
// result means that the step type has no icons, and Init then leaves the button's images as they
// are. The table lookups carry no guard of their own; Init wraps the call in TruckGuard.
std::string TruckChoiceIconPath(int truckId, int type, const std::string& id) {
    const std::string folder = TruckFunc::GetTruckAssetFolder(truckId) + "texture/";
    TruckFunc* func = TruckFunc::Instance();
    switch (static_cast<TruckStepType>(type)) {
        case TruckStepType::ModelInstallationMultiple:
            return folder + "modelIcon/" + (id == "0" ? std::string("0") : func->GetIconPathByModelId(truckId, id)) + ".png";
        case TruckStepType::ChangeColor:
        case TruckStepType::GlassChangeColor:
            return folder + "colorIcon/" + func->GetTruckColorIconNameByTruckIdAndColorId(truckId, id) + ".png";
        case TruckStepType::ApplyDecals:
        case TruckStepType::GlassApplyDecals: {
            const std::string& icon = func->GetTruckThemeConfigData(truckId, id).iconPath;
            return folder + "themeIcon/" + (icon.empty() ? std::string("0") : icon) + ".png";
        }
        case TruckStepType::ChangeMetalMaterialProperties: return folder + "glossIcon/" + id + ".png";
        default: return {};
    }
}

// --- Option button ---------------------------------------------------------

Tavol::Framework::IArchitecture* TruckMainPanelMulChoiceContentItem::GetArchitecture() {
    return Tavol::Framework::ArchitectureLocator::Get();
}

// Called from Init and from the selection handler, so the images are found whichever comes first,
// and the click is added once.
void TruckMainPanelMulChoiceContentItem::Bind() {
    if (mBound) return;
    mBound = true;
    Engine::GameObject& self = GetGameObject();
    selectedImage = self.Find("selectedImage");
    unSelectedImage = self.Find("unSelectedImage");
    icon1 = UI::Find<Engine::Image>(self, "selectedImage/icon1");
    icon2 = UI::Find<Engine::Image>(self, "unSelectedImage/icon2");
    button = self.GetComponent<ScaleAniBtn>();
    if (button) mClick = button->onClick.Add([this] { OnButtonClick(); });
}

void TruckMainPanelMulChoiceContentItem::Init(int truckIndex, const std::vector<std::string>& modelPosID, int index,
                                              int type) {
    Bind();
    _index = index;
    _type = type;
    // The index and type are stored before this check, so a button with no matching id still takes
    // part in selection; it just gets no icons.
    if (index < 0 || index >= static_cast<int>(modelPosID.size())) return;
    TruckGuard("TruckMainPanelMulChoiceContentItem.Init", [&] {
        const std::string path = TruckChoiceIconPath(truckIndex, type, modelPosID[static_cast<size_t>(index)]);
        if (path.empty()) return;
        const std::string bundle = TruckFunc::GetTruckAssetBundleName(truckIndex);
        UI::LoadSpriteInto(icon1, path, bundle);
        UI::LoadSpriteInto(icon2, path, bundle);
    });
}

void TruckMainPanelMulChoiceContentItem::OnButtonClick() {
    UI::PlayCommonSound(UI::kClickSound);
    UI::PlayCommonSound(AudioRes::TRUCK_MUL_CHOICE);
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        // The button does not change its own look here. It changes when the event comes back
        // through OnTruckMulSelectClicked, so a tap and the default selection take the same path.
        architecture->SendEvent(TruckMulSelectClickedEvent{_index, _type, false});
    }
}

void TruckMainPanelMulChoiceContentItem::OnTruckMulSelectClicked(const TruckMulSelectClickedEvent& e) {
    Bind();
    // Every listening button compares the index with its own, so the newly chosen one lights up
    // and the former one goes dark without either knowing the other.
    const bool selected = e.SelectIndex == _index;
    if (selectedImage) selectedImage->SetActive(selected);
    if (unSelectedImage) unSelectedImage->SetActive(!selected);
}

void TruckMainPanelMulChoiceContentItem::OnEnable() {
    // Listening is tied to being enabled. InitShow switches a copy on after Init, so its index is
    // already set when the first selection event arrives.
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        mClickedHandle = architecture->RegisterEvent<TruckMulSelectClickedEvent>(
            this, &TruckMainPanelMulChoiceContentItem::OnTruckMulSelectClicked);
    }
}

void TruckMainPanelMulChoiceContentItem::OnDisable() { mClickedHandle.UnRegister(); }

void TruckMainPanelMulChoiceContentItem::OnDestroy() {
    mClickedHandle.UnRegister();
    mClick = {};
}

// --- Panel -----------------------------------------------------------------

void TruckMultiSelectOnePanel::RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonWidgetTypes();
        Engine::RegisterComponentType<TruckMultiSelectOnePanel>("TruckMultiSelectOnePanel",
                                                                [](TruckMultiSelectOnePanel&, Engine::PropertyReader&) {});
        Engine::RegisterComponentType<TruckMainPanelMulChoiceContentItem>(
            "TruckMainPanelMulChoiceContentItem", [](TruckMainPanelMulChoiceContentItem&, Engine::PropertyReader&) {});
    });
}

Tavol::Framework::IArchitecture* TruckMultiSelectOnePanel::GetArchitecture() {
    return Tavol::Framework::ArchitectureLocator::Get();
}

void TruckMultiSelectOnePanel::Bind() {
    if (mBound) return;
    mBound = true;
    Engine::GameObject& self = GetGameObject();
    Mask = self.Find("Mask");
    ctn_title = self.Find("ctn_title");
    text_title = UI::Find<Engine::Text>(self, "ctn_title/text_title");
    ctn_operation = self.Find("ctn_operation");
    Content = self.Find("ctn_operation/Content");
    content_up = self.Find("ctn_operation/Content/content_up");
    content_down = self.Find("ctn_operation/Content/content_down");
    truckMainPanelMulChoiceContentItemTemp = self.Find("ctn_operation/Content/ItemTemp");
    // The template item stays hidden and serves only as the source of the copies made in InitShow.
    if (truckMainPanelMulChoiceContentItemTemp) truckMainPanelMulChoiceContentItemTemp->SetActive(false);
    ctn_slider = self.Find("ctn_operation/ctn_slider");
    slider = UI::Find<Engine::Slider>(self, "ctn_operation/ctn_slider/slider");
    mConfirmClick = UI::BindButton(self, "ctn_operation/btn_confirm", [this] { OnMulChoiceClick(); }, "TruckMultiSelectOnePanel");
    mResetClick = UI::BindButton(self, "ctn_operation/btn_resetView", [this] { OnClickResetView(); },
                                 "TruckMultiSelectOnePanel");
}

void TruckMultiSelectOnePanel::OnInit(const Tavol::Framework::UIDataPtr&) {
    Bind();
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        mClickedHandle =
            architecture->RegisterEvent<TruckMulSelectClickedEvent>(this, &TruckMultiSelectOnePanel::OnMulItemChoiceClick);
    }
    if (slider) mSliderChange = slider->onValueChanged.Add([this](float v) { OnSliderValueChanged(v); });
}

// Gives 0 both without data and when the lookup fails, so callers need no check of their own.
int TruckMultiSelectOnePanel::StepType() const {
    int type = 0;
    if (_data) TruckGuard("TruckMultiSelectOnePanel.StepType", [&] { type = TruckFunc::Instance()->GetBuildTypeByBuildId(_data->stepIndex); });
    return type;
}

void TruckMultiSelectOnePanel::OnOpen(const Tavol::Framework::UIDataPtr& uiData) {
    Bind();
    _data = std::dynamic_pointer_cast<const TruckMultiSelectOnePanelData>(uiData);
    // Has to come before the three calls below, which use _data without testing it.
    if (!_data) {
        LogUtils::LogError("TruckMultiSelectOnePanel: opened without its step; it closes");
        CloseSelf(false);
        return;
    }
    InitAnim();
    InitShow();
    CheckCanMoveCamera();
}

void TruckMultiSelectOnePanel::InitAnim() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    // Truck 1 is the fallback when there is no architecture to ask; InitShow does the same, so
    // title and options belong to the same truck.
    const int truckId = architecture ? architecture->SendQuery(GetCurTruckIndexQuery{}) : 1;
    CurTruckStoryFontAsset = UI::UsesVehicleFont() ? TruckFunc::Instance()->GetTruckStoryFont(truckId) : nullptr;
    UI::UseVehicleFont(text_title, CurTruckStoryFontAsset);
    if (text_title) text_title->SetText(TruckFunc::Instance()->GetTruckRelatedText(truckId, _data->titleKey));
    if (Engine::RectTransform* title = RectOf(ctn_title)) {
        // The title is put above the view first and then slides down to -40 in half a second. The
        // operation area gets no slide and is set straight to its resting place.
        title->SetAnchoredPosition({0.0f, 500.0f});
        Engine::Tweens::AnchorPos(*title, {0.0f, -40.0f}, 0.5f);
    }
    if (Engine::RectTransform* operation = RectOf(ctn_operation)) operation->SetAnchoredPosition({0.0f, 0.0f});
}

void TruckMultiSelectOnePanel::ArrangeContentItemLayerOut(int totalCount, int curIndex, Engine::GameObject& child) {
    Engine::GameObject* row = curIndex < TruckChoiceUpperRowCount(totalCount) ? content_up : content_down;
    if (row) child.SetParent(row, false);
}

void TruckMultiSelectOnePanel::InitShow() {
    // -1 means nothing chosen. It must be reset before the default selection of index 0 at the
    // end, which OnMulItemChoiceClick would otherwise drop as a repeat if 0 was the last choice.
    _choiceIndex = -1;
    if (ctn_slider) ctn_slider->SetActive(false);
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    const int truckId = architecture ? architecture->SendQuery(GetCurTruckIndexQuery{}) : 1;
    const int type = StepType();
    _modelposID.clear();
    // If a lookup fails in here, the id list stays empty and the panel goes on with no buttons.
    TruckGuard("TruckMultiSelectOnePanel.InitShow", [&] {
        TruckFunc* func = TruckFunc::Instance();
        switch (static_cast<TruckStepType>(type)) {
            case TruckStepType::ModelInstallationMultiple: _modelposID = func->GetRelateModelByBuildId(_data->stepIndex); break;
            case TruckStepType::ChangeColor:
            case TruckStepType::GlassChangeColor:
            case TruckStepType::ApplyDecals:
            case TruckStepType::GlassApplyDecals:
            case TruckStepType::ChangeMetalMaterialProperties:
                _modelposID = func->GetTruckStepConfigData(truckId, _data->stepIndex).choice;
                break;
            // A height step has no ids, so no buttons are made below. The default selection is
            // still sent and sets _choiceIndex to 0, without which OnMulChoiceClick would refuse
            // to confirm.
            case TruckStepType::ChangeHeight:
                if (Content) Content->SetActive(false);
                if (ctn_slider) ctn_slider->SetActive(true);
                break;
            default: LogUtils::LogError("TruckMultiSelectOnePanel: step " + std::to_string(_data->stepIndex) + " has no options");
        }
    });
    const int count = static_cast<int>(_modelposID.size());
    mItems.clear();
    if (truckMainPanelMulChoiceContentItemTemp) {
        for (int i = 0; i < count; ++i) {
            Engine::GameObject* copy = Engine::Instantiate(*truckMainPanelMulChoiceContentItemTemp, Content, false);
            if (!copy) continue;
            copy->SetName("option_" + std::to_string(i));
            // The copy is made under Content and moved to its row here. Scale and depth are set
            // after the move, so that they apply to its final parent.
            ArrangeContentItemLayerOut(count, i, *copy);
            copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
            glm::vec3 local = copy->GetTransform().LocalPosition();
            copy->GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
            auto* item = copy->GetComponent<TruckMainPanelMulChoiceContentItem>();
            if (!item) item = copy->AddComponent<TruckMainPanelMulChoiceContentItem>();
            item->Init(truckId, _modelposID, i, type);
            // Left until Init has run, as enabling the button is what makes it listen.
            copy->SetActive(true);
            mItems.push_back(item);
        }
    }
    if (architecture) architecture->SendEvent(OpenForceMultipleSelectionOnePanelEvent{mItems});
    const TruckChoiceRowLayout layout = TruckChoiceLayoutFor(count);
    // An unset spacing leaves the row as the template has it.
    auto setSpacing = [](Engine::GameObject* row, const std::optional<float>& spacing) {
        if (!row || !spacing) return;
        if (auto* group = row->GetComponent<Engine::HorizontalLayoutGroup>()) group->spacing = *spacing;
    };
    setSpacing(content_up, layout.upperSpacing);
    setSpacing(content_down, layout.lowerSpacing);
    if (content_down && !layout.lowerShown) content_down->SetActive(false);
    if (layout.scale != 1.0f) {
        for (auto* item : mItems) item->GetTransform().SetLocalScale(glm::vec3(layout.scale));
    }
    // Sent last, when the buttons exist and listen: the first one lights up, and the panel's own
    // handler sends the preview of option 0.
    if (architecture) architecture->SendEvent(TruckMulSelectClickedEvent{0, type, true});
    UI::PlayCommonSound(AudioRes::TRUCK_MUL_CHOICE);
}

void TruckMultiSelectOnePanel::CheckCanMoveCamera() {
    bool canMove = false;
    TruckGuard("TruckMultiSelectOnePanel.CheckCanMoveCamera",
               [&] { canMove = TruckFunc::Instance()->GetCanMoveCameraByBuildId(_data->stepIndex); });
    // The mask is on when the camera may not be moved. A failed lookup leaves canMove false, so it
    // also ends with the mask on.
    if (Mask) Mask->SetActive(!canMove);
}

void TruckMultiSelectOnePanel::OnMulItemChoiceClick(const TruckMulSelectClickedEvent& e) {
    if (!_data || mConfirmed) return;
    // A second tap on the chosen option stops here and does not restart the preview.
    if (e.SelectIndex == _choiceIndex) return;
    _choiceIndex = e.SelectIndex;
    float duration = 1.0f;
    if (e.IsDefaultSelect) {
        int camMoveType = 0;
        TruckGuard("TruckMultiSelectOnePanel.OnMulItemChoiceClick",
                   [&] { camMoveType = TruckFunc::Instance()->GetCameraMoveTypeByBuildId(_data->stepIndex); });
        // Only the default selection can be instant, and only with camera move type 1; a tap by
        // the player always asks for a one-second move.
        duration = camMoveType == 1 ? 0.0f : 1.0f;
    }
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        architecture->SendEvent(TruckChoicePreviewEvent{_data->stepIndex, _choiceIndex, duration, 0});
    }
}

void TruckMultiSelectOnePanel::OnSliderValueChanged(float value) {
    if (!_data || mConfirmed) return;
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        // The cast drops the fraction, so 2.9 is previewed as 2. Confirming casts the same way, so
        // the value saved is the one previewed.
        architecture->SendEvent(TruckChoicePreviewEvent{_data->stepIndex, 0, 1.0f, static_cast<int>(value)});
    }
}

void TruckMultiSelectOnePanel::OnMulChoiceClick() {
    if (!_data || _choiceIndex == -1 || mConfirmed) return;
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    // Set before the command goes out, so that further taps, selections and slider moves are
    // ignored while the panel slides away. With no architecture the method has already returned,
    // and the panel can still be used.
    mConfirmed = true;
    const int customValue = slider ? static_cast<int>(slider->Value()) : 0;
    architecture->SendCommand(CompleteCurTruckStepCommand(_data->stepIndex, _choiceIndex, customValue));
    // Taken here and given back at the end of finish, so the player cannot click during the slide.
    ChangeBlock(+1);
    if (Engine::RectTransform* title = RectOf(ctn_title)) Engine::Tweens::AnchorPos(*title, {0.0f, 500.0f}, 0.5f);
    if (Engine::RectTransform* operation = RectOf(ctn_operation)) Engine::Tweens::AnchorPos(*operation, {0.0f, -900.0f}, 0.5f);
    // The callback is copied and the panel held by handle, since finish runs later: if the panel
    // has gone by then, the callback and the release of the block still happen.
    std::function<void()> callback = _data->closeCallBack;
    Engine::Handle<TruckMultiSelectOnePanel> self(this);
    auto finish = [self, callback](const Tavol::Framework::TimerArgs&) {
        if (TruckMultiSelectOnePanel* panel = self.Get()) panel->CloseSelf(true);
        if (callback) callback();
        ChangeBlock(-1);
    };
    // The UI root owns the timer: the block is given back however the panel goes.
    Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance();
    Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance();
    if (root && timers) {
        timers->SetTimeout(finish, root, 500);
    } else {
        // With no root or timer to wait on, the panel closes at once, and the block count still
        // returns to where it was.
        finish({});
    }
}

void TruckMultiSelectOnePanel::OnClickResetView() {
    if (!_data) return;
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    TruckGuard("TruckMultiSelectOnePanel.OnClickResetView", [&] {
        const int truckId = architecture->SendQuery(GetCurTruckIndexQuery{});
        std::optional<TruckCameraData> pose = TruckFunc::Instance()->GetCameraDataByTruckIdAndStepId(truckId, _data->stepIndex);
        // A step without a stored camera pose has nothing to return to, so the tap does nothing;
        // the same goes when the query finds the view needs no reset.
        if (!pose) return;
        const TruckCameraData current = architecture->SendQuery(GetCurTruckSceneCameraSixDataQuery{});
        if (!architecture->SendQuery(CheckIsNeedResetCameraViewQuery(*pose, current))) return;
        const TruckCameraData target = *pose;
        // Steps of any type but 1 glide back in 0.4 s, with OutBack going slightly past the pose
        // before it settles. Type 1 jumps there in zero time behind a short darkening. The pose is
        // captured by value, so the lambda does not depend on this scope.
        if (TruckFunc::Instance()->GetCameraMoveTypeByBuildId(_data->stepIndex) != 1) {
            TruckHallHooks::CameraMove(target, 0.4f, Engine::Ease::OutBack, nullptr);
        } else {
            TruckHallHooks::Dark(0.2f, 0.01f, [target] { TruckHallHooks::CameraMove(target, 0.0f, Engine::Ease::InSine, nullptr); },
                                 nullptr, 0.01f);
        }
    });
}

void TruckMultiSelectOnePanel::OnClose() {
    // A closed panel must not answer selections or slider moves any more. The two button bindings
    // stay until OnBeforeDestroy.
    mClickedHandle.UnRegister();
    mSliderChange = {};
    UIPanel::OnClose();
}

void TruckMultiSelectOnePanel::OnBeforeDestroy() {
    // Repeats what OnClose released, so that the event and the slider are also let go when the
    // panel is destroyed without being closed first.
    mClickedHandle.UnRegister();
    mSliderChange = {};
    mConfirmClick = {};
    mResetClick = {};
    UIPanel::OnBeforeDestroy();
}

}  // namespace Tavol::Common
