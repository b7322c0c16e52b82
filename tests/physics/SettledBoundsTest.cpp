// The step's cheaper refresh of broadphase bounds (objects standing where
// their bounds were last computed are not recomputed) leaves Bullet exactly
// as its own refresh does: the same poses and velocities to the bit, the same
// broadphase pairs in the same order, the same stage lists, the same
// callbacks, through walkers, a rolling ball, a moved block and a zone that
// leaves and comes back. Wider leaves for what moves by its transform change
// the broadphase's pairs but no pose, velocity or callback.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsBullet.h"

namespace cd::test {
namespace {

std::string Bits(const btTransform& t, const btVector3& v) {
    btScalar f[16];
    t.getOpenGLMatrix(f);
    std::string s(reinterpret_cast<const char*>(f), sizeof f);
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
    return s;
}

// Everything of the Bullet world that a later step depends on.
std::string Snapshot(PhysicsWorld& physics, bool broadphase) {
    auto* world = static_cast<DynamicsWorld*>(physics.bulletWorld());
    auto* bp = static_cast<btDbvtBroadphase*>(world->getBroadphase());
    std::ostringstream out;
    const auto& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btRigidBody* rb = btRigidBody::upcast(objects[i]);
        out << Bits(objects[i]->getWorldTransform(), rb ? rb->getLinearVelocity() : btVector3());
    }
    if (!broadphase) return out.str();
    const auto& pairs = bp->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        out << pairs[i].m_pProxy0->m_uniqueId << '-' << pairs[i].m_pProxy1->m_uniqueId << ' ';
    for (int s = 0; s <= btDbvtBroadphase::STAGECOUNT; ++s) {
        out << '|';
        for (btDbvtProxy* p = bp->m_stageRoots[s]; p; p = p->links[1])
            out << p->m_uniqueId << ' ';
    }
    out << '|' << bp->m_updates_call << ' ' << bp->m_updates_done << ' ' << bp->m_stageCurrent;
    for (int i = 0; i < objects.size(); ++i)  // the bounds each proxy holds, to the bit
        if (const btBroadphaseProxy* h = objects[i]->getBroadphaseHandle()) {
            out.write(reinterpret_cast<const char*>(&h->m_aabbMin), 3 * sizeof(float));
            out.write(reinterpret_cast<const char*>(&h->m_aabbMax), 3 * sizeof(float));
        }
    return out.str();
}

// The Bullet body of a standalone collider.
btCollisionObject* BulletObjectOf(PhysicsWorld& physics, const Collider* c) {
    const auto& objects = physics.bulletWorld()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (ProxyOf(objects[i])->collider == c) return objects[i];
    return nullptr;
}

// The scene, in a world of its own, run for a few seconds.
struct Scene : PhysicsFixture {
    void TestBody() override {}
    // The snapshot after every step; `calls` gets the zones' callbacks.
    // `fat`: wider leaves for what moves by its transform; `broadphase`: the
    // snapshot holds the pairs and stage lists too.
    // `write` may change the Bullet pose of the standalone block it is given
    // (as Bullet allows, behind the sync's back) before a step.
    std::string Run(bool settled, std::string& calls, bool fat = true, bool broadphase = true,
                    const std::function<void(int, btTransform&)>& write = nullptr) {
        auto* world = static_cast<DynamicsWorld*>(physics.bulletWorld());
        world->settledBounds = settled;
        world->fatLeaves = fat;
        Ground();
        GameObject* block = nullptr;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                block = Box("Block", {i * 8.f - 12, 1, j * 8.f - 12}, {3, 2, 3});
        GameObject* zones[3] = {Zone("ZoneA", {0, 1, 0}, {4, 2, 4}),
                                Zone("ZoneB", {-8, 1, -4}, {4, 2, 4}),
                                Zone("ZoneC", {6, 1, 6}, {3, 2, 3})};
        GameObject* ball = Ball("Ball", {-14, 0.6f, 0}, 0.5f, true);
        GameObject* walkers[3];
        for (int k = 0; k < 3; ++k) {
            walkers[k] = Object("Walker", {k * 4.f - 4, 0.9f, -6});
            walkers[k]->AddComponent<CapsuleCollider>();
            walkers[k]->AddComponent<Rigidbody>()->isKinematic = true;
        }
        GameObject* lone = Box("Lone", {0, 1, 14}, {2, 2, 2});
        btTransform& lonePose =
            BulletObjectOf(physics, lone->GetComponent<BoxCollider>())->getWorldTransform();
        std::string trace;
        for (int step = 0; step < 240; ++step) {
            if (write) write(step, lonePose);
            if (step == 5) ball->GetComponent<Rigidbody>()->SetVelocity({9, 0, 2.5f});
            for (int k = 0; k < 3; ++k)  // walkers pace; one stands from step 100
                if (k != 1 || step < 100)
                    walkers[k]->transform().Translate({0, 0, (step / 60 % 2 ? -0.1f : 0.1f)});
            if (step == 80) block->transform().SetPosition({0, 1, 9});
            if (step == 120) zones[1]->SetActive(false);
            if (step == 150) zones[1]->SetActive(true);
            Steps(1);
            trace += Snapshot(physics, broadphase);
        }
        for (auto* z : zones)
            calls += ProbeOf(z).sequence + "/";
        return trace;
    }
};

TEST(SettledBounds, BulletEndsBitForBitAsWithItsOwnRefresh) {
    std::string withShortcut, stock, callsWith, callsStock;
    {
        Scene scene;
        withShortcut = scene.Run(true, callsWith);
    }
    {
        Scene scene;  // the same again, every bound recomputed
        stock = scene.Run(false, callsStock);
    }
    EXPECT_NE(callsWith.find('E'), std::string::npos) << "the ball or a walker met a zone";
    EXPECT_NE(callsWith.find('X'), std::string::npos) << callsWith;
    EXPECT_EQ(callsWith, callsStock);
    EXPECT_TRUE(withShortcut == stock);
}

TEST(SettledBounds, WiderLeavesForWalkersAndZonesChangeNoPoseOrCallback) {
    std::string wide, narrow, callsWide, callsNarrow;
    {
        Scene scene;
        wide = scene.Run(true, callsWide, true, false);
    }
    {
        Scene scene;
        narrow = scene.Run(true, callsNarrow, false, false);
    }
    EXPECT_NE(callsWide.find('E'), std::string::npos) << callsWide;
    EXPECT_EQ(callsWide, callsNarrow);
    EXPECT_TRUE(wide == narrow);
}

// A pose written straight into Bullet is compared with the one the bounds
// came from by its bits and, when those differ, by value: a pose moved is
// refreshed, a zero turned negative is the same pose, and a NaN is never the
// same, so each step's bounds are those of Bullet's own refresh.
TEST(SettledBounds, PosesWrittenIntoBulletMeetTheRefreshBulletWouldDo) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(int, btTransform&)> write;
    } cases[] = {
        {"moved a little",
         [](int step, btTransform& t) {
             if (step == 30 || step == 90) t.getOrigin().setX(t.getOrigin().x() + 0.25f);
         }},
        {"a zero turned negative",
         [](int step, btTransform& t) {
             if (step != 30) return;
             t.getOrigin().setX(-0.f);
             t.getBasis()[0].setY(-0.f);
         }},
        {"NaN",
         [nan](int step, btTransform& t) {
             if (step == 30) t.getOrigin().setY(nan);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string withShortcut, stock, callsWith, callsStock;
        {
            Scene scene;
            withShortcut = scene.Run(true, callsWith, true, true, c.write);
        }
        {
            Scene scene;
            stock = scene.Run(false, callsStock, true, true, c.write);
        }
        EXPECT_EQ(callsWith, callsStock);
        EXPECT_TRUE(withShortcut == stock);
    }
}

}  // namespace
}  // namespace cd::test
