/*
 * Keeps a Box2D world and the scene's components in agreement. In the physics phase Advance turns
 * frame time into fixed steps; each Step runs the hooks, takes in component changes through Sync,
 * lets Box2D simulate, writes the results back to the transforms and then hands out the recorded
 * contacts. Sync goes from bodies to colliders to joints to masses, as each stage builds on the
 * one before. A change of mTopology makes colliders look for their body again, and mPlaceVersion
 * tells the point grid that it is out of date. Callers give places in design pixels, while Box2D
 * works in metres.
 */
#include "engine/physics/physics_world_2d.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <box2d/box2d.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/app.h"
#include "engine/platform/log.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/internal/physics_internal_2d.h"
#include "engine/physics/physics_joint_2d.h"
#include "engine/scene/transform.h"
#include "engine/scene/usage_error.h"

namespace Engine {

using namespace PhysicsInternal;

namespace {

// Solver passes in each step: more of them make joints and stacks stiffer, and every step that is
// not skipped pays for them.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// An "unlimited" ray stops this far away (design pixels): far beyond any board.
constexpr float kLongRay = 1.0e6f;

// Names of the layers; the board's twenty come from the game's conventions.
const std::array<std::string, kPhysicsLayerCount>& LayerNames() {
    // Built on first use and not changed afterwards, so the views that Name hands out stay valid.
    // Slots that get no name here hold an empty string.
    static const std::array<std::string, kPhysicsLayerCount> names = [] {
        std::array<std::string, kPhysicsLayerCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        for (int i = 0; i < kBoardLayerCount; ++i) {
            n[kBoardLayerFirst + i] = "Board_" + std::to_string(i);
            n[kNailLayerFirst + i] = "Nail_" + std::to_string(i);
        }
        return n;
    }();
    return names;
}

bool IsBoardLayer(int layer) { return layer >= kBoardLayerFirst && layer < kBoardLayerFirst + kBoardLayerCount; }
bool IsNailLayer(int layer) { return layer >= kNailLayerFirst && layer < kNailLayerFirst + kBoardLayerCount; }

// Boards pass through boards and nails of every layer, their own included; nails meet only nails
// of the same layer; every other pair collides. So Board_3 and Nail_3 do not collide, Nail_3 and
// Nail_3 do, Nail_3 and Nail_4 do not, and Board_3 and Default do. The answer is the same with a
// and b swapped, which keeps the matrix built from it symmetric.
bool DefaultCollides(int a, int b) {
    if (IsBoardLayer(a) && (IsBoardLayer(b) || IsNailLayer(b))) return false;
    if (IsBoardLayer(b) && IsNailLayer(a)) return false;
    if (IsNailLayer(a) && IsNailLayer(b)) return a == b;
    return true;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

// Where a layer sits in the board's stack: board layer i's planks over layer
// i - 1's screws, its own screws over its planks; other layers under all.
int BoardStackRank(int layer) {
    // From the bottom up: Nail_1 is 3, Board_2 is 4, Nail_2 is 5, Board_3 is 6. Layers outside
    // both groups get -1, below Board_0 at 0.
    if (IsBoardLayer(layer)) return 2 * (layer - kBoardLayerFirst);
    if (IsNailLayer(layer)) return 2 * (layer - kNailLayerFirst) + 1;
    return -1;
}

// A touch between two colliders, kept until it is delivered after the step.
struct RecordedContact {
    // Handles, because a handler called for an earlier event may destroy either collider before
    // this one is delivered.
    Handle<Collider2D> a;
    Handle<Collider2D> b;
    bool begin = false;
    bool trigger = false;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};   // from a towards b
    glm::vec2 relative{0.0f}; // b's velocity minus a's, units/s
};

using PairKey = std::array<uint32_t, 4>;

PairKey KeyOf(const Collider2D* a, const Collider2D* b) {
    // The smaller id goes first, so a touch has one key whichever way round Box2D reports its
    // fixtures: indices 7 and 3 give the same key as 3 and 7. The generation is part of the key,
    // so an index used again does not pick up the count of the object that had it before.
    ObjectId x = a->Id(), y = b->Id();
    if (y.index < x.index || (y.index == x.index && y.generation < x.generation)) std::swap(x, y);
    return {x.index, x.generation, y.index, y.generation};
}

// The matrices are multiplied up afresh in a sync, so an exact comparison would see rounding as a
// change and have SyncCollider rebuild the fixtures.
bool Close(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            const float tolerance = c == 3 ? 1e-3f : 1e-4f;  // translation is in pixels
            if (std::fabs(a[c][r] - b[c][r]) > tolerance) return false;
        }
    return true;
}

// The fixtures' boxes at their bodies' current places in a uniform grid, for
// the many-points test a board runs for every screw. Box2D's tree answers the
// same question, but its depth grows with the whole world while a screw only
// ever meets the few planks around it; a grid cell holds about as many
// fixtures however large the board is. It is built again on the first query
// after anything in Box2D moved, joined, left or changed layer.
class FixtureGrid {
public:
    // An entry is copied into each cell its box covers. It carries the box and the layer bit so
    // that a scan can turn it down without following the fixture pointer.
    struct Entry {
        b2AABB box;              // tight, at the body's place when built
        uint32_t layerBit = 0;   // the fixture's layer, as a mask bit
        uint16_t column = 0;     // the first cell it lies in
        uint16_t row = 0;
        b2Fixture* fixture = nullptr;
    };

    // Collects the boxes into mScratch, picks a cell size from them, then sorts them into cells in
    // two passes over the same list: one to count, one to place.
    void Build(b2World& world) {
        mScratch.clear();
        b2AABB bounds;
        // An inside-out box, so that the first Combine takes over the first fixture's box as it
        // is.
        bounds.lowerBound.Set(INFINITY, INFINITY);
        bounds.upperBound.Set(-INFINITY, -INFINITY);
        float extents = 0.0f;
        for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
            if (!body->IsEnabled()) continue;  // Box2D keeps no broad-phase entry for it either
            const b2Transform& place = body->GetTransform();
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                const b2Shape* shape = f->GetShape();
                for (int32 child = 0; child < shape->GetChildCount(); ++child) {
                    Entry e;
                    shape->ComputeAABB(&e.box, place, child);
                    // One box with NaN or infinite corners would spoil the bounds and the average
                    // size, and with them the cells of all the other fixtures.
                    if (!e.box.IsValid()) continue;
                    e.layerBit = PhysicsLayers::Bit(FixtureLayer(f));
                    e.fixture = f;
                    bounds.Combine(e.box);
                    const b2Vec2 size = e.box.upperBound - e.box.lowerBound;
                    extents += std::max(size.x, size.y);
                    mScratch.push_back(e);
                }
            }
        }
        // The grid is left empty but usable here: with mColumns at 0, Any returns before it reads
        // a cell.
        mEntries.clear();
        mStarts.assign(1, 0);
        mColumns = mRows = 0;
        if (mScratch.empty()) return;

        // Cells about as wide as an average fixture, with no more cells than
        // a few per fixture.
        const b2Vec2 span = bounds.upperBound - bounds.lowerBound;
        const size_t most = 4 * mScratch.size() + 64;
        float cell = std::max(extents / static_cast<float>(mScratch.size()), kSmallestCell);
        auto count = [&](float length) { return std::max(1, static_cast<int>(std::ceil(length / cell))); };
        // Keeps a few small fixtures spread far apart from asking for a huge table. With 100
        // fixtures at most 464 cells are allowed. If they average 0.5 m over 100 m by 100 m, the
        // first try is 200 by 200 cells; six enlargements bring the cell to about 5.7 m and the
        // grid to 18 by 18, or 324 cells. The loop ends because each count drops to 1 at last.
        while (static_cast<size_t>(count(span.x)) * static_cast<size_t>(count(span.y)) > most ||
               count(span.x) > kMostAlongAnAxis || count(span.y) > kMostAlongAnAxis)
            cell *= 1.5f;
        mOrigin = bounds.lowerBound;
        mInverseCell = 1.0f / cell;
        mColumns = count(span.x);
        mRows = count(span.y);

        // Counted first, then placed: one block for every cell's list.
        mStarts.assign(static_cast<size_t>(mColumns) * mRows + 1, 0);
        for (Entry& e : mScratch) {
            const CellRange r = CellsOf(e.box);
            e.column = static_cast<uint16_t>(r.x0);
            e.row = static_cast<uint16_t>(r.y0);
            // Counted one slot further on, so that the running sum below turns counts into starts.
            // Cells with 2, 0 and 3 entries give 0, 2, 0, 3 and then 0, 2, 2, 5: the middle cell
            // is the empty range [2, 2), the last one [2, 5).
            ForCells(r, [&](size_t c) { ++mStarts[c + 1]; });
        }
        for (size_t c = 1; c < mStarts.size(); ++c) mStarts[c] += mStarts[c - 1];
        mEntries.resize(mStarts.back());
        // The next free place in each cell. It is a copy because mStarts must keep the starts for
        // Any. The placing pass has to visit the same cells as the counting pass, or entries would
        // spill into a neighbour's range.
        mFill.assign(mStarts.begin(), mStarts.end() - 1);
        for (const Entry& e : mScratch) ForCells(CellsOf(e.box), [&](size_t c) { mEntries[mFill[c]++] = e; });
    }

    // Calls visit(fixture) for each fixture on the mask's layers whose box
    // touches `query`, once each, until visit returns true; whether it did.
    template <class Visit>
    bool Any(const b2AABB& query, uint32_t layerMask, Visit&& visit) const {
        if (mColumns == 0) return false;
        const CellRange range = CellsOf(query);
        if (range.empty) return false;
        for (int y = range.y0; y <= range.y1; ++y) {
            for (int x = range.x0; x <= range.x1; ++x) {
                const size_t c = static_cast<size_t>(y) * mColumns + x;
                for (uint32_t i = mStarts[c]; i < mStarts[c + 1]; ++i) {
                    // A box over several cells is met in each of them. If it starts in column 2
                    // and the query in column 3, max(2, 3) = 3 lets only the copy in column 3
                    // through, and the one in column 4 is passed over. This spares a list of
                    // fixtures already seen, but needs column and row to be the entry's true first
                    // cell.
                    const Entry& e = mEntries[i];
                    if (!(e.layerBit & layerMask) || !b2TestOverlap(e.box, query)) continue;
                    // A fixture across several of these cells is met only in
                    // the first one of them the query reaches.
                    if (std::max<int>(e.column, range.x0) != x || std::max<int>(e.row, range.y0) != y) continue;
                    if (visit(e.fixture)) return true;
                }
            }
        }
        return false;
    }

private:
    static constexpr float kSmallestCell = 0.05f;  // metres
    static constexpr int kMostAlongAnAxis = 4096;  // so a cell's place fits an Entry

    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool empty = true;
    };

    // The cell along one axis, -1 before the first (and for NaN); no floor()
    // call, which is a library call on a plain x86-64 build.
    static int Index(float cells) {
        // The test is turned round so that NaN fails it too. Without it the cast would cut -0.3 to
        // 0 and place something left of the grid in its first cell. The upper limit is applied
        // before the cast, since converting a float too large for an int is undefined.
        if (!(cells >= 0.0f)) return -1;
        return cells < static_cast<float>(kMostAlongAnAxis) ? static_cast<int>(cells) : kMostAlongAnAxis;
    }
    int Column(float x) const { return Index((x - mOrigin.x) * mInverseCell); }
    int Row(float y) const { return Index((y - mOrigin.y) * mInverseCell); }

    CellRange CellsOf(const b2AABB& box) const {
        CellRange r;
        const int x0 = Column(box.lowerBound.x), x1 = Column(box.upperBound.x);
        const int y0 = Row(box.lowerBound.y), y1 = Row(box.upperBound.y);
        // A box wholly outside the grid gives an empty range; one that is partly outside is cut
        // down to the cells that exist.
        if (x1 < 0 || y1 < 0 || x0 >= mColumns || y0 >= mRows) return r;
        r.x0 = std::max(x0, 0);
        r.y0 = std::max(y0, 0);
        // The far edge can fall one past the end: a span of 2 m in cells of 0.5 m has 4 columns,
        // yet x = 2 m gives index 4, which is brought back to 3.
        r.x1 = std::min(x1, mColumns - 1);
        r.y1 = std::min(y1, mRows - 1);
        r.empty = false;
        return r;
    }

    template <class Each>
    void ForCells(const CellRange& r, Each&& each) const {
        if (r.empty) return;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) each(static_cast<size_t>(y) * mColumns + x);
    }

    b2Vec2 mOrigin{0.0f, 0.0f};
    float mInverseCell = 1.0f;
    int mColumns = 0;
    int mRows = 0;
    std::vector<uint32_t> mStarts;  // cell c's entries are [mStarts[c], mStarts[c + 1])
    std::vector<Entry> mEntries;
    std::vector<Entry> mScratch;    // kept between builds for its capacity
    std::vector<uint32_t> mFill;
};

}  // namespace

// --- PhysicsLayers

std::string_view PhysicsLayers::Name(int layer) {
    return ValidLayer(layer) ? std::string_view(LayerNames()[layer]) : std::string_view();
}

int PhysicsLayers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (int i = 0; i < kPhysicsLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

uint32_t PhysicsLayers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

// --- Box2D's callbacks: they only record.

struct PhysicsWorld2D::Impl : b2ContactFilter, b2ContactListener, b2DestructionListener {
    explicit Impl(PhysicsWorld2D& owner) : owner(owner), world(b2Vec2(0.0f, kDefaultGravityY)) {
        world.SetContactFilter(this);
        world.SetContactListener(this);
        world.SetDestructionListener(this);
        // A default definition makes a static body at the origin, unturned and without fixtures.
        // Joints without a connected body are tied to it, and since its local space is the
        // world's, their world anchors need no further change. BodyCount leaves it out.
        b2BodyDef def;
        ground = world.CreateBody(&def);
    }

    // Takes the place of Box2D's own filtering by category and mask, so the matrix alone decides
    // between layers. One row is enough to look at because the matrix is kept symmetric. Box2D
    // asks again for an existing pair only after a Refilter, which is why changes to the matrix
    // call it.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const int la = FixtureLayer(a), lb = FixtureLayer(b);
        return (owner.mMatrix[la] & (1u << lb)) != 0;
    }

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

    // Box2D calls SayGoodbye only for joints and fixtures that go along with a destroyed body.
    // After a direct DestroyJoint or DestroyFixture the caller clears the pointers itself.
    void SayGoodbye(b2Joint* joint) override { PhysicsWorld2D::JointGone(joint); }
    void SayGoodbye(b2Fixture* fixture) override {
        ++owner.mPlaceVersion;  // the point grid must not keep it
        PhysicsWorld2D::FixtureGone(fixture);
    }

    void Record(b2Contact* contact, bool begin) {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b || a == b) return;
        // A collider of several pieces touches through several fixtures: one
        // Enter when the first begins, one Exit when the last ends.
        int& count = touching[KeyOf(a, b)];
        // For a plank of two pieces landing on a floor, the first begin takes the count from 0 to
        // 1 and is recorded, the second takes it to 2 and is not. On leaving, 2 to 1 is silent and
        // 1 to 0 records the Exit.
        if (begin) {
            if (count++ > 0) return;
        } else {
            if (count <= 0) return;
            if (--count > 0) return;
            // count refers into this map entry and must not be used after the erase.
            touching.erase(KeyOf(a, b));
        }
        RecordedContact r;
        r.a = a;
        r.b = b;
        r.begin = begin;
        r.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        // Exits and triggers keep zero for point, normal and relative velocity, as there is no
        // manifold to read. The velocities are taken now because by the end of the step the solver
        // has changed them. Box2D's normal runs from fixture A to fixture B, which matches a and b
        // here.
        if (begin && !r.trigger && contact->GetManifold()->pointCount > 0) {
            b2WorldManifold m;
            contact->GetWorldManifold(&m);
            r.point = ToPixels(m.points[0]);
            r.normal = {m.normal.x, m.normal.y};
            const b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(m.points[0]);
            const b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(m.points[0]);
            r.relative = {vb.x - va.x, vb.y - va.y};
        }
        events.push_back(r);
    }

    PhysicsWorld2D& owner;
    b2World world;
    b2Body* ground = nullptr;
    std::vector<Rigidbody2D*> bodies;     // registration order
    std::vector<Collider2D*> colliders;
    std::vector<Joint2D*> joints;
    std::vector<RecordedContact> events;
    std::map<PairKey, int> touching;
    FixtureGrid grid;            // for AnyOverlapPoints
    uint64_t gridPlaceVersion = 0;  // the owner's place version the grid was built at
};

// --- The world of the running App

std::unique_ptr<PhysicsWorld2D>& PhysicsWorld2D::Slot() {
    static std::unique_ptr<PhysicsWorld2D> world;
    return world;
}

PhysicsWorld2D& PhysicsWorld2D::Current() {
    App& app = App::Current();
    auto& slot = Slot();
    if (slot && slot->mApp == &app) return *slot;
    // While an App shuts down its objects still leave the world it had.
    if (slot && !slot->mApp && app.AppState().quitting) return *slot;
    // A new App gets a fresh world. The new one is constructed before the old one is destroyed,
    // and the old one's destructor then cuts loose the components still registered with it.
    slot.reset(new PhysicsWorld2D(app));
    return *slot;
}

PhysicsWorld2D* PhysicsWorld2D::TryCurrent() {
    App* app = App::TryCurrent();
    auto& slot = Slot();
    // Creates nothing, unlike Current, and gives nullptr once the App has quit, since mApp is
    // cleared then.
    return app && slot && slot->mApp == app ? slot.get() : nullptr;
}

PhysicsWorld2D::PhysicsWorld2D(App& app) : mImpl(std::make_unique<Impl>(*this)), mApp(&app) {
    ResetLayerCollisions();
    mPhaseHook = app.AddPhaseHook(Phase::Physics, [this] {
        if (mApp) Advance(mApp->Timing().deltaTime);
    });
    // Clearing mApp ends the stepping but keeps the world itself alive, so that components
    // destroyed during the shutdown can still unregister. Current recognises this state by the
    // null mApp.
    mQuitHook = app.AppState().onQuit.Add([this] {
        mApp = nullptr;
        mPhaseHook.Reset();
    });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components that outlive the world must not reach into it.
    for (Rigidbody2D* b : mImpl->bodies) {
        b->mWorld = nullptr;
        b->mBody = nullptr;
    }
    for (Collider2D* c : mImpl->colliders) {
        c->mWorld = nullptr;
        c->mOwner = nullptr;
        c->mOwnBody = nullptr;
        c->mFixtures.clear();
    }
    for (Joint2D* j : mImpl->joints) {
        j->mWorld = nullptr;
        j->mJoint = nullptr;
    }
}

// Box2D does not allow bodies, fixtures or joints to be made or destroyed while it steps. The Add
// and Remove methods ask here before they touch it, and the text names what the caller did.
void PhysicsWorld2D::CheckUnlocked(const char* what) const {
    if (mImpl->world.IsLocked())
        FailUsage(std::string(what) + " during the physics step; do it after the step (in a physics event or later)");
}

// --- Stepping

void PhysicsWorld2D::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        LogError("PhysicsWorld2D::SetFixedDeltaTime needs a positive step; keeping " + std::to_string(mFixedStep));
        return;
    }
    // Setting the same length again leaves a resting world at rest.
    if (seconds == mFixedStep) return;
    mFixedStep = seconds;
    MarkChanged();  // Box2D scales its warm start by the ratio of step lengths
}

void PhysicsWorld2D::Advance(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    // Time left over carries on to the next frame. With steps of 1/50 s and frames of 1/60 s the
    // first frame makes no step and the next five make one each: five steps in six frames, with
    // nothing left.
    mAccumulator += seconds;
    const double step = mFixedStep;
    int steps = 0;
    // The small slack keeps 3 frames of 1/60 s from missing 2.5 steps of 1/50 s by rounding.
    while (mAccumulator + 1e-9 >= step && steps < kMaxStepsPerFrame) {
        mAccumulator -= step;
        Step();
        ++steps;
    }
    // When a long frame has used up its steps, the whole steps still owed are dropped and only the
    // fraction is kept: 0.07 s left with a step of 0.02 s becomes 0.01 s. Otherwise a slow frame
    // would burden the following ones with its backlog.
    if (mAccumulator + 1e-9 >= step) mAccumulator = std::fmod(mAccumulator, step);
    // The slack can start a step up to 1e-9 s early and leave the remainder just below zero.
    if (mAccumulator < 0.0) mAccumulator = 0.0;
}

Subscription PhysicsWorld2D::AddFixedStepHook(std::function<void()> hook) { return mStepHooks.Add(std::move(hook)); }

// mAnyAwake is what the last WriteBack saw; mChanged covers what was done to the world since the
// last simulated step.
bool PhysicsWorld2D::AtRest() const { return !mChanged && !mAnyAwake && mImpl->events.empty(); }

void PhysicsWorld2D::Step() {
    // The hooks come before Sync so that what they move or set still counts in this step.
    mStepHooks.Invoke();
    Sync();
    b2World& world = mImpl->world;
    const float dt = mFixedStep;

    // MovePosition / MoveRotation: drive the body there within this step.
    struct Saved {
        Rigidbody2D* body;
        b2Vec2 velocity;
        float angular;
    };
    // The velocities as they were before the move, to be put back after the step.
    std::vector<Saved> moved;
    for (Rigidbody2D* b : mImpl->bodies) {
        if (!b->mBody || (!b->mHasMovePosition && !b->mHasMoveRotation)) continue;
        b2Body* body = b->mBody;
        MarkChanged();
        moved.push_back({b, body->GetLinearVelocity(), body->GetAngularVelocity()});
        if (b->mHasMovePosition) {
            const b2Vec2 target = ToMetres(b->mMovePosition);
            // Driving the body by velocity lets it push what stands in its way, where a jump would
            // pass through. From 1.0 m to a target at 1.1 m with a step of 0.02 s this is 5 m/s.
            body->SetLinearVelocity((1.0f / dt) * (target - body->GetPosition()));
        }
        if (b->mHasMoveRotation)
            body->SetAngularVelocity((b->mMoveRotation * kRadiansPerDegree - body->GetAngle()) / dt);
        body->SetAwake(true);
    }

    if (AtRest()) {
        ++mRestingSteps;  // Box2D would move nothing, so it is not asked to
    } else {
        // Cleared before the step, so that what is marked afterwards, such as the exact placing of
        // moved bodies below, keeps the next step from being skipped.
        mChanged = false;
        world.Step(dt, kVelocityIterations, kPositionIterations);
        ++mPlaceVersion;
    }
    ++mStepCount;

    for (const Saved& s : moved) {
        Rigidbody2D* b = s.body;
        if (!b->mBody) continue;
        b2Body* body = b->mBody;
        const b2Vec2 p = b->mHasMovePosition ? ToMetres(b->mMovePosition) : body->GetPosition();
        const float a = b->mHasMoveRotation ? b->mMoveRotation * kRadiansPerDegree : body->GetAngle();
        MarkChanged();
        // Contacts or joints may have kept the body from its target, so it is put there exactly.
        // The old velocity comes back with it; with the borrowed one the body would fly on after
        // the move.
        body->SetTransform(p, a);
        body->SetLinearVelocity(s.velocity);
        body->SetAngularVelocity(s.angular);
        b->mHasMovePosition = b->mHasMoveRotation = false;
    }

    // The transforms are written first, so that handlers see the places after the step. Handlers
    // run with Box2D unlocked and may add or remove components.
    WriteBack();
    DeliverEvents();
}

void PhysicsWorld2D::SetGravity(glm::vec2 gravity) {
    mGravity = gravity;
    MarkChanged();
    // Gravity goes in unconverted, in metres per second squared, unlike places, which are turned
    // from pixels into metres.
    mImpl->world.SetGravity(b2Vec2(gravity.x, gravity.y));
}

// --- Collision matrix

bool PhysicsWorld2D::GetLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (mMatrix[a] & (1u << b)) != 0;
}

void PhysicsWorld2D::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        LogError("SetLayerCollision: layers run from 0 to 31; ignored " + std::to_string(a) + ", " + std::to_string(b));
        return;
    }
    if (collide) {
        // Both rows are written, since ShouldCollide reads only the row of whichever fixture comes
        // first.
        mMatrix[a] |= 1u << b;
        mMatrix[b] |= 1u << a;
    } else {
        mMatrix[a] &= ~(1u << b);
        mMatrix[b] &= ~(1u << a);
    }
    // Touches that the new matrix forbids end at the next step; new ones
    // start there.
    MarkChanged();
    // mLayer is the layer the fixtures were last filtered with. An object whose layer has changed
    // since is refiltered by SyncCollider when it takes the new layer in.
    for (Collider2D* c : mImpl->colliders)
        if (c->mLayer == a || c->mLayer == b)
            for (b2Fixture* f : c->mFixtures) f->Refilter();
}

uint32_t PhysicsWorld2D::CollisionMask(int layer) const { return ValidLayer(layer) ? mMatrix[layer] : 0u; }

void PhysicsWorld2D::ResetLayerCollisions() {
    for (int a = 0; a < kPhysicsLayerCount; ++a) {
        uint32_t m = 0;
        for (int b = 0; b < kPhysicsLayerCount; ++b)
            if (DefaultCollides(a, b)) m |= 1u << b;
        mMatrix[a] = m;
    }
    MarkChanged();
    for (Collider2D* c : mImpl->colliders)
        for (b2Fixture* f : c->mFixtures) f->Refilter();
}

// --- Registration

void PhysicsWorld2D::AddBody(Rigidbody2D* body) {
    mQueryDirty = true;
    CheckUnlocked("a Rigidbody2D was enabled");
    mImpl->bodies.push_back(body);
    body->mWorld = this;
    // Only registered here; SyncBody makes the Box2D body. It raises mTopology once more then,
    // because a collider looking for its owner skips bodies that have no Box2D body yet.
    ++mTopology;
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* body) {
    mQueryDirty = true;
    auto& list = mImpl->bodies;
    list.erase(std::remove(list.begin(), list.end(), body), list.end());
    if (body->mBody) {
        CheckUnlocked("a Rigidbody2D was disabled or destroyed");
        // The motion is kept in the component, and SyncBody puts it into the new body, so a body
        // switched off and on again goes on as it was moving.
        const b2Vec2 v = body->mBody->GetLinearVelocity();
        body->mVelocity = {v.x, v.y};
        body->mAngularVelocityDeg = body->mBody->GetAngularVelocity() * kDegreesPerRadian;
        MarkChanged();
        mImpl->world.DestroyBody(body->mBody);  // its fixtures and joints say goodbye
        body->mBody = nullptr;
    }
    // Colliders that outlive the body must look for another one above them, or get a static body
    // of their own, and build their fixtures there.
    for (Collider2D* c : mImpl->colliders)
        if (c->mOwner == body) {
            c->mOwner = nullptr;
            c->mShapeDirty = true;
        }
    body->mWorld = nullptr;
    ++mTopology;
}

void PhysicsWorld2D::AddCollider(Collider2D* collider) {
    mQueryDirty = true;
    CheckUnlocked("a collider was enabled");
    mImpl->colliders.push_back(collider);
    collider->mWorld = this;
    collider->mSerial = mNextSerial++;
    // 0 marks the owner as not looked up, the same mark SyncCollider sets when a collider has left
    // its body.
    collider->mTopology = 0;
    collider->mShapeDirty = true;
}

void PhysicsWorld2D::RemoveCollider(Collider2D* collider) {
    mQueryDirty = true;
    auto& list = mImpl->colliders;
    list.erase(std::remove(list.begin(), list.end(), collider), list.end());
    if (!collider->mFixtures.empty() || collider->mOwnBody) CheckUnlocked("a collider was disabled or destroyed");
    // This has to come before mOwner is cleared, because it tells the owner that its mass must be
    // worked out again. It also empties mFixtures before the collider's own body, which holds
    // them, is destroyed.
    DestroyFixtures(*collider);
    if (collider->mOwnBody) {
        MarkChanged();
        mImpl->world.DestroyBody(collider->mOwnBody);
        collider->mOwnBody = nullptr;
    }
    collider->mOwner = nullptr;
    collider->mWorld = nullptr;
}

void PhysicsWorld2D::AddJoint(Joint2D* joint) {
    CheckUnlocked("a joint was enabled");
    mImpl->joints.push_back(joint);
    joint->mWorld = this;
    joint->mDirty = true;
}

void PhysicsWorld2D::RemoveJoint(Joint2D* joint) {
    auto& list = mImpl->joints;
    list.erase(std::remove(list.begin(), list.end(), joint), list.end());
    // mJoint is already null when one of its bodies went first, through JointGone.
    if (joint->mJoint) {
        CheckUnlocked("a joint was disabled or destroyed");
        MarkChanged();
        mImpl->world.DestroyJoint(joint->mJoint);
        joint->mJoint = nullptr;
    }
    joint->mWorld = nullptr;
}

// --- Taking in changes

void PhysicsWorld2D::Sync() {
    // A query made during a Box2D callback or from within a running sync gets the world as it
    // stands. mQueryDirty is not cleared on this way out, so a later query still syncs.
    if (mSyncing || mImpl->world.IsLocked()) return;
    mSyncing = true;
    for (Rigidbody2D* b : mImpl->bodies) SyncBody(*b);
    for (Collider2D* c : mImpl->colliders) SyncCollider(*c);
    for (Joint2D* j : mImpl->joints) SyncJoint(*j);
    // Last, so that a body whose colliders changed is weighed once with all its fixtures in place,
    // not once for each collider.
    for (Rigidbody2D* b : mImpl->bodies)
        if (b->mMassDirty) UpdateMass(*b);
    mSyncing = false;
    mQueryDirty = false;
}

void PhysicsWorld2D::SyncForQueries() {
    if (mQueryDirty) Sync();
}

void PhysicsWorld2D::SyncBody(Rigidbody2D& b) {
    const Transform& t = b.GetTransform();
    if (b.mBody && b.mSyncedVersion == t.WorldVersion()) return;  // not moved since the last sync
    const Pose pose = PoseOf(t.LocalToWorldMatrix());
    // Taken after the matrix is read, so that any later move shows up as a different version.
    b.mSyncedVersion = t.WorldVersion();
    // A Box2D body has only a place and an angle. What else the matrix holds, such as scale,
    // cannot go into the body, so SyncCollider works it into the shapes through this basis.
    b.mShapeBasis = pose.basis;
    if (!b.mBody) {
        b2BodyDef def;
        def.type = ToB2Type(b.mType);
        def.position = ToMetres(pose.position);
        def.angle = pose.angle;
        def.linearVelocity = b2Vec2(b.mVelocity.x, b.mVelocity.y);
        def.angularVelocity = b.mAngularVelocityDeg * kRadiansPerDegree;
        def.gravityScale = b.mGravityScale;
        def.linearDamping = b.mLinearDamping;
        def.angularDamping = b.mAngularDamping;
        def.fixedRotation = b.mFreezeRotation;
        def.bullet = b.mDetection == CollisionDetectionMode2D::Continuous;
        def.enabled = b.mSimulated;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&b);
        MarkChanged();
        b.mBody = mImpl->world.CreateBody(&def);
        b.mSyncedPosition = pose.position;
        b.mSyncedAngle = pose.angle;
        b.mMassDirty = true;
        b.ApplyPending();
        // The body can be found only now that mBody is set. The colliders are synced after the
        // bodies, so they join it in this same Sync.
        ++mTopology;
        return;
    }
    // Comparing exactly works because WriteBack stores the pose as the transform reads it back,
    // rounding included, and not as Box2D has it. A new version with the same pose, as after a
    // change of scale alone, does not disturb the body.
    if (pose.position != b.mSyncedPosition || pose.angle != b.mSyncedAngle) {
        // Someone moved the transform: the body jumps there.
        MarkChanged();
        b.mBody->SetTransform(ToMetres(pose.position), pose.angle);
        b.mBody->SetAwake(true);
        b.mSyncedPosition = pose.position;
        b.mSyncedAngle = pose.angle;
    }
}

// Works in three stages: find the owning body if the set of bodies changed, work out the matrix
// from the collider's space to the body's, and rebuild the fixtures only if that matrix or the
// shape changed. A change of layer alone keeps the fixtures and their touches are only filtered
// again.
void PhysicsWorld2D::SyncCollider(Collider2D& c) {
    GameObject& object = c.GetGameObject();
    const Transform& transform = object.GetTransform();
    // Nothing it is built from changed: its place (and so its body's, which
    // is above it), its layer, its shape and the bodies around it.
    if (c.mSynced && !c.mShapeDirty && c.mTopology == mTopology && c.mSyncedVersion == transform.WorldVersion() &&
        c.mLayer == object.Layer())
        return;
    c.mSynced = false;
    // Reading its world matrix once makes WorldVersion tell of any later move.
    struct Remember {
        Collider2D& c;
        const Transform& t;
        // Runs at each return below, so the version is recorded on the short ways out as well.
        ~Remember() {
            if (c.mTopology == 0) return;  // left its body: found again next time
            (void)t.LocalToWorldMatrix();
            c.mSyncedVersion = t.WorldVersion();
            c.mSynced = true;
        }
    } remember{c, transform};
    if (c.mTopology != mTopology) {
        Rigidbody2D* owner = nullptr;
        // The nearest body wins, starting with the object itself. Bodies that are switched off are
        // passed over, so a collider under a disabled inner body joins the next one further up.
        for (GameObject* o = &object; o && !owner; o = o->Parent())
            for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>())
                if (rb->mWorld == this && rb->mBody) {
                    owner = rb;
                    break;
                }
        // mTopology rises when any body comes or goes, so a collider may get here with its owner
        // unchanged; it then keeps its fixtures. The second half is for a collider that finds no
        // body and has no static one yet.
        if (owner != c.mOwner || (!owner && !c.mOwnBody)) {
            DestroyFixtures(c);
            c.mOwner = owner;
            c.mShapeDirty = true;
        }
        if (owner && c.mOwnBody) {
            MarkChanged();
            mImpl->world.DestroyBody(c.mOwnBody);
            c.mOwnBody = nullptr;
        }
        c.mTopology = mTopology;
    }

    glm::mat4 toBody(1.0f);
    b2Body* body = nullptr;
    if (c.mOwner) {
        body = c.mOwner->mBody;
        const GameObject* ownerObject = &c.mOwner->GetGameObject();
        glm::mat4 path(1.0f);
        const GameObject* o = &object;
        // Local matrices are put together from the collider up to, but not including, the owner: a
        // collider 10 px along inside an arm 5 px along from the body ends up at 15 px. The body's
        // own motion is left out, so a falling plank keeps the same matrix and its fixtures.
        for (; o && o != ownerObject; o = o->Parent()) path = o->GetTransform().LocalMatrix() * path;
        if (!o) {  // moved out from under its body: find the owner again next time
            c.mTopology = 0;
            DestroyFixtures(c);
            c.mOwner = nullptr;
            return;
        }
        toBody = c.mOwner->mShapeBasis * path;
    } else {
        const Pose pose = PoseOf(object.GetTransform().LocalToWorldMatrix());
        toBody = pose.basis;
        if (!c.mOwnBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToMetres(pose.position);
            def.angle = pose.angle;
            MarkChanged();
            c.mOwnBody = mImpl->world.CreateBody(&def);
            c.mShapeDirty = true;
        } else {
            const b2Vec2 p = ToMetres(pose.position);
            if (p != c.mOwnBody->GetPosition() || pose.angle != c.mOwnBody->GetAngle()) {
                MarkChanged();
                c.mOwnBody->SetTransform(p, pose.angle);
            }
        }
        body = c.mOwnBody;
    }

    const int layer = object.Layer();
    // A collider on a moving body gets this far after each move, since its world version changed,
    // and stops here. The comparison is with the matrix the fixtures were built from, which is not
    // renewed on this path, so many tiny changes add up until they cause a rebuild.
    if (!c.mShapeDirty && Close(toBody, c.mShapeMatrix)) {
        if (layer != c.mLayer) {
            c.mLayer = layer;
            MarkChanged();
            for (b2Fixture* f : c.mFixtures) f->SetFilterData(LayerFilter(layer));  // refilters it
        }
        return;
    }

    DestroyFixtures(c);
    c.mLayer = layer;
    c.mShapeMatrix = toBody;
    c.mShapeDirty = false;
    MarkChanged();
    for (const ColliderPiece2D& piece : c.Pieces()) {
        b2FixtureDef def;
        def.density = c.mDensity;
        def.friction = c.mFriction;
        def.restitution = c.mBounciness;
        def.isSensor = c.mIsTrigger;
        def.filter = LayerFilter(layer);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        // def.shape points at one of these two only until CreateFixture, which makes its own copy.
        // A piece that cannot be turned into a shape is left out and the others are still built.
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (piece.circle) {
            if (!MakeCircle(piece, toBody, circle)) continue;
            def.shape = &circle;
        } else {
            if (!MakePolygon(piece, toBody, polygon)) continue;
            def.shape = &polygon;
        }
        c.mFixtures.push_back(body->CreateFixture(&def));
    }
    if (c.mOwner) c.mOwner->mMassDirty = true;
}

void PhysicsWorld2D::DestroyFixtures(Collider2D& c) {
    if (!c.mFixtures.empty()) MarkChanged();  // a touch it ends wakes both bodies
    // Box2D ends the fixture's touches here, which comes back as EndContact. So a collider rebuilt
    // while touching reports an Exit, and an Enter again if the new fixtures still touch.
    // FixtureGone is not called on this path, so mFixtures does not change under the loop.
    for (b2Fixture* f : c.mFixtures) {
        f->GetBody()->DestroyFixture(f);
    }
    if (!c.mFixtures.empty() && c.mOwner) c.mOwner->mMassDirty = true;
    c.mFixtures.clear();
}

void PhysicsWorld2D::SyncJoint(Joint2D& j) {
    auto* hinge = dynamic_cast<HingeJoint2D*>(&j);
    Rigidbody2D* self = j.GetGameObject().GetComponent<Rigidbody2D>();
    Rigidbody2D* other = j.mConnected.Get();
    const bool ready = hinge && self && self->mWorld == this && self->mBody &&
                       (!j.mHasConnected || (other && other->mWorld == this && other->mBody));
    if (!ready) {
        if (j.mJoint) {
            MarkChanged();
            mImpl->world.DestroyJoint(j.mJoint);
            j.mJoint = nullptr;
        }
        // Stays dirty, so the joint is made from the current anchors and angles as soon as both
        // bodies are there again.
        j.mDirty = true;
        return;
    }
    b2Body* bodyA = j.mHasConnected ? other->mBody : mImpl->ground;
    b2Body* bodyB = self->mBody;
    if (j.mJoint && !j.mDirty && j.mJoint->GetBodyA() == bodyA && j.mJoint->GetBodyB() == bodyB) return;
    MarkChanged();
    if (j.mJoint) {
        mImpl->world.DestroyJoint(j.mJoint);
        j.mJoint = nullptr;
    }

    const glm::vec3 anchorWorld = j.GetTransform().TransformPoint(glm::vec3(hinge->mAnchor, 0.0f));
    const glm::vec2 pin(anchorWorld);
    glm::vec2 connectedWorld = pin;
    if (hinge->mAutoConnectedAnchor) {
        // The found anchor is stored, so ConnectedAnchor reports it. With the pin at (300, 200)
        // and an unturned, unscaled connected body at (100, 200) it becomes (200, 0).
        hinge->mConnectedAnchor = j.mHasConnected
            ? glm::vec2(other->GetTransform().InverseTransformPoint(anchorWorld))
            : pin;
    } else {
        connectedWorld = j.mHasConnected
            ? glm::vec2(other->GetTransform().TransformPoint(glm::vec3(hinge->mConnectedAnchor, 0.0f)))
            : hinge->mConnectedAnchor;
    }

    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint(ToMetres(connectedWorld));
    def.localAnchorB = bodyB->GetLocalPoint(ToMetres(pin));
    // Makes the present turn the zero of the joint. With A at 10 degrees and B at 30 the reference
    // is 20, JointAngle reads 0, and limits of -45 and 45 let B turn between -25 and 65 relative
    // to A. Each rebuild sets the zero anew, so changing a limit or the motor moves it to the turn
    // of that moment.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.enableLimit = hinge->mUseLimits;
    // Box2D expects the lower limit not to exceed the upper, so the two may be given in either
    // order.
    def.lowerAngle = std::min(hinge->mLower, hinge->mUpper) * kRadiansPerDegree;
    def.upperAngle = std::max(hinge->mLower, hinge->mUpper) * kRadiansPerDegree;
    def.enableMotor = hinge->mUseMotor;
    def.motorSpeed = hinge->mMotorSpeed * kRadiansPerDegree;
    def.maxMotorTorque = hinge->mMaxMotorTorque;
    def.collideConnected = j.mEnableCollision;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.mJoint = mImpl->world.CreateJoint(&def);
    j.mDirty = false;
}

void PhysicsWorld2D::UpdateMass(Rigidbody2D& b) {
    b.mMassDirty = false;
    b2Body* body = b.mBody;
    if (!body) return;
    MarkChanged();
    // Sums mass, centre and inertia from the fixtures' densities. The code below keeps the centre
    // and rescales the rest; bodies that are not dynamic need no more than this.
    body->ResetMassData();
    if (b.mType != RigidbodyType2D::Dynamic) return;
    // The body weighs its own mass; its colliders only share it out (density)
    // and place the centre of mass.
    b2MassData md;
    body->GetMassData(&md);
    const float offset = b2Dot(md.center, md.center);
    // Box2D gives inertia about the body's origin, while only the part about the centre of mass
    // scales with the mass. With mass 4, centre 0.5 m away and I = 3, that part is 3 - 4 * 0.25 =
    // 2. For an own mass of 2 it becomes 1, and moved back to the origin 1 + 2 * 0.25 = 1.5.
    float inertiaAtCenter = std::max(0.0f, md.I - md.mass * offset);
    if (md.mass > 0.0f) inertiaAtCenter *= b.mMass / md.mass;
    md.mass = b.mMass;
    // With rotation frozen the part about the centre is 0. Then 0 is passed on and not the offset
    // term alone, because Box2D takes that term off again and expects something above zero to
    // remain.
    md.I = inertiaAtCenter > 0.0f ? inertiaAtCenter + md.mass * offset : 0.0f;
    body->SetMassData(&md);
}

void PhysicsWorld2D::WriteBack() {
    // Box2D wakes a body only in a step or in a call that marks the world,
    // so what is awake now holds until then.
    mAnyAwake = false;
    for (Rigidbody2D* b : mImpl->bodies) {
        b2Body* body = b->mBody;
        // Sleeping bodies have not moved. Leaving their transforms alone also keeps their
        // versions, so the next Sync passes over them quickly.
        if (!body || body->GetType() == b2_staticBody || !body->IsEnabled() || !body->IsAwake()) continue;
        mAnyAwake = true;
        const glm::vec2 p = ToPixels(body->GetPosition());
        const float angle = body->GetAngle();
        Transform& t = b->GetTransform();
        const glm::vec3 old = t.Position();
        // Box2D knows nothing of depth, so z is kept; SortedHits orders by it.
        t.SetPosition({p.x, p.y, old.z});
        t.SetRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
        // Remember what the transform now reads, so only real moves teleport.
        const Pose pose = PoseOf(t.LocalToWorldMatrix());
        b->mSyncedPosition = pose.position;
        b->mSyncedAngle = pose.angle;
        b->mSyncedVersion = t.WorldVersion();
    }
}

// --- Events

namespace {

// The receivers of one collider's events: its object's handlers, then its body object's.
std::vector<Handle<Component>> ReceiversOf(Collider2D& collider) {
    std::vector<Handle<Component>> out;
    auto collect = [&out](const GameObject& o) {
        for (PhysicsEvents2D* e : o.GetComponents<PhysicsEvents2D>())
            if (auto* c = dynamic_cast<Component*>(e)) out.emplace_back(c);
    };
    collect(collider.GetGameObject());
    // The body's object is skipped when it is the collider's own, or its handlers would be called
    // twice.
    if (Rigidbody2D* body = collider.AttachedRigidbody())
        if (&body->GetGameObject() != &collider.GetGameObject()) collect(body->GetGameObject());
    return out;
}

}  // namespace

void PhysicsWorld2D::DeliverEvents() {
    if (mImpl->events.empty()) return;
    std::vector<RecordedContact> events;
    // Handlers may destroy colliders, and that records new contacts. These go into the emptied
    // list and wait for the next delivery, so the list walked here does not grow under the loop.
    events.swap(mImpl->events);
    for (const RecordedContact& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = (side == 0 ? e.a : e.b).Get();
            Collider2D* other = (side == 0 ? e.b : e.a).Get();
            // A destroyed collider gets no more events, but the other side is still told, with
            // other as nullptr. Handlers must allow for that.
            if (!self) continue;
            // Each side sees the touch from its own place: a normal of (0, 1) for a is (0, -1) for
            // b, and the relative velocity stays the other's minus one's own.
            const float sign = side == 0 ? 1.0f : -1.0f;
            Collision2D collision;
            collision.self = self;
            collision.other = other;
            collision.selfBody = self->AttachedRigidbody();
            collision.otherBody = other ? other->AttachedRigidbody() : nullptr;
            collision.point = e.point;
            collision.normal = sign * e.normal;
            collision.relativeVelocity = sign * e.relative;
            // The handlers may destroy or switch anything; each is checked again before its call.
            for (const Handle<Component>& h : ReceiversOf(*self)) {
                Component* c = h.Get();
                if (!c || !c->IsActiveAndEnabled()) continue;
                auto* receiver = dynamic_cast<PhysicsEvents2D*>(c);
                if (e.trigger) {
                    Collider2D* live = (side == 0 ? e.b : e.a).Get();
                    e.begin ? receiver->OnTriggerEnter2D(live) : receiver->OnTriggerExit2D(live);
                } else {
                    collision.other = (side == 0 ? e.b : e.a).Get();
                    e.begin ? receiver->OnCollisionEnter2D(collision) : receiver->OnCollisionExit2D(collision);
                }
            }
        }
    }
}

// --- Queries

std::vector<Collider2D*> PhysicsWorld2D::SortedHits(std::vector<Collider2D*> hits) const {
    // A collider of several pieces can be hit once per fixture. Sorting by address only brings the
    // repeats together for unique; the order that callers get is made below.
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    struct Keyed {
        float z;
        int stack;
        int layer;
        uint64_t serial;
        Collider2D* c;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(hits.size());
    for (Collider2D* c : hits)
        keyed.push_back({c->GetTransform().Position().z, BoardStackRank(c->mLayer), c->mLayer, c->mSerial, c});
    // Lower z first, then the higher place in the board's stack: at equal z a hit on Nail_1 (rank
    // 3) comes before one on Board_1 (rank 2). Serials differ between registered colliders, so no
    // tie is left to the addresses. OverlapPoint returns the first of this order.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.z != b.z) return a.z < b.z;
        if (a.stack != b.stack) return a.stack > b.stack;
        if (a.layer != b.layer) return a.layer > b.layer;
        return a.serial < b.serial;
    });
    for (size_t i = 0; i < keyed.size(); ++i) hits[i] = keyed[i].c;
    return hits;
}

namespace {

// Collects the colliders whose fixtures pass `accept` (layer, trigger and shape tests).
class Gather : public b2QueryCallback {
public:
    explicit Gather(std::function<bool(b2Fixture*)> accept) : mAccept(std::move(accept)) {}
    // Box2D offers fixtures by their enlarged tree boxes, so accept has to make the exact test.
    // Returning true keeps the search going to the end.
    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* c = ColliderOf(fixture);
        if (c && mAccept(fixture)) hits.push_back(c);
        return true;
    }
    std::vector<Collider2D*> hits;
private:
    std::function<bool(b2Fixture*)> mAccept;
};

b2AABB AabbAround(b2Vec2 lo, b2Vec2 hi) {
    b2AABB box;
    box.lowerBound = lo;
    box.upperBound = hi;
    return box;
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld2D::OverlapPointAll(glm::vec2 point, uint32_t layerMask) {
    SyncForQueries();
    const b2Vec2 p = ToMetres(point);
    Gather gather([&](b2Fixture* f) { return Accepts(f, layerMask) && f->TestPoint(p); });
    // The tree is searched with a box, so the point gets a margin of a tenth of a millimetre;
    // TestPoint then decides on the point itself.
    const b2Vec2 d(1e-4f, 1e-4f);
    mImpl->world.QueryAABB(&gather, AabbAround(p - d, p + d));
    return SortedHits(std::move(gather.hits));
}

bool PhysicsWorld2D::AnyOverlapPoints(std::span<const glm::vec2> points, uint32_t layerMask,
                                      const std::function<bool(const Collider2D&)>& accept) {
    if (points.empty()) return false;
    SyncForQueries();
    // The grid serves all queries until something changes a place, so asking for many screws in a
    // row costs one build.
    if (mImpl->gridPlaceVersion != mPlaceVersion) {
        mImpl->grid.Build(mImpl->world);
        mImpl->gridPlaceVersion = mPlaceVersion;
    }
    b2Vec2 lo(INFINITY, INFINITY), hi(-INFINITY, -INFINITY);
    for (const glm::vec2& point : points) {
        const b2Vec2 at = ToMetres(point);
        lo = b2Min(lo, at);
        hi = b2Max(hi, at);
    }
    // The points are turned into metres where they are tested: a query
    // allocates nothing.
    const b2Vec2 d(1e-4f, 1e-4f);
    // One search with the box around all points finds the candidates, and each is then tested
    // against the single points. The caller's accept comes last and is asked only about colliders
    // that contain a point. The first one it agrees to ends the search.
    return mImpl->grid.Any(AabbAround(lo - d, hi + d), layerMask, [&](b2Fixture* fixture) {
        const Collider2D* c = ColliderOf(fixture);
        // The grid has looked only at the layer; Accepts adds the rule for triggers, which may
        // change without a new build.
        if (!c || !Accepts(fixture, layerMask)) return false;
        const bool contains = std::any_of(points.begin(), points.end(),
                                          [&](const glm::vec2& p) { return fixture->TestPoint(ToMetres(p)); });
        return contains && accept(*c);
    });
}

Collider2D* PhysicsWorld2D::OverlapPoint(glm::vec2 point, uint32_t layerMask) {
    std::vector<Collider2D*> hits = OverlapPointAll(point, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

namespace {

std::vector<Collider2D*> OverlapShape(b2World& world, const b2Shape& shape,
                                     const std::function<bool(b2Fixture*)>& accepts) {
    // The shape is already given in world coordinates, so its own transform is the identity; only
    // the fixtures bring their body's place.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    Gather gather([&](b2Fixture* f) {
        return accepts(f) && b2TestOverlap(&shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform());
    });
    world.QueryAABB(&gather, box);
    return std::move(gather.hits);
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(glm::vec2 center, float radius, uint32_t layerMask) {
    // Written this way round so that NaN is turned away as well as zero and negative radii.
    if (!(radius > 0.0f)) return {};
    SyncForQueries();
    b2CircleShape circle;
    circle.m_p = ToMetres(center);
    circle.m_radius = PixelsToUnits(radius);
    return SortedHits(OverlapShape(mImpl->world, circle, [&](b2Fixture* f) { return Accepts(f, layerMask); }));
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapBoxAll(glm::vec2 center, glm::vec2 size, float angle,
                                                       uint32_t layerMask) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return {};
    SyncForQueries();
    b2PolygonShape box;
    // SetAsBox takes half sizes: a box 2 m wide reaches 1 m to each side of its centre.
    box.SetAsBox(PixelsToUnits(size.x) * 0.5f, PixelsToUnits(size.y) * 0.5f, ToMetres(center),
                 angle * kRadiansPerDegree);
    return SortedHits(OverlapShape(mImpl->world, box, [&](b2Fixture* f) { return Accepts(f, layerMask); }));
}

RaycastHit2D PhysicsWorld2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D hit;
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(distance >= 0.0f)) return hit;
    // With unit length the distance is in pixels, however long the given direction is.
    const glm::vec2 dir = direction / length;
    // Box2D skips shapes that contain the start; those are hit at once.
    if (Collider2D* inside = OverlapPoint(origin, layerMask)) {
        // No surface was crossed here, so the normal simply faces back along the ray. Such a hit
        // goes before anything further along.
        hit.collider = inside;
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    const float reach = std::min(distance, kLongRay);
    // A ray of no length has already had its answer from the test at the start point, and Box2D
    // needs two different ends.
    if (reach <= 0.0f) return hit;

    class Closest : public b2RayCastCallback {
    public:
        Closest(const PhysicsWorld2D& world, uint32_t mask) : mWorld(world), mMask(mask) {}
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = ColliderOf(fixture);
            if (!c || !mWorld.Accepts(fixture, mMask)) return -1.0f;  // ignore it, keep going
            collider = c;
            p = point;
            n = normal;
            f = fraction;
            // Box2D reports fixtures in no useful order. Returning the fraction cuts the ray off
            // at this hit, so later reports can only be as near or nearer: after one at 0.6
            // another at 0.3 replaces it, while the reverse order never reports 0.6. The last one
            // kept is therefore the closest.
            return fraction;
        }
        Collider2D* collider = nullptr;
        b2Vec2 p, n;
        float f = 1.0f;
    private:
        const PhysicsWorld2D& mWorld;
        uint32_t mMask;
    };

    const b2Vec2 a = ToMetres(origin);
    const b2Vec2 b = ToMetres(origin + dir * reach);
    Closest closest(*this, layerMask);
    mImpl->world.RayCast(&closest, a, b);
    if (closest.collider) {
        hit.collider = closest.collider;
        hit.point = ToPixels(closest.p);
        hit.normal = {closest.n.x, closest.n.y};
        // The fraction runs along the shortened ray: 0.25 of a reach of 400 px is 100 px.
        hit.distance = closest.f * reach;
    }
    return hit;
}

bool PhysicsWorld2D::Accepts(const b2Fixture* fixture, uint32_t layerMask) const {
    if (!(layerMask & PhysicsLayers::Bit(FixtureLayer(fixture)))) return false;
    return mQueriesHitTriggers || !fixture->IsSensor();
}

void PhysicsWorld2D::FixtureGone(b2Fixture* fixture) {
    Collider2D* c = ColliderOf(fixture);
    if (!c) return;
    // Box2D frees the fixture right after this call, so the pointer has to go now. The dirty mark
    // makes the next sync build the shapes again.
    std::erase(c->mFixtures, fixture);
    c->mShapeDirty = true;
}

void PhysicsWorld2D::JointGone(b2Joint* joint) {
    // SyncJoint stored the component in the user data. Box2D is about to free the joint, so only
    // the pointer is dropped here, and a later sync makes a new joint once its bodies are ready.
    auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
    if (!j) return;
    j->mJoint = nullptr;
    j->mDirty = true;
}

// --- Introspection

size_t PhysicsWorld2D::BodyCount() const { return static_cast<size_t>(mImpl->world.GetBodyCount()) - 1; }
size_t PhysicsWorld2D::JointCount() const { return static_cast<size_t>(mImpl->world.GetJointCount()); }

size_t PhysicsWorld2D::ContactCount() const {
    size_t n = 0;
    // Box2D also lists pairs whose boxes merely overlap. The count is by fixture, so a plank lying
    // on a floor with two pieces counts twice.
    for (const b2Contact* c = mImpl->world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++n;
    return n;
}

}  // namespace Engine
