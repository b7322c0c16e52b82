#pragma once
// ActorsFixture: a headless World with its PhysicsWorld, every actor,
// physics and render type registered, a fresh in-memory settings store and
// the statics of a new process; helpers that build the walking character,
// its look pivot and pedestrians in code, as the prefabs lay them out.
#include <gtest/gtest.h>

#include <string>

#include "actors/ActorTypes.h"
#include "actors/Character_Controller.h"
#include "actors/EnvironmentCharactersBehaviourScript.h"
#include "actors/InputControl.h"
#include "actors/SmoothMouseLook.h"
#include "actors/cnController.h"
#include "actors/smoothFollowPosition.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputDevices.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "state/Constants.h"
#include "state/StateTypes.h"

namespace cd::test {

using Pedestrian = EnvironmentCharactersBehaviourScript;

class ActorsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        Constants::ResetRunState();
        Time::Reset();
        Input::Reset();
        InputDevices::Reset();
        Cursor::Reset();
        DevLog::Clear();
        RegisterEngineTypes();
        RegisterStateTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterActorTypes();
        world.SetAssetsDir(CITYDRIVE_TEST_DATA);
    }
    void TearDown() override {
        Input::Reset();
        Time::Reset();
    }

    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            world.Frame(dt);
    }

    GameObject* Object(const std::string& name, const Vector3& pos = {0, 0, 0},
                       GameObject* parent = nullptr) {
        GameObject* g = world.CreateObject(name, parent);
        g->transform().SetPosition(pos);
        return g;
    }

    GameObject* Ground() {
        GameObject* g = Object("Ground", {0, -0.5f, 0});
        g->SetActive(false);
        g->AddComponent<BoxCollider>()->size = {400, 1, 400};
        g->SetActive(true);
        return g;
    }

    // A camera object that Camera::main() finds, turned to `yaw` degrees.
    GameObject* MainCamera(float yaw) {
        GameObject* g = Object("MainCamera", {0, 5, -10});
        g->tag = "MainCamera";
        g->transform().SetRotation(math::Euler({0, yaw, 0}));
        g->AddComponent<Camera>();
        return g;
    }

    // The walking character: cnController before Character_Controller, a
    // capsule mover with its feet at the object origin, and an Animator.
    Character_Controller* Walker(const Vector3& feet, float smoothMove = 300) {
        GameObject* g = Object("Character", feet);
        g->tag = Constants::tagPlayer;
        g->SetActive(false);
        auto* mover = g->AddComponent<CharacterController>();
        mover->center = {0, 1, 0};
        mover->radius = 0.35f;
        mover->height = 1.8f;
        g->AddComponent<Animator>()->controller = "Character";
        g->AddComponent<cnController>();
        auto* cc = g->AddComponent<Character_Controller>();
        cc->smoothMove = smoothMove;
        g->SetActive(true);
        return cc;
    }

    // A pedestrian: kinematic capsule body with a wider trigger, an agent,
    // an Animator and the behaviour, on the pedestrian layer.
    Pedestrian* Walkman(const std::string& name, const Vector3& feet,
                        Pedestrian::PlayerType type = Pedestrian::PlayerType::type1,
                        GameObject* pointz = nullptr, int charNo = 0) {
        GameObject* g = Object(name, feet);
        g->tag = Constants::tagEnvCharacters;
        g->layer = kPedestrianLayer;
        g->SetActive(false);
        auto* solid = g->AddComponent<CapsuleCollider>();
        solid->radius = 0.3f;
        solid->height = 1.8f;
        solid->center = {0, 0.9f, 0};
        auto* zone = g->AddComponent<CapsuleCollider>();
        zone->isTrigger = true;
        zone->radius = 0.45f;
        zone->height = 1.8f;
        zone->center = {0, 0.9f, 0};
        g->AddComponent<Rigidbody>()->isKinematic = true;
        auto* agent = g->AddComponent<NavMeshAgent>();
        agent->speed = 1.5f;
        agent->radius = 0.3f;
        agent->angularSpeed = 360;
        auto* anim = g->AddComponent<Animator>();
        anim->controller = "Pedestrian";
        if (type == Pedestrian::PlayerType::type2) anim->entryState = "idle";
        auto* p = g->AddComponent<Pedestrian>();
        p->currentType = type;
        p->pointz = pointz;
        p->charNo = charNo;
        p->myLayer = 1 << kPedestrianLayer;
        g->SetActive(true);
        return p;
    }

    // A path root with one path of the given points (child `charNo` = 0).
    GameObject* Paths(std::initializer_list<Vector3> points) {
        GameObject* root = Object("Paths");
        GameObject* path = Object("Path0", {0, 0, 0}, root);
        int i = 0;
        for (const Vector3& p : points)
            Object("P" + std::to_string(i++), p, path);
        return root;
    }

    static constexpr int kPedestrianLayer = 9;

    World world;
    PhysicsWorld physics{world};
};

// Yaw of a rotation in degrees, in [0, 360).
inline float Yaw(const Quaternion& q) {
    return math::EulerAngles(q).y;
}
// Smallest difference of two angles in degrees.
inline float AngleDiff(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.f);
    return d > 180 ? 360 - d : d;
}

}  // namespace cd::test
