// Malformed automation scripts: numbers beyond 64 bits or beyond the field,
// endless waits, negative indexes, a folder given as the script, and control
// bytes in what an error line quotes. Each ends with status 2 and one
// "FILE:LINE: what is wrong" line; nothing aborts the runner.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"

namespace cd::test {
namespace {

// The component the scripts read, write and call through reflection. Its starting values are part
// of the tests: 7 and 1 must survive each failing script, and `values[2]` must read 30.
class Gauge : public Component {
  public:
    int count = 7;
    float speed = 1;
    std::vector<int> values{10, 20, 30};
    void Add(int n) { count += n; }
    // Called from SetUp, so a process that runs several tests registers the same names again each
    // time.
    static void Register() {
        RegisterEngineTypes();
        TypeRegistry::Get()
            .Component<Gauge>("Gauge")
            .Field("count", &Gauge::count)
            .Field("speed", &Gauge::speed)
            .Field("values", &Gauge::values)
            .Method("Add", &Gauge::Add);
    }
};

class MalformedScripts : public ::testing::Test {
  protected:
    // The clock is reset because a test below counts frames from zero. CASH starts at 2000, the
    // value each malformed script must leave in place.
    void SetUp() override {
        Time::Reset();
        Gauge::Register();
        DevLog::Clear();
        previous = SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        SettingsStore::Current().SetInt("CASH", 2000);
        world.CreateObject("G")->AddComponent<Gauge>();
    }
    // Hands the earlier settings store back, so the in-memory one does not outlive the test as the
    // current store.
    void TearDown() override { SettingsStore::SetCurrent(std::move(previous)); }
    // Empties both streams first, so `err` holds the messages of this run alone. Each call makes a
    // new runner, but the world and the store carry over from one call to the next. The name
    // "bad.script" is what error lines show before the line number.
    int Run(const std::string& text) {
        out.str("");
        err.str("");
        ScriptRunner runner(world, {}, 0.02f, out, err);
        return runner.RunText(text, "bad.script");
    }
    World world;
    std::unique_ptr<SettingsStore> previous;
    std::ostringstream out, err;
};

// `what` labels a failure in the test output, `text` is the whole script, and `expectInLine` is
// searched for as a part of the error output.
struct ScriptCase {
    const char* what;
    std::string text;
    const char* expectInLine;
};

TEST_F(MalformedScripts, EachExitsTwoNamingFileLineAndFault) {
    const ScriptCase cases[] = {
        {"frames beyond 64 bits", "frames 99999999999999999999",
         "bad.script:1: frames takes a count, got 99999999999999999999"},
        {"set store beyond 64 bits", "set store CASH 99999999999999999999",
         "bad.script:1: set store KEY INT takes an integer of -2147483648..2147483647, got "
         "99999999999999999999"},
        {"set store that would wrap to 200", "set store CASH 4294967496",
         "bad.script:1: set store KEY INT takes an integer of -2147483648..2147483647, got "
         "4294967496"},
        {"expect store beyond 64 bits", "# a comment\nexpect store CASH == 99999999999999999999",
         "bad.script:2: integer out of range: 99999999999999999999"},
        {"index beyond 64 bits", "print Gauge.values[99999999999999999999]",
         "bad.script:1: index 99999999999999999999 of Gauge.values is outside 0..2147483647"},
        {"negative index", "print Gauge.values[-1]",
         "bad.script:1: index -1 of Gauge.values is outside 0..2147483647"},
        {"negative index in an expectation", "expect Gauge.values[-1] == 10",
         "bad.script:1: index -1 of Gauge.values is outside 0..2147483647"},
        {"negative index written", "set Gauge.values[-1] 5",
         "bad.script:1: index -1 of Gauge.values is outside 0..2147483647"},
        {"value beyond 64 bits", "set Gauge.count 99999999999999999999",
         "bad.script:1: integer out of range: 99999999999999999999"},
        {"argument beyond 64 bits", "call Gauge.Add -99999999999999999999",
         "bad.script:1: integer out of range: -99999999999999999999"},
        {"value beyond the field", "set Gauge.count 4294967496",
         "bad.script:1: Gauge.count: expected an integer of -2147483648..2147483647, got "
         "4294967496"},
        {"argument beyond the parameter", "call Gauge.Add 4294967496",
         "bad.script:1: Gauge.Add: expected an integer of -2147483648..2147483647, got "
         "4294967496"},
        {"real beyond a float", "set Gauge.speed 1e39",
         "bad.script:1: Gauge.speed: expected a finite number, got 1e+39"},
        {"endless wait", "wait 1e300",
         "bad.script:1: wait takes seconds from 0 to 86400, got 1e300"},
        {"wait beyond a double", "wait 1e400",
         "bad.script:1: wait takes seconds from 0 to 86400, got 1e400"},
        {"axis beyond a float", "axis Horizontal 1e300", "bad.script:1: axis takes a number"},
        {"control bytes quoted", "frames 1\nbeep\x1b]0;owned\x07\x7f",
         "bad.script:2: unknown command 'beep\\x1b]0;owned\\x07\\x7f'"},
    };
    // All cases share one world and one store, so the checks on unchanged values run after each
    // script; otherwise a change made by one case could be blamed on a later one.
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.text), 2);
        const std::string e = err.str();
        EXPECT_NE(e.find(c.expectInLine), std::string::npos) << e;
        // One newline means one error line, so a quoted control byte or a follow-up message cannot
        // split the report.
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and
        // fail the comparison. Byte 0x7f passes this check, so its escaping is covered by the
        // expected text of the last case.
        for (const char ch : e)
            EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << e;
        // Nothing was half done: the store and the fields keep their values.
        EXPECT_EQ(SettingsStore::Current().GetInt("CASH"), 2000);
        auto* g = world.Find("G")->GetComponent<Gauge>();
        EXPECT_EQ(g->count, 7);
        EXPECT_FLOAT_EQ(g->speed, 1);
    }
}

TEST_F(MalformedScripts, ValuesAtTheEdgesStillRun) {
    // The smallest and largest 32-bit integers can be stored, and an expectation may compare with
    // a literal as large as the 64-bit maximum.
    EXPECT_EQ(Run("set store CASH 2147483647\nexpect store CASH == 2147483647\n"
                  "set Gauge.count -2147483648\nexpect Gauge.count == -2147483648\n"
                  "expect Gauge.values[2] == 30\nexpect store CASH < 9223372036854775807\n"
                  "wait 0.04\nframes 0\n"),
              0)
        << err.str();
    // `wait 0.04` takes two frames at the runner's step of 0.02, and `frames 0` adds none.
    EXPECT_EQ(Time::frameCount, 2);
}

TEST_F(MalformedScripts, AFolderGivenAsTheScriptIsRefused) {
    const auto dir = std::filesystem::temp_directory_path();
    ScriptRunner runner(world, {}, 0.02f, out, err);
    // The whole output is compared below: a folder is refused before any line is run, so the
    // message carries the path without a line number.
    EXPECT_EQ(runner.RunFile(dir.string()), 2);
    EXPECT_EQ(err.str(), dir.string() + ": cannot run the script: it is a folder\n");
}

}  // namespace
}  // namespace cd::test
