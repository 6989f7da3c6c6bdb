#pragma once
// TruckCameraController: the player's hold on the garage camera. The camera
// hangs on a two-level rig: the camera target (whose local position and
// rotation place the orbit) and, as its first child, the camera on the
// target's local Z axis at a negative distance.
//
// A drag orbits the target (0.2 degrees a pixel, pitch kept in 6..75); two
// fingers pinch the camera nearer or farther (0.015 units a pixel of spread),
// a wheel turn while a pointer is down does the same (0.1 a notch). On
// vehicles that need a wider view ("slide mode"), a drag while the camera
// looks at the vehicle side-on slides the target along the vehicle instead
// of turning, until it reaches an end of its range. Touches only set targets:
// a smoothing pass on every fixed (physics) step moves the rig toward them
// and stops once nothing is left to move. While the UI blocks clicks (a
// camera move, the delivery) the pass is cancelled and the pointers
// forgotten.
//
// A scene component of the garage main panel's layout; frame loop and fixed
// steps, one thread.
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/pointer_events.h"
#include "engine/scene/subscription.h"
#include "framework/architecture.h"

namespace Tavol::Common {

class TruckCameraController : public Engine::Component {
public:
    static Tavol::Framework::IArchitecture* GetArchitecture();

    // --- Small numeric helpers (public for the tests) ---
    static bool IsCloseEnough(const glm::vec3& a, const glm::vec3& b);
    static bool IsCloseEnough(const glm::quat& a, const glm::quat& b);
    static bool IsCloseEnough(float a, float b);
    static bool IsCloseEnough(const glm::vec2& a, const glm::vec2& b);
    static float FloatLerp(float start, float end, float t);
    static glm::vec3 SmoothStep(const glm::vec3& start, const glm::vec3& end, float t);
    // Folds an angle into -180..180 degrees.
    static float FixEulerRotation(float angle);
    // value kept within lo..hi; with crossed bounds (lo > hi) the answer is lo,
    // so a vehicle whose camera area gives a farthest distance nearer than the
    // nearest one zooms to its farthest distance and no further.
    static float Clamp(float value, float lo, float hi);

    // Once per controller: takes the rig and hooks the touch area. Later calls
    // (with any rig) are ignored.
    void Init(Engine::Transform* cameraTarget, Engine::Camera* camera);
    void AddEventTriggerFun(Engine::EventTrigger* trigger, Engine::PointerEventType kind,
                            Engine::EventTrigger::Listener handler);
    // Limits and home values of the vehicle's camera area, and its slide mode.
    void RefreshCameraAreaData(int truckId);
    void SetCameraDoCircleState(bool on) { mNeedCameraDoCircleMove = on; }

    // --- Touch handlers ---
    void OnTouchDown(Engine::PointerEventData& e);
    void OnTouchUp(Engine::PointerEventData& e);
    void OnTouchExit(Engine::PointerEventData& e);
    void OnDrag(Engine::PointerEventData& e);
    void OnPointerScroll(Engine::PointerEventData& e);

    float ReSetOriOrGetCurScaleLength(bool isReset);
    // One fixed step: the pass, or its cancellation while clicks are blocked.
    void FixedStep();
    // One step of the smoothing pass.
    void CheckCameraTrans();
    // One slide-mode step.
    void RefreshCameraRootTargetZAndFixRotationY();
    bool IsCameraRootZOrYOutArea();
    void FixCameraRootPos();

    // --- State, for the panel, views and tests ---
    bool NeedTransCamera() const { return mNeedTransCamera; }
    bool NeedCameraDoCircleMove() const { return mNeedCameraDoCircleMove; }
    glm::vec3 CurrentRotation() const { return mCurrentRotation; }
    float CameraTargetDistance() const { return mCameraTargetDistance; }
    glm::vec3 CurrentCameraRootMove() const { return mCurrentCameraRootMove; }
    size_t PointerCount() const { return pointeDates.size(); }
    float CameraMinDistance() const { return mCameraMinDistance; }
    float CameraMaxDistance() const { return mCameraMaxDistance; }
    float CameraRootMinZ() const { return mCameraRootMinZ; }
    float CameraRootMaxZ() const { return mCameraRootMaxZ; }
    float CameraDefaultDistance() const { return mCameraDefaultDistance; }
    float CameraRootDefaultPosY() const { return mCameraRootDefaultPosY; }
    float CameraRootDefaultPosZ() const { return mCameraRootDefaultPosZ; }
    bool HasTargetRotation() const { return mHasTargetRotation; }
    const glm::quat& TargetRotation() const { return mTargetRotation; }

    // The area that receives the camera touches (from the layout).
    Engine::EventTrigger* event_cameraTouchArea = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::PointerEventData* FindPointer(int pointerId);
    void ApplyArea(const std::vector<float>& area);

    Engine::Handle<Engine::Camera> mCtn_camera;
    Engine::Handle<Engine::Transform> mCtn_cameraRoot;
    Engine::Handle<Engine::Transform> mTrans_camera;
    // The pointers now down, in the order they went down.
    std::vector<std::pair<int, Engine::PointerEventData>> pointeDates;
    bool mNeedTransCamera = false;
    glm::vec3 mCurrentRotation{0.0f};
    glm::vec3 mCurrentCameraRootMove{0.0f};
    bool mNeedResetCurrentCameraRootMove = true;
    float mRotationSpeed = 0.2f;
    float mSmoothFactor = 0.3f;
    bool mNeedCameraDoCircleMove = true;
    float mCameraRootMaxZ = 1.94f;
    float mCameraRootMinZ = -8.9f;
    float mPointerTouchDownPointersDistance = 0.0f;
    float mPointerTouchDownCameraDistance = 0.0f;
    float mCameraTargetDistance = 0.0f;
    float mZoomRatio = 0.015f;
    glm::vec3 mCameraTargetDistanceVec{0.0f};
    float mCameraMaxDistance = -6.8f;
    float mCameraMinDistance = -10.13f;
    float mCameraRootDefaultPosY = 0.0f;
    float mCameraRootDefaultPosZ = 0.0f;
    float mCameraDefaultDistance = 0.0f;
    float mCameraDefaultFOV = 78.0f;
    glm::vec3 mTempVector3{0.0f};
    glm::vec3 mTempVector3_2{0.0f};
    glm::quat mTargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool mHasTargetRotation = false;

    bool mInited = false;
    std::vector<Engine::Subscription> mTriggerSubscriptions;
    Engine::Subscription mFixedStepHook;
};

}  // namespace Tavol::Common
