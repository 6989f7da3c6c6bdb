#pragma once
// Truck: the vehicle view on the root of every vehicle template. It brings
// the model to the state the vehicle's recorded refit steps describe (the
// replay, no animation), drives a new vehicle in, applies a newly bought step
// with its camera move, clips, dissolves, sound and effects, previews the
// options of a choice step, and tells the garage when a step's presentation
// is over (TruckRefitAniEffectEndEvent).
//
// Steps by type (TruckStepType): install (1 one option, 2 all parts), removal
// (3), old-to-new dissolve (4), paint (5, glass 11), decals (6, glass 10),
// gloss (7), the delivery (8, animated only), replace (9) and the lift (12).
// Without animation every operation takes its final state at once.
//
// What the view needs of the garage (camera moves, the darkened screen, the
// present camera pose, the dialogue panel) goes through TruckViewHost; the
// garage manager installs the real one, tests a recording one. Without one
// installed, the default host answers every camera move at once.
//
// What a template provides: an animator on the root (Engine::Animator, or a
// TruckAnimatorPort) holding the
// clips "enter", "deliverAni", "TruckShake" and every install and removal
// clip the part rows name; a direct child "Fx_install" (the install burst);
// "ctn_light" (optional light anchor); a TruckLiftController when a step
// lifts; modelIdToObjMap entries for every part its steps name.
//
// Frame loop only. Timers are TimerManager one-shots owned by the vehicle's
// object, so destroying the vehicle drops them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/scene/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "engine/anim/tween_ease.h"
#include "framework/architecture.h"
#include "framework/easy_event.h"
#include "garage/data/truck_config.h"
#include "garage/data/truck_events.h"
#include "garage/view/truck_view_data.h"

namespace Tavol::Common {

class TruckEffectController;
}  // namespace Tavol::Common
namespace Engine {
class Animator;
}  // namespace Engine
namespace Tavol::Common {
class TruckLiftController;

// What the vehicle's animator offers the view: its clips (name and length in
// seconds, in the controller's order) and playing a state (named as its clip)
// from normalised time 0. A template's animator component implements it.
class TruckAnimatorPort : public Engine::Component {
public:
    virtual std::vector<std::pair<std::string, float>> ClipLengths() const = 0;
    // False when no state has that name.
    virtual bool PlayState(const std::string& state) = 0;
};

// A particle group the view recolours and switches on (the painting effect)
// or shapes to a mesh (the install burst).
class TruckParticlePort : public Engine::Component {
public:
    virtual void SetStartColor(const Engine::Color& color) = 0;
    // The emission shape: the mesh with its own rotation (Euler degrees),
    // position and scale, and the count of burst 0.
    virtual void SetMeshShape(std::shared_ptr<const Engine::Mesh> mesh, const glm::vec3& rotation,
                              const glm::vec3& position, const glm::vec3& scale) = 0;
    virtual void SetBurstCount(int count) = 0;
    virtual int BurstCount() const = 0;
};

// An effect player on the view: plays a painting or polishing clip by name.
class TruckEffectAnimationPort : public Engine::Component {
public:
    virtual bool PlayClip(const std::string& name) = 0;
};

// The garage side of the view. Every call may come while no garage is shown.
class TruckViewHost {
public:
    virtual ~TruckViewHost() = default;
    // The camera's waiting pose for a vehicle about to drive in.
    virtual void SetWaitTruckView() {}
    virtual void RefreshDefaultCameraArea(int /*truckId*/) {}
    // Glides to the vehicle's default view; onEnd when it has arrived.
    virtual void SetDefaultView(float seconds, Engine::Ease ease, std::function<void()> onEnd);
    // Moves the camera to a step's pose; onEnd when it has arrived.
    virtual void TruckCameraMove(const TruckCameraData& pose, float seconds, Engine::Ease ease,
                                 std::function<void()> onEnd);
    // Plays the vehicle's delivery camera clip (none when the template has
    // none) and announces the delivery's end.
    virtual void ShowDeliverCameraMove(std::shared_ptr<Engine::AnimationClip> /*clip*/, int /*stepId*/) {}
    // The camera's present pose.
    virtual TruckCameraData CurrentCameraPose() const { return {}; }
    // Darkens the main panel's screen: after firstDelay it fades to black in
    // duration, runs darkCallback, holds, fades back in duration, runs
    // endCallback. False (nothing runs) when the main panel is not open.
    virtual bool ScreenDark(float duration, float hold, std::function<void()> darkCallback,
                            std::function<void()> endCallback, float firstDelay);
    // Opens the dialogue panel; onClose when it closes.
    virtual void OpenStory(int truckId, const std::string& storyId, std::function<void()> onClose);
    // Binds the tutorial step that follows a dialogue.
    virtual void CheckStoryBindGuide(const std::string& /*storyId*/) {}
    // Raises (+1) or lowers (-1) the UI root's click block.
    virtual void ChangeBlockClickCount(int delta);
};

class Truck : public Engine::Component,
              public virtual Tavol::Framework::ICanSendCommand,
              public virtual Tavol::Framework::ICanSendQuery,
              public virtual Tavol::Framework::ICanRegisterEvent {
public:
    static constexpr float ChangeDissoDuration = 2.0f;

    // Shader property ids, resolved once.
    static const int _Dissolve_Int;
    static const int _No_Dissolve_Int;
    static const int Color1;
    static const int Color2;
    static const int MainTex1;
    static const int MainTex2;
    static const int _MainTex1_Int;
    static const int _MainTex2_Int;
    static const int _CoatMask;
    static const int MainTex1MetTex;
    static const int MainTex2MetTex;
    static const int MainTex1MetInt;
    static const int MainTex2MetInt;
    static const int SmoothSideAInt;
    static const int SmoothSideBInt;
    static const int AlphaSwitchAIlOrCuthalf;

    // The garage side; null restores the default host.
    static void SetHost(std::shared_ptr<TruckViewHost> host);
    static TruckViewHost& Host();

    Tavol::Framework::IArchitecture* GetArchitecture() const override;

    // --- Authored in the template
    Engine::Handle<Engine::GameObject> carBodyRoot;
    // The effect clip player (an Engine::Animation or a TruckEffectAnimationPort).
    Engine::Handle<Engine::GameObject> ani_effect;
    // One of the painting particle systems (an Engine::ParticleSystem or a
    // TruckParticlePort); it and its siblings make the painting effect.
    Engine::Handle<Engine::GameObject> particleSystem_painting;
    // The delivery camera's clip, played on the garage's delivery camera rig.
    std::shared_ptr<Engine::AnimationClip> ani_deliverCameraAni;
    SerializableTruckPartViewDataDictionary modelIdToObjMap;
    // Template binding: resolves the authored paths once the tree is built.
    std::function<void(Truck&)> bindAuthored;

    // --- Set-up and arrival
    void InitTruck(int truckId);
    void RecordAllAnimationState();
    void RefreshTruckCurView();
    void CheckTruckEnter();
    void BindLightAnchor();
    void OnlyTruckEnter(std::function<void()> callBack);
    void OnlyShowStory(std::function<void()> callBack);

    // --- Steps
    void OnTruckStepComplete(const TruckStepCompleteEvent& e);
    void OnTruckChoicePreview(const TruckChoicePreviewEvent& e);
    void CheckMoveCameraRefreshViewByParam(int stepIndex, int selectIndex, bool isPreView, bool needAni,
                                           bool needMoveCamera, float cameraMoveDuration, int customValue);
    void RefreshViewByParam(int stepId, int selectIndex, bool needAni, bool isPreView, int customValue);
    void RefitCompleteAndBackCamera();
    void CheckPlayAniFinishSoundAndVibrate(int stepIndex, bool needAni, bool isStartOrFinish);
    void PlaySound(const std::string& audioName);
    void TruckShake(float = 0.0f, float = 0.0f);

    // --- Install and removal
    void InstallOrRemoveModel(const std::string& partId, bool install, bool needAni, std::function<void()> aniEndAction,
                              bool needBackCamera, bool needDark);
    void InstallOrRemoveModel(const std::vector<std::string>& partIds, bool install, bool needAni,
                              std::function<void()> aniEndAction, bool needBackCamera, bool needDark);
    void ChangeModelShowStateById(const std::string& partId, bool show);
    void ChangeModelShowStateByIds(const std::vector<std::string>& partIds, bool show);
    void CheckModelChildPartShowState(Engine::GameObject& partObj, bool shown);
    void HideReplacedModel(int stepId, int selectIndex);
    std::vector<Engine::MeshFilter*> GetInstallStepAllRelateModelMeshFilter(int stepId);

    // --- Materials
    std::vector<Engine::MeshRenderer*> GetPartModelAllMeshRender(const std::string& partId, bool forGlass,
                                                                 bool includeGlass);
    static bool CanChangeMesh(const Engine::GameObject& object);
    void ChangeItemMaterialDisso(const std::vector<std::string>& partIds, float begin, float end, bool isImmediately,
                                 const std::string& audioName, std::function<void(float)> perFrame,
                                 std::function<void()> endCallback, bool forGlass, bool includeGlass);
    void ChangeItemMaterialDisso(Engine::MeshRenderer& renderer, size_t slot, bool isImmediately,
                                 const std::string& audioName, std::function<void(float)> perFrame,
                                 std::function<void()> endCallback, bool, bool, float begin, float end);
    void PlayPaintingOrPolishingEffect(const std::string& aniName, const Engine::Color& color);
    void SetModelColor(const std::vector<std::string>& partIds, const TruckColorData& color, float start, float end,
                       bool needAni, bool forGlass);
    void ModelAddDecalTexture(const std::vector<std::string>& partIds, const std::string& themeId, float start,
                              float end, bool needAni, bool forGlass);
    void ChangeModelMetallic(const std::vector<std::string>& partIds, float met, float smooth, float start, float end,
                             bool needAni, bool isPreView);
    void RemovePreViewDecalMat(const std::vector<std::string>& partIds, const std::string& themeId, bool forGlass);
    void CancelStepPreView();
    // The end action of an old-to-new step: the new layer becomes the base.
    void CopyNewLayerToBase(const std::vector<std::string>& partIds);

    // --- State
    int CurTruckId() const { return mCurTruckId; }
    std::pair<int, int> CurPreViewStepData() const { return mCurPreViewStepData; }
    std::pair<int, int> CurRefitStepData() const { return curRefitStepData; }
    const std::vector<std::pair<std::string, float>>& AllAniClipToDurationMap() const {
        return mAllAniClipToDurationMap;
    }
    TruckEffectController* EffectController() const { return mTruckEffectController.get(); }
    TruckLiftController* LiftController() const;
    // The clip length of a state, or none when the animator has no such clip.
    std::optional<float> ClipLength(const std::string& name) const;

    Truck();
    ~Truck() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyStep(int stepId, int selectIndex, bool needAni, bool isPreView, int customValue);
    // Starts one material slot's dissolve (at once, by keyword, or through a
    // stand-in); true when afterRestore was taken to run once a stand-in is gone.
    bool DissolveSlot(Engine::MeshRenderer& renderer, size_t slot, bool isImmediately, float begin, float end,
                      float duration, std::function<void()> afterRestore);
    void FinishDissolve(float begin, float end, float duration, const std::string& audioName,
                        std::function<void(float)> perFrame, std::function<void()> endCallback);
    void PlayState(const std::string& state);
    int AddTimer(int delayMs, std::function<void()> callback);
    void Block(int delta);

    int mCurTruckId = 0;
    TruckRegionConfigData mTruckRegionConfigData;
    Engine::Handle<TruckAnimatorPort> mAnimator;
    Engine::Handle<Engine::Animator> mEngineAnimator;
    std::vector<std::pair<std::string, float>> mAllAniClipToDurationMap;
    std::pair<int, int> mCurPreViewStepData{-1, -1};
    std::pair<int, int> curRefitStepData{-1, -1};
    std::unique_ptr<TruckEffectController> mTruckEffectController;
    Tavol::Framework::UnRegisterHandle mStepCompleteHandle;
    Tavol::Framework::UnRegisterHandle mPreviewHandle;
};

// The particle group on an object: sets the start colour (either kind).
void SetParticleStartColor(Engine::GameObject& object, const Engine::Color& color);
// Shapes the first particle system on an object to a mesh with a burst count.
// False when the object has none.
bool ShapeParticleBurst(Engine::GameObject& object, std::shared_ptr<const Engine::Mesh> mesh, const glm::vec3& rotation,
                        const glm::vec3& position, const glm::vec3& scale, int count);

// Registers the view's template components ("Truck", "TruckLiftController",
// "TruckLightmapData", "TruckHouse", the clip and particle stand-ins).
void RegisterTruckViewComponents();

}  // namespace Tavol::Common
