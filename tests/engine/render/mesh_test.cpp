// Procedural meshes and camera matrices: geometry the lit shader and the
// depth buffer rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/mesh.h"
#include "engine/render/render_camera.h"

namespace Engine {
namespace {

// Checks the vertex data that the Mesh factories generate and the matrices that RenderCamera
// builds, with plain maths and no renderer. The shape tests walk the index buffer triangle by
// triangle and compare winding, normals, bounds and shared edges with what the requested sizes
// imply. The camera tests send world points through Project, which applies view, then projection,
// then the divide by w, and look at where they land. Index checks come before any vertex lookup,
// because the later loops index without a guard.
TEST(Mesh, ProceduralShapesAreClosedOutwardAndInBounds) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 lo, hi;
    };
    // The bounds are half the requested size on each side, so {2, 1, 4} gives 1, 0.5 and 2. The
    // wheel turns about x: its 0.4 appears on y and z, and x reaches only 0.15. A radius of 3 on a
    // box 1 unit high must still stay inside the box.
    const Case cases[] = {
        {"box", Mesh::Box({2, 1, 4}), {-1, -0.5f, -2}, {1, 0.5f, 2}},
        {"cylinder", Mesh::Cylinder(0.5f, 2.0f, 16), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"wheel", Mesh::Wheel(0.4f, 0.2f, 0.15f, 0.05f, 20), {-0.15f, -0.4f, -0.4f}, {0.15f, 0.4f, 0.4f}},
        {"plane", Mesh::Plane(3, 2), {-1.5f, 0, -1}, {1.5f, 0, 1}},
        {"rounded box", Mesh::RoundedBox({2, 1, 4}, 0.2f, 4), {-1, -0.5f, -2}, {1, 0.5f, 2}},
        {"rounded box, no radius", Mesh::RoundedBox({2, 1, 4}, 0.0f, 4), {-1, -0.5f, -2}, {1, 0.5f, 2}},
        {"rounded box, radius past half a side", Mesh::RoundedBox({2, 1, 4}, 3.0f, 3), {-1, -0.5f, -2}, {1, 0.5f, 2}},
    };
    for (const Case& c : cases) {
        const Mesh& m = *c.mesh;
        ASSERT_FALSE(m.indices.empty()) << c.name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << c.name;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.BoundsMin()[k], c.lo[k], 1e-4) << c.name << " axis " << k;
            EXPECT_NEAR(m.BoundsMax()[k], c.hi[k], 1e-4) << c.name << " axis " << k;
        }
        const glm::vec3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& cc = m.vertices[m.indices[t + 2]];
            // The cross product of two edges points to the side from which the triangle runs
            // counter-clockwise: (1,0,0) x (0,1,0) gives (0,0,1). Swapping two indices flips it.
            const glm::vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
            // A triangle with no area has no direction to compare, so it is passed over.
            if (glm::length(face) < 1e-9f) continue;
            EXPECT_GT(glm::dot(face, a.normal), 0) << c.name << " triangle " << t / 3 << " winds against its normal";
            EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4) << c.name;
            // Converting to std::string compares the text; comparing the bare pointers would not.
            if (std::string(c.name) != "plane") {
                // Closed convex parts: every normal points away from the part's axis or centre.
                const glm::vec3 out = (a.position + b.position + cc.position) / 3.0f - centre;
                EXPECT_GE(glm::dot(out, a.normal), -1e-4) << c.name << " triangle " << t / 3 << " faces inwards";
            }
        }
    }
}

// The rounded box is one watertight surface (every edge shared by exactly two
// triangles once the faces' seam vertices are welded) lying exactly the
// radius away from its inner box.
TEST(Mesh, RoundedBoxIsWatertightAndRoundedByItsRadius) {
    const glm::vec3 size{2, 1, 4};
    const float radius = 0.2f;
    auto m = Mesh::RoundedBox(size, radius, 4);
    // With radius 0.2 the inner box has half extents 0.8, 0.3 and 1.8.
    const glm::vec3 inner = size * 0.5f - glm::vec3(radius);
    for (const auto& v : m->vertices) {
        // Clamping gives the nearest point of the inner box. The face point (1, 0, 0) clamps to
        // (0.8, 0, 0), exactly 0.2 away, and the same distance has to hold on edges and corners.
        const glm::vec3 c = glm::clamp(v.position, -inner, inner);
        ASSERT_NEAR(glm::length(v.position - c), radius, 1e-4);
    }
    // Rounding to steps of 1e-4 welds vertices that share a position but were stored once per
    // face. The integer tuple also gives the map an exact ordering, which raw floats with small
    // errors would not.
    auto key = [](glm::vec3 p) {
        return std::tuple{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
    };
    std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
    for (size_t t = 0; t < m->indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            auto a = key(m->vertices[m->indices[t + e]].position);
            auto b = key(m->vertices[m->indices[t + (e + 1) % 3]].position);
            // An edge whose ends weld together would be counted as an edge from a point to itself
            // and spoil the totals below.
            ASSERT_NE(a, b) << "degenerate triangle " << t / 3;
            // Neighbouring triangles walk a shared edge in opposite directions, so minmax puts the
            // two ends in one order and both uses land on the same key.
            ++edges[std::minmax(a, b)];
        }
    }
    for (const auto& [edge, uses] : edges) ASSERT_EQ(uses, 2) << "an edge is open or shared by more than two triangles";
}

TEST(Mesh, IdsAreUniqueAndVersionsMoveOnChange) {
    auto a = Mesh::Box();
    auto b = Mesh::Box();
    EXPECT_NE(a->Id(), b->Id());
    const int v = a->Version();
    a->MarkChanged();
    EXPECT_GT(a->Version(), v);
}

// Returns normalised device coordinates. The divide loses the sign of w, so a point behind the
// camera cannot be recognised from this result; the test for that reads the clip vector itself.
glm::vec3 Project(const RenderCamera& cam, float aspect, glm::vec3 world) {
    const glm::vec4 clip = cam.ProjectionMatrix(aspect) * cam.ViewMatrix() * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(RenderCamera, LooksAlongPlusZWithYUpAndXRight) {
    RenderCamera cam;  // perspective at z = -10
    const glm::vec3 origin = Project(cam, 9.0f / 16.0f, {0, 0, 0});
    EXPECT_NEAR(origin.x, 0, 1e-5);
    EXPECT_NEAR(origin.y, 0, 1e-5);
    EXPECT_GT(origin.z, -1);
    EXPECT_LT(origin.z, 1);
    EXPECT_GT(Project(cam, 1, {1, 0, 0}).x, 0) << "+x is on the right";
    EXPECT_GT(Project(cam, 1, {0, 1, 0}).y, 0) << "+y is up";
    EXPECT_LT(Project(cam, 1, {0, 0, 5}).z, Project(cam, 1, {0, 0, 50}).z) << "nearer is smaller depth";
    // Behind the camera is outside the clip volume.
    const glm::vec4 behind = cam.ProjectionMatrix(1) * cam.ViewMatrix() * glm::vec4(0, 0, -20, 1);
    // The point is 10 units behind the camera, and under perspective w follows the distance ahead.
    EXPECT_LT(behind.w, 0);

    RenderCamera turned = cam;
    turned.position = {0, 0, 0};
    // A quarter turn about +y carries the forward vector (0,0,1) to (1,0,0), so (10,0,0) must land
    // in the middle.
    turned.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // now looks along +x
    EXPECT_NEAR(Project(turned, 1, {10, 0, 0}).x, 0, 1e-4);
}

TEST(RenderCamera, OrthographicSizeIsHalfTheHeight) {
    RenderCamera cam;
    cam.projection = CameraProjection::Orthographic;
    cam.orthographicSize = 6.4f;
    cam.position = {0, 0, -10};
    const float aspect = 720.0f / 1280.0f;
    EXPECT_NEAR(Project(cam, aspect, {0, 6.4f, 0}).y, 1.0f, 1e-5);
    // The aspect is width over height: 6.4 * 720 / 1280 = 3.6 units from the centre to the right
    // edge.
    EXPECT_NEAR(Project(cam, aspect, {3.6f, 0, 0}).x, 1.0f, 1e-5) << "720 px at 100 px per unit";
    // A zero or non-finite aspect would put infinities or NaN into the matrix if it were used as
    // it is. The camera is still orthographic here, so these values exercise that projection only.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        const glm::mat4 p = cam.ProjectionMatrix(bad);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(p[i][j])) << "aspect " << bad;
    }
}

}  // namespace
}  // namespace Engine
