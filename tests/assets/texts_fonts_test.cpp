// The packaged fonts: both logical fonts have a chain in every language, and every character of
// every text of a language, plus what the game writes itself (digits, letters, "?"), is drawn by
// some face of that language's chain. Right-to-left lines, punctuation and spaces included, must be
// drawn by their main face alone, so a Persian or Arabic line is shaped in one face.
#include <SDL_ttf.h>
#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The build's output directory, so these tests look at the fonts as packaged and not at their
// sources.
const fs::path kFonts = fs::path(KOLIRAMA_ASSETS_DIR) / "fonts";
const std::vector<std::string> kLanguages = {"en", "jp", "fr", "ge", "tc", "sc",
                                             "ko", "sp", "ru", "fa", "bp", "ar"};
// These names are keys of fonts.plist, not files to open; the files behind them come from the
// chains.
const std::vector<std::string> kLogicalFonts = {"RussoOne-Regular.ttf", "GROBOLDpro.ttf"};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Turns UTF-8 into code points and expects well-formed input, since continuation bytes are not
// checked.
std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        // The lead byte alone gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, otherwise four.
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For "é", bytes C3 A9, it leaves 3, and the loop below makes (3 << 6) |
        // 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        // The bound on i + k keeps a sequence cut off at the end of the text from being read past
        // it.
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// language -> every character its texts use
std::map<std::string, std::set<char32_t>> charactersByLanguage() {
    std::map<std::string, std::set<char32_t>> chars;
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> table(
        cJSON_Parse(readFile(fs::path(KOLIRAMA_ASSETS_DIR) / "kolirama.j").c_str()), cJSON_Delete);
    // An unreadable or unparsable table gives an empty map, which the first test reports as "no
    // text table".
    if (!table) return chars;
    // The outer links run over the keys, the inner ones over the languages of a key, so
    // text->string is the language code.
    for (const cJSON* entry = table->child; entry; entry = entry->next)
        for (const cJSON* text = entry->child; text; text = text->next)
            if (cJSON_IsString(text))
                for (char32_t c : decode(text->valuestring)) chars[text->string].insert(c);
    return chars;
}

struct FaceRef {
    std::string file;
    int index = 0;
};

// logical font -> language -> chain, read from fonts.plist as the engine reads it (the C interface:
// libplist++ 2.2 loses the items of arrays it reads from XML)
std::map<std::string, std::map<std::string, std::vector<FaceRef>>> readChains() {
    // A font or language without an array gets no entry here, so the tests must ask count() before
    // at().
    std::map<std::string, std::map<std::string, std::vector<FaceRef>>> chains;
    const std::string xml = readFile(kFonts / "fonts.plist");
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    if (!root) return chains;
    for (const auto& font : kLogicalFonts) {
        plist_t byLanguage = plist_dict_get_item(root, font.c_str());
        if (!byLanguage) continue;
        for (const auto& lang : kLanguages) {
            plist_t array = plist_dict_get_item(byLanguage, lang.c_str());
            if (!array || plist_get_node_type(array) != PLIST_ARRAY) continue;
            for (uint32_t i = 0; i < plist_array_get_size(array); ++i) {
                plist_t item = plist_array_get_item(array, i);
                FaceRef ref;
                char* file = nullptr;
                // plist_get_string_val hands out an allocated copy, which the free below releases;
                // without a "file" item the pointer stays null and free does nothing.
                if (plist_t f = plist_dict_get_item(item, "file")) plist_get_string_val(f, &file);
                if (file) ref.file = file;
                free(file);
                // Without an "index" item the first face of the file is meant.
                uint64_t index = 0;
                if (plist_t n = plist_dict_get_item(item, "index")) plist_get_uint_val(n, &index);
                ref.index = static_cast<int>(index);
                // The order of the array is kept, because the right-to-left test takes the first
                // element as the main face.
                chains[font][lang].push_back(ref);
            }
        }
    }
    // The nodes fetched above belong to root, so this one call releases them all; nothing may use
    // them afterwards.
    plist_free(root);
    return chains;
}

// SDL_ttf is started once for the suite, while googletest builds a new fixture, and so a new open_
// map, for each test. TearDown closes the faces of its test before TTF_Quit ends the library.
class Fonts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    // Opens each face once per test and returns the same pointer afterwards. The index is part of
    // the key because one file can hold several faces. The fixture owns the result, so callers
    // must not close it; it is null if the face could not be opened.
    TTF_Font* open(const FaceRef& ref) {
        const std::string key = ref.file + "#" + std::to_string(ref.index);
        auto it = open_.find(key);
        if (it == open_.end())
            it = open_.emplace(key, TTF_OpenFontIndex((kFonts / ref.file).c_str(), 24, ref.index)).first;
        return it->second;
    }
    void TearDown() override {
        for (auto& [key, font] : open_)
            if (font) TTF_CloseFont(font);
    }

  private:
    std::map<std::string, TTF_Font*> open_;
};

std::string hex(char32_t c) {
    char buf[16];
    // At least four digits: 0x41 becomes "U+0041", while a longer code point keeps all its digits.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

TEST_F(Fonts, EveryCharacterOfEveryLanguageIsDrawnByItsChain) {
    const auto chains = readChains();
    const auto chars = charactersByLanguage();
    ASSERT_FALSE(chars.empty()) << "no text table";
    std::set<char32_t> drawnByGame;  // letters put into banners, digits and "?" of the sequences
    // Printable ASCII from the space to "~"; 0x7F is a control character and stays out.
    for (char32_t c = 0x20; c < 0x7F; ++c) drawnByGame.insert(c);
    for (const auto& font : kLogicalFonts) {
        for (const auto& lang : kLanguages) {
            ASSERT_TRUE(chains.count(font) && chains.at(font).count(lang))
                << font << " has no chain in " << lang;
            const auto& chain = chains.at(font).at(lang);
            std::vector<TTF_Font*> faces;
            for (const auto& ref : chain) {
                TTF_Font* f = open(ref);
                ASSERT_NE(f, nullptr) << ref.file << ": " << TTF_GetError();
                faces.push_back(f);
            }
            // A copy per language and font, to which the game's own characters are added.
            std::set<char32_t> wanted = chars.at(lang);
            wanted.insert(drawnByGame.begin(), drawnByGame.end());
            std::string missing;
            for (char32_t c : wanted) {
                bool drawn = false;
                // One face that has the glyph is enough, wherever it stands in the chain; 0 means
                // the face has none.
                for (TTF_Font* f : faces) drawn = drawn || TTF_GlyphIsProvided32(f, c) != 0;
                if (!drawn) missing += hex(c) + " ";
            }
            EXPECT_TRUE(missing.empty()) << font << " in " << lang << " lacks " << missing;
        }
    }
}

// Only the letters the game puts into "XXXX" may come from the Latin face behind.
bool isAsciiLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

TEST_F(Fonts, RightToLeftTextsAreDrawnByTheirMainFace) {
    const auto chains = readChains();
    const auto chars = charactersByLanguage();
    for (const auto& font : kLogicalFonts) {
        for (const char* lang : {"fa", "ar"}) {
            ASSERT_TRUE(chains.count(font) && chains.at(font).count(lang));
            // readChains makes an entry only when it adds a face, so a chain that is present has a
            // front element.
            TTF_Font* main = open(chains.at(font).at(lang).front());
            ASSERT_NE(main, nullptr);
            std::string missing;
            // Spaces, digits and punctuation are not exempt: a fallback face for one of them would
            // split the line into runs shaped apart.
            for (char32_t c : chars.at(lang))
                if (!isAsciiLetter(c) && TTF_GlyphIsProvided32(main, c) == 0) missing += hex(c) + " ";
            EXPECT_TRUE(missing.empty()) << font << " in " << lang << ": main face lacks " << missing;
        }
    }
}

}  // namespace
