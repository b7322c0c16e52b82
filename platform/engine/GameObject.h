#pragma once
// GameObject: a named scene object with a tag, a layer, an active switch, a
// Transform (placement and hierarchy) and owned components.
//
// Lifecycle contract:
//  - Objects are made by the World (World::CreateObject or a scene file) and
//    freed by the World at the end of the frame in which Destroy was called,
//    or when their scene is unloaded.
//  - A component is awake (Awake called once) from the first time its object
//    is active in the hierarchy. OnEnable / OnDisable follow every change of
//    "active in hierarchy and enabled". Start runs once, at the start of the
//    frame after the component first became enabled, before its first Update.
//  - Deactivating an object ends every routine started by components of it
//    and of its descendants.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace cd {

class Component;
class World;

class GameObject : public Object {
  public:
    GameObject(World* world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World* world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyed() const { return pendingDestroy_; }
    // True for roots kept across scene loads (DontDestroyOnLoad).
    bool persistent() const { return persistent_; }

    GameObject* parent() const;
    // Slash path from the scene root ("HUD/_PauseScreen/Resume").
    std::string Path() const;
    // Descendant by a slash path of child names.
    GameObject* Find(std::string_view path) const;
    GameObject* GetChild(int index) const;
    int childCount() const { return transform_.childCount(); }

    // Adds a component. Its Awake/OnEnable run now when the object is active
    // in the hierarchy (and the object is in the live world).
    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : transform_.children())
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent())
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Number of routines running for components of this object.
    int routineCount = 0;

    // Grows with every change of the shape of any World's objects: an object
    // made, freed, re-parented, switched on or off or marked for destruction,
    // a component added, removed or switched on or off. Each change counts
    // before any callback runs. What a cache of a scene's tree (the UI
    // layout) compares to know that no object, component or child order of
    // it changed since it looked; values of fields are not covered.
    static std::uint64_t shapeVersion() { return shapeVersion_; }

  private:
    friend class World;
    friend class Component;
    friend class Transform;
    static void ShapeChanged() { ++shapeVersion_; }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : transform_.children())
            ch->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;  // part of the running world (not staged by a loader)
    bool pendingDestroy_ = false;
    bool persistent_ = false;  // DontDestroyOnLoad (set on roots)
    static inline std::uint64_t shapeVersion_ = 0;
};

}  // namespace cd
