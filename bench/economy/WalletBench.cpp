// The wallet's refresh: one addCash with N cash displays registered (each
// label's count-up replaced by a new one) followed by one frame of their
// counting. Reports the cost per display.
#include <benchmark/benchmark.h>

#include "economy/EconomyTypes.h"
#include "economy/cashBundlesManager.h"
#include "economy/cashPlusButton.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

namespace {

void BM_WalletRefresh(benchmark::State& state) {
    cd::Time::Reset();
    cd::SettingsStore::SetCurrent(cd::SettingsStore::OpenInMemory());
    cd::cashBundlesManager::ResetStatics();
    cd::World world;
    world.CreateObject("Wallet")->AddComponent<cd::cashBundlesManager>()->CASH_STR_ASSIGN = "CASH";
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        cd::GameObject* g = world.CreateObject("Cash");
        auto* display = g->AddComponent<cd::cashPlusButton>();
        display->cashText = g->AddComponent<cd::Text>();
        display->Awake();  // registered with its label
    }
    world.Frame(0.02f);
    for (auto _ : state) {
        cd::cashBundlesManager::addCash(1);
        world.Frame(0.02f);
    }
    state.counters["ns_per_display"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    cd::cashBundlesManager::ResetStatics();
}
BENCHMARK(BM_WalletRefresh)->Arg(8)->Arg(512);

}  // namespace

BENCHMARK_MAIN();
