#pragma once
// LevelParams: what belongs to one level of a mode with levels: the player
// type that starts it, its checkpoints and passenger figures, its cash
// reward, its optional cut scene, and the special mechanics some levels use
// (a chain of three cars to park one after another, a two-stage parking bay,
// a truck stand, the helicopter follow camera, the level-6 intro and the
// helicopter HUD of levels 8 to 10). It sits on the level root, which stays
// inactive until the game starts; the level woken last is `instance`.
//
// The parking stage state (ParkingCheck, onetimechk, Morecars_st,
// ParkingPoint_ST) is LevelRoute's static state: it outlives the level and
// the scene and is reset only by a parking level's first frame (see Start).
#include <vector>

#include "core/SwitchControls.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "state/LevelRoute.h"

namespace cd {

class FollowTargetCamera;

class LevelParams : public Component, public LevelRoute {
  public:
    SwitchControls::Type playerType = SwitchControls::Type::vehicle;
    std::vector<Ref<GameObject>> checkPoints;  // in visiting order; [0] is the arrow's target
    std::vector<Ref<GameObject>> standingPassengers;
    std::vector<Ref<GameObject>> sittingPassengers;
    int cashReward = 200;                        // paid to "CASH" on completion
    bool Morecars = false;                       // three-car parking level
    std::vector<Ref<GameObject>> Cars;           // [1], [2]: second and third car
    std::vector<Ref<GameObject>> extraparkings;  // bays 0..2 (three cars) or 0..1 (two stages)
    bool Booltruckstand = false;
    Ref<GameObject> TRUCKStand;  // hidden when the first car is parked
    bool ParkingPoint = false;   // two-stage parking level
    bool Helicopter = false;     // the level uses the helicopter follow camera
    Ref<FollowTargetCamera> Helicam;
    Ref<GameObject> Helicop;  // what the follow camera follows
    bool OnLast = false;      // the cut scene plays at the end, not the start
    bool _haveCutScene = false;
    float _cutSceneDuration = 0;  // seconds of game time
    Ref<GameObject> _cutScene;    // active only while it plays

    static inline LevelParams* instance = nullptr;

    // Plays the cut scene: hides bay 0 in a three-car level, then runs
    // WaitForCutScene.
    void PlayCutScene();
    // Back to the values of a new process (tests and scripts).
    static void ResetParkingState();

    std::vector<Ref<GameObject>>& CheckPoints() override { return checkPoints; }
    std::vector<Ref<GameObject>>& StandingPassengers() override { return standingPassengers; }
    std::vector<Ref<GameObject>>& SittingPassengers() override { return sittingPassengers; }
    void SetPlayerType(ControlType type) override { playerType = type; }

    ~LevelParams() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    static void Register();

  private:
    // _cutScene on for _cutSceneDuration, then the controls of playerType on
    // (and bay 0 back in a three-car level).
    Routine WaitForCutScene();
    // The intro of the level with index 6.
    Routine typingCour();
    // Element `i` of a level array, or null after reporting it missing.
    GameObject* Element(const std::vector<Ref<GameObject>>& list, size_t i, const char* what);
    // checkPoints has its element 0 (reported missing otherwise).
    bool HasFirstCheckPoint();
    // The per-frame stage changes.
    void TwoStageBay();
    void ThreeCarChain();
    // Hands player control to `car` (a car of the chain) and aims its arrow at
    // the new bay.
    void HandOverTo(GameObject* car);
    // Points the guiding arrow of `car` (if it has one) at checkPoints[0].
    void PointArrow(GameObject* car);
    // Takes player control from the car on `object` (if it carries one).
    static void TakeControl(GameObject* object);
};

}  // namespace cd
