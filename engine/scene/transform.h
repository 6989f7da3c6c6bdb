#pragma once
// Transform: where an object sits, relative to its parent. Every GameObject
// has exactly one, always its first component. Local values are stored; the
// local and world matrices are kept once computed and computed again only
// after something they depend on changed: a setter that changes a value
// marks the object and everything under it (an object already marked has
// everything under it marked, so marking stops there), and so does a new
// parent. A frame in which nothing moves then costs no matrix work at all.
//
// Rotations are quaternions. Euler angles are in degrees and use one fixed
// order: a rotation about Z, then about X, then about Y (q = qY * qX * qZ).
// Read back, each angle is folded into 0..360.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/game_object.h"

namespace Engine {

class Transform : public Component {
public:
    Transform() = default;

    // --- Local values (relative to the parent)
    virtual glm::vec3 LocalPosition() const { return mLocalPosition; }
    virtual void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const { return mLocalScale; }
    void SetLocalScale(const glm::vec3& scale);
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

    // A number that moves on whenever the world matrix may have changed
    // since it was last read. Read the matrix, then this; while it stays the
    // same, so does the matrix (what the physics world skips on).
    uint64_t WorldVersion() const { return mWorldVersion; }
    // A number that moves on whenever what its direct children are, or where
    // they sit relative to it, may have changed: a child's local values
    // (any of its setters, a new parent, a new kind of transform), a child
    // joining or leaving, a change of the children's order. With its own
    // WorldVersion it says whether any child's world place moved, without
    // reading the children.
    uint64_t ChildrenVersion() const { return mChildrenVersion; }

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

    // Its own local values changed: its local matrix and every world matrix
    // from it down are out of date, and its parent's children moved.
    void LocalChanged();
    // Its children changed (one joined, left or moved in the order).
    void ChildrenChanged() { ++mChildrenVersion; }
    // It changed relative to its parent: the parent's ChildrenVersion moves on.
    void TellParent() const;
    // Its world matrix and those under it are out of date.
    void MarkWorldDirty();
    // Its place in the tree changed (a new parent, or a new kind of
    // transform): everything it kept, and everything under it, is out of date.
    virtual void ParentChanged();
    // Tells each child that what it reads of this object changed.
    void MarkChildren(bool rectChanged) const;

private:
    // The versions first, beside the object's own header: a reader that
    // skips on them touches one line of the transform.
    uint64_t mWorldVersion = 0;
    uint64_t mChildrenVersion = 0;

protected:
    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};

private:
    mutable glm::mat4 mLocal{1.0f};
    mutable glm::mat4 mWorld{1.0f};
    mutable glm::mat4 mWorldInverse{1.0f};
    mutable bool mLocalDirty = true;
    mutable bool mWorldDirty = true;
    mutable bool mInverseDirty = true;
};

}  // namespace Engine
