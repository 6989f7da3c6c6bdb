#pragma once
// The 2D colliders: shapes in the physics world. A collider belongs to the
// nearest Rigidbody2D on its object or above it; without one it is a static
// shape of its own that follows its transform when moved. Shapes are given in
// the collider object's local space in design pixels, so the object's scale
// and its place under the body apply (a change to either is picked up at the
// next step). The collider's physics layer is its object's layer.
//
// A collider takes part while it is active and enabled (switching it off
// removes its shapes: the per-shape switch). isTrigger makes it a sensor: it
// reports OnTriggerEnter2D / Exit but pushes nothing.
//
//   BoxCollider2D      a rectangle of `size` around `offset`
//   CircleCollider2D   a circle
//   PolygonCollider2D  one or more outlines; each may be concave and is split
//                      into convex pieces of at most 8 corners
//   RingCollider2D     a closed ring between two radii (a plank's hole ring,
//                      which holds a screw standing in the hole)
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"

class b2Body;
class b2Fixture;

namespace Engine {

class PhysicsWorld2D;
class Rigidbody2D;

// One convex piece of a collider in the collider's local space (design pixels).
struct ColliderPiece2D {
    bool circle = false;
    glm::vec2 center{0.0f};          // circle
    float radius = 0.0f;             // circle
    std::vector<glm::vec2> points;   // convex polygon, counter-clockwise
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // --- Settings
    bool IsTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool on);
    glm::vec2 Offset() const { return mOffset; }
    void SetOffset(glm::vec2 offset);  // design pixels, in the object's local space
    float Density() const { return mDensity; }      // weights the body's mass between colliders
    void SetDensity(float density);
    float Friction() const { return mFriction; }    // default 0.4
    void SetFriction(float friction);
    float Bounciness() const { return mBounciness; }
    void SetBounciness(float bounciness);

    // --- State
    // The body it belongs to, or nullptr for a collider of its own.
    Rigidbody2D* AttachedRigidbody() const;
    // True when the point (design pixels, world) lies in one of its shapes now.
    bool OverlapPoint(glm::vec2 point) const;
    // Rebuilds the shapes at the next step or query (after changing a subclass's geometry).
    void Refresh();
    // The convex pieces, in local space, as they are given to the physics.
    std::vector<ColliderPiece2D> Pieces() const;

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Appends the collider's convex pieces in local space, without the offset.
    virtual void BuildPieces(std::vector<ColliderPiece2D>& out) const = 0;

private:
    friend class PhysicsWorld2D;

    PhysicsWorld2D* mWorld = nullptr;          // set while registered
    Rigidbody2D* mOwner = nullptr;             // the body whose shapes it is; null: its own
    b2Body* mOwnBody = nullptr;                // the static body of a collider of its own
    std::vector<b2Fixture*> mFixtures;
    glm::mat4 mShapeMatrix{1.0f};              // local space to body space when built
    uint64_t mTopology = 0;                    // world topology when the owner was found
    uint64_t mSyncedVersion = 0;               // the transform's WorldVersion when last synced
    bool mSynced = false;                      // mSyncedVersion and mLayer hold
    uint64_t mSerial = 0;                      // creation order, for stable query order
    int mLayer = 0;                            // the layer the fixtures were filtered with
    bool mShapeDirty = true;
    bool mIsTrigger = false;
    glm::vec2 mOffset{0.0f};
    float mDensity = 1.0f;
    float mFriction = 0.4f;
    float mBounciness = 0.0f;
};

class BoxCollider2D : public Collider2D {
public:
    glm::vec2 Size() const { return mSize; }
    void SetSize(glm::vec2 size);  // design pixels; refused (logged) unless both > 0
protected:
    void BuildPieces(std::vector<ColliderPiece2D>& out) const override;
private:
    glm::vec2 mSize{100.0f, 100.0f};
};

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return mRadius; }
    void SetRadius(float radius);  // design pixels; refused (logged) unless > 0
protected:
    void BuildPieces(std::vector<ColliderPiece2D>& out) const override;
private:
    float mRadius = 50.0f;
};

class PolygonCollider2D : public Collider2D {
public:
    // Each outline is a closed path of at least 3 corners, either winding.
    // Degenerate outlines (no area, crossing themselves) are logged and skipped.
    void SetPath(std::vector<glm::vec2> outline) { SetPaths({std::move(outline)}); }
    void SetPaths(std::vector<std::vector<glm::vec2>> outlines);
    const std::vector<std::vector<glm::vec2>>& Paths() const { return mPaths; }
protected:
    void BuildPieces(std::vector<ColliderPiece2D>& out) const override;
private:
    std::vector<std::vector<glm::vec2>> mPaths;
    std::vector<std::vector<glm::vec2>> mConvex;  // the split, kept with the paths
};

class RingCollider2D : public Collider2D {
public:
    float InnerRadius() const { return mInner; }
    float OuterRadius() const { return mOuter; }
    int Segments() const { return mSegments; }
    // Design pixels; refused (logged) unless 0 < inner < outer and 6 <= segments <= 64.
    void SetRing(float innerRadius, float outerRadius, int segments = 16);
protected:
    void BuildPieces(std::vector<ColliderPiece2D>& out) const override;
private:
    float mInner = 30.0f;
    float mOuter = 40.0f;
    int mSegments = 16;
};

// Splits a simple polygon (either winding, no self-crossing) into convex
// pieces of at most maxCorners corners, counter-clockwise. Returns nothing
// for fewer than 3 corners, no area or a self-crossing outline.
std::vector<std::vector<glm::vec2>> SplitIntoConvex(const std::vector<glm::vec2>& outline, int maxCorners = 8);

}  // namespace Engine
