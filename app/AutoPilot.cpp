#include "app/AutoPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <vector>

#include "core/GamePlayManager.h"
#include "core/LevelParams.h"
#include "core/SwitchControls.h"
#include "hud/GamePlayUIManager.h"
#include "missions/ArrowPointing.h"
#include "missions/PassengersHandler.h"
#include "missions/VehicleTriggerHandler.h"
#include "missions/carpickup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/DevLog.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/HelicopterController.h"
#include "platform/vehicles/PlaneController.h"
#include "state/Constants.h"
#include "state/GameModeParameters.h"

namespace cd {
namespace {

using Type = SwitchControls::Type;

// The street grid of the city (see tools/make_city.py): centre lines every
// 80 m along x and z, from -160 to 160.
constexpr float kStreets[] = {-160, -80, 0, 80, 160};
constexpr float kCityEdge = 160;

const char* const kAxes[] = {axis::kThrottle, axis::kBrake, axis::kSteer,      axis::kHandbrake,
                             axis::kLift,     axis::kYaw,   axis::kHorizontal, axis::kVertical};

bool Shown(const GameObject* g) {
    return g && g->activeInHierarchy();
}
bool Shown(const Ref<GameObject>& g) {
    return Shown(g.get());
}

float Flat(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Heading of a direction in degrees, 0 along +z, 90 along +x.
float Heading(const Vector3& v) {
    return std::atan2(v.x, v.z) * math::kRad2Deg;
}

// Angle from `from` to `to` in degrees, in (-180, 180].
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

// The scene's objects by tag, active or not, in the scene's order: walked
// once, and again only when objects are made or freed (tags are set by the
// scene files and never change in play).
struct TagIndex {
    const World* world = nullptr;
    std::uint64_t version = 0;
    std::unordered_map<std::string, std::vector<GameObject*>> byTag;

    static void Collect(GameObject* g,
                        std::unordered_map<std::string, std::vector<GameObject*>>& out) {
        out[g->tag].push_back(g);
        for (Transform* c : g->transform().children())
            Collect(c->gameObject(), out);
    }
    const std::vector<GameObject*>& Of(const World& w, const std::string& tag) {
        if (world != &w || version != w.objectsVersion()) {
            world = &w;
            version = w.objectsVersion();
            byTag.clear();
            for (GameObject* r : w.roots())
                Collect(r, byTag);
        }
        static const std::vector<GameObject*> none;
        auto it = byTag.find(tag);
        return it == byTag.end() ? none : it->second;
    }
};

// The active object tagged `tag` nearest to `from`, or null.
GameObject* Nearest(const std::string& tag, const Vector3& from) {
    static TagIndex index;
    World* w = World::Current();
    if (!w) return nullptr;
    GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (GameObject* g : index.Of(*w, tag)) {
        if (!g->activeInHierarchy()) continue;
        const float d = glm::length(g->transform().position() - from);
        if (d < bestD) bestD = d, best = g;
    }
    return best;
}

bool AnyShown(const std::vector<Ref<GameObject>>& list) {
    return std::any_of(list.begin(), list.end(), [](const Ref<GameObject>& g) { return Shown(g); });
}

GameObject* FirstShown(const std::vector<Ref<GameObject>>& list) {
    for (const auto& g : list)
        if (Shown(g)) return g.get();
    return nullptr;
}

bool ClickIn(const Ref<GameObject>& panel) {
    if (!Shown(panel)) return false;
    auto* button = panel->GetComponentInChildren<Button>();
    return button && button->Click();
}

// The actor under the player's control and its kind.
GameObject* ControlledActor(int& kind) {
    GamePlayManager* game = GamePlayManager::instance;
    if (game && Shown(game->_currentCharacter)) {
        kind = static_cast<int>(Type::character);
        return game->_currentCharacter.get();
    }
    World* w = World::Current();
    if (!w) return nullptr;
    for (VehicleTriggerHandler* h : ActiveList<VehicleTriggerHandler>::Of(*w)) {
        GameObject* g = h->gameObject();
        if (auto* c = g->GetComponent<CarController>(); c && c->canControl) {
            kind = static_cast<int>(Type::vehicle);
            return g;
        }
        if (auto* p = g->GetComponent<PlaneController>(); p && p->canControl) {
            kind = static_cast<int>(Type::plane);
            return g;
        }
        if (auto* c = g->GetComponent<HelicopterController>(); c && c->canControl) {
            kind = static_cast<int>(Type::helicopter);
            return g;
        }
    }
    return nullptr;
}

Vector3 VelocityOf(GameObject* g) {
    auto* rb = g->GetComponent<Rigidbody>();
    return rb ? rb->velocity() : Vector3(0);
}

// The point of the nearest street centre line to `p`: sets `alongZ` when that
// line runs north-south (x fixed) and `line` to its fixed coordinate.
Vector3 OnStreet(const Vector3& p, bool& alongZ, float& line) {
    float best = std::numeric_limits<float>::max();
    Vector3 out = p;
    for (float s : kStreets) {
        if (std::abs(p.x - s) < best) {
            best = std::abs(p.x - s);
            alongZ = true, line = s;
            out = {s, p.y, math::Clamp(p.z, -kCityEdge, kCityEdge)};
        }
        if (std::abs(p.z - s) < best) {
            best = std::abs(p.z - s);
            alongZ = false, line = s;
            out = {math::Clamp(p.x, -kCityEdge, kCityEdge), p.y, s};
        }
    }
    return out;
}

// Corners of a drive along the streets from `from` to `to`, ending at `to`.
std::vector<Vector3> StreetRoute(const Vector3& from, const Vector3& to) {
    bool fromZ = false, toZ = false;
    float fromLine = 0, toLine = 0;
    OnStreet(from, fromZ, fromLine);
    const Vector3 access = OnStreet(to, toZ, toLine);
    std::vector<Vector3> route;
    const auto corner = [&](float x, float z) { route.push_back({x, from.y, z}); };
    if (fromZ == toZ && fromLine == toLine) {
        // Same street: straight on.
    } else if (fromZ != toZ) {
        // Crossing streets: one corner.
        if (fromZ)
            corner(fromLine, toLine);
        else
            corner(toLine, fromLine);
    } else {
        // Parallel streets: over the cross street that wastes the least.
        const float a = fromZ ? from.z : from.x;
        const float b = fromZ ? access.z : access.x;
        float cross = kStreets[0];
        for (float s : kStreets)
            if (std::abs(a - s) + std::abs(b - s) < std::abs(a - cross) + std::abs(b - cross))
                cross = s;
        if (fromZ)
            corner(fromLine, cross), corner(toLine, cross);
        else
            corner(cross, fromLine), corner(cross, toLine);
    }
    if (glm::length(access - to) > 1.f) route.push_back(access);
    route.push_back(to);
    return route;
}

}  // namespace

void AutoPilot::Release() {
    for (const char* a : kAxes)
        Input::ClearOverride(a);
}

void AutoPilot::Say(std::string what) {
    if (what == activity_) return;
    activity_ = std::move(what);
    char at[32];
    std::snprintf(at, sizeof at, "autopilot %.1f s: ", Time::time);
    DevLog::Info(at + activity_);
}

void AutoPilot::Frame() {
    for (const char* a : kAxes)
        Input::SetOverride(a, 0.f);
    pressCooldown_ = std::max(0.f, pressCooldown_ - Time::unscaledDeltaTime);
    int kind = 0;
    GameObject* actor = ControlledActor(kind);
    if (PressDueButtons(actor, kind) || !actor) return;
    const Goal goal = PickGoal(actor, kind);
    if (!goal.object) {
        Say("no goal");
        return;
    }
    switch (static_cast<Type>(kind)) {
        case Type::character:
            Walk(actor, goal);
            break;
        case Type::plane:
            Fly(actor, goal);
            break;
        case Type::helicopter:
            Hover(actor, goal);
            break;
        default:
            Drive(actor, goal);
            break;
    }
}

bool AutoPilot::PressDueButtons(GameObject* actor, int kind) {
    GamePlayUIManager* hud = GamePlayUIManager::instance;
    if (!hud || pressCooldown_ > 0) return false;
    bool pressed = ClickIn(hud->WhetherPanel) || ClickIn(hud->_ObjectiveScreen);
    // On foot in a transformation zone: TRANSFORM, once (the change takes 2 s).
    if (!pressed && actor && kind == static_cast<int>(Type::character))
        pressed = ClickIn(hud->transformationBtn);
    if (pressed) {
        pressCooldown_ = 3.f;
        Say("press a button");
    }
    return pressed;
}

const AutoPilot::Parts& AutoPilot::PartsOf(GameObject* actor) {
    const std::uint64_t shape = GameObject::shapeVersion();
    if (parts_.actor.get() != actor || parts_.shape != shape) {
        parts_.actor = actor;
        parts_.shape = shape;
        parts_.passengers = actor->GetComponent<PassengersHandler>();
        parts_.handler = actor->GetComponent<VehicleTriggerHandler>();
        parts_.hook = actor->GetComponentInChildren<carpickup>();
        parts_.arrowObject = nullptr;
        parts_.arrow = nullptr;
    }
    return parts_;
}

// The arrow component of the handler's arrow object, which a level may
// point at another object without changing the scene's shape.
ArrowPointing* AutoPilot::ArrowOn(GameObject* arrowObject) {
    if (parts_.arrowObject.get() != arrowObject) {
        parts_.arrowObject = arrowObject;
        parts_.arrow = arrowObject ? arrowObject->GetComponent<ArrowPointing>() : nullptr;
    }
    return parts_.arrow.get();
}

AutoPilot::Goal AutoPilot::PickGoal(GameObject* actor, int kind) {
    const Vector3 at = actor->transform().position();
    LevelParams* level = Constants::gameMode == 0 ? LevelParams::instance : nullptr;
    const Parts& parts = PartsOf(actor);
    PassengersHandler* passengers = parts.passengers.get();
    const bool riding =
        (passengers && AnyShown(passengers->sittingPassengers)) ||
        (level && kind != static_cast<int>(Type::character) && AnyShown(level->sittingPassengers));
    Goal goal;
    const auto pick = [&](GameObject* g, bool stop) {
        if (!g || goal.object) return;
        goal.object = g;
        goal.position = g->transform().position();
        goal.stop = stop;
    };

    // A riding passenger goes to their drop-off zone (a level that only
    // counts pickups has none: its riders stay aboard).
    GameObject* dropOff = riding ? Nearest(Constants::tagPassengersDestinationPoint, at) : nullptr;
    pick(dropOff, true);

    if (kind == static_cast<int>(Type::character)) {
        if (level) pick(FirstShown(level->standingPassengers), false);
        pick(Nearest(Constants::tagRobotTransformationPoint, at), true);
        GameObject* next = level ? FirstShown(level->checkPoints) : nullptr;
        // The goal of a level that ends at the wheel: get in first.
        if (next && next->tag == Constants::tagDestination)
            pick(Nearest(Constants::tagVehiclePoint, at), false);
        pick(next, false);
        return goal;
    }

    // The helicopter's hook first takes the car it is sent for.
    if (carpickup* hook = parts.hook.get(); hook && !hook->CarPicked) {
        pick(Nearest(Constants::tagParking, at), true);
        if (goal.object) goal.position.y += 4.5f;  // the hook hangs 3.2 m below
    }

    // Waiting passengers while the level (or the endless mode) wants more.
    const GameModeParameters* mode = GameModeParameters::instance;
    const int lvl = Constants::currentLevel;
    // The endless mode takes one at a time; a level counts pickups up to its
    // target, riders or not.
    const bool wantMore =
        Constants::gameMode != 0
            ? !riding
            : (mode && lvl >= 0 && lvl < static_cast<int>(mode->noOfPassengers.size()) &&
               Constants::passengerCount < mode->noOfPassengers[lvl]);
    if (wantMore) pick(Nearest(Constants::tagPassengersPoint, at), true);

    // The arrow's target, else the level's next shown checkpoint.
    if (VehicleTriggerHandler* h = parts.handler.get(); h && h->Arrow)
        if (ArrowPointing* arrow = ArrowOn(h->Arrow.get()); arrow && Shown(arrow->target))
            pick(arrow->target.get(), arrow->target->tag == Constants::tagParking);
    if (level) {
        GameObject* next = FirstShown(level->checkPoints);
        pick(next, next && next->tag == Constants::tagParking);
    }
    return goal;
}

void AutoPilot::Drive(GameObject* car, const Goal& goal) {
    const Vector3 at = car->transform().position();
    const Vector3 vel = VelocityOf(car);
    const float dt = Time::deltaTime;
    if (goal.object != routeGoal_.get() || car != routeCar_.get()) {
        route_ = StreetRoute(at, goal.position);
        routeStep_ = 0;
        routeGoal_ = goal.object;
        routeCar_ = car;
        stuckSeconds_ = reverseSeconds_ = 0;
    }
    // The last point of a route is the goal itself, which may have moved.
    route_.back() = goal.position;
    while (routeStep_ + 1 < route_.size() && Flat(route_[routeStep_] - at) < 7.f)
        ++routeStep_;
    const Vector3 aim = route_[routeStep_];
    const bool last = routeStep_ + 1 == route_.size();
    const Vector3 local = car->transform().InverseTransformDirection(aim - at);
    const float dist = Flat(aim - at);
    const float angle = std::atan2(local.x, local.z);
    const float speed = glm::dot(vel, car->transform().forward());

    // Speed wanted: slow into corners and zones, stopped inside a stop zone.
    float want = 16.f;
    if (!last || goal.stop) want = std::min(want, 3.f + 0.35f * dist);
    if (std::abs(angle) > 0.7f) want = std::min(want, 5.f);
    if (last && goal.stop && dist < 1.5f) want = 0;

    // Stuck against something: back off with the wheel the other way.
    if (want > 1.f && std::abs(speed) < 0.5f)
        stuckSeconds_ += dt;
    else
        stuckSeconds_ = 0;
    if (stuckSeconds_ > 2.f) reverseSeconds_ = 1.5f, stuckSeconds_ = 0;
    // Standing with a far goal behind: turn round in two moves, backing off
    // with the wheel the other way first, rather than into the kerb.
    if (reverseSeconds_ <= 0 && std::abs(angle) > 1.9f && std::abs(speed) < 1.f && dist > 12.f)
        reverseSeconds_ = 1.2f;
    if (reverseSeconds_ > 0) {
        reverseSeconds_ -= dt;
        Input::SetOverride(axis::kBrake, 1.f);
        Input::SetOverride(axis::kSteer, angle > 0 ? -1.f : 1.f);
        Say("back off");
        return;
    }

    // A goal close behind: back towards it rather than circling.
    const bool behind = std::abs(angle) > 2.2f && dist < 12.f;
    Input::SetOverride(axis::kSteer, math::Clamp((behind ? -angle : angle) / 0.6f, -1.f, 1.f));
    if (behind) {
        Input::SetOverride(axis::kBrake, speed > 0.5f ? 1.f : 0.6f);
    } else if (want == 0 || speed > want + 1.f) {
        Input::SetOverride(axis::kBrake, 1.f);
        if (want == 0 && std::abs(speed) < 0.3f) Input::SetOverride(axis::kHandbrake, 1.f);
    } else if (speed < want) {
        Input::SetOverride(axis::kThrottle, math::Clamp01((want - speed) / 3.f + 0.3f));
    }
    Say((want == 0 ? "wait in " : "drive to ") + goal.object->name);
}

void AutoPilot::Walk(GameObject* walker, const Goal& goal) {
    const Vector3 at = walker->transform().position();
    const Vector3 to = goal.position - at;
    if (goal.stop && Flat(to) < 1.f) {
        Say("wait in " + goal.object->name);
        return;
    }
    // The walker moves relative to the camera's heading: forward is the
    // camera's yaw, the stick's side turns it by up to 90 degrees.
    auto* cam = GamePlayManager::instance ? GamePlayManager::instance->_TPCCamera.get() : nullptr;
    float camYaw = walker->transform().eulerAngles().y;
    if (cam && cam->transform().childCount() > 0)
        camYaw = cam->transform().GetChild(0)->eulerAngles().y;
    else if (cam)
        camYaw = cam->transform().eulerAngles().y;
    const float d = DeltaAngle(camYaw, Heading(to));
    if (std::abs(d) <= 90.f) {
        Input::SetOverride(axis::kVertical, 1.f);
        Input::SetOverride(axis::kHorizontal, d / 90.f);
    } else {
        Input::SetOverride(axis::kVertical, -1.f);
        Input::SetOverride(axis::kHorizontal, -DeltaAngle(180.f, d) / 90.f);
    }
    Say("walk to " + goal.object->name);
}

void AutoPilot::Hover(GameObject* heli, const Goal& goal) {
    const Vector3 at = heli->transform().position();
    const Vector3 to = goal.position - at;
    const Vector3 vel = VelocityOf(heli);
    const float flat = Flat(to);
    // Straight at the goal when nothing solid stands in the way (a gate over
    // the park, a pad in the open); else above the rooftops until over the
    // goal, then down onto it.
    const auto clear = [&](float below) {
        const Vector3 from = at + Vector3(0, 1.2f - below, 0);
        const Vector3 dir = goal.position + Vector3(0, 1.f, 0) - from;
        return !Physics::Raycast(from, dir, glm::length(dir), Physics::kDefaultRaycastLayers,
                                 false);
    };
    const bool direct = flat > 6.f && clear(0.f) && clear(1.5f);
    const float cruise = 62.f;
    const float wantY = flat < 6.f || direct ? goal.position.y + (goal.stop ? 0.f : 1.f) : cruise;
    const bool highEnough =
        direct || at.y > std::min(cruise, std::max(goal.position.y, 50.f)) - 4.f;
    Input::SetOverride(axis::kLift, math::Clamp((wantY - at.y) / 4.f - vel.y * 0.3f, -1.f, 1.f));
    const Vector3 local = heli->transform().InverseTransformDirection(Vector3(to.x, 0, to.z));
    const Vector3 lv = heli->transform().InverseTransformDirection(Vector3(vel.x, 0, vel.z));
    const float angle = std::atan2(local.x, local.z);
    if (flat > 6.f) Input::SetOverride(axis::kYaw, math::Clamp(angle / 0.5f, -1.f, 1.f));
    if (highEnough || flat < 6.f) {
        // Brake to arrive: aim for a speed that falls with the distance left.
        const float wantFwd = math::Clamp(local.z * 0.25f, -22.f, 22.f);
        const float wantSide = math::Clamp(local.x * 0.25f, -6.f, 6.f);
        Input::SetOverride(axis::kThrottle, math::Clamp((wantFwd - lv.z) * 0.4f, -1.f, 1.f));
        Input::SetOverride(axis::kSteer, math::Clamp((wantSide - lv.x) * 0.4f, -1.f, 1.f));
    }
    Say((flat < 6.f ? "descend onto " : "fly to ") + goal.object->name);
}

void AutoPilot::Fly(GameObject* plane, const Goal& goal) {
    auto* pc = plane->GetComponent<PlaneController>();
    const Vector3 at = plane->transform().position();
    const Vector3 to = goal.position - at;
    const Vector3 fwd = plane->transform().forward();
    const Vector3 right = plane->transform().right();
    Input::SetOverride(axis::kThrottle, 1.f);
    const float headingErr = DeltaAngle(Heading(fwd), Heading(to));
    // On the runway until flying speed: straight on, wings level.
    if (pc && at.y < 4.f && pc->airSpeed() < pc->takeOffSpeed * 1.1f) {
        Input::SetOverride(axis::kYaw, math::Clamp(headingErr / 10.f, -1.f, 1.f));
        Say("take off");
        return;
    }
    // Hold the goal's height (at least 12 m): the wings lift more than the
    // weight at speed, so the nose sets the climb rate rather than a height;
    // keep the wings level and turn with the rudder and a little bank.
    const Vector3 vel = VelocityOf(plane);
    // A goal on the ground (a runway to land on) is approached low: down to
    // 3 m above it over its last 300 m.
    const bool landing = goal.object->tag == Constants::tagDestination && goal.position.y < 2.f;
    const float flat = Flat(to);
    const float wantY = landing && flat < 300.f
                            ? goal.position.y + 3.f + std::max(0.f, flat - 80.f) * 0.05f
                            : std::max(goal.position.y, 12.f);
    const float pitch = std::asin(math::Clamp(fwd.y, -1.f, 1.f)) * math::kRad2Deg;
    const float wantClimb = math::Clamp((wantY - at.y) * 0.5f, -10.f, 10.f);
    const float wantPitch = math::Clamp((wantClimb - vel.y) * 2.f, -35.f, 25.f);
    Input::SetOverride(axis::kLift, math::Clamp((wantPitch - pitch) / 8.f, -1.f, 1.f));
    const float bank = std::asin(math::Clamp(right.y, -1.f, 1.f)) * math::kRad2Deg;
    const float wantBank = math::Clamp(headingErr * 0.8f, -30.f, 30.f);
    Input::SetOverride(axis::kSteer, math::Clamp((bank + wantBank) / 15.f, -1.f, 1.f));
    Input::SetOverride(axis::kYaw, math::Clamp(headingErr / 15.f, -1.f, 1.f));
    Say("fly to " + goal.object->name);
}

}  // namespace cd
