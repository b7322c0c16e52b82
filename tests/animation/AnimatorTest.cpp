// Animator: states played by name on the engine loop, float parameters, the
// clock in game time, hand-over of finished states, and the procedural rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/HumanoidPose.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/services/DevLog.h"

namespace cd::test {
namespace {

// Steps a world in 0.02 s frames and checks an Animator from two sides: which state its clock is
// in, and how far the rig's bones have turned. SetUp defines a controller that animators pick up
// by name, and Person builds a rig and wakes it. The tests then call Play or SetFloat, run frames
// and read back the state, the pose or a bone's rotation. Animator::posing, Animator::onlyInView
// and Time::timeScale are static, so a test that changes one sets it back before it ends.
class AnimatorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        DevLog::Clear();
        RegisterEngineTypes();
        RegisterAnimationTypes();
        AnimatorController c;
        c.name = "TestRig";
        c.entryState = "Stand";
        c.parameters = {{"Speed", 0.f}};
        // Three of these carry the hand-over and speed tests: Move is tied to the Speed parameter,
        // Twirl names Stand as the state after it, and Knocked names none, so it has to hold.
        c.states = {
            {"Stand", Motion::Idle, true, 1.f, "", ""},
            {"Move", Motion::Walk, true, 1.f, "", "Speed"},
            {"Knocked", Motion::Fall, false, 1.f, "", ""},
            {"Twirl", Motion::Spin, false, 0.5f, "Stand", ""},
            {"Chat", Motion::Talk, true, 1.f, "", ""},
            {"Phone", Motion::LookDown, true, 1.f, "", ""},
        };
        AnimatorController::Define(c);
    }

    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            world.Frame(dt);
    }

    // A person with the rig's bones, each with a rest placement.
    Animator* Person(const std::string& controller = "TestRig") {
        GameObject* g = world.CreateObject("Person");
        // Kept inactive while it is built, so that the Animator wakes with its controller name set
        // and the bones in place. The entry state is then current as soon as Person returns,
        // before any frame.
        g->SetActive(false);
        GameObject* rig = world.CreateObject("Rig", g);
        GameObject* hips = world.CreateObject("Hips", rig);
        hips->transform().SetLocalPosition({0, 0.95f, 0});
        GameObject* spine = world.CreateObject("Spine", hips);
        spine->transform().SetLocalPosition({0, 0.05f, 0});
        world.CreateObject("Head", spine)->transform().SetLocalPosition({0, 0.6f, 0});
        world.CreateObject("ArmL", spine)->transform().SetLocalPosition({-0.25f, 0.48f, 0});
        world.CreateObject("ArmR", spine)->transform().SetLocalPosition({0.25f, 0.48f, 0});
        world.CreateObject("LegL", hips)->transform().SetLocalPosition({-0.1f, 0, 0});
        world.CreateObject("LegR", hips)->transform().SetLocalPosition({0.1f, 0, 0});
        auto* a = g->AddComponent<Animator>();
        a->controller = controller;
        g->SetActive(true);
        return a;
    }

    // Depth-first search below t for the first object of that name. It does not test t itself, and
    // gives null when nothing matches.
    static Transform* FindDeep(Transform& t, const std::string& name) {
        for (Transform* c : t.children()) {
            if (c->gameObject()->name == name) return c;
            if (Transform* d = FindDeep(*c, name)) return d;
        }
        return nullptr;
    }
    static Transform& BoneOf(Animator* a, const char* name) {
        // The search starts at this animator's own object, so several persons with equally named
        // bones in one world don't get mixed up.
        Transform* t = FindDeep(a->transform(), name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    // Angle of a bone's local rotation away from its rest (identity), degrees.
    static float Bent(Animator* a, const char* bone) {
        // The bones are created without a rotation, so the whole local rotation is the bend. The
        // angle has no sign: a swing forwards and one backwards both count.
        return glm::degrees(glm::angle(BoneOf(a, bone).localRotation()));
    }

    World world;
};

TEST_F(AnimatorFixture, WakesInTheEntryStateAndPlaysStatesByName) {
    Animator* a = Person();
    EXPECT_EQ(a->currentState(), "Stand");
    Frames(10);
    // 10 frames of 0.02 s.
    EXPECT_NEAR(a->stateTime(), 0.2f, 1e-5f);

    EXPECT_TRUE(a->Play("Chat"));
    EXPECT_TRUE(a->IsInState("Chat"));
    EXPECT_EQ(a->stateTime(), 0.f);
    Frames(5);
    EXPECT_NEAR(a->stateTime(), 0.1f, 1e-5f);
    EXPECT_TRUE(a->Play("Chat")) << "the same state again restarts it";
    EXPECT_EQ(a->stateTime(), 0.f);
    // Counts the two successful calls, the restart included. Waking in the entry state is not
    // counted, nor is the refused call below.
    EXPECT_EQ(a->playCount, 2);

    EXPECT_FALSE(a->Play("Dance"));
    EXPECT_TRUE(DevLog::Contains("no state 'Dance' in controller 'TestRig'"));
    EXPECT_EQ(a->currentState(), "Chat");
    EXPECT_EQ(a->playCount, 2);
}

TEST_F(AnimatorFixture, EntryStateCanBeChosenPerAnimator) {
    GameObject* g = world.CreateObject("Watcher");
    g->SetActive(false);
    auto* a = g->AddComponent<Animator>();
    a->controller = "TestRig";
    // Has to be set before the object is activated, because the starting state is chosen on
    // waking. It wins over the controller's own Stand.
    a->entryState = "Phone";
    g->SetActive(true);
    EXPECT_EQ(a->currentState(), "Phone");
}

TEST_F(AnimatorFixture, UnknownControllerIsAWarningNotACrash) {
    Animator* a = Person("NoSuchRig");
    EXPECT_TRUE(DevLog::Contains("no controller 'NoSuchRig'"));
    // Stand exists in TestRig, but this animator has no controller to look it up in, so Play
    // refuses and the frames below run without a state.
    EXPECT_FALSE(a->Play("Stand"));
    Frames(3);
    EXPECT_EQ(a->currentState(), "");
}

TEST_F(AnimatorFixture, FloatParametersAndATypoWarnedOnce) {
    Animator* a = Person();
    EXPECT_EQ(a->GetFloat("Speed"), 0.f);
    a->SetFloat("Speed", 0.7f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.7f);
    EXPECT_FALSE(DevLog::Contains("has no parameter"));
    // Names are case-sensitive, so this is a second, undeclared parameter. Its value is still
    // stored and read back, and Speed keeps its 0.7.
    a->SetFloat("speed", 1.f);
    a->SetFloat("speed", 0.5f);
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.5f);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.7f);
    int warnings = 0;
    // Each matching line adds 1, so two sets of the misspelt name must leave exactly one warning.
    for (const auto& l : DevLog::Lines())
        warnings += l.text.find("has no parameter 'speed'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(a->GetFloat("Never"), 0.f);
}

TEST_F(AnimatorFixture, WalkCycleIsScaledBySpeed) {
    Animator* a = Person();
    a->Play("Move");
    // The leg passes through its rest position during the cycle, so a single reading says little;
    // the peak over many frames gives the stride. Speeds are tried in rising order, so a leg still
    // bent from a slower walk cannot raise the next peak.
    auto widestStride = [&] {
        float widest = 0;
        for (int i = 0; i < 150; ++i) {  // 3 s: more than a full cycle at any speed
            Frames(1);
            widest = std::max(widest, Bent(a, "LegL"));
        }
        return widest;
    };
    a->SetFloat("Speed", 0);
    EXPECT_LT(widestStride(), 1.f) << "Speed 0 stands";
    a->SetFloat("Speed", 0.5f);
    const float half = widestStride();
    a->SetFloat("Speed", 1);
    const float full = widestStride();
    // The stride grows in proportion to Speed: 32 degrees at 1 and 0.5 x 32 = 16 at 0.5. The
    // degree of tolerance allows for frames that miss the exact peak.
    EXPECT_NEAR(full, 32.f, 1.f);
    EXPECT_NEAR(half, 16.f, 1.f);
    a->SetFloat("Speed", 3);
    EXPECT_NEAR(widestStride(), full, 0.5f) << "clamped to 1";
}

TEST_F(AnimatorFixture, FinishedStatesHandOverOrHold) {
    Animator* a = Person();
    a->Play("Twirl");
    // 24 x 0.02 = 0.48 s, one frame short of the end at 0.5 s.
    Frames(24);
    EXPECT_EQ(a->currentState(), "Twirl");
    Frames(1);  // 0.5 s
    EXPECT_EQ(a->currentState(), "Stand");

    a->Play("Knocked");
    Frames(100);
    EXPECT_EQ(a->currentState(), "Knocked") << "no next state: holds";
    // Lying on its back: the whole-body pivot tipped by -88 degrees about x.
    const Vector3 up = BoneOf(a, "Rig").localRotation() * Vector3(0, 1, 0);
    // Tipping (0, 1, 0) by -88 degrees about x gives y = cos 88 = 0.035 and z = -sin 88 = -0.999.
    // The character faces +z, so a negative z means the head went backwards.
    EXPECT_NEAR(up.y, std::cos(88 * math::kDeg2Rad), 1e-3f);
    EXPECT_LT(up.z, -0.99f) << "fell backwards";
}

TEST_F(AnimatorFixture, ClockStandsStillAtTimeScaleZero) {
    Animator* a = Person();
    a->Play("Knocked");
    Frames(10);
    const float t = a->stateTime();
    const Quaternion pose = BoneOf(a, "Rig").localRotation();
    Time::timeScale = 0;
    // A full second of frames at scale 0. Both comparisons below are exact, since even a tiny step
    // of the clock would be wrong here.
    Frames(50);
    EXPECT_EQ(a->stateTime(), t);
    EXPECT_EQ(BoneOf(a, "Rig").localRotation(), pose);
    Time::timeScale = 1;
    a->speed = 2;
    Frames(5);
    // 5 frames x 0.02 s x speed 2 = 0.2 s.
    EXPECT_NEAR(a->stateTime(), t + 0.2f, 1e-5f) << "speed 2 runs the clock double";
}

TEST_F(AnimatorFixture, ChangingStateBlendsFromThePoseOnScreen) {
    Animator* a = Person();
    // Angle of the rotation that leads from p to q, in degrees.
    auto between = [](const Quaternion& p, const Quaternion& q) {
        return glm::degrees(glm::angle(glm::inverse(p) * q));
    };
    a->Play("Chat");
    Frames(20);
    const Quaternion before = BoneOf(a, "ArmR").localRotation();
    // 0.2 s is ten frames: the single frame below falls early in the blend, and the 20 after it
    // run well past its end.
    a->transitionTime = 0.2f;
    a->Play("Phone");
    Frames(1);
    const Quaternion during = BoneOf(a, "ArmR").localRotation();
    Frames(20);
    const Quaternion after = BoneOf(a, "ArmR").localRotation();
    // The two poses must lie clearly apart first, or the checks on the blended one would prove
    // nothing.
    EXPECT_GT(between(before, after), 20.f);
    EXPECT_GT(between(during, after), 10.f) << "not snapped to the new pose";
    EXPECT_LT(between(before, during), between(before, after));
}

TEST_F(AnimatorFixture, EveryMotionLooksDifferent) {
    const Motion motions[] = {Motion::Idle, Motion::Walk, Motion::LookDown,
                              Motion::Talk, Motion::Fall, Motion::Spin};
    auto pose = [](Motion m) { return HumanoidPose::Evaluate(m, 1.2f, 2.f, 0.3f, 1.f); };
    for (size_t i = 0; i < std::size(motions); ++i)
        for (size_t j = i + 1; j < std::size(motions); ++j) {
            const HumanoidPose a = pose(motions[i]), b = pose(motions[j]);
            float most = 0;
            // One clearly different bone is enough, so the largest difference over the bones is
            // what counts.
            for (int k = 0; k < kBoneCount; ++k)
                most = std::max(most, glm::length(a.bones[k].euler - b.bones[k].euler));
            EXPECT_GT(most, 15.f) << "motions " << i << " and " << j;
        }
}

TEST_F(AnimatorFixture, ARigWithMissingBonesStillPlays) {
    GameObject* g = world.CreateObject("Stick");
    g->SetActive(false);
    // The head hangs directly under the root, with no pivot, hips or spine between.
    world.CreateObject("Head", g);
    auto* a = g->AddComponent<Animator>();
    a->controller = "TestRig";
    g->SetActive(true);
    a->Play("Phone");
    Frames(20);
    EXPECT_NEAR(Bent(a, "Head"), 38.f, 0.5f) << "the bone that is there is posed";
}

TEST_F(AnimatorFixture, WithoutPosingTheRigRestsAndThePoseReadsTheSame) {
    // The same run twice: a walk, a blend into a chat started twice in one
    // frame, a spin handing over to standing (blending again); once posed
    // every frame, once not posed and the pose read only now and then.
    auto run = [&](bool posing, std::vector<HumanoidPose>& seen) {
        // Static, so it holds for both animators; the lambda puts it back to true before it
        // returns.
        Animator::posing = posing;
        Animator* a = Person();
        a->SetFloat("Speed", 0.7f);
        a->Play("Move");
        for (int f = 0; f < 90; ++f) {
            // Phone replaces Chat before Chat has had a frame, so the blend starts from a state
            // that was never shown.
            if (f == 20) {
                a->Play("Chat");
                a->Play("Phone");
            }
            if (f == 40) a->Play("Twirl");
            if (f == 41) a->SetFloat("Speed", 0.2f);
            // Cuts in 15 frames, or 0.3 s, into Twirl.
            if (f == 55) a->Play("Move");
            Frames(1);
            if (posing || f % 7 == 0) seen.push_back(a->pose());
        }
        Animator::posing = true;
        return a;
    };
    std::vector<HumanoidPose> posed, lazy;
    Animator* first = run(true, posed);
    // Stops the first animator, so its bones keep their last pose for the final check while the
    // second run steps the same world.
    first->gameObject()->SetActive(false);
    Time::Reset();
    Animator* second = run(false, lazy);
    // Frames 0, 7, 14 and so on to 84 make 13 readings. The posed run stores every frame, so
    // lazy[i] belongs to posed[i * 7].
    ASSERT_EQ(lazy.size(), 13u);
    for (size_t i = 0; i < lazy.size(); ++i)
        for (int k = 0; k < kBoneCount; ++k) {
            // Exact equality: reading the pose now and then must give the same numbers as working
            // it out every frame.
            EXPECT_EQ(lazy[i].bones[k].euler, posed[i * 7].bones[k].euler) << i << " bone " << k;
            EXPECT_EQ(lazy[i].bones[k].position, posed[i * 7].bones[k].position) << i;
        }
    EXPECT_EQ(second->currentState(), first->currentState());
    // The quaternion takes w first, so this is the identity, the rotation the bone was created
    // with.
    EXPECT_EQ(BoneOf(second, "ArmR").localRotation(), Quaternion(1, 0, 0, 0)) << "left at rest";
    EXPECT_NE(BoneOf(first, "ArmR").localRotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(AnimatorFixture, InTheWindowOnlyRigsInACamerasViewArePosed) {
    Animator::onlyInView = true;
    GameObject* eye = world.CreateObject("Eye");
    eye->AddComponent<Camera>();  // at the origin, looking along +z
    Animator* ahead = Person();
    ahead->transform().SetPosition({0, 0, 10});
    Animator* behind = Person();
    behind->transform().SetPosition({0, 0, -10});
    ahead->Play("Chat");
    behind->Play("Chat");
    Frames(20);
    EXPECT_GT(Bent(ahead, "ArmR"), 5.f) << "seen: posed";
    EXPECT_EQ(BoneOf(behind, "ArmR").localRotation(), Quaternion(1, 0, 0, 0)) << "unseen: at rest";
    // Leaving the bones alone must not stop the state: the pose is still worked out when asked
    // for.
    EXPECT_GT(glm::length(behind->pose()[Bone::ArmR].euler), 5.f) << "its pose still reads";
    // The camera now looks along -z, towards the second person, and one frame must be enough to
    // pose it.
    eye->transform().SetRotation(math::Euler({0, 180, 0}));  // turns round
    Frames(1);
    EXPECT_GT(Bent(behind, "ArmR"), 5.f) << "posed once in view";
    Animator::onlyInView = false;
}

}  // namespace
}  // namespace cd::test
