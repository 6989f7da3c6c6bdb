/*
 * Simulates particles and turns them into camera-facing quads. Update hands the frame's time to
 * Simulate, which ages and moves the living particles, then fires bursts and the steady rate
 * through Emit. Emit builds the shape's matrices once, and EmitOne draws a birth point and
 * direction from the seeded generator. Play resets the clock, the rate carry, the generator and
 * the burst flags that Simulate works from. BuildBillboards reads the particles and refills cached
 * batches without moving anything. OnEnable and OnDisable keep a shared list of the enabled
 * systems.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/time.h"
#include "engine/scene/transform.h"

namespace Engine {
namespace {

constexpr float kGravity = 9.81f;
const int kColorId = Material::PropertyToId("_Color");

// Function-local, so the list exists from the first call whatever order the program's globals are
// built in. It holds plain pointers and owns nothing; OnDisable takes a system out.
std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// splitmix64: a small, fast generator whose sequence depends only on the seed.
uint64_t NextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A length of 1e-6 or less, or NaN, fails the test and gives the fallback, so nothing is divided
// by zero.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : fallback;
}

}  // namespace

// Growing fills the gap with default bursts of count 0, which Emit ignores: SetBurst(2, b) on an
// empty list leaves bursts 0 and 1 silent.
void ParticleSystem::EmissionModule::SetBurst(size_t index, ParticleBurst burst) {
    if (bursts.size() <= index) bursts.resize(index + 1);
    bursts[index] = burst;
}

ParticleBurst ParticleSystem::EmissionModule::GetBurst(size_t index) const {
    return index < bursts.size() ? bursts[index] : ParticleBurst{};
}

// Applied to a point, this scales first, then rotates, then moves: with scale 2, no rotation and
// position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
glm::mat4 ParticleSystem::ShapeModule::Matrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(Transform::EulerToQuat(rotation));
    return glm::scale(m, scale);
}

// Keeps the top 24 bits, as many as a float holds exactly, so the result is at least 0 and at most
// 16777215/16777216, never 1.
float ParticleSystem::Random01() { return static_cast<float>(NextRandom(mRandom) >> 40) / static_cast<float>(1u << 24); }

void ParticleSystem::Play() {
    if (mPlaying) return;
    mPlaying = true;
    mTime = 0.0f;
    mRateCarry = 0.0f;
    mRandom = randomSeed;
    mBurstFired.assign(emission.bursts.size(), false);
    Simulate(0.0f);  // the bursts at time 0 come out now
}

void ParticleSystem::Stop(bool clear) {
    mPlaying = false;
    if (clear) mParticles.clear();
}

void ParticleSystem::Clear() { mParticles.clear(); }

void ParticleSystem::EmitOne(const glm::mat4& toWorld, const glm::mat3& normalToWorld) {
    // Births over the limit are dropped, not queued, and draw no random numbers. A negative limit
    // counts as 0.
    if (static_cast<int>(mParticles.size()) >= std::max(0, main.maxParticles)) return;
    glm::vec3 local(0.0f);
    glm::vec3 normal(0.0f, 0.0f, 1.0f);
    // Uniform over the sphere: z is drawn evenly from -1 to 1 and r is the radius of the circle at
    // that height, so z = 0.6 gives r = 0.8. The max stops rounding from putting a negative number
    // under the root.
    auto randomDirection = [this] {
        const float z = Random01() * 2.0f - 1.0f;
        const float a = Random01() * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(r * std::cos(a), r * std::sin(a), z);
    };
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleShapeType::Point: normal = randomDirection(); break;
            case ParticleShapeType::Sphere:
                normal = randomDirection();
                // The cube root spreads points evenly through the volume; a plain factor would
                // crowd the centre. A draw of 0.125 gives half the radius, which encloses an
                // eighth of the volume.
                local = normal * (shape.radius * std::cbrt(Random01()));
                break;
            case ParticleShapeType::Box:
                local = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * shape.boxSize;
                break;
            case ParticleShapeType::Mesh: {
                const Mesh* mesh = shape.mesh.get();
                if (!mesh || mesh->vertices.empty()) break;
                const size_t triangles = mesh->indices.size() / 3;
                if (shape.meshEmitFrom == ParticleMeshEmitFrom::Triangle && triangles > 0) {
                    // The min keeps the index in range should the float product round up to the
                    // count.
                    const size_t t = std::min(triangles - 1, static_cast<size_t>(Random01() * static_cast<float>(triangles)));
                    const uint32_t i0 = mesh->indices[t * 3], i1 = mesh->indices[t * 3 + 1], i2 = mesh->indices[t * 3 + 2];
                    const size_t n = mesh->vertices.size();
                    if (i0 >= n || i1 >= n || i2 >= n) break;  // a broken mesh emits from its centre
                    float u = Random01(), v = Random01();
                    // Points past the diagonal belong to the other half of the parallelogram;
                    // folding them back keeps the spread even. u = 0.8, v = 0.6 becomes 0.2, 0.4.
                    if (u + v > 1.0f) {
                        u = 1.0f - u;
                        v = 1.0f - v;
                    }
                    const MeshVertex &a = mesh->vertices[i0], &b = mesh->vertices[i1], &c = mesh->vertices[i2];
                    local = a.position + (b.position - a.position) * u + (c.position - a.position) * v;
                    // A triangle without area has a zero cross product, so its first vertex's
                    // normal is used instead.
                    normal = SafeNormalize(glm::cross(b.position - a.position, c.position - a.position), a.normal);
                } else {
                    const size_t n = mesh->vertices.size();
                    const MeshVertex& v = mesh->vertices[std::min(n - 1, static_cast<size_t>(Random01() * static_cast<float>(n)))];
                    local = v.position;
                    normal = v.normal;
                }
                break;
            }
        }
    } else {
        normal = randomDirection();
    }
    Particle p;
    p.position = glm::vec3(toWorld * glm::vec4(local, 1.0f));
    // Normalized again because the matrix can change the normal's length, which would otherwise
    // scale the start speed.
    const glm::vec3 dir = SafeNormalize(normalToWorld * normal, glm::vec3(0, 0, 1));
    p.velocity = dir * main.startSpeed;
    p.color = main.startColor;
    p.size = main.startSize;
    p.lifetime = std::max(0.0f, main.startLifetime);
    mParticles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    glm::mat4 toWorld = shape.Matrix();
    if (!shape.worldSpace) toWorld = GetTransform().LocalToWorldMatrix() * toWorld;
    // The inverse transpose keeps normals perpendicular to their surface when the scale differs
    // per axis.
    const glm::mat3 normalToWorld = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    for (int i = 0; i < count; ++i) EmitOne(toWorld, normalToWorld);
}

void ParticleSystem::Simulate(float seconds) {
    // Negative, NaN and infinite steps count as 0, so time can't run backwards or spoil the
    // positions.
    seconds = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    // The living first: age them, drop those past their lifetime, move the rest.
    const glm::vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
    // Velocity changes before position, so the new speed already counts in this step: from rest,
    // 0.1 s at gravityModifier 1 gives -0.981 units/s and a drop of 0.0981.
    for (Particle& p : mParticles) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!mPlaying) return;

    mTime += seconds;
    // The lower bound makes each pass of the loop below use up some time; a duration of 0 would
    // never leave it.
    const float duration = std::max(1e-3f, main.duration);
    for (;;) {
        // Bursts are due up to the end of the current cycle. With duration 1 and mTime 1.2, the
        // first pass fires those up to 1.0, then mTime becomes 0.2 and the next pass those up to
        // 0.2. A burst timed after the duration doesn't fire.
        const float window = std::min(mTime, duration);
        if (emission.enabled) {
            // The burst list may be edited while playing. An added burst starts unfired, so it
            // goes off at once if its time has already passed.
            if (mBurstFired.size() != emission.bursts.size()) mBurstFired.resize(emission.bursts.size(), false);
            for (size_t i = 0; i < emission.bursts.size(); ++i)
                if (!mBurstFired[i] && emission.bursts[i].time <= window) {
                    mBurstFired[i] = true;
                    Emit(emission.bursts[i].count);
                }
        }
        if (mTime < duration) break;
        if (!main.loop) {
            mPlaying = false;
            break;
        }
        mTime -= duration;  // the next cycle fires its bursts again
        mBurstFired.assign(emission.bursts.size(), false);
    }
    if (mPlaying && emission.enabled && emission.rateOverTime > 0.0f) {
        // The fraction is carried over so that low rates still emit: at 10 a second, a 0.25 s step
        // gives 2.5, emits 2 and keeps 0.5; the next reaches 3.0 and emits 3.
        mRateCarry += emission.rateOverTime * seconds;
        const int whole = static_cast<int>(mRateCarry);
        mRateCarry -= static_cast<float>(whole);
        Emit(whole);
    }
}

// The returned reference and its meshes are refilled by the next call, so use them before building
// for another camera.
const std::vector<ParticleSystem::Batch>& ParticleSystem::BuildBillboards(const glm::vec3& cameraRight,
                                                                          const glm::vec3& cameraUp) {
    // Emptied but kept, so the meshes and materials of earlier calls are reused.
    for (Batch& b : mBatches) {
        b.mesh->vertices.clear();
        b.mesh->indices.clear();
    }
    size_t used = 0;
    const glm::vec3 facing = SafeNormalize(glm::cross(cameraRight, cameraUp), glm::vec3(0, 0, -1));
    for (const Particle& p : mParticles) {
        // Linear search over the colours met so far in this call. Slots from `used` onwards are
        // leftovers and must not be matched.
        size_t slot = 0;
        while (slot < used && !(mBatches[slot].color == p.color)) ++slot;
        if (slot == used) {
            if (used == mBatches.size()) {
                auto mesh = std::make_shared<Mesh>();
                mesh->name = GetGameObject().Name() + " particles";
                mBatches.push_back({p.color, std::move(mesh), std::make_shared<Material>(std::string(kUnlitShader))});
            }
            mBatches[used].color = p.color;
            mBatches[used].material->SetColor(kColorId, p.color);
            ++used;
        }
        Mesh& mesh = *mBatches[slot].mesh;
        const glm::vec3 r = cameraRight * (p.size * 0.5f), u = cameraUp * (p.size * 0.5f);
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({p.position - r - u, facing, {0, 0}});
        mesh.vertices.push_back({p.position + r - u, facing, {1, 0}});
        mesh.vertices.push_back({p.position + r + u, facing, {1, 1}});
        mesh.vertices.push_back({p.position - r + u, facing, {0, 1}});
        // Two triangles share the diagonal from corner 0 to corner 2: the second quad has base 4
        // and adds 4, 5, 6 and 4, 6, 7.
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Drops batches whose colour no longer occurs, so the caller gets no empty ones.
    mBatches.resize(used);
    for (Batch& b : mBatches) b.mesh->MarkChanged();
    return mBatches;
}

// Returns a copy, so enabling or disabling systems while walking it doesn't disturb the walk.
std::vector<ParticleSystem*> ParticleSystem::ActiveSystems() { return Systems(); }

void ParticleSystem::OnEnable() {
    Systems().push_back(this);
    if (main.playOnAwake) {
        // Play does nothing on a system already marked as playing, so the flag is cleared to force
        // a fresh start.
        mPlaying = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    std::erase(Systems(), this);
    mPlaying = false;
    mParticles.clear();
}

void ParticleSystem::Update() {
    if (IsAlive()) Simulate(main.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

}  // namespace Engine
