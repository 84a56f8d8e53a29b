// Reading the font choices and writing what the engine reads about them.
#include "tools/assetc/texts/font_faces.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "tools/assetc/common/xml_text.h"

namespace texts {

// Turns the tab-separated font list into FontChoices and derives two texts from it: the characters
// a face has to hold and the plist of font chains. Parsing comes first because both outputs are
// built on its result, and faults in the input are appended to problems instead of ending the
// parse. Everything works on strings in memory, leaving files to the caller. Splitting keeps empty
// fields between tabs, so columns stay in position, but drops the empty parts that repeated spaces
// give.
static std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        if (!part.empty() || sep == '\t') parts.push_back(part);
    return parts;
}

// Chains are checked only after the last line is read, so a chain may name a face declared further
// down. The choices are returned even when problems were found.
FontChoices readFontChoices(const std::string& tsv, std::vector<std::string>& problems) {
    FontChoices choices;
    std::istringstream in(tsv);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const auto cols = split(line, '\t');
        const std::string where = "fonts.tsv line " + std::to_string(number) + ": ";
        // The field count must match exactly. getline yields nothing after a final tab, so a face
        // line whose languages column is empty splits into four fields and is reported as
        // malformed.
        if (cols[0] == "face" && cols.size() == 5) {
            Face face{cols[1], cols[2], std::atoi(cols[3].c_str()), {}, false};
            for (const auto& lang : split(cols[4], ' ')) {
                if (lang == "ascii")
                    face.ascii = true;
                else
                    face.languages.push_back(lang);
            }
            choices.faces.push_back(face);
        } else if (cols[0] == "chain" && cols.size() == 4) {
            for (const auto& lang : split(cols[2], ' ')) {
                // operator[] creates an empty chain on first use, so a non-empty one was set by an
                // earlier line. The later line is reported and then replaces it.
                auto& chain = choices.chains[cols[1]][lang];
                if (!chain.empty())
                    problems.push_back(where + "a second chain for " + cols[1] + " in " + lang);
                chain = split(cols[3], ' ');
            }
        } else {
            problems.push_back(where +
                               "expected face<TAB>file<TAB>source<TAB>index<TAB>languages or "
                               "chain<TAB>font<TAB>languages<TAB>faces");
        }
    }
    auto known = [&](const std::string& file) {
        return std::any_of(choices.faces.begin(), choices.faces.end(),
                           [&](const Face& f) { return f.file == file; });
    };
    for (const auto& font : kLogicalFonts) {
        for (const auto& lang : kLanguages) {
            const auto& chain = choices.chains[font][lang];
            if (chain.empty()) problems.push_back("fonts.tsv: no chain for " + font + " in " + lang);
            for (const auto& file : chain)
                if (!known(file))
                    problems.push_back("fonts.tsv: chain of " + font + " names unknown face " + file);
        }
    }
    return choices;
}

std::string faceCharacters(const Face& face, const TextsByLanguage& texts) {
    // The set removes duplicates and sorts by code point, so the same characters give the same
    // bytes whatever the order of the texts, and an unchanged result need not be rewritten.
    std::set<char32_t> chars;
    if (face.ascii)
        for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    for (const auto& lang : face.languages) {
        auto it = texts.find(lang);
        if (it == texts.end()) continue;
        for (const auto& text : it->second) {
            std::vector<char32_t> decoded;
            decodeUtf8(text, decoded);
            chars.insert(decoded.begin(), decoded.end());
        }
    }
    std::string out;
    for (char32_t c : chars) out += encodeUtf8(c);
    return out;
}

std::string fontsPlist(const FontChoices& choices) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [font, byLanguage] : choices.chains) {
        out << "  <key>" << assetc::escapeXml(font) << "</key>\n  <dict>\n";
        for (const auto& [lang, chain] : byLanguage) {
            out << "    <key>" << assetc::escapeXml(lang) << "</key>\n    <array>\n";
            // The index is 0 because the packaged file holds one face; Face::index applies to the
            // source font when cutting.
            for (const auto& file : chain)
                out << "      <dict><key>file</key><string>" << assetc::escapeXml(file)
                    << "</string><key>index</key><integer>0</integer></dict>\n";
            out << "    </array>\n";
        }
        out << "  </dict>\n";
    }
    out << "</dict>\n</plist>\n";
    return out.str();
}

}  // namespace texts
