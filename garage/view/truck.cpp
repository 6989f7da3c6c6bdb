/*
 * Shows one vehicle and puts its refit steps on it, either replayed at set-up without animation or
 * played when a step is completed or previewed. Step events pass through
 * CheckMoveCameraRefreshViewByParam, which settles the camera, and RefreshViewByParam to
 * ApplyStep, the switch over step types. Finishing goes through RefitCompleteAndBackCamera, which
 * takes the step from curRefitStepData, returns the camera and sends the end event. Camera, dark
 * screen, stories and input blocking belong to a replaceable host, and its camera, screen and
 * story defaults still pass on the callbacks, because later stages hang on them.
 */
#include "garage/view/truck.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/tweens.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "framework/timer.h"
#include "framework/timer_manager.h"
#include "framework/vibrate_kit.h"
#include "garage/data/truck_commands.h"
#include "garage/view/truck_effect_controller.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_guard.h"
#include "garage/view/truck_lift_controller.h"
#include "garage/view/truck_manager.h"
#include "garage/data/truck_queries.h"
#include "garage/view/truck_root.h"
#include "resources/audio/audio_kit.h"
#include "resources/resource_paths.h"
#include "ui/ui_root.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

// Seconds to a one-shot timer's milliseconds: nearest, ties to even.
int ToMs(double seconds) { return static_cast<int>(std::nearbyint(seconds * 1000.0)); }

// For entries a step cannot do without: an index of -1, or of 3 in a list of 3, throws and names
// the column instead of reading outside the vector. The returned reference is good only as long as
// the list lives.
const std::string& At(const std::vector<std::string>& list, int index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw TruckConfigError(std::string(what) + " has no entry at " + std::to_string(index));
    return list[static_cast<size_t>(index)];
}

// For optional columns, where a missing entry means there is nothing to do.
bool HasEntry(const std::vector<std::string>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// A local static is created on first use, so the slot does not depend on the order in which static
// objects of different files are set up.
std::shared_ptr<TruckViewHost>& HostSlot() {
    static std::shared_ptr<TruckViewHost> host;
    return host;
}

// Throws when the tables are missing, so callers use the result without a null check.
TruckFunc& Func() {
    TruckFunc* func = TruckFunc::Instance();
    if (!func) throw TruckConfigError("the vehicle tables are not loaded");
    return *func;
}

const Engine::Color kWhiteEffect{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// --- The default garage side --------------------------------------------------

void TruckViewHost::SetDefaultView(float seconds, Engine::Ease, std::function<void()> onEnd) {
    // Once the manager has taken onEnd, the early return keeps it from being run a second time
    // below.
    if (TruckManager* manager = TruckManager::Instance()) {
        manager->SetDefaultView(seconds, std::move(onEnd));
        return;
    }
    if (onEnd) onEnd();
}

// Makes no move but still runs onEnd, since a step without a choice is applied from that callback;
// dropping it would leave the step off the vehicle.
void TruckViewHost::TruckCameraMove(const TruckCameraData&, float, Engine::Ease, std::function<void()> onEnd) {
    if (onEnd) onEnd();
}

bool TruckViewHost::ScreenDark(float, float, std::function<void()> darkCallback, std::function<void()> endCallback,
                               float) {
    // The dark callback goes first because it carries the change to be made behind the dark
    // screen; the end callback may count on that change being done.
    if (darkCallback) darkCallback();
    if (endCallback) endCallback();
    return true;
}

void TruckViewHost::OpenStory(int truckId, const std::string& storyId, std::function<void()> onClose) {
    LogUtils::LogWarning("Truck: no dialogue panel for story " + storyId + " of vehicle " + std::to_string(truckId) +
                         "; carrying on");
    // The refit's end event can be waiting in onClose, so it has to run even though no panel was
    // shown.
    if (onClose) onClose();
}

void TruckViewHost::ChangeBlockClickCount(int delta) {
    if (Tavol::Framework::UIRoot* root = Tavol::Framework::UIRoot::Instance()) root->ChangeBlockClickCount(delta, 4);
}

// Passing null empties the slot, and Host then answers with the default host again.
void Truck::SetHost(std::shared_ptr<TruckViewHost> host) { HostSlot() = std::move(host); }

// The reference is to the host installed at this moment, and SetHost may release it. Delayed
// callbacks should call Host again instead of keeping the reference.
TruckViewHost& Truck::Host() {
    static TruckViewHost fallback;
    return HostSlot() ? *HostSlot() : fallback;
}

// --- Shader ids --------------------------------------------------------------

const int Truck::_Dissolve_Int = Engine::Material::PropertyToId("_Disso_Int");
// The quoted string selects the shader property, and it differs from the field's name in places,
// as here. Renaming a field changes nothing on screen; changing a string addresses another
// property.
const int Truck::_No_Dissolve_Int = Engine::Material::PropertyToId("_No_Disso_Int");
const int Truck::Color1 = Engine::Material::PropertyToId("_Color1");
const int Truck::Color2 = Engine::Material::PropertyToId("_Color2");
const int Truck::MainTex1 = Engine::Material::PropertyToId("_MainTex1");
const int Truck::MainTex2 = Engine::Material::PropertyToId("_MainTex2");
const int Truck::_MainTex1_Int = Engine::Material::PropertyToId("_MainTex1_Int");
const int Truck::_MainTex2_Int = Engine::Material::PropertyToId("_MainTex2_Int");
const int Truck::_CoatMask = Engine::Material::PropertyToId("_CoatMask");
const int Truck::MainTex1MetTex = Engine::Material::PropertyToId("_MainTex1_MetTex");
const int Truck::MainTex2MetTex = Engine::Material::PropertyToId("_MainTex2_MetTex");
const int Truck::MainTex1MetInt = Engine::Material::PropertyToId("_MainTex1_Met_Int");
const int Truck::MainTex2MetInt = Engine::Material::PropertyToId("_MainTex2_Met_Int");
const int Truck::SmoothSideAInt = Engine::Material::PropertyToId("_SmoothSideA_Int");
const int Truck::SmoothSideBInt = Engine::Material::PropertyToId("_SmoothSideB_Int");
const int Truck::AlphaSwitchAIlOrCuthalf = Engine::Material::PropertyToId("_AlphaSwitch_AllOrCuthalf");

// --- Life ----------------------------------------------------------------------

Truck::Truck() = default;
// Defaulted here, where TruckEffectController is a complete type, as destroying the member that
// owns one can require.
Truck::~Truck() = default;

Tavol::Framework::IArchitecture* Truck::GetArchitecture() const { return Tavol::Framework::ArchitectureLocator::Get(); }

void Truck::Awake() {
    // Done before the architecture check, so the authored bindings are made even when step events
    // cannot be followed. Clearing the function releases what it captured and keeps it to one run.
    if (bindAuthored) {
        bindAuthored(*this);
        bindAuthored = nullptr;
    }
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) {
        LogUtils::LogWarning("Truck: no architecture; step events are not followed");
        return;
    }
    // Both handlers capture this, so their handles are kept for OnDestroy to unregister; an event
    // sent later must not reach a destroyed vehicle.
    mStepCompleteHandle = architecture->RegisterEvent<TruckStepCompleteEvent>(
        TruckGuarded<TruckStepCompleteEvent>("Truck.OnTruckStepComplete",
                                             [this](const TruckStepCompleteEvent& e) { OnTruckStepComplete(e); }));
    mPreviewHandle = architecture->RegisterEvent<TruckChoicePreviewEvent>(
        TruckGuarded<TruckChoicePreviewEvent>("Truck.OnTruckChoicePreview",
                                              [this](const TruckChoicePreviewEvent& e) { OnTruckChoicePreview(e); }));
}

void Truck::OnDestroy() {
    mStepCompleteHandle.UnRegister();
    mPreviewHandle.UnRegister();
}

// Returns SetTimeout's result, or 0 when the callback has already run. With a delay of zero or
// less, or without a TimerManager, the callback runs before AddTimer returns and outside
// TruckGuard, so callers must have their state in place first and an exception reaches them
// directly.
int Truck::AddTimer(int delayMs, std::function<void()> callback) {
    if (delayMs <= 0) {
        callback();
        return 0;
    }
    Tavol::Framework::TimerManager* timers = Tavol::Framework::TimerManager::Instance();
    if (!timers) {
        callback();
        return 0;
    }
    return timers->SetTimeout(
        [callback = std::move(callback)](const Tavol::Framework::TimerArgs&) {
            TruckGuard("Truck timer", [&] { callback(); });
        },
        &GetGameObject(), delayMs);
}

// Works by differences: each 1 has to be matched by a later -1, or the click block stays on.
void Truck::Block(int delta) { Host().ChangeBlockClickCount(delta); }

// An empty result means there is no such clip, which callers must tell apart from a clip of length
// 0.
std::optional<float> Truck::ClipLength(const std::string& name) const {
    for (const auto& [clip, length] : mAllAniClipToDurationMap)
        if (clip == name) return length;
    return std::nullopt;
}

// The port takes precedence: when the vehicle has one, the engine animator is not tried, even if
// the port lacks the state. Having no animator at all ends in the same error log as an unknown
// state.
void Truck::PlayState(const std::string& state) {
    if (TruckAnimatorPort* animator = mAnimator.Get()) {
        if (animator->PlayState(state)) return;
    } else if (Engine::Animator* engineAnimator = mEngineAnimator.Get()) {
        if (engineAnimator->HasState(state) && engineAnimator->Play(state, -1, 0.0f)) return;
    }
    LogUtils::LogError("Truck: the vehicle has no animator state " + state);
}

TruckLiftController* Truck::LiftController() const { return GetGameObject().GetComponent<TruckLiftController>(); }

// --- Set-up --------------------------------------------------------------------

void Truck::InitTruck(int truckId) {
    // The order matters. The animators and clip lengths must be known before CheckTruckEnter plays
    // the enter state and asks for its length, and the bought steps are put on before the vehicle
    // drives in. The effect controller comes last, which is why RefitCompleteAndBackCamera tests
    // for it before use.
    mCurTruckId = truckId;
    if (const TruckRegionConfigData* row = Func().GetTruckRegionDataFromExcel(truckId)) mTruckRegionConfigData = *row;
    else LogUtils::LogError("Truck.InitTruck: no region row for vehicle " + std::to_string(truckId));
    RecordAllAnimationState();
    RefreshTruckCurView();
    CheckTruckEnter();
    BindLightAnchor();
    mTruckEffectController = std::make_unique<TruckEffectController>(*this);
}

// Collects clip lengths from the same source PlayState prefers, the port first. The first clip of
// a name wins: of two clips named enter lasting 2 and 3 seconds, the 2 is kept. The map is cleared
// first so that lengths of an earlier set-up do not survive.
void Truck::RecordAllAnimationState() {
    mAnimator = Engine::Handle<TruckAnimatorPort>(GetGameObject().GetComponent<TruckAnimatorPort>());
    mEngineAnimator = Engine::Handle<Engine::Animator>(GetGameObject().GetComponent<Engine::Animator>());
    mAllAniClipToDurationMap.clear();
    if (TruckAnimatorPort* port = mAnimator.Get()) {
        for (const auto& [name, length] : port->ClipLengths())
            if (!ClipLength(name)) mAllAniClipToDurationMap.emplace_back(name, length);
    } else if (Engine::Animator* animator = mEngineAnimator.Get()) {
        if (animator->runtimeAnimatorController)
            for (const auto& clip : animator->runtimeAnimatorController->animationClips)
                if (clip && !ClipLength(clip->name)) mAllAniClipToDurationMap.emplace_back(clip->name, clip->length);
    }
}

// Replays the stored steps in ascending step id, the map's own order, so a later step is applied
// over an earlier one. Animation and preview are both off, which keeps the replay from playing
// step sounds or registering as a preview.
void Truck::RefreshTruckCurView() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture) return;
    std::optional<TruckPerVehicleData> record = architecture->SendQuery(TruckDataQueryGetTruckUserData(mCurTruckId));
    if (!record) return;
    for (const auto& [stepId, step] : record->truckPerStepDatasDic) {
        // Copies under ordinary names, because a lambda can capture structured bindings only from
        // C++20 on.
        const int id = stepId;
        const TruckPerStepData data = step;
        TruckGuard("Truck.RefreshTruckCurView", [&] { RefreshViewByParam(id, data.selectIndex, false, false, data.customValue); });
    }
}

void Truck::CheckTruckEnter() {
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    if (!architecture || !architecture->SendQuery(TruckDataQueryNeedEnterTruck(mCurTruckId))) return;
    // Fixed now, as mCurTruckId may name another vehicle when the callback runs.
    const int truckId = mCurTruckId;
    // The need-enter flag is cleared from the callback, not here, so an entrance cut short leaves
    // the flag set and is still due next time.
    OnlyTruckEnter([this, truckId] {
        if (Tavol::Framework::IArchitecture* a = GetArchitecture()) a->SendCommand(ClearTruckNeedEnterCommand(truckId));
        OnlyShowStory(nullptr);
    });
}

// Looks only at direct children and takes the first one named ctn_light. Without it the renderers
// keep the anchor they have; with it, inactive renderers are meant to be covered too, hence the
// true passed to the search.
void Truck::BindLightAnchor() {
    Engine::GameObject* anchor = nullptr;
    for (size_t i = 0; i < GetGameObject().ChildCount(); ++i)
        if (GetGameObject().Child(i)->Name() == "ctn_light") {
            anchor = GetGameObject().Child(i);
            break;
        }
    if (!anchor) return;
    // The renderers light themselves from the frame's light; the anchor only
    // tells where the vehicle's light probes sit, kept for the renderer.
    for (Engine::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(true))
        renderer->lightProbeAnchor = Engine::Handle<Engine::GameObject>(anchor);
}

// Starts the camera move and the enter state together, then uses the clip's length to time the
// end. The length is checked before the looping sound and the click block begin, because only the
// timer's callback ends those two; without the clip, callBack is not run.
void Truck::OnlyTruckEnter(std::function<void()> callBack) {
    TruckViewHost& host = Host();
    host.SetWaitTruckView();
    host.RefreshDefaultCameraArea(mCurTruckId);
    host.SetDefaultView(2.0f, Engine::Ease::InSine, nullptr);
    PlayState("enter");
    const std::optional<float> length = ClipLength("enter");
    if (!length) {
        LogUtils::LogError("Truck.OnlyTruckEnter: the vehicle has no clip enter");
        return;
    }
    Tavol::Framework::Audio::AudioPlayer* idle = nullptr;
    if (Func().IsTruckNeedEnterEnginSound(mCurTruckId))
        idle = Tavol::Framework::Audio::AudioKit::PlaySound(AudioRes::TRUCK_ENGINE_IDLE, "common.ab", true);
    // Blocked before the timer is set: a clip of 1.25 seconds waits 1250 ms, but a clip of length
    // 0 runs the callback inside AddTimer, and its Block(-1) must come after this.
    Block(1);
    AddTimer(ToMs(*length), [this, idle, callBack = std::move(callBack)] {
        if (idle) idle->Stop();
        Tavol::Framework::Audio::AudioKit::PlaySound(AudioRes::TRUCK_ENGINE_IDLE_END, "common.ab", false);
        // Runs while clicks are still blocked, so whatever it opens, such as the story, is
        // requested before the player can click again.
        if (callBack) callBack();
        Block(-1);
    });
}

// With an empty storyId nothing opens and callBack is not run, so a caller must not hang required
// work on it.
void Truck::OnlyShowStory(std::function<void()> callBack) {
    if (mTruckRegionConfigData.storyId.empty()) return;
    Host().OpenStory(mCurTruckId, mTruckRegionConfigData.storyId, std::move(callBack));
}

// Colours both the port and the particle system when an object carries both, unlike
// ShapeParticleBurst, which stops at the port.
void SetParticleStartColor(Engine::GameObject& object, const Engine::Color& color) {
    if (TruckParticlePort* port = object.GetComponent<TruckParticlePort>()) port->SetStartColor(color);
    if (Engine::ParticleSystem* particles = object.GetComponent<Engine::ParticleSystem>()) particles->main.startColor = color;
}

// Makes the object emit its burst from the given mesh. False means it has neither a port nor a
// particle system, so nothing was changed.
bool ShapeParticleBurst(Engine::GameObject& object, std::shared_ptr<const Engine::Mesh> mesh, const glm::vec3& rotation,
                        const glm::vec3& position, const glm::vec3& scale, int count) {
    if (TruckParticlePort* port = object.GetComponent<TruckParticlePort>()) {
        port->SetMeshShape(std::move(mesh), rotation, position, scale);
        port->SetBurstCount(count);
        return true;
    }
    if (Engine::ParticleSystem* particles = object.GetComponent<Engine::ParticleSystem>()) {
        particles->shape.enabled = true;
        particles->shape.shapeType = Engine::ParticleShapeType::Mesh;
        particles->shape.mesh = std::move(mesh);
        particles->shape.rotation = rotation;
        particles->shape.position = position;
        particles->shape.scale = scale;
        // The position is the mesh's place in the garage.
        particles->shape.worldSpace = true;
        // Only the count is replaced. The burst's time is read back first, so one set for 0.2
        // seconds still fires at 0.2 with the new count.
        particles->emission.SetBurst(0, Engine::ParticleBurst{particles->emission.GetBurst(0).time, count});
        return true;
    }
    return false;
}

// --- Completion flow -------------------------------------------------------------

void Truck::OnTruckStepComplete(const TruckStepCompleteEvent& e) {
    // Stored before anything is applied, because RefitCompleteAndBackCamera reads the finished
    // step from here and, for a step without a wait, is reached within this same call.
    curRefitStepData = {e.stepIndex, e.selectIndex};
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    const int camMoveType = Func().GetTruckStepConfigData(mCurTruckId, e.stepIndex).camMoveType;
    const bool isChoice = architecture && architecture->SendQuery(TruckDataQueryIsStepHasMultipleChoice(e.stepIndex));
    // With camMoveType other than 1, a plain step moves the camera for 1 second and a choice step
    // that is still at its pose is applied with a move of 0 seconds. A choice step seen from
    // elsewhere, and any step with camMoveType 1, falls through to the dark screen below.
    if (camMoveType != 1) {
        if (!isChoice) {
            CheckMoveCameraRefreshViewByParam(e.stepIndex, e.selectIndex, false, true, true, 1.0f, e.customValue);
            return;
        }
        const std::optional<TruckCameraData> pose = Func().GetCameraDataByTruckIdAndStepId(mCurTruckId, e.stepIndex);
        if (!pose) {
            // A choice step without a pose: the step is paid for, so it is
            // shown where the camera stands and finishes as any other.
            LogUtils::LogWarning("Truck: choice step " + std::to_string(e.stepIndex) +
                                 " has no camera pose; applied without a camera move");
            CheckMoveCameraRefreshViewByParam(e.stepIndex, e.selectIndex, false, true, false, 0.0f, e.customValue);
            return;
        }
        const TruckCameraData present = Host().CurrentCameraPose();
        const bool movedAway = architecture && architecture->SendQuery(CheckIsNeedResetCameraViewQuery(*pose, present));
        if (!movedAway) {
            CheckMoveCameraRefreshViewByParam(e.stepIndex, e.selectIndex, false, true, true, 0.0f, e.customValue);
            return;
        }
    }
    // Copied out of the event, as e is a reference that may no longer be valid when the dark
    // callback runs.
    const int step = e.stepIndex, option = e.selectIndex, custom = e.customValue;
    Host().ScreenDark(
        0.2f, 0.01f,
        [this, step, option, custom] {
            TruckGuard("Truck.ScreenDark", [&] { CheckMoveCameraRefreshViewByParam(step, option, false, true, true, 0.0f, custom); });
        },
        nullptr, 0.01f);
}

void Truck::OnTruckChoicePreview(const TruckChoicePreviewEvent& e) {
    // The camera moves only when no preview is recorded, marked by a first of -1. With {7, 0}
    // recorded, trying option 2 changes the vehicle and leaves the camera where it is. The test is
    // evaluated before the call, so CancelStepPreView inside it cannot affect the answer.
    CheckMoveCameraRefreshViewByParam(e.stepIndex, e.selectIndex, true, false, mCurPreViewStepData.first == -1,
                                      e.CameraMoveDuration, e.customValue);
}

// Takes back the running preview, then applies the step with or without a camera move. During a
// move, a step with several choices changes at once, while a plain step waits until the camera has
// arrived. Without a pose, or when no move is wanted, the change is immediate.
void Truck::CheckMoveCameraRefreshViewByParam(int stepIndex, int selectIndex, bool isPreView, bool needAni,
                                              bool needMoveCamera, float cameraMoveDuration, int customValue) {
    HideReplacedModel(stepIndex, selectIndex);
    // Must come before RefreshViewByParam, which records the new preview; the other way round, the
    // new preview would be the one cancelled.
    CancelStepPreView();
    const std::optional<TruckCameraData> pose = Func().GetCameraDataByTruckIdAndStepId(mCurTruckId, stepIndex);
    Tavol::Framework::IArchitecture* architecture = GetArchitecture();
    const bool isMultiChoice = architecture && architecture->SendQuery(TruckDataQueryIsStepHasMultipleChoice(stepIndex));
    if (pose && needMoveCamera) {
        if (isMultiChoice) {
            Host().TruckCameraMove(*pose, cameraMoveDuration, Engine::Ease::InSine, nullptr);
            RefreshViewByParam(stepIndex, selectIndex, needAni, isPreView, customValue);
        } else {
            // The vehicle may be destroyed while the camera travels, so the callback tests this
            // handle before it touches any member.
            Engine::Handle<Engine::Object> self(this);
            Host().TruckCameraMove(*pose, cameraMoveDuration, Engine::Ease::InSine,
                                   [this, self, stepIndex, selectIndex, needAni, isPreView, customValue] {
                                       if (!self.IsAlive()) return;
                                       TruckGuard("Truck.TruckCameraMove", [&] {
                                           RefreshViewByParam(stepIndex, selectIndex, needAni, isPreView, customValue);
                                       });
                                   });
        }
        return;
    }
    RefreshViewByParam(stepIndex, selectIndex, needAni, isPreView, customValue);
}

// --- Dispatcher ------------------------------------------------------------------

void Truck::RefreshViewByParam(int stepId, int selectIndex, bool needAni, bool isPreView, int customValue) {
    // Recorded before the change is made, so a preview that throws partway is still known as the
    // current one.
    if (isPreView) mCurPreViewStepData = {stepId, selectIndex};
    ApplyStep(stepId, selectIndex, needAni, isPreView, customValue);
}

// Turns one table row into changes on the vehicle. With needAni false, as in the set-up replay and
// in previews, the result is shown without the step's sound or the finishing stage. Types with
// several options use selectIndex to pick an entry; the others work on the whole relateModel list.
void Truck::ApplyStep(int stepId, int selectIndex, bool needAni, bool isPreView, int customValue) {
    TruckFunc& func = Func();
    const TruckStepConfigData row = func.GetTruckStepConfigData(mCurTruckId, stepId);
    const TruckDissolveParam dissolve = func.GetStepDissolveParam(mCurTruckId, stepId);
    // Covers sounds that belong to the start of a step; RefitCompleteAndBackCamera makes the
    // matching call for the finish.
    CheckPlayAniFinishSoundAndVibrate(stepId, needAni, true);
    const std::string effectName = needAni ? dissolve.name : std::string();
    const float start = dissolve.start, end = dissolve.end;

    switch (static_cast<TruckStepType>(row.type)) {
        case TruckStepType::ModelInstallationMultiple: {
            // The model entry is required, so a bad index throws here, while the operate column
            // may be shorter and is skipped when it has no entry.
            InstallOrRemoveModel(At(row.relateModel, selectIndex, "relateModel"), true, needAni, nullptr, true, false);
            if (HasEntry(row.operate, selectIndex)) ChangeModelShowStateById(row.operate[selectIndex], false);
            if (isPreView) TruckShake();
            break;
        }
        case TruckStepType::ModelInstallationImmediately: {
            // The row is captured by value because the action can run 500 ms later, when this
            // call's locals are gone.
            auto action = [this, row, needAni] {
                InstallOrRemoveModel(row.relateModel, true, needAni, nullptr, true, false);
                ChangeModelShowStateByIds(row.operate, false);
            };
            if (needAni && row.needDark) {
                Host().ScreenDark(0.5f, 0.01f, nullptr, nullptr, 0.01f);
                // The swap hangs on the vehicle's own timer and not on ScreenDark's callbacks,
                // which are null here. Its 500 corresponds to the 0.5 passed above, so change the
                // two together.
                AddTimer(500, action);
            } else {
                action();
            }
            break;
        }
        case TruckStepType::ModelDemolition: {
            // Hiding is left to the callback, so that an animated removal still has visible parts
            // to work on.
            const std::vector<std::string> parts = row.relateModel;
            InstallOrRemoveModel(parts, false, needAni, [this, parts] { ChangeModelShowStateByIds(parts, false); }, true,
                                 row.needDark);
            break;
        }
        case TruckStepType::ChangeOldToNew: {
            PlayPaintingOrPolishingEffect(effectName, kWhiteEffect);
            const std::vector<std::string> parts = row.relateModel;
            ChangeItemMaterialDisso(
                parts, start, end, !needAni, "", nullptr,
                [this, parts, needAni] {
                    // A replay at set-up skips this, as no step has just been completed and the
                    // camera must not be sent back. The new layer is copied to the base either
                    // way.
                    if (needAni) RefitCompleteAndBackCamera();
                    CopyNewLayerToBase(parts);
                },
                false, true);
            break;
        }
        case TruckStepType::ChangeColor:
        case TruckStepType::GlassChangeColor: {
            const std::string& colorId = At(row.choice, selectIndex, "choice");
            // Body and glass share this branch, and the last argument tells them apart. The decal
            // branch below does the same.
            SetModelColor(row.relateModel, func.GetTruckColorByTruckIdAndColorId(mCurTruckId, colorId), start, end,
                          needAni, row.type == static_cast<int>(TruckStepType::GlassChangeColor));
            PlayPaintingOrPolishingEffect(effectName, func.GetTruckColorEffectColorByTruckIdAndColorId(mCurTruckId, colorId));
            break;
        }
        case TruckStepType::ApplyDecals:
        case TruckStepType::GlassApplyDecals: {
            const std::string& themeId = At(row.choice, selectIndex, "choice");
            PlayPaintingOrPolishingEffect(effectName, func.GetThemColorByTruckIdAndThemeId(mCurTruckId, themeId));
            ModelAddDecalTexture(row.relateModel, themeId, start, end, needAni,
                                 row.type == static_cast<int>(TruckStepType::GlassApplyDecals));
            break;
        }
        case TruckStepType::ChangeMetalMaterialProperties: {
            LogUtils::Log("金属度选择下标 " + std::to_string(selectIndex));
            // The pairs come from the vehicle's region row, not from the step's own row. Index and
            // pair length are both checked, because the reads of [0] and [1] below are not.
            const auto& metallic = mTruckRegionConfigData.metallic;
            if (selectIndex < 0 || static_cast<size_t>(selectIndex) >= metallic.size() ||
                metallic[static_cast<size_t>(selectIndex)].size() < 2)
                throw TruckConfigError("metallic has no pair at " + std::to_string(selectIndex));
            // The table holds whole thousandths: a pair of 850 and 400 gives 0.85 metallic and 0.4
            // smoothness.
            const float met = metallic[static_cast<size_t>(selectIndex)][0] / 1000.0f;
            const float smooth = metallic[static_cast<size_t>(selectIndex)][1] / 1000.0f;
            ChangeModelMetallic(row.relateModel, met, smooth, start, end, needAni, isPreView);
            PlayPaintingOrPolishingEffect(effectName, kWhiteEffect);
            break;
        }
        case TruckStepType::Finished: {
            // A stored finished step is replayed at set-up without animation, and the delivery
            // must not play again then.
            if (!needAni) break;
            Host().ShowDeliverCameraMove(ani_deliverCameraAni, stepId);
            PlayState("deliverAni");
            break;
        }
        case TruckStepType::Replace: {
            // Removal and installation are chained: the new parts are requested from the removal's
            // callback. The list is copied because that callback may outlive this call.
            const std::vector<std::string> installs = row.operate;
            InstallOrRemoveModel(
                row.relateModel, false, needAni,
                [this, installs, needAni] { InstallOrRemoveModel(installs, true, needAni, nullptr, true, false); }, false,
                false);
            break;
        }
        case TruckStepType::ChangeHeight: {
            if (TruckLiftController* lift = LiftController()) {
                // The custom value is in thousandths, so 1500 sets a height of 1.5. It is stored
                // before RefreshHeight is called to apply it.
                lift->mHeightValue = static_cast<float>(customValue) / 1000.0f;
                lift->RefreshHeight();
            } else {
                LogUtils::LogError("Truck: vehicle " + std::to_string(mCurTruckId) + " has no lift for step " +
                                   std::to_string(stepId));
            }
            // Runs even when the vehicle has no lift, so a completed step still finishes and its
            // end event can go out.
            if (needAni) RefitCompleteAndBackCamera();
            break;
        }
        default:
            break;
    }
}

// Closes the step held in curRefitStepData: finish sound, install effect, camera return, then the
// story if there is one, then the end event. With no step pending, marked by -1, it only returns
// the camera, so calling it again after a step is closed sends no second event.
void Truck::RefitCompleteAndBackCamera() {
    const auto [step, option] = curRefitStepData;
    if (step == -1) {
        Host().SetDefaultView(2.0f, Engine::Ease::InSine, nullptr);
        return;
    }
    const TruckStepConfigData row = Func().GetTruckStepConfigData(mCurTruckId, step);
    CheckPlayAniFinishSoundAndVibrate(step, true, false);
    if (row.type == static_cast<int>(TruckStepType::ModelInstallationMultiple) ||
        row.type == static_cast<int>(TruckStepType::ModelInstallationImmediately)) {
        if (mTruckEffectController) mTruckEffectController->ShowInstallEffect(GetInstallStepAllRelateModelMeshFilter(step));
    }
    const std::string storyId = row.StoryID;
    if (!storyId.empty()) Host().CheckStoryBindGuide(storyId);
    const int truckId = mCurTruckId, stepIndex = step, selectIndex = option;
    Engine::Handle<Engine::Object> self(this);
    // Works from copied values and looks up the host and the architecture anew, so the end event
    // does not depend on the vehicle still existing when the camera arrives.
    Host().SetDefaultView(2.0f, Engine::Ease::InSine, [self, truckId, stepIndex, selectIndex, storyId] {
        auto sendEnd = [truckId, stepIndex, selectIndex] {
            if (Tavol::Framework::IArchitecture* a = Tavol::Framework::ArchitectureLocator::Get())
                a->SendEvent(TruckRefitAniEffectEndEvent{truckId, stepIndex, selectIndex});
        };
        // With a story, the end event waits for the story's close callback, so listeners do not
        // carry on underneath the dialogue.
        if (storyId.empty()) sendEnd();
        else Host().OpenStory(truckId, storyId, sendEnd);
    });
    curRefitStepData = {-1, -1};
}

// Called twice for an animated step, with isStartOrFinish true at the start and false at the
// finish, and sounds on one of them. Types 3 to 7 and 11 sound at the start, the rest at the
// finish: type 5 plays on the first call and is silent on the second, type 2 the reverse.
// Vibration comes only with a finish sound.
void Truck::CheckPlayAniFinishSoundAndVibrate(int stepIndex, bool needAni, bool isStartOrFinish) {
    if (!needAni) return;
    const TruckStepConfigData& row = Func().GetTruckStepConfigData(mCurTruckId, stepIndex);
    // A name of 0 counts as no sound, and a step without a sound does not vibrate either, whatever
    // its vibration column says.
    if (row.audioName.empty() || row.audioName == "0") return;
    const int type = row.type;
    const bool soundsAtStart = (type >= 3 && type <= 7) || type == 11;
    if (soundsAtStart) {
        if (isStartOrFinish) PlaySound(row.audioName);
        return;
    }
    if (isStartOrFinish) return;
    PlaySound(row.audioName);
    if (row.vibration != 0) Tavol::Framework::Kits::VibrateKit::StrongBoom();
}

void Truck::PlaySound(const std::string& audioName) {
    if (audioName.empty()) return;
    const auto [path, bundle] = Func().GetTruckSoundPathAnAbName(audioName, mCurTruckId);
    if (path.empty()) return;
    Tavol::Framework::Audio::AudioKit::PlaySound(path, bundle, false);
}

// Both arguments are ignored: the shake is an animator state, so its strength and length are set
// by the animation.
void Truck::TruckShake(float, float) { PlayState("TruckShake"); }

}  // namespace Tavol::Common
