// Timed routines: game-time and real-time waits, the time scale, the end of
// routines with their object, shared fields, and the resume order.
#include <gtest/gtest.h>

#include "Probe.h"

namespace cd::test {
namespace {

class Ticker : public Component {
  public:
    int ticks = 0;  // shared by every running instance
    long long resumedAt = -1;
    bool finished = false;
    std::vector<int> order;

    Routine WaitOnce(float s) {
        co_await WaitForSeconds(s);
        resumedAt = Time::frameCount;
        finished = true;
    }
    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime(s);
        resumedAt = Time::frameCount;
    }
    Routine CountForever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine Tag(int id, float s) {
        co_await WaitForSeconds(s);
        order.push_back(id);
    }
    // Three ticks one second apart; boards when the shared counter reaches 3.
    // Each instance zeroes the shared counter when it starts.
    int shared = 0;
    int boarded = 0;
    Routine ThreeTicks() {
        shared = 0;
        for (int i = 0; i < 3; ++i) {
            co_await WaitForSeconds(1.f);
            ++shared;
        }
        if (shared >= 3) {
            ++boarded;
            shared = 0;
        }
    }
};

class Routines : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Probe::Register();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02f);
    }
    World world;
    GameObject* g = world.CreateObject("T");
    Ticker* t = g->AddComponent<Ticker>();
};

TEST_F(Routines, GameTimeWaitResumesOnTheFirstFramePastItAndStopsAtScaleZero) {
    Frames(1);
    t->StartCoroutine(t->WaitOnce(1.f));  // started at frame 1, time 0.02
    Frames(49);
    EXPECT_FALSE(t->finished);
    Time::timeScale = 0;
    Frames(200);  // paused: game time stands still
    EXPECT_FALSE(t->finished);
    Time::timeScale = 1;
    Frames(1);
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(t->resumedAt, 251);
}

TEST_F(Routines, RealTimeWaitRunsWhilePaused) {
    Time::timeScale = 0;
    t->StartCoroutine(t->WaitReal(0.5f));
    Frames(24);
    EXPECT_EQ(t->resumedAt, -1);
    Frames(1);
    EXPECT_EQ(t->resumedAt, 25);
}

TEST_F(Routines, RunsSynchronouslyToTheFirstWaitAndOncePerFrame) {
    t->StartCoroutine(t->CountForever());
    EXPECT_EQ(t->ticks, 1);
    Frames(1);  // started this frame? no: started before the frame
    EXPECT_EQ(t->ticks, 2);
    Frames(3);
    EXPECT_EQ(t->ticks, 5);
}

TEST_F(Routines, DeactivatingOrDestroyingTheObjectEndsItsRoutines) {
    GameObject* child = world.CreateObject("Child", g);
    auto* ct = child->AddComponent<Ticker>();
    ct->StartCoroutine(ct->CountForever());
    t->StartCoroutine(t->WaitOnce(0.1f));
    EXPECT_EQ(world.routines().Count(), 2u);
    g->SetActive(false);  // the parent's deactivation reaches the child
    EXPECT_EQ(world.routines().Count(), 0u);
    g->SetActive(true);
    Frames(20);
    EXPECT_EQ(ct->ticks, 1);
    EXPECT_FALSE(t->finished);

    // Starting on an inactive object is refused with an error line.
    g->SetActive(false);
    DevLog::Clear();
    EXPECT_EQ(t->StartCoroutine(t->CountForever()), 0u);
    EXPECT_TRUE(DevLog::Contains("inactive"));
    g->SetActive(true);

    ct->StartCoroutine(ct->CountForever());
    Destroy(child);
    Frames(1);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(Routines, InstancesShareTheComponentsFieldsAndResumeNewestFirst) {
    t->StartCoroutine(t->Tag(1, 0.1f));
    t->StartCoroutine(t->Tag(2, 0.1f));
    t->StartCoroutine(t->Tag(3, 0.1f));
    Frames(5);
    EXPECT_EQ(t->order, (std::vector<int>{3, 2, 1}));
}

TEST_F(Routines, ThreeTickCountCompletesWhenAnInstanceStartsEveryStep) {
    // An instance per physics step, as a trigger stay starts them: the third
    // tick of the oldest instance sees the ticks of the two younger ones
    // first, so a continuous stay of about three seconds completes.
    struct Stayer : Component {
        Ticker* t = nullptr;
        bool inside = true;
        void FixedUpdate() override {
            if (inside) t->StartCoroutine(t->ThreeTicks());
        }
    };
    auto* s = g->AddComponent<Stayer>();
    s->t = t;
    int frame = 0;
    while (t->boarded == 0 && frame < 400) {
        world.Frame(0.02f);
        ++frame;
    }
    EXPECT_EQ(t->boarded, 1);
    EXPECT_NEAR(frame * 0.02, 3.0, 0.05);
}

TEST_F(Routines, StopCoroutineEndsOnlyThatRoutine) {
    const RoutineId a = t->StartCoroutine(t->CountForever());
    t->StartCoroutine(t->WaitOnce(0.04f));
    t->StopCoroutine(a);
    Frames(3);
    EXPECT_EQ(t->ticks, 1);
    EXPECT_TRUE(t->finished);
}

TEST(Tweens, MoveFromCurrentPositionAndReplaceTheRunningTween) {
    Time::Reset();
    World world;
    GameObject* g = world.CreateObject("Page");
    world.tweens().MoveLocal(g, {10, 0, 0}, 0.5f);
    for (int i = 0; i < 10; ++i)
        world.Frame(0.025f);  // half way
    EXPECT_NEAR(g->transform().localPosition().x, 5, 1e-3);
    world.tweens().MoveLocal(g, {0, 4, 0}, 0.5f);  // replaces, starts from (5,0,0)
    for (int i = 0; i < 10; ++i)
        world.Frame(0.025f);
    EXPECT_NEAR(g->transform().localPosition().x, 2.5, 1e-3);
    EXPECT_NEAR(g->transform().localPosition().y, 2, 1e-3);
    for (int i = 0; i < 20; ++i)
        world.Frame(0.025f);
    EXPECT_NEAR(g->transform().localPosition().y, 4, 1e-5);
    EXPECT_EQ(world.tweens().Count(), 0u);
    // Tweens run on real time: a paused game still slides its panels.
    Time::timeScale = 0;
    world.tweens().MoveLocal(g, {0, 0, 0}, 0.1f);
    for (int i = 0; i < 5; ++i)
        world.Frame(0.025f);
    EXPECT_NEAR(g->transform().localPosition().y, 0, 1e-5);
}

}  // namespace
}  // namespace cd::test
