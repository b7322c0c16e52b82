/*
 * Keeps an object's own switch and component list, and tells its world after each change, so that
 * the world can run the callbacks that follow. Lookups go through the Transform, which holds the
 * hierarchy, and give null where it finds nothing.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace cd {

GameObject::GameObject(World* world, std::string n)
    : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Only the object's own switch is set here; activeInHierarchy_ is not touched.
    activeSelf_ = active;
    ShapeChanged();
    if (world_) world_->OnSetActive(this);
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? transform_.parent()->gameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* g = parent(); g; g = g->parent())
        p = g->name + "/" + p;
    return p;
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? t->gameObject() : nullptr;
}

GameObject* GameObject::GetChild(int index) const {
    Transform* t = transform_.GetChild(index);
    return t ? t->gameObject() : nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set and the component stored before the world hears of it, because callbacks
    // may use gameObject() or search the list.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    ShapeChanged();
    if (world_) world_->OnComponentAdded(raw);
    return raw;
}

}  // namespace cd
