// The step's save of kinematic bodies (a motion state's pose taken as the
// body's own when it holds it to the bit, a turn kept while both bases stay)
// leaves every pose and velocity of Bullet as its own save does, to the bit:
// through bodies that walk straight, turn now and then, stand, are placed
// with negative zeros in their rotation, and are moved through the physics
// world without their transform being pushed.
#include <btBulletDynamicsCommon.h>

#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsBullet.h"

namespace cd::test {
namespace {

void Append(std::string& out, const void* p, size_t n) {
    out.append(static_cast<const char*>(p), n);
}

// Every pose and velocity Bullet holds of each rigid body, bit for bit.
std::string Snapshot(PhysicsWorld& physics) {
    std::string out;
    const auto& objects = physics.bulletWorld()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btRigidBody* rb = btRigidBody::upcast(objects[i]);
        if (!rb) continue;
        Append(out, &rb->getWorldTransform(), sizeof(btTransform));
        Append(out, &rb->getInterpolationWorldTransform(), sizeof(btTransform));
        Append(out, &rb->getLinearVelocity(), sizeof(btVector3));
        Append(out, &rb->getAngularVelocity(), sizeof(btVector3));
        Append(out, &rb->getInterpolationLinearVelocity(), sizeof(btVector3));
        Append(out, &rb->getInterpolationAngularVelocity(), sizeof(btVector3));
    }
    return out;
}

struct Scene : PhysicsFixture {
    void TestBody() override {}
    // The snapshot after every step; `turns` counts the steps some body had
    // an angular velocity.
    std::string Run(bool kept, int& turns) {
        static_cast<DynamicsWorld*>(physics.bulletWorld())->keptKinematics = kept;
        Ground();
        GameObject* zone = Zone("Zone", {0, 1, 0}, {6, 2, 6});
        (void)zone;
        GameObject* holder = Object("People", {0, 0, 0});
        Rigidbody* bodies[4];
        for (int k = 0; k < 4; ++k) {
            // 2 stands at the root: its rotation reaches Bullet as it is set.
            GameObject* g = Object("Walker", {k * 3.f - 4.5f, 0.9f, -6}, k == 2 ? nullptr : holder);
            g->AddComponent<CapsuleCollider>();
            bodies[k] = g->AddComponent<Rigidbody>();
            bodies[k]->isKinematic = true;
        }
        std::string trace;
        for (int step = 0; step < 200; ++step) {
            // 0 walks straight; 1 turns a little every 25 steps; 2 stands
            // from step 60; 3 is moved through the physics world.
            bodies[0]->transform().Translate({0, 0, 0.05f});
            Transform& t1 = bodies[1]->transform();
            t1.Translate({0.02f, 0, 0.05f});
            if (step % 25 == 0) t1.SetRotation(math::Euler({0, step * 0.5f, 0}));
            if (step < 60) bodies[2]->transform().Translate({0, 0, 0.04f});
            if (step == 90)  // a rotation with negative zeros in its vector part
                bodies[2]->transform().SetRotation(Quaternion(1, -0.f, 0, -0.f));
            if (step % 3 == 0)
                physics.MoveBody(bodies[3], bodies[3]->transform().position() + Vector3(0, 0, 0.1f),
                                 math::Euler({0, step * 1.f, 0}));
            Steps(1);
            trace += Snapshot(physics);
            for (auto* b : bodies)
                if (!physics.BulletBodyOf(b)->getAngularVelocity().fuzzyZero()) {
                    ++turns;
                    break;
                }
        }
        return trace;
    }
};

TEST(KinematicSave, PosesAndVelocitiesAreBulletsOwnToTheBit) {
    std::string kept, stock;
    int turnsKept = 0, turnsStock = 0;
    {
        Scene scene;
        kept = scene.Run(true, turnsKept);
    }
    {
        Scene scene;
        stock = scene.Run(false, turnsStock);
    }
    EXPECT_GT(turnsStock, 10) << "some bodies turned";
    EXPECT_EQ(turnsKept, turnsStock);
    EXPECT_TRUE(kept == stock);
}

}  // namespace
}  // namespace cd::test
