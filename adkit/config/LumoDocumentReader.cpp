/*
 * Reads members of a configuration document into plain values, giving a default where the member
 * is missing. The keyed methods look the member up with JsonReader::Find and pass the pointer,
 * null if missing, to the matching Read method, which holds the rule.
 */
#include "adkit/config/LumoDocumentReader.h"

#include <cctype>

#include "adkit/config/LumoUtils.h"

namespace cd {
namespace {

std::string_view Trim(std::string_view s) {
    // std::isspace is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes, hence the cast.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

bool LumoDocumentReader::ReadBool(const JsonValue* value) {
    if (value == nullptr) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_string()) {
        const std::string_view text = Trim(value->get_ref<const std::string&>());
        // " FALSE " trims to "FALSE" and is false, whereas the texts "0" and "no" fall through and
        // are true.
        if (text.empty() || EqualsIgnoringCase(text, "false")) return false;
        return true;
    }
    // Numbers, arrays, objects and a JSON null end here, so a member present as null is true
    // although a missing one is false.
    return true;
}

std::optional<std::string> LumoDocumentReader::ReadText(const JsonValue* value) {
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    return JsonReader::Dump(*value);
}

std::vector<AdNetworkName> LumoDocumentReader::ReadNetworkList(const JsonValue* value) {
    std::vector<AdNetworkName> networks;
    if (value == nullptr || !value->is_array()) return networks;
    networks.reserve(value->size());
    // An unknown name is kept as NONE rather than dropped, so positions match the document:
    // ["Admob", "Other"] gives ADMOB, NONE.
    for (const JsonValue& element : *value)
        networks.push_back(LumoUtils::GetNetworkNameEnumFromString(ReadText(&element)));
    return networks;
}

const JsonValue& LumoDocumentReader::ReadObject(const JsonValue* value) {
    // Static, so the returned reference stays valid after the call; otherwise the result points
    // into the caller's document and lives only as long as that does.
    static const JsonValue kEmpty = JsonValue::object();
    if (value == nullptr || !value->is_object()) return kEmpty;
    return *value;
}

bool LumoDocumentReader::Bool(const JsonValue& object, std::string_view key) {
    return ReadBool(JsonReader::Find(object, key));
}

std::optional<std::string> LumoDocumentReader::Text(const JsonValue& object, std::string_view key) {
    return ReadText(JsonReader::Find(object, key));
}

std::vector<AdNetworkName> LumoDocumentReader::NetworkList(const JsonValue& object,
                                                           std::string_view key) {
    return ReadNetworkList(JsonReader::Find(object, key));
}

const JsonValue& LumoDocumentReader::Object(const JsonValue& object, std::string_view key) {
    return ReadObject(JsonReader::Find(object, key));
}

bool LumoDocumentReader::Has(const JsonValue& object, std::string_view key) {
    return JsonReader::Find(object, key) != nullptr;
}

}  // namespace cd
