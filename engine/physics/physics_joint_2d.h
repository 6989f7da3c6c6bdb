#pragma once
// 2D joints. A joint sits on an object with a Rigidbody2D and ties that body
// to a connected Rigidbody2D, or, with none, to a fixed point of the world.
// The joint exists while the component is active and enabled and both bodies
// are in the world; changes take effect at the next step. Bodies tied by a
// joint do not collide with each other unless enableCollision is set.
//
// HingeJoint2D pins the two bodies together at one point and lets them turn
// about it: a plank on a nail, the links of a chain or a rope.
#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

class b2Joint;

namespace Engine {

class PhysicsWorld2D;
class Rigidbody2D;

class Joint2D : public Component {
public:
    ~Joint2D() override;

    // The body tied to this one; nullptr ties it to the world.
    Rigidbody2D* ConnectedBody() const { return mConnected.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    bool EnableCollision() const { return mEnableCollision; }
    void SetEnableCollision(bool on);
    // The joint is in the world now.
    bool IsActiveJoint() const { return mJoint != nullptr; }

protected:
    Joint2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    void MarkDirty() { mDirty = true; }
    b2Joint* Native() const { return mJoint; }

private:
    friend class PhysicsWorld2D;

    PhysicsWorld2D* mWorld = nullptr;  // set while registered
    b2Joint* mJoint = nullptr;
    Handle<Rigidbody2D> mConnected;
    bool mHasConnected = false;        // a body was given (it may be gone since)
    bool mEnableCollision = false;
    bool mDirty = true;
};

class HingeJoint2D : public Joint2D {
public:
    // --- Anchors (design pixels)
    // The pin in this object's local space.
    glm::vec2 Anchor() const { return mAnchor; }
    void SetAnchor(glm::vec2 anchor);
    // The pin in the connected body's local space, or a world point without a
    // connected body. With AutoConfigureConnectedAnchor (the default) it is
    // worked out when the joint is made, so the pin holds where it stands.
    glm::vec2 ConnectedAnchor() const { return mConnectedAnchor; }
    void SetConnectedAnchor(glm::vec2 anchor);
    bool AutoConfigureConnectedAnchor() const { return mAutoConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on);

    // --- Limits and motor (degrees, relative to the turn when the joint was made)
    bool UseLimits() const { return mUseLimits; }
    float LowerAngle() const { return mLower; }
    float UpperAngle() const { return mUpper; }
    void SetLimits(bool use, float lowerDegrees = 0.0f, float upperDegrees = 0.0f);
    bool UseMotor() const { return mUseMotor; }
    float MotorSpeed() const { return mMotorSpeed; }      // degrees/s
    float MaxMotorTorque() const { return mMaxMotorTorque; }
    void SetMotor(bool use, float speedDegreesPerSecond = 0.0f, float maxTorque = 0.0f);

    // This body's turn relative to the connected one (degrees), 0 without a joint.
    float JointAngle() const;

    // --- Where the pin stands (design pixels, world space)
    // The pin as this body carries it, and as the connected body (or the
    // world) carries it. The two part when the joint is strained, for example
    // while a kinematic body it hangs on is moved faster than it can follow;
    // without a joint in the world they are worked out from the transforms.
    glm::vec2 WorldAnchor() const;
    glm::vec2 ConnectedWorldAnchor() const;

private:
    friend class PhysicsWorld2D;

    glm::vec2 mAnchor{0.0f};
    glm::vec2 mConnectedAnchor{0.0f};
    bool mAutoConnectedAnchor = true;
    bool mUseLimits = false;
    float mLower = 0.0f;
    float mUpper = 0.0f;
    bool mUseMotor = false;
    float mMotorSpeed = 0.0f;
    float mMaxMotorTorque = 0.0f;
};

}  // namespace Engine
