/*
 * Runs one pedestrian as a small state machine fed by a start coroutine, the per-frame update and
 * physics callbacks. The start coroutine fetches the agent and animator, builds the path, places a
 * walker on its first point and clears DontStart, which lets Update drive it. Update then keeps
 * the agent's destination on the current point and moves the index on when that point is near; for
 * a watcher it casts a sight line instead. A hit by the player overrides both: it sets hit_,
 * disables component and agent, and ends with the object's removal.
 */
#include "actors/EnvironmentCharactersBehaviourScript.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/input/InputDevices.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/DevLog.h"
#include "state/Constants.h"

namespace cd {

using Script = EnvironmentCharactersBehaviourScript;

const char* Script::StateName(AnimationName a) {
    switch (a) {
        case AnimationName::walk_fwd:
            return "walk_fwd";
        case AnimationName::lookingdown:
            return "lookingdown";
        case AnimationName::talking:
            return "talking";
        case AnimationName::idle:
            return "idle";
        case AnimationName::accident:
            return "accident";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "";
}

void Script::PlayState(AnimationName a) {
    if (Animator* an = anim.get()) an->Play(StateName(a));
}

// Null for an index outside the path or an empty reference, so callers test the result instead of
// the index.
GameObject* Script::PointAt(int i) const {
    if (i < 0 || i >= static_cast<int>(walkingPoints.size())) return nullptr;
    return walkingPoints[static_cast<size_t>(i)].get();
}

void Script::Start() {
    StartCoroutine(StartRoutine());
}

Routine Script::StartRoutine() {
    // 1. A short wait lets the rest of the scene wake first.
    co_await WaitForSeconds(0.01f);
    anim = GetComponent<Animator>();
    agent = GetComponent<NavMeshAgent>();
    // A hit can land during the wait above; without the hit_ test the code below would switch the
    // agent back on and walk a knocked-over pedestrian.
    if (currentType == PlayerType::type2 || hit_) co_return;

    // 2. Walkers: the path.
    DontStart = false;
    Initialize_Pointz();

    // 3. Onto the first point, heading for the second.
    GameObject* first = PointAt(0);
    if (!first) {
        DevLog::Warning("pedestrian '" + gameObject()->name + "' has no path to walk");
        co_return;
    }
    NavMeshAgent* a = agent.get();
    // The agent is off while the transform jumps to the first point, and gets its destination only
    // once it is on again.
    if (a) a->SetEnabled(false);
    transform().SetPosition(first->transform().position());
    if (a) {
        a->SetEnabled(true);
        // With a single point and index 1 this finds nothing, and Update also returns early, so
        // the pedestrian stays on point 0.
        if (GameObject* next = PointAt(index)) a->SetDestination(next->transform().position());
    }
}

void Script::Initialize_Pointz() {
    GameObject* root = pointz.get();
    GameObject* path = root ? root->GetChild(charNo) : nullptr;
    if (!path) {
        DevLog::Info("not found!");
        return;
    }
    walkingPoints.clear();
    // Forgets the cached point, so the next Update reads the position afresh from the new list.
    targetOf_ = nullptr;
    for (int i = 0; i < path->childCount(); ++i)
        walkingPoints.emplace_back(path->GetChild(i));
}

void Script::setDestinationIndex() {
    // With three points the index runs 1, 2, 0, 1; with an empty list it becomes 0.
    index = index + 1 < static_cast<int>(walkingPoints.size()) ? index + 1 : 0;
}

void Script::Update() {
    if (currentType == PlayerType::type2) {
        // Sight: triggers count, so another pedestrian's zone is seen.
        GameObject* eye = eyeSightObject.get();
        if (!eye) return;
        const Transform& e = eye->transform();
        if (sight_.Cast(e.position(), e.forward(), vision, rayLength, myLayer, true) &&
            vision.gameObject && vision.gameObject->CompareTag(Constants::tagEnvCharacters))
            PlayState(secondAnimation);
        return;
    }
    if (DontStart) return;
    GameObject* point = PointAt(index);
    if (!point) return;
    // The point's world position, kept while its transform's version stays
    // (a version bumps with every change of it or of a parent, and position()
    // reads the same while it stays).
    const Transform& pt = point->transform();
    // The address catches a change of index, the version a point that was moved.
    if (&pt != targetOf_ || pt.version() != targetVersion_) {
        targetOf_ = &pt;
        targetVersion_ = pt.version();
        target_ = pt.position();
    }
    const Vector3 target = target_;
    if (NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) a->SetDestination(target);
    if (math::Distance(target, transform().position()) < kReachDistance) setDestinationIndex();
}

void Script::OnTriggerEnter(Collider& other) {
    if (currentType != PlayerType::type3) return;
    if (!other.gameObject()->CompareTag(Constants::tagPlayAnimation)) return;
    PlayState(thirdAnimation);
    // Only the speed drops to zero: Update goes on setting destinations, and nothing in this class
    // raises the speed again.
    if (NavMeshAgent* a = agent.get()) a->speed = 0;
}

void Script::OnCollisionEnter(Collision& collision) {
    // The player is tagged on the object of its body (the car) or of the
    // collider itself (the walking character).
    const bool player = collision.CompareTag(Constants::tagPlayer) ||
                        (collision.rigidbody &&
                         collision.rigidbody->gameObject()->CompareTag(Constants::tagPlayer));
    if (player) StartCoroutine(HitRoutine());
}

Routine Script::HitRoutine() {
    // Set before the wait below, so a start routine still waiting sees it and ends.
    hit_ = true;
    InputDevices::Vibrate();
    // The start routine may not have fetched them yet.
    if (!anim) anim = GetComponent<Animator>();
    if (!agent) agent = GetComponent<NavMeshAgent>();
    PlayState(thirdAnimation);
    // Stops Update, which could otherwise replay a watcher's secondAnimation over the hit
    // animation.
    SetEnabled(false);
    if (NavMeshAgent* a = agent.get()) a->SetEnabled(false);
    co_await WaitForSeconds(kRemoveDelay);
    Destroy(gameObject());
}

void Script::Register() {
    auto& r = TypeRegistry::Get();
    // The names and numbers here repeat the enums in the header, so change both together.
    r.Enum<PlayerType>("EnvironmentCharactersBehaviourScript.PlayerType",
                       {{"type1", 0}, {"type2", 1}, {"type3", 2}});
    r.Enum<AnimationName>(
        "EnvironmentCharactersBehaviourScript.AnimationName",
        {{"walk_fwd", 0}, {"lookingdown", 1}, {"talking", 2}, {"idle", 3}, {"accident", 4}});
    r.Component<Script>("EnvironmentCharactersBehaviourScript")
        .Field("agent", &Script::agent)
        .Field("anim", &Script::anim)
        .Field("currentType", &Script::currentType)
        .Field("secondAnimation", &Script::secondAnimation)
        .Field("thirdAnimation", &Script::thirdAnimation)
        .Field("DontStart", &Script::DontStart)
        .Field("index", &Script::index)
        .Field("walkingPoints", &Script::walkingPoints)
        .Field("pointz", &Script::pointz)
        .Field("charNo", &Script::charNo)
        .Field("eyeSightObject", &Script::eyeSightObject)
        .Field("rayLength", &Script::rayLength)
        .Field("myLayer", &Script::myLayer)
        .Method("Initialize_Pointz", &Script::Initialize_Pointz)
        .Method("setDestinationIndex", &Script::setDestinationIndex);
}

}  // namespace cd
