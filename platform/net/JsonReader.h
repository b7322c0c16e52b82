#pragma once
// JsonReader: reading JSON documents without exceptions. Values are nlohmann
// ordered_json, so the members of an object keep the order of the document
// (the configuration documents rely on it).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace cd {

using JsonValue = nlohmann::ordered_json;

class JsonReader {
  public:
    // Deepest nesting of arrays and objects accepted; deeper text is refused.
    static constexpr int kMaxDepth = 256;

    // The parsed value, or nothing for malformed or too deeply nested text.
    static std::optional<JsonValue> Parse(std::string_view text);
    // The parsed value when it is an object, otherwise nothing.
    static std::optional<JsonValue> ParseObject(std::string_view text);
    // The member `key` of `object`, or nullptr when `object` is not an object
    // or has no such member.
    static const JsonValue* Find(const JsonValue& object, std::string_view key);
    // Compact text of a value (never throws: invalid UTF-8 is replaced).
    static std::string Dump(const JsonValue& value);
};

}  // namespace cd
