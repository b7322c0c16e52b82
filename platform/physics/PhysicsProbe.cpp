/*
 * Tallies the physics callbacks an object receives: each override bumps its own counter and passes
 * one letter to Note, which records the order and the other object's name and tag.
 */
#include "platform/physics/PhysicsProbe.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace cd {

void PhysicsProbe::Clear() {
    enterCount = stayCount = exitCount = collisionCount = 0;
    sequence.clear();
    lastOther.clear();
    lastTag.clear();
}

// A null `other` blanks both strings; otherwise they are copies, so they stay readable after that
// object is gone.
void PhysicsProbe::Note(char what, const GameObject* other) {
    sequence.push_back(what);
    if (sequence.size() > 64) sequence.erase(0, sequence.size() - 64);
    lastOther = other ? other->name : std::string();
    lastTag = other ? other->tag : std::string();
}

void PhysicsProbe::OnTriggerEnter(Collider& other) {
    ++enterCount;
    Note('E', other.gameObject());
}

void PhysicsProbe::OnTriggerStay(Collider& other) {
    ++stayCount;
    Note('S', other.gameObject());
}

void PhysicsProbe::OnTriggerExit(Collider& other) {
    ++exitCount;
    Note('X', other.gameObject());
}

void PhysicsProbe::OnCollisionEnter(Collision& collision) {
    ++collisionCount;
    Note('C', collision.gameObject);
}

}  // namespace cd
