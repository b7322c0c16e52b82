#include "platform/net/JsonReader.h"

namespace cd {
namespace {

// Nesting depth of the text, counting brackets outside strings. Checked
// before parsing so that hostile documents cannot make later recursive
// walks (dump, copy, compare) run out of stack.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<JsonValue> JsonReader::Parse(std::string_view text) {
    if (!NestingWithin(text, kMaxDepth)) return std::nullopt;
    JsonValue value =
        JsonValue::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<JsonValue> JsonReader::ParseObject(std::string_view text) {
    std::optional<JsonValue> value = Parse(text);
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

const JsonValue* JsonReader::Find(const JsonValue& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string JsonReader::Dump(const JsonValue& value) {
    return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

}  // namespace cd
