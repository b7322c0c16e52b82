// SightLine: a ray cast again and again answers exactly as Physics::Raycast
// would, every frame, while things cross it, appear, vanish, move, change
// layer or shape, and asks Bullet only when something on it changed.
#include "PhysicsFixture.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/SightLine.h"

namespace cd::test {
namespace {

class SightLines : public PhysicsFixture {
  protected:
    // The line's answer and Raycast's for the same ray, side by side.
    void ExpectSameAsRaycast(SightLine& line, const Vector3& origin, const Vector3& dir,
                             float length, int mask, const char* when) {
        RaycastHit a, b;
        const bool ha = line.Cast(origin, dir, a, length, mask, true);
        const bool hb = Physics::Raycast(origin, dir, b, length, mask, true);
        ASSERT_EQ(ha, hb) << when;
        if (!ha) return;
        EXPECT_EQ(a.collider, b.collider) << when;
        EXPECT_EQ(a.rigidbody, b.rigidbody) << when;
        EXPECT_EQ(a.distance, b.distance) << when;
        EXPECT_EQ(a.point, b.point) << when;
        EXPECT_EQ(a.normal, b.normal) << when;
    }
};

TEST_F(SightLines, AnswerAsRaycastWhileThingsOnTheLineChange) {
    Ground();
    const Vector3 eye{0, 1.5f, 0}, ahead{0, 0, 1};
    GameObject* zone = Zone("Zone", {0, 1.5f, 6}, {2, 2, 1});    // seen through: a trigger
    GameObject* wall = Box("Wall", {0, 1.5f, 8}, {4, 3, 0.5f});  // the end of the view
    GameObject* ball = Ball("Ball", {-6, 1.5f, 3}, 0.4f);        // rolls across the line
    ball->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    GameObject* post = Box("Post", {0, 1.5f, 2}, {0.3f, 3, 0.3f});
    post->SetActive(false);
    GameObject* screen = Box("Screen", {0, 1.5f, 7}, {4, 3, 0.2f});  // stands in for the zone
    screen->SetActive(false);
    SightLine line;
    for (int f = 0; f < 200; ++f) {
        if (f == 60) post->SetActive(true);                                 // appears on the line
        if (f == 80) post->transform().SetPosition({0.05f, 1.5f, 2.5f});    // moves on it
        if (f == 100) post->layer = 5;                                      // a layer the ray skips
        if (f == 120) post->SetActive(false);                               // gone again
        if (f == 140) zone->GetComponent<BoxCollider>()->size = {2, 2, 3};  // grows
        if (f == 160) wall->SetActive(false);                               // the view opens
        if (f == 180) {  // as many things on the line as before, one of them another
            zone->SetActive(false);
            screen->SetActive(true);
        }
        const std::string when = "frame " + std::to_string(f);
        ExpectSameAsRaycast(line, eye, ahead, 10, ~(1 << 5), when.c_str());
        Steps(1);
    }
    EXPECT_LT(line.asked(), line.casts() / 2) << "a still line is not cast again";
    EXPECT_GT(line.asked(), 8) << "each change on the line casts again";
}

// Nothing static changes here, so only the leaves that moved, came or went
// tell the line to look again: a ball rolling across it, a zone put onto
// it, and more changes between two casts than the broadphase keeps (the
// line then walks the broadphase again).
TEST_F(SightLines, LeavesThatMoveCameOrWentAreLookedAt) {
    Ground();
    Box("Wall", {0, 1.5f, 8}, {4, 3, 0.5f});
    GameObject* ball = Ball("Ball", {-3, 1.5f, 4}, 0.4f);
    ball->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    GameObject* zone = Zone("Zone", {6, 1.5f, 3}, {1, 3, 1});
    SightLine line;
    const Vector3 eye{0, 1.5f, 0}, ahead{0, 0, 1};
    int ballSeen = 0;
    for (int f = 0; f < 120; ++f) {
        if (f == 90) zone->transform().SetPosition({0, 1.5f, 3});
        const std::string when = "frame " + std::to_string(f);
        ExpectSameAsRaycast(line, eye, ahead, 10, -1, when.c_str());
        RaycastHit h;
        if (line.Cast(eye, ahead, h, 10, -1, true) && h.gameObject == ball) ++ballSeen;
        Steps(1);
    }
    EXPECT_GT(ballSeen, 5) << "the ball crossed the line";
    RaycastHit h;
    ASSERT_TRUE(line.Cast(eye, ahead, h, 10, -1, true));
    EXPECT_EQ(h.gameObject, zone);

    // The zone it sees goes, and nothing else changes on the line.
    zone->SetActive(false);
    ExpectSameAsRaycast(line, eye, ahead, 10, -1, "the zone gone");
    ASSERT_TRUE(line.Cast(eye, ahead, h, 10, -1, true));
    EXPECT_EQ(h.gameObject->name, "Wall");

    Zone("Post", {0, 1.5f, 2}, {0.3f, 3, 0.3f});  // its change is the first of many
    std::vector<GameObject*> far;
    for (int i = 0; i < static_cast<int>(LeafBroadphase::kChanges); ++i)
        far.push_back(
            Zone("Far" + std::to_string(i), {50.0f + static_cast<float>(i), 1, 50}, {1, 1, 1}));
    for (GameObject* g : far)
        g->SetActive(false);
    ExpectSameAsRaycast(line, eye, ahead, 10, -1, "after many changes");
    ASSERT_TRUE(line.Cast(eye, ahead, h, 10, -1, true));
    EXPECT_EQ(h.gameObject->name, "Post");
}

TEST_F(SightLines, ANewRayOrAnotherMaskIsCastAgain) {
    Ground();
    Box("Wall", {0, 1.5f, 5}, {4, 3, 0.5f})->layer = 3;
    Box("Far", {0, 1.5f, 9}, {4, 3, 0.5f});
    SightLine line;
    RaycastHit h;
    ASSERT_TRUE(line.Cast({0, 1.5f, 0}, {0, 0, 1}, h, 20, -1, true));
    EXPECT_EQ(h.gameObject->name, "Wall");
    ASSERT_TRUE(line.Cast({0, 1.5f, 0}, {0, 0, 1}, h, 20, ~(1 << 3), true));
    EXPECT_EQ(h.gameObject->name, "Far");
    EXPECT_FALSE(line.Cast({0, 1.5f, 0}, {0, 0, 1}, h, 4, -1, true)) << "shorter than the wall";
    ASSERT_TRUE(line.Cast({0, 1.5f, 0.1f}, {0, 0, 1}, h, 20, -1, true));
    EXPECT_EQ(h.gameObject->name, "Wall");
    EXPECT_EQ(line.asked(), 4);
}

}  // namespace
}  // namespace cd::test
