#pragma once
// ParticleSystem: camera-facing square billboards, simulated on the frame
// loop in world space and drawn as one batch of quads per system (one draw
// per start colour in use, normally one), unlit, on the object's layer.
//
// A system emits its bursts when it plays: at play time plus each burst's
// time (emission.bursts), and `rateOverTime` particles a second while playing
// for `main.duration` (looping when main.loop). Each particle takes the start
// values of `main` at its birth: colour, lifetime, speed, size. Gravity pulls
// with gravityModifier x 9.81 units/s^2 along world -y.
//
// Where particles are born is the shape: a point, a sphere, a box, or a mesh
// (its vertices or random points on its triangles), placed by the shape's own
// position, rotation (Euler degrees) and scale, in the system's object space
// (or in world space when shape.worldSpace: the shape's transform is then the
// world placement itself). Particles start moving along the shape's normal at
// their birth point (outward from the centre for a point or sphere, +z for a
// box).
//
// Playing: Play() starts (from the start; a system already playing keeps
// going), and main.playOnAwake plays each time the object becomes active.
// Stop() ends the emission, live particles die out; Stop(true) / Clear()
// removes them at once. IsAlive() is true while it plays or has particles.
// Deactivating the object clears it.
//
// Random numbers come from `randomSeed`: the same seed gives the same
// particles, so tests can check counts and places. Each Play restarts the
// sequence.
//
// Templates: {"type": "ParticleSystem", "duration", "loop", "startLifetime",
// "startSpeed", "startSize", "startColor", "gravityModifier", "playOnAwake",
// "maxParticles", "rateOverTime", "bursts": [[time, count], ...], "seed",
// "unscaledTime", "shape": {"type": "point"|"sphere"|"box"|"mesh",
// "radius", "box": [x, y, z], "emitFrom": "vertex"|"triangle", "position",
// "rotation", "scale", "worldSpace"}, "shapeMesh": a path to a node whose
// MeshFilter's shared mesh the shape emits from}.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_types.h"

namespace Engine {

struct ParticleBurst {
    float time = 0.0f;  // seconds after play
    int count = 0;
};

struct Particle {
    glm::vec3 position{0.0f};  // world
    glm::vec3 velocity{0.0f};  // world units per second
    Color color = kWhite;
    float size = 0.1f;         // world units, the billboard's side
    float age = 0.0f;
    float lifetime = 1.0f;
};

enum class ParticleShapeType { Point, Sphere, Box, Mesh };
enum class ParticleMeshEmitFrom { Vertex, Triangle };

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 1.0f;
        bool loop = false;
        float startLifetime = 1.0f;
        float startSpeed = 1.0f;
        float startSize = 0.1f;
        Color startColor = kWhite;
        float gravityModifier = 0.0f;
        bool playOnAwake = true;
        int maxParticles = 1000;
        bool unscaledTime = false;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 0.0f;
        std::vector<ParticleBurst> bursts;
        // Sets burst `index`, growing the list when needed.
        void SetBurst(size_t index, ParticleBurst burst);
        ParticleBurst GetBurst(size_t index) const;  // {0, 0} when missing
        size_t BurstCount() const { return bursts.size(); }
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShapeType shapeType = ParticleShapeType::Point;
        std::shared_ptr<const Mesh> mesh;
        ParticleMeshEmitFrom meshEmitFrom = ParticleMeshEmitFrom::Vertex;
        float radius = 0.5f;
        glm::vec3 boxSize{1.0f};
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};  // Euler degrees
        glm::vec3 scale{1.0f};
        bool worldSpace = false;
        // The shape's placement: object space, or world when worldSpace.
        glm::mat4 Matrix() const;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    uint32_t randomSeed = 1;

    void Play();
    // Ends the emission; with clear, removes the live particles as well.
    void Stop(bool clear = false);
    void Clear();
    bool IsPlaying() const { return mPlaying; }
    bool IsAlive() const { return mPlaying || !mParticles.empty(); }
    // Emits `count` particles now (whether playing or not).
    void Emit(int count);
    // Moves the system on by seconds (what Update does with the frame's time).
    void Simulate(float seconds);

    size_t ParticleCount() const { return mParticles.size(); }
    const std::vector<Particle>& Particles() const { return mParticles; }
    // Seconds since the last Play.
    float PlayTime() const { return mTime; }

    // The billboards facing a camera: two triangles per particle, grouped by
    // colour, in world space. Used by the render system; rebuilt each call.
    struct Batch {
        Color color;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;  // "Unlit" in the batch's colour
    };
    const std::vector<Batch>& BuildBillboards(const glm::vec3& cameraRight, const glm::vec3& cameraUp);

    // Enabled systems on active objects.
    static std::vector<ParticleSystem*> ActiveSystems();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Random01();
    void EmitOne(const glm::mat4& toWorld, const glm::mat3& normalToWorld);

    std::vector<Particle> mParticles;
    std::vector<Batch> mBatches;
    uint64_t mRandom = 1;
    float mTime = 0.0f;
    float mRateCarry = 0.0f;
    std::vector<bool> mBurstFired;
    bool mPlaying = false;
};

}  // namespace Engine
