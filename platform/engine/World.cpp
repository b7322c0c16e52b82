/*
 * Runs the life of objects and components, from staging through callbacks to freeing, and drives
 * them once per Frame. SetHierarchyActive wakes components and enters them in the callback lists
 * that the frame phases walk; a component that is disabled leaves a null slot, and the slots are
 * closed up at the end of the frame. Destroy only marks and queues, so objects stay readable until
 * the queue is worked off after drawing. Scene changes are also deferred to the start of the next
 * frame, and the new scene is staged before the old one is torn down. The current world is a
 * global pointer that Frame and LoadSceneNow set for their duration.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Input.h"
#include "platform/engine/SceneLoader.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {
World* g_current = nullptr;
// Shared by every World, so no two worlds (nor one world at two moments) ever
// show the same objectsVersion.
std::uint64_t g_objectsVersion = 0;
// Physics steps in one frame at most; the rest of a long frame is dropped so a
// stall does not snowball into a longer one.
constexpr int kMaxFixedStepsPerFrame = 20;

// True when the object or one above it is marked for destruction: such an
// object gets no further OnEnable or Start (an Awake that destroys its own
// object, as a duplicate single instance does, ends its life there).
bool Doomed(const GameObject* g) {
    for (; g; g = g->parent())
        if (g->destroyed()) return true;
    return false;
}
}  // namespace

World::World() {
    // Worlds may nest: the one current before is remembered, and the destructor puts it back if
    // this world is still the current one.
    previous_ = g_current;
    g_current = this;
#ifdef CITYDRIVE_ASSETS_DIR
    assetsDir_ = CITYDRIVE_ASSETS_DIR;
#endif
}

World::~World() {
    routines_.StopAll();
    tweens_.Clear();
    // Free without callbacks: the world is going away with its systems.
    roots_.clear();
    for (auto& list : behaviours_)
        list.clear();
    objects_.clear();
    GameObject::ShapeChanged();
    if (g_current == this) g_current = previous_;
}

World* World::Current() {
    return g_current;
}

// Takes ownership. The new version number tells users of objectsVersion that the set of objects
// has changed.
void World::Link(std::unique_ptr<GameObject> g) {
    objectsVersion_ = ++g_objectsVersion;
    objects_.push_back(std::move(g));
}

// Makes an object without running callbacks or listing it as a root. SetParent gets false so that
// the fresh local values count as relative to the parent instead of being converted to keep a
// world placement.
GameObject* World::CreateStaged(std::string name, GameObject* parent) {
    auto g = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = g.get();
    if (parent) raw->transform_.SetParent(&parent->transform_, false);
    Link(std::move(g));
    return raw;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    GameObject* g = CreateStaged(std::move(name), parent);
    // Under a parent that is still staged the new object stays staged too, and goes live when
    // CommitStaged walks the parent's tree.
    if (!parent || parent->live_) {
        g->live_ = true;
        if (!parent) roots_.push_back(g);
        GameObject::ShapeChanged();
        SetHierarchyActive(g, g->activeSelf_ && (!parent || parent->activeInHierarchy_));
    }
    return g;
}

// Works in two passes: the whole batch is marked live and its roots listed before the first Awake
// runs, so an Awake in the first root can already find an object in the last one.
void World::CommitStaged(const std::vector<GameObject*>& roots) {
    objectsVersion_ = ++g_objectsVersion;
    std::function<void(GameObject*)> markLive = [&](GameObject* g) {
        g->live_ = true;
        for (auto* c : g->transform_.children())
            markLive(c->gameObject());
    };
    for (auto* r : roots) {
        markLive(r);
        roots_.push_back(r);
    }
    GameObject::ShapeChanged();
    for (auto* r : roots)
        if (r->activeSelf_) SetHierarchyActive(r, true);
}

void World::DiscardStaged(const std::vector<GameObject*>& roots) {
    for (auto* r : roots)
        FreeTree(r);
}

void World::OnSetActive(GameObject* g) {
    if (!g->live_) return;
    const GameObject* p = g->parent();
    SetHierarchyActive(g, g->activeSelf_ && (!p || p->activeInHierarchy_));
}

// Does nothing before Awake has run or while the object is inactive; SetHierarchyActive reads
// enabled_ when the object wakes. The test of callbacksOn_ keeps OnEnable and OnDisable strictly
// alternating.
void World::OnSetEnabled(Component* c) {
    GameObject* g = c->gameObject_;
    if (!g->live_ || !g->activeInHierarchy_ || !c->awoken_ || c->pendingDestroy_) return;
    if (c->enabled_ && !c->callbacksOn_)
        EnableCallbacks(c);
    else if (!c->enabled_ && c->callbacksOn_)
        DisableCallbacks(c);
}

// On a staged or inactive object the component waits, and SetHierarchyActive calls its Awake
// later. The conditions are tested again after Awake because Awake may disable the component,
// deactivate the object or destroy either.
void World::OnComponentAdded(Component* c) {
    GameObject* g = c->gameObject_;
    if (!g->live_ || !g->activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && g->activeInHierarchy_ && !c->callbacksOn_ && !c->pendingDestroy_ &&
        !Doomed(g))
        EnableCallbacks(c);
}

// Carries an activity change down the tree. Waking goes component by component, Awake directly
// followed by OnEnable, and then on to the children, so a parent's components are awake before
// those of its children. Callbacks can change the object in the middle of the walk, hence the
// repeated tests. Returning early when nothing changes also ends the recursion at branches already
// in the wanted state.
void World::SetHierarchyActive(GameObject* g, bool active) {
    if (g->activeInHierarchy_ == active) return;
    g->activeInHierarchy_ = active;
    if (active) {
        // The count is taken once: a component added by an Awake here finds the object live and
        // active, so OnComponentAdded wakes it and this loop need not.
        const size_t n = g->components_.size();
        for (size_t i = 0; i < n && g->activeInHierarchy_; ++i) {
            Component* c = g->components_[i].get();
            if (c->pendingDestroy_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
                if (!g->activeInHierarchy_) break;
            }
            if (Doomed(g)) {
                // Components enabled before the one that doomed the object
                // stop here too: nothing of it runs in this frame.
                for (size_t j = 0; j < i; ++j)
                    if (g->components_[j]->callbacksOn_) DisableCallbacks(g->components_[j].get());
                break;
            }
            if (c->pendingDestroy_) continue;
            if (c->enabled_ && !c->callbacksOn_) EnableCallbacks(c);
        }
        // A copy, because a callback may add, remove or re-parent children during the walk. The
        // parent test below skips a child that has moved elsewhere meanwhile.
        const auto kids = g->transform_.children();
        for (auto* k : kids) {
            if (!g->activeInHierarchy_ || Doomed(g)) break;
            GameObject* kg = k->gameObject();
            if (kg->activeSelf_ && kg->transform_.parent() == &g->transform_)
                SetHierarchyActive(kg, true);
        }
    } else {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->callbacksOn_) DisableCallbacks(c);
        }
        // Routines end after the object's own OnDisable calls, so any that an OnDisable starts on
        // this object are stopped as well.
        routines_.StopAllOfObject(g);
        const auto kids = g->transform_.children();
        for (auto* k : kids)
            SetHierarchyActive(k->gameObject(), false);
    }
}

// OnEnable comes last, once the flag, the list slots and the queued Start are in place, so an
// OnEnable that disables its own component undoes a complete registration.
void World::EnableCallbacks(Component* c) {
    c->callbacksOn_ = true;
    for (int k = 0; k < kCallbackLists; ++k) {
        // A set bit k in idle_ keeps the component out of list k, which spares the walk a call.
        // kAllList ignores the bits, so Quit still reaches the component.
        if (k != kAllList && (c->idle_ & (1u << k))) continue;
        c->listIndex_[k] = static_cast<int>(behaviours_[k].size());
        behaviours_[k].push_back(c);
    }
    if (!c->started_) pendingStart_.emplace_back(c);
    c->OnEnable();
}

// Empties the slot instead of erasing it, so a walk in progress and the indices stored in other
// components stay valid. The slot must still hold this component before it is cleared; calling
// again after leaving is harmless, as the index is then -1.
void World::LeaveCallbackList(Component* c, int k) {
    const int slot = c->listIndex_[k];
    if (slot >= 0 && static_cast<size_t>(slot) < behaviours_[k].size() &&
        behaviours_[k][static_cast<size_t>(slot)] == c) {
        behaviours_[k][static_cast<size_t>(slot)] = nullptr;
        behavioursDirty_ = true;
    }
    c->listIndex_[k] = -1;
}

void World::LeaveCallbackLists(Component* c) {
    for (int k = 0; k < kCallbackLists; ++k)
        LeaveCallbackList(c, k);
}

void World::DisableCallbacks(Component* c) {
    c->callbacksOn_ = false;
    LeaveCallbackLists(c);
    c->OnDisable();
}

template <class F>
void World::ForEachBehaviour(int list, F&& f) {
    // By index and up to the size at the start: components enabled by a
    // callback wait for the next walk, those disabled leave a hole.
    const auto& v = behaviours_[list];
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        // The slot is read at its turn, so a component disabled earlier in the same walk is
        // skipped.
        Component* c = v[i];
        if (c) f(c);
    }
}

// Start runs once per component, before its first update. The guard limits a chain of Starts that
// keep enabling more components to 64 passes; what is left waits for the next frame.
void World::RunStarts() {
    // Components enabled by a Start get theirs in the same pass.
    for (int guard = 0; !pendingStart_.empty() && guard < 64; ++guard) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : batch) {
            Component* c = r.get();
            // A component disabled before its Start is dropped here and queued again by its next
            // EnableCallbacks. One queued twice, by going off and on again, is caught by started_.
            if (!c || c->started_ || !c->callbacksOn_ || c->pendingDestroy_ ||
                Doomed(c->gameObject_))
                continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// Turns the frame's game time into whole physics steps and carries the rest over: with a step of
// 0.02, a frame of 0.05 runs two steps and leaves about 0.01 for the next. A paused game drops the
// rest, so no old time is caught up on resuming.
void World::FixedSteps() {
    if (Time::timeScale <= 0.f) {
        fixedAccumulator_ = 0;
        return;
    }
    fixedAccumulator_ += Time::deltaTime;
    const double step = Time::fixedDeltaTime;
    const double frameTime = Time::time;
    const float frameDelta = Time::deltaTime;
    int steps = 0;
    // The small tolerance counts a sum that rounding left just short of a step as a full one. That
    // can leave a tiny negative remainder, which is set to zero after the loop.
    while (fixedAccumulator_ + 1e-7 >= step && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        Time::inFixedTimeStep = true;
        Time::fixedTime += step;
        Time::time = Time::fixedTime;
        Time::deltaTime = Time::fixedDeltaTime;
        ForEachBehaviour(kFixedUpdateList, [](Component* c) { c->FixedUpdate(); });
        // Systems step after the components' FixedUpdate, so they see what those set in this step.
        // The walk uses a copy, so a system added or removed during it changes the next walk, not
        // this one.
        for (auto* s : std::vector<EngineSystem*>(systems_))
            s->FixedStep(Time::fixedDeltaTime);
        Time::inFixedTimeStep = false;
    }
    // With default settings a frame holds at most 16 steps (1/3 s at 0.02 s). At timeScale 2 it
    // could ask for 33; 20 run and the remaining time is dropped.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    // The steps overwrote the clock with fixed-step values; Update and later phases need the
    // frame's own.
    Time::time = frameTime;
    Time::deltaTime = frameDelta;
}

void World::Frame(float dt) {
    World* saved = g_current;
    g_current = this;

    // 1. Pending scene load.
    if (pendingScene_) {
        // The name is taken out and the request cleared before loading, so a LoadScene called from
        // an Awake of the new scene survives as the request for the next frame.
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        LoadSceneNow(name);
    }

    // 2. Clock and input.
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    // The cap applies before the scale: a real frame of 0.5 s at timeScale 2 gives 1/3 * 2, about
    // 0.67 s of game time. A negative scale counts as zero.
    Time::deltaTime = std::min(dt, Time::maximumDeltaTime) * std::max(Time::timeScale, 0.f);
    // The first frame seeds the average; after that the new value weighs a fifth, so 0.02 followed
    // by a frame of 0.03 gives 0.022.
    Time::smoothDeltaTime = Time::frameCount == 1
                                ? Time::deltaTime
                                : Time::smoothDeltaTime * 0.8f + Time::deltaTime * 0.2f;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup = Time::unscaledTime;
    for (auto* s : std::vector<EngineSystem*>(systems_))
        s->FrameBegin();

    // 3-8.
    RunStarts();
    FixedSteps();
    ForEachBehaviour(kUpdateList, [](Component* c) { c->Update(); });
    routines_.ResumeDue();
    tweens_.Advance(dt);
    ForEachBehaviour(kLateUpdateList, [](Component* c) { c->LateUpdate(); });

    // 9. Drawing.
    for (auto* s : std::vector<EngineSystem*>(systems_))
        s->Draw();
    ForEachBehaviour(kOnGUIList, [](Component* c) { c->OnGUI(); });
    for (auto* s : std::vector<EngineSystem*>(systems_))
        s->Present();

    // 10. Deferred destruction; this frame's button presses end.
    ProcessDestroyQueue();
    Input::EndFrame();
    // Slots are closed up here because no list walk of this frame is running any more. In [A,
    // null, C], C moves from slot 2 to slot 1, and its listIndex_ has to follow or it could not
    // leave the list later.
    if (behavioursDirty_) {
        for (int k = 0; k < kCallbackLists; ++k) {
            auto& v = behaviours_[k];
            v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
            for (size_t i = 0; i < v.size(); ++i)
                v[i]->listIndex_[k] = static_cast<int>(i);
        }
        behavioursDirty_ = false;
    }
    g_current = saved ? saved : this;
}

// The mark takes effect at once, stopping further Start and OnEnable calls on the tree, while the
// memory stays until the queue is processed. Null and repeated calls are ignored.
void World::Destroy(GameObject* g) {
    if (!g || g->pendingDestroy_) return;
    g->pendingDestroy_ = true;
    GameObject::ShapeChanged();
    destroyObjects_.emplace_back(g);
}

void World::Destroy(Component* c) {
    if (!c || c->pendingDestroy_) return;
    c->pendingDestroy_ = true;
    destroyComponents_.emplace_back(c);
}

// Takes each queue over before working through it, so a Destroy called from OnDisable or OnDestroy
// lands in a fresh queue for the next round. After 16 rounds the rest waits for the next call.
// Entries whose target was freed meanwhile, say along with its parent, read as null and are
// skipped.
void World::ProcessDestroyQueue() {
    for (int guard = 0; guard < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty());
         ++guard) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            GameObject* g = c->gameObject_;
            if (c->callbacksOn_) DisableCallbacks(c);
            routines_.StopAllOf(c);
            // A component that never woke gets no OnDestroy, so the callback always pairs with an
            // Awake.
            if (c->awoken_) c->OnDestroy();
            auto& v = g->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }),
                    v.end());
            GameObject::ShapeChanged();
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyNow(g);
    }
}

// Goes in three stages over the whole tree: OnDisable, then OnDestroy from parent to children,
// then freeing. No object of the tree is freed before the last OnDestroy returns, so these
// callbacks can still reach each other's objects.
void World::DestroyNow(GameObject* g) {
    if (g->live_) SetHierarchyActive(g, false);
    std::function<void(GameObject*)> destroyCalls = [&](GameObject* o) {
        o->pendingDestroy_ = true;
        GameObject::ShapeChanged();
        for (auto& c : o->components_)
            if (c->awoken_ && !c->pendingDestroy_) {
                // Marked before the call, so an OnDestroy that destroys its own component does not
                // queue it again.
                c->pendingDestroy_ = true;
                c->OnDestroy();
            }
        const auto kids = o->transform_.children();
        for (auto* k : kids)
            destroyCalls(k->gameObject());
    };
    destroyCalls(g);
    FreeTree(g);
}

void World::FreeTree(GameObject* g) {
    // Collect the subtree, detach it, then free every object of it.
    std::vector<GameObject*> all;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        all.push_back(o);
        for (auto* k : o->transform_.children())
            collect(k->gameObject());
    };
    collect(g);
    for (auto* o : all)
        routines_.StopAllOfObject(o);
    if (g->transform_.parent()) {
        auto& sib = g->transform_.parent()->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &g->transform_), sib.end());
        // The link is cut directly and bumps no version, so the kept world values would still pass
        // as current; ForgetWorld drops them.
        g->transform_.parent_ = nullptr;
        g->transform_.ForgetWorld();
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), g), roots_.end());
    }
    // Clears remaining list slots before the memory goes, so no later walk meets a dangling
    // pointer.
    for (auto* o : all)
        for (auto& c : o->components_)
            LeaveCallbackLists(c.get());
    objectsVersion_ = ++g_objectsVersion;
    GameObject::ShapeChanged();
    // Sorted by address so that one pass over objects_ can look up each entry by binary search.
    // The erase is what frees the objects.
    std::sort(all.begin(), all.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<GameObject>& p) {
                                      return std::binary_search(all.begin(), all.end(), p.get());
                                  }),
                   objects_.end());
}

void World::DontDestroyOnLoad(GameObject* g) {
    if (!g) return;
    // The flag goes on the root because UnloadSceneObjects looks only at roots: marking a child
    // keeps its whole tree.
    g->transform_.root()->gameObject()->persistent_ = true;
}

GameObject* World::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Roots that share a name are tried in turn, so "A/B" is found under the second A when the
    // first has no B. Inactive roots are searched too.
    for (auto* r : roots_) {
        if (r->name != first) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* g = r->Find(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

namespace {

// Sibling indices from the scene's roots down to `g` (its root's place among
// the roots first).
void TreePath(const std::vector<GameObject*>& roots, const GameObject* g, std::vector<int>& path) {
    path.clear();
    // Indices are gathered from the object upward and then reversed: the second child of the first
    // root gives 1, 0 and ends as 0, 1.
    for (; g; g = g->parent()) {
        if (const Transform* p = g->transform().parent()) {
            const auto& siblings = p->children();
            const auto it = std::find(siblings.begin(), siblings.end(), &g->transform());
            path.push_back(static_cast<int>(it - siblings.begin()));
        } else {
            const auto it = std::find(roots.begin(), roots.end(), g);
            path.push_back(static_cast<int>(it - roots.begin()));
        }
    }
    std::reverse(path.begin(), path.end());
}

}  // namespace

// A strict order, false for a component against itself, so it can serve as a sort predicate. On
// one object the order of the components decides; otherwise the tree paths are compared. A
// parent's path is a prefix of its child's, so 0,2 comes before 0,2,1, and both come before 1.
bool World::InTreeOrder(const Component* a, const Component* b) const {
    const GameObject* ga = a->gameObject();
    const GameObject* gb = b->gameObject();
    if (ga == gb) {
        for (const auto& c : ga->components()) {
            if (c.get() == a) return c.get() != b;
            if (c.get() == b) return false;
        }
        return false;
    }
    // Kept between calls so that comparing many pairs does not allocate each time.
    thread_local std::vector<int> pa, pb;
    TreePath(roots_, ga, pa);
    TreePath(roots_, gb, pb);
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

// Only records the name; a second call before the next frame replaces the first.
void World::LoadScene(std::string_view name) {
    pendingScene_ = std::string(name);
}

void World::UnloadSceneObjects() {
    std::vector<GameObject*> doomed;
    for (auto* r : roots_)
        if (!r->persistent_) doomed.push_back(r);
    // The roots are all marked before the first callback runs, so an OnDestroy that calls Destroy
    // on another departing root does not queue it a second time.
    for (auto* r : doomed)
        r->pendingDestroy_ = true;
    GameObject::ShapeChanged();
    for (auto* r : doomed)
        DestroyNow(r);
    // Works off what those callbacks queued, before objects of the next scene exist.
    ProcessDestroyQueue();
}

// Staging comes first, so a scene that fails to load returns false with the present one still
// running. The new name is set before the commit, so an Awake of the new scene already sees it.
// Clearing the tweens also ends those on persistent objects.
bool World::LoadSceneNow(std::string_view name) {
    World* saved = g_current;
    g_current = this;
    SceneLoader loader(*this);
    std::optional<StagedSceneResult> staged = loader.StageScene(name);
    if (!staged) {
        g_current = saved ? saved : this;
        return false;
    }
    UnloadSceneObjects();
    tweens_.Clear();
    for (auto* s : std::vector<EngineSystem*>(systems_))
        s->SceneUnloaded();
    sceneName_ = staged->sceneName;
    CommitStaged(staged->roots);
    g_current = saved ? saved : this;
    return true;
}

// Reaches only components whose callbacks are on; disabled ones and those on inactive objects are
// not told.
void World::Quit() {
    ForEachBehaviour(kAllList, [](Component* c) { c->OnApplicationQuit(); });
}

// Systems are called in the order they were added, and adding one twice has no effect. The list
// holds plain pointers and does not own them.
void World::AddSystem(EngineSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void World::RemoveSystem(EngineSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// These free functions act on the current world and do nothing when there is none.
void Destroy(GameObject* object) {
    if (World::Current()) World::Current()->Destroy(object);
}
void Destroy(Component* component) {
    if (World::Current()) World::Current()->Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
    if (World::Current()) World::Current()->DontDestroyOnLoad(object);
}

}  // namespace cd
