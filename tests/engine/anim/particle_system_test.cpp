// Particle systems: burst counts, lifetimes, start values, emission from a
// mesh placed by the shape's own transform, the seed, reuse after Clear and
// playing on activation; the billboards the render system hands the
// renderer, and a burst drawn by GL offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/prefab.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "tests/support/harness.h"
#include "tests/support/pixel_probe.h"

namespace Engine {
namespace {

using Tavol::Testing::Harness;

class ParticleTest : public ::testing::Test {
protected:
    // A system on an inactive object, so nothing plays before the test says so.
    ParticleSystem* MakeSystem(const std::string& name = "Fx") {
        // The object goes inactive before the component is added, so playOnAwake can be turned off
        // before the first activation. A test then activates the object, sets the modules and
        // calls Play or Emit itself; a test about activation turns playOnAwake back on.
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        objects.push_back(o);
        auto* s = o->AddComponent<ParticleSystem>();
        s->main.playOnAwake = false;
        return s;
    }
    // GoogleTest calls TearDown before it destroys the fixture's members, so the harness still
    // exists while the objects are destroyed. An object a test creates without MakeSystem has to
    // be pushed onto the list by hand to be destroyed here.
    void TearDown() override {
        for (GameObject* o : objects) Destroy(o);
    }

    Harness h;
    std::vector<GameObject*> objects;
};

// The parameter is the particle count of the burst. ParticleTest already derives from
// testing::Test, so only the parameter interface is added to it.
class BurstCount : public ParticleTest, public ::testing::WithParamInterface<int> {};

// Follows one burst on the system's clock. With a lifetime of 0.5 s, all particles are there at
// 0.4 s and none at 0.4 + 0.15 = 0.55 s. The last step goes on to 1.55 s, because having no
// particles is not enough for IsAlive to turn false: the play itself has to end too.
TEST_P(BurstCount, EmitsTheBurstAtPlayAndAllDieAtTheirLifetime) {
    ParticleSystem* s = MakeSystem();
    s->GetGameObject().SetActive(true);
    s->main.startLifetime = 0.5f;
    s->emission.SetBurst(0, {0.0f, GetParam()});
    EXPECT_EQ(s->emission.GetBurst(0).count, GetParam());
    // The object is active here, but with playOnAwake off nothing has started yet.
    EXPECT_FALSE(s->IsAlive());

    s->Play();
    EXPECT_EQ(s->ParticleCount(), static_cast<size_t>(GetParam())) << "the burst at time 0 comes out at play";
    EXPECT_TRUE(s->IsAlive());
    h.StepSeconds(0.4);
    EXPECT_EQ(s->ParticleCount(), static_cast<size_t>(GetParam())) << "none dies before its lifetime";
    h.StepSeconds(0.15);
    EXPECT_EQ(s->ParticleCount(), 0u);
    h.StepSeconds(1.0);
    EXPECT_FALSE(s->IsAlive()) << "a one-shot system ends after its duration";
}

INSTANTIATE_TEST_SUITE_P(Counts, BurstCount, ::testing::Values(10, 80));

// The long lifetime keeps every particle alive to the end, so each count is a running sum: 3 at
// time 0, 3 + 7 = 10 after 0.6 s, and at 1.1 s the burst of 100 would make 110 but stops at 25.
// The duration of 2 s leaves room for the burst at 1 s.
TEST_F(ParticleTest, LaterBurstsComeOutAtTheirTimeAndTheMaximumCaps) {
    ParticleSystem* s = MakeSystem();
    s->GetGameObject().SetActive(true);
    s->main.startLifetime = 5.0f;
    s->main.duration = 2.0f;
    s->main.maxParticles = 25;
    s->emission.SetBurst(1, {0.5f, 7});  // set out of order: index 0 is an empty burst
    s->emission.SetBurst(0, {0.0f, 3});
    s->emission.SetBurst(2, {1.0f, 100});
    s->Play();
    EXPECT_EQ(s->ParticleCount(), 3u);
    h.StepSeconds(0.6);
    EXPECT_EQ(s->ParticleCount(), 10u);
    h.StepSeconds(0.5);
    EXPECT_EQ(s->ParticleCount(), 25u) << "maxParticles caps the live count";
    // Reading an index past the last burst gives an empty burst instead of failing.
    EXPECT_EQ(s->emission.GetBurst(9).count, 0) << "a burst that does not exist has no particles";
}

// Start values are read once, at birth. The colour changes between the burst and Emit, so
// particles 0 to 3 keep the first colour and the two that Emit appends, 4 and 5, get the second.
// Nothing steps in between, so the velocities are still those of birth.
TEST_F(ParticleTest, ParticlesTakeTheStartValuesOfTheirBirth) {
    ParticleSystem* s = MakeSystem();
    s->GetGameObject().SetActive(true);
    s->main.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    s->main.startSize = 0.3f;
    s->main.startSpeed = 2.0f;
    s->main.startLifetime = 3.0f;
    s->main.duration = 5.0f;
    s->emission.SetBurst(0, {0.0f, 4});
    s->Play();
    s->main.startColor = {0.0f, 0.0f, 1.0f, 1.0f};
    s->Emit(2);
    ASSERT_EQ(s->ParticleCount(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Particle& p = s->Particles()[i];
        EXPECT_EQ(p.color, (i < 4 ? Color{1.0f, 0.5f, 0.0f, 1.0f} : Color{0.0f, 0.0f, 1.0f, 1.0f}));
        EXPECT_FLOAT_EQ(p.size, 0.3f);
        EXPECT_FLOAT_EQ(p.lifetime, 3.0f);
        // The start speed fixes only the length of the velocity; its direction comes from the
        // shape, so the direction is not compared.
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
    }
    // Gravity bends them down; without it they fly straight.
    const glm::vec3 before = s->Particles()[0].velocity;
    // Unlike the start values, gravity is read while simulating, so setting it now still bends
    // particles already born. Half a second at modifier 1 takes 9.81 * 0.5 = 4.905 off the y
    // velocity and leaves x alone. The lifetime of 3 s keeps particle 0 in place at index 0.
    s->main.gravityModifier = 1.0f;
    s->Simulate(0.5f);
    EXPECT_NEAR(s->Particles()[0].velocity.y, before.y - 9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(s->Particles()[0].velocity.x, before.x, 1e-5f);
}

// One way of choosing birth points on the mesh. The label serves both as the test's name suffix
// and as the text printed for the parameter.
struct MeshEmitCase {
    const char* label;
    ParticleMeshEmitFrom from;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// MeshEmitCase; otherwise a failure prints the raw bytes of the struct.
void PrintTo(const MeshEmitCase& c, std::ostream* os) { *os << c.label; }

class MeshEmission : public ParticleTest, public ::testing::WithParamInterface<MeshEmitCase> {};

// Chains the object's position with the shape's scale, turn and position. The box's half sizes 1,
// 0.5, 0.5 double to 2, 1, 1; the quarter turn about y swaps x and z, giving 1, 1, 2; around the
// centre x = 4 that spans 3 to 5 on x, -1 to 1 on y and -2 to 2 on z.
TEST_P(MeshEmission, BirthsLieInsideTheMeshPlacedByTheShapesTransform) {
    ParticleSystem* s = MakeSystem();
    s->GetGameObject().GetTransform().SetLocalPosition({1, 0, 0});
    s->GetGameObject().SetActive(true);
    // With no speed and no step after Play, the positions read below are the birth points
    // themselves.
    s->main.startSpeed = 0.0f;
    s->shape.shapeType = ParticleShapeType::Mesh;
    s->shape.mesh = Mesh::Box({2, 1, 1});
    s->shape.meshEmitFrom = GetParam().from;
    s->shape.position = {3, 0, 0};
    s->shape.rotation = {0, 90, 0};
    s->shape.scale = glm::vec3(2.0f);
    s->emission.SetBurst(0, {0.0f, 80});
    s->Play();
    ASSERT_EQ(s->ParticleCount(), 80u);
    // The 2 x 1 x 1 box turned a quarter about y, doubled, centred at 1 + 3 on x.
    const glm::vec3 lo(3, -1, -2), hi(5, 1, 2);
    // Starting from opposite extremes makes the first particle replace both bounds.
    glm::vec3 seenLo(1e9f), seenHi(-1e9f);
    for (const Particle& p : s->Particles()) {
        // Births may lie exactly on the box's surface, so the small margin absorbs rounding from
        // the turn and the scale.
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p.position, lo - 1e-4f)) &&
                    glm::all(glm::lessThanEqual(p.position, hi + 1e-4f)))
            << p.position.x << ", " << p.position.y << ", " << p.position.z;
        seenLo = glm::min(seenLo, p.position);
        seenHi = glm::max(seenHi, p.position);
    }
    // The box alone is not proof of the turn, so the spread is checked too: 4 units are available
    // along z and 2 along x. Without the turn these would change places, and z could never spread
    // beyond 2.
    EXPECT_GT(seenHi.z - seenLo.z, 3.0f) << "the long side lies along z after the turn";
    EXPECT_LT(seenHi.x - seenLo.x, 2.0f + 1e-4f);
}

// The last argument turns each label into the test's suffix. GoogleTest needs these suffixes to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MeshEmission,
                         ::testing::Values(MeshEmitCase{"Vertex", ParticleMeshEmitFrom::Vertex},
                                           MeshEmitCase{"Triangle", ParticleMeshEmitFrom::Triangle}),
                         [](const ::testing::TestParamInfo<MeshEmitCase>& info) { return info.param.label; });

TEST_F(ParticleTest, AWorldSpaceShapeIgnoresTheObjectsPlacement) {
    ParticleSystem* s = MakeSystem();
    s->GetGameObject().GetTransform().SetLocalPosition({100, 0, 0});
    s->GetGameObject().SetActive(true);
    s->main.startSpeed = 0.0f;
    s->shape.shapeType = ParticleShapeType::Mesh;
    s->shape.mesh = Mesh::Box();
    s->shape.worldSpace = true;
    s->shape.position = {0, 5, 0};
    s->Emit(20);
    // The allowed heights run from 4.5 to 5.5: the shape sits at 5, and half a unit covers a box
    // one unit high centred on it.
    for (const Particle& p : s->Particles()) EXPECT_NEAR(p.position.y, 5.0f, 0.5f + 1e-4f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticlesOnEveryPlay) {
    // Adding velocity to position gives one vector per particle that changes when either does, so
    // a different direction from the same spot is noticed as well. The vectors are compared
    // exactly, without a tolerance.
    auto positions = [](const ParticleSystem& s) {
        std::vector<glm::vec3> out;
        for (const Particle& p : s.Particles()) out.push_back(p.position + p.velocity);
        return out;
    };
    ParticleSystem* a = MakeSystem("A");
    ParticleSystem* b = MakeSystem("B");
    for (ParticleSystem* s : {a, b}) {
        s->GetGameObject().SetActive(true);
        s->shape.shapeType = ParticleShapeType::Sphere;
        s->emission.SetBurst(0, {0.0f, 30});
        s->randomSeed = 42;
    }
    a->Play();
    b->Play();
    const std::vector<glm::vec3> first = positions(*a);
    EXPECT_EQ(first, positions(*b));
    // Passing true also removes the live particles. With a plain Stop the first 30 would still be
    // in the list beside those of the second play, and the comparison would fail on size alone.
    a->Stop(true);
    a->Play();
    EXPECT_EQ(positions(*a), first) << "each play restarts the sequence";
    b->Stop(true);
    // The new seed takes effect because it is set before Play, which is where the sequence starts.
    b->randomSeed = 43;
    b->Play();
    EXPECT_NE(positions(*b), first);
}

// Separates two states. IsPlaying tells whether the system is running, and IsAlive stays true as
// long as particles remain, even after Stop. Clear empties the list but keeps playing, Stop ends
// playing but keeps the list, and Stop(true) does both.
TEST_F(ParticleTest, ClearAndStopLeaveTheSystemReadyToPlayAgain) {
    ParticleSystem* s = MakeSystem();
    s->GetGameObject().SetActive(true);
    s->main.startLifetime = 1.0f;
    s->emission.SetBurst(0, {0.0f, 10});
    s->Play();
    s->Clear();
    EXPECT_EQ(s->ParticleCount(), 0u);
    EXPECT_TRUE(s->IsPlaying()) << "Clear removes the particles, not the play";
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_EQ(s->ParticleCount(), 10u) << "a cleared system bursts again";
    s->Stop();
    EXPECT_EQ(s->ParticleCount(), 10u) << "Stop lets the live ones die out";
    EXPECT_TRUE(s->IsAlive());
    // 1.1 s is just past the lifetime of 1 s, so the particles left behind by Stop have died by
    // now.
    h.StepSeconds(1.1);
    EXPECT_FALSE(s->IsAlive());
    s->Play();
    s->Stop(true);
    EXPECT_FALSE(s->IsAlive());
}

// Activation alone has to bring out the burst, before any frame is stepped. The lifetime of 10 s
// far outlasts the two frames of a round, so only deactivation can empty the system. A count of 80
// again in the next round, rather than 160, shows that nothing was carried over.
TEST_F(ParticleTest, PlaysOnEachActivationAndClearsWhenDeactivated) {
    ParticleSystem* s = MakeSystem();
    s->main.playOnAwake = true;
    s->main.startLifetime = 10.0f;
    s->emission.SetBurst(0, {0.0f, 80});
    GameObject& fx = s->GetGameObject();
    for (int round = 0; round < 3; ++round) {  // a pooled effect parked and borrowed again
        SCOPED_TRACE(round);
        fx.SetActive(true);
        EXPECT_EQ(s->ParticleCount(), 80u);
        h.StepFrames(2);
        EXPECT_EQ(s->ParticleCount(), 80u);
        fx.SetActive(false);
        EXPECT_FALSE(s->IsAlive());
    }
    s->main.playOnAwake = false;
    fx.SetActive(true);
    EXPECT_FALSE(s->IsAlive()) << "without playOnAwake it waits for Play";
}

TEST_F(ParticleTest, DrawsOneCameraFacingBatchPerColourOnItsLayer) {
    h.EnableUi();
    GameObject* eye = GameObject::Create("Eye");
    objects.push_back(eye);
    // The camera is turned to look along the x axis. With an unturned camera, quads simply laid in
    // the xy plane would pass the facing check below without following the camera.
    eye->GetTransform().SetLocalEulerAngles({0, 90, 0});
    eye->AddComponent<Camera>();
    ParticleSystem* s = MakeSystem();
    s->GetGameObject().SetLayer(3);
    s->GetGameObject().SetActive(true);
    s->main.startLifetime = 5.0f;
    s->main.startSize = 0.5f;
    s->shape.shapeType = ParticleShapeType::Sphere;
    s->emission.SetBurst(0, {0.0f, 12});
    s->Play();
    // Changing the start colour while the first 12 particles live leaves two colours in one
    // system, which is what splits the drawing into two batches.
    s->main.startColor = {0, 1, 0, 1};
    s->Emit(3);
    h.StepFrames(1);

    std::vector<const MeshDraw*> draws;
    for (const MeshDraw& d : RenderSystem::Current()->LastFrame().meshes) draws.push_back(&d);
    ASSERT_EQ(draws.size(), 2u) << "one draw per start colour";
    // Each particle is a quad of 4 vertices and 6 indices: 12 particles give 48 and 72, and the 3
    // green ones give 12 vertices.
    EXPECT_EQ(draws[0]->mesh->vertices.size(), 48u);
    EXPECT_EQ(draws[0]->mesh->indices.size(), 72u);
    EXPECT_EQ(draws[1]->mesh->vertices.size(), 12u);
    EXPECT_EQ(draws[1]->material->MainColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(draws[1]->material->ShaderName(), "Unlit");
    EXPECT_EQ(draws[0]->layer, 3);
    const glm::vec3 forward = eye->GetTransform().Rotation() * glm::vec3(0, 0, 1);
    const auto& v = draws[0]->mesh->vertices;
    // Steps quad by quad. Vertices 0 and 2 are opposite corners, so their difference is the
    // diagonal: at right angles to the view direction when the quad faces the camera, and 0.5 *
    // sqrt(2), about 0.707, long for a size of 0.5.
    for (size_t q = 0; q < v.size(); q += 4) {
        const glm::vec3 across = v[q + 2].position - v[q].position;
        EXPECT_NEAR(glm::dot(across, forward), 0.0f, 1e-4f) << "each quad faces the camera";
        EXPECT_NEAR(glm::length(across), 0.5f * 1.41421356f, 1e-4f);
    }

    s->Stop(true);
    h.StepFrames(1);
    EXPECT_TRUE(RenderSystem::Current()->LastFrame().meshes.empty()) << "no particles, no draw";
}

// Reads a template with deliberate mistakes in it: the second burst has text for its count, and
// the shape has a key, "colour", that the checks expect to do no harm. The root is inactive, so
// instantiating it plays nothing until SetActive.
TEST_F(ParticleTest, TemplatesAuthorTheModulesAndTheShapeMesh) {
    std::shared_ptr<const Prefab> prefab = Prefab::Parse(R"({
      "name": "Fx_install", "active": false,
      "children": [
        {"name": "Part", "components": [{"type": "MeshFilter", "mesh": "box", "size": [2, 1, 1]}]},
        {"name": "Burst", "components": [{"type": "ParticleSystem", "startColor": "#FF0000", "startLifetime": 2,
          "startSpeed": 0, "startSize": 0.2, "gravityModifier": 0.5, "seed": 9, "bursts": [[0, 10], [0.5, "x"]],
          "shape": {"type": "mesh", "emitFrom": "triangle", "position": [0, 1, 0], "rotation": [0, 90, 0],
                    "scale": [2, 2, 2], "colour": 1},
          "shapeMesh": "../Part"}]}]})",
                                                         "fx.prefab");
    ASSERT_TRUE(prefab);
    GameObject* fx = Instantiate(*prefab);
    objects.push_back(fx);
    auto* s = fx->Find("Burst")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->main.startColor, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(s->main.gravityModifier, 0.5f);
    EXPECT_EQ(s->randomSeed, 9u);
    EXPECT_EQ(s->emission.BurstCount(), 1u) << "the bad burst is skipped";
    EXPECT_EQ(s->shape.shapeType, ParticleShapeType::Mesh);
    EXPECT_EQ(s->shape.meshEmitFrom, ParticleMeshEmitFrom::Triangle);
    EXPECT_EQ(s->shape.rotation, glm::vec3(0, 90, 0));
    // The path "../Part" is resolved from the Burst object to its sibling, and the shape refers to
    // the very mesh that the sibling's filter holds, not an equal copy.
    EXPECT_EQ(s->shape.mesh, fx->Find("Part")->GetComponent<MeshFilter>()->sharedMesh);
    EXPECT_FALSE(s->IsAlive());
    fx->SetActive(true);
    // The template says nothing of playOnAwake, so this depends on its default being on;
    // MakeSystem is what turns it off in the other tests.
    EXPECT_EQ(s->ParticleCount(), 10u) << "plays on activation by default";
}

TEST_F(ParticleTest, ABurstDrawnOffscreenLightsTheRegionAroundItsCentre) {
    ASSERT_TRUE(h.UseRealRenderer()) << "GL must start offscreen (SDL_VIDEODRIVER=offscreen, Mesa)";
    h.EnableUi();
    h.SetScreenSize(240, 240);
    GameObject* eye = GameObject::Create("Eye");
    objects.push_back(eye);
    // Ten units back along z, looking at the origin, where the system sits.
    eye->GetTransform().SetLocalPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetBackgroundColor(kBlack);
    ParticleSystem* s = MakeSystem();
    s->GetGameObject().SetActive(true);
    s->main.startColor = {1.0f, 0.2f, 0.1f, 1.0f};
    s->main.startSize = 0.6f;
    s->main.startSpeed = 0.0f;
    s->main.startLifetime = 5.0f;
    s->shape.shapeType = ParticleShapeType::Sphere;
    s->shape.radius = 1.0f;
    s->emission.SetBurst(0, {0.0f, 80});

    using Tavol::Testing::PixelProbe;
    using Tavol::Testing::Rgb;
    // The start colour in bytes: 1.0, 0.2 and 0.1 times 255 are 255, 51 and 25.5, which rounds up
    // to 26.
    const Rgb red{255, 51, 26};
    h.StepFrames(1);
    const Bitmap before = h.GetRenderer()->Screenshot();
    ASSERT_EQ(before.width, 240);
    // The system is active but not played, so a frame without a single matching pixel shows that
    // whatever is counted later comes from the burst.
    EXPECT_EQ(PixelProbe(before).Count(0, 0, 240, 240, red, 12), 0);

    s->Play();
    h.StepFrames(1);
    const Bitmap after = h.GetRenderer()->Screenshot();
    // Kept in the test's temporary directory for looking at by eye; no check reads it.
    SavePng(after, std::filesystem::path(::testing::TempDir()) / "particle_burst.png");
    // About 21 pixels a unit at 10 units (60 degrees vertical): the burst lies
    // within 1.3 units of the centre, about 28 pixels.
    const PixelProbe probe(after);
    // The square reaches 30 pixels each way from the centre at 120, just enough to hold the burst,
    // and more than 600 of its 3600 pixels must match. The two bands counted next start 40 pixels
    // above and below the centre, clear of the burst's edge.
    EXPECT_GT(probe.Count(90, 90, 150, 150, red, 12), 600) << "the centre is lit by the burst";
    EXPECT_EQ(probe.Count(0, 0, 240, 80, red, 12) + probe.Count(0, 160, 240, 240, red, 12), 0)
        << "nothing is drawn far from it";
}

}  // namespace
}  // namespace Engine
