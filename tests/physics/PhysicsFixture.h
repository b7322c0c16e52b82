#pragma once
// A headless World with its PhysicsWorld, and helpers that build the small
// scenes the physics tests drive through the real frame loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/DevLog.h"

namespace cd::test {

// Runs a test-chosen action from inside a physics callback.
class Reactor : public Component {
  public:
    std::function<void(Collider&)> onEnter, onStay, onExit;
    std::function<void(Collision&)> onCollision;
    void OnTriggerEnter(Collider& c) override {
        if (onEnter) onEnter(c);
    }
    void OnTriggerStay(Collider& c) override {
        if (onStay) onStay(c);
    }
    void OnTriggerExit(Collider& c) override {
        if (onExit) onExit(c);
    }
    void OnCollisionEnter(Collision& c) override {
        if (onCollision) onCollision(c);
    }
};

class PhysicsFixture : public ::testing::Test {
  protected:
    PhysicsFixture() {
        Time::Reset();
        Input::Reset();
        DevLog::Clear();
        RegisterEngineTypes();
        RegisterPhysicsTypes();
    }

    void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            world.Frame(dt);
    }

    GameObject* Object(const std::string& name, const Vector3& pos, GameObject* parent = nullptr) {
        GameObject* g = world.CreateObject(name, parent);
        g->transform().SetPosition(pos);
        return g;
    }

    // A static (or trigger) box.
    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size,
                    bool trigger = false, GameObject* parent = nullptr) {
        // Built inactive so the collider joins the world with its fields set,
        // as a scene file does.
        GameObject* g = Object(name, pos, parent);
        g->SetActive(false);
        auto* b = g->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        g->SetActive(true);
        return g;
    }

    GameObject* Zone(const std::string& name, const Vector3& pos, const Vector3& size) {
        GameObject* g = Box(name, pos, size, true);
        g->AddComponent<PhysicsProbe>();
        return g;
    }

    // A dynamic sphere body with a probe; without gravity unless asked.
    GameObject* Ball(const std::string& name, const Vector3& pos, float radius = 0.5f,
                     bool gravity = false) {
        GameObject* g = Object(name, pos);
        g->SetActive(false);
        auto* s = g->AddComponent<SphereCollider>();
        s->radius = radius;
        auto* rb = g->AddComponent<Rigidbody>();
        rb->useGravity = gravity;
        g->AddComponent<PhysicsProbe>();
        g->SetActive(true);
        return g;
    }

    GameObject* Ground(float y = 0, const Vector3& size = {200, 1, 200}) {
        return Box("Ground", {0, y - size.y / 2, 0}, size);
    }

    static PhysicsProbe& ProbeOf(GameObject* g) { return *g->GetComponent<PhysicsProbe>(); }

    World world;
    PhysicsWorld physics{world};
};

}  // namespace cd::test
