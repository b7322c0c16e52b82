/*
 * Turns C++ members, statics and functions into type-erased accessors that can be looked up by
 * name. A TypeBuilder takes a pointer to a member or function and stores a FieldInfo or MethodInfo
 * in the TypeInfo that the registry owns; the closures inside remember the real type and reach the
 * storage through a void pointer. The conversions are done by the Codec specializations, with Load
 * for JSON and Get and Set for ScriptValue. Object references read from JSON take two passes: Load
 * queues a fixup in LoadContext, and the reference is filled when that fixup runs. Failures are
 * reported by returning false with a text in err.
 */
#pragma once
// Reflection: the one registry of component types, their scene-set fields and
// callable methods, and of the statics that other code reaches by class name
// ("Constants.passengerCount", "Time.timeScale"). Scene files, button
// bindings, automation scripts and dumps all go through it.
//
// Registration (once per process, from a module's Register...Types()):
//   TypeRegistry::Get().Component<Car>("Car")
//       .Field("speed", &Car::speed)           // scene-set and scriptable
//       .Method("Honk", &Car::Honk)            // buttons and `call`
//       .Instance(&Car::instance);             // the live instance for scripts
//   TypeRegistry::Get().Static<Constants>("Constants")
//       .Static("passengerCount", &Constants::passengerCount)
//       .StaticMethod("SetSessionValue", &Constants::SetSessionValue);
//
// Field types: bool, int, float, double, std::string, Vector2/3/4, Color,
// Quaternion (Euler degrees in files), registered enums, Ref<GameObject>,
// Ref<SomeComponent> (a file gives the path of the object that carries it),
// ButtonBinding, and std::vector of any of these.
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ScriptValue.h"

namespace cd {

using Json = nlohmann::ordered_json;

// State of one scene file load, handed to field decoders. References are
// resolved after every object of the file exists, through Defer.
class LoadContext {
  public:
    std::string file;            // file being read, for messages
    std::string pointer;         // JSON location of the value being read
    GameObject* self = nullptr;  // object whose component is being read
    // Resolves an object path (from the scene root, or "./child" from self).
    std::function<GameObject*(std::string_view path, GameObject* self)> resolve;
    // Pending second-pass work. A fixup holds raw pointers into the components being loaded, so
    // those components and their arrays must stay where they are until it has run.
    std::vector<std::function<bool(std::string& err)>> fixups;

    void Defer(std::function<bool(std::string& err)> fixup) { fixups.push_back(std::move(fixup)); }
};

// A button's onClick entry: a method of a component on `target`, with an
// optional integer or object argument.
struct ButtonBinding {
    // This reference is filled by name lookup at load time like other references, so it can be
    // null; Codec<ButtonBinding>::Get prints "null" in its place.
    Ref<GameObject> target;
    std::string method;
    std::optional<int> intArg;
    bool hasObjectArg = false;
    Ref<GameObject> objectArg;
    // Calls the method on the first component of target that has it. False
    // (with an error line) when the target is gone or has no such method.
    bool Invoke() const;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
    // Returns an empty optional for a name that is not a member, which the enum codec turns into
    // an "expected a member of" error.
    std::optional<int> ValueOf(std::string_view member) const;
    std::string NameOf(int value) const;
};

// Type-erased access to one field. The obj passed to these functions must point to the exact type
// the field was registered on, as TypeInfo::cast yields it, because the closures cast it back
// without a check. For static fields obj is ignored and may be null.
struct FieldInfo {
    std::string name;
    std::string typeName;
    // Set by MakeField for std::vector fields. The functions size, getAt and setAt are filled only
    // in that case; on other fields they are empty and calling them throws std::bad_function_call,
    // so test this flag first.
    bool isArray = false;
    std::function<bool(void* obj, const Json& j, LoadContext& ctx, std::string& err)> load;
    std::function<ScriptValue(void* obj)> get;
    std::function<bool(void* obj, const ScriptValue& v, std::string& err)> set;
    std::function<int(void* obj)> size;
    std::function<ScriptValue(void* obj, int index)> getAt;
    std::function<bool(void* obj, int index, const ScriptValue& v, std::string& err)> setAt;
};

struct MethodInfo {
    std::string name;
    std::vector<std::string> argTypes;
    // Returns false with err set, and without running the method, when the argument count differs
    // or an argument does not convert. On success ret holds the converted result, or an empty
    // ScriptValue for a void method.
    std::function<bool(void* obj, const std::vector<ScriptValue>& args, ScriptValue& ret,
                       std::string& err)>
        invoke;
};

struct TypeInfo {
    std::string name;
    // std::type_index has no default constructor, so void serves as the initial value until a real
    // type is put in.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for static classes
    // Yields null when the component is not of this type. Its result, not the Component pointer
    // itself, is what the field and method closures expect: with multiple inheritance the two
    // addresses can differ.
    std::function<void*(Component*)> cast;               // component -> this type's pointer
    std::function<Component*()> instance;                // registered single instance
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> staticFields;
    std::vector<MethodInfo> methods;
    std::vector<MethodInfo> staticMethods;

    const FieldInfo* FindField(std::string_view n) const;
    const FieldInfo* FindStaticField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    const MethodInfo* FindStaticMethod(std::string_view n) const;
    // Depends on Component() filling create for each type it registers, even one that cannot be
    // constructed, while Static() leaves it empty.
    bool IsComponent() const { return static_cast<bool>(create); }
};

// ---- Field codecs -------------------------------------------------------

namespace reflect {

const EnumInfo* FindEnum(std::type_index t);
std::string JsonTypeName(const Json& j);

// True when `d` is finite and within the range of T (a float field refuses
// 1e39, which would turn into infinity).
template <class T>
bool FiniteAs(double d) {
    // The lower bound is the negated max because numeric_limits::min() of a floating type is its
    // smallest positive normal value, not its most negative one. Infinity and NaN are already
    // refused by isfinite.
    return std::isfinite(d) && d >= -static_cast<double>(std::numeric_limits<T>::max()) &&
           d <= static_cast<double>(std::numeric_limits<T>::max());
}

// The value of a JSON number that is whole and fits T; false otherwise (no
// wrapping: 4294967496 does not fit an int).
template <class T>
bool JsonInteger(const Json& j, T& out) {
    // Must come before the signed test: nlohmann's is_number_integer() is also true for unsigned
    // numbers, and reading 18446744073709551615 as a long long would wrap to -1.
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        if (!std::in_range<T>(u)) return false;
        return out = static_cast<T>(u), true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<long long>();
        if (!std::in_range<T>(i)) return false;
        return out = static_cast<T>(i), true;
    }
    if (j.is_number_float()) {
        // A number written as 3.0 is accepted as 3, while 2.5 is refused because its floor is 2.
        // The bounds have to be tested before the cast, since converting a double outside the
        // range of long long is undefined behaviour. The lower bound itself is allowed, as -2^63
        // is a valid long long.
        const double d = j.get<double>();
        // 2^63 is the first double above every long long.
        if (!std::isfinite(d) || std::floor(d) != d || d < -9223372036854775808.0 ||
            d >= 9223372036854775808.0)
            return false;
        const auto i = static_cast<long long>(d);
        if (!std::in_range<T>(i)) return false;
        return out = static_cast<T>(i), true;
    }
    return false;
}

// Declared without a body, so registering a field, argument or return type that has no
// specialization fails at compile time instead of at run time.
template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
    static std::string Name() { return "bool"; }
    static bool Load(const Json& j, bool& out, LoadContext&, std::string& err) {
        if (!j.is_boolean()) return err = "expected true or false, got " + JsonTypeName(j), false;
        out = j.get<bool>();
        return true;
    }
    static ScriptValue Get(const bool& v) { return v; }
    static bool Set(bool& out, const ScriptValue& v, std::string& err) {
        if (v.IsBool()) return out = std::get<bool>(v.v), true;
        // Scripts may give 0 or 1 for a bool; 2 falls through to the error instead of counting as
        // true.
        if (auto i = v.AsInt(); i && (*i == 0 || *i == 1)) return out = *i == 1, true;
        return err = "expected true or false, got " + v.ToString(), false;
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // One name covers every integer width. The exact limits show up only in the error text through
    // Range(), for example 0..255 for an unsigned char.
    static std::string Name() { return "int"; }
    static std::string Range() {
        return std::to_string(std::numeric_limits<T>::min()) + ".." +
               std::to_string(std::numeric_limits<T>::max());
    }
    static bool Load(const Json& j, T& out, LoadContext&, std::string& err) {
        if (JsonInteger(j, out)) return true;
        // JsonInteger leaves out untouched when it fails, so the old value survives both errors.
        // The first message is for values that are no number at all; the second adds the range for
        // numbers such as 2.5 or one too large for T.
        if (!j.is_number()) return err = "expected an integer, got " + JsonTypeName(j), false;
        return err = "expected an integer of " + Range() + ", got " + JsonTypeName(j), false;
    }
    static ScriptValue Get(const T& v) { return static_cast<long long>(v); }
    static bool Set(T& out, const ScriptValue& v, std::string& err) {
        // AsInt gives the wide value and in_range checks it against T before narrowing, so 300 set
        // on an unsigned char field is refused and does not become 44.
        if (auto i = v.AsInt(); i && std::in_range<T>(*i)) return out = static_cast<T>(*i), true;
        if (v.IsNumber())
            return err = "expected an integer of " + Range() + ", got " + v.ToString(), false;
        return err = "expected an integer, got " + v.ToString(), false;
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Name() { return "float"; }
    static bool Load(const Json& j, T& out, LoadContext&, std::string& err) {
        if (!j.is_number()) return err = "expected a number, got " + JsonTypeName(j), false;
        // The check is made on the double, before narrowing, because a float conversion beyond the
        // float range could no longer be detected reliably afterwards.
        if (!FiniteAs<T>(j.get<double>()))
            return err = "expected a finite number, got " + JsonTypeName(j), false;
        out = static_cast<T>(j.get<double>());
        return true;
    }
    static ScriptValue Get(const T& v) { return static_cast<double>(v); }
    static bool Set(T& out, const ScriptValue& v, std::string& err) {
        if (v.IsNumber() && FiniteAs<T>(*v.AsNumber()))
            return out = static_cast<T>(*v.AsNumber()), true;
        if (v.IsNumber()) return err = "expected a finite number, got " + v.ToString(), false;
        return err = "expected a number, got " + v.ToString(), false;
    }
};

template <>
struct Codec<std::string> {
    static std::string Name() { return "string"; }
    static bool Load(const Json& j, std::string& out, LoadContext&, std::string& err) {
        if (!j.is_string()) return err = "expected a text, got " + JsonTypeName(j), false;
        out = j.get<std::string>();
        return true;
    }
    static ScriptValue Get(const std::string& v) { return v; }
    static bool Set(std::string& out, const ScriptValue& v, std::string& err) {
        if (v.IsText()) return out = *v.AsText(), true;
        return err = "expected a text, got " + v.ToString(), false;
    }
};

bool LoadFloats(const Json& j, float* out, int minCount, int maxCount, std::string& err);
std::string FloatsText(const float* v, int n);
bool ParseFloatsText(const ScriptValue& v, float* out, int n, std::string& err);

// Shared by the vector types. It hands the address of element 0 to helpers that work on N floats,
// so V must store its components as N consecutive floats with nothing in between.
template <class V, int N>
struct VecCodec {
    static std::string Name() { return "vector" + std::to_string(N); }
    static bool Load(const Json& j, V& out, LoadContext&, std::string& err) {
        return LoadFloats(j, &out[0], N, N, err);
    }
    static ScriptValue Get(const V& v) { return FloatsText(&v[0], N); }
    static bool Set(V& out, const ScriptValue& v, std::string& err) {
        return ParseFloatsText(v, &out[0], N, err);
    }
};
template <>
struct Codec<Vector2> : VecCodec<Vector2, 2> {};
template <>
struct Codec<Vector3> : VecCodec<Vector3, 3> {};
template <>
struct Codec<Vector4> : VecCodec<Vector4, 4> {};

template <>
struct Codec<Color> {
    static std::string Name() { return "color"; }
    static bool Load(const Json& j, Color& out, LoadContext&, std::string& err);
    // Treats the colour as four consecutive floats starting at r, so the member order and packing
    // of Color matter here and in Set.
    static ScriptValue Get(const Color& c) { return FloatsText(&c.r, 4); }
    static bool Set(Color& out, const ScriptValue& v, std::string& err) {
        return ParseFloatsText(v, &out.r, 4, err);
    }
};

template <>
struct Codec<Quaternion> {
    static std::string Name() { return "rotation"; }
    static bool Load(const Json& j, Quaternion& out, LoadContext&, std::string& err) {
        // The angles go into a local first, so a malformed value leaves the stored rotation
        // unchanged.
        Vector3 e;
        if (!LoadFloats(j, &e[0], 3, 3, err)) return false;
        out = math::Euler(e);
        return true;
    }
    static ScriptValue Get(const Quaternion& q) {
        // Different angle triples can describe the same rotation, so the text read back need not
        // match the angles that were set, for example after setting 370 degrees about one axis.
        const Vector3 e = math::EulerAngles(q);
        return FloatsText(&e[0], 3);
    }
    static bool Set(Quaternion& out, const ScriptValue& v, std::string& err) {
        Vector3 e;
        if (!ParseFloatsText(v, &e[0], 3, err)) return false;
        out = math::Euler(e);
        return true;
    }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Looked up on each call, so loading and setting by member name work even if the enum is
    // registered after the field. The field's typeName, however, is taken once in MakeField and
    // stays "enum" unless the enum was registered first.
    static const EnumInfo* Info() { return FindEnum(typeid(E)); }
    static std::string Name() { return Info() ? Info()->name : "enum"; }
    static bool Load(const Json& j, E& out, LoadContext&, std::string& err) {
        // An integer is stored as it is, with no lookup in the member list; only text is matched
        // against the registered names. Enums that were never registered can therefore still be
        // loaded by number.
        if (int i; JsonInteger(j, i)) return out = static_cast<E>(i), true;
        if (j.is_string() && Info())
            if (auto v = Info()->ValueOf(j.get<std::string>()))
                return out = static_cast<E>(*v), true;
        return err = "expected a member of " + Name() + ", got " + j.dump(), false;
    }
    static ScriptValue Get(const E& v) { return static_cast<int>(v); }
    static bool Set(E& out, const ScriptValue& v, std::string& err) {
        if (auto i = v.AsInt(); i && std::in_range<int>(*i)) return out = static_cast<E>(*i), true;
        if (v.IsText() && Info())
            if (auto x = Info()->ValueOf(*v.AsText())) return out = static_cast<E>(*x), true;
        return err = "expected a member of " + Name() + ", got " + v.ToString(), false;
    }
};

GameObject* ResolveScriptObject(const ScriptValue& v, std::string& err);

template <class C>
struct Codec<Ref<C>> {
    static std::string Name() {
        if constexpr (std::is_same_v<C, GameObject>)
            return "object";
        else
            return "component reference";
    }
    // Maps the object named in a file or script to what the reference stores: the object itself,
    // or its component of type C. Null means there is no such component, which callers report as
    // an error of its own.
    static C* FromObject(GameObject* g) {
        if constexpr (std::is_same_v<C, GameObject>)
            return g;
        else
            return g ? g->GetComponent<C>() : nullptr;
    }
    static bool Load(const Json& j, Ref<C>& out, LoadContext& ctx, std::string& err) {
        // A JSON null clears the reference at once and needs no fixup.
        if (j.is_null()) return out.reset(), true;
        if (!j.is_string()) return err = "expected an object path, got " + JsonTypeName(j), false;
        const std::string path = j.get<std::string>();
        // The resolver and self are copied because the fixup runs later, when ctx.self may already
        // name another object; a "./child" path has to be resolved from the object that owned this
        // value.
        auto resolve = ctx.resolve;
        GameObject* self = ctx.self;
        // The fixup writes through this address, so the storage behind out must outlive the load
        // call and must not move before the fixup has run.
        Ref<C>* slot = &out;
        ctx.Defer([=](std::string& e) {
            GameObject* g = resolve(path, self);
            if (!g) return e = "dangling reference '" + path + "'", false;
            C* c = FromObject(g);
            if (!c)
                return e = "object '" + path + "' has no component of the referenced type", false;
            slot->reset(c);
            return true;
        });
        // True here means only that the value has the right form. A path that leads nowhere, or to
        // an object without the component, is reported by the fixup.
        return true;
    }
    // A component reference is shown to scripts as the object that carries it, the same form that
    // Set accepts, so a value read from one field can be assigned to another.
    static ScriptValue Get(const Ref<C>& r) {
        if constexpr (std::is_same_v<C, GameObject>)
            return r.get();
        else
            return r ? r->gameObject() : static_cast<GameObject*>(nullptr);
    }
    static bool Set(Ref<C>& out, const ScriptValue& v, std::string& err) {
        // None clears the reference and counts as success, whereas a value that does not resolve
        // to an object fails and leaves the old reference in place.
        if (v.IsNone()) return out.reset(), true;
        GameObject* g = ResolveScriptObject(v, err);
        if (!g) return false;
        C* c = FromObject(g);
        if (!c)
            return err = "object '" + g->Path() + "' has no component of the referenced type",
                   false;
        out.reset(c);
        return true;
    }
};

// Raw object pointers appear only as method arguments (button bindings).
template <>
struct Codec<GameObject*> {
    static std::string Name() { return "object"; }
    static bool Set(GameObject*& out, const ScriptValue& v, std::string& err) {
        // None is a valid null argument and must be handled first, because below a null result
        // means that resolving failed.
        if (v.IsNone()) return out = nullptr, true;
        out = ResolveScriptObject(v, err);
        return out != nullptr;
    }
    static ScriptValue Get(GameObject* g) { return g; }
};

template <>
struct Codec<ButtonBinding> {
    static std::string Name() { return "button binding"; }
    static bool Load(const Json& j, ButtonBinding& out, LoadContext& ctx, std::string& err);
    static ScriptValue Get(const ButtonBinding& b) {
        return (b.target ? b.target->Path() : std::string("null")) + "." + b.method;
    }
    static bool Set(ButtonBinding&, const ScriptValue&, std::string& err) {
        return err = "button bindings are set in scene files only", false;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    using Elem = Codec<T>;
    static std::string Name() { return "array of " + Elem::Name(); }
    static bool Load(const Json& j, std::vector<T>& out, LoadContext& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected an array, got " + JsonTypeName(j), false;
        out.clear();
        // The array gets its final size before any element is loaded. Reference elements queue
        // fixups that hold the address of out[i]; growing the array inside the loop would move the
        // elements and leave those addresses dangling.
        out.resize(j.size());
        const std::string base = ctx.pointer;
        for (size_t i = 0; i < j.size(); ++i) {
            // Extends the location per element, so the third element under "/items" is read as
            // "/items/2". A failed element returns with the pointer still on it, which lets an
            // error message name the exact spot; base is restored only on success.
            ctx.pointer = base + "/" + std::to_string(i);
            if (!Elem::Load(j[i], out[i], ctx, err)) return false;
        }
        ctx.pointer = base;
        return true;
    }
    // Joins the elements into one text such as "[1, 2, 3]" for display. Single elements are read
    // through FieldInfo::getAt instead.
    static ScriptValue Get(const std::vector<T>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? ", " : "") + Elem::Get(v[i]).ToString();
        return s + "]";
    }
    static bool Set(std::vector<T>&, const ScriptValue&, std::string& err) {
        return err = "set an element of an array with FIELD[N]", false;
    }
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Builds the accessors of a field from a function that yields a reference to
// its storage for a given object pointer.
template <class F, class Access>
FieldInfo MakeField(std::string name, Access access) {
    // Each closure keeps its own copy of access and calls it on every use, so no address is
    // cached: one FieldInfo serves all objects of the type.
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Codec<F>::Name();
    f.load = [access](void* o, const Json& j, LoadContext& ctx, std::string& err) {
        return Codec<F>::Load(j, access(o), ctx, err);
    };
    f.get = [access](void* o) { return Codec<F>::Get(access(o)); };
    f.set = [access](void* o, const ScriptValue& v, std::string& err) {
        return Codec<F>::Set(access(o), v, err);
    };
    if constexpr (IsVector<F>::value) {
        using E = typename F::value_type;
        f.isArray = true;
        f.size = [access](void* o) { return static_cast<int>(access(o).size()); };
        f.getAt = [access](void* o, int i) -> ScriptValue {
            auto& v = access(o);
            // A bad index reads as an empty ScriptValue here, while setAt reports it as an error.
            // The negative test comes first, as -1 cast to size_t would turn into a huge number.
            if (i < 0 || static_cast<size_t>(i) >= v.size()) return {};
            if constexpr (std::is_same_v<E, bool>)
                return static_cast<bool>(v[static_cast<size_t>(i)]);
            else
                return Codec<E>::Get(v[static_cast<size_t>(i)]);
        };
        f.setAt = [access](void* o, int i, const ScriptValue& val, std::string& err) {
            auto& v = access(o);
            if (i < 0 || static_cast<size_t>(i) >= v.size())
                return err = "index " + std::to_string(i) + " outside the array of " +
                             std::to_string(v.size()),
                       false;
            if constexpr (std::is_same_v<E, bool>) {
                // std::vector<bool> has no real bool elements to bind a reference to, so the value
                // is converted in a local and then stored.
                bool b = false;
                if (!Codec<bool>::Set(b, val, err)) return false;
                v[static_cast<size_t>(i)] = b;
                return true;
            } else {
                return Codec<E>::Set(v[static_cast<size_t>(i)], val, err);
            }
        };
    }
    return f;
}

// Strips const and references, so a parameter of type const std::string& is converted and held as
// a std::string of its own.
template <class A>
using Plain = std::remove_cvref_t<A>;

template <class... A, size_t... I>
bool ConvertArgs(const std::vector<ScriptValue>& in, std::tuple<Plain<A>...>& out, std::string& err,
                 std::index_sequence<I...>) {
    // The fold converts from left to right and stops at the first failure, so err describes the
    // first bad argument. in[I] is not bounds-checked; the caller must have compared the counts
    // already.
    return (Codec<Plain<A>>::Set(std::get<I>(out), in[I], err) && ...);
}

// R and A are given explicitly by the builder, and call is a closure taking the object pointer
// followed by the arguments.
template <class R, class... A, class Call>
MethodInfo MakeMethod(std::string name, Call call) {
    MethodInfo m;
    m.name = std::move(name);
    m.argTypes = {Codec<Plain<A>>::Name()...};
    m.invoke = [call](void* o, const std::vector<ScriptValue>& args, ScriptValue& ret,
                      std::string& err) {
        // The count must match exactly, since default arguments are not part of a function
        // pointer's type. A two-parameter method called with one value reports "takes 2
        // argument(s), got 1".
        if (args.size() != sizeof...(A))
            return err = "takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                         std::to_string(args.size()),
                   false;
        // Holds the converted arguments for the duration of the call. They are passed on as
        // lvalues, so what a method writes to a non-const reference parameter lands in this tuple
        // and is dropped afterwards.
        std::tuple<Plain<A>...> conv;
        if (!ConvertArgs<A...>(args, conv, err, std::index_sequence_for<A...>{})) return false;
        // A void result cannot be passed to a codec, so it needs its own branch, which clears
        // whatever ret held before.
        if constexpr (std::is_void_v<R>) {
            std::apply([&](auto&... a) { call(o, a...); }, conv);
            ret = {};
        } else {
            ret = Codec<Plain<R>>::Get(std::apply([&](auto&... a) { return call(o, a...); }, conv));
        }
        return true;
    };
    return m;
}

}  // namespace reflect

// ---- Registry -----------------------------------------------------------

template <class T>
class TypeBuilder;

class TypeRegistry {
  public:
    static TypeRegistry& Get();

    template <class T>
    TypeBuilder<T> Component(const std::string& name);
    template <class T>
    TypeBuilder<T> Static(const std::string& name);
    template <class E>
    void Enum(const std::string& name, std::vector<std::pair<std::string, int>> members) {
        // Keyed by type rather than name. Unlike fields and methods, where the first registration
        // wins, registering an enum again replaces the earlier entry.
        enums_[typeid(E)] = EnumInfo{name, std::move(members)};
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* FindByType(std::type_index t) const;
    const EnumInfo* FindEnum(std::type_index t) const;
    // The TypeInfo of a live component's dynamic type (null when unregistered).
    const TypeInfo* Of(const cd::Component* c) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
    // True when the type was registered already (registration is idempotent).
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // Finds the live instance of a component type: its registered single
    // instance, else the first active component of the type in the world.
    cd::Component* LiveInstance(const TypeInfo& t) const;

  private:
    TypeInfo& Add(const std::string& name, std::type_index t);
    // Held through unique_ptr so that a TypeInfo keeps its address when the vector grows; the maps
    // below and live TypeBuilders point to it directly.
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

// Chained registration of members for one type. Built with a null TypeInfo it ignores every call,
// which is how a repeated registration of the same name becomes harmless.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo* info) : info_(info) {}

    // A scene-set field; `member` may belong to a base class of T.
    template <class F, class C>
    TypeBuilder& Field(const std::string& name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        // The first field of a name wins and a repeat is skipped without an error. The method and
        // static variants below follow the same rule, so of two overloads registered under one
        // name only the first can be called.
        if (!info_ || info_->FindField(name)) return *this;
        info_->fields.push_back(reflect::MakeField<F>(
            name, [member](void* o) -> F& { return static_cast<T*>(o)->*member; }));
        return *this;
    }
    // A field read and written through functions.
    template <class F>
    TypeBuilder& Property(const std::string& name, std::function<F(T&)> get,
                          std::function<void(T&, const F&)> set) {
        if (!info_ || info_->FindField(name)) return *this;
        FieldInfo f;
        f.name = name;
        f.typeName = reflect::Codec<F>::Name();
        f.load = [set](void* o, const Json& j, LoadContext& ctx, std::string& err) {
            // Decodes into a temporary, so the setter runs only with a value that converted
            // successfully. F must be default-constructible for this.
            F v{};
            if (!reflect::Codec<F>::Load(j, v, ctx, err)) return false;
            set(*static_cast<T*>(o), v);
            return true;
        };
        f.get = [get](void* o) { return reflect::Codec<F>::Get(get(*static_cast<T*>(o))); };
        f.set = [set](void* o, const ScriptValue& sv, std::string& err) {
            F v{};
            if (!reflect::Codec<F>::Set(v, sv, err)) return false;
            set(*static_cast<T*>(o), v);
            return true;
        };
        info_->fields.push_back(std::move(f));
        return *this;
    }
    template <class F>
    TypeBuilder& Static(const std::string& name, F* storage) {
        if (!info_ || info_->FindStaticField(name)) return *this;
        // The accessor ignores its object argument and returns the static storage, which lets
        // statics share MakeField with ordinary fields. The variable behind storage has to outlive
        // the registry entry.
        info_->staticFields.push_back(
            reflect::MakeField<F>(name, [storage](void*) -> F& { return *storage; }));
        return *this;
    }
    template <class R, class C, class... A>
    TypeBuilder& Method(const std::string& name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        if (!info_ || info_->FindMethod(name)) return *this;
        info_->methods.push_back(reflect::MakeMethod<R, A...>(
            name, [fn](void* o, auto&... a) { return (static_cast<T*>(o)->*fn)(a...); }));
        return *this;
    }
    template <class R, class C, class... A>
    TypeBuilder& Method(const std::string& name, R (C::*fn)(A...) const) {
        // A pointer to a const method has a different type from one to a non-const method, so it
        // needs this separate overload.
        static_assert(std::is_base_of_v<C, T>);
        if (!info_ || info_->FindMethod(name)) return *this;
        info_->methods.push_back(reflect::MakeMethod<R, A...>(
            name, [fn](void* o, auto&... a) { return (static_cast<const T*>(o)->*fn)(a...); }));
        return *this;
    }
    template <class R, class... A>
    TypeBuilder& StaticMethod(const std::string& name, R (*fn)(A...)) {
        if (!info_ || info_->FindStaticMethod(name)) return *this;
        info_->staticMethods.push_back(
            reflect::MakeMethod<R, A...>(name, [fn](void*, auto&... a) { return fn(a...); }));
        return *this;
    }
    // The class's single-instance pointer (`static T* instance`).
    template <class P>
    TypeBuilder& Instance(P** ptr) {
        // Stores the address of the static pointer, not its current value. It is read at each
        // call, so registration may come before the instance exists, and the result follows later
        // changes, including back to null.
        if (info_) info_->instance = [ptr]() -> cd::Component* { return *ptr; };
        return *this;
    }

  private:
    TypeInfo* info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Component(const std::string& name) {
    static_assert(std::is_base_of_v<cd::Component, T>);
    // A name already taken by a component or a static class gives an inert builder. Everything
    // chained onto it is dropped, including members that the first registration did not have.
    if (Find(name)) return TypeBuilder<T>(nullptr);
    TypeInfo& t = Add(name, typeid(T));
    // A type that is abstract or has no default constructor still gets a create function, one that
    // returns null. IsComponent() therefore stays true for it, and callers of create must handle a
    // null result.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        t.create = [] { return std::unique_ptr<cd::Component>(std::make_unique<T>()); };
    else
        t.create = []() -> std::unique_ptr<cd::Component> { return nullptr; };
    t.cast = [](cd::Component* c) -> void* { return static_cast<void*>(dynamic_cast<T*>(c)); };
    TypeBuilder<T> b(&t);
    // Added before the caller's own fields, so each component type has "enabled", and a later
    // field of that name is skipped. It goes through SetEnabled instead of writing a member. The
    // bool is spelled out because F cannot be deduced from lambdas.
    b.template Property<bool>(
        "enabled", [](T& c) { return c.enabled(); }, [](T& c, const bool& v) { c.SetEnabled(v); });
    return b;
}

template <class T>
TypeBuilder<T> TypeRegistry::Static(const std::string& name) {
    if (Find(name)) return TypeBuilder<T>(nullptr);
    // Leaves create, cast and instance empty, so these must not be called on a static class;
    // IsComponent() tells the two kinds apart.
    TypeInfo& t = Add(name, typeid(T));
    return TypeBuilder<T>(&t);
}

// Registers the engine's own static classes (Time).
void RegisterEngineTypes();

}  // namespace cd
