#pragma once
// HumanoidPose: a pose of the procedural humanoid rig, as offsets from each
// bone's rest placement, and the motions that make one.
//
// The rig is a tree of objects found by name under the animated object:
//   Rig    whole-body pivot at the feet (falls and spins turn about it)
//   Hips   pelvis; the legs hang from it and the spine rises from it
//   Spine  chest; carries the head and the arms
//   Head   neck pivot
//   ArmL, ArmR   shoulder pivots; an arm at rest hangs down (-y)
//   LegL, LegR   hip joints; a leg at rest hangs down (-y)
// Bones that are missing are left out. Angles are Euler degrees in the bone's
// own frame: +x tips the bone's lower end backwards (so a limb swings forward
// with a negative x), +z swings it towards +x (the right).
#include <array>

#include "platform/animation/AnimatorController.h"
#include "platform/engine/Math.h"

namespace cd {

enum class Bone { Rig, Hips, Spine, Head, ArmL, ArmR, LegL, LegR, Count };
inline constexpr int kBoneCount = static_cast<int>(Bone::Count);

struct BoneOffset {
    Vector3 euler{0, 0, 0};     // degrees, applied after the rest rotation
    Vector3 position{0, 0, 0};  // added to the rest position, parent units
};

struct HumanoidPose {
    std::array<BoneOffset, kBoneCount> bones{};

    BoneOffset& operator[](Bone b) { return bones[static_cast<int>(b)]; }
    const BoneOffset& operator[](Bone b) const { return bones[static_cast<int>(b)]; }

    // The pose of `motion`:
    //   stateTime  seconds since the state was (re)started; drives the one-off
    //              parts (a fall, a spin), clamped to `length`
    //   phase      the animator's running cycle clock, in cycles; drives the
    //              repeating parts (steps, breathing, gestures)
    //   scale      [0, 1]: 0 stands still, 1 is the full motion (walk only)
    static HumanoidPose Evaluate(Motion motion, float stateTime, float length, float phase,
                                 float scale);
    // Cycles per second of the phase clock for `motion` at `scale`.
    static float CycleRate(Motion motion, float scale);
    // Straight blend of two poses; t in [0, 1].
    static HumanoidPose Blend(const HumanoidPose& a, const HumanoidPose& b, float t);

    static const char* BoneName(Bone b);
};

}  // namespace cd
