// An object that is destroyed or made inactive while it wakes ends there:
// the components after the one that did it do not wake, and no component of
// it or of its children gets OnEnable, Start, Update or any later callback,
// in that frame or any other (the duplicate of a single instance relies on
// it: its object goes, and nothing of it may start a second download).
#include <gtest/gtest.h>

#include "Probe.h"

namespace cd::test {
namespace {

using Strings = std::vector<std::string>;

// Destroys (or deactivates) its own object when it wakes.
class Quitter : public Component {
  public:
    bool deactivate = false;
    void Awake() override {
        Calls().push_back("quitter:Awake");
        if (deactivate)
            gameObject()->SetActive(false);
        else
            Destroy(gameObject());
    }
    void OnEnable() override { Calls().push_back("quitter:OnEnable"); }
    void Start() override { Calls().push_back("quitter:Start"); }
};

class AwakeDestroy : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Probe::Register();
        Calls().clear();
    }
    // A staged tree as a scene load makes it: probe "before", the quitter,
    // probe "after" on the root, and probe "kid" on a child.
    GameObject* Staged(bool deactivate) {
        GameObject* root = world.CreateStaged("Dup", nullptr);
        root->AddComponent<Probe>()->label = "before";
        root->AddComponent<Quitter>()->deactivate = deactivate;
        root->AddComponent<Probe>()->label = "after";
        GameObject* kid = world.CreateStaged("Kid", root);
        kid->AddComponent<Probe>()->label = "kid";
        return root;
    }
    World world;
};

TEST_F(AwakeDestroy, ObjectDestroyedWhileWakingGetsNoLaterCallback) {
    GameObject* root = Staged(false);
    Ref<GameObject> ref(root);
    world.CommitStaged({root});
    for (int i = 0; i < 3; ++i)
        world.Frame(0.02f);
    // "before" had woken and been enabled before the quitter ran; it is
    // disabled at once and then hears of its object going.
    EXPECT_EQ(Calls(), (Strings{"before:Awake", "before:OnEnable", "quitter:Awake",
                                "before:OnDisable", "before:OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(AwakeDestroy, ObjectDeactivatedWhileWakingWakesTheRestWhenActivatedAgain) {
    GameObject* root = Staged(true);
    world.CommitStaged({root});
    world.Frame(0.02f);
    EXPECT_EQ(Calls(),
              (Strings{"before:Awake", "before:OnEnable", "quitter:Awake", "before:OnDisable"}));
    Calls().clear();
    root->SetActive(true);
    world.Frame(0.02f);
    EXPECT_EQ(
        Calls(),
        (Strings{"before:OnEnable",   "quitter:OnEnable", "after:Awake",        "after:OnEnable",
                 "kid:Awake",         "kid:OnEnable",     "before:Start",       "quitter:Start",
                 "after:Start",       "kid:Start",        "before:FixedUpdate", "after:FixedUpdate",
                 "kid:FixedUpdate",   "before:Update",    "after:Update",       "kid:Update",
                 "before:LateUpdate", "after:LateUpdate", "kid:LateUpdate",     "before:OnGUI",
                 "after:OnGUI",       "kid:OnGUI"}));
}

TEST_F(AwakeDestroy, ComponentAddedToALiveObjectThatItDestroysIsNeverEnabled) {
    GameObject* g = world.CreateObject("Live");
    g->AddComponent<Quitter>();
    world.Frame(0.02f);
    EXPECT_EQ(Calls(), (Strings{"quitter:Awake"}));
}

}  // namespace
}  // namespace cd::test
