#pragma once
// PhysicsWorld2D: the 2D physics of the running App (Box2D 2.4 underneath).
// One world exists per App; it is made on first use and steps in the frame
// loop's Physics phase. Components put things into it: Rigidbody2D
// (physics_body_2d.h), the colliders (physics_collider_2d.h) and the joints
// (physics_joint_2d.h). Box2D itself is touched only in the physics files.
//
// World scale. Everything physical lives on the board canvas, whose
// transforms are in design pixels. One world unit is kPixelsPerUnit (100)
// design pixels (engine/render/render_types.h, the one constant), and one Box2D
// metre is one world unit, so a 180 x 64 px plank is a 1.8 x 0.64 m box and a
// screw head of 26 px radius is 0.26 m: well inside the sizes Box2D is tuned
// for. At the API:
// - positions, lengths, sizes, offsets, anchors and query geometry are in
//   design pixels, the same space as Transform world positions;
// - motion is in world units: gravity (units/s^2), linear velocity (units/s),
//   forces (kg units/s^2), torque; angles and angular velocity in degrees
//   (degrees per second); mass in kg.
// PixelsToUnits / UnitsToPixels convert.
//
// Stepping. Each frame adds the scaled frame time to an accumulator and runs
// fixed steps of FixedDeltaTime (1/50 s) while a whole step fits, at most
// kMaxStepsPerFrame per frame (the rest is dropped, so a long hitch does not
// snowball). Before each step: the fixed-step hooks run, then the world takes
// in what changed (new or moved bodies, colliders, joints, moved transforms).
// After each step: dynamic and kinematic bodies write their pose back to their
// transforms (x, y and the rotation about z; z is kept), then the contact and
// trigger events recorded during the step are delivered. Nothing depends on
// the wall clock and everything runs in creation order, so the same inputs
// give the same states.
//
// Rest. A settled board is hundreds of sleeping and static bodies, and Box2D
// walks all of them on every step although none can move. So a step leaves
// Box2D alone when nothing changed its state since the last real step (every
// change made here marks the world: bodies, colliders and joints made, moved,
// re-shaped, re-filtered or removed; masses; the collision matrix; gravity;
// the step length; forces, velocities, types, wake-ups), no dynamic or
// kinematic body was awake after it, no body has a MovePosition or
// MoveRotation pending and no event waits. Box2D would change nothing in such
// a step. Hooks, Sync, the step count, write-back and event delivery run as
// on any step.
//
// Events. Box2D's callbacks only record; components that implement
// PhysicsEvents2D on the collider's object (and on its body's object, when
// that differs) receive Enter/Exit after the step, where they may create,
// destroy, move or switch anything. Box2D also reports the end of a touch when
// a body or collider goes away; that exit is delivered after the next step.
//
// Layers. 32 layers, named in PhysicsLayers; a collider's layer is its
// object's layer (GameObject::SetLayer). Which layers collide is a 32 x 32
// matrix applied by our own contact filter (Box2D 2.4's filter bits are only
// 16 wide). The default matrix, chosen for the screw-and-plank board:
//
//   Layer                               collides with
//   0-5  (Default, ..., UI)             everything
//   6+i  "Board_i": planks of layer i,  Default..UI only: never another
//        screws without a plank,        plank (of any layer) and never any
//        ropes and chains of layer i    screw or hole ring
//   16+i "Nail_i": the screws that      Default..UI and "Nail_i" of the same
//        hold planks of layer i and     i only
//        those planks' hole rings
//   26-31 (unnamed)                     everything
//
// So a plank held by one screw hangs on that screw through the ring of its
// hole (both on "Nail_i"), its outline passes through every other screw and
// plank, and a plank with no screw falls past the whole board onto the wall
// (a Default collider below it), which removes it. Planks of one layer do not
// stack on each other, so nothing can keep a freed plank from reaching the
// wall, provided its hole rings are off by then (a ring left on still meets
// the screws of its own layer). SetLayerCollision changes the matrix at run
// time.
//
// Queries. "What is under this point" is a point query (AABB query plus the
// exact shape test), never a ray: Box2D's ray casts skip a shape that
// contains the ray's start. Point and overlap queries return colliders
// ordered nearest the viewer first: smallest world z of the collider's
// transform (the camera looks along +z); at equal z, the higher place in the
// board's stack ("Board_i" over "Nail_(i-1)", "Nail_i" over "Board_i", every
// other layer under the board), then the higher layer number, then the older
// collider. Raycast reports a collider containing the origin as a
// hit at distance 0. Queries see triggers unless SetQueriesHitTriggers(false),
// and see disabled colliders and non-simulated bodies never. A query first
// takes in colliders and bodies that were added, removed or reshaped since the
// last step; a transform moved by hand is seen from the next step on (so many
// queries in a row stay cheap).
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/object.h"
#include "engine/render/render_types.h"
#include "engine/scene/subscription.h"

class b2Fixture;
class b2Joint;

namespace Engine {

class App;
class Collider2D;
class Joint2D;
class Rigidbody2D;

inline constexpr float PixelsToUnits(float pixels) { return pixels / kPixelsPerUnit; }
inline constexpr float UnitsToPixels(float units) { return units * kPixelsPerUnit; }

// --- Layers

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kBoardLayerFirst = 6;   // "Board_0" .. "Board_9" are 6 .. 15
inline constexpr int kNailLayerFirst = 16;   // "Nail_0" .. "Nail_9" are 16 .. 25
inline constexpr int kBoardLayerCount = 10;

// The names of the 32 layers: "Default", "TransparentFX", "Ignore Raycast",
// (3 unnamed), "Water", "UI", "Board_0".."Board_9", "Nail_0".."Nail_9"; the
// rest are unnamed ("").
class PhysicsLayers {
public:
    static std::string_view Name(int layer);         // "" for unnamed or out of range
    static int NameToLayer(std::string_view name);   // -1 when no layer has the name
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    // The mask of the named layers; unknown names add nothing.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
};

// --- Events and query results

// One touch between two colliders, from the receiver's side.
struct Collision2D {
    Collider2D* self = nullptr;       // the receiver's collider
    Collider2D* other = nullptr;      // nullptr once it has been freed
    Rigidbody2D* selfBody = nullptr;  // attached bodies; nullptr for plain static colliders
    Rigidbody2D* otherBody = nullptr;
    glm::vec2 point{0.0f};            // a contact point in design pixels (Enter only)
    glm::vec2 normal{0.0f};           // from self towards other (Enter only)
    glm::vec2 relativeVelocity{0.0f}; // other's minus self's, units/s, at the start of the touch
};

// Components receive physics events by also deriving from this interface.
// Calls come after the step, in the order the touches began or ended.
class PhysicsEvents2D {
public:
    virtual ~PhysicsEvents2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    // other is nullptr when it was freed before the event could be delivered.
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0.0f};   // design pixels
    glm::vec2 normal{0.0f};
    float distance = 0.0f;   // design pixels from the origin
    explicit operator bool() const { return collider != nullptr; }
};

// --- The world

class PhysicsWorld2D {
public:
    static constexpr float kDefaultFixedStep = 1.0f / 50.0f;
    static constexpr float kDefaultGravityY = -9.81f;  // units/s^2, straight down
    static constexpr int kMaxStepsPerFrame = 8;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    // The world of the running App, made on first use. Throws UsageError when
    // no App is running.
    static PhysicsWorld2D& Current();
    static PhysicsWorld2D* TryCurrent();  // nullptr when none was made for the running App

    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // --- Stepping
    float FixedDeltaTime() const { return mFixedStep; }
    void SetFixedDeltaTime(float seconds);  // refused (logged) unless > 0
    // Adds frame time and runs the whole fixed steps that fit (the Physics phase calls it).
    void Advance(float seconds);
    // One fixed step now, outside the accumulator (tests, benchmarks).
    void Step();
    uint64_t StepCount() const { return mStepCount; }
    // Runs before each fixed step (the game's per-step pushes); same rules as CallbackList.
    [[nodiscard]] Subscription AddFixedStepHook(std::function<void()> hook);

    // --- Settings
    glm::vec2 Gravity() const { return mGravity; }   // units/s^2, default (0, -9.81)
    void SetGravity(glm::vec2 gravity);
    bool QueriesHitTriggers() const { return mQueriesHitTriggers; }
    void SetQueriesHitTriggers(bool on) { mQueriesHitTriggers = on; }

    // --- Collision matrix
    bool GetLayerCollision(int a, int b) const;
    void SetLayerCollision(int a, int b, bool collide);  // symmetric; bad layers are logged
    uint32_t CollisionMask(int layer) const;              // the layers `layer` collides with
    void ResetLayerCollisions();                          // back to the default matrix above

    // --- Queries (positions and sizes in design pixels, angles in degrees)
    Collider2D* OverlapPoint(glm::vec2 point, uint32_t layerMask = kAllLayers);
    std::vector<Collider2D*> OverlapPointAll(glm::vec2 point, uint32_t layerMask = kAllLayers);
    // Whether any collider on the mask's layers that `accept` takes contains
    // any of the points; one search of the points' bounds, stopping at the
    // first such collider, in no particular order (no list, no sort). It
    // searches a grid of the fixtures' places rather than Box2D's tree, so
    // its cost does not grow with the world; the grid is made again on the
    // first call after a step moved something or anything else changed.
    bool AnyOverlapPoints(std::span<const glm::vec2> points, uint32_t layerMask,
                          const std::function<bool(const Collider2D&)>& accept);
    std::vector<Collider2D*> OverlapCircleAll(glm::vec2 center, float radius, uint32_t layerMask = kAllLayers);
    std::vector<Collider2D*> OverlapBoxAll(glm::vec2 center, glm::vec2 size, float angle,
                                           uint32_t layerMask = kAllLayers);
    // The nearest hit along direction (need not be unit length) within distance.
    RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = kUnlimited,
                         uint32_t layerMask = kAllLayers);

    // --- Introspection (tests and benchmarks)
    size_t BodyCount() const;     // Box2D bodies alive, static ones of plain colliders included
    size_t JointCount() const;
    size_t ContactCount() const;  // touching contacts
    uint64_t RestingStepCount() const { return mRestingSteps; }  // steps that left Box2D alone

private:
    friend class Collider2D;
    friend class Joint2D;
    friend class Rigidbody2D;
    struct Impl;

    explicit PhysicsWorld2D(App& app);
    static std::unique_ptr<PhysicsWorld2D>& Slot();

    // Registration by the components (OnEnable / OnDisable).
    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    void AddJoint(Joint2D* joint);
    void RemoveJoint(Joint2D* joint);
    void CheckUnlocked(const char* what) const;
    // Every change to Box2D's state made between steps passes here, so the
    // next step runs Box2D (see Rest above).
    void MarkChanged() {
        mChanged = true;
        ++mPlaceVersion;
    }
    bool AtRest() const;

    // Takes in every change since the last step (creation, transforms, shapes).
    void Sync();
    void SyncForQueries();  // Sync only when components joined, left or changed shape
    void SyncBody(Rigidbody2D& body);
    void SyncCollider(Collider2D& collider);
    void SyncJoint(Joint2D& joint);
    void UpdateMass(Rigidbody2D& body);
    void WriteBack();
    void DeliverEvents();
    void DestroyFixtures(Collider2D& collider);
    std::vector<Collider2D*> SortedHits(std::vector<Collider2D*> hits) const;
    bool Accepts(const b2Fixture* fixture, uint32_t layerMask) const;  // layer mask and trigger setting
    // Box2D's goodbyes when a body takes its fixtures and joints with it.
    static void FixtureGone(b2Fixture* fixture);
    static void JointGone(b2Joint* joint);

    std::unique_ptr<Impl> mImpl;
    App* mApp;
    Subscription mPhaseHook;
    Subscription mQuitHook;
    CallbackList<> mStepHooks;
    std::array<uint32_t, kPhysicsLayerCount> mMatrix{};
    glm::vec2 mGravity{0.0f, kDefaultGravityY};
    float mFixedStep = kDefaultFixedStep;
    double mAccumulator = 0.0;
    uint64_t mStepCount = 0;
    uint64_t mTopology = 1;       // moves on whenever a body joins or leaves
    uint64_t mNextSerial = 1;     // creation order of colliders, for stable query order
    bool mQueriesHitTriggers = true;
    bool mSyncing = false;
    bool mQueryDirty = true;  // a component joined, left or changed shape since the last Sync
    bool mChanged = true;     // Box2D's state changed since the last real step
    bool mAnyAwake = true;    // a dynamic or kinematic body was awake after the last real step
    uint64_t mRestingSteps = 0;
    // Moves on with every change to Box2D's state and every real step: what
    // a cached picture of the fixtures' places is checked against.
    uint64_t mPlaceVersion = 1;
};

}  // namespace Engine
