// The UI of the game's menu scene per frame, headless: the layout, pointer
// routing, keyboard and gamepad focus (the reachable buttons and their hit
// tests) of the main menu, and of the level selection with its 14 buttons
// over it; and the layout alone, for the share of the focus.
#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "state/Constants.h"

namespace {

// The menu scene after its first frames, with the level selection open or not.
struct Menu {
    cd::World world;
    cd::UiSystem ui;
    bool loaded = false;

    explicit Menu(bool levelSelection) {
        cd::Time::Reset();
        cd::SettingsStore::SetCurrent(cd::SettingsStore::OpenInMemory());
        cd::Constants::ResetRunState();
        cd::Constants::storyFlag = false;
        cd::RegisterAllTypes();
        world.AddSystem(&ui);
        world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
        loaded = world.LoadSceneNow("MainMenu");
        if (!loaded) return;
        world.Frame(0.02f);
        if (levelSelection) world.Find("Menu/LevelSelection")->SetActive(true);
        world.Frame(0.02f);
    }
    ~Menu() { world.RemoveSystem(&ui); }
};

void BM_MenuUiFrame(benchmark::State& state) {
    Menu menu(state.range(0) == 1);
    if (!menu.loaded) return state.SkipWithError("MainMenu did not load");
    for (auto _ : state)
        menu.ui.FrameBegin();
    state.SetLabel(state.range(0) == 1 ? "level selection" : "main menu");
    state.counters["reachable"] = static_cast<double>(menu.ui.focus().reachable().size());
    state.counters["elements"] = static_cast<double>(menu.ui.lastLayout().size());
}
BENCHMARK(BM_MenuUiFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MenuUiLayoutOnly(benchmark::State& state) {
    Menu menu(true);
    if (!menu.loaded) return state.SkipWithError("MainMenu did not load");
    for (auto _ : state)
        benchmark::DoNotOptimize(menu.ui.Layout().size());
}
BENCHMARK(BM_MenuUiLayoutOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
