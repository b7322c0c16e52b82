// Per-frame engine overhead: components with an empty Update, and routines
// that resume every frame. Reports the cost per component / per routine.
#include <benchmark/benchmark.h>

#include "platform/engine/World.h"

namespace {

struct Empty : cd::Component {
    void Update() override {}
};

// The counterpart to Empty: its work sits in a coroutine that suspends once per pass, so a frame's
// cost is the resume itself plus one increment.
struct Waiter : cd::Component {
    long long resumes = 0;
    cd::Routine Loop() {
        for (;;) {
            ++resumes;
            // Hands control back until the next frame; without this suspension the endless loop
            // would never return to the world.
            co_await cd::NextFrame();
        }
    }
};

void BM_EmptyUpdates(benchmark::State& state) {
    // Time is static and outlives each benchmark's world, so it is reset before a new world is
    // built.
    cd::Time::Reset();
    cd::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        world.CreateObject("o")->AddComponent<Empty>();
    // One untimed frame first, so that first-frame work on the new components stays out of the
    // measurement.
    world.Frame(0.02f);
    for (auto _ : state)
        world.Frame(0.02f);
    // kIsRate divides iterations * n by the elapsed time and kInvert flips the result to seconds
    // per component: with n = 10000, a frame of 50 us gives 5 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyUpdates)->Arg(10000);

void BM_RoutineResumes(benchmark::State& state) {
    cd::Time::Reset();
    cd::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = world.CreateObject("r")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    world.Frame(0.02f);
    for (auto _ : state)
        world.Frame(0.02f);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumes)->Arg(10000);

// Routines that wait (not due this frame): the cost of carrying them.
void BM_WaitingRoutines(benchmark::State& state) {
    cd::Time::Reset();
    cd::World world;
    const int n = static_cast<int>(state.range(0));
    struct Sleeper : cd::Component {
        // At 0.02 s a frame this wait lasts about 5e10 frames, so no routine comes due during the
        // run.
        cd::Routine Sleep() { co_await cd::WaitForSeconds(1e9f); }
    };
    for (int i = 0; i < n; ++i) {
        auto* s = world.CreateObject("s")->AddComponent<Sleeper>();
        s->StartCoroutine(s->Sleep());
    }
    for (auto _ : state)
        world.Frame(0.02f);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
