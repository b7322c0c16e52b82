// Order of callbacks within a frame and on activation changes, deferred
// destruction, and Ref becoming null once the target is freed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "Probe.h"

namespace cd::test {
namespace {

using Strings = std::vector<std::string>;

// Calls() is one log shared by every test and Time is static, so both are put back before each
// test; the world is a member and starts empty for each one.
class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        // FixedStepsFollowScaledTime leaves timeScale at 0.5, which would halve the time of
        // whichever test ran next.
        Time::Reset();
        Probe::Register();
        Calls().clear();
    }
    World world;
};

TEST_F(Lifecycle, FrameRunsStartFixedUpdateLateGuiInOrder) {
    GameObject* g = world.CreateObject("A");
    auto* p = g->AddComponent<Probe>();
    p->label = "a";
    // On an active object AddComponent runs Awake and OnEnable before it returns, so both are
    // logged under the probe's default label "p". Start is missing because it waits for the next
    // frame.
    EXPECT_EQ(Calls(), (Strings{"p:Awake", "p:OnEnable"}));  // label set after Add
    Calls().clear();
    world.Frame(0.02f);
    EXPECT_EQ(Calls(),
              (Strings{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnGUI"}));
    Calls().clear();
    world.Frame(0.02f);
    // The second frame has everything but Start, which runs once per component.
    EXPECT_EQ(Calls(), (Strings{"a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnGUI"}));
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    GameObject* g = world.CreateObject("A");
    g->AddComponent<Probe>();
    // One probe logs one FixedUpdate per step, so the number of entries left by the filter is the
    // number of steps that frame took.
    auto fixedSteps = [&](float dt) {
        Calls().clear();
        world.Frame(dt);
        return Only({"FixedUpdate"}).size();
    };
    EXPECT_EQ(fixedSteps(0.02f), 1u);
    // With a step of 0.02 s, half a step runs nothing, but the 0.01 s is carried over and the next
    // 0.01 s completes it. A frame of 0.06 s then catches up with three steps.
    EXPECT_EQ(fixedSteps(0.01f), 0u);
    EXPECT_EQ(fixedSteps(0.01f), 1u);  // accumulates to one step
    EXPECT_EQ(fixedSteps(0.06f), 3u);
    Time::timeScale = 0;
    EXPECT_EQ(fixedSteps(0.1f), 0u);
    EXPECT_EQ(Time::deltaTime, 0.f);
    Time::timeScale = 0.5f;
    // 0.04 s at half speed is 0.02 s of game time, one step. The 0.1 s that passed at scale 0 must
    // not have been stored, or five more steps would run here.
    EXPECT_EQ(fixedSteps(0.04f), 1u);
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndChildrenFollowParent) {
    GameObject* parent = world.CreateObject("P");
    parent->AddComponent<Probe>()->label = "p";
    GameObject* child = world.CreateObject("C", parent);
    Calls().clear();
    // The parent goes off before the child gets its probe, so the probe is added to an object that
    // is active itself but not in the hierarchy.
    parent->SetActive(false);
    auto* cp = child->AddComponent<Probe>();  // parent inactive: no Awake yet
    cp->label = "c";
    EXPECT_EQ(Calls(), (Strings{"p:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    Calls().clear();
    parent->SetActive(true);
    // The parent's callbacks come before the child's. The parent woke earlier and only gets
    // OnEnable, while the child has its delayed Awake now.
    EXPECT_EQ(Calls(), (Strings{"p:OnEnable", "c:Awake", "c:OnEnable"}));

    Calls().clear();
    parent->SetActive(false);
    EXPECT_EQ(Calls(), (Strings{"p:OnDisable", "c:OnDisable"}));

    // Disabling a component only stops its callbacks; Start waits for enable.
    parent->SetActive(true);
    // No frame has run yet, so neither probe has started. Disabling c here holds back its Start as
    // well as its Update.
    cp->SetEnabled(false);
    Calls().clear();
    world.Frame(0.02f);
    EXPECT_EQ(Only({"Start", "Update"}), (Strings{"p:Start", "p:Update"}));
    cp->SetEnabled(true);
    Calls().clear();
    world.Frame(0.02f);
    // c's late Start still comes before any Update of that frame, including that of p, which
    // started a frame earlier.
    EXPECT_EQ(Only({"Start", "Update"}), (Strings{"c:Start", "p:Update", "c:Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsGoNull) {
    GameObject* g = world.CreateObject("Doomed");
    GameObject* child = world.CreateObject("Kid", g);
    auto* p = child->AddComponent<Probe>();
    p->label = "k";
    // One Ref is to a component on the child and one to the destroyed root, so the test covers the
    // whole tree going. The raw pointers dangle after the next frame.
    Ref<Probe> ref(p);
    Ref<GameObject> gref(g);
    world.Frame(0.02f);
    Calls().clear();
    Destroy(g);
    EXPECT_TRUE(ref);  // still there until the frame ends
    world.Frame(0.02f);
    // A marked object still gets a full frame of callbacks; OnDisable and OnDestroy follow after
    // OnGUI.
    EXPECT_EQ(Calls(), (Strings{"k:FixedUpdate", "k:Update", "k:LateUpdate", "k:OnGUI",
                                "k:OnDisable", "k:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(gref);
    EXPECT_EQ(world.Find("Doomed"), nullptr);
}

TEST_F(Lifecycle, CallbackMayDestroyAndActivateWhileListsAreWalked) {
    // A component that, on its first Update, destroys a sibling object and
    // activates a new one: neither change may break the walk.
    struct Chaos : Component {
        GameObject* victim = nullptr;
        GameObject* sleeper = nullptr;
        void Update() override {
            if (victim) {
                Destroy(victim);
                // Destroy alone would let b have its Update this frame, so switching it off is
                // what takes it out of the walk at once.
                victim->SetActive(false);
                // Clearing the pointer makes this happen once only; b is freed at the end of the
                // frame and must not be touched in the next.
                victim = nullptr;
                sleeper->SetActive(true);
            }
        }
    };
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    GameObject* c = world.CreateObject("C");
    // Chaos is enabled before b's probe, so its Update comes first and b is still waiting for its
    // turn.
    auto* chaos = a->AddComponent<Chaos>();
    b->AddComponent<Probe>()->label = "b";
    c->SetActive(false);
    c->AddComponent<Probe>()->label = "c";
    chaos->victim = b;
    chaos->sleeper = c;
    Calls().clear();
    world.Frame(0.02f);
    // b left the walk before its turn; c woke mid-walk and waits a frame.
    EXPECT_EQ(Only({"Update", "OnDisable", "Awake"}), (Strings{"b:OnDisable", "c:Awake"}));
    Calls().clear();
    world.Frame(0.02f);
    EXPECT_EQ(Only({"Start", "Update"}), (Strings{"c:Start", "c:Update"}));
    EXPECT_EQ(world.Find("B"), nullptr);
}

TEST_F(Lifecycle, EachCallbackKeepsTheEnableOrderWhenClassesLeaveOthersEmpty) {
    // Components whose class has only some per-frame callbacks: the world
    // stops calling their empty ones, but every callback still runs in the
    // order the components were (re-)enabled, also after a disable.
    struct LateOnly : Component {
        std::string label;
        void LateUpdate() override { Calls().push_back(label + ":LateUpdate"); }
    };
    auto* a = world.CreateObject("A")->AddComponent<Probe>();
    a->label = "a";
    auto* b = world.CreateObject("B")->AddComponent<LateOnly>();
    b->label = "b";
    auto* c = world.CreateObject("C")->AddComponent<Probe>();
    c->label = "c";
    world.Frame(0.02f);
    Calls().clear();
    world.Frame(0.02f);
    EXPECT_EQ(Only({"Update", "LateUpdate"}),
              (Strings{"a:Update", "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"}));
    a->SetEnabled(false);
    b->SetEnabled(false);
    world.Frame(0.02f);
    // Enabling again puts a component at the back of the order: c, never disabled, now leads,
    // followed by a and then b.
    a->SetEnabled(true);
    b->SetEnabled(true);
    Calls().clear();
    world.Frame(0.02f);
    EXPECT_EQ(Only({"Update", "LateUpdate"}),
              (Strings{"c:Update", "a:Update", "c:LateUpdate", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(Lifecycle, FindByPathAndType) {
    GameObject* hud = world.CreateObject("HUD");
    GameObject* pause = world.CreateObject("_PauseScreen", hud);
    GameObject* resume = world.CreateObject("Resume", pause);
    resume->AddComponent<Probe>()->label = "r";
    EXPECT_EQ(world.Find("HUD/_PauseScreen/Resume"), resume);
    EXPECT_EQ(world.Find("HUD/Missing"), nullptr);
    EXPECT_EQ(resume->Path(), "HUD/_PauseScreen/Resume");
    EXPECT_EQ(FindObjectOfType<Probe>()->label, "r");
    pause->SetActive(false);
    // The probe's own object was not switched off, but its parent was, and that is enough to hide
    // it from a search without the flag.
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(true)->label, "r");
}

TEST_F(Lifecycle, WorldPlacementFollowsParents) {
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B", a);
    a->transform().SetLocalPosition({10, 0, 0});
    a->transform().SetLocalEulerAngles({0, 90, 0});
    b->transform().SetLocalPosition({0, 0, 1});
    const Vector3 p = b->transform().position();
    // A yaw of 90 turns b's local (0, 0, 1) into (1, 0, 0); adding a's position (10, 0, 0) gives x
    // = 11 and z = 0.
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // Forward turns toward +x for a positive yaw; a positive pitch looks down.
    const Vector3 f = a->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    const Vector3 down = math::Euler({30, 0, 0}) * Vector3(0, 0, 1);
    EXPECT_LT(down.y, 0);
    const Vector3 e = math::EulerAngles(math::Euler({10, 200, 30}));
    EXPECT_NEAR(e.x, 10, 1e-3);
    // Angles come back between 0 and 360, so 200 stays 200 and does not turn into -160.
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    // Re-parenting keeps the world placement.
    b->transform().SetParent(nullptr);
    EXPECT_NEAR(b->transform().position().x, 11, 1e-5);
}

// Notes the shape version its callbacks see.
class ShapeWatcher : public Component {
  public:
    static inline std::uint64_t seen = 0;
    void OnEnable() override { seen = GameObject::shapeVersion(); }
    void OnDisable() override { seen = GameObject::shapeVersion(); }
};

TEST_F(Lifecycle, EveryChangeOfTheTreesShapeMovesTheShapeVersionBeforeItsCallbacks) {
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B", a);
    GameObject* c = world.CreateObject("C");
    ShapeWatcher* watcher = b->AddComponent<ShapeWatcher>();
    // The cases run in order on the same tree, each starting from what the last one left, so they
    // can't be reordered freely. A false flag means the callback is not checked, not that none may
    // run.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool callback;  // the watcher's OnEnable or OnDisable runs in it
    } cases[] = {
        {"an object switched off", [&] { a->SetActive(false); }, true},
        {"an object switched on", [&] { a->SetActive(true); }, true},
        {"a component switched off", [&] { watcher->SetEnabled(false); }, true},
        {"a component switched on", [&] { watcher->SetEnabled(true); }, true},
        {"a component added", [&] { c->AddComponent<Probe>(); }, false},
        {"a new parent", [&] { b->transform().SetParent(&c->transform()); }, false},
        {"a child moved to the end",
         [&] {
             // b is c's only child, so its place ends up the same, yet the version must still
             // move.
             b->transform().SetParent(nullptr, false);
             b->transform().SetParent(&c->transform(), false);
         },
         false},
        {"an object made", [&] { world.CreateObject("D"); }, false},
        {"a component destroyed at the frame's end",
         [&] {
             Destroy(c->GetComponent<Probe>());
             // Marking may move the version by itself; reading it again here shows that the
             // removal at the frame's end moves it too.
             const std::uint64_t marked = GameObject::shapeVersion();
             world.Frame(0.02f);
             EXPECT_GT(GameObject::shapeVersion(), marked);
         },
         false},
        {"an object marked for destruction", [&] { Destroy(a); }, false},
        {"an object freed",
         [&] {
             // b was moved under c earlier, so freeing c disables the watcher, which is why this
             // case expects a callback.
             Destroy(c);
             const std::uint64_t marked = GameObject::shapeVersion();
             world.Frame(0.02f);
             EXPECT_GT(GameObject::shapeVersion(), marked);
         },
         true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const std::uint64_t before = GameObject::shapeVersion();
        // Starting from the old version makes a case fail when its expected callback never runs,
        // as no value from an earlier case can stand in for it.
        ShapeWatcher::seen = before;
        k.change();
        EXPECT_GT(GameObject::shapeVersion(), before);
        if (k.callback) {
            // A callback that compares versions to see whether the tree changed would otherwise
            // take its old view for the current one.
            EXPECT_GT(ShapeWatcher::seen, before) << "a callback saw the old shape";
        }
    }
}

}  // namespace
}  // namespace cd::test
