#pragma once
// MissionFixture: the gameplay fixture scene of the core tests with a
// physics world, and helpers to build mission zones, passenger figures and
// bodies in code, to move actors into zones and to count frames until
// something happens. One frame = one physics step of 0.02 s.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/core/GameFixture.h"

namespace cd::test {

class MissionFixture : public GameFixture {
  protected:
    MissionFixture() : GameFixture(CITYDRIVE_GAME_FIXTURE) {}
    void SetUp() override {
        GameFixture::SetUp();
        RegisterPhysicsTypes();
    }
    // Loads mode/level, lets `setup` add to the scene, runs the HUD's first
    // frame and presses OK.
    void StartWith(int mode, int lvl, const std::function<void()>& setup) {
        Load(mode, lvl);
        setup();
        Frames(1);
        ui().GTObjectiveControl_OnOKClicked();
    }
    // A kinematic box body on `actor`, so it meets trigger zones.
    static void GiveBody(GameObject* actor) {
        actor->AddComponent<Rigidbody>()->isKinematic = true;
        actor->AddComponent<BoxCollider>()->size = {2, 1.5f, 4};
    }
    // A trigger zone with `tag` at `position`, under `parent` if given.
    GameObject* Zone(const std::string& tag, const Vector3& position, GameObject* parent = nullptr,
                     const std::string& name = "") {
        GameObject* z = world.CreateObject(name.empty() ? "Zone_" + tag : name, parent);
        z->tag = tag;
        z->transform().SetPosition(position);
        auto* box = z->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 4, 6};
        return z;
    }
    // A plain scene object (a passenger figure, a seat), active or not.
    GameObject* Figure(const std::string& name, bool active, GameObject* parent = nullptr) {
        GameObject* g = world.CreateObject(name, parent);
        g->SetActive(active);
        return g;
    }
    static void MoveTo(GameObject* actor, const Vector3& p) { actor->transform().SetPosition(p); }
    // Frames run until `done` holds (it is checked after each frame), at
    // most `limit`; returns the frames run, or -1 when it never held.
    int FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }

    PhysicsWorld physics{world};
};

}  // namespace cd::test
