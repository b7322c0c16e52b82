#pragma once
// World: every live scene object, the frame loop, routines, tweens and scene
// loading. One World runs at a time; World::Current() is the one the static
// helpers (Destroy, FindObjectOfType, SceneManager) use.
//
// Frame order (World::Frame):
//   1. pending scene load            6. routines whose wait is over
//   2. clock, systems' FrameBegin    7. tweens
//      (input)                       8. LateUpdate
//   3. Start of new components       9. systems' Draw, OnGUI, systems' Present
//   4. fixed steps while the scaled  10. deferred destruction
//      time allows: FixedUpdate,
//      systems' FixedStep (physics,
//      trigger and collision calls)
//   5. Update
// With Time::timeScale 0 no fixed step runs and the step accumulator is
// cleared. Lists are never changed while callbacks walk them: additions wait
// for the next walk, removals leave a hole that is closed afterwards.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"

namespace cd {

// A subsystem hooked into the frame (input, physics, drawing).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void FrameBegin() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Draw() {}
    virtual void Present() {}
    // Called after the objects of the old scene are gone, before the new
    // scene's objects wake.
    virtual void SceneUnloaded() {}
};

struct StagedScene;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;

    static World* Current();

    // Objects. CreateObject makes a live, active object (under parent if given).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks for destruction at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Keeps the root of `object` across scene loads.
    void DontDestroyOnLoad(GameObject* object);
    // Searches: Find, FindObjectOfType and FindObjectsOfType walk the scene
    // tree, so they are for set-up (a component's Awake or Start, a scene's
    // wiring, tests) and scripts, never for work done every frame. What a
    // system or the autopilot visits each frame registers itself when
    // enabled (ActiveList.h; MeshRenderer, Camera, Canvas, Light,
    // RenderSettings, VehicleTriggerHandler).
    //
    // Object by slash path from the scene root; nullptr when absent.
    GameObject* Find(std::string_view path) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // True when `a` comes before `b` in a depth-first walk of the scene (the
    // roots in order, an object before its children, an object's components
    // in order): the order the searches below find them in.
    bool InTreeOrder(const Component* a, const Component* b) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto* r : roots_)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto* r : roots_)
            for (auto* t : r->GetComponentsInChildren<T>(includeInactive))
                out.push_back(t);
        return out;
    }
    size_t ObjectCount() const { return objects_.size(); }
    // Changes whenever an object is made, freed or joins the live scene, to
    // a value no World had before: what a cache of the scene's objects
    // compares to know it is still whole.
    std::uint64_t objectsVersion() const { return objectsVersion_; }

    // Scenes. LoadScene takes effect at the start of the next frame;
    // LoadSceneNow loads at once. `name` is a scene name (assets/scenes/NAME.json)
    // or a path ending in ".json". On failure the current scene stays, one error
    // line is logged, and false is returned.
    void LoadScene(std::string_view name);
    bool LoadSceneNow(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    void SetAssetsDir(std::string dir) { assetsDir_ = std::move(dir); }
    const std::string& assetsDir() const { return assetsDir_; }

    // One frame of `dt` real seconds.
    void Frame(float dt);
    // Delivers OnApplicationQuit to every live component.
    void Quit();

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    RoutineScheduler& routines() { return routines_; }
    TweenRunner& tweens() { return tweens_; }

    // Loader support: objects made staged are not live (no callbacks) until
    // CommitStaged makes their roots live and wakes them.
    GameObject* CreateStaged(std::string name, GameObject* parent);
    void CommitStaged(const std::vector<GameObject*>& roots);
    void DiscardStaged(const std::vector<GameObject*>& roots);

    // Called by GameObject / Component.
    void OnSetActive(GameObject* object);
    void OnSetEnabled(Component* component);
    void OnComponentAdded(Component* component);

    // The callback lists: every enabled component, and per frame callback
    // the enabled components whose class does something in it.
    enum CallbackList { kAllList, kFixedUpdateList, kUpdateList, kLateUpdateList, kOnGUIList };
    static constexpr int kCallbackLists = 5;
    // Takes the component out of one list until it is next enabled (an
    // empty callback found by its first call).
    void LeaveCallbackList(Component* component, int list);

  private:
    void SetHierarchyActive(GameObject* g, bool active);
    void EnableCallbacks(Component* c);
    void DisableCallbacks(Component* c);
    void RunStarts();
    void FixedSteps();
    template <class F>
    void ForEachBehaviour(int list, F&& f);
    void LeaveCallbackLists(Component* c);
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* g);
    void FreeTree(GameObject* g);
    void UnloadSceneObjects();
    void Link(std::unique_ptr<GameObject> g);

    std::vector<std::unique_ptr<GameObject>> objects_;  // owner of every object
    std::uint64_t objectsVersion_ = 0;
    std::vector<GameObject*> roots_;
    // Enabled components in the order they were enabled, by CallbackList;
    // holes are nullptr until the frame's end closes them.
    std::array<std::vector<Component*>, kCallbackLists> behaviours_;
    bool behavioursDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<EngineSystem*> systems_;
    RoutineScheduler routines_;
    TweenRunner tweens_;
    double fixedAccumulator_ = 0;
    std::optional<std::string> pendingScene_;
    std::string sceneName_;
    std::string assetsDir_;
    World* previous_ = nullptr;
};

// Static helpers on World::Current().
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current() ? World::Current()->FindObjectOfType<T>(includeInactive) : nullptr;
}

class SceneManager {
  public:
    static void LoadScene(std::string_view name) {
        if (auto* w = World::Current()) w->LoadScene(name);
    }
    static std::string GetActiveSceneName() {
        return World::Current() ? World::Current()->sceneName() : std::string();
    }
};

}  // namespace cd
