#pragma once
// Transform: where an object sits, relative to its parent. Every GameObject
// has exactly one, always its first component. Local values are stored; world
// values are computed through the parent chain on each call.
//
// Rotations are quaternions. Euler angles are in degrees and use one fixed
// order: a rotation about Z, then about X, then about Y (q = qY * qX * qZ).
// Read back, each angle is folded into 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_object.h"

namespace Engine {

class Transform : public Component {
public:
    Transform() = default;

    // --- Local values (relative to the parent)
    virtual glm::vec3 LocalPosition() const { return mLocalPosition; }
    virtual void SetLocalPosition(const glm::vec3& position) { mLocalPosition = position; }
    const glm::quat& LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const { return mLocalScale; }
    void SetLocalScale(const glm::vec3& scale) { mLocalScale = scale; }
    glm::vec3 LocalEulerAngles() const { return QuatToEuler(mLocalRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    // --- World values
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    glm::vec3 LossyScale() const;

    // --- Matrices and points
    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    Transform* Parent() const;
    // Itself as a RectTransform, or nullptr (a cheap check: no cast walk).
    virtual RectTransform* AsRectTransform() { return nullptr; }

    // --- Euler helpers in the fixed order
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);  // each in [0, 360)

protected:
    friend class GameObject;
    // Sets the local values so that the world matrix becomes `world`.
    void SetFromWorldMatrix(const glm::mat4& world);
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};
};

}  // namespace Engine
