#pragma once
// Private helpers of the physics files (nobody else includes this): unit
// conversion at the Box2D edge, poses read from transforms, and the shapes
// handed to Box2D.
#include <cmath>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/physics/physics_world_2d.h"

namespace Engine::PhysicsInternal {

inline constexpr float kRadiansPerDegree = 0.017453292519943295f;
inline constexpr float kDegreesPerRadian = 57.29577951308232f;

inline b2Vec2 ToMetres(glm::vec2 pixels) { return {PixelsToUnits(pixels.x), PixelsToUnits(pixels.y)}; }
inline glm::vec2 ToPixels(const b2Vec2& metres) { return {UnitsToPixels(metres.x), UnitsToPixels(metres.y)}; }

// A collider's fixtures carry its layer in their filter's group index, set
// whenever the collider's layer is, so the contact filter and every query
// read the layer off the fixture they already hold. Box2D's own group rule
// never runs: the world's contact filter decides every touch from the layer
// matrix.
inline b2Filter LayerFilter(int layer) {
    b2Filter filter;
    filter.groupIndex = static_cast<int16>(layer);
    return filter;
}
inline int FixtureLayer(const b2Fixture* fixture) { return fixture->GetFilterData().groupIndex; }

inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

inline b2BodyType ToB2Type(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Where a world matrix puts an object in the plane: its x, y, its turn about
// z, and what is left (scale, tilt) as the basis its shapes are measured in.
struct Pose {
    glm::vec2 position{0.0f};
    float angle = 0.0f;  // radians
    glm::mat4 basis{1.0f};
};

inline Pose PoseOf(const glm::mat4& world) {
    Pose pose;
    pose.position = glm::vec2(world[3]);
    pose.angle = std::atan2(world[0][1], world[0][0]);
    glm::mat4 frame = glm::translate(glm::mat4(1.0f), glm::vec3(pose.position, 0.0f));
    frame = glm::rotate(frame, pose.angle, glm::vec3(0.0f, 0.0f, 1.0f));
    pose.basis = glm::inverse(frame) * world;
    pose.basis[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    return pose;
}

inline glm::vec2 Apply(const glm::mat4& m, glm::vec2 p) { return glm::vec2(m * glm::vec4(p, 0.0f, 1.0f)); }

// A circle piece in body space (metres); false when it has no size.
inline bool MakeCircle(const ColliderPiece2D& piece, const glm::mat4& toBody, b2CircleShape& out) {
    const float scale = std::max(glm::length(glm::vec2(toBody[0])), glm::length(glm::vec2(toBody[1])));
    const float radius = PixelsToUnits(piece.radius * scale);
    if (!(radius > b2_linearSlop * 0.5f)) return false;
    out.m_p = ToMetres(Apply(toBody, piece.center));
    out.m_radius = radius;
    return true;
}

// A convex piece in body space (metres). Corners closer than Box2D welds are
// merged first; false when fewer than 3 are left or the piece has no area,
// since Box2D would otherwise put a 2 m box in its place.
inline bool MakePolygon(const ColliderPiece2D& piece, const glm::mat4& toBody, b2PolygonShape& out) {
    std::vector<b2Vec2> pts;
    for (glm::vec2 p : piece.points) {
        const b2Vec2 m = ToMetres(Apply(toBody, p));
        bool unique = true;
        for (const b2Vec2& q : pts)
            if (b2DistanceSquared(m, q) < 0.25f * b2_linearSlop * b2_linearSlop) unique = false;
        if (unique) pts.push_back(m);
    }
    if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return false;
    float area2 = 0.0f;
    for (size_t i = 0; i < pts.size(); ++i) area2 += b2Cross(pts[i], pts[(i + 1) % pts.size()]);
    if (std::fabs(area2) * 0.5f < b2_linearSlop * b2_linearSlop) return false;
    out.Set(pts.data(), static_cast<int32>(pts.size()));
    return out.m_count >= 3;
}

}  // namespace Engine::PhysicsInternal
