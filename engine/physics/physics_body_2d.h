#pragma once
// Rigidbody2D: makes its object a body of the physics world. The colliders on
// the object and on its descendants (down to the next Rigidbody2D) are the
// body's shapes; the body starts at the object's world position and rotation
// about z, and after each step writes its pose back to the transform. Moving
// the transform yourself teleports the body at the next step (any type).
//
// Units (physics_world_2d.h): positions in design pixels; velocities in world
// units per second; angles in degrees, angular velocity in degrees per second.
// The body exists while the component is active and enabled; values set
// before that are kept and applied when it joins the world.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"

class b2Body;

namespace Engine {

class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    // --- Kind
    RigidbodyType2D BodyType() const { return mType; }
    void SetBodyType(RigidbodyType2D type);  // at any time; a static body stops
    bool Simulated() const { return mSimulated; }
    void SetSimulated(bool on);  // off: no motion, no contacts, not found by queries
    CollisionDetectionMode2D CollisionDetection() const { return mDetection; }
    void SetCollisionDetection(CollisionDetectionMode2D mode);  // Continuous: no tunnelling

    // --- Mass and damping
    float Mass() const { return mMass; }  // kg, default 1, spread over the colliders
    void SetMass(float kg);               // refused (logged) unless > 0
    float GravityScale() const { return mGravityScale; }
    void SetGravityScale(float scale);
    float LinearDamping() const { return mLinearDamping; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return mAngularDamping; }
    void SetAngularDamping(float damping);
    bool FreezeRotation() const { return mFreezeRotation; }
    void SetFreezeRotation(bool on);

    // --- Motion
    glm::vec2 LinearVelocity() const;      // units/s
    void SetLinearVelocity(glm::vec2 velocity);
    float AngularVelocity() const;         // degrees/s, counter-clockwise positive
    void SetAngularVelocity(float degreesPerSecond);
    // Force (kg units/s^2) for one step, or an impulse (kg units/s) at once,
    // at the centre of mass or at a point in design pixels.
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(glm::vec2 force, glm::vec2 point, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);  // kg units^2/s^2
    bool IsAwake() const;
    void WakeUp();

    // --- Pose
    glm::vec2 Position() const;  // design pixels (the transform's until the body exists)
    float Rotation() const;      // degrees about z
    glm::vec2 WorldCenterOfMass() const;  // design pixels
    // Moves the body there during the next step, pushing what it meets (a
    // kinematic body's way to move); Position reads the target until then.
    void MovePosition(glm::vec2 position);
    void MoveRotation(float degrees);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    friend class Collider2D;
    friend class Joint2D;

    void ApplyPending();
    // The body, for a call that changes it: the world then runs its next step.
    b2Body* Changing();

    PhysicsWorld2D* mWorld = nullptr;  // set while registered
    b2Body* mBody = nullptr;
    RigidbodyType2D mType = RigidbodyType2D::Dynamic;
    CollisionDetectionMode2D mDetection = CollisionDetectionMode2D::Discrete;
    bool mSimulated = true;
    bool mFreezeRotation = false;
    bool mMassDirty = true;
    float mMass = 1.0f;
    float mGravityScale = 1.0f;
    float mLinearDamping = 0.0f;
    float mAngularDamping = 0.05f;
    // Held until the body exists.
    glm::vec2 mVelocity{0.0f};
    float mAngularVelocityDeg = 0.0f;
    glm::vec2 mPendingForce{0.0f};
    glm::vec2 mPendingImpulse{0.0f};
    float mPendingTorque = 0.0f;
    float mPendingAngularImpulse = 0.0f;
    // MovePosition / MoveRotation targets for the next step.
    bool mHasMovePosition = false;
    bool mHasMoveRotation = false;
    glm::vec2 mMovePosition{0.0f};
    float mMoveRotation = 0.0f;
    // The pose last written to or read from the transform, to notice moves.
    glm::vec2 mSyncedPosition{0.0f};
    uint64_t mSyncedVersion = 0;  // the transform's WorldVersion when last synced
    float mSyncedAngle = 0.0f;  // radians
    // The object's world scale without its position and turn: shapes of the
    // body's colliders are measured with it.
    glm::mat4 mShapeBasis{1.0f};
};

}  // namespace Engine
