#pragma once
// EnvironmentCharactersBehaviourScript: one pedestrian of the city, beside a
// NavMeshAgent and an Animator on the same object. Three kinds:
//   type1  walks its own path of points in a loop
//   type2  stands and watches: while its line of sight meets another
//          pedestrian ("tagEnvCharacters") it plays `secondAnimation`
//   type3  walks like type1, and stops with `thirdAnimation` in an animation
//          zone ("tagPlayAnimation")
// Hit by the player ("Player"), any kind vibrates the device, plays
// `thirdAnimation`, stops, and is removed 3 seconds of game time later.
//
// The path is child `charNo` of `pointz` (the root of every pedestrian path);
// its children are the points, in order. The walk starts on point 0 heading
// for point 1, and a point counts as reached within 1 unit.
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SightLine.h"

namespace cd {

class EnvironmentCharactersBehaviourScript : public Component {
  public:
    enum class PlayerType : int { type1 = 0, type2 = 1, type3 = 2 };
    enum class AnimationName : int {
        walk_fwd = 0,
        lookingdown = 1,
        talking = 2,
        idle = 3,
        accident = 4
    };

    Ref<NavMeshAgent> agent;  // fetched by the start routine
    Ref<Animator> anim;       // fetched by the start routine
    PlayerType currentType = PlayerType::type1;
    AnimationName secondAnimation = AnimationName::talking;  // a watcher's reaction
    AnimationName thirdAnimation = AnimationName::accident;  // zone stop and hit
    bool DontStart = true;                                   // walking is not driven while true
    int index = 1;  // point of walkingPoints being walked to
    std::vector<Ref<GameObject>> walkingPoints;
    Ref<GameObject> pointz;          // root of all pedestrian paths
    int charNo = 0;                  // which child of pointz is this pedestrian's path
    Ref<GameObject> eyeSightObject;  // origin and direction of a watcher's sight
    RaycastHit vision;               // the last sight test's hit
    float rayLength = 5;
    int myLayer = -1;  // layers the sight can hit

    // Distance at which a path point counts as reached, units.
    static constexpr float kReachDistance = 1.0f;
    // Game seconds from a hit to the removal.
    static constexpr float kRemoveDelay = 3.0f;

    // The state name of an AnimationName ("accident").
    static const char* StateName(AnimationName a);

    // Builds walkingPoints from child `charNo` of `pointz`; keeps the path set
    // in the scene (with "not found!" in the log) when there is no such child.
    void Initialize_Pointz();
    // Advances `index` to the next point, back to 0 after the last.
    void setDestinationIndex();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;

    static void Register();

  private:
    Routine StartRoutine();
    Routine HitRoutine();
    GameObject* PointAt(int i) const;
    void PlayState(AnimationName a);

    bool hit_ = false;  // hit by the player: the walk never starts again
    SightLine sight_;   // a watcher's line of sight, cast again when what is on it changes
    // The world position of the point walked to, as of a version of its transform.
    const Transform* targetOf_ = nullptr;
    unsigned targetVersion_ = 0;
    Vector3 target_{0, 0, 0};
};

}  // namespace cd
