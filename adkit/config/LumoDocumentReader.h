#pragma once
// LumoDocumentReader: the value rules shared by the ad and analytics
// configuration documents. A missing member is passed as nullptr.
//
//   Boolean  true, or a text reading "true" in any letter case (surrounding
//            white space ignored), is true. false, a text reading "false",
//            the empty text and a missing member are false. Any other value,
//            numbers included (0 as well as 1), is true.
//   Text     a text as it is; a number or boolean as its JSON text; null or a
//            missing member is absent.
//   List     the elements of an array in order, each read as text and named
//            by the ad network table; a missing member or a non-array gives
//            no elements.
//   Object   a missing member or a non-object reads as an object without keys.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adkit/config/AdNetworkName.h"
#include "platform/net/JsonReader.h"

namespace cd {

class LumoDocumentReader {
  public:
    static bool ReadBool(const JsonValue* value);
    static std::optional<std::string> ReadText(const JsonValue* value);
    static std::vector<AdNetworkName> ReadNetworkList(const JsonValue* value);
    static const JsonValue& ReadObject(const JsonValue* value);

    // The same rules applied to member `key` of `object`.
    static bool Bool(const JsonValue& object, std::string_view key);
    static std::optional<std::string> Text(const JsonValue& object, std::string_view key);
    static std::vector<AdNetworkName> NetworkList(const JsonValue& object, std::string_view key);
    static const JsonValue& Object(const JsonValue& object, std::string_view key);
    static bool Has(const JsonValue& object, std::string_view key);
};

}  // namespace cd
