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
//
// The ground is exact: where a straight drop from above the feet first meets
// a static box, sphere or capsule, computed from the shapes Bullet holds
// (no Bullet ray, whose casts land up to a few centimetres off on the city's
// big ground slabs). The agent keeps the static solids
// within a few metres and asks Bullet for an obstacle sweep only when one of
// them comes within reach of its step; it gathers them again when it leaves
// that neighbourhood or any static geometry joins, leaves or moves.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/PhysicsWorld.h"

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
    // Makes near_ hold every static solid whose bounds meet [lo, hi] (in x
    // and z) as the world now has them.
    void KeepNear(const PhysicsWorld& world, const Vector3& lo, const Vector3& hi);
    bool Own(const GameObject* g) const;
    // Height of the first static solid met going down from `from` to `to`
    // (straight down), or nothing.
    std::optional<float> GroundBelow(const PhysicsWorld& world, const Vector3& from,
                                     const Vector3& to);
    // False when no static solid comes near a sphere of `radius` swept from
    // `a` to `b`, so a Bullet sweep would meet nothing.
    bool MayMeetStatic(const PhysicsWorld& world, float radius, const Vector3& a, const Vector3& b);

    PhysicsWorld* world_ = nullptr;
    Vector3 destination_{0, 0, 0};
    bool hasPath_ = false;
    float currentSpeed_ = 0;
    Vector3 velocity_{0, 0, 0};
    // The static solids near the agent, gathered for nearMin_..nearMax_ (x
    // and z) at nearRevision_ of nearWorld_.
    std::vector<PhysicsWorld::StaticSolid> near_;
    Vector3 nearMin_{0, 0, 0}, nearMax_{0, 0, 0};
    const PhysicsWorld* nearWorld_ = nullptr;
    std::uint64_t nearRevision_ = 0;
    // The last turn: from rotation `from` towards `heading` (a unit vector
    // in the ground plane) by at most `maxTurn` degrees gave `turned`;
    // `want` is the rotation that looks along `heading`.
    struct Turn {
        bool known = false;
        Vector3 heading{0, 0, 0};
        Quaternion from{1, 0, 0, 0}, want{1, 0, 0, 0}, turned{1, 0, 0, 0};
        float maxTurn = 0;
    } turn_;
};

}  // namespace cd
