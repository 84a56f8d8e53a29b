// Checks the text table "kolirama.j" before it is packaged: every key the game asks for has a
// non-empty string in each of the twelve languages, and the keys the game fills in carry "XXXX".
#pragma once

#include <map>
#include <string>
#include <vector>

namespace texts {

// The language codes of the game, in the order of the language choice.
inline const std::vector<std::string> kLanguages = {"en", "jp", "fr", "ge", "tc", "sc",
                                                    "ko", "sp", "ru", "fa", "bp", "ar"};

// Keys whose text gets a letter, a digit or a shape name put into its "XXXX".
inline const std::vector<std::string> kPlaceholderKeys = {"paint_letter_x", "paint_number_x", "paint_x"};

// language code -> every text of that language, in key order.
using TextsByLanguage = std::map<std::string, std::vector<std::string>>;

// Parses json and checks it against the wanted keys. Returns the problems found, one a line
// (empty when the table is complete); fills texts when the table parses.
std::vector<std::string> checkTextTable(const std::string& json, const std::vector<std::string>& keys,
                                        TextsByLanguage& texts);

// Decodes UTF-8; returns false on a malformed sequence.
bool decodeUtf8(const std::string& s, std::vector<char32_t>& out);

std::string encodeUtf8(char32_t c);

}  // namespace texts
