// Text table checks. Persian and Arabic texts must hold no digits: the label renderer has no
// bidirectional algorithm, so a number inside right-to-left text would come out reversed.
#include "tools/assetc/texts/text_table.h"

#include <cjson/cJSON.h>

#include <memory>

namespace texts {

// Validates the parsed JSON text table key by key and language by language, gathering usable texts
// for the later font step. Each string is decoded to code points first, since the digit check for
// right-to-left languages needs whole characters, not bytes. The decoder appends to out without
// clearing it, and on a malformed sequence returns false with the earlier code points still in
// place. The encoder is its counterpart for single code points.
bool decodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Length 0 marks a byte that cannot start a sequence, such as a stray continuation byte;
        // the second test stops a sequence cut off by the end of the string from being read past
        // it.
        if (len == 0 || i + len > s.size()) return false;
        // The mask strips the length bits from the lead byte. For C3 A9, len is 2 and the mask
        // 0x1F leaves 3; then (3 << 6) | 0x29 gives 0xE9.
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += len;
    }
    return true;
}

// Picks the shortest form by range: U+20AC is below 0x10000 and becomes E2 82 AC.
std::string encodeUtf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

static bool isDigit(char32_t c) {
    // Covers ASCII digits and both Arabic-script sets, U+0660 to U+0669 and the U+06F0 to U+06F9
    // forms used in Persian.
    return (c >= U'0' && c <= U'9') || (c >= 0x660 && c <= 0x669) || (c >= 0x6F0 && c <= 0x6F9);
}

static bool needsPlaceholder(const std::string& key) {
    for (const auto& k : kPlaceholderKeys)
        if (k == key) return true;
    return false;
}

std::vector<std::string> checkTextTable(const std::string& json, const std::vector<std::string>& keys,
                                        TextsByLanguage& texts) {
    std::vector<std::string> problems;
    // Owns the whole tree; entry and text below point into it and must not outlive it.
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> root(cJSON_ParseWithLength(json.data(), json.size()),
                                                         cJSON_Delete);
    if (!root || !cJSON_IsObject(root.get())) {
        problems.push_back("the text table is not a JSON object");
        return problems;
    }
    for (const auto& key : keys) {
        const cJSON* entry = cJSON_GetObjectItemCaseSensitive(root.get(), key.c_str());
        if (!cJSON_IsObject(entry)) {
            problems.push_back("key \"" + key + "\" is missing");
            continue;
        }
        for (const auto& code : kLanguages) {
            const cJSON* text = cJSON_GetObjectItemCaseSensitive(entry, code.c_str());
            const std::string where = "key \"" + key + "\", language \"" + code + "\": ";
            if (!cJSON_IsString(text) || text->valuestring[0] == '\0') {
                problems.push_back(where + "no text");
                continue;
            }
            const std::string s = text->valuestring;
            std::vector<char32_t> chars;
            if (!decodeUtf8(s, chars)) {
                problems.push_back(where + "not valid UTF-8");
                continue;
            }
            if (needsPlaceholder(key) && s.find("XXXX") == std::string::npos)
                problems.push_back(where + "lacks the placeholder XXXX");
            if (code == "fa" || code == "ar") {
                for (char32_t c : chars)
                    if (isDigit(c)) {
                        problems.push_back(where + "holds a digit, which right-to-left labels would reverse");
                        // One report per text is enough, however many digits it holds.
                        break;
                    }
            }
            // A text with a missing placeholder or a digit is still collected; only absent, empty
            // or undecodable ones are skipped. A language gets its entry in texts with its first
            // collected string.
            texts[code].push_back(s);
        }
    }
    return problems;
}

}  // namespace texts
