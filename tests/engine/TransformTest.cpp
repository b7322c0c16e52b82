// Transform: world values kept between reads follow every change of the
// object or of any parent above it, and read exactly as worked out afresh;
// a version moves exactly when the object or one above it changed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/World.h"

namespace cd::test {
namespace {

// The world matrix and rotation worked out from the local values alone.
Matrix4 Fresh(const Transform& t) {
    Matrix4 m = t.localMatrix();
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}
Quaternion FreshRotation(const Transform& t) {
    Quaternion q = t.localRotation();
    for (const Transform* p = t.parent(); p; p = p->parent())
        q = p->localRotation() * q;
    return q;
}

TEST(TransformWorld, KeptValuesFollowEveryChangeAboveAndReadAsFresh) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B", a);
    GameObject* c = world.CreateObject("C", b);
    GameObject* other = world.CreateObject("Other");
    other->transform().SetPositionAndRotation({5, 1, -2}, math::Euler({0, 40, 0}));
    c->transform().SetLocalPosition({0.3f, 1.7f, -0.2f});
    Transform& t = c->transform();
    const std::function<void()> changes[] = {
        [&] {
            a->transform().SetLocalPosition({1.5f, 0, 3});
        },
        [&] {
            a->transform().SetLocalRotation(math::Euler({10, 70, 5}));
        },
        [&] {
            b->transform().SetLocalScale({2, 0.5f, 1.25f});
        },
        [&] {
            b->transform().SetPositionAndRotation({-4, 2, 9}, math::Euler({0, -30, 15}));
        },
        [&] { b->transform().SetParent(&other->transform()); },
        [&] { b->transform().SetParent(&a->transform(), false); },
        [&] {
            t.SetPosition({7, 7, 7});
        },
        [&] { a->transform().SetParent(&other->transform()); },
        // Its own place changes, its rotation kept or not.
        [&] {
            t.SetLocalPosition({1, 2, 3});
        },
        [&] {
            t.SetPositionAndRotation({2, 0, 1}, t.rotation());
        },
        [&] {
            t.SetPositionAndRotation({2, 0, 1.5f}, math::Euler({0, 25, 0}));
        },
        [&] {
            a->transform().SetLocalRotation(math::Euler({0, -15, 0}));
            t.SetLocalPosition({0, 1, 0});
        },
        [&] {
            b->transform().SetLocalRotation(math::Euler({5, 0, 0}));
            t.SetPositionAndRotation({1, 1, 1}, t.rotation());
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        for (int read = 0; read < 2; ++read) {  // the second read comes from what was kept
            EXPECT_EQ(t.localToWorldMatrix(), Fresh(t)) << "change " << i;
            EXPECT_EQ(t.rotation(), FreshRotation(t)) << "change " << i;
            EXPECT_EQ(t.position(), Vector3(Fresh(*t.parent()) * Vector4(t.localPosition(), 1)))
                << "change " << i;
            const Vector3 p{0.5f, -2, 4};
            EXPECT_EQ(t.InverseTransformPoint(p), Vector3(glm::inverse(Fresh(t)) * Vector4(p, 1)))
                << "change " << i;
        }
    }
}

// Versions of descendants are bumped when read, so which objects are read
// between changes matters: a run of changes, re-parentings and reads of
// varying sets of objects, each read checked against a model of what
// changed since that object was last read.
TEST(TransformVersion, MovesExactlyWhenTheObjectOrOneAboveChangedSinceLastRead) {
    World world;
    constexpr int kCount = 7;
    std::array<GameObject*, kCount> g{};
    // Two chains: 0 > 1 > 2 > 3, with 4 under 1, and 5 > 6.
    const int parentOf[kCount] = {-1, 0, 1, 2, 1, -1, 5};
    for (int i = 0; i < kCount; ++i)
        g[i] =
            world.CreateObject("T" + std::to_string(i), parentOf[i] < 0 ? nullptr : g[parentOf[i]]);
    std::array<unsigned, kCount> seen{};
    std::array<bool, kCount> changed{};
    for (int i = 0; i < kCount; ++i)
        seen[i] = g[i]->transform().version();
    const auto markBelow = [&](int top) {
        for (int i = 0; i < kCount; ++i)
            if (g[i]->transform().IsChildOf(&g[top]->transform())) changed[i] = true;
    };
    std::uint32_t rng = 12345;
    const auto next = [&](std::uint32_t n) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % n;
    };
    for (int round = 0; round < 400; ++round) {
        const int who = static_cast<int>(next(kCount));
        Transform& t = g[who]->transform();
        const unsigned long long before = Transform::changes();
        switch (next(4)) {
            case 0:
                t.SetLocalPosition({float(round), 1, 0});
                break;
            case 1:
                t.SetLocalRotation(math::Euler({0, float(round), 0}));
                break;
            case 2:
                t.SetPositionAndRotation({0, float(round), 2}, math::Euler({float(round), 0, 0}));
                break;
            default: {
                // To the root or under another object (never one below).
                const int to = static_cast<int>(next(kCount + 1)) - 1;
                Transform* parent = to < 0 ? nullptr : &g[to]->transform();
                if (parent == t.parent() || (parent && parent->IsChildOf(&t))) continue;
                t.SetParent(parent, next(2) == 0);
                break;
            }
        }
        EXPECT_GT(Transform::changes(), before) << "round " << round;
        markBelow(who);
        // Read a varying set: some objects stay unread for many rounds.
        const std::uint32_t reads = next(1u << kCount);
        for (int i = 0; i < kCount; ++i) {
            if (!(reads & (1u << i))) continue;
            const unsigned v = g[i]->transform().version();
            EXPECT_EQ(v != seen[i], changed[i]) << "round " << round << " object " << i;
            EXPECT_EQ(g[i]->transform().version(), v) << "a second read moved it";
            seen[i] = v;
            changed[i] = false;
        }
    }
}

}  // namespace
}  // namespace cd::test
