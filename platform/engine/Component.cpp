/*
 * Connects a component to its object's world: the default callbacks report themselves as empty so
 * they need not be called again, and switching and coroutine calls are passed on to the world. The
 * per-frame defaults go through FoundIdle, while the contact defaults only set a bit in deaf_,
 * which Hears reads. An override that calls the base version marks itself empty too, so overrides
 * must not do that.
 */
#include "platform/engine/Component.h"

#include <typeinfo>

#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"

namespace cd {

Component::~Component() = default;

// The bit is recorded even when there is no world to leave; list 2, for example, adds the value 4
// to idle_.
void Component::FoundIdle(int list) {
    idle_ |= static_cast<std::uint8_t>(1u << list);
    if (gameObject_ && gameObject_->world()) gameObject_->world()->LeaveCallbackList(this, list);
}

void Component::FixedUpdate() {
    FoundIdle(World::kFixedUpdateList);
}
void Component::Update() {
    FoundIdle(World::kUpdateList);
}
void Component::LateUpdate() {
    FoundIdle(World::kLateUpdateList);
}
void Component::OnGUI() {
    FoundIdle(World::kOnGUIList);
}
void Component::OnTriggerEnter(Collider&) {
    deaf_ |= 1u << kTriggerEnter;
}
void Component::OnTriggerStay(Collider&) {
    deaf_ |= 1u << kTriggerStay;
}
void Component::OnTriggerExit(Collider&) {
    deaf_ |= 1u << kTriggerExit;
}
void Component::OnCollisionEnter(Collision&) {
    deaf_ |= 1u << kCollisionEnter;
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // The flag and the shape count change before the world is told, so a callback run from
    // OnSetEnabled already sees the new state.
    enabled_ = on;
    GameObject::ShapeChanged();
    if (gameObject_ && gameObject_->world()) gameObject_->world()->OnSetEnabled(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

std::string Component::TypeName() const {
    if (const TypeInfo* t = TypeRegistry::Get().FindByType(typeid(*this))) return t->name;
    return typeid(*this).name();
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !gameObject_->world()) {
        DevLog::Error("Coroutine couldn't be started because the game object '" +
                      (gameObject_ ? gameObject_->name : std::string("?")) + "' is inactive!");
        return 0;
    }
    return gameObject_->world()->routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (gameObject_ && gameObject_->world()) gameObject_->world()->routines().Stop(id);
}

void Component::StopAllCoroutines() {
    if (gameObject_ && gameObject_->world()) gameObject_->world()->routines().StopAllOf(this);
}

}  // namespace cd
