/*
 * The setters here only store values and mark the joint dirty; PhysicsWorld2D makes, replaces and
 * destroys the Box2D joint and takes the new values in at its next SyncJoint. The readers ask the
 * live joint while there is one and otherwise fall back to zero or to the transforms.
 */
#include "engine/physics/physics_joint_2d.h"

#include "engine/physics/physics_body_2d.h"
#include "engine/internal/physics_internal_2d.h"
#include "engine/physics/physics_world_2d.h"

namespace Engine {

using namespace PhysicsInternal;

Joint2D::~Joint2D() {
    if (mWorld) mWorld->RemoveJoint(this);
}

void Joint2D::OnEnable() { PhysicsWorld2D::Current().AddJoint(this); }

void Joint2D::OnDisable() {
    if (mWorld) mWorld->RemoveJoint(this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    mConnected = body;
    // Kept apart from the handle, which reads null once the body is destroyed: SyncJoint then
    // drops the joint and does not pin this body to the world.
    mHasConnected = body != nullptr;
    mDirty = true;
}

void Joint2D::SetEnableCollision(bool on) {
    mEnableCollision = on;
    mDirty = true;
}

void HingeJoint2D::SetAnchor(glm::vec2 anchor) {
    mAnchor = anchor;
    MarkDirty();
}

void HingeJoint2D::SetConnectedAnchor(glm::vec2 anchor) {
    mConnectedAnchor = anchor;
    mAutoConnectedAnchor = false;
    MarkDirty();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    mAutoConnectedAnchor = on;
    MarkDirty();
}

void HingeJoint2D::SetLimits(bool use, float lowerDegrees, float upperDegrees) {
    mUseLimits = use;
    mLower = lowerDegrees;
    mUpper = upperDegrees;
    MarkDirty();
}

void HingeJoint2D::SetMotor(bool use, float speedDegreesPerSecond, float maxTorque) {
    mUseMotor = use;
    mMotorSpeed = speedDegreesPerSecond;
    mMaxMotorTorque = maxTorque;
    MarkDirty();
}

float HingeJoint2D::JointAngle() const {
    auto* joint = static_cast<b2RevoluteJoint*>(Native());
    return joint ? joint->GetJointAngle() * kDegreesPerRadian : 0.0f;
}

glm::vec2 HingeJoint2D::WorldAnchor() const {
    // SyncJoint makes this object's body B and the connected body, or the ground, A.
    if (b2Joint* joint = Native()) return ToPixels(joint->GetAnchorB());
    return glm::vec2(GetTransform().TransformPoint(glm::vec3(mAnchor, 0.0f)));
}

glm::vec2 HingeJoint2D::ConnectedWorldAnchor() const {
    if (b2Joint* joint = Native()) return ToPixels(joint->GetAnchorA());
    if (Rigidbody2D* other = ConnectedBody())
        return glm::vec2(other->GetTransform().TransformPoint(glm::vec3(mConnectedAnchor, 0.0f)));
    // An automatic anchor is settled only when the joint is made; until then both pins coincide.
    return mAutoConnectedAnchor ? WorldAnchor() : mConnectedAnchor;
}

}  // namespace Engine
