// Replacing mispronounced words in a voice line.
#include "tools/assetc/sounds/pronounce.h"

#include <algorithm>

#include "tools/assetc/sounds/text_table.h"

namespace assetc {
namespace {

const std::string kStressMark = "\xcc\x81";  // U+0301 COMBINING ACUTE ACCENT

// The code point that ends just before byte `end` or starts at byte `at` (0 at the text's edges).
char32_t decodeAt(const std::string& s, size_t at) {
    if (at >= s.size()) return 0;
    unsigned char b = s[at];
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 1; i <= extra && at + i < s.size(); ++i) cp = (cp << 6) | (s[at + i] & 0x3F);
    return cp;
}

char32_t decodeBefore(const std::string& s, size_t end) {
    if (end == 0) return 0;
    size_t at = end - 1;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    return decodeAt(s, at);
}

// Letters of the alphabetic scripts the lines use; CJK and kana lines have no spaces between
// words, so there a listed word matches wherever it stands.
bool gluesToWord(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0x24F) || (c >= 0x300 && c <= 0x36F) || (c >= 0x400 && c <= 0x4FF) ||
           (c >= 0x600 && c <= 0x6FF) || c == 0x200C;
}

// espeak-ng reads a vowel mark on a doubled consonant only after the doubling mark (shadda, U+0651);
// Unicode's order puts the vowel first, and there espeak-ng drops the vowel in Arabic ("marratan"
// read "marrtan") and reads the mark's name aloud in Persian.
void putShaddaFirst(std::string& text) {
    for (size_t at = 0; at + 3 < text.size(); ++at) {
        const auto second = static_cast<unsigned char>(text[at + 1]);
        const bool vowel = static_cast<unsigned char>(text[at]) == 0xD9 && second >= 0x8B && second <= 0x90;
        if (vowel && static_cast<unsigned char>(text[at + 2]) == 0xD9 &&
            static_cast<unsigned char>(text[at + 3]) == 0x91) {
            std::swap(text[at + 1], text[at + 3]);
            at += 3;
        }
    }
}

}  // namespace

bool readPronunciations(const std::string& path, const std::string& code, std::vector<Pronunciation>& out) {
    std::vector<TableRow> rows;
    if (!readTable(path, rows)) return false;
    for (const TableRow& r : rows)
        if (r.cells.size() >= 3 && r.cells[0] == code && !r.cells[1].empty())
            out.push_back(Pronunciation{r.cells[1], r.cells[2]});
    std::stable_sort(out.begin(), out.end(), [](const Pronunciation& a, const Pronunciation& b) {
        return a.written.size() > b.written.size();
    });
    return true;
}

std::string spokenForm(const std::string& base, const std::string& line,
                       const std::vector<Pronunciation>& table) {
    for (const Pronunciation& p : table)
        if (p.written == base) return p.said;
    std::string out;
    size_t at = 0;
    while (at < line.size()) {
        bool replaced = false;
        for (const Pronunciation& p : table) {
            if (line.compare(at, p.written.size(), p.written) != 0) continue;
            size_t end = at + p.written.size();
            if (gluesToWord(decodeBefore(line, at)) || gluesToWord(decodeAt(line, end))) continue;
            out += p.said;
            at = end;
            replaced = true;
            break;
        }
        if (replaced) continue;
        if (line.compare(at, kStressMark.size(), kStressMark) == 0) {
            at += kStressMark.size();
            continue;
        }
        out += line[at++];
    }
    putShaddaFirst(out);
    return out;
}

}  // namespace assetc
