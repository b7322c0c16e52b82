// The UI of the game's menu scene per frame, headless: the layout, pointer
// routing, keyboard and gamepad focus (the reachable buttons and their hit
// tests) of the main menu, and of the level selection with its 14 buttons
// over it.
#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "state/Constants.h"

namespace {

void BM_MenuUiFrame(benchmark::State& state) {
    cd::Time::Reset();
    cd::SettingsStore::SetCurrent(cd::SettingsStore::OpenInMemory());
    cd::Constants::ResetRunState();
    cd::Constants::storyFlag = false;
    cd::RegisterAllTypes();
    cd::World world;
    cd::UiSystem ui;
    world.AddSystem(&ui);
    world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
    if (!world.LoadSceneNow("MainMenu")) {
        state.SkipWithError("MainMenu did not load");
        return;
    }
    world.Frame(0.02f);
    if (state.range(0) == 1) world.Find("Menu/LevelSelection")->SetActive(true);
    world.Frame(0.02f);
    for (auto _ : state)
        ui.FrameBegin();
    state.SetLabel(state.range(0) == 1 ? "level selection" : "main menu");
    state.counters["reachable"] = static_cast<double>(ui.focus().reachable().size());
    state.counters["elements"] = static_cast<double>(ui.lastLayout().size());
    world.RemoveSystem(&ui);
}
BENCHMARK(BM_MenuUiFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The layout alone, for the share of the focus in the frame above.
void BM_MenuUiLayoutOnly(benchmark::State& state) {
    cd::Time::Reset();
    cd::SettingsStore::SetCurrent(cd::SettingsStore::OpenInMemory());
    cd::Constants::ResetRunState();
    cd::Constants::storyFlag = false;
    cd::RegisterAllTypes();
    cd::World world;
    cd::UiSystem ui;
    world.AddSystem(&ui);
    world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
    if (!world.LoadSceneNow("MainMenu")) {
        state.SkipWithError("MainMenu did not load");
        return;
    }
    world.Frame(0.02f);
    world.Find("Menu/LevelSelection")->SetActive(true);
    world.Frame(0.02f);
    for (auto _ : state)
        benchmark::DoNotOptimize(ui.Layout().size());
    world.RemoveSystem(&ui);
}
BENCHMARK(BM_MenuUiLayoutOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
