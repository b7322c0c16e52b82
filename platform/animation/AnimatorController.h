#pragma once
// AnimatorController: the states an Animator can play, by name, and the
// float parameters it starts with. The game defines its controllers in code
// (once per process; defining a name again replaces it) and an Animator names
// one in its `controller` field.
//
// A state plays one procedural humanoid motion (HumanoidPose). A looping
// state repeats until another state is played; a non-looping one lasts
// `length` seconds and then goes on to `next`, or holds its last pose when
// `next` is empty. `speedParameter` names a float parameter, clamped to
// [0, 1], that scales the motion: a walk at 0 is standing, at 1 a full
// stride. Without one the motion plays at full scale.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cd {

enum class Motion {
    Idle,      // standing, breathing
    Walk,      // walk cycle; stride and pace follow the scale
    LookDown,  // head bowed over a phone in the right hand
    Talk,      // nodding and gesturing
    Fall,      // knocked over backwards, then lying still
    Spin,      // arms out, spinning on the spot with a hop
};

struct AnimatorState {
    std::string name;
    Motion motion = Motion::Idle;
    bool loop = true;
    float length = 1.f;  // seconds, for a non-looping state
    std::string next;    // state after a non-looping one ends; empty = hold
    std::string speedParameter;
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorState> states;
    std::string entryState;                                 // played when an Animator wakes
    std::vector<std::pair<std::string, float>> parameters;  // names and start values

    const AnimatorState* FindState(std::string_view state) const;
    bool HasParameter(std::string_view parameter) const;

    // Adds a controller, or replaces the one of the same name.
    static void Define(AnimatorController controller);
    // The controller of that name; null when none was defined.
    static const AnimatorController* Find(std::string_view name);
};

}  // namespace cd
