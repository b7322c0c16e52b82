// Transform: world values kept between reads follow every change of the
// object or of any parent above it, and read exactly as worked out afresh.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace cd::test
