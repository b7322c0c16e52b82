/*
 * Computes the rig's poses from sines and easing curves instead of stored keyframes. Evaluate
 * picks one motion function, which fills in offsets for the bones it moves. Repeating motions read
 * only the phase clock, whose pace comes from CycleRate, while the fall and the spin read only the
 * time since their state started. Nothing is kept between calls, so the same arguments give the
 * same pose.
 */
#include "platform/animation/HumanoidPose.h"

#include <algorithm>
#include <cmath>

namespace cd {
namespace {

constexpr float kTwoPi = 2 * math::kPi;

float Wave(float phase, float offset = 0) {
    return std::sin(kTwoPi * (phase + offset));
}

// Eases from 0 to 1 with no speed at either end, and holds outside that range: 0.25 gives about
// 0.16, 0.5 gives 0.5.
float Smooth(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}

// The hips move between 0 and -0.01, so breathing never lifts the body above its rest height. The
// head turns at half the rate, one sweep to two breaths.
void Idle(HumanoidPose& p, float phase) {
    p[Bone::Spine].euler.x = 1.5f * Wave(phase);
    p[Bone::Head].euler.y = 6.f * Wave(phase * 0.5f, 0.25f);
    p[Bone::ArmL].euler.z = -4.f;
    p[Bone::ArmR].euler.z = 4.f;
    p[Bone::Hips].position.y = -0.005f * (1 + Wave(phase));
}

// Each arm swings against the leg on its side: at phase 0.25 the left leg is 32 degrees forward
// and the left arm 26 back. The spine turns against the hips that carry it, so 6 and -8 degrees
// leave the chest only about 2 off straight.
void Walk(HumanoidPose& p, float phase) {
    const float w = Wave(phase);
    p[Bone::LegL].euler.x = -32.f * w;
    p[Bone::LegR].euler.x = 32.f * w;
    p[Bone::ArmL].euler.x = 26.f * w;
    p[Bone::ArmR].euler.x = -26.f * w;
    p[Bone::ArmL].euler.z = -5.f;
    p[Bone::ArmR].euler.z = 5.f;
    // Two steps per cycle: the hips drop as the legs pass each other.
    p[Bone::Hips].position.y = -0.045f * (1 - std::abs(w));
    p[Bone::Hips].euler.y = 6.f * w;
    p[Bone::Spine].euler.y = -8.f * w;
    p[Bone::Spine].euler.x = 5.f;  // leaning into the walk
}

void LookDown(HumanoidPose& p, float phase) {
    p[Bone::Head].euler.x = 38.f;
    p[Bone::Spine].euler.x = 9.f + 1.f * Wave(phase);
    p[Bone::ArmR].euler.x = -62.f + 3.f * Wave(phase, 0.3f);  // phone held up
    p[Bone::ArmR].euler.z = -12.f;
    p[Bone::ArmL].euler.z = -4.f;
}

// The rates 1.6, 1 and 0.5 line up again only after 10 cycles, about 14 s at the talk rate, so the
// gestures do not look like a short loop.
void Talk(HumanoidPose& p, float phase) {
    p[Bone::Head].euler.x = 7.f * Wave(phase * 1.6f);
    p[Bone::Head].euler.z = 4.f * Wave(phase * 0.5f);
    p[Bone::ArmR].euler.x = -38.f - 18.f * Wave(phase);
    p[Bone::ArmR].euler.z = 14.f + 8.f * Wave(phase, 0.2f);
    p[Bone::ArmL].euler.x = -20.f - 12.f * Wave(phase, 0.45f);
    p[Bone::ArmL].euler.z = -10.f;
    p[Bone::Spine].euler.y = 7.f * Wave(phase * 0.5f);
}

void Fall(HumanoidPose& p, float t) {
    // Knocked backwards over 0.7 s: the body tips about the feet and comes to
    // lie on its back, lifted by the body's thickness, limbs flung out.
    const float k = Smooth(t / 0.7f);
    // The limbs are fully out at 0.4 s while the body still tips until 0.7 s. After that both
    // curves stay at 1, which holds the lying pose however long the state lasts.
    const float fling = Smooth(t / 0.4f);
    p[Bone::Rig].euler.x = -88.f * k;
    p[Bone::Rig].position.y = 0.16f * k;
    p[Bone::Rig].position.z = -0.25f * k;
    p[Bone::ArmL].euler.z = -75.f * fling;
    p[Bone::ArmR].euler.z = 75.f * fling;
    p[Bone::ArmL].euler.x = -30.f * fling;
    p[Bone::ArmR].euler.x = -20.f * fling;
    p[Bone::LegL].euler.z = -14.f * fling;
    p[Bone::LegR].euler.z = 10.f * fling;
    p[Bone::LegL].euler.x = -20.f * fling;
    p[Bone::Head].euler.x = -25.f * fling + 20.f * k;
}

void Spin(HumanoidPose& p, float t, float length) {
    // A length of zero counts as finished, which also avoids the division.
    const float u = length > 0 ? math::Clamp01(t / length) : 1.f;
    // Two full turns, so the spin ends on the facing it began with; the hop peaks halfway, and the
    // arms are up after the first quarter.
    p[Bone::Rig].euler.y = 720.f * Smooth(u);
    p[Bone::Rig].position.y = 0.35f * std::sin(math::kPi * u);
    const float raise = Smooth(u * 4);
    p[Bone::ArmL].euler.z = -85.f * raise;
    p[Bone::ArmR].euler.z = 85.f * raise;
    p[Bone::LegL].euler.z = -10.f * raise;
    p[Bone::LegR].euler.z = 10.f * raise;
    p[Bone::Head].euler.x = -15.f * raise;
}

}  // namespace

HumanoidPose HumanoidPose::Evaluate(Motion motion, float stateTime, float length, float phase,
                                    float scale) {
    // Starts with zero offsets, so a bone the motion does not mention goes to its rest placement.
    HumanoidPose p;
    const float t = std::max(stateTime, 0.f);
    const float s = math::Clamp01(scale);
    switch (motion) {
        case Motion::Idle:
            Idle(p, phase);
            break;
        case Motion::Walk: {
            // A walk scaled towards 0 becomes the idle stance.
            HumanoidPose idle, walk;
            // The idle share breathes at a quarter of the step clock, slower than the legs move.
            Idle(idle, phase * 0.25f);
            Walk(walk, phase);
            p = Blend(idle, walk, s);
            break;
        }
        case Motion::LookDown:
            LookDown(p, phase);
            break;
        case Motion::Talk:
            Talk(p, phase);
            break;
        case Motion::Fall:
            Fall(p, t);
            break;
        case Motion::Spin:
            Spin(p, std::min(t, length), length);
            break;
    }
    return p;
}

// A walk at scale 0 still runs at 0.35 cycles per second, which keeps its idle stance breathing;
// at 0.5 it runs at 0.675. Fall and Spin do not use the phase, so their clock stands still.
float HumanoidPose::CycleRate(Motion motion, float scale) {
    switch (motion) {
        case Motion::Walk:
            return 0.35f + 0.65f * math::Clamp01(scale);
        case Motion::Talk:
            return 0.7f;
        case Motion::Idle:
        case Motion::LookDown:
            return 0.25f;
        case Motion::Fall:
        case Motion::Spin:
            return 0.f;
    }
    return 0.f;
}

// Each angle and coordinate is mixed as a plain number: from -32 to 0 at t = 0.25 gives -24.
HumanoidPose HumanoidPose::Blend(const HumanoidPose& a, const HumanoidPose& b, float t) {
    t = math::Clamp01(t);
    HumanoidPose out;
    for (int i = 0; i < kBoneCount; ++i) {
        out.bones[i].euler = a.bones[i].euler + (b.bones[i].euler - a.bones[i].euler) * t;
        out.bones[i].position =
            a.bones[i].position + (b.bones[i].position - a.bones[i].position) * t;
    }
    return out;
}

// Animator finds the rig's objects by these names, so a change here must be matched in the rigs,
// or the bone is left unposed.
const char* HumanoidPose::BoneName(Bone b) {
    switch (b) {
        case Bone::Rig:
            return "Rig";
        case Bone::Hips:
            return "Hips";
        case Bone::Spine:
            return "Spine";
        case Bone::Head:
            return "Head";
        case Bone::ArmL:
            return "ArmL";
        case Bone::ArmR:
            return "ArmR";
        case Bone::LegL:
            return "LegL";
        case Bone::LegR:
            return "LegR";
        case Bone::Count:
            break;
    }
    return "";
}

}  // namespace cd
