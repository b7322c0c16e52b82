// The game's own scene, headless, as the command line runs it: the
// "GamePlay" scene of level 1 or the free ride, played by the autopilot at
// the window's usual 1/60 s frame with the seed of the recorded outcomes.
//   UiRenderFrameWork  what the UI and render systems do each frame in the
//                      window before any GL call: two layouts (input routing
//                      and drawing), the scene's environment (sky, sun),
//                      the draw list of every renderer and the cameras
//   UiLayout           one layout of level 1's HUD in play, as every frame
//                      runs it headless (and twice in the window): the last
//                      one given again while nothing it reads changed
//   UiLayoutAnew       the same worked out anew from a walk of the tree
//   HeadlessFrame      one frame of the free ride with the autopilot
//                      (counter: times real time on one core)
//   PhysicsStep        one physics step of the game city with its walkers
//                      and cars
//   GameplayLoad       loading the "GamePlay" scene of level 1
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/AutoPilot.h"
#include "app/GameTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawInstance.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Random.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "state/Constants.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// A headless game as `citydrive --headless --autoplay` sets it up.
struct Game {
    std::unique_ptr<cd::SettingsStore> saved;
    std::unique_ptr<cd::World> world;
    std::unique_ptr<cd::PhysicsWorld> physics;
    std::unique_ptr<cd::UiSystem> ui;
    cd::AutoPilot pilot;

    explicit Game(bool freeRide) {
        cd::RegisterAllTypes();
        cd::AudioSystem::UseSilent();
        cd::Animator::posing = false;  // nothing draws the rigs, as headless
        saved = cd::SettingsStore::SetCurrent(cd::SettingsStore::OpenInMemory());
        cd::Random::Seed(1);
        cd::Time::Reset();
        cd::Input::Reset();
        world = std::make_unique<cd::World>();
        physics = std::make_unique<cd::PhysicsWorld>(*world);
        ui = std::make_unique<cd::UiSystem>(nullptr);
        world->AddSystem(ui.get());
        cd::Constants::gameMode = freeRide ? 1 : 0;
        cd::Constants::currentLevel = 0;
        world->LoadSceneNow("GamePlay");
        world->Frame(kFrame);
    }
    ~Game() {
        cd::Animator::posing = true;
        physics.reset();
        world.reset();
        cd::SettingsStore::SetCurrent(std::move(saved));
    }
    void Frame() {
        pilot.Frame();
        world->Frame(kFrame);
    }
    void Play(double seconds) {
        while (cd::Time::time < seconds)
            Frame();
    }
};

void BM_UiRenderFrameWork(benchmark::State& state) {
    Game game(false);
    game.Play(5);
    std::vector<cd::DrawInstance> instances;
    for (auto _ : state) {
        game.ui->Layout();
        game.ui->Layout();
        const cd::RenderEnvironment env = cd::RenderSettings::Current();
        benchmark::DoNotOptimize(env);
        instances.clear();
        cd::MeshRenderer::Collect(instances);
        benchmark::DoNotOptimize(cd::Camera::Drawing());
    }
    state.counters["elements"] = static_cast<double>(game.ui->Layout().size());
    state.counters["instances"] = static_cast<double>(instances.size());
}
BENCHMARK(BM_UiRenderFrameWork)->Unit(benchmark::kMicrosecond);

void BM_UiLayout(benchmark::State& state) {
    Game game(false);
    game.Play(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.ui->Layout().size());
    state.counters["elements"] = static_cast<double>(game.ui->Layout().size());
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutAnew(benchmark::State& state) {
    Game game(false);
    game.Play(5);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.ui->LayoutAnew().size());
    state.counters["elements"] = static_cast<double>(game.ui->Layout().size());
}
BENCHMARK(BM_UiLayoutAnew)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame(benchmark::State& state) {
    auto game = std::make_unique<Game>(true);
    game->Play(5);
    for (auto _ : state) {
        if (cd::Time::time > 290) {  // the free ride ends at 300 s: start again
            state.PauseTiming();
            game.reset();
            game = std::make_unique<Game>(true);
            game->Play(5);
            state.ResumeTiming();
        }
        game->Frame();
    }
    state.counters["times_real"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep(benchmark::State& state) {
    Game game(true);
    game.Play(5);
    for (auto _ : state)
        game.physics->FixedStep(cd::Time::fixedDeltaTime);
    state.counters["objects"] = game.physics->objectCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_GameplayLoad(benchmark::State& state) {
    Game game(false);
    for (auto _ : state)
        game.world->LoadSceneNow("GamePlay");
    state.counters["objects"] = static_cast<double>(game.world->ObjectCount());
}
BENCHMARK(BM_GameplayLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
