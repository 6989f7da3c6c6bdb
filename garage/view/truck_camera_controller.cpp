/*
 * Turns pointer events into goals for a camera rig and lets a fixed physics step walk the rig
 * toward them. Dragging and scrolling write mTargetRotation and mCameraTargetDistance and raise
 * mNeedTransCamera; FixedStep reads that flag, and CheckCameraTrans moves root, rotation, distance
 * and field of view until a step finds nothing to move. Init has to supply the rig first, and
 * RefreshCameraAreaData replaces the limits for each vehicle. mTempVector3 is scratch space that
 * several methods overwrite, so its value must not be relied on across calls between them.
 */
#include "garage/view/truck_camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/app.h"
#include "engine/physics/physics_world_2d.h"
#include "framework/architecture_locator.h"
#include "framework/log_utils.h"
#include "garage/data/truck_func.h"
#include "garage/data/truck_guard.h"
#include "garage/data/truck_queries.h"
#include "ui/ui_root.h"

namespace Tavol::Common {

using Tavol::Framework::LogUtils;

namespace {

// Shared by the IsCloseEnough overloads, so it means scene units for positions but degrees for the
// field of view.
constexpr float kCloseEnough = 0.01f;
constexpr float kMinPitch = 6.0f;
constexpr float kMaxPitch = 75.0f;
constexpr float kScrollZoom = 0.1f;
constexpr float kDistanceFactor = 0.1f;

// Repeated with a fixed share, this closes the same fraction of the remaining gap each step and
// never quite arrives, which is why the callers snap to the goal once IsCloseEnough holds. From 0
// to 10 at 0.3 the steps land on 3, 5.1, 6.57.
glm::vec3 Toward(const glm::vec3& from, const glm::vec3& to, float share) { return from + (to - from) * share; }

}  // namespace

Tavol::Framework::IArchitecture* TruckCameraController::GetArchitecture() {
    return Tavol::Framework::ArchitectureLocator::Get();
}

// --- Numeric helpers -----------------------------------------------------------

bool TruckCameraController::IsCloseEnough(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b) <= kCloseEnough;
}

bool TruckCameraController::IsCloseEnough(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same orientation, so the sign of the dot product is dropped; the cap at 1
    // keeps rounding from handing acos a value it answers with NaN.
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // At this dot product the rotations are about 0.16 degrees apart, so nearer pairs count as
    // equal before the degree comparison is reached.
    if (d > 0.999999f) return true;
    return glm::degrees(2.0f * std::acos(d)) <= kCloseEnough;
}

bool TruckCameraController::IsCloseEnough(float a, float b) { return std::fabs(a - b) <= kCloseEnough; }

bool TruckCameraController::IsCloseEnough(const glm::vec2& a, const glm::vec2& b) {
    return glm::length(a - b) <= kCloseEnough;
}

float TruckCameraController::FloatLerp(float start, float end, float t) { return start + (end - start) * t; }

glm::vec3 TruckCameraController::SmoothStep(const glm::vec3& start, const glm::vec3& end, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Cubic ease with zero slope at both ends: a t of 0.25 becomes 0.0625 * 2.5 = 0.15625, while
    // 0.5 stays 0.5.
    t = t * t * (3.0f - 2.0f * t);
    t = std::clamp(t, 0.0f, 1.0f);
    return start + (end - start) * t;
}

float TruckCameraController::FixEulerRotation(float angle) {
    // fmod keeps the sign of its input, so one correction in either direction is enough: 270
    // becomes -90 and -270 becomes 90. Both 180 and -180 are left as they are.
    float r = std::fmod(angle, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    if (r < -180.0f) r += 360.0f;
    return r;
}

float TruckCameraController::Clamp(float value, float lo, float hi) {
    // The negated test also catches a NaN bound, which gives lo as well. A NaN value fails both
    // later comparisons and comes back unchanged.
    if (!(lo <= hi)) return lo;
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

// --- Set-up ----------------------------------------------------------------------

void TruckCameraController::Init(Engine::Transform* cameraTarget, Engine::Camera* camera) {
    if (mInited) return;
    mInited = true;
    mCtn_cameraRoot = Engine::Handle<Engine::Transform>(cameraTarget);
    mCtn_camera = Engine::Handle<Engine::Camera>(camera);
    mTrans_camera = Engine::Handle<Engine::Transform>(camera ? &camera->GetTransform() : nullptr);
    // Starting the goal at the camera's present z means a first drag only turns the rig and does
    // not set off a zoom.
    if (camera) mCameraTargetDistance = camera->GetTransform().LocalPosition().z;
    if (!event_cameraTouchArea) {
        LogUtils::LogWarning("TruckCameraController.Init: no touch area; the camera cannot be moved by touch");
        return;
    }
    using Engine::PointerEventType;
    AddEventTriggerFun(event_cameraTouchArea, PointerEventType::PointerDown,
                       [this](Engine::PointerEventData& e) { OnTouchDown(e); });
    AddEventTriggerFun(event_cameraTouchArea, PointerEventType::PointerUp,
                       [this](Engine::PointerEventData& e) { OnTouchUp(e); });
    AddEventTriggerFun(event_cameraTouchArea, PointerEventType::PointerExit,
                       [this](Engine::PointerEventData& e) { OnTouchExit(e); });
    AddEventTriggerFun(event_cameraTouchArea, PointerEventType::Drag,
                       [this](Engine::PointerEventData& e) { OnDrag(e); });
    AddEventTriggerFun(event_cameraTouchArea, PointerEventType::Scroll,
                       [this](Engine::PointerEventData& e) { OnPointerScroll(e); });
}

void TruckCameraController::AddEventTriggerFun(Engine::EventTrigger* trigger, Engine::PointerEventType kind,
                                               Engine::EventTrigger::Listener handler) {
    if (!trigger) return;
    mTriggerSubscriptions.push_back(trigger->AddListener(kind, std::move(handler)));
}

// The two distance limits are negative positions on local Z, so the sign used in the table does
// not matter and the "max" one is nearest to the target: 6.8 and 10.13 become -6.8 and -10.13. A
// list of fewer than seven values leaves the previous limits in force.
void TruckCameraController::ApplyArea(const std::vector<float>& a) {
    if (a.size() < 7) return;
    mCameraRootDefaultPosZ = a[0];
    mCameraRootDefaultPosY = a[1];
    mCameraRootMinZ = a[2];
    mCameraRootMaxZ = a[3];
    mCameraMaxDistance = -std::fabs(a[4]);
    mCameraMinDistance = -std::fabs(a[5]);
    mCameraDefaultDistance = -std::fabs(a[6]);
}

void TruckCameraController::RefreshCameraAreaData(int truckId) {
    TruckFunc* func = TruckFunc::Instance();
    if (func) {
        TruckGuard("TruckCameraController.RefreshCameraAreaData",
                   [&] { ApplyArea(func->GetTruckCameraAreaData(truckId)); });
    }
    if (Tavol::Framework::IArchitecture* architecture = GetArchitecture()) {
        mNeedCameraDoCircleMove = architecture->SendQuery(TruckDataQueryIsCurTruckNeedExpandViewArea(truckId));
    }
    // The slide goal belongs to the previous vehicle; the next slide step restarts it from where
    // the root then stands. Taking the distance goal from the camera's z likewise drops an
    // unfinished zoom.
    mNeedResetCurrentCameraRootMove = true;
    if (Engine::Transform* camera = mTrans_camera.Get()) mCameraTargetDistance = camera->LocalPosition().z;
}

void TruckCameraController::OnEnable() {
    // Current() is asked for a world only while an app exists; with neither, no hook is set and
    // nothing steps the rig by itself. A step that comes before Init does no harm, since
    // mNeedTransCamera is still false.
    if (Engine::PhysicsWorld2D* world = Engine::PhysicsWorld2D::TryCurrent()) {
        mFixedStepHook = world->AddFixedStepHook([this] { FixedStep(); });
    } else if (Engine::App::TryCurrent()) {
        mFixedStepHook = Engine::PhysicsWorld2D::Current().AddFixedStepHook([this] { FixedStep(); });
    }
}

// Only the hook is let go. Pointers, goals and mNeedTransCamera stay, so an unfinished pass goes
// on after the next OnEnable.
void TruckCameraController::OnDisable() { mFixedStepHook = {}; }

// --- Touches ---------------------------------------------------------------------

Engine::PointerEventData* TruckCameraController::FindPointer(int pointerId) {
    // The result points into the vector, so it holds only until a pointer is added or erased.
    for (auto& [id, data] : pointeDates) {
        if (id == pointerId) return &data;
    }
    return nullptr;
}

void TruckCameraController::OnTouchDown(Engine::PointerEventData& e) {
    Engine::Transform* root = mCtn_cameraRoot.Get();
    if (!root) return;
    if (!FindPointer(e.pointerId)) {
        pointeDates.emplace_back(e.pointerId, e);
        // Each added finger changes the spread, so the pinch baseline is taken anew; otherwise the
        // next drag would read the new finger as a sudden zoom.
        if (pointeDates.size() > 1) ReSetOriOrGetCurScaleLength(true);
    }
    // The angles come from the rig itself, not from the last goal, so a new touch takes over
    // wherever the smoothing has got to.
    const glm::vec3 euler = root->LocalEulerAngles();
    mCurrentRotation.x = euler.x;
    mCurrentRotation.y = euler.y;
}

void TruckCameraController::OnTouchUp(Engine::PointerEventData& e) {
    auto found = std::find_if(pointeDates.begin(), pointeDates.end(),
                              [&](const auto& entry) { return entry.first == e.pointerId; });
    if (found == pointeDates.end()) return;
    pointeDates.erase(found);
    // The fingers left have a smaller spread, or a new first finger to measure from, so the pinch
    // starts again from the camera's present distance.
    ReSetOriOrGetCurScaleLength(true);
}

// Leaving the area counts as lifting. If both events arrive for one pointer, the second finds no
// entry and changes nothing.
void TruckCameraController::OnTouchExit(Engine::PointerEventData& e) { OnTouchUp(e); }

// The spread is the sum of the distances from the first pointer to each other one: pointers at
// (0,0), (300,0) and (0,400) give 700, a single pointer gives 0. With isReset the spread and the
// camera's z become the baseline that OnDrag zooms from.
float TruckCameraController::ReSetOriOrGetCurScaleLength(bool isReset) {
    if (!mCtn_camera.Get()) return 0.0f;
    float spread = 0.0f;
    bool first = true;
    for (const auto& entry : pointeDates) {
        const glm::vec2 position = entry.second.position;
        if (first) {
            mTempVector3 = glm::vec3(position, 0.0f);
            first = false;
            continue;
        }
        spread += glm::length(position - glm::vec2(mTempVector3));
    }
    if (isReset) {
        mPointerTouchDownPointersDistance = spread;
        if (Engine::Transform* camera = mTrans_camera.Get()) mPointerTouchDownCameraDistance = camera->LocalPosition().z;
    }
    return spread;
}

void TruckCameraController::OnDrag(Engine::PointerEventData& e) {
    // The stored pointer follows its finger, so the spread reads where the fingers are now.
    if (Engine::PointerEventData* stored = FindPointer(e.pointerId)) *stored = e;
    // The angle builds on the previous goal rather than the lagging rig, so no part of a fast drag
    // is lost. At 0.2 degrees a pixel, a delta.y of 50 takes a pitch of 30 to 20.
    float pitch = mCurrentRotation.x - e.delta.y * mRotationSpeed;
    if (pitch < kMinPitch) pitch = kMinPitch;
    if (pitch > kMaxPitch) pitch = kMaxPitch;
    float yaw = mCurrentRotation.y + e.delta.x * mRotationSpeed;
    pitch = FixEulerRotation(pitch);
    yaw = FixEulerRotation(yaw);
    mCurrentRotation.x = pitch;
    mCurrentRotation.y = yaw;
    mTargetRotation = Engine::Transform::EulerToQuat(mCurrentRotation);
    mHasTargetRotation = true;
    if (pointeDates.size() >= 2) {
        const float spread = ReSetOriOrGetCurScaleLength(false);
        // Measured from the baseline, not added per event, so errors do not pile up. From -8 with
        // the spread grown from 200 to 300 the result is -8 + 100 * 0.015 = -6.5, which the
        // default limits hold at -6.8.
        mCameraTargetDistance = Clamp(
            mPointerTouchDownCameraDistance + (spread - mPointerTouchDownPointersDistance) * mZoomRatio,
            mCameraMinDistance, mCameraMaxDistance);
    }
    mNeedTransCamera = true;
}

void TruckCameraController::OnPointerScroll(Engine::PointerEventData& e) {
    if (pointeDates.empty()) return;
    mNeedTransCamera = true;
    // Adding to the goal instead of the camera's position lets quick notches add up while the
    // camera is still catching up.
    mCameraTargetDistance =
        Clamp(mCameraTargetDistance + e.scrollDelta.y * kScrollZoom, mCameraMinDistance, mCameraMaxDistance);
}

// --- The smoothing pass ----------------------------------------------------------

void TruckCameraController::FixedStep() {
    if (!mNeedTransCamera) return;
    Tavol::Framework::UIRoot* ui = Tavol::Framework::UIRoot::Instance();
    // Without a UI root nothing can block, and the pass runs.
    const int blocked = ui ? ui->GetCurBlockClickCount() : 0;
    if (blocked <= 0) {
        CheckCameraTrans();
        return;
    }
    // The rig stops where it is; the default distance is only a goal that the next pass will move
    // toward. With the pointers cleared, a finger still held down no longer counts for a pinch
    // until it is pressed again.
    mNeedTransCamera = false;
    mCameraTargetDistance = mCameraDefaultDistance;
    mNeedResetCurrentCameraRootMove = true;
    pointeDates.clear();
}

void TruckCameraController::CheckCameraTrans() {
    Engine::Transform* root = mCtn_cameraRoot.Get();
    if (!root || !mNeedTransCamera) return;
    bool moved = false;

    // This has to come first: it may turn the dragged yaw into a slide goal and replace
    // mTargetRotation, both of which are used below.
    RefreshCameraRootTargetZAndFixRotationY();
    mTempVector3 = root->LocalPosition();
    // Only z decides whether a slide is still under way; x and y are carried along by the same
    // interpolation.
    if (mNeedCameraDoCircleMove && mTempVector3.z != mCurrentCameraRootMove.z) {
        glm::vec3 next = Toward(mTempVector3, mCurrentCameraRootMove, mSmoothFactor);
        if (IsCloseEnough(next, mCurrentCameraRootMove)) next = mCurrentCameraRootMove;
        root->SetLocalPosition(next);
        moved = true;
    } else if (IsCameraRootZOrYOutArea()) {
        // Reached when no slide is pending: a root outside its area is drawn back to its home
        // position rather than to the nearest edge.
        mTempVector3_2 = glm::vec3(0.0f, mCameraRootDefaultPosY, mCameraRootDefaultPosZ);
        const glm::vec3 position = root->LocalPosition();
        glm::vec3 next = Toward(position, mTempVector3_2, mSmoothFactor);
        if (IsCloseEnough(next, mTempVector3_2)) next = mTempVector3_2;
        root->SetLocalPosition(next);
        moved = true;
    }

    if (mHasTargetRotation) {
        const glm::quat current = root->Rotation();
        if (!(glm::dot(current, mTargetRotation) > 0.999999f)) {
            glm::quat next = glm::slerp(current, mTargetRotation, mSmoothFactor);
            if (IsCloseEnough(next, mTargetRotation)) next = mTargetRotation;
            root->SetRotation(next);
            moved = true;
        }
    }

    if (Engine::Transform* camera = mTrans_camera.Get()) {
        const glm::vec3 position = camera->LocalPosition();
        // The exact comparison can end because the step below snaps to the goal itself. With a
        // tenth of the gap closed per step, a gap of 3 takes 55 steps to fall within 0.01.
        if (position.z != mCameraTargetDistance) {
            mCameraTargetDistanceVec = glm::vec3(0.0f, 0.0f, mCameraTargetDistance);
            glm::vec3 next = Toward(position, mCameraTargetDistanceVec, kDistanceFactor);
            if (IsCloseEnough(next, mCameraTargetDistanceVec)) next = mCameraTargetDistanceVec;
            camera->SetLocalPosition(next);
            moved = true;
        }
    }

    if (Engine::Camera* camera = mCtn_camera.Get()) {
        const float fov = camera->FieldOfView();
        if (fov != mCameraDefaultFOV) {
            float next = FloatLerp(fov, mCameraDefaultFOV, mSmoothFactor);
            if (IsCloseEnough(next, mCameraDefaultFOV)) next = mCameraDefaultFOV;
            camera->SetFieldOfView(next);
            return;  // the pass stays on until the view is back at its default width
        }
    }
    // The flag falls only on a step that moved nothing, so one idle step follows the last
    // movement.
    if (!moved) mNeedTransCamera = false;
}

void TruckCameraController::FixCameraRootPos() {
    Engine::Transform* root = mCtn_cameraRoot.Get();
    if (!root) return;
    glm::vec3 position = root->LocalPosition();
    // The slide code tests z against the ends with exact comparisons; without this snap a root a
    // hair short of an end would go on sliding and never give way to turning.
    if (IsCloseEnough(position.z, mCameraRootMinZ)) position.z = mCameraRootMinZ;
    if (IsCloseEnough(position.z, mCameraRootMaxZ)) position.z = mCameraRootMaxZ;
    root->SetLocalPosition(position);
}

void TruckCameraController::RefreshCameraRootTargetZAndFixRotationY() {
    if (!mNeedCameraDoCircleMove) return;
    Engine::Transform* root = mCtn_cameraRoot.Get();
    if (!root) return;
    const float yaw = mCurrentRotation.y;
    FixCameraRootPos();
    mTempVector3 = root->LocalPosition();
    // After a reset the goal starts at the root's own position, so the first slide is relative to
    // it.
    if (mNeedResetCurrentCameraRootMove) {
        mCurrentCameraRootMove = mTempVector3;
        mNeedResetCurrentCameraRootMove = false;
    }
    const float z = mTempVector3.z;
    float newYaw = 0.0f;
    // Yaw 90 and -90 are the side-on views. A departure from them becomes travel at 0.1 units a
    // degree, and the yaw is put back: at yaw 80, z moves by -1 and the yaw returns to 90. Once z
    // sits at the end in that direction the test fails, and the drag turns the camera normally.
    if (yaw > 0.0f && yaw < 180.0f && ((yaw < 90.0f && z != mCameraRootMinZ) || (yaw > 90.0f && z != mCameraRootMaxZ))) {
        mCurrentCameraRootMove.z += (yaw - 90.0f) * 0.1f;
        newYaw = 90.0f;
    } else if (yaw > -180.0f && yaw < 0.0f &&
               ((yaw < -90.0f && z != mCameraRootMaxZ) || (yaw > -90.0f && z != mCameraRootMinZ))) {
        mCurrentCameraRootMove.z += (-90.0f - yaw) * 0.1f;
        newYaw = -90.0f;
    } else {
        return;
    }
    if (mCurrentCameraRootMove.z > mCameraRootMaxZ) mCurrentCameraRootMove.z = mCameraRootMaxZ;
    if (mCurrentCameraRootMove.z < mCameraRootMinZ) mCurrentCameraRootMove.z = mCameraRootMinZ;
    mCurrentCameraRootMove.y = mCameraRootDefaultPosY;
    mCurrentRotation.y = newYaw;
    // OnDrag built its goal from the yaw before it was put back, so the rotation is rebuilt here.
    mTargetRotation = Engine::Transform::EulerToQuat(mCurrentRotation);
    mHasTargetRotation = true;
}

bool TruckCameraController::IsCameraRootZOrYOutArea() {
    Engine::Transform* root = mCtn_cameraRoot.Get();
    if (!root) return false;
    mTempVector3 = root->LocalPosition();
    const float homeY = mCameraRootDefaultPosY;
    const float y = mTempVector3.y;
    const float z = mTempVector3.z;
    // A NaN height counts as being at home and leaves the decision to z; otherwise the root would
    // count as outside on every step.
    if (y == homeY || std::isnan(y) || std::isnan(homeY)) {
        if (mCameraRootMinZ <= z && z <= mCameraRootMaxZ) return false;
        if (IsCloseEnough(z, mCameraRootMinZ)) {
            mTempVector3.z = mCameraRootMinZ;
            root->SetLocalPosition(mTempVector3);
            return false;
        }
        return true;
    }
    // A nearly right height is corrected on the spot, so this query can move the root. The z range
    // is then judged on the next call.
    if (IsCloseEnough(y, homeY)) {
        mTempVector3.y = homeY;
        root->SetLocalPosition(mTempVector3);
        return false;
    }
    return true;
}

}  // namespace Tavol::Common
