#pragma once
// AutoPilot: plays a running game of the "GamePlay" scene the way a player
// does, through the input axes and the on-screen buttons only. Each frame it
// picks a goal from what the scene shows (a riding passenger's drop-off zone,
// a waiting passenger, the car on the helicopter's hook, a transformation
// zone, the arrow's target or the level's next checkpoint), then drives,
// walks or flies there and waits in zones that want the player to stop
// (pickup, drop-off, parking bay). Cars follow the street grid of the city;
// walkers and aircraft go straight. It presses the panels' buttons a player
// must press (objective OK, the weather panel, TRANSFORM).
//
// It sees the scene as data but touches nothing except the named axes and
// Button::Click, so a level it completes can be completed with the controls.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace cd {

class ArrowPointing;
class GameObject;
class PassengersHandler;
class VehicleTriggerHandler;
class carpickup;

class AutoPilot {
  public:
    // Sets the axes for the coming frame and presses any button that is due.
    // Call once before every World::Frame.
    void Frame();
    // Lets go of every axis.
    void Release();
    // What the pilot is doing now, for logs ("walk to Zone", ...).
    const std::string& activity() const { return activity_; }

  private:
    struct Goal {
        GameObject* object = nullptr;
        Vector3 position{0};
        bool stop = false;  // wait inside until the zone has done its work
    };
    Goal PickGoal(GameObject* actor, int kind);
    // The components of the actor a goal depends on. Which object holds
    // them changes only with the shape of the scene (objects made, freed,
    // moved in the tree, switched on or off, components added or removed),
    // so they are looked up again only then or for another actor.
    struct Parts {
        Ref<GameObject> actor;
        std::uint64_t shape = 0;
        Ref<PassengersHandler> passengers;
        Ref<VehicleTriggerHandler> handler;
        Ref<carpickup> hook;  // active hooks only
        Ref<GameObject> arrowObject;
        Ref<ArrowPointing> arrow;
    };
    const Parts& PartsOf(GameObject* actor);
    ArrowPointing* ArrowOn(GameObject* arrowObject);
    void Drive(GameObject* car, const Goal& goal);
    void Walk(GameObject* walker, const Goal& goal);
    void Hover(GameObject* helicopter, const Goal& goal);
    void Fly(GameObject* plane, const Goal& goal);
    bool PressDueButtons(GameObject* actor, int kind);
    void Say(std::string what);

    // The street route of the car to its goal: corners, then the goal.
    std::vector<Vector3> route_;
    size_t routeStep_ = 0;
    Ref<GameObject> routeGoal_;
    Ref<GameObject> routeCar_;
    // Unsticking: seconds without progress, and the reverse still to run.
    float stuckSeconds_ = 0;
    float reverseSeconds_ = 0;
    float pressCooldown_ = 0;
    std::string activity_;
    Parts parts_;
};

}  // namespace cd
