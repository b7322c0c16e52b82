#pragma once
// FastJson: a quick reader for the plain JSON the game's own files hold,
// building the same document the JSON library's parser builds. It declines
// (returns false, the document untouched) anything it does not read exactly
// as that parser does: a fault of any kind, \u escapes, texts that are not
// ASCII, a byte-order mark, numbers that do not fit their type. The caller
// then parses the text with the library, which also gives the fault's place.
#include <string_view>

#include <nlohmann/json.hpp>

namespace cd {

bool FastParseJson(std::string_view text, nlohmann::ordered_json& out);

}  // namespace cd
