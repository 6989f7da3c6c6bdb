/*
 * Builds box, cylinder, wheel and plane meshes from two helpers, AddQuad and AddCylinder, while
 * RoundedBox lays out its own grids. Each factory fills a new mesh with vertices and indices and
 * ends with FixWinding, which turns triangles to face along their normals, so the helpers depend
 * on correct normals more than on index order. Faces do not share vertices, so each can have its
 * own normals and texture coordinates.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {
std::atomic<uint64_t> gNextMeshId{1};

// Corners must go round the quad in order, since a-c is the shared diagonal: the triangles are a,
// b, c and a, c, d. Texture coordinates run from (0, 0) at a to (1, 1) at c.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A cylinder along `axis` (0 = x, 1 = y) between offsets y0 and y1 on that axis.
void AddCylinder(Mesh& m, float radius, float y0, float y1, int segments, int axis, bool caps) {
    segments = std::clamp(segments, 3, 256);
    // Placing along x instead of y swaps two coordinates and so mirrors the shape, which reverses
    // its triangles; the index order below suits axis 1, and FixWinding turns it for axis 0.
    auto place = [axis](float along, float u, float v) {
        return axis == 1 ? glm::vec3(u, along, v) : glm::vec3(along, u, v);
    };
    const glm::vec3 up = axis == 1 ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const auto sideBase = static_cast<uint32_t>(m.vertices.size());
    // One more column than segments: the first and last share a position but need t = 0 and t = 1,
    // or the texture would run backwards across the last segment. With 24 segments the side has 50
    // vertices and 48 triangles.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float a = t * glm::two_pi<float>();
        const float u = std::cos(a), v = -std::sin(a);
        const glm::vec3 n = place(0, u, v);
        m.vertices.push_back({place(y0, u * radius, v * radius), n, {t, 0}});
        m.vertices.push_back({place(y1, u * radius, v * radius), n, {t, 1}});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = sideBase + static_cast<uint32_t>(i) * 2;
        m.indices.insert(m.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    if (!caps) return;
    for (int side = 0; side < 2; ++side) {
        const float along = side == 0 ? y1 : y0;
        const glm::vec3 n = side == 0 ? up : -up;
        const auto centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({place(along, 0, 0), n, {0.5f, 0.5f}});
        for (int i = 0; i <= segments; ++i) {
            const float a = static_cast<float>(i) / segments * glm::two_pi<float>();
            const float u = std::cos(a), v = -std::sin(a);
            m.vertices.push_back({place(along, u * radius, v * radius), n, {0.5f + u * 0.5f, 0.5f + v * 0.5f}});
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            if (side == 0) m.indices.insert(m.indices.end(), {centre, a, a + 1});
            else m.indices.insert(m.indices.end(), {centre, a + 1, a});
        }
    }
}

// Winding follows the normal: make each triangle counter-clockwise seen from where its normal points.
void FixWinding(Mesh& m, size_t firstIndex) {
    // Swapping two corners reverses a triangle. A triangle with no area gives a zero dot product
    // and stays as it is; normals must be set before this runs.
    for (size_t i = firstIndex; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}
}  // namespace

Mesh::Mesh() : mId(gNextMeshId++) {}

glm::vec3 Mesh::BoundsMin() const {
    if (vertices.empty()) return glm::vec3(0);
    // Starts from a real vertex, as starting from zero would pull the origin into the bounds of a
    // mesh that lies off to one side.
    glm::vec3 lo = vertices[0].position;
    for (const auto& v : vertices) lo = glm::min(lo, v.position);
    return lo;
}

glm::vec3 Mesh::BoundsMax() const {
    if (vertices.empty()) return glm::vec3(0);
    glm::vec3 hi = vertices[0].position;
    for (const auto& v : vertices) hi = glm::max(hi, v.position);
    return hi;
}

std::shared_ptr<Mesh> Mesh::Box(glm::vec3 size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    const glm::vec3 h = size * 0.5f;
    AddQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    AddQuad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    AddQuad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    AddQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    AddQuad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    AddQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    FixWinding(*m, 0);
    return m;
}

std::shared_ptr<Mesh> Mesh::RoundedBox(glm::vec3 size, float radius, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "RoundedBox";
    const glm::vec3 h = glm::abs(size) * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = r > 0.0f ? std::clamp(segments, 1, 64) : 0;
    const glm::vec3 inner = h - glm::vec3(r);
    // Samples along one side of a face: the rounding at each end (denser near
    // the edge) and the flat middle between.
    auto samples = [&](float half, float in) {
        // With half 0.5, in 0.4 and 4 segments, the first loop gives about -0.5, -0.492, -0.471,
        // -0.438 and -0.4, and the second mirrors them from 0.4 to 0.5, ten samples in all. When
        // in is 0 the middle sample would come twice, so the 1e-6 test drops the repeat.
        std::vector<float> out;
        for (int k = 0; k <= segments; ++k) {
            const float a = segments ? static_cast<float>(k) / segments * glm::half_pi<float>() : 0.0f;
            out.push_back(-in - (half - in) * std::cos(a));
        }
        if (segments == 0) out = {-half};
        for (int k = static_cast<int>(out.size()) - 1; k >= 0; --k) {
            const float v = -out[static_cast<size_t>(k)];
            if (v > out.back() + 1e-6f) out.push_back(v);
        }
        return out;
    };
    // Each face is a grid on the box's surface pushed out onto the rounded
    // shape: a point moves to the nearest point of the inner box plus its
    // direction from there times the radius.
    for (int axis = 0; axis < 3; ++axis) {
        // Taking the axes in cyclic order makes u cross v point along +axis, so the triangles come
        // out right for sign 1 and FixWinding turns those for sign -1.
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        const std::vector<float> us = samples(h[ua], inner[ua]);
        const std::vector<float> vs = samples(h[va], inner[va]);
        for (float sign : {1.0f, -1.0f}) {
            const auto base = static_cast<uint32_t>(m->vertices.size());
            for (size_t j = 0; j < vs.size(); ++j) {
                for (size_t i = 0; i < us.size(); ++i) {
                    glm::vec3 q(0.0f);
                    q[axis] = sign * h[axis];
                    q[ua] = us[i];
                    q[va] = vs[j];
                    // For a unit box with radius 0.1, the corner q = (0.5, 0.5, 0.5) has c = (0.4,
                    // 0.4, 0.4) and lands at about 0.458 on each axis. Neighbouring faces sample
                    // their common edge at matching points, so the rounded surfaces meet there.
                    const glm::vec3 c = glm::clamp(q, -inner, inner);
                    glm::vec3 n = q - c;
                    const float len = glm::length(n);
                    n = len > 1e-7f ? n / len : glm::vec3(0.0f);
                    // With a radius of 0, q and c coincide and give no direction, so the face's
                    // own normal is used.
                    if (len <= 1e-7f) n[axis] = sign;
                    const glm::vec3 pos = r > 0.0f ? c + n * r : q;
                    const glm::vec2 uv(static_cast<float>(i) / (us.size() - 1), static_cast<float>(j) / (vs.size() - 1));
                    m->vertices.push_back({pos, n, uv});
                }
            }
            const auto row = static_cast<uint32_t>(us.size());
            for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
                for (uint32_t i = 0; i + 1 < row; ++i) {
                    const uint32_t a = base + j * row + i;
                    m->indices.insert(m->indices.end(), {a, a + 1, a + row + 1, a, a + row + 1, a + row});
                }
            }
        }
    }
    FixWinding(*m, 0);
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    AddCylinder(*m, radius, -height * 0.5f, height * 0.5f, segments, 1, true);
    FixWinding(*m, 0);
    return m;
}

std::shared_ptr<Mesh> Mesh::Wheel(float radius, float width, float hubRadius, float hubDepth, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Wheel";
    AddCylinder(*m, radius, -width * 0.5f, width * 0.5f, segments, 0, true);
    // Tyre and hub are two separate closed cylinders, and the hub may not be wider than the tyre.
    // With the default sizes the hub runs from x = -0.155 to 0.155, so 0.03 of it shows on either
    // side.
    hubRadius = std::min(hubRadius, radius);
    AddCylinder(*m, hubRadius, -width * 0.5f - hubDepth, width * 0.5f + hubDepth, segments, 0, true);
    FixWinding(*m, 0);
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    const float hw = width * 0.5f, hd = depth * 0.5f;
    AddQuad(*m, {-hw, 0, hd}, {hw, 0, hd}, {hw, 0, -hd}, {-hw, 0, -hd}, {0, 1, 0});
    FixWinding(*m, 0);
    return m;
}

}  // namespace Engine
