// What the minimap costs the CPU each frame in the game's own gameplay scene
// (the city's streets, lawn and runway, the level's markers): Compose turns
// the map with the player, cuts every street to the rim and places every
// shown marker; drawing then only hands the composed shapes to the UI drawer.
//
//   BM_MinimapCompose/L   level L (menu numbering) started and played for a
//                         second, the player turning a little every frame
#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "core/GamePlayManager.h"
#include "hud/GamePlayUIManager.h"
#include "hud/Minimap.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "state/Constants.h"

namespace {

void BM_MinimapCompose(benchmark::State& state) {
    cd::DevLog::SetEcho(false);
    cd::SettingsStore::SetCurrent(cd::SettingsStore::OpenInMemory());
    cd::RegisterAllTypes();
    cd::World world;
    cd::PhysicsWorld physics(world);
    world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
    cd::Constants::gameMode = 0;
    cd::Constants::currentLevel = static_cast<int>(state.range(0)) - 1;
    if (!world.LoadSceneNow("GamePlay")) {
        state.SkipWithError("the gameplay scene did not load");
        return;
    }
    world.Frame(1.f / 60.f);
    cd::GamePlayUIManager::instance->GTObjectiveControl_OnOKClicked();
    for (int i = 0; i < 60; ++i)
        world.Frame(1.f / 60.f);
    cd::Minimap* map = world.FindObjectOfType<cd::Minimap>();
    cd::GameObject* player = map ? map->Player() : nullptr;
    if (!player) {
        state.SkipWithError("no minimap or no player");
        return;
    }
    cd::Minimap::Frame frame;
    float turn = 0;
    for (auto _ : state) {
        turn += 1.f;
        player->transform().SetRotation(glm::quat(glm::radians(cd::Vector3(0, turn, 0))));
        map->Compose(player, frame);
        benchmark::DoNotOptimize(frame.corners.data());
    }
    state.counters["pieces"] = static_cast<double>(frame.counts.size());
    state.counters["icons"] = static_cast<double>(frame.icons.size());
    world.Quit();
}
BENCHMARK(BM_MinimapCompose)->Arg(4)->Arg(10)->Arg(14)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
