/*
 * Turns collider settings into convex pieces, the form Box2D takes shapes in. Shape setters check
 * their input, store it and call Refresh, which only sets dirty flags; friction and bounciness go
 * straight to the existing fixtures. Each shape's BuildPieces describes it around its own origin,
 * and Pieces adds the offset. Polygon outlines pass through SplitIntoConvex once, when they are
 * set: it cleans the outline, refuses bad ones, turns it counter-clockwise, then fans it or cuts
 * it into triangles and joins those again.
 */
#include "engine/physics/physics_collider_2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/log.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/internal/physics_internal_2d.h"
#include "engine/scene/transform.h"

namespace Engine {

using namespace PhysicsInternal;

// --- Collider2D

Collider2D::~Collider2D() {
    if (mWorld) mWorld->RemoveCollider(this);
}

void Collider2D::OnEnable() { PhysicsWorld2D::Current().AddCollider(this); }

void Collider2D::OnDisable() {
    if (mWorld) mWorld->RemoveCollider(this);
}

// Without a world only the shape flag is set; it stays on the collider until it is registered.
void Collider2D::Refresh() {
    mShapeDirty = true;
    if (mWorld) mWorld->mQueryDirty = true;
}

void Collider2D::SetIsTrigger(bool on) {
    if (mIsTrigger == on) return;
    mIsTrigger = on;
    Refresh();
}

void Collider2D::SetOffset(glm::vec2 offset) {
    mOffset = offset;
    Refresh();
}

void Collider2D::SetDensity(float density) {
    // With 0 as the first argument std::max also turns NaN into 0, because the comparison 0 < NaN
    // is false.
    mDensity = std::max(0.0f, density);
    Refresh();
}

void Collider2D::SetFriction(float friction) {
    mFriction = std::max(0.0f, friction);
    // With no fixtures there is nothing to alter, so the world is not marked; the stored value
    // waits for them.
    if (mWorld && !mFixtures.empty()) mWorld->MarkChanged();
    for (b2Fixture* f : mFixtures) f->SetFriction(mFriction);
}

void Collider2D::SetBounciness(float bounciness) {
    mBounciness = std::clamp(bounciness, 0.0f, 1.0f);
    if (mWorld && !mFixtures.empty()) mWorld->MarkChanged();
    for (b2Fixture* f : mFixtures) f->SetRestitution(mBounciness);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (!mWorld) return nullptr;
    // Equal topology numbers mean mOwner was worked out for the present set of bodies and
    // colliders; otherwise it may be stale and the parents are searched, nearest first, beginning
    // with the collider's own object.
    if (mTopology == mWorld->mTopology) return mOwner;
    // Not taken in yet: the body it will belong to.
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>())
            if (rb->mWorld == mWorld) return rb;
    return nullptr;
}

bool Collider2D::OverlapPoint(glm::vec2 point) const {
    if (!mWorld) return false;
    // Must come before the walk over mFixtures, since setters only mark the shape dirty and the
    // fixtures may lag behind them.
    mWorld->SyncForQueries();
    const b2Vec2 p = ToMetres(point);
    for (b2Fixture* f : mFixtures)
        if (f->TestPoint(p)) return true;
    return false;
}

std::vector<ColliderPiece2D> Collider2D::Pieces() const {
    std::vector<ColliderPiece2D> pieces;
    BuildPieces(pieces);
    for (ColliderPiece2D& piece : pieces) {
        // Circles use center and polygons use points; shifting both spares a test of the kind.
        piece.center += mOffset;
        for (glm::vec2& p : piece.points) p += mOffset;
    }
    return pieces;
}

// --- The shapes

void BoxCollider2D::SetSize(glm::vec2 size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        LogError("BoxCollider2D::SetSize needs a positive width and height; keeping the old size");
        return;
    }
    mSize = size;
    Refresh();
}

void BoxCollider2D::BuildPieces(std::vector<ColliderPiece2D>& out) const {
    const glm::vec2 h = mSize * 0.5f;
    ColliderPiece2D piece;
    // Counter-clockwise from the lower left: a size of (4, 2) gives (-2, -1), (2, -1), (2, 1),
    // (-2, 1).
    piece.points = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    out.push_back(std::move(piece));
}

void CircleCollider2D::SetRadius(float radius) {
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        LogError("CircleCollider2D::SetRadius needs a positive radius; keeping " + std::to_string(mRadius));
        return;
    }
    mRadius = radius;
    Refresh();
}

void CircleCollider2D::BuildPieces(std::vector<ColliderPiece2D>& out) const {
    ColliderPiece2D piece;
    piece.circle = true;
    piece.radius = mRadius;
    out.push_back(std::move(piece));
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<glm::vec2>> outlines) {
    mPaths = std::move(outlines);
    mConvex.clear();
    // The index logged is the caller's, because mPaths keeps the refused outlines too; only
    // mConvex leaves them out.
    for (size_t i = 0; i < mPaths.size(); ++i) {
        auto parts = SplitIntoConvex(mPaths[i]);
        if (parts.empty()) {
            LogError("PolygonCollider2D: outline " + std::to_string(i) + " of '" + GetGameObject().Name() +
                     "' has no area or crosses itself; it is left out");
            continue;
        }
        for (auto& part : parts) mConvex.push_back(std::move(part));
    }
    Refresh();
}

void PolygonCollider2D::BuildPieces(std::vector<ColliderPiece2D>& out) const {
    for (const auto& part : mConvex) {
        ColliderPiece2D piece;
        piece.points = part;
        out.push_back(std::move(piece));
    }
}

void RingCollider2D::SetRing(float innerRadius, float outerRadius, int segments) {
    // The negated comparisons refuse NaN as well, and a finite outer radius above the inner one
    // means the inner is finite too.
    if (!(innerRadius > 0.0f) || !(outerRadius > innerRadius) || !std::isfinite(outerRadius) || segments < 6 ||
        segments > 64) {
        LogError("RingCollider2D::SetRing needs 0 < inner < outer and 6 to 64 segments; keeping the old ring");
        return;
    }
    mInner = innerRadius;
    mOuter = outerRadius;
    mSegments = segments;
    Refresh();
}

void RingCollider2D::BuildPieces(std::vector<ColliderPiece2D>& out) const {
    // The ring is a closed band of quads; a circle inside the inner radius
    // cannot leave it through any side.
    const float step = 6.283185307179586f / static_cast<float>(mSegments);
    for (int k = 0; k < mSegments; ++k) {
        // The end angle is computed exactly as the next quad computes its start, so neighbours
        // share the same corners and leave no gap between them.
        const float a0 = step * static_cast<float>(k), a1 = step * static_cast<float>(k + 1);
        const glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        ColliderPiece2D piece;
        // The walls are straight chords, so the room inside is a little less than mInner: with 6
        // segments and an inner radius of 100, the middle of a wall is about 86.6 from the centre.
        piece.points = {d0 * mInner, d0 * mOuter, d1 * mOuter, d1 * mInner};
        out.push_back(std::move(piece));
    }
}

// --- Splitting an outline into convex pieces

namespace {

using Path = std::vector<glm::vec2>;

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// zero when all three are in line. (0,0), (2,0), (0,3) gives 6.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for a counter-clockwise outline and negative for a clockwise one;
// SplitIntoConvex reads the direction from the sign.
float SignedArea(const Path& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Drops repeated corners and corners on a straight line.
Path Clean(const Path& in) {
    Path p;
    for (glm::vec2 v : in)
        if (p.empty() || glm::distance(p.back(), v) > 1e-4f) p.push_back(v);
    while (p.size() > 1 && glm::distance(p.front(), p.back()) <= 1e-4f) p.pop_back();
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size(); ++i) {
            const glm::vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            const float scale = glm::distance(a, b) * glm::distance(b, c);
            // Cross divided by both side lengths is the sine of the turn, so the test does not
            // depend on the outline's size. It also drops spikes that double straight back.
            if (std::fabs(Cross(a, b, c)) <= 1e-6f * std::max(scale, 1e-12f)) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                // Removing a corner gives its neighbours new neighbours, so the scan starts over
                // until a full pass removes nothing.
                break;
            }
        }
    }
    return p;
}

bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // Only a true crossing counts. The tests against 0 are needed because a point on the line
    // would otherwise pass for one on the negative side; outlines that merely touch themselves get
    // through.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool SelfCrossing(const Path& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

// Expects a counter-clockwise outline, where every turn is to the left; a clockwise one fails. The
// small tolerance lets nearly straight corners pass.
bool IsConvex(const Path& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-6f) return false;
    return true;
}

// Needs a counter-clockwise triangle. Points on its border count as inside, which stops
// Triangulate from clipping an ear whose cut would run through another corner.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<Path> Triangulate(const Path& p) {
    // Corners are clipped from this list of indices while p stays as it is. There must be at least
    // three, which SplitIntoConvex checks; n corners give n - 2 triangles.
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::vector<Path> out;
    while (idx.size() > 3) {
        bool clipped = false;
        for (size_t k = 0; k < idx.size(); ++k) {
            const size_t ia = idx[(k + idx.size() - 1) % idx.size()], ib = idx[k], ic = idx[(k + 1) % idx.size()];
            const glm::vec2 a = p[ia], b = p[ib], c = p[ic];
            // A corner that turns right or runs straight is no ear. In the L (0,0), (2,0), (2,1),
            // (1,1), (1,2), (0,2), corner (0,0) does turn left but is passed over, since (1,1)
            // lies on its cut; (2,0) is clipped first.
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t m : idx)
                if (m != ia && m != ib && m != ic && p[m] != a && p[m] != b && p[m] != c && InTriangle(p[m], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<long>(k));
            clipped = true;
            break;
        }
        // No ear left: the partial result is thrown away, and the empty list makes SetPaths report
        // the outline.
        if (!clipped) return {};
    }
    out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return out;
}

// Joins a and b along an edge they share (a has p->q, b has q->p); empty when they share none.
Path Join(const Path& a, const Path& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        const glm::vec2 p = a[i], q = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            // Exact comparison works because the pieces hold unaltered copies of the outline's
            // corners.
            if (b[j] != q || b[(j + 1) % b.size()] != p) continue;
            Path joined;
            // Triangles A, B, C and C, B, D share B->C, so the result is C, A, B and then D: the
            // two sizes added, less 2.
            for (size_t k = 0; k < a.size(); ++k) joined.push_back(a[(i + 1 + k) % a.size()]);  // q .. p
            for (size_t k = 2; k < b.size(); ++k) joined.push_back(b[(j + k) % b.size()]);       // after p .. before q
            return joined;
        }
    }
    return {};
}

// A convex outline cut into fans of at most maxCorners corners.
std::vector<Path> Fan(const Path& p, size_t maxCorners) {
    if (p.size() <= maxCorners) return {p};
    std::vector<Path> out;
    // Each piece starts at p[0] and at the last corner of the piece before. Ten corners with a
    // limit of 8 give p0..p7 and then p0, p7, p8, p9. A limit below 3 would stop s from advancing.
    for (size_t s = 1; s + 1 < p.size(); s += maxCorners - 2) {
        Path piece{p[0]};
        for (size_t k = s; k < p.size() && k < s + maxCorners - 1; ++k) piece.push_back(p[k]);
        if (piece.size() >= 3) out.push_back(std::move(piece));
    }
    return out;
}

}  // namespace

std::vector<std::vector<glm::vec2>> SplitIntoConvex(const std::vector<glm::vec2>& outline, int maxCorners) {
    // At least 3, which Fan's step relies on.
    const size_t limit = static_cast<size_t>(std::max(3, maxCorners));
    Path p = Clean(outline);
    if (p.size() < 3 || SelfCrossing(p)) return {};
    const float area = SignedArea(p);
    if (std::fabs(area) < 1e-6f) return {};
    // IsConvex and Triangulate both take left turns as convex, so a clockwise outline is reversed
    // first.
    if (area < 0) std::reverse(p.begin(), p.end());
    if (IsConvex(p)) return Fan(p, limit);

    // Triangles, then greedily joined while the union stays convex and small enough.
    std::vector<Path> pieces = Triangulate(p);
    bool joined = true;
    while (joined) {
        joined = false;
        for (size_t i = 0; i < pieces.size() && !joined; ++i)
            for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
                // The size the union would have, checked before the costlier Join: two triangles
                // make 3 + 3 - 2 = 4 corners.
                if (pieces[i].size() + pieces[j].size() - 2 > limit) continue;
                Path u = Join(pieces[i], pieces[j]);
                if (u.empty() || !IsConvex(u)) continue;
                // Joining can leave corners on a straight line; dropping them makes room under the
                // limit. A neighbour whose edge ended at a dropped corner no longer matches in
                // Join and stays separate along that edge.
                pieces[i] = Clean(u);
                // j is greater than i, so piece i keeps its place. Each join removes one piece, so
                // the loop ends.
                pieces.erase(pieces.begin() + static_cast<long>(j));
                joined = true;
            }
    }
    return pieces;
}

}  // namespace Engine
