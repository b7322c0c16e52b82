// Cost of one physics step of a city: 400 static blocks, trigger zones at the
// crossings and on the car's path, one car driving circles through zones, and
// walking pedestrians (agents with kinematic capsule bodies) that pace their
// pavements. Each iteration is one frame of 0.02 s holding one physics step
// (FixedUpdate of every component, agents, the Bullet step, pairs and
// callbacks). The argument pairs double zones and agents to show how the cost
// grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/CarController.h"

namespace {

using cd::GameObject;
using cd::Vector3;

// Walks an agent back and forth between two points.
struct Pacer : cd::Component {
    Vector3 a, b;
    bool toB = true;
    cd::NavMeshAgent* agent = nullptr;
    void Start() override {
        agent = GetComponent<cd::NavMeshAgent>();
        agent->SetDestination(b);
    }
    void Update() override {
        if (agent->remainingDistance() < 0.5f) {
            toB = !toB;
            agent->SetDestination(toB ? b : a);
        }
    }
};

constexpr int kGrid = 20;         // 20 x 20 = 400 blocks
constexpr float kSpacing = 14.f;  // block 8 wide, road 6 wide
constexpr float kBlock = 8.f;

struct City {
    cd::World world;
    cd::PhysicsWorld physics{world};
    cd::CarController* car = nullptr;

    GameObject* Box(const char* name, const Vector3& pos, const Vector3& size, bool trigger) {
        GameObject* g = world.CreateObject(name);
        g->transform().SetPosition(pos);
        g->SetActive(false);
        auto* b = g->AddComponent<cd::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        if (trigger) g->AddComponent<cd::PhysicsProbe>();
        g->SetActive(true);
        return g;
    }

    City(int zones, int agents) {
        cd::Time::Reset();
        cd::Input::Reset();
        const float span = kGrid * kSpacing;
        Box("Ground", {span / 2, -0.5f, span / 2 - 60}, {span + 200, 1, span + 200}, false);
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j) {
                const float h = 6.f + static_cast<float>((i * 7 + j * 13) % 5) * 4.f;
                Box("Block", {i * kSpacing + kBlock / 2, h / 2, j * kSpacing + kBlock / 2},
                    {kBlock, h, kBlock}, false);
            }
        // Zones: a ring on the car's circle south of the city, the rest at
        // the crossings of the roads.
        const int ring = std::min(zones, 10);
        for (int k = 0; k < ring; ++k) {
            const float a = static_cast<float>(k) / ring * 2 * cd::math::kPi;
            Box("RingZone", {40 + 16 * std::sin(a), 1, -40 + 16 * std::cos(a)}, {5, 2, 5}, true);
        }
        for (int k = 0; k < zones - ring; ++k) {
            const int i = k % (kGrid - 1), j = (k / (kGrid - 1) * 3 + k) % (kGrid - 1);
            Box("Zone", {i * kSpacing + kBlock + 3, 1, j * kSpacing + kBlock + 3}, {5, 2, 5}, true);
        }
        // Pedestrians on the pavements of the east-west roads.
        for (int k = 0; k < agents; ++k) {
            const float z = (k % (kGrid - 1)) * kSpacing + kBlock + 1.f;
            const float x0 = static_cast<float>(k / (kGrid - 1)) * 40.f + 5.f;
            GameObject* g = world.CreateObject("Pedestrian");
            g->transform().SetPosition({x0, 0, z});
            g->SetActive(false);
            auto* cap = g->AddComponent<cd::CapsuleCollider>();
            cap->radius = 0.3f;
            cap->height = 1.8f;
            cap->center = {0, 0.9f, 0};
            g->AddComponent<cd::Rigidbody>()->isKinematic = true;
            auto* agent = g->AddComponent<cd::NavMeshAgent>();
            agent->speed = 1.5f;
            agent->radius = 0.3f;
            auto* pacer = g->AddComponent<Pacer>();
            pacer->a = {x0, 0, z};
            pacer->b = {x0 + 30, 0, z};
            g->SetActive(true);
        }
        // The car circles south of the city through the ring of zones.
        GameObject* c = world.CreateObject("Car");
        c->transform().SetPosition({24, 0.5f, -40});
        c->SetActive(false);
        auto* rb = c->AddComponent<cd::Rigidbody>();
        rb->mass = 1200;
        rb->centerOfMass = {0, 0.3f, 0};
        auto* chassis = c->AddComponent<cd::BoxCollider>();
        chassis->size = {1.8f, 0.7f, 4.2f};
        chassis->center = {0, 0.75f, 0};
        car = c->AddComponent<cd::CarController>();
        c->SetActive(true);
        cd::Input::SetOverride(cd::axis::kThrottle, 0.35f);
        cd::Input::SetOverride(cd::axis::kSteer, 0.45f);
        for (int i = 0; i < 250; ++i)  // settle, get going
            world.Frame(0.02f);
    }
    ~City() { cd::Input::Reset(); }
};

void BM_CityPhysicsStep(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        city.world.Frame(0.02f);
    state.counters["objects"] = city.physics.objectCount();
    state.counters["trigger_pairs"] = city.physics.triggerPairCount();
    state.counters["car_speed"] = city.car->speed();
}
BENCHMARK(BM_CityPhysicsStep)
    ->ArgNames({"zones", "agents"})
    ->Args({60, 30})
    ->Args({120, 60})
    ->Args({240, 120})
    ->Args({240, 30})
    ->Args({60, 120})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
