#pragma once
// ScriptValue: a value as automation scripts, button bindings and dumps see a
// field or an argument: nothing, a switch, an integer, a real number, a text,
// or a scene object.
#include <optional>
#include <string>
#include <variant>

namespace cd {

class GameObject;

struct ScriptValue {
    std::variant<std::monostate, bool, long long, double, std::string, GameObject*> v;

    ScriptValue() = default;
    ScriptValue(bool b) : v(b) {}
    ScriptValue(int i) : v(static_cast<long long>(i)) {}
    ScriptValue(long long i) : v(i) {}
    ScriptValue(double d) : v(d) {}
    ScriptValue(float f) : v(static_cast<double>(f)) {}
    ScriptValue(std::string s) : v(std::move(s)) {}
    ScriptValue(const char* s) : v(std::string(s)) {}
    ScriptValue(GameObject* g) : v(g) {}

    bool IsNone() const { return v.index() == 0; }
    bool IsBool() const { return v.index() == 1; }
    bool IsInt() const { return v.index() == 2; }
    bool IsReal() const { return v.index() == 3; }
    bool IsNumber() const { return IsInt() || IsReal(); }
    bool IsText() const { return v.index() == 4; }
    bool IsObject() const { return v.index() == 5; }

    std::optional<double> AsNumber() const;
    std::optional<long long> AsInt() const;  // integers, and reals without a fraction
    const std::string* AsText() const { return std::get_if<std::string>(&v); }
    GameObject* AsObject() const;
    // Text form used by `print` and failure messages (texts are not quoted).
    std::string ToString() const;
};

}  // namespace cd
