// Hostile scene, level and prefab files: numbers that do not fit their field,
// nesting that would overflow the stack, prefabs that hold themselves,
// malformed prefab parts and paths that leave the assets folder. Each is
// refused whole with one "FILE: JSON-LOCATION: fault" line; nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "Probe.h"
#include "platform/engine/SceneLoader.h"

namespace cd::test {
namespace {

namespace fs = std::filesystem;

// An assets folder of its own per test, filled with the files a case names.
class HostileFiles : public ::testing::Test {
  protected:
    // Time, the type registry and DevLog are shared by the whole process, so they are readied
    // before each test, while gtest builds the fixture and its world anew. The folders must exist
    // before a case writes, because an ofstream creates files but no folders.
    void SetUp() override {
        Time::Reset();
        Probe::Register();
        DevLog::Clear();
        // The test's name keeps the tests of this fixture out of each other's folders. The seed
        // can repeat from run to run, so leftovers under the same name are removed before the
        // folders are made.
        dir = fs::temp_directory_path() /
              ("cd_hostile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "prefabs");
        fs::create_directories(dir / "levels");
        world.SetAssetsDir(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes the text byte for byte. The stream is a temporary that closes at the end of the
    // statement, so the file is complete before a loader opens it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    fs::path dir;
    World world;
};

// Returns depth openers, then inner, then depth closers, so the brackets balance and depth is the
// one fault of the text. With 2, "[", "]" and "1" it gives [[1]]. Reserving first avoids regrowing
// a text that can reach millions of bytes.
std::string Nested(int depth, const std::string& open, const std::string& close,
                   const std::string& inner) {
    std::string s;
    s.reserve(static_cast<size_t>(depth) * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i)
        s += open;
    s += inner;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// Splices raw field text into the one component of object X. No JSON library writes it, so numbers
// that no type can hold reach the loader's parser as they stand. The fields start after 59 bytes,
// and the byte positions expected below depend on that.
std::string WithProbe(const std::string& fields) {
    return R"({"objects":[{"name":"X","components":[{"component":"Probe",)" + fields + "}]}]}";
}

// One refused input. The scene is passed as text under the name bad.json, while the files go to
// disk for it to use, so a fault inside such a file is expected under that file's own name. The
// expected text may be any piece of the line.
struct HostileCase {
    const char* what;
    std::map<std::string, std::string> files;  // written into the assets folder first
    std::string scene;
    const char* expectInLine;
};

TEST_F(HostileFiles, EachIsRefusedWholeWithOneLine) {
    // Each repeat opens two levels, an object and its children array, after the wrapper's two. 127
    // repeats reach level 256, so the object of the 128th is one too many: 12 bytes of wrapper,
    // 127 times 24 bytes and one more give byte 3061.
    const std::string deepChildren =
        R"({"objects":[)" + Nested(100000, R"({"name":"n","children":[)", "]}", "") + "]}";
    // Five levels are open before the first bracket, so 251 arrays fit and the 252nd is refused.
    // It stands at byte 321: 59 bytes before the field, 10 for its name and colon, then 252
    // brackets.
    const std::string deepArrays = WithProbe(R"("numbers":)" + Nested(100000, "[", "]", "1"));
    // Some values would look plausible after a careless narrowing: 4294967301 is 2^32 + 5 and
    // would become layer 5. 1e400 fails while the text is parsed, so its fault has a byte
    // position, whereas 1e39 fits a double and fails later, at its field. The 70 nested children
    // open only 142 JSON levels, so they pass the limit of 256 and meet the limit of 64 objects
    // instead.
    const HostileCase cases[] = {
        {"integer overflowing a double",
         {},
         WithProbe(R"("counter":1e400)"),
         "bad.json: byte 74: number out of range ('1e400')"},
        {"integer beyond the field",
         {},
         WithProbe(R"("counter":4294967496)"),
         "bad.json: /objects/0/components/0/counter: field 'counter' of Probe: expected an "
         "integer of -2147483648..2147483647, got an integer (4294967496)"},
        {"integer below the field",
         {},
         WithProbe(R"("counter":-2147483649)"),
         "/objects/0/components/0/counter: field 'counter' of Probe: expected an integer of"},
        {"huge whole real in an integer field",
         {},
         WithProbe(R"("counter":1e300)"),
         "/objects/0/components/0/counter: field 'counter' of Probe: expected an integer of"},
        {"array element beyond the field",
         {},
         WithProbe(R"("numbers":[1,18446744073709551615])"),
         "/objects/0/components/0/numbers/1: field 'numbers' of Probe: expected an integer of"},
        {"layer that would wrap to 5",
         {},
         R"({"objects":[{"name":"X","layer":4294967301}]})",
         "bad.json: /objects/0/layer: expected a layer number 0..31"},
        {"real overflowing a float",
         {},
         WithProbe(R"("speed":1e39)"),
         "bad.json: /objects/0/components/0/speed: field 'speed' of Probe: expected a finite "
         "number, got a number (1e+39)"},
        {"real overflowing a float, negative",
         {},
         WithProbe(R"("speed":-1e39)"),
         "field 'speed' of Probe: expected a finite number"},
        {"position overflowing a float",
         {},
         R"({"objects":[{"name":"X","position":[0,1e39,0]}]})",
         "bad.json: /objects/0/position: expected finite numbers in the array"},
        {"real overflowing a double",
         {},
         R"({"objects":[{"name":"X","scale":[1,1,-1e400]}]})",
         "bad.json: byte 43: number out of range ('-1e400')"},
        {"objects nested 100,000 deep",
         {},
         deepChildren,
         "bad.json: byte 3061: nested deeper than 256 levels"},
        {"arrays nested 100,000 deep",
         {},
         deepArrays,
         "bad.json: byte 321: nested deeper than 256 levels"},
        {"children nested past the object limit",
         {},
         R"({"objects":[)" + Nested(70, R"({"name":"n","children":[)", "]}", "") + "]}",
         "objects nested deeper than 64 levels (children, includes and prefabs count)"},
        {"prefab that names itself",
         {{"prefabs/self.json", R"({"name":"S","children":[{"prefab":"prefabs/self.json"}]})"}},
         R"({"objects":[{"prefab":"prefabs/self.json"}]})",
         "prefab 'prefabs/self.json' contains itself (prefabs/self.json -> prefabs/self.json)"},
        {"two prefabs that name each other",
         {{"prefabs/a.json", R"({"name":"A","children":[{"prefab":"prefabs/b.json"}]})"},
          {"prefabs/b.json", R"({"name":"B","children":[{"prefab":"./prefabs/a.json"}]})"}},
         R"({"objects":[{"prefab":"prefabs/a.json"}]})",
         "prefab './prefabs/a.json' contains itself (prefabs/a.json -> prefabs/b.json -> "
         "prefabs/a.json)"},
        {"level that includes itself",
         {{"levels/loop.json", R"({"objects":[{"include":"levels/loop.json"}]})"}},
         R"({"objects":[{"include":"levels/loop.json"}]})",
         "levels/loop.json: /objects/0/include: include 'levels/loop.json' contains itself"},
        {"prefab whose components are not an array",
         {{"prefabs/p.json", R"({"name":"P","components":{"component":"Probe"}})"}},
         R"({"objects":[{"prefab":"prefabs/p.json","components":[{"component":"Probe"}]}]})",
         "prefabs/p.json: /components: expected an array"},
        {"prefab entry whose components are not an array",
         {{"prefabs/p.json", R"({"name":"P","components":[{"component":"Probe"}]})"}},
         R"({"objects":[{"prefab":"prefabs/p.json","components":7}]})",
         "bad.json: /objects/0/components: expected an array"},
        {"prefab whose children are not an array",
         {{"prefabs/p.json", R"({"name":"P","children":"none"})"}},
         R"({"objects":[{"prefab":"prefabs/p.json","children":[{"name":"C"}]}]})",
         "prefabs/p.json: /children: expected an array of objects"},
        {"prefab entry whose children are not an array",
         {{"prefabs/p.json", R"({"name":"P","children":[]})"}},
         R"({"objects":[{"prefab":"prefabs/p.json","children":{"name":"C"}}]})",
         "bad.json: /objects/0/children: expected an array of objects"},
        {"prefab component that is not named by a text",
         {{"prefabs/p.json", R"({"name":"P","components":[{"component":3}]})"}},
         R"({"objects":[{"prefab":"prefabs/p.json","components":[{"component":"Probe"}]}]})",
         "prefabs/p.json: /components/0: a component entry names its type in \"component\""},
        {"prefab entry component that is not named by a text",
         {{"prefabs/p.json", R"({"name":"P","components":[{"component":"Probe"}]})"}},
         R"({"objects":[{"prefab":"prefabs/p.json","components":[{"component":["Probe"]}]}]})",
         "bad.json: /objects/0/components/0: a component entry names its type in \"component\""},
        {"absolute include",
         {},
         R"({"objects":[{"include":"/etc/passwd"}]})",
         "bad.json: /objects/0/include: a file path is relative to the assets folder, got "
         "'/etc/passwd'"},
        {"include that climbs out",
         {},
         R"({"objects":[{"include":"levels/../../outside.json"}]})",
         "bad.json: /objects/0/include: a file path may not leave the assets folder"},
        {"prefab that climbs out",
         {},
         R"({"objects":[{"prefab":"../prefabs/p.json"}]})",
         "bad.json: /objects/0/prefab: a file path may not leave the assets folder"},
        {"include of a folder",
         {},
         R"({"objects":[{"include":"levels"}]})",
         "levels: /: cannot open the file"},
    };
    // A file just outside the assets folder, which the climbing paths name.
    std::ofstream(dir.parent_path() / "outside.json") << R"({"objects":[{"name":"Out"}]})";
    // The cases share one world and one folder. A file stays until a later case writes the same
    // name, so a case that reads a prefab or level lists it itself.
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& [name, text] : c.files)
            Write(name, text);
        const size_t before = world.ObjectCount();
        // The log and the call record carry over between cases, and the checks below want one line
        // and no calls from this case alone.
        DevLog::Clear();
        Calls().clear();
        SceneLoader loader(world);
        EXPECT_FALSE(loader.StageText(c.scene, "bad.json"));
        EXPECT_EQ(world.ObjectCount(), before);
        EXPECT_TRUE(Calls().empty());
        ASSERT_EQ(DevLog::Lines().size(), 1u);
        EXPECT_NE(DevLog::Lines()[0].text.find(c.expectInLine), std::string::npos)
            << DevLog::Lines()[0].text;
        EXPECT_EQ(loader.lastError(), DevLog::Lines()[0].text);
    }
    // This file lies beside the test's folder, out of reach of the remove_all in TearDown.
    fs::remove(dir.parent_path() / "outside.json");
}

TEST_F(HostileFiles, ValuesAtTheEdgesOfTheirFieldsLoad) {
    // The same prefab twice side by side, and one nested in another entry's
    // added children, are not recursion.
    Write("prefabs/box.json", R"({"name":"Box","components":[{"component":"Probe"}]})");
    // 3.4e38 lies just under the largest float, about 3.4028e38. 4.0 and 1e9 are written as reals
    // but are whole and fit an int, so the integer array takes them, unlike the 1e300 refused
    // above.
    const std::string scene = R"({"objects":[
        {"name":"X","layer":31,"position":[3.4e38,-3.4e38,0],
         "components":[{"component":"Probe","counter":2147483647,"speed":-3.4e38,
                        "numbers":[-2147483648,2147483647,4.0,1e9]}]},
        {"prefab":"prefabs/box.json","name":"B1","children":[{"prefab":"prefabs/box.json"}]},
        {"prefab":"prefabs/box.json","name":"B2"}]})";
    SceneLoader loader(world);
    auto staged = loader.StageText(scene, "edges.json");
    ASSERT_TRUE(staged) << loader.lastError();
    world.CommitStaged(staged->roots);
    auto* p = world.Find("X")->GetComponent<Probe>();
    EXPECT_EQ(p->counter, 2147483647);
    EXPECT_FLOAT_EQ(p->speed, -3.4e38f);
    EXPECT_EQ(p->numbers, (std::vector<int>{-2147483648, 2147483647, 4, 1000000000}));
    EXPECT_EQ(world.Find("X")->layer, 31);
    // The nested instance gives no name, so it keeps Box from the prefab file, while its parent
    // was renamed to B1.
    EXPECT_NE(world.Find("B1/Box"), nullptr);
    EXPECT_NE(world.Find("B2"), nullptr);
}

TEST_F(HostileFiles, ScriptedValuesOutsideAFieldAreRefusedAndLeaveIt) {
    SceneLoader loader(world);
    auto staged = loader.StageText(WithProbe(R"("counter":7,"speed":1)"), "s.json");
    ASSERT_TRUE(staged);
    world.CommitStaged(staged->roots);
    const TypeInfo* t = TypeRegistry::Get().Find("Probe");
    // The field accessors take an untyped pointer, and cast makes the one they expect from the
    // component.
    void* obj = t->cast(world.Find("X")->GetComponent<Probe>());
    std::string err;
    // 4294967496 is 2^32 + 200, so cutting it to 32 bits would quietly store 200. Unlike the error
    // for a file, this one carries no field name or location.
    EXPECT_FALSE(t->FindField("counter")->set(obj, ScriptValue(4294967496LL), err));
    EXPECT_EQ(err, "expected an integer of -2147483648..2147483647, got 4294967496");
    EXPECT_FALSE(t->FindField("speed")->set(obj, ScriptValue(1e39), err));
    EXPECT_EQ(err, "expected a finite number, got 1e+39");
    auto* p = world.Find("X")->GetComponent<Probe>();
    // The values from the scene text, 7 and 1, show that a refused set writes nothing.
    EXPECT_EQ(p->counter, 7);
    EXPECT_FLOAT_EQ(p->speed, 1);
}

}  // namespace
}  // namespace cd::test
