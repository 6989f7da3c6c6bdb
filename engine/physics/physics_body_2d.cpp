/*
 * Keeps a body's settings in the component's fields and, while mBody exists, in the Box2D body as
 * well. Setters store the value first and, SetMass aside, pass it on through Changing(), so a
 * value set early is still there when the body is made. Reads of motion and pose prefer the live
 * body and fall back on the fields or the transform. Pushes made early are summed until
 * ApplyPending hands them over, while MovePosition and MoveRotation only record targets.
 */
#include "engine/physics/physics_body_2d.h"

#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/internal/physics_internal_2d.h"
#include "engine/scene/transform.h"

namespace Engine {

using namespace PhysicsInternal;

Rigidbody2D::~Rigidbody2D() {
    if (mWorld) mWorld->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld2D::Current().AddBody(this); }

void Rigidbody2D::OnDisable() {
    if (mWorld) mWorld->RemoveBody(this);
}

// Returns null without a body, so callers test mBody before using the result. Plain reads go to
// mBody directly and leave the world unmarked.
b2Body* Rigidbody2D::Changing() {
    if (mBody) mWorld->MarkChanged();
    return mBody;
}

void Rigidbody2D::ApplyPending() {
    // Returning before the sums are cleared keeps them for a later call, once there is a body.
    if (!mBody) return;
    // The zero tests matter: each Apply call wakes the body and marks the world changed, which an
    // empty push must not do.
    if (mPendingForce != glm::vec2(0.0f)) Changing()->ApplyForceToCenter(b2Vec2(mPendingForce.x, mPendingForce.y), true);
    if (mPendingImpulse != glm::vec2(0.0f))
        Changing()->ApplyLinearImpulseToCenter(b2Vec2(mPendingImpulse.x, mPendingImpulse.y), true);
    if (mPendingTorque != 0.0f) Changing()->ApplyTorque(mPendingTorque, true);
    if (mPendingAngularImpulse != 0.0f) Changing()->ApplyAngularImpulse(mPendingAngularImpulse, true);
    mPendingForce = mPendingImpulse = glm::vec2(0.0f);
    mPendingTorque = mPendingAngularImpulse = 0.0f;
}

// --- Kind

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    mType = type;
    if (!mBody) return;
    Changing()->SetType(ToB2Type(type));
    mWorld->UpdateMass(*this);  // Box2D works mass out again on a type switch
}

void Rigidbody2D::SetSimulated(bool on) {
    mSimulated = on;
    if (mBody) Changing()->SetEnabled(on);
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode) {
    mDetection = mode;
    if (mBody) Changing()->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// --- Mass and damping

void Rigidbody2D::SetMass(float kg) {
    // Written as !(kg > 0) so that NaN is refused too; infinity passes that test and is caught by
    // isfinite.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        LogError("Rigidbody2D::SetMass needs a positive mass; keeping " + std::to_string(mMass));
        return;
    }
    mMass = kg;
    mMassDirty = true;
    if (mBody) mWorld->UpdateMass(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    mGravityScale = scale;
    if (mBody) Changing()->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDamping(float damping) {
    mLinearDamping = damping;
    if (mBody) Changing()->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
    mAngularDamping = damping;
    if (mBody) Changing()->SetAngularDamping(damping);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    mFreezeRotation = on;
    if (!mBody) return;
    Changing()->SetFixedRotation(on);
    // SetFixedRotation makes Box2D work the mass out again from the fixtures, so mMass has to be
    // put back afterwards.
    mWorld->UpdateMass(*this);
}

// --- Motion

glm::vec2 Rigidbody2D::LinearVelocity() const {
    // Gravity, damping and contacts change the velocity inside Box2D, so mVelocity is the answer
    // only while there is no body.
    if (!mBody) return mVelocity;
    const b2Vec2 v = mBody->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetLinearVelocity(glm::vec2 velocity) {
    mVelocity = velocity;
    if (mBody) Changing()->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
    return mBody ? mBody->GetAngularVelocity() * kDegreesPerRadian : mAngularVelocityDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    mAngularVelocityDeg = degreesPerSecond;
    if (mBody) Changing()->SetAngularVelocity(degreesPerSecond * kRadiansPerDegree);
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    // Early pushes add up by kind: two forces of (0, 5) reach the body as a single (0, 10).
    if (!mBody) {
        (mode == ForceMode2D::Force ? mPendingForce : mPendingImpulse) += force;
        return;
    }
    if (mode == ForceMode2D::Force)
        Changing()->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else
        Changing()->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddForceAtPosition(glm::vec2 force, glm::vec2 point, ForceMode2D mode) {
    if (!mBody) {
        // Not in the world yet: the push goes to the centre, the turn it would give is lost.
        AddForce(force, mode);
        return;
    }
    if (mode == ForceMode2D::Force)
        Changing()->ApplyForce(b2Vec2(force.x, force.y), ToMetres(point), true);
    else
        Changing()->ApplyLinearImpulse(b2Vec2(force.x, force.y), ToMetres(point), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!mBody) {
        (mode == ForceMode2D::Force ? mPendingTorque : mPendingAngularImpulse) += torque;
        return;
    }
    if (mode == ForceMode2D::Force)
        Changing()->ApplyTorque(torque, true);
    else
        Changing()->ApplyAngularImpulse(torque, true);
}

bool Rigidbody2D::IsAwake() const { return mBody ? mBody->IsAwake() : true; }

void Rigidbody2D::WakeUp() {
    if (mBody) Changing()->SetAwake(true);
}

// --- Pose

glm::vec2 Rigidbody2D::Position() const {
    // A pending target wins over the body's real pose, so code that moves by Position() + step
    // builds on its own last request: from x = 10, two moves of +5 in one frame ask for 20, not
    // 15.
    if (mHasMovePosition) return mMovePosition;
    if (mBody) return ToPixels(mBody->GetPosition());
    return glm::vec2(GetTransform().Position());
}

float Rigidbody2D::Rotation() const {
    if (mHasMoveRotation) return mMoveRotation;
    if (mBody) return mBody->GetAngle() * kDegreesPerRadian;
    // PoseOf gives radians, as Box2D does; both are turned into degrees here.
    return PoseOf(GetTransform().LocalToWorldMatrix()).angle * kDegreesPerRadian;
}

glm::vec2 Rigidbody2D::WorldCenterOfMass() const {
    return mBody ? ToPixels(mBody->GetWorldCenter()) : Position();
}

void Rigidbody2D::MovePosition(glm::vec2 position) {
    mHasMovePosition = true;
    mMovePosition = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    mHasMoveRotation = true;
    mMoveRotation = degrees;
}

}  // namespace Engine
