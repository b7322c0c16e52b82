#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Blink() {
//       co_await WaitForSeconds(1.f);   // game time: stands still at time scale 0
//       co_await WaitForSecondsRealtime(0.5f);
//       co_await NextFrame();
//   }
//   StartCoroutine(Blink());
//
// A Routine does nothing until a component starts it; it then runs at once up
// to its first wait. The scheduler resumes routines after Update, newest
// started first among those due in the same frame, and never twice in one
// frame. A routine is destroyed (its frame freed, no further code run) when the
// object of its component is deactivated or destroyed, so `this` stays valid
// for as long as the routine runs.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace cd {

class Component;
class GameObject;

using RoutineId = std::uint64_t;

enum class WaitKind : std::uint8_t { None, NextFrame, GameSeconds, RealSeconds };

class Routine {
  public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

  private:
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = kind;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time (scaled by Time::timeScale).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {WaitKind::GameSeconds, seconds};
}
// Waits `seconds` of unscaled time; runs while the game is paused.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {WaitKind::RealSeconds, seconds};
}
// Waits until the next frame's routine phase.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}

// The routines of one World. Inputs: the clock of the frame (game and real
// time, frame number). Outputs: resumed routines; finished ones are freed.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineId Start(Component* owner, Routine routine);
    // Resumes every routine whose wait is over at the current clock.
    void ResumeDue();
    void Stop(RoutineId id);
    void StopAllOf(const Component* owner);
    // Ends the routines of every object whose `routineKill` mark is set.
    void StopAllOfObject(const GameObject* object);
    void StopAll();
    size_t Count() const { return live_; }

  private:
    struct Slot {
        Routine::Handle handle;
        Component* owner;
        GameObject* object;
        RoutineId id;
        double resumeAt;         // in the clock of kind
        long long frameStarted;  // frame of the latest run
        WaitKind kind;
    };
    // Runs the routine until it suspends; returns false once it finished.
    bool Step(Slot& s);
    void Arm(Slot& s);
    void Kill(Slot& s);
    void Compact();

    std::vector<Slot> slots_;  // in start order, oldest first
    RoutineId nextId_ = 1;
    size_t live_ = 0;
    bool dirty_ = false;
    bool resuming_ = false;
};

}  // namespace cd
