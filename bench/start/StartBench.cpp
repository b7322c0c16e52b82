// What loading the game's scenes costs at the start and at each level: the
// files read and parsed (each prefab once a load), the objects staged and
// woken, the physics bodies made. Headless, no window.
//
//   BM_LoadScene/0   the splash
//   BM_LoadScene/1   the main menu over the city
//   BM_LoadScene/2   the gameplay scene with the city, cars and people
#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"

namespace {

void BM_LoadScene(benchmark::State& state) {
    static const char* const kScenes[] = {"Splash", "MainMenu", "GamePlay"};
    const char* scene = kScenes[state.range(0)];
    cd::DevLog::SetEcho(false);
    cd::SettingsStore::SetCurrent(cd::SettingsStore::OpenInMemory());
    cd::RegisterAllTypes();
    cd::World world;
    cd::PhysicsWorld physics(world);
    world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
    for (auto _ : state) {
        if (!world.LoadSceneNow(scene)) {
            state.SkipWithError("the scene did not load");
            return;
        }
    }
    state.SetLabel(scene);
}
BENCHMARK(BM_LoadScene)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
