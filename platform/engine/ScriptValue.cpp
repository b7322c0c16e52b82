/*
 * Converts the held value to a number, integer, object or text, and answers nullopt or null where
 * the kind does not fit, so a caller tests the result.
 */
#include "platform/engine/ScriptValue.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/GameObject.h"

namespace cd {

std::optional<double> ScriptValue::AsNumber() const {
    if (IsInt()) return static_cast<double>(std::get<long long>(v));
    if (IsReal()) return std::get<double>(v);
    if (IsBool()) return std::get<bool>(v) ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<long long> ScriptValue::AsInt() const {
    if (IsInt()) return std::get<long long>(v);
    if (IsReal()) {
        const double d = std::get<double>(v);
        // A real passes only without a fraction and within long long: 3.0 gives 3, 2.5 nothing.
        // NaN fails the floor test and infinity the bound.
        if (std::floor(d) == d && std::abs(d) < 9e18) return static_cast<long long>(d);
    }
    return std::nullopt;
}

GameObject* ScriptValue::AsObject() const {
    if (IsObject()) return std::get<GameObject*>(v);
    return nullptr;
}

std::string ScriptValue::ToString() const {
    switch (v.index()) {
        case 0:
            return "null";
        case 1:
            return std::get<bool>(v) ? "true" : "false";
        case 2:
            return std::to_string(std::get<long long>(v));
        case 3: {
            char buf[64];
            // %g keeps six significant digits, so 1234567.0 prints as 1.23457e+06.
            std::snprintf(buf, sizeof buf, "%g", std::get<double>(v));
            return buf;
        }
        case 4:
            return std::get<std::string>(v);
        default: {
            GameObject* g = std::get<GameObject*>(v);
            return g ? g->Path() : "null";
        }
    }
}

}  // namespace cd
