/*
 * Gives a test one world with physics attached and the means to fill, steer and advance it.
 * Controls writes input overrides that the cars read while Steps runs frames, so controls are set
 * before the steps they should affect. Time, input and the log are shared by the whole process,
 * which is why the constructor resets them for a fresh start.
 */
#pragma once
// A headless World with physics and the vehicle types, flat ground, and
// helpers that build cars and drive them through the vehicle controls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/DevLog.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/VehicleTypes.h"

namespace cd::test {

class VehicleFixture : public ::testing::Test {
  protected:
    VehicleFixture() {
        Time::Reset();
        Input::Reset();
        DevLog::Clear();
        RegisterEngineTypes();
        RegisterVehicleTypes();
    }
    // Drops the overrides so that a held throttle does not leak into whatever test runs next.
    ~VehicleFixture() override { Input::Reset(); }

    void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            world.Frame(dt);
    }
    // Rounds because s / 0.02f may land just under a whole number, where truncation would lose a
    // step; 1.5 s gives 75 steps.
    void Seconds(float s) { Steps(static_cast<int>(std::lround(s / 0.02f))); }

    // Writes the four axes together, so an earlier handbrake is released by a call that leaves it
    // out.
    static void Controls(float throttle, float brake, float steer, float handbrake = 0) {
        Input::SetOverride(axis::kThrottle, throttle);
        Input::SetOverride(axis::kBrake, brake);
        Input::SetOverride(axis::kSteer, steer);
        Input::SetOverride(axis::kHandbrake, handbrake);
    }

    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size,
                    bool trigger = false) {
        GameObject* g = world.CreateObject(name);
        g->transform().SetPosition(pos);
        // Inactive while it is put together, so the box becomes active with its final size and
        // trigger setting.
        g->SetActive(false);
        auto* b = g->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        g->SetActive(true);
        return g;
    }

    GameObject* Ground(const Vector3& size = {600, 1, 600}) {
        // Puts the top face at y 0 for a thickness of 1; another size.y would move the surface.
        return Box("Ground", {0, -0.5f, 0}, size);
    }

    // A 1200 kg car with its origin at the wheels' ground level, heading
    // `yaw` degrees from +z.
    template <class Car = CarController>
    Car* MakeCar(const std::string& name, const Vector3& pos, float yaw = 0,
                 GameObject* parent = nullptr) {
        return MakeCarIn<Car>(world, name, pos, yaw, parent);
    }
    // The same car in another world `w`.
    template <class Car = CarController>
    static Car* MakeCarIn(World& w, const std::string& name, const Vector3& pos, float yaw = 0,
                          GameObject* parent = nullptr) {
        GameObject* g = w.CreateObject(name, parent);
        g->transform().SetPositionAndRotation(pos, math::Euler({0, yaw, 0}));
        g->SetActive(false);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = 1200;
        rb->centerOfMass = {0, 0.3f, 0};
        auto* chassis = g->AddComponent<BoxCollider>();
        chassis->size = {1.8f, 0.7f, 4.2f};
        // The underside lies at 0.75 - 0.35 = 0.4 above the origin, which leaves clearance for the
        // wheels.
        chassis->center = {0, 0.75f, 0};
        auto* car = g->AddComponent<Car>();
        g->AddComponent<PhysicsProbe>();
        g->SetActive(true);
        return car;
    }

    static float Tilt(const GameObject* g) {
        return math::Angle(g->transform().up(), Vector3(0, 1, 0));
    }
    static float FlatDistance(const Vector3& a, const Vector3& b) {
        return glm::length(Vector3(a.x - b.x, 0, a.z - b.z));
    }
    // Signed angle in degrees from `from` to `to` about +y (right positive).
    static float SignedYaw(const Vector3& from, const Vector3& to) {
        const float a = std::atan2(from.x, from.z), b = std::atan2(to.x, to.z);
        float d = (b - a) * math::kRad2Deg;
        // Wraps to the shorter way round: from 170 to -170 degrees the raw difference is -340,
        // which becomes 20.
        while (d > 180)
            d -= 360;
        while (d < -180)
            d += 360;
        return d;
    }

    World world;
    // Declared after world because it is built on it, and so is destroyed first.
    PhysicsWorld physics{world};
};

}  // namespace cd::test
