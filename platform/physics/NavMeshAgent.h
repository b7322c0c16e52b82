#pragma once
// NavMeshAgent: walks its object towards `destination` over the ground.
// It goes in a straight line, slides along static obstacles it meets, keeps
// its feet on the static ground below it (`baseOffset` above it), accelerates
// up to `speed`, turns at `angularSpeed` and, with `autoBraking`, slows down
// to stop `stoppingDistance` short of the destination.
//
// Agents move inside the physics step, before the bodies are simulated, so a
// collider on the agent's object meets triggers at the pose the agent reached.
// While the component is disabled (or the object inactive) the agent stays
// where it is; SetDestination is remembered and walked to once enabled.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class PhysicsWorld;

class NavMeshAgent : public Component {
  public:
    ~NavMeshAgent() override;

    float speed = 3.5f;          // units per second
    float angularSpeed = 120.f;  // degrees per second
    float acceleration = 8.f;    // units per second squared
    float stoppingDistance = 0;  // units
    bool autoBraking = true;
    float radius = 0.5f;   // used for obstacle sliding
    float height = 2.f;    // used to look for ground from above the feet
    float baseOffset = 0;  // object origin above the ground
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;  // holds the agent without forgetting its destination

    // Starts walking to `target`. Returns false (and logs) while the agent is
    // not active and enabled, but remembers the destination either way.
    bool SetDestination(const Vector3& target);
    const Vector3& destination() const { return destination_; }
    // Drops the destination; the agent stands still.
    void ResetPath();
    bool hasPath() const { return hasPath_; }
    // Horizontal distance left to the destination (0 without a path).
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    // Moves the agent to `position` at once, keeping its destination.
    void Warp(const Vector3& position);

    void OnEnable() override;
    void OnDisable() override;

    // One physics step of walking; called by the physics world.
    void Advance(float dt, PhysicsWorld& world);

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    Vector3 destination_{0, 0, 0};
    bool hasPath_ = false;
    float currentSpeed_ = 0;
    Vector3 velocity_{0, 0, 0};
};

}  // namespace cd
