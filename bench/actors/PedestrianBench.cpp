// Cost of one frame of 0.02 s (one physics step) of a city with the game's
// pedestrians: each one an instance of a pedestrian prefab (kinematic capsule
// body, sensing trigger, agent, Animator posing its rig, the behaviour) on
// its own path, as the level places them: walkers looping round blocks,
// walkers that stop in animation zones, watchers casting their sight ray.
//
//   BM_BenchCity   the physics benchmark's city (400 static blocks, trigger
//                  zones at the crossings and on the car's circle, one car
//                  driving through them) with N pedestrians instead of plain
//                  agents; the argument pairs double zones and pedestrians
//   BM_GameCity    the game's own city prefab with assets/levels/pedestrians.json
//                  (30 pedestrians) and a car driving circles; posed:1 poses
//                  the rigs every frame as for the window, posed:0 as a
//                  headless run does
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "actors/ActorTypes.h"
#include "actors/EnvironmentCharactersBehaviourScript.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/DevLog.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/VehicleTypes.h"
#include "state/StateTypes.h"

namespace {

using cd::GameObject;
using cd::Vector3;
using Pedestrian = cd::EnvironmentCharactersBehaviourScript;

constexpr int kGrid = 20;         // 20 x 20 = 400 blocks
constexpr float kSpacing = 14.f;  // block 8 wide, road 6 wide
constexpr float kBlock = 8.f;
const char* const kLooks[] = {"casual", "office", "sporty", "elder", "student"};

void RegisterAll() {
    cd::RegisterEngineTypes();
    cd::RegisterStateTypes();
    cd::RegisterPhysicsTypes();
    cd::RegisterVehicleTypes();
    cd::RegisterRenderTypes();
    cd::RegisterActorTypes();
}

GameObject* AddCar(cd::World& world, const Vector3& pos) {
    GameObject* c = world.CreateObject("Car");
    c->tag = "Player";
    c->transform().SetPosition(pos);
    c->SetActive(false);
    auto* rb = c->AddComponent<cd::Rigidbody>();
    rb->mass = 1200;
    rb->centerOfMass = {0, 0.3f, 0};
    auto* chassis = c->AddComponent<cd::BoxCollider>();
    chassis->size = {1.8f, 0.7f, 4.2f};
    chassis->center = {0, 0.75f, 0};
    c->AddComponent<cd::CarController>();
    c->SetActive(true);
    return c;
}

struct BenchCity {
    cd::World world;
    cd::PhysicsWorld physics{world};

    GameObject* Box(const char* name, const Vector3& pos, const Vector3& size, bool trigger,
                    const char* tag = "Untagged") {
        GameObject* g = world.CreateObject(name);
        g->tag = tag;
        g->transform().SetPosition(pos);
        g->SetActive(false);
        auto* b = g->AddComponent<cd::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        if (trigger) g->AddComponent<cd::PhysicsProbe>();
        g->SetActive(true);
        return g;
    }

    BenchCity(int zones, int people) {
        cd::Time::Reset();
        cd::Input::Reset();
        RegisterAll();
        world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
        const float span = kGrid * kSpacing;
        Box("Ground", {span / 2, -0.5f, span / 2 - 60}, {span + 200, 1, span + 200}, false);
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j) {
                const float h = 6.f + static_cast<float>((i * 7 + j * 13) % 5) * 4.f;
                Box("Block", {i * kSpacing + kBlock / 2, h / 2, j * kSpacing + kBlock / 2},
                    {kBlock, h, kBlock}, false);
            }
        const int ring = std::min(zones, 10);
        for (int k = 0; k < ring; ++k) {
            const float a = static_cast<float>(k) / ring * 2 * cd::math::kPi;
            Box("RingZone", {40 + 16 * std::sin(a), 1, -40 + 16 * std::cos(a)}, {5, 2, 5}, true);
        }
        for (int k = 0; k < zones - ring; ++k) {
            const int i = k % (kGrid - 1), j = (k / (kGrid - 1) * 3 + k) % (kGrid - 1);
            Box("Zone", {i * kSpacing + kBlock + 3, 1, j * kSpacing + kBlock + 3}, {5, 2, 5}, true);
        }

        // One loop of four corners round a block per pedestrian, 2 m off its
        // walls (a walker rounds a corner up to about 0.7 m inside it); of
        // every six, four walk, one stops in a zone, one watches.
        GameObject* paths = world.CreateObject("Paths");
        cd::SceneLoader loader(world);
        for (int k = 0; k < people; ++k) {
            const int i = (k * 7) % kGrid, j = (k * 3 + k / kGrid) % kGrid;
            const float x0 = i * kSpacing - 2, x1 = x0 + kBlock + 4;
            const float z0 = j * kSpacing - 2, z1 = z0 + kBlock + 4;
            GameObject* path = world.CreateObject("Path" + std::to_string(k), paths);
            const Vector3 corners[] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
            for (int c = 0; c < 4; ++c)
                world.CreateObject("P" + std::to_string(c), path)
                    ->transform()
                    .SetPosition(corners[(c + k) % 4]);
            GameObject* g =
                loader.Instantiate("prefabs/pedestrian_" + std::string(kLooks[k % 5]) + ".json");
            if (!g) {
                std::fprintf(stderr, "%s\n", loader.lastError().c_str());
                std::abort();
            }
            auto* p = g->GetComponent<Pedestrian>();
            p->pointz = paths;
            p->charNo = k;
            g->transform().SetPosition(corners[k % 4]);
            if (k % 6 == 4) {
                p->currentType = Pedestrian::PlayerType::type3;
                p->thirdAnimation = Pedestrian::AnimationName::lookingdown;
                const Vector3 a = corners[(k + 1) % 4], b = corners[(k + 2) % 4];
                Box("AnimationZone", (a + b) * 0.5f, {2.5f, 2, 2.5f}, true, "tagPlayAnimation");
            } else if (k % 6 == 5) {
                p->currentType = Pedestrian::PlayerType::type2;
                g->transform().SetRotation(cd::math::Euler({0, 90, 0}));  // along the pavement
            }
        }
        AddCar(world, {24, 0.5f, -40});
        cd::Input::SetOverride(cd::axis::kThrottle, 0.35f);
        cd::Input::SetOverride(cd::axis::kSteer, 0.45f);
        for (int i = 0; i < 250; ++i)  // settle, get going, walkers under way
            world.Frame(0.02f);
    }
    ~BenchCity() { cd::Input::Reset(); }
};

int Walking(cd::World& world) {
    int n = 0;
    for (auto* p : world.FindObjectsOfType<Pedestrian>())
        if (auto* a = p->agent.get(); a && glm::length(a->velocity()) > 0.5f) ++n;
    return n;
}

void BM_BenchCity(benchmark::State& state) {
    BenchCity city(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        city.world.Frame(0.02f);
    state.counters["objects"] = city.physics.objectCount();
    state.counters["trigger_pairs"] = city.physics.triggerPairCount();
    state.counters["walking"] = Walking(city.world);
}
BENCHMARK(BM_BenchCity)
    ->ArgNames({"zones", "people"})
    ->Args({60, 30})
    ->Args({120, 60})
    ->Args({240, 120})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_GameCity(benchmark::State& state) {
    cd::Time::Reset();
    cd::Input::Reset();
    RegisterAll();
    cd::World world;
    cd::PhysicsWorld physics(world);
    world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
    if (!world.LoadSceneNow(std::string(CITYDRIVE_TEST_DATA) + "/scenes/ActorsCity.json")) {
        state.SkipWithError("the city scene did not load");
        return;
    }
    // The scene's car drives circles round the plaza's fountain, clear of
    // the pedestrians' blocks.
    GameObject* car = world.Find("Car");
    cd::Physics::Teleport(car, {-56, 0.3f, 120}, cd::Quaternion(1, 0, 0, 0));
    car->GetComponent<cd::CarController>()->canControl = true;
    cd::Input::SetOverride(cd::axis::kThrottle, 0.35f);
    cd::Input::SetOverride(cd::axis::kSteer, 0.45f);
    cd::Animator::posing = state.range(0) != 0;
    for (int i = 0; i < 250; ++i)
        world.Frame(0.02f);
    for (auto _ : state)
        world.Frame(0.02f);
    state.counters["objects"] = physics.objectCount();
    state.counters["people"] = static_cast<double>(world.FindObjectsOfType<Pedestrian>().size());
    state.counters["walking"] = Walking(world);
    cd::Input::Reset();
    cd::Animator::posing = true;
}
BENCHMARK(BM_GameCity)
    ->ArgName("posed")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
