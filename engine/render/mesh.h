#pragma once
// A triangle mesh in memory (positions, normals, texture coordinates, 32-bit
// indices) and the procedural shapes the garage builds its vehicles from.
// Meshes are shared; a renderer uploads one on first draw and again when its
// version changes, and frees the GPU copy once the last owner lets go.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

class Mesh {
public:
    Mesh();

    uint64_t Id() const { return mId; }
    int Version() const { return mVersion; }
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside

    // Call after editing vertices or indices so renderers upload again.
    void MarkChanged() { ++mVersion; }
    // Axis-aligned bounds of the vertices (zero size when empty).
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

    // Shapes centred on the origin; sizes in world units.
    static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.0f));
    // A box whose edges and corners are rounded by `radius` (clamped to half the
    // smallest side), each rounding made of `segments` steps; bounds equal `size`.
    static std::shared_ptr<Mesh> RoundedBox(glm::vec3 size = glm::vec3(1.0f), float radius = 0.1f, int segments = 4);
    // Axis along y, from -height/2 to height/2, with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // A tyre with its axle along x: a short cylinder of `width`, plus a hub
    // standing out of both faces by hubDepth.
    static std::shared_ptr<Mesh> Wheel(float radius = 0.4f, float width = 0.25f, float hubRadius = 0.2f,
                                       float hubDepth = 0.03f, int segments = 24);
    // Flat in x-z facing +y.
    static std::shared_ptr<Mesh> Plane(float width = 1.0f, float depth = 1.0f);

private:
    uint64_t mId;
    int mVersion = 1;
};

}  // namespace Engine
