/*
 * Keeps local values and works out matrices only when they are read. A setter that changes
 * something goes through LocalChanged, which tells the parent and marks the world matrices from
 * here down; a later read climbs to the nearest ancestor with a current matrix and rebuilds on the
 * way back. World setters convert into the parent's space and then use the local setters, so they
 * mark the same things.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/rect_transform.h"


namespace Engine {
namespace {

// Angles a hair below 360 are rounding noise around 0.
float FoldDegrees(float degrees) {
    // fmod keeps the sign: -90 stays -90 and becomes 270 below, while 725 gives 5. Adding 360 to a
    // tiny negative can round to 360 itself, which the last test turns into 0.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the value just past 1, where asin would give NaN. asin stays within
    // -90..90, so (100, 0, 0) reads back as (80, 180, 180), the same rotation.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; give it all to Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {FoldDegrees(glm::degrees(x)), FoldDegrees(glm::degrees(y)), FoldDegrees(glm::degrees(z))};
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    if (position == mLocalPosition) return;
    mLocalPosition = position;
    LocalChanged();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    const float len = glm::length(rotation);
    // Accepts any length; a zero quaternion becomes no rotation instead of a division by zero.
    const glm::quat normalised = len > 0.0f ? rotation / len : glm::quat(1, 0, 0, 0);
    if (normalised == mLocalRotation) return;
    mLocalRotation = normalised;
    LocalChanged();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    if (scale == mLocalScale) return;
    mLocalScale = scale;
    LocalChanged();
}

// --- Keeping the matrices current

void Transform::LocalChanged() {
    mLocalDirty = true;
    // Kept outside MarkWorldDirty, whose early return would otherwise hide a second move from the
    // parent's ChildrenVersion.
    TellParent();
    MarkWorldDirty();
}

void Transform::TellParent() const {
    if (Transform* parent = Parent()) parent->ChildrenChanged();
}

void Transform::MarkWorldDirty() {
    // This holds because reading a child's world matrix first brings its parents up to date. It
    // also means three moves without a read raise the version once.
    if (mWorldDirty) return;  // everything under it is marked already
    mWorldDirty = true;
    ++mWorldVersion;
    MarkChildren(false);
}

void Transform::MarkChildren(bool rectChanged) const {
    const GameObject& object = GetGameObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Transform& child = object.Child(i)->GetTransform();
        if (!rectChanged) child.MarkWorldDirty();
        else if (RectTransform* rect = child.AsRectTransform()) rect->ParentRectChanged();
    }
}

void Transform::ParentChanged() {
    mLocalDirty = true;
    TellParent();
    // No early return here: a transform that has just replaced another starts out dirty while its
    // children may still be marked current. The new parent link must already be set, since
    // TellParent follows it.
    mWorldDirty = true;
    ++mWorldVersion;
    MarkChildren(false);
}

Transform* Transform::Parent() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
    if (mLocalDirty) {
        // Points are scaled, then rotated, then moved. The position comes through the virtual
        // getter, so a subclass can supply its own.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), LocalPosition());
        m *= glm::mat4_cast(mLocalRotation);
        mLocal = glm::scale(m, mLocalScale);
        mLocalDirty = false;
    }
    return mLocal;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (mWorldDirty) {
        const Transform* parent = Parent();
        mWorld = parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        mWorldDirty = false;
        mInverseDirty = true;
    }
    return mWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Read first: this call may rebuild the world matrix and so set mInverseDirty.
    const glm::mat4 world = LocalToWorldMatrix();
    if (mInverseDirty) {
        mWorldInverse = glm::inverse(world);
        mInverseDirty = false;
    }
    return mWorldInverse;
}
glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& position) {
    const Transform* parent = Parent();
    // With a parent at (10, 0, 0) and scale 2, world (14, 0, 0) becomes local (2, 0, 0).
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * mLocalRotation : mLocalRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    // Multiplied axis by axis, ignoring rotation: under a parent scaled (2, 1, 1), a child turned
    // 90 degrees about Z still reports (2, 1, 1), though its Y axis is the stretched one.
    return parent ? parent->LossyScale() * mLocalScale : mLocalScale;
}

void Transform::SetFromWorldMatrix(const glm::mat4& world) {
    const Transform* parent = Parent();
    const glm::mat4 local = parent ? glm::inverse(parent->LocalToWorldMatrix()) * world : world;
    glm::vec3 scale(glm::length(glm::vec3(local[0])), glm::length(glm::vec3(local[1])),
                    glm::length(glm::vec3(local[2])));
    // Column lengths lose the sign, and a mirrored matrix is no rotation, so the flip goes to X. A
    // mirror in Z thus comes back as scale (-1, 1, 1) with a half turn about Y.
    if (glm::determinant(glm::mat3(local)) < 0.0f) scale.x = -scale.x;
    glm::mat3 rot(1.0f);
    // A zero-scaled axis keeps its identity column, avoiding a division by zero.
    for (int i = 0; i < 3; ++i)
        if (scale[i] != 0.0f) rot[i] = glm::vec3(local[i]) / scale[i];
    SetLocalScale(scale);
    SetLocalRotation(glm::quat_cast(rot));
    SetLocalPosition(glm::vec3(local[3]));
}

}  // namespace Engine
