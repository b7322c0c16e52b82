/*
 * Runs an automation script against a live world, one text line at a time. Each line is cut into
 * words, the first word picks a command, and the command drives the world through its frames, the
 * type registry, the optional hooks or the app services. Tokens such as TYPE.FIELD or a scene path
 * are resolved when their line runs, so they see the state that earlier lines left behind.
 * Frame-running commands share one frame counter and budget. The first line that fails ends the
 * run with a message naming script and line, and its code becomes the result; a script that gets
 * through, or asks the game to quit, gives 0.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/services/AppServices.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"

namespace cd {
namespace {

using namespace std::string_literals;

// Absolute slack for comparing reals, since a float field rarely equals the double parsed from the
// script: 0.1f reads as 0.10000000149 and must still match 0.1.
constexpr double kFloatTolerance = 1e-4;
// The longest `wait`: a day of game time is more than any script needs, and
// keeps the frame count far inside 64 bits at any frame length.
constexpr double kMaxWaitSeconds = 86400;

// Takes an optional sign followed by decimal digits and nothing else; a lone "-" is refused.
bool IsInteger(const std::string& s) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// The value of an integer word; false when it is no integer or does not fit
// 64 bits (`tooBig` tells which).
bool ToInteger(const std::string& s, long long& out, bool& tooBig) {
    tooBig = false;
    if (!IsInteger(s)) return false;
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), out);
    // Set for words that are well-formed integers but too large, so callers can report the range
    // instead of treating the word as something else.
    if (ec == std::errc::result_out_of_range) return tooBig = true, false;
    return ec == std::errc() && ptr == s.data() + s.size();
}

// A finite real number word (1e300 is one; 1e400, inf and nan are not).
bool IsReal(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be consumed. The last-character test also turns away words that strtod
    // accepts but that end in a letter, such as 0xff, while "5." passes.
    return end && *end == '\0' && std::isfinite(out) &&
           (std::isdigit(static_cast<unsigned char>(s.back())) || s.back() == '.');
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Control bytes of script text as \xNN, so that an error line quoting the
// script stays one line and cannot steer the terminal.
std::string EscapeControls(const std::string& s) {
    std::string out;
    for (const char c : s) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below
        // 0x20. The cast keeps UTF-8 text unescaped.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // High half first, then low half: an escape byte 0x1b gives 1 and 11, printed as \x1b.
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// "TYPE.FIELD[N]" split into its parts. False when the token has no dot.
struct FieldRef {
    // The parts are plain text; nothing here says that the type or the field exists.
    std::string type, field, rest;  // rest: "/Child/Path" after the field
    int index = -1;                 // -1: no index
    std::string fault;              // set when the index is not a usable one
};
// "Car.wheels[2]/Hub" gives type Car, field wheels, index 2 and rest "/Hub". True means the token
// has the shape of a reference; callers must still look at fault before using index, because an
// out-of-range index also returns true.
bool SplitFieldRef(const std::string& token, FieldRef& r) {
    // Cut at the first slash before looking for a dot, so that "HUD/Box.1" counts as an object
    // path and not as a field of a type.
    const size_t slash = token.find('/');
    const std::string head = token.substr(0, slash);
    const size_t dot = head.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == head.size()) return false;
    r.type = head.substr(0, dot);
    r.field = head.substr(dot + 1);
    r.rest = slash == std::string::npos ? "" : token.substr(slash);
    const size_t br = r.field.find('[');
    if (br != std::string::npos) {
        if (r.field.back() != ']') return false;
        // The text between the brackets: for "wheels[2]" the size is 9 and the bracket is at 6,
        // which leaves one character.
        const std::string idx = r.field.substr(br + 1, r.field.size() - br - 2);
        long long i = 0;
        bool tooBig = false;
        // An index that is no integer makes the token no reference at all. One that is an integer
        // but negative or too large goes on and sets fault, so the user gets a message about the
        // index.
        if (!ToInteger(idx, i, tooBig) && !tooBig) return false;
        if (tooBig || i < 0 || i > std::numeric_limits<int>::max())
            r.fault = "index " + idx + " of " + r.type + "." + r.field.substr(0, br) +
                      " is outside 0..2147483647";
        else
            r.index = static_cast<int>(i);
        // Drop the brackets last, since the fault text and the index were taken from the full
        // field text.
        r.field = r.field.substr(0, br);
    }
    return true;
}

// Compares a read value with an expected one; `op` is == != < <= > >=.
bool Compare(const ScriptValue& got, const std::string& op, const ScriptValue& want, bool& ok) {
    // The return value says whether the two values can be compared with this operator; the outcome
    // itself goes to `ok`. Two integers are compared without slack, any other pair of numbers with
    // it.
    if (got.IsNumber() && want.IsNumber()) {
        const double a = *got.AsNumber(), b = *want.AsNumber();
        const bool exact = got.IsInt() && want.IsInt();
        const bool eq = exact ? a == b : std::abs(a - b) <= kFloatTolerance;
        // The strict operators exclude values within the tolerance, so exactly one of <, == and >
        // holds. Reading 1.00005 against 1.0 gives a difference of 0.00005: == and >= hold, > does
        // not.
        if (op == "==")
            ok = eq;
        else if (op == "!=")
            ok = !eq;
        else if (op == "<")
            ok = a < b && !eq;
        else if (op == "<=")
            ok = a < b || eq;
        else if (op == ">")
            ok = a > b && !eq;
        else if (op == ">=")
            ok = a > b || eq;
        else
            return false;
        return true;
    }
    // Values that are not both numbers have no order, so an ordering operator is reported as not
    // comparable.
    if (op != "==" && op != "!=") return false;
    bool eq;
    // Objects and none are matched by their printed form, which lets a script compare them with
    // text. Other values must be of the same kind, so the boolean true does not equal the text
    // "true".
    if (got.IsBool() && want.IsBool())
        eq = std::get<bool>(got.v) == std::get<bool>(want.v);
    else if (got.IsObject() || want.IsObject() || got.IsNone() || want.IsNone())
        eq = got.ToString() == want.ToString();
    else
        eq = got.v.index() == want.v.index() && got.ToString() == want.ToString();
    ok = op == "==" ? eq : !eq;
    return true;
}

// Exactly the lowercase words; "True" or "1" leave `out` untouched and return false.
bool ParseBool(const std::string& s, bool& out) {
    if (s == "true") return out = true, true;
    if (s == "false") return out = false, true;
    return false;
}

}  // namespace

// False means a quote was left open; `words` then holds the words before it. A blank or comment
// line gives true with no words. The carriage return counts as a blank so that files with CRLF
// line ends work.
bool SplitScriptLine(const std::string& line, std::vector<ScriptWord>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A comment starts only where a word could start: in `a#b` the # belongs to the word, and
        // inside quotes it is text.
        if (c == '#') break;
        ScriptWord w;
        if (c == '"') {
            // Remembered because the quotes themselves are dropped: ParseValue turns "5" in quotes
            // into text and a bare 5 into an integer. An empty pair of quotes still makes a word.
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    w.text += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    w.text += line[i++];
                }
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w.text += line[i++];
        }
        words.push_back(std::move(w));
    }
    return true;
}

ScriptRunner::ScriptRunner(World& world, ScriptHooks hooks, float frameDt, std::ostream& out,
                           std::ostream& err)
    : world_(world), hooks_(std::move(hooks)), frameDt_(frameDt), out_(out), err_(err) {}

// Runs one frame and returns its length in seconds, or 0 without running anything once the budget
// is used up. A negative budget means no limit. The frameLength hook, when set, takes the place of
// the fixed length.
float ScriptRunner::Step() {
    if (frameBudget_ >= 0 && framesRun_ >= frameBudget_) return 0;
    ++framesRun_;
    const float dt = hooks_.frameLength ? hooks_.frameLength() : frameDt_;
    world_.Frame(dt);
    return dt;
}

// Loops ask this before each frame, so a quit request or a spent budget ends a long wait at the
// next frame instead of at its end.
bool ScriptRunner::Running() const {
    return !AppServices::QuitRequested() && (frameBudget_ < 0 || framesRun_ < frameBudget_);
}

int ScriptRunner::RunFile(const std::string& path) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on some systems and would then read as an empty
    // script that passes, so it is ruled out first. The error_code form keeps a bad path from
    // throwing.
    if (std::filesystem::is_directory(path, ec)) {
        err_ << EscapeControls(path) << ": cannot run the script: it is a folder\n";
        return 2;
    }
    std::ifstream in(path);
    if (!in) {
        err_ << EscapeControls(path) << ": cannot open the script\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return RunText(ss.str(), path);
}

int ScriptRunner::RunText(const std::string& text, const std::string& file) {
    // Kept for the message prefix and for `scene`, which looks for relative files beside the
    // script.
    file_ = file;
    std::istringstream in(text);
    std::string line;
    line_ = 0;
    while (std::getline(in, line)) {
        ++line_;
        Args words;
        if (!SplitScriptLine(line, words)) {
            err_ << EscapeControls(file_) << ":" << line_ << ": unterminated quote\n";
            return 2;
        }
        if (words.empty()) continue;
        Failure f{0, ""};
        bool ok = Execute(words, f);
        // Checked after each command that succeeded, since the frame loops stop quietly when the
        // budget runs out. With a budget of 100, `frames 100` fails here even as the last line: a
        // script has to finish with frames to spare.
        if (ok && frameBudget_ >= 0 && framesRun_ >= frameBudget_) {
            f = Malformed("the budget of " + std::to_string(frameBudget_) + " frames is spent");
            ok = false;
        }
        if (!ok) {
            err_ << EscapeControls(file_) << ":" << line_ << ": " << EscapeControls(f.message)
                 << "\n";
            return f.code;
        }
        // A requested quit is a normal end: the remaining lines are skipped and the result is 0.
        if (AppServices::QuitRequested()) break;
    }
    return 0;
}

// Accepts a field that holds an object, optionally followed by a child path, or a plain scene
// path. On failure `f` is filled and `out` must not be used.
bool ScriptRunner::ResolvePath(const std::string& token, GameObject*& out, Failure& f) {
    FieldRef r;
    // The type must be registered too. An object named "Box.001" has the shape of a reference, but
    // without a type Box it falls through to the scene lookup.
    if (SplitFieldRef(token, r) && TypeRegistry::Get().Find(r.type)) {
        if (!r.fault.empty()) return f = Malformed(r.fault), false;
        ScriptValue v;
        // The token is rebuilt without its child path, so that ReadField returns the holder and an
        // empty reference can be told apart from a missing child.
        if (!ReadField(
                r.type + "." + r.field + (r.index >= 0 ? "[" + std::to_string(r.index) + "]" : ""),
                v, f))
            return false;
        GameObject* g = v.AsObject();
        if (!v.IsObject()) return f = Malformed(token + " is not an object reference"), false;
        if (!g) return f = Malformed(token + " refers to no object"), false;
        if (!r.rest.empty()) {
            // substr(1) drops the leading slash, making the path relative to the referenced
            // object.
            GameObject* child = g->Find(r.rest.substr(1));
            if (!child) return f = Malformed("no object at path '" + token + "'"), false;
            g = child;
        }
        out = g;
        return true;
    }
    out = world_.Find(token);
    if (!out) return f = Malformed("no object at path '" + token + "'"), false;
    return true;
}

// Finds the field and the object pointer it lives on (nullptr for statics).
static bool FindFieldTarget(const FieldRef& r, const FieldInfo*& field, void*& obj,
                            std::string& err) {
    const TypeInfo* t = TypeRegistry::Get().Find(r.type);
    if (!t) return err = "unknown type '" + r.type + "'", false;
    // Statics come first: they need no live instance, and one hides an instance field of the same
    // name.
    if (const FieldInfo* sf = t->FindStaticField(r.field)) {
        field = sf;
        obj = nullptr;
        return true;
    }
    field = t->FindField(r.field);
    if (!field) return err = "unknown field '" + r.field + "' of " + r.type, false;
    Component* c = TypeRegistry::Get().LiveInstance(*t);
    if (!c) return err = "no live " + r.type, false;
    // The accessors take a bare void*, so the pointer has to go through the type's own cast;
    // passing the Component pointer directly could give a wrong address.
    obj = t->cast(c);
    return true;
}

bool ScriptRunner::ReadField(const std::string& token, ScriptValue& out, Failure& f) {
    FieldRef r;
    if (!SplitFieldRef(token, r))
        return f = Malformed("expected TYPE.FIELD, got '" + token + "'"), false;
    if (!r.fault.empty()) return f = Malformed(r.fault), false;
    const FieldInfo* field;
    void* obj;
    std::string err;
    if (!FindFieldTarget(r, field, obj, err)) return f = Malformed(err), false;
    // A negative index can only be the -1 for "none" here, as faulty ones were refused above; the
    // upper bound is checked against the array's current size.
    if (r.index >= 0) {
        if (!field->isArray)
            return f = Malformed(token + ": " + r.field + " is not an array"), false;
        if (r.index >= field->size(obj))
            return f = Malformed(token + ": index outside the array of " +
                                 std::to_string(field->size(obj))),
                   false;
        out = field->getAt(obj, r.index);
    } else {
        out = field->get(obj);
    }
    // With a child path the field is just the starting point: the result becomes the child object
    // found below it.
    if (!r.rest.empty()) {
        GameObject* g = out.AsObject();
        GameObject* child = g ? g->Find(r.rest.substr(1)) : nullptr;
        if (!child) return f = Malformed("no object at path '" + token + "'"), false;
        out = child;
    }
    return true;
}

bool ScriptRunner::WriteField(const std::string& token, const ScriptValue& v, Failure& f) {
    FieldRef r;
    // A child path names an object, which cannot be assigned, so it is refused here although
    // ReadField accepts it.
    if (!SplitFieldRef(token, r) || !r.rest.empty())
        return f = Malformed("expected TYPE.FIELD, got '" + token + "'"), false;
    if (!r.fault.empty()) return f = Malformed(r.fault), false;
    const FieldInfo* field;
    void* obj;
    std::string err;
    if (!FindFieldTarget(r, field, obj, err)) return f = Malformed(err), false;
    // On a field that is no array the comma expression sets the error text and yields false, so
    // every refusal leaves through the one check below.
    const bool ok = r.index >= 0 ? (field->isArray ? field->setAt(obj, r.index, v, err)
                                                   : (err = r.field + " is not an array", false))
                                 : field->set(obj, v, err);
    if (!ok) return f = Malformed(token + ": " + err), false;
    return true;
}

// The order of the tests decides the kind: quoted text, boolean, integer, real, then field
// reference. So 3 is an integer, 3.0 a real, and Car.speed the value that field has now, which
// lets `set` copy one field to another.
bool ScriptRunner::ParseValue(const ScriptWord& w, ScriptValue& out, Failure& f) {
    if (w.quoted) return out = w.text, true;
    bool b;
    double d;
    if (ParseBool(w.text, b)) return out = b, true;
    long long i;
    bool tooBig = false;
    if (ToInteger(w.text, i, tooBig)) return out = i, true;
    // Without this stop an oversized integer would pass as a real and silently lose digits.
    if (tooBig) return f = Malformed("integer out of range: " + w.text), false;
    // Must come before the reference test, which would split 0.5 into type "0" and field "5".
    if (IsReal(w.text, d)) return out = d, true;
    FieldRef r;
    if (SplitFieldRef(w.text, r)) return ReadField(w.text, out, f);
    return f = Malformed("not a value: '" + w.text + "'"), false;
}

bool ScriptRunner::CallMethod(const std::string& token, const Args& a, size_t firstArg,
                              Failure& f) {
    const size_t dot = token.find('.');
    if (dot == std::string::npos)
        return f = Malformed("expected TYPE.METHOD, got '" + token + "'"), false;
    const std::string type = token.substr(0, dot), name = token.substr(dot + 1);
    const TypeInfo* t = TypeRegistry::Get().Find(type);
    if (!t) return f = Malformed("unknown type '" + type + "'"), false;
    std::vector<ScriptValue> args;
    // All arguments are evaluated before the method is looked up or called, so a bad argument
    // leaves the game untouched.
    for (size_t i = firstArg; i < a.size(); ++i) {
        ScriptValue v;
        if (!ParseValue(a[i], v, f)) return false;
        args.push_back(std::move(v));
    }
    const MethodInfo* m = t->FindStaticMethod(name);
    void* obj = nullptr;
    if (!m) {
        m = t->FindMethod(name);
        if (!m) return f = Malformed("unknown method '" + name + "' of " + type), false;
        Component* c = TypeRegistry::Get().LiveInstance(*t);
        if (!c) return f = Malformed("no live " + type), false;
        obj = t->cast(c);
    }
    // Filled by the call but not used: a script can see a method's effects, not its return value.
    ScriptValue ret;
    std::string err;
    if (!m->invoke(obj, args, ret, err)) return f = Malformed(token + ": " + err), false;
    return true;
}

// Runs one split line. `a` must hold at least one word, which RunText ensures by skipping empty
// lines. On false, `f` holds the message and the exit code.
bool ScriptRunner::Execute(const Args& a, Failure& f) {
    const std::string& cmd = a[0].text;
    // Counts the command itself, so `wait 2` needs 2.
    auto need = [&](size_t n, const char* usage) {
        if (a.size() != n) {
            f = Malformed(std::string("usage: ") + usage);
            return false;
        }
        return true;
    };
    if (cmd == "scene") {
        if (!need(2, "scene NAME|FILE.json")) return false;
        // A relative scene file is looked up beside the script first.
        std::string scene = a[1].text;
        // Applies to relative names with something before ".json"; other names, and files not
        // found beside the script, go to the world as written.
        if (scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0 &&
            scene[0] != '/') {
            const auto beside = std::filesystem::path(file_).parent_path() / scene;
            std::error_code ec;  // a name too long for the system is just not there
            if (std::filesystem::exists(beside, ec)) scene = beside.string();
        }
        if (!world_.LoadSceneNow(scene))
            return f = Malformed("scene '" + a[1].text + "' could not be loaded"), false;
        return true;
    }
    if (cmd == "wait") {
        double s;
        if (!need(2, "wait SECONDS")) return false;
        if (!IsReal(a[1].text, s) || s < 0 || s > kMaxWaitSeconds)
            return f = Malformed("wait takes seconds from 0 to " +
                                 std::to_string(static_cast<int>(kMaxWaitSeconds)) + ", got " +
                                 a[1].text),
                   false;
        // Frame lengths can vary with the hook, so the time is summed up as it passes; the last
        // frame may overshoot.
        if (hooks_.frameLength) {
            // Frames of their own length until the time has passed.
            for (double passed = 0; passed < s && Running();)
                passed += Step();
            return true;
        }
        // Whole frames until the unscaled time has passed (within float drift).
        const long long n = static_cast<long long>(std::ceil(s / frameDt_ - 1e-4));
        // The count is rounded up: at 1/60 s a wait of 0.01 is 0.6 frames and runs one, and a wait
        // of 0 runs none. The small subtraction makes a quotient of 60.00005 count as 60 frames,
        // not 61. The frame length must be above zero.
        for (long long i = 0; i < n && Running(); ++i)
            Step();
        return true;
    }
    if (cmd == "frames") {
        if (!need(2, "frames N")) return false;
        long long n;
        bool tooBig = false;
        if (!ToInteger(a[1].text, n, tooBig) || n < 0)
            return f = Malformed("frames takes a count, got " + a[1].text), false;
        for (long long i = 0; i < n && Running(); ++i)
            Step();
        return true;
    }
    if (cmd == "click") {
        if (!need(2, "click PATH")) return false;
        if (!hooks_.click) return f = Malformed("click is not available in this build"), false;
        GameObject* g;
        if (!ResolvePath(a[1].text, g, f)) return false;
        std::string err;
        // A button that refuses the click sets code 1 directly, with the hook's text as what was
        // found instead.
        if (!hooks_.click(g, err))
            return f = {1, "expected a clickable button at " + a[1].text + ", got " + err}, false;
        return true;
    }
    if (cmd == "call") {
        if (a.size() < 2) return f = Malformed("usage: call TYPE.METHOD [ARG ...]"), false;
        return CallMethod(a[1].text, a, 2, f);
    }
    if (cmd == "set") {
        if (a.size() == 4 && a[1].text == "store") {
            long long v;
            bool tooBig = false;
            // The store takes an int, so the range is checked before the cast, which would
            // otherwise change the number.
            if (!ToInteger(a[3].text, v, tooBig) || !std::in_range<int>(v))
                return f = Malformed("set store KEY INT takes an integer of -2147483648.." +
                                     "2147483647"s + ", got " + a[3].text),
                       false;
            SettingsStore::Current().SetInt(a[2].text, static_cast<int>(v));
            return true;
        }
        if (!need(3, "set TYPE.FIELD VALUE | set store KEY INT")) return false;
        ScriptValue v;
        if (!ParseValue(a[2], v, f)) return false;
        return WriteField(a[1].text, v, f);
    }
    if (cmd == "axis") {
        if (!need(3, "axis NAME VALUE")) return false;
        double v;
        // 1e300 is a finite double but does not fit the float an axis takes, hence the second
        // check.
        if (!IsReal(a[2].text, v) || !reflect::FiniteAs<float>(v))
            return f = Malformed("axis takes a number"), false;
        Input::SetOverride(a[1].text, static_cast<float>(v));
        return true;
    }
    if (cmd == "teleport") {
        if (!need(3, "teleport PATH TARGET_PATH")) return false;
        GameObject *g, *target;
        // Both ends are resolved before anything moves, so a wrong target path leaves the object
        // where it was.
        if (!ResolvePath(a[1].text, g, f) || !ResolvePath(a[2].text, target, f)) return false;
        if (hooks_.teleport)
            hooks_.teleport(g, target);
        else
            g->transform().SetPositionAndRotation(target->transform().position(),
                                                  target->transform().rotation());
        return true;
    }
    if (cmd == "active") {
        bool on;
        if (!need(3, "active PATH true|false")) return false;
        if (!ParseBool(a[2].text, on)) return f = Malformed("active takes true or false"), false;
        GameObject* g;
        if (!ResolvePath(a[1].text, g, f)) return false;
        g->SetActive(on);
        return true;
    }
    if (cmd == "screenshot") {
        if (!need(2, "screenshot FILE.png")) return false;
        if (!hooks_.screenshot)
            return f = Malformed("screenshot is not available in this build"), false;
        std::string err;
        if (!hooks_.screenshot(a[1].text, err)) return f = Malformed("screenshot: " + err), false;
        return true;
    }
    if (cmd == "expect") return Expect(a, f);
    // Lets later `expect` lines judge only what happened after this point, which matters most for
    // nolog and noevent.
    if (cmd == "clear") {
        if (!need(2, "clear log|events|urls")) return false;
        if (a[1].text == "log")
            DevLog::Clear();
        else if (a[1].text == "urls")
            AppServices::ClearOpenedURLs();
        else if (a[1].text == "events") {
            if (!hooks_.clearEvents)
                return f = Malformed("events are not available in this build"), false;
            hooks_.clearEvents();
        } else
            return f = Malformed("clear log|events|urls"), false;
        return true;
    }
    if (cmd == "print") {
        if (!need(2, "print PATH | TYPE.FIELD")) return false;
        FieldRef r;
        // The same test as in ResolvePath, so a dotted object name without a matching type prints
        // as an object.
        if (SplitFieldRef(a[1].text, r) && TypeRegistry::Get().Find(r.type)) {
            ScriptValue v;
            if (!ReadField(a[1].text, v, f)) return false;
            out_ << a[1].text << " = " << v.ToString() << "\n";
        } else {
            GameObject* g;
            if (!ResolvePath(a[1].text, g, f)) return false;
            const Vector3 p = g->transform().position();
            out_ << g->Path() << " active=" << (g->activeInHierarchy() ? "true" : "false")
                 << " tag=" << g->tag << " position=(" << p.x << ", " << p.y << ", " << p.z << ")";
            for (auto& c : g->components())
                out_ << " " << c->TypeName();
            out_ << "\n";
        }
        // Pushes the line out before the next command runs, so it is not held in the buffer while
        // frames go by.
        out_.flush();
        return true;
    }
    return f = Malformed("unknown command '" + cmd + "'"), false;
}

// Checks a condition once, at the current frame; it does not wait for it to come true. A first
// word that is none of the special kinds is read as TYPE.FIELD.
bool ScriptRunner::Expect(const Args& a, Failure& f) {
    if (a.size() < 3) return f = Malformed("usage: expect ..."), false;
    const std::string& what = a[1].text;
    // Returns the one quoted argument, or null with the usage error in `f`. Requiring quotes keeps
    // a bare word from passing as text. The pointer refers into `a`.
    auto quotedArg = [&](const char* usage) -> const std::string* {
        if (a.size() != 3 || !a[2].quoted) {
            f = Malformed(std::string("usage: ") + usage);
            return nullptr;
        }
        return &a[2].text;
    };
    if (what == "store" && !a[1].quoted) {
        long long wantInt;
        bool tooBig = false;
        // A wrong word count skips ToInteger and leaves tooBig false, so the message is then the
        // usage text.
        if (a.size() != 5 || !ToInteger(a[4].text, wantInt, tooBig))
            return f = Malformed(tooBig ? "integer out of range: " + a[4].text
                                        : "usage: expect store KEY OP INT"),
                   false;
        const ScriptValue got = SettingsStore::Current().GetInt(a[2].text);
        const ScriptValue want = wantInt;
        bool ok;
        if (!Compare(got, a[3].text, want, ok))
            return f = Malformed("unknown operator " + a[3].text), false;
        if (!ok)
            return f = Expected("store " + a[2].text + " " + a[3].text + " " + a[4].text,
                                got.ToString()),
                   false;
        return true;
    }
    if (what == "active") {
        bool want;
        if (a.size() != 4 || !ParseBool(a[3].text, want))
            return f = Malformed("usage: expect active PATH true|false"), false;
        GameObject* g;
        if (!ResolvePath(a[2].text, g, f)) return false;
        if (g->activeInHierarchy() != want)
            return f = Expected("active " + a[2].text + " " + a[3].text, want ? "false" : "true"),
                   false;
        return true;
    }
    if (what == "text") {
        if (a.size() != 4 || !a[3].quoted)
            return f = Malformed("usage: expect text PATH \"TEXT\""), false;
        if (!hooks_.readText) return f = Malformed("texts are not available in this build"), false;
        GameObject* g;
        if (!ResolvePath(a[2].text, g, f)) return false;
        std::string got;
        // An object without text is an error in the script, kept apart from a text that differs.
        if (!hooks_.readText(g, got)) return f = Malformed("no text at " + a[2].text), false;
        if (got != a[3].text)
            return f = Expected("text " + a[2].text + " " + Quote(a[3].text), Quote(got)), false;
        return true;
    }
    if (what == "log" || what == "nolog") {
        const std::string* s = quotedArg("expect log|nolog \"SUBSTRING\"");
        if (!s) return false;
        const bool has = DevLog::Contains(*s);
        if (what == "log" && !has)
            return f = Expected("a log line containing " + Quote(*s), "none"), false;
        if (what == "nolog" && has) {
            std::string line;
            // Each match overwrites the one before, so the message quotes the latest matching
            // line.
            for (auto& l : DevLog::Lines())
                if (l.text.find(*s) != std::string::npos) line = l.text;
            return f = Expected("no log line containing " + Quote(*s), Quote(line)), false;
        }
        return true;
    }
    if (what == "event" || what == "noevent") {
        const std::string* s = quotedArg("expect event|noevent \"NAME\"");
        if (!s) return false;
        if (!hooks_.events) return f = Malformed("events are not available in this build"), false;
        const auto events = hooks_.events();
        // Event names must match in full, unlike the log check, which looks for a substring.
        const bool has = std::find(events.begin(), events.end(), *s) != events.end();
        if (what == "event" && !has) {
            std::string seen;
            for (auto& e : events)
                seen += (seen.empty() ? "" : ", ") + Quote(e);
            return f = Expected("event " + Quote(*s), seen.empty() ? "no events" : seen), false;
        }
        if (what == "noevent" && has)
            return f = Expected("no event " + Quote(*s), "it was sent"), false;
        return true;
    }
    if (what == "url") {
        const std::string* s = quotedArg("expect url \"URL\"");
        if (!s) return false;
        const auto& urls = AppServices::OpenedURLs();
        if (std::find(urls.begin(), urls.end(), *s) == urls.end()) {
            std::string seen;
            for (auto& u : urls)
                seen += (seen.empty() ? "" : ", ") + Quote(u);
            return f = Expected("url " + Quote(*s), seen.empty() ? "no urls" : seen), false;
        }
        return true;
    }
    if (what == "scene") {
        const std::string* s = quotedArg("expect scene \"NAME\"");
        if (!s) return false;
        if (world_.sceneName() != *s)
            return f = Expected("scene " + Quote(*s), Quote(world_.sceneName())), false;
        return true;
    }
    // expect TYPE.FIELD OP VALUE
    if (a.size() != 4) return f = Malformed("usage: expect TYPE.FIELD OP VALUE"), false;
    ScriptValue got, want;
    // No frame runs between the two reads, so comparing two fields sees them at the same moment.
    if (!ReadField(what, got, f) || !ParseValue(a[3], want, f)) return false;
    bool ok;
    if (!Compare(got, a[2].text, want, ok))
        return f = Malformed("cannot compare " + got.ToString() + " " + a[2].text + " " +
                             want.ToString()),
               false;
    if (!ok) {
        // A bare word is shown by its value: if it was a field reference, the message gives what
        // that field held.
        const std::string wantText = a[3].quoted ? Quote(a[3].text) : want.ToString();
        const std::string gotText = got.IsText() ? Quote(got.ToString()) : got.ToString();
        return f = Expected(what + " " + a[2].text + " " + wantText, gotText), false;
    }
    return true;
}

}  // namespace cd
