#pragma once
// ActorAnimatorControllers: the animation controllers of the game's people.
//   "Pedestrian"  walk_fwd (entry), lookingdown, talking (4 s, then idle),
//                 idle, accident (knocked over, holds)
//   "Character"   Locomotion (entry; idle to full walk by "Speed"),
//                 Transform (2 s spin, then Locomotion), idle
// Watchers start standing: their Animator sets entryState "idle".
namespace cd {

class ActorAnimatorControllers {
  public:
    // Defines both controllers (idempotent).
    static void Define();
};

}  // namespace cd
