// One 60 Hz frame of the 2D physics on a busy board: 50 planks, each on a
// hinge at one of its three screws (150 static screws), all kept swinging by
// their hinge motors so nothing falls asleep, over a static wall. The frame
// runs the fixed steps that fit in 1/60 s (0 or 1 of 1/50 s), so the mean per
// frame is what the game pays; the median of the repetitions is the figure.
// The second benchmark times the point queries of a cover test over the board.
#include <benchmark/benchmark.h>

#include "bench/bench_environment.h"

#include <cmath>
#include <string>

#include "engine/scene/app.h"
#include "engine/platform/clock.h"
#include "engine/scene/game_object.h"
#include "engine/platform/kv_store.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/physics_collider_2d.h"
#include "engine/physics/physics_joint_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/scene/transform.h"

namespace {

using namespace Engine;

void BuildBoard() {
    for (int i = 0; i < 50; ++i) {
        const int layer = i % kBoardLayerCount;
        const glm::vec3 at(-250.0f + 100.0f * static_cast<float>(i % 6), -300.0f + 70.0f * static_cast<float>(i / 6),
                           -2.0f * static_cast<float>(layer));
        GameObject* plank = GameObject::Create("plank " + std::to_string(i));
        plank->SetLayer(kBoardLayerFirst + layer);
        plank->GetTransform().SetPosition(at);
        plank->AddComponent<BoxCollider2D>()->SetSize({260, 64});
        auto* body = plank->AddComponent<Rigidbody2D>();
        body->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
        for (int s = 0; s < 3; ++s) {
            GameObject* screw = GameObject::Create("screw");
            screw->SetLayer(kNailLayerFirst + layer);
            screw->GetTransform().SetPosition(at + glm::vec3(-100.0f + 100.0f * static_cast<float>(s), 0.0f, -1.0f));
            screw->AddComponent<CircleCollider2D>()->SetRadius(20);
        }
        auto* hinge = plank->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({-100, 0});
        hinge->SetMotor(true, (i % 2) ? 90.0f : -90.0f, 50.0f);
    }
    GameObject* wall = GameObject::Create("wall");
    wall->GetTransform().SetPosition({0, -900, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({2000, 100});
}

void BM_PhysicsFrame50Planks150Screws(benchmark::State& state) {
    SetPrefs(nullptr);
    ManualClock clock;
    SetClock(&clock);
    {
        App app;
        BuildBoard();
        PhysicsWorld2D& world = PhysicsWorld2D::Current();
        for (int i = 0; i < 50; ++i) world.Advance(1.0f / 60.0f);  // past the first swing
        for (auto _ : state) {
            world.Advance(1.0f / 60.0f);
            benchmark::ClobberMemory();
        }
        state.counters["steps"] = static_cast<double>(world.StepCount());
    }
    SetClock(nullptr);
}

BENCHMARK(BM_PhysicsFrame50Planks150Screws)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true);

// The cover test of a whole board: eight rim points for each of 150 screws,
// each a point query for the nearest collider.
void BM_PointQueriesOverTheBoard(benchmark::State& state) {
    SetPrefs(nullptr);
    ManualClock clock;
    SetClock(&clock);
    {
        App app;
        BuildBoard();
        PhysicsWorld2D& world = PhysicsWorld2D::Current();
        world.Advance(1.0f / 50.0f);
        for (auto _ : state) {
            int hits = 0;
            for (int i = 0; i < 50; ++i)
                for (int s = 0; s < 3; ++s)
                    for (int k = 0; k < 8; ++k) {
                        const glm::vec2 at(-250.0f + 100.0f * static_cast<float>(i % 6) - 100.0f + 100.0f * s,
                                           -300.0f + 70.0f * static_cast<float>(i / 6));
                        const float a = 0.785398f * static_cast<float>(k);
                        hits += world.OverlapPoint(at + 26.0f * glm::vec2(std::cos(a), std::sin(a)),
                                                   ~PhysicsLayers::Bit(PhysicsLayers::kIgnoreRaycast)) != nullptr;
                    }
            benchmark::DoNotOptimize(hits);
        }
    }
    SetClock(nullptr);
}

BENCHMARK(BM_PointQueriesOverTheBoard)->Unit(benchmark::kMicrosecond)->Repetitions(BenchSupport::Repetitions(9))->ReportAggregatesOnly(true);

}  // namespace
