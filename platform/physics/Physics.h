#pragma once
// Physics: queries and moves on the physics world of the running World
// (World::Current()). Every call is safe without a physics world: queries
// find nothing and Teleport only moves the transform.
//
// Layers: each GameObject has a `layer` (0..31); a layer mask has bit n set
// for layer n. Rays ignore objects whose layer bit is clear in the mask.
#include <limits>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

namespace cd {

class Physics {
  public:
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast" (2): the default of ray casts.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Mask with only `layer`'s bit set (0 for a layer outside 0..31).
    static int LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1 << layer : 0; }

    // First collider hit by the ray from `origin` along `direction` (need not
    // be unit length) within `maxDistance`, among objects whose layer is in
    // `layerMask`; triggers count only when `hitTriggers`. A ray that starts
    // inside a volume does not hit that volume.
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = kInfinity,
                                             int layerMask = kDefaultRaycastLayers,
                                             bool hitTriggers = true);
    // Same, filling `hit`; returns whether something was hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        bool hitTriggers = true);

    // Moves `object` to a world pose. Bodies on it and below it are moved with
    // their velocities cleared, at once, so queries see the new pose and the
    // next step computes overlaps from it. Setting the transform directly has
    // the same effect from the next step on.
    static bool Teleport(GameObject* object, const Vector3& position, const Quaternion& rotation);

    // Gravity of the current physics world (default (0, -9.81, 0)).
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
};

}  // namespace cd
