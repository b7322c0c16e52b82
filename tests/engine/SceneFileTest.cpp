// Scene files: fields, references, prefabs and includes; refusal of a bad
// file as a whole; loads requested during a frame; persistent objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probe.h"
#include "platform/engine/SceneLoader.h"

namespace cd::test {
namespace {

// Runs against the folder named by CITYDRIVE_TEST_DATA, which the tests only read, so there is
// nothing to clean up. Scene texts given to StageText still look up their includes and prefabs
// there.
class SceneFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Probe::Register();
        DevLog::Clear();
        world.SetAssetsDir(CITYDRIVE_TEST_DATA);
    }
    World world;
};

TEST_F(SceneFiles, LoadsFieldsReferencesPrefabsAndIncludes) {
    // LoadSceneNow swaps the scene within the call, unlike SceneManager::LoadScene, which waits
    // for the next frame. Everything after reads the scene, so a failed load must stop the test.
    ASSERT_TRUE(world.LoadSceneNow("Good"));
    EXPECT_EQ(world.sceneName(), "Good");
    GameObject* m = world.Find("Manager");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->tag, "GameController");
    EXPECT_EQ(m->layer, 3);
    EXPECT_NEAR(m->transform().position().y, 2, 1e-6);
    EXPECT_NEAR(m->transform().localEulerAngles().y, 90, 1e-3);
    auto* p = m->GetComponent<Probe>();
    EXPECT_EQ(p->counter, 4);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->other.get(), world.Find("HUD/Panel/Button"));  // inactive targets resolve too

    // Prefab instance: keys of the entry override, components merge by type.
    GameObject* crate = world.Find("Manager/Crate2");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->tag, "tagObstacle");
    EXPECT_NEAR(crate->transform().localScale().x, 2, 1e-6);
    EXPECT_EQ(crate->GetComponent<Probe>()->counter, 9);
    EXPECT_EQ(crate->GetComponent<Probe>()->label, "crate");
    // A reference inside the prefab must resolve within this instance. Searching from crate, not
    // from the world, tells its own Lid from that of another copy.
    EXPECT_EQ(crate->GetComponent<Probe>()->other.get(), crate->Find("Lid"));

    // Include splices the level's objects in place, keeping their state.
    ASSERT_NE(world.Find("Manager/Level_A"), nullptr);
    EXPECT_FALSE(world.Find("Manager/Level_A")->activeSelf());
    EXPECT_NE(world.Find("Manager/Level_B"), nullptr);
    // The inactive panel's button has not woken.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "b:Awake"), 0);
}

struct BadCase {
    const char* what;
    const char* text;
    const char* expectInLine;
};

TEST_F(SceneFiles, ABadFileIsRefusedWholeWithFileLocationAndFault) {
    // Locations are JSON pointers with indexes from 0, so /objects/1/components/0/other lies in
    // the first component of the second object. A file that cannot be opened has no inner location
    // and is reported under its own name with a bare slash.
    const BadCase cases[] = {
        {"unknown field",
         R"({"objects":[{"name":"X","components":[{"component":"Probe","sped":1}]}]})",
         "bad.json: /objects/0/components/0/sped: unknown field 'sped' of Probe"},
        {"unknown component", R"({"objects":[{"name":"X","components":[{"component":"Nope"}]}]})",
         "bad.json: /objects/0/components/0/component: unknown component 'Nope'"},
        {"wrong type",
         R"({"objects":[{"name":"X","components":[{"component":"Probe","counter":"4"}]}]})",
         "bad.json: /objects/0/components/0/counter: field 'counter' of Probe: expected an "
         "integer"},
        {"dangling reference",
         R"({"objects":[{"name":"A"},{"name":"X","components":[{"component":"Probe","other":"A/Gone"}]}]})",
         "bad.json: /objects/1/components/0/other: dangling reference 'A/Gone'"},
        {"array element",
         R"({"objects":[{"name":"X","components":[{"component":"Probe","numbers":[1,"b"]}]}]})",
         "bad.json: /objects/0/components/0/numbers/1: field 'numbers' of Probe: expected an "
         "integer"},
        {"unknown object key", R"({"objects":[{"name":"X","posit1on":[0,0,0]}]})",
         "bad.json: /objects/0/posit1on: unknown key 'posit1on'"},
        {"syntax", R"({"objects":[{"name":"X",]})", "bad.json: byte "},
        {"missing include", R"({"objects":[{"include":"levels/none.json"}]})",
         "levels/none.json: /: cannot open the file"},
        {"persistent not a list", R"({"persistent":"prefabs/keeper.json","objects":[]})",
         "bad.json: /persistent: expected an array of prefab files"},
        {"missing persistent prefab", R"({"persistent":["prefabs/none.json"],"objects":[]})",
         "prefabs/none.json: /: cannot open the file"},
    };
    // One world serves all the cases, so the object count is compared per case, and the log and
    // call record are emptied before each.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = world.ObjectCount();
        DevLog::Clear();
        Calls().clear();
        SceneLoader loader(world);
        EXPECT_FALSE(loader.StageText(c.text, "bad.json"));
        EXPECT_EQ(world.ObjectCount(), before);  // nothing of it stayed
        EXPECT_TRUE(Calls().empty());            // nothing of it woke
        ASSERT_EQ(DevLog::Lines().size(), 1u);
        EXPECT_NE(DevLog::Lines()[0].text.find(c.expectInLine), std::string::npos)
            << DevLog::Lines()[0].text;
    }
}

// The old scene is given up only for one that loads: after the failed call the name is still Good
// and Manager is still there.
TEST_F(SceneFiles, AFailedLoadKeepsTheCurrentScene) {
    ASSERT_TRUE(world.LoadSceneNow("Good"));
    EXPECT_FALSE(world.LoadSceneNow("NoSuchScene"));
    EXPECT_TRUE(DevLog::Contains("NoSuchScene"));
    EXPECT_EQ(world.sceneName(), "Good");
    EXPECT_NE(world.Find("Manager"), nullptr);
}

TEST_F(SceneFiles, LoadRequestedInAHandlerFinishesTheHandlerAndTakesEffectNextFrame) {
    // AddComponent works from the C++ type, so this component needs no entry in the type registry.
    struct Loader : Component {
        bool after = false;
        void Update() override {
            SceneManager::LoadScene("Other");
            after = true;  // the rest of the handler still runs
        }
    };
    ASSERT_TRUE(world.LoadSceneNow("Good"));
    GameObject* keeper = world.CreateObject("Keeper");
    keeper->AddComponent<Probe>()->label = "keeper";
    DontDestroyOnLoad(keeper);
    GameObject* trigger = world.CreateObject("Trigger");
    auto* l = trigger->AddComponent<Loader>();
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle. For the
    // same reason l is read only before the second frame, which destroys Trigger.
    Ref<GameObject> manager(world.Find("Manager"));
    // In this first frame Update asks for the load, and the old scene must last to the end of it.
    world.Frame(0.02f);
    EXPECT_TRUE(l->after);
    EXPECT_EQ(world.sceneName(), "Good");  // not yet
    EXPECT_TRUE(manager);
    // Leaves only the second frame's calls in the record, so the order checked below is the order
    // of the switch itself.
    Calls().clear();
    world.Frame(0.02f);
    EXPECT_EQ(world.sceneName(), "Other");
    EXPECT_FALSE(manager);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("Fresh"), nullptr);
    EXPECT_EQ(world.Find("Trigger"), nullptr);
    // The old scene went away before the new one woke; its Start runs this frame.
    auto destroyed = std::find(Calls().begin(), Calls().end(), "m:OnDestroy");
    auto woke = std::find(Calls().begin(), Calls().end(), "fresh:Awake");
    // If m:OnDestroy was never recorded, destroyed is the end of the record and cannot come before
    // woke, so the check fails.
    EXPECT_LT(destroyed, woke);
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "fresh:Start"), Calls().end());
}

// Counts the roots because Find returns a single object and could not show that a second Keeper
// was made. Children with that name are not counted.
int RootsNamed(const World& world, const std::string& name) {
    return static_cast<int>(std::count_if(world.roots().begin(), world.roots().end(),
                                          [&](GameObject* r) { return r->name == name; }));
}

TEST_F(SceneFiles, AScenesPersistentPrefabIsMadeOnlyWhenNoSurvivingObjectCarriesIt) {
    // Started directly: the prefab is made, ahead of the scene's own objects.
    ASSERT_TRUE(world.LoadSceneNow("NeedsKeeper"));
    GameObject* keeper = world.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetComponent<Probe>()->other.get(), keeper->Find("Part"));
    // Start runs in the frame after the load, so the record is emptied here and then holds that
    // frame's calls alone.
    Calls().clear();
    world.Frame(0.02f);
    auto keeperStart = std::find(Calls().begin(), Calls().end(), "keeper:Start");
    auto ownStart = std::find(Calls().begin(), Calls().end(), "own:Start");
    ASSERT_NE(keeperStart, Calls().end());
    EXPECT_LT(keeperStart, ownStart);

    // Not kept across loads: the next load makes a fresh one.
    Ref<GameObject> first(keeper);
    ASSERT_TRUE(world.LoadSceneNow("NeedsKeeper"));
    world.Frame(0.02f);
    EXPECT_FALSE(first);
    EXPECT_EQ(RootsNamed(world, "Keeper"), 1);

    // Kept across loads (as the first scene's objects are): the survivor serves.
    Ref<GameObject> kept(world.Find("Keeper"));
    DontDestroyOnLoad(kept.get());
    ASSERT_TRUE(world.LoadSceneNow("NeedsKeeper"));
    world.Frame(0.02f);
    // With kept alive and one root of that name, the survivor is the only Keeper; a second one
    // made from the prefab would raise the count to 2.
    EXPECT_TRUE(kept);
    EXPECT_EQ(RootsNamed(world, "Keeper"), 1);
    EXPECT_NE(world.Find("Own"), nullptr);
}

TEST_F(SceneFiles, ButtonBindingsCallTheMethodWithTheirArgument) {
    struct Holder : Component {
        std::vector<ButtonBinding> onClick;
    };
    // The scene text below can name this local type only once it is registered, here under
    // BindingHolder, together with the field it fills.
    TypeRegistry::Get().Component<Holder>("BindingHolder").Field("onClick", &Holder::onClick);
    SceneLoader loader(world);
    auto staged = loader.StageText(R"({"objects":[
        {"name":"Target","components":[{"component":"Probe"}]},
        {"name":"Btn","components":[{"component":"BindingHolder","onClick":[
            {"target":"Target","method":"Bump"},{"target":"Target","method":"Add","arg":5}]}]}]})",
                                   "buttons.json");
    ASSERT_TRUE(staged);
    world.CommitStaged(staged->roots);
    auto* h = world.Find("Btn")->GetComponent<Holder>();
    // A new Probe counts from 0. Bump takes no argument and adds 1, Add adds its 5, which gives
    // the 6 expected below.
    for (auto& b : h->onClick)
        EXPECT_TRUE(b.Invoke());
    EXPECT_EQ(world.Find("Target")->GetComponent<Probe>()->counter, 6);

    // A binding to a method the target lacks, or with the wrong argument, is refused at load.
    DevLog::Clear();
    // Bump takes no argument, so the arg is the fault, and it is found while staging, not at the
    // click. Index 1 in the expected location is the second object, which holds the binding.
    EXPECT_FALSE(loader.StageText(R"({"objects":[{"name":"T2","components":[{"component":"Probe"}]},
        {"name":"B2","components":[{"component":"BindingHolder","onClick":[
            {"target":"T2","method":"Bump","arg":1}]}]}]})",
                                  "buttons2.json"));
    EXPECT_TRUE(DevLog::Contains("buttons2.json: /objects/1/components/0/onClick"));
}

TEST_F(SceneFiles, ReflectionReadsAndWritesFieldsStaticsAndMethods) {
    GameObject* g = world.CreateObject("G");
    auto* p = g->AddComponent<Probe>();
    p->numbers = {7, 8};
    const TypeInfo* t = TypeRegistry::Get().Find("Probe");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(TypeRegistry::Get().LiveInstance(*t), p);
    std::string err;
    // The integer 3 is accepted for a real field, whereas a text for an integer field is refused
    // below.
    ASSERT_TRUE(t->FindField("speed")->set(t->cast(p), ScriptValue(3), err));
    EXPECT_FLOAT_EQ(p->speed, 3.f);
    EXPECT_FALSE(t->FindField("counter")->set(t->cast(p), ScriptValue("x"), err));
    EXPECT_EQ(t->FindField("numbers")->getAt(t->cast(p), 1).AsInt(), 8);
    // The array holds 7 and 8, so index 2 is one past the end, and setAt refuses it with an error.
    EXPECT_FALSE(t->FindField("numbers")->setAt(t->cast(p), 2, ScriptValue(1), err));
    EXPECT_NE(err.find("outside"), std::string::npos);
    ScriptValue ret;
    ASSERT_TRUE(t->FindMethod("Add")->invoke(t->cast(p), {ScriptValue(2)}, ret, err));
    EXPECT_EQ(p->counter, 2);
    // Add needs one argument, so an empty list is refused and not filled with a default.
    EXPECT_FALSE(t->FindMethod("Add")->invoke(t->cast(p), {}, ret, err));
    // The enabled switch exists on every component type.
    ASSERT_TRUE(t->FindField("enabled")->set(t->cast(p), ScriptValue(false), err));
    EXPECT_FALSE(p->enabled());

    const TypeInfo* time = TypeRegistry::Get().Find("Time");
    // A static field belongs to no instance, so the object pointer is null. The integer 0 is
    // converted to the float timeScale.
    ASSERT_TRUE(time->FindStaticField("timeScale")->set(nullptr, ScriptValue(0), err));
    EXPECT_EQ(Time::timeScale, 0.f);
}

}  // namespace
}  // namespace cd::test
