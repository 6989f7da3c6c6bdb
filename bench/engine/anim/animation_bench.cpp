// The garage's per-frame animation work, headless: an Animator sampling a clip
// of 15 tracks (positions, rotations, scales, the active flag and material
// floats over a vehicle-like tree), and an install burst of 80 particles
// emitted from a mesh, simulated and turned into billboards, every frame.
// Both run as full frames of the loop with the render system on the null
// renderer. The goal: a median well under 0.1 ms each.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/scene/app.h"
#include "engine/backends/null_renderer.h"
#include "engine/render/camera.h"
#include "engine/platform/clock.h"
#include "engine/scene/game_object.h"
#include "engine/platform/kv_store.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/platform/screen.h"

namespace {

// Three tracks on each of five parts: 15 in all.
std::shared_ptr<Engine::AnimationClip> FifteenTrackClip() {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = "install";
    clip->loop = true;
    for (int part = 0; part < 5; ++part) {
        const std::string path = "Body/Part" + std::to_string(part);
        auto& move = clip->AddTrack(path, Engine::AnimationProperty::LocalPosition);
        for (int k = 0; k <= 8; ++k) clip->AddKey(move, k * 0.25f, glm::vec3(0, k % 2, k * 0.1f));
        auto& turn = clip->AddTrack(path, part % 2 ? Engine::AnimationProperty::LocalEulerAngles
                                                   : Engine::AnimationProperty::LocalScale);
        for (int k = 0; k <= 8; ++k) clip->AddKey(turn, k * 0.25f, glm::vec3(k * 10.0f, 1, 1));
        if (part == 4) {
            auto& show = clip->AddTrack(path, Engine::AnimationProperty::Active);
            clip->AddKey(show, 0.0f, 0.0f);
            clip->AddKey(show, 0.1f, 1.0f);
        } else {
            auto& fade = clip->AddMaterialFloatTrack(path, "_Disso_Int");
            clip->AddKey(fade, 0.0f, 0.0f);
            clip->AddKey(fade, 2.0f, 1.0f);
        }
    }
    return clip;
}

template <class Setup>
void RunFrames(benchmark::State& state, Setup setup) {
    Engine::SetPrefs(nullptr);
    Engine::ManualClock clock;
    Engine::SetClock(&clock);
    Engine::Screen::SetSize(720, 1280);
    {
        Engine::App app;
        Engine::NullRenderer renderer;
        Engine::RenderSystem render(app, renderer);
        Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
        setup();
        clock.Advance(1.0 / 60.0);
        app.RunFrame();
        for (auto _ : state) {
            clock.Advance(1.0 / 60.0);
            app.RunFrame();
        }
        state.counters["draws"] = static_cast<double>(render.LastFrame().meshes.size());
    }
    Engine::SetClock(nullptr);
}

void BM_AnimatorFifteenTracks(benchmark::State& state) {
    RunFrames(state, [] {
        Engine::GameObject* truck = Engine::GameObject::Create("Truck");
        Engine::GameObject* body = truck->CreateChild("Body");
        for (int part = 0; part < 5; ++part) {
            auto* r = body->CreateChild("Part" + std::to_string(part))->AddComponent<Engine::MeshRenderer>();
            r->mesh = Engine::Mesh::Box();
            r->SetMaterial(std::make_shared<Engine::Material>());
        }
        auto* animator = truck->AddComponent<Engine::Animator>();
        animator->AddClip(FifteenTrackClip());
        animator->Play("install");
    });
}

// An install burst: 80 particles from the triangles of a rounded box turned a quarter.
Engine::ParticleSystem* MakeBurst() {
    Engine::GameObject* fx = Engine::GameObject::Create("Fx_install");
    auto* system = fx->AddComponent<Engine::ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.startLifetime = 1.0f;
    system->main.gravityModifier = 0.3f;
    system->shape.shapeType = Engine::ParticleShapeType::Mesh;
    system->shape.meshEmitFrom = Engine::ParticleMeshEmitFrom::Triangle;
    system->shape.mesh = Engine::Mesh::RoundedBox({2, 1, 1});
    system->shape.rotation = {0, 90, 0};
    system->emission.SetBurst(0, {0.0f, 80});
    return system;
}

// Restarts its system every frame: a pooled effect borrowed again each frame.
class Reburst : public Engine::Component {
public:
    Engine::ParticleSystem* system = nullptr;

protected:
    void Update() override {
        system->Stop(true);
        system->Play();
    }
};

void BM_ParticleBurstOf80EachFrame(benchmark::State& state) {
    RunFrames(state, [] {
        Engine::ParticleSystem* system = MakeBurst();
        system->GetGameObject().AddComponent<Reburst>()->system = system;
    });
}

// The burst alone, restarted every time: play (80 births from the mesh), one
// step and the billboards, without the rest of the frame.
void BM_ParticleBurstRestart(benchmark::State& state) {
    Engine::SetPrefs(nullptr);
    Engine::App app;
    Engine::ParticleSystem* system = MakeBurst();
    for (auto _ : state) {
        system->Stop(true);
        system->Play();
        system->Simulate(1.0f / 60.0f);
        benchmark::DoNotOptimize(system->BuildBillboards({1, 0, 0}, {0, 1, 0}).data());
    }
    state.counters["particles"] = static_cast<double>(system->ParticleCount());
}

BENCHMARK(BM_AnimatorFifteenTracks)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true);
BENCHMARK(BM_ParticleBurstOf80EachFrame)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true);
BENCHMARK(BM_ParticleBurstRestart)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true);

}  // namespace
