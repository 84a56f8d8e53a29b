// The voice says what the bar says: for every question, in every language, the recordings played
// for it, in the order they are played, hold the words of its text on the pink bar. Spelling that
// only the eye sees (capitals, punctuation, vowel and stress marks, the zero-width non-joiner) is
// set aside, and so are the spoken forms listed below for a written one; nothing else may differ.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = KOLIRAMA_SOURCE_DIR;
const std::vector<std::string> kLanguages = {"en", "jp", "fr", "ge", "tc", "sc",
                                             "ko", "sp", "ru", "fa", "bp", "ar"};
const std::string kSlot = "XXXX";

// A question's recordings as English plays them and as the other languages do; kSlot stands for
// the asked word, whose place the delay table decides (it comes first where both start together).
struct Spoken {
    const char* key;
    std::vector<std::string> english;
    std::vector<std::string> other;
};

const std::vector<Spoken> kQuestions = {
    {"paint_letter_x", {"qgame1.mp3", kSlot}, {"qgame1.mp3", kSlot}},
    {"paint_number_x", {"qgame2.mp3", kSlot}, {"qgame2.mp3", kSlot}},
    {"paint_x", {"qgame7.mp3", kSlot}, {"qgame7.mp3", kSlot}},
    {"paint_left", {"qgame13.mp3", "left.mp3"}, {"qgame13-3.mp3"}},
    {"paint_top", {"qgame13.mp3", "top.mp3"}, {"qgame13-1.mp3"}},
    {"paint_right", {"qgame13.mp3", "right.mp3"}, {"qgame13-4.mp3"}},
    {"paint_bottom", {"qgame13.mp3", "bottom.mp3"}, {"qgame13-2.mp3"}},
    {"paint_middle", {"qgame13.mp3", "middle.mp3"}, {"qgame13-5.mp3"}},
    {"paint_tallest", {"qgame5.mp3"}, {"qgame5.mp3"}},
    {"paint_shortest", {"qgame6.mp3"}, {"qgame6.mp3"}},
    {"paint_biggest", {"qgame9.mp3"}, {"qgame9.mp3"}},
    {"paint_smallest", {"qgame8.mp3"}, {"qgame8.mp3"}},
    {"paint_different", {"qgame4.mp3"}, {"qgame4.mp3"}},
    {"paint_raining", {"qgame161.mp3"}, {"qgame16-1.mp3"}},
    {"paint_cut", {"qgame162.mp3"}, {"qgame16-2.mp3"}},
    {"paint_fly", {"qgame163.mp3"}, {"qgame16-3.mp3"}},
    {"paint_wear", {"qgame164.mp3"}, {"qgame16-4.mp3"}},
    {"connect_baby", {"qgame3.mp3"}, {"qgame3.mp3"}},
    {"draw_line", {"qgame18.mp3"}, {"qgame18.mp3"}},
    {"how_many_balloons", {"qgame10-1.mp3", "balloons.mp3", "qgame10-3.mp3"}, {"qgame10-1.mp3"}},
    {"how_many_socks", {"qgame10-1.mp3", "socks.mp3", "qgame10-3.mp3"}, {"qgame10-2.mp3"}},
    {"how_many_strawberries", {"qgame10-1.mp3", "strawberries.mp3", "qgame10-3.mp3"}, {"qgame10-3.mp3"}},
    {"paint_number_next", {"qgame11.mp3"}, {"qgame11.mp3"}},
    {"paint_shape_next", {"qgame14.mp3"}, {"qgame14.mp3"}},
    {"paint_happy", {"qgame15-1.mp3"}, {"qgame15-1.mp3"}},
    {"paint_sad", {"qgame15-2.mp3"}, {"qgame15-2.mp3"}},
    {"paint_angry", {"qgame15-3.mp3"}, {"qgame15-3.mp3"}},
    {"paint_all_balloons", {"qgame17.mp3"}, {"qgame17.mp3"}},
    {"use_pattern_paint_shapes", {"qgame12.mp3"}, {"qgame12.mp3"}},
    // The stamp board and the review prompt ask too.
    {"give_yourself", {"stamp.mp3"}, {"stamp.mp3"}},
    {"please_leave_review", {"please.mp3"}, {"please.mp3"}},
    // The shapes' names stand in the bar of "paint the shape".
    {"oval", {"s1.mp3"}, {"s1.mp3"}},
    {"rectangle", {"s2.mp3"}, {"s2.mp3"}},
    {"heart", {"s3.mp3"}, {"s3.mp3"}},
    {"parallelogram", {"s4.mp3"}, {"s4.mp3"}},
    {"star", {"s5.mp3"}, {"s5.mp3"}},
    {"hexagon", {"s6.mp3"}, {"s6.mp3"}},
    {"square", {"s7.mp3"}, {"s7.mp3"}},
    {"circle", {"s8.mp3"}, {"s8.mp3"}},
    {"triangle", {"s9.mp3"}, {"s9.mp3"}},
    {"diamond", {"s10.mp3"}, {"s10.mp3"}},
    {"pentagon", {"s11.mp3"}, {"s11.mp3"}},
};

// Spoken word -> written word: Persian's voice speaks its everyday register where the bar writes
// the formal one. Whole words only.
const std::map<std::string, std::map<std::string, std::string>> kRegister = {
    {"fa",
     {{"رو", "را"},
      {"تونی", "توانی"},
      {"کوچیک", "کوچک"},
      {"اون", "آن"},
      {"داره", "دارد"},
      {"بارون", "باران"},
      {"باهاش", "با آن"},
      {"میشه", "می شود"},
      {"پات", "به پا"},
      {"حیوون", "حیوان"},
      {"مادرشون", "مادرشان"},
      {"میاد", "می آید"},
      {"یه", "یک"},
      {"نظرتون", "نظرتان"}}},
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, std::string> voiceLines(const std::string& code) {
    std::ifstream in(kSource / "assets/src/voices" / (code + ".tsv"));
    std::map<std::string, std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) lines[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return lines;
}

// Questions whose asked word is spoken first, as "code sound".
std::map<std::string, bool> wordFirst() {
    std::ifstream in(kSource / "assets/src/voices/delays.tsv");
    std::map<std::string, bool> first;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cells(line);
        std::string code, sound;
        double delay = 0;
        if (cells >> code >> sound >> delay) first[code + " " + sound] = delay < 0.05;
    }
    return first;
}

// Reads one UTF-8 code point at `at` and moves past it.
char32_t next(const std::string& s, std::size_t& at) {
    const auto b = static_cast<unsigned char>(s[at]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 1; i <= extra && at + i < s.size(); ++i) cp = (cp << 6) | (s[at + i] & 0x3F);
    at += 1 + extra;
    return cp;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isMark(char32_t c) {
    return (c >= 0x300 && c <= 0x36F) ||  // combining accents: Russian stress
           (c >= 0x64B && c <= 0x652) ||  // Arabic-script vowel marks, doubling, sukun
           c == 0x670 || c == 0x640;      // superscript alef, tatweel
}

bool isPunctuation(char32_t c) {
    static const std::u32string marks = U".,!?;:¡¿…\"«»“”„。，！？、：；（）؟،";
    return marks.find(c) != std::u32string::npos;
}

// The words of a text, as a reader hears them.
std::vector<std::string> words(const std::string& text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = next(text, at);
        if (isMark(c)) continue;
        if (isPunctuation(c) || c == 0x200C || c == 0x3000 || c == 0xA0 || c == 0x202F) c = ' ';
        if (c == U'’') c = '\'';
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x410 && c <= 0x42F)) c += 0x20;
        if (c == 0x401) c = 0x451;
        append(plain, c);
    }
    std::vector<std::string> out;
    std::istringstream split(plain);
    for (std::string w; split >> w;) out.push_back(w);
    return out;
}

// Languages written without spaces compare their letters only.
std::string joined(const std::vector<std::string>& ws, const std::string& code) {
    const bool spaced = code != "jp" && code != "tc" && code != "sc";
    std::string out;
    for (const auto& w : ws) out += (out.empty() || !spaced ? "" : " ") + w;
    return out;
}

std::string spokenText(const std::string& code, const Spoken& q,
                       const std::map<std::string, std::string>& lines,
                       const std::map<std::string, bool>& first) {
    std::vector<std::string> parts = code == "en" ? q.english : q.other;
    if (parts.size() == 2 && parts[1] == kSlot && first.count(code + " " + parts[0]) &&
        first.at(code + " " + parts[0]))
        std::swap(parts[0], parts[1]);
    const auto reg = kRegister.count(code) ? kRegister.at(code) : std::map<std::string, std::string>{};
    std::vector<std::string> said;
    for (const std::string& part : parts) {
        if (part == kSlot) {
            said.push_back(words(kSlot)[0]);
            continue;
        }
        const auto line = lines.find(part);
        if (line == lines.end()) return "(no line for " + part + ")";
        for (const std::string& w : words(line->second)) {
            const auto written = reg.find(w);
            for (const std::string& v : words(written == reg.end() ? w : written->second)) said.push_back(v);
        }
    }
    return joined(said, code);
}

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

TEST(SpokenQuestions, EveryLanguageSaysTheWordsOfTheBarInTheirOrder) {
    const Json table(cJSON_Parse(readFile(kSource / "assets/src/texts/kolirama.j").c_str()), cJSON_Delete);
    ASSERT_TRUE(cJSON_IsObject(table.get()));
    const auto first = wordFirst();
    for (const std::string& code : kLanguages) {
        const auto lines = voiceLines(code);
        ASSERT_FALSE(lines.empty()) << code;
        for (const Spoken& q : kQuestions) {
            const cJSON* entry = cJSON_GetObjectItemCaseSensitive(table.get(), q.key);
            const cJSON* text = cJSON_GetObjectItemCaseSensitive(entry, code.c_str());
            ASSERT_TRUE(cJSON_IsString(text)) << q.key << " " << code;
            EXPECT_EQ(spokenText(code, q, lines, first), joined(words(text->valuestring), code))
                << code << " " << q.key << ": the voice says \"" << spokenText(code, q, lines, first)
                << "\", the bar \"" << text->valuestring << "\"";
        }
    }
}

TEST(SpokenQuestions, TheComparisonSetsAsideOnlySpellingAndTheListedRegister) {
    // What a reader does not hear is set aside; a changed, added or moved word is not.
    EXPECT_EQ(words("Раскра́сь букву!"), words("раскрась букву"));
    EXPECT_EQ(words("لَوِّنِ الْحَرْف"), words("لوّن الحرف."));
    EXPECT_EQ(words("Colorie l’objet ?"), words("colorie l'objet"));
    EXPECT_NE(words("Maintenant, colorie la lettre"), words("Colorie la lettre"));
    EXPECT_NE(words("Male den Buchstaben"), words("Male den Buchstaben aus"));
    const std::map<std::string, bool> none;
    const Spoken letter = {"paint_letter_x", {}, {"qgame1.mp3", kSlot}};
    EXPECT_EQ(spokenText("fa", letter, {{"qgame1.mp3", "این حَرف رو رَنگ کُن:"}}, none),
              joined(words("این حرف را رنگ کن: XXXX"), "fa"));
    EXPECT_NE(spokenText("fa", letter, {{"qgame1.mp3", "رَنگ کُن"}}, none),
              joined(words("عدد XXXX را رنگ کن"), "fa"));
    EXPECT_EQ(spokenText("jp", letter, {{"qgame1.mp3", "の もじを ぬってね"}}, {{"jp qgame1.mp3", true}}),
              joined(words("XXXXの もじを ぬってね。"), "jp"));
}

}  // namespace
