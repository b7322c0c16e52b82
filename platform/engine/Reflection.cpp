/*
 * Keeps a registry of types and enums that can be searched by name or C++ type, and turns JSON or
 * script text into values. Parsers report failure by returning false, or a null object, with err
 * filled in. A button binding passes through in two stages: Load stores the names and defers
 * finding the objects, then Invoke looks the method up again in the registry on each call. That
 * lookup needs the target's component types to be registered beforehand.
 */
#include "platform/engine/Reflection.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"

namespace cd {

// ---- TypeInfo -------------------------------------------------------------

template <class V>
static auto FindNamed(const V& v, std::string_view n) -> decltype(&v[0]) {
    // The first match wins, and the result points into the container, not to a copy. The v[0] in
    // the return type is not evaluated, so an empty container simply gives null.
    for (auto& x : v)
        if (x.name == n) return &x;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    return FindNamed(fields, n);
}
const FieldInfo* TypeInfo::FindStaticField(std::string_view n) const {
    return FindNamed(staticFields, n);
}
const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    return FindNamed(methods, n);
}
const MethodInfo* TypeInfo::FindStaticMethod(std::string_view n) const {
    return FindNamed(staticMethods, n);
}

std::optional<int> EnumInfo::ValueOf(std::string_view member) const {
    // When two members share a value, both names are found here, but NameOf gives the first of
    // them.
    for (auto& [n, v] : members)
        if (n == member) return v;
    return std::nullopt;
}

std::string EnumInfo::NameOf(int value) const {
    for (auto& [n, v] : members)
        if (v == value) return n;
    // A value with no member is written as digits, so 7 becomes "7".
    return std::to_string(value);
}

// ---- Registry -------------------------------------------------------------

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index t) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = t;
    // The TypeInfo sits on the heap, so this pointer and the reference returned stay good while
    // types_ grows.
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    // Registering a name again points it at the newer entry.
    byName_[name] = raw;
    byType_.emplace(t, raw);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByType(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index t) const {
    auto it = enums_.find(t);
    return it == enums_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Of(const cd::Component* c) const {
    // The lookup uses the exact runtime class, so a component of an unregistered subclass gives
    // null even if its base is registered. Null is tested first because typeid throws on a
    // dereferenced null pointer.
    return c ? FindByType(typeid(*c)) : nullptr;
}

cd::Component* TypeRegistry::LiveInstance(const TypeInfo& t) const {
    // A type's own accessor is asked first; when it gives null, the scene is searched.
    if (t.instance)
        if (cd::Component* c = t.instance()) return c;
    World* w = World::Current();
    if (!w || !t.cast) return nullptr;
    for (auto* root : w->roots()) {
        // Depth first under each root, skipping inactive objects. A disabled component on an
        // active object still counts.
        for (auto* c : root->GetComponentsInChildren<cd::Component>(false))
            if (t.cast(c)) return c;
    }
    return nullptr;
}

// ---- Codec helpers ----------------------------------------------------------

namespace reflect {

const EnumInfo* FindEnum(std::type_index t) {
    return TypeRegistry::Get().FindEnum(t);
}

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            // dump() puts the offending value in the message, as in "an integer (5)". Arrays and
            // objects are only named, which keeps messages short.
            return "a switch (" + j.dump() + ")";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer (" + j.dump() + ")";
        case Json::value_t::number_float:
            return "a number (" + j.dump() + ")";
        case Json::value_t::string:
            return "a text (" + j.dump() + ")";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unknown value";
    }
}

bool LoadFloats(const Json& j, float* out, int minCount, int maxCount, std::string& err) {
    // The count is checked before anything is written, so out needs room for maxCount floats. In
    // the returns here the comma operator sets err and then yields false.
    if (!j.is_array() || static_cast<int>(j.size()) < minCount ||
        static_cast<int>(j.size()) > maxCount)
        return err = "expected an array of " + std::to_string(minCount) + " numbers, got " +
                     JsonTypeName(j),
               false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return err = "expected numbers in the array", false;
        // Tested before the cast, since a double such as 1e300 has no float value.
        if (!FiniteAs<float>(j[i].get<double>()))
            return err = "expected finite numbers in the array, got " + JsonTypeName(j[i]), false;
        // Elements ahead of a bad one are already written when this fails, and slots past the
        // array's end keep what the caller put there.
        out[i] = static_cast<float>(j[i].get<double>());
    }
    return true;
}

std::string FloatsText(const float* v, int n) {
    std::string s = "(";
    char buf[32];
    for (int i = 0; i < n; ++i) {
        // %g keeps six significant digits, so 0.1234567 is written as 0.123457.
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v[i]));
        s += (i ? ", " : "") + std::string(buf);
    }
    return s + ")";
}

bool ParseFloatsText(const ScriptValue& v, float* out, int n, std::string& err) {
    const std::string* t = v.AsText();
    if (!t) return err = "expected \"(x, y, ...)\" with " + std::to_string(n) + " numbers", false;
    std::string s = *t;
    // With brackets and commas blanked, "(1, 2, 3)", "[1,2,3]" and "1 2 3" all read the same.
    for (char& c : s)
        if (c == '(' || c == ')' || c == ',' || c == '[' || c == ']') c = ' ';
    std::istringstream in(s);
    // Numbers are gathered here first, so a failure halfway leaves out unchanged.
    float read[4] = {};
    for (int i = 0; i < n && i < 4; ++i)
        if (!(in >> read[i]) || !std::isfinite(read[i]))
            return err = "expected " + std::to_string(n) + " finite numbers in " + *t, false;
    for (int i = 0; i < n && i < 4; ++i)
        out[i] = read[i];
    return true;
}

GameObject* ResolveScriptObject(const ScriptValue& v, std::string& err) {
    if (v.IsObject()) {
        // The value can still be of object kind after its object was freed, so null is returned
        // with a reason.
        if (!v.AsObject()) err = "the object is gone";
        return v.AsObject();
    }
    if (const std::string* p = v.AsText()) {
        // With no current World, a path fails just like one that names nothing.
        GameObject* g = World::Current() ? World::Current()->Find(*p) : nullptr;
        if (!g) err = "no object at path '" + *p + "'";
        return g;
    }
    err = "expected an object path, got " + v.ToString();
    return nullptr;
}

bool Codec<Color>::Load(const Json& j, Color& out, LoadContext&, std::string& err) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Seven characters are "#" and six digits, nine add two for alpha.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
            // strtoul stops at the first character it can't use, so "#12345G" leaves end on the G
            // and is refused.
            if (end && *end == '\0') {
                const bool alpha = s.size() == 9;
                // Dropping the alpha byte lets both lengths share the shifts below: "#FF800040"
                // gives rgb 0xFF8000, so r is 1, g 128/255, b 0, and a is 0x40/255, about 0.25.
                const unsigned long rgb = alpha ? v >> 8 : v;
                out.r = static_cast<float>((rgb >> 16) & 0xff) / 255.f;
                out.g = static_cast<float>((rgb >> 8) & 0xff) / 255.f;
                out.b = static_cast<float>(rgb & 0xff) / 255.f;
                out.a = alpha ? static_cast<float>(v & 0xff) / 255.f : 1.f;
                return true;
            }
        }
        return err = "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got " + s,
               false;
    }
    // The preset fourth value makes a three-number array opaque.
    float c[4] = {1, 1, 1, 1};
    if (!LoadFloats(j, c, 3, 4, err)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool Codec<ButtonBinding>::Load(const Json& j, ButtonBinding& out, LoadContext& ctx,
                                std::string& err) {
    if (!j.is_object() || !j.contains("target") || !j.contains("method") ||
        !j["target"].is_string() || !j["method"].is_string())
        return err = "expected {\"target\": PATH, \"method\": NAME, \"arg\": optional}", false;
    // A misspelt key fails the load instead of being ignored.
    for (auto& [k, _] : j.items())
        if (k != "target" && k != "method" && k != "arg")
            return err = "unknown key '" + k + "' in a button binding", false;
    out.method = j["method"].get<std::string>();
    const std::string target = j["target"].get<std::string>();
    int argKind = 0;  // 0 none, 1 int, 2 object
    std::string argPath;
    if (j.contains("arg")) {
        const Json& a = j["arg"];
        if (int i; JsonInteger(a, i)) {
            out.intArg = i;
            argKind = 1;
        } else if (a.is_string()) {
            argPath = a.get<std::string>();
            // The flag is set now, while the object itself is filled in by the deferred step.
            out.hasObjectArg = true;
            argKind = 2;
        } else {
            return err = "a button argument is an integer or an object path", false;
        }
    }
    auto resolve = ctx.resolve;
    GameObject* self = ctx.self;
    // The closure writes through this address later, so the binding must not move or be freed
    // before the deferred step has run.
    ButtonBinding* slot = &out;
    // Strings and argKind are captured by value because these locals are gone by the time the
    // closure runs.
    ctx.Defer([=](std::string& e) {
        GameObject* g = resolve(target, self);
        if (!g) return e = "dangling reference '" + target + "'", false;
        slot->target.reset(g);
        if (argKind == 2) {
            GameObject* a = resolve(argPath, self);
            if (!a) return e = "dangling reference '" + argPath + "'", false;
            slot->objectArg.reset(a);
        }
        // One component with a method of this name and argument count is enough, the same test
        // Invoke uses to choose.
        const size_t want = argKind == 0 ? 0 : 1;
        for (auto& c : g->components()) {
            const TypeInfo* t = TypeRegistry::Get().Of(c.get());
            const MethodInfo* m = t ? t->FindMethod(slot->method) : nullptr;
            if (m && m->argTypes.size() == want) return true;
        }
        return e = "no component on '" + target + "' has a method " + slot->method + " taking " +
                   (argKind == 0   ? "no argument"
                    : argKind == 1 ? "an int"
                                   : "an object"),
               false;
    });
    return true;
}

}  // namespace reflect

bool ButtonBinding::Invoke() const {
    GameObject* g = target.get();
    if (!g) {
        DevLog::Error("button binding " + method + ": the target is gone");
        return false;
    }
    std::vector<ScriptValue> args;
    // intArg is tested for presence, not for value, so an argument of 0 is still passed.
    if (intArg) args.emplace_back(*intArg);
    // Going by the flag passes a null object when the argument has been freed, so the count still
    // matches the method.
    if (hasObjectArg) args.emplace_back(objectArg.get());
    // Copy: the method may add or remove components of the target.
    std::vector<Component*> comps;
    for (auto& c : g->components())
        comps.push_back(c.get());
    for (Component* c : comps) {
        const TypeInfo* t = TypeRegistry::Get().Of(c);
        const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
        // Components are tried in the order they were added, and the first match is the only one
        // called, even if it fails.
        if (!m || m->argTypes.size() != args.size()) continue;
        ScriptValue ret;
        std::string err;
        // t can't be null here, since m was found through it. The cast hands invoke a pointer of
        // the registered type.
        if (!m->invoke(t->cast(c), args, ret, err)) {
            DevLog::Error("button binding " + g->Path() + "." + method + ": " + err);
            return false;
        }
        return true;
    }
    DevLog::Error("button binding: no method " + method + " on '" + g->Path() + "'");
    return false;
}

void RegisterEngineTypes() {
    auto& r = TypeRegistry::Get();
    // The addresses of Time's static members are registered, not their present values.
    r.Static<Time>("Time")
        .Static("timeScale", &Time::timeScale)
        .Static("deltaTime", &Time::deltaTime)
        .Static("unscaledDeltaTime", &Time::unscaledDeltaTime)
        .Static("fixedDeltaTime", &Time::fixedDeltaTime)
        .Static("time", &Time::time)
        .Static("unscaledTime", &Time::unscaledTime)
        .Static("realtimeSinceStartup", &Time::realtimeSinceStartup)
        .Static("frameCount", &Time::frameCount)
        .Static("targetFrameRate", &Time::targetFrameRate);
}

}  // namespace cd
