// The on-foot camera as the gameplay scene lays it out: the look pivot sits on
// the walker and turns, the camera hangs behind it and pulls in before walls.
// Over a scripted walk with look turns, sideways walking and a wall behind,
// the walker stays in the middle of the picture and in plain sight.
#include "ActorsFixture.h"
#include "actors/CameraPullIn.h"

namespace cd::test {
namespace {

class FootCamera : public ActorsFixture {
  protected:
    // Root pitched 12 degrees; the pivot follows the walker's chest and the
    // camera hangs 6 m behind it.
    void Rig(GameObject* walker) {
        GameObject* root = Object("TPCCamera");
        root->transform().SetRotation(math::Euler({12, 0, 0}));
        pivot = Object("Pivot", {0, 0, 0}, root);
        pivot->SetActive(false);
        pivot->AddComponent<InputControl>();
        look = pivot->AddComponent<SmoothMouseLook>();
        auto* follow = pivot->AddComponent<smoothFollowPosition>();
        follow->target = walker;
        follow->distance = 0;
        follow->height = 1.4f;
        follow->heightDamping = 4;
        pullIn = pivot->AddComponent<CameraPullIn>();
        eye = world.CreateObject("Eye", pivot);
        eye->transform().SetLocalPosition({0, 0, -6});
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>();
        pivot->SetActive(true);
    }
    GameObject* Wall(const Vector3& at, const Vector3& size) {
        GameObject* w = Object("Wall", at);
        w->SetActive(false);
        w->AddComponent<BoxCollider>()->size = size;
        w->SetActive(true);
        return w;
    }
    void Hold(float vertical, float horizontal, float lookX) {
        Input::SetOverride(axis::kVertical, vertical);
        Input::SetOverride(axis::kHorizontal, horizontal);
        Input::SetOverride(axis::kLookX, lookX);
    }

    GameObject* pivot = nullptr;
    GameObject* eye = nullptr;
    SmoothMouseLook* look = nullptr;
    CameraPullIn* pullIn = nullptr;
};

TEST_F(FootCamera, WalkerStaysInTheMiddleOfThePictureThroughTurnsAndAWall) {
    Ground();
    Wall({0, 2, -9}, {30, 4, 1});  // behind the start: walking backward backs into it
    Wall({9, 2, 0}, {1, 4, 30});   // to the right
    Character_Controller* cc = Walker({0, 0, 0});
    Rig(cc->gameObject());

    struct Step {
        const char* what;
        float vertical, horizontal, lookX;
        int frames;  // of 1/60 s
    };
    const Step script[] = {
        {"backward into the wall", -1, 0, 0, 150},
        {"look round against the wall", 0, 0, 1, 45},
        {"forward", 1, 0, 0, 60},
        {"look right one second", 0, 0, 1, 60},
        {"forward along the new heading", 1, 0, 0, 60},
        {"sideways two seconds", 0, 1, 0, 120},
        {"look left while walking", 1, 0, -1, 60},
        {"sideways the other way", 0, -1, 0, 120},
        {"stand", 0, 0, 0, 60},
    };
    Frames(30, 1.f / 60.f);  // the pivot starts at the origin and rises to the walker's chest
    const Transform& walker = cc->transform();
    float nearest = 1e9f;
    for (const Step& s : script) {
        SCOPED_TRACE(s.what);
        Hold(s.vertical, s.horizontal, s.lookX);
        const Vector3 startPos = walker.position();
        for (int f = 0; f < s.frames; ++f) {
            world.Frame(1.f / 60.f);
            Camera* cam = Camera::main();
            ASSERT_EQ(cam, eye->GetComponent<Camera>());
            // The walker at shoulder height, where the camera aims.
            const Vector3 chest = walker.position() + Vector3(0, 1.4f, 0);
            const RenderCamera view = cam->View(16.f / 9.f);
            const glm::vec4 clip = view.projection * view.view * glm::vec4(chest, 1);
            ASSERT_GT(clip.w, 0.f) << "frame " << f << ": the walker is behind the camera";
            const float x = clip.x / clip.w, y = clip.y / clip.w;
            ASSERT_LE(std::fabs(x), 0.5f) << "frame " << f << " x " << x;
            ASSERT_LE(std::fabs(y), 0.5f) << "frame " << f << " y " << y;
            // Nothing solid stands between the camera and the walker.
            const Vector3 from = cam->transform().position();
            const Vector3 to = chest - from;
            auto hit =
                Physics::Raycast(from, to, glm::length(to), Physics::kDefaultRaycastLayers, false);
            ASSERT_TRUE(!hit || hit->gameObject == cc->gameObject())
                << "frame " << f << ": " << hit->gameObject->name << " hides the walker";
            // And the camera is not past a wall: nothing lies between it and the pivot.
            const Vector3 back = from - pivot->transform().position();
            auto behind = Physics::Raycast(pivot->transform().position(), back, glm::length(back),
                                           Physics::kDefaultRaycastLayers, false);
            ASSERT_TRUE(!behind || behind->gameObject == cc->gameObject())
                << "frame " << f << ": the camera is inside or behind " << behind->gameObject->name;
            nearest = std::min(nearest, glm::length(from - pivot->transform().position()));
        }
        // Walking forward goes the way the camera looks.
        if (s.vertical > 0 && s.horizontal == 0 && s.lookX == 0) {
            const Vector3 d = walker.position() - startPos;
            const float heading = std::atan2(d.x, d.z) * math::kRad2Deg;
            EXPECT_LT(AngleDiff(heading, Yaw(pivot->transform().rotation())), 10.f);
        }
    }
    EXPECT_LT(nearest, 5.f) << "the wall never pulled the camera in";
    EXPECT_GT(AngleDiff(Yaw(pivot->transform().rotation()), 0.f), 20.f) << "the look never turned";
}

TEST_F(FootCamera, PullInKeepsTheCameraInFrontOfTheWallAndReturnsAfter) {
    Ground();
    GameObject* wall = Wall({0, 2, -3}, {30, 4, 1});  // its face at z -2.5
    Character_Controller* cc = Walker({0, 0, 0});
    Rig(cc->gameObject());
    Frames(30, 1.f / 60.f);
    const float z = eye->transform().position().z;
    EXPECT_GT(z, -2.5f + 0.2f) << "the camera is in the wall";
    EXPECT_LT(z, -2.5f + 0.5f) << "the camera pulled in further than the wall asks";
    wall->SetActive(false);
    Frames(2, 1.f / 60.f);
    EXPECT_NEAR(glm::length(eye->transform().localPosition() - Vector3(0, 0, -6)), 0.f, 1e-4f);
}

}  // namespace
}  // namespace cd::test
