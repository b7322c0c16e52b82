/*
 * Runs coroutines that pause for a frame or a time, each kept in a slot until it ends. Start takes
 * over the handle and steps it at once; ResumeDue steps the waiting ones whose deadline has come;
 * when a step ends in a wait, Arm turns what the promise holds into a deadline. Kill frees a
 * coroutine but leaves its empty slot for Compact, so indexes hold while routines run. A routine
 * stopped while it executes is only marked on the running stack, and Step frees it afterwards.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {
// Float drift of summed frame times must not push a wait one frame late.
constexpr double kWaitEpsilon = 1e-5;

struct Running {
    RoutineId id;
    bool killed;
};
// Routines currently inside resume(), innermost last (a routine may start
// another, which runs synchronously up to its first wait).
std::vector<Running>& RunningStack() {
    static std::vector<Running> s;
    return s;
}
}  // namespace

// Logs and swallows the exception. The coroutine then reaches its final suspend point, so Step
// sees done() and frees it like one that returned.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        DevLog::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        DevLog::Error("routine ended by an unknown exception");
    }
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    // An empty Routine yields 0, which is free to mean "not running" because nextId_ begins at 1.
    if (!h) return 0;
    const RoutineId id = nextId_++;
    GameObject* obj = owner ? owner->gameObject() : nullptr;
    slots_.push_back({h, owner, obj, id, 0, Time::frameCount, WaitKind::None});
    ++live_;
    if (obj) ++obj->routineCount;
    const size_t idx = slots_.size() - 1;
    Step(slots_[idx]);
    // Step may have appended slots; the index is stable (no compaction here).
    return slots_[idx].handle ? id : 0;
}

bool RoutineScheduler::Step(Slot& slotRef) {
    // resume() can start routines, and their push_back may reallocate slots_ and leave slotRef
    // dangling, so the slot is found again by index.
    const size_t idx = static_cast<size_t>(&slotRef - slots_.data());
    Routine::Handle h = slotRef.handle;
    slotRef.frameStarted = Time::frameCount;
    RunningStack().push_back({slotRef.id, false});
    h.resume();
    const bool killed = RunningStack().back().killed;
    RunningStack().pop_back();
    Slot& s = slots_[idx];
    // The stack entry is popped by now, so Kill destroys the frame instead of marking it again.
    if (killed || h.done()) {
        Kill(s);
        return false;
    }
    Arm(s);
    return true;
}

void RoutineScheduler::Arm(Slot& s) {
    auto& p = s.handle.promise();
    s.kind = p.waitKind == WaitKind::None ? WaitKind::NextFrame : p.waitKind;
    switch (s.kind) {
        case WaitKind::GameSeconds:
            s.resumeAt = Time::time + p.waitSeconds;
            break;
        case WaitKind::RealSeconds:
            s.resumeAt = Time::unscaledTime + p.waitSeconds;
            break;
        default:
            // NextFrame needs no deadline: the frameStarted check in ResumeDue holds it back until
            // a later frame.
            s.resumeAt = 0;
    }
}

void RoutineScheduler::Kill(Slot& s) {
    if (!s.handle) return;
    for (auto& r : RunningStack())
        if (r.id == s.id) {
            r.killed = true;  // freed once it returns from resume()
            return;
        }
    s.handle.destroy();
    s.handle = {};
    --live_;
    if (s.object) --s.object->routineCount;
    dirty_ = true;
}

void RoutineScheduler::ResumeDue() {
    resuming_ = true;
    const long long frame = Time::frameCount;
    // Newest first: slots are in start order, so walk backwards. Routines
    // started during this walk are appended past `n` and wait for next frame.
    const size_t n = slots_.size();
    for (size_t i = n; i-- > 0;) {
        Slot& s = slots_[i];
        if (!s.handle || s.frameStarted == frame) continue;
        bool due = false;
        switch (s.kind) {
            case WaitKind::GameSeconds:
                // A wait of 0.5 armed at time 2 has resumeAt 2.5 and is due at 2.499995, since
                // adding 0.00001 passes it.
                due = Time::time + kWaitEpsilon >= s.resumeAt;
                break;
            case WaitKind::RealSeconds:
                due = Time::unscaledTime + kWaitEpsilon >= s.resumeAt;
                break;
            default:
                due = true;
        }
        if (due) Step(s);
    }
    resuming_ = false;
    if (dirty_) Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& s : slots_)
        if (s.id == id) Kill(s);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    if (!owner || !owner->gameObject() || owner->gameObject()->routineCount == 0) return;
    for (auto& s : slots_)
        if (s.handle && s.owner == owner) Kill(s);
}

void RoutineScheduler::StopAllOfObject(const GameObject* object) {
    if (!object || object->routineCount == 0) return;
    for (auto& s : slots_)
        if (s.handle && s.object == object) Kill(s);
}

void RoutineScheduler::StopAll() {
    for (auto& s : slots_)
        Kill(s);
    // Erasing slots during the walk in ResumeDue or inside a Step would shift the indexes both
    // rely on.
    if (!resuming_ && RunningStack().empty()) Compact();
}

void RoutineScheduler::Compact() {
    slots_.erase(
        std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.handle; }),
        slots_.end());
    dirty_ = false;
}

}  // namespace cd
