#pragma once
// SightLine: one ray cast over and over from where it stands (a watcher's
// line of sight). Bullet is asked again only when something that could lie
// on the line joined, left, moved or changed since the cast before, or the
// ray itself changed; otherwise the last answer stands, which is what the
// same cast would give again. Same arguments and answer as Physics::Raycast
// in the current physics world.
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

struct btBroadphaseProxy;
struct btDbvtNode;
class btCollisionObject;

namespace cd {

class PhysicsWorld;
struct PhysicsProxy;

class SightLine {
  public:
    bool Cast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
              int layerMask, bool hitTriggers);

    // Casts so far, and how many of them asked Bullet (for tests).
    long long casts() const { return casts_; }
    long long asked() const { return asked_; }

  private:
    // What a cast depended on: one object whose bounds meet the ray's box.
    struct Seen {
        std::uint32_t id = 0;
        int leaf = 0;         // its broadphase proxy's unique id
        float pose[12] = {};  // basis rows and origin
        const void* shape = nullptr;
        const void* body = nullptr;
        float bounds[6] = {};
        int group = 0;
        int layers = 0;  // its colliders' layers, folded
        // Equal to the bit: the same inputs give Bullet's same answer (a
        // negative zero for a zero only asks once more).
        bool operator==(const Seen& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
    };
    static_assert(sizeof(Seen) == 2 * 4 + 12 * 4 + 2 * 8 + 6 * 4 + 2 * 4,
                  "seen entries are compared bit for bit and have no padding");
    static Seen SeenOf(const btBroadphaseProxy& bp, const btCollisionObject& o,
                       const PhysicsProxy& p);
    // Calls visit(proxy, object, physics proxy) for each object of a physics
    // proxy whose broadphase leaf meets the box, until it returns false.
    template <class Visit>
    void Walk(const PhysicsWorld& world, const Vector3& min, const Vector3& max, Visit&& visit);
    // Where a seen entry's values are read from.
    struct Source {
        const btBroadphaseProxy* leaf;
        const btCollisionObject* object;
        const PhysicsProxy* proxy;
    };
    // What meets the box into seen_ (sorted by id) and sources_.
    void Look(const PhysicsWorld& world, const Vector3& min, const Vector3& max);
    // True when what meets the box is seen_, entry for entry: when no leaf
    // that changed since the last look meets the box or was seen, the seen
    // entries are compared alone; otherwise the broadphase is walked.
    bool Unchanged(const PhysicsWorld& world, const Vector3& min, const Vector3& max);

    const PhysicsWorld* world_ = nullptr;
    std::uint64_t worldRevision_ = 0;  // tells worlds apart, and new scenes
    Vector3 origin_{0, 0, 0}, direction_{0, 0, 0};
    float maxDistance_ = -1;
    int layerMask_ = 0;
    bool hitTriggers_ = false;
    std::vector<Seen> seen_;
    std::vector<Source> sources_;    // of seen_, entry for entry
    std::uint64_t leafChanges_ = 0;  // the broadphase's count of leaf changes when last looked
    std::vector<const btDbvtNode*> stack_;  // of the broadphase walk, kept between casts
    std::optional<RaycastHit> last_;
    long long casts_ = 0, asked_ = 0;
};

}  // namespace cd
