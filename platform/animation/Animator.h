#pragma once
// Animator: plays the states of an AnimatorController by name on its object
// and poses the object's humanoid rig (HumanoidPose) every frame.
//
//   Play("walk_fwd")     starts a state from its beginning, also when it is
//                        the state already playing
//   SetFloat("Speed", v) sets a float parameter (a state's speed parameter)
//
// The clock is game time times `speed`, so the rig stands still while the game
// is paused. A change to another state blends from the pose on screen over
// `transitionTime`; a restart of the same state does not. The pose is written
// in LateUpdate, after the frame's game code has chosen the state.
// The controller is looked up when the Animator wakes (or first used); an
// unknown controller or state is a warning in the development log and
// changes nothing.
//
// In the window only rigs in or near a drawing camera's view are posed.
// Where nothing is drawn (a headless run switches `posing` off) the clock,
// the states and their hand-overs run as ever but no rig is posed: the pose
// of the last LateUpdate is worked out only when something reads it (pose(),
// or a blend into another state starting from it), and comes out the same.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanoidPose.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Animator : public Component {
  public:
    std::string controller;        // name of the AnimatorController
    std::string entryState;        // state played on waking; empty = the controller's
    float speed = 1.f;             // playback rate
    float transitionTime = 0.15f;  // seconds of blending into another state
    int playCount = 0;             // successful Play calls since waking

    // Starts `state` from its beginning. False (with a warning) when the
    // controller has no such state.
    bool Play(const std::string& state);
    void SetFloat(const std::string& parameter, float value);
    // 0 for a parameter that was never set and is not in the controller.
    float GetFloat(const std::string& parameter) const;

    // Name of the state playing now (empty before any state played).
    const std::string& currentState() const { return state_; }
    bool IsInState(std::string_view state) const { return state_ == state; }
    // Seconds of the current state since it started (animator clock).
    float stateTime() const { return stateTime_; }
    // The pose of the last LateUpdate (written to the rig while posing).
    const HumanoidPose& pose() const {
        Materialize();
        return pose_;
    }
    // Rigs are posed in LateUpdate while this is on (the default); a run
    // that draws nothing switches it off.
    static bool posing;
    // With this on (the window) only rigs near enough to a drawing camera's
    // view are posed; the others keep their last pose until they come near.
    static bool onlyInView;
    // The controller in use (null when the name is unknown).
    const AnimatorController* controllerDef();

    void Awake() override;
    void LateUpdate() override;

    static void Register();

  private:
    struct BoneSlot {
        Ref<GameObject> object;
        Vector3 restPosition{0, 0, 0};
        Quaternion restRotation{1, 0, 0, 0};
        BoneOffset applied;  // the offset last written
        bool written = false;
    };
    bool Resolve();
    void Enter(const AnimatorState& s, bool blend);
    void FindBones();
    void ApplyPose();
    // Works out pose_ from what the last LateUpdate left, once.
    void Materialize() const;
    // Whether the rig is near enough to what a drawing camera sees to pose.
    bool InView() const;

    // What the last LateUpdate's pose is made of.
    struct PoseInputs {
        Motion motion = Motion::Idle;
        float stateTime = 0, length = 1, phase = 0, scale = 1;
        bool blending = false;
        float blend = 1;  // of the way from blendFrom_ to the state's pose
    };

    const AnimatorController* def_ = nullptr;
    std::string resolvedName_;
    bool warnedController_ = false;
    std::string state_;
    const AnimatorState* current_ = nullptr;
    float stateTime_ = 0;
    float phase_ = 0;  // cycle clock, in cycles
    std::vector<std::pair<std::string, float>> params_;
    std::vector<std::string> warnedParams_;
    mutable HumanoidPose pose_;
    mutable bool poseStale_ = false;  // pose_ is yet to be worked out from at_
    PoseInputs at_;
    HumanoidPose blendFrom_;
    float blendLeft_ = 0;  // seconds of the running transition still to go
    std::array<BoneSlot, kBoneCount> bones_;
    bool bonesFound_ = false;
};

}  // namespace cd
