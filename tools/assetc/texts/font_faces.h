// The font choices of assets/src/texts/fonts.tsv: which subset faces are packaged, what each is cut
// from, and which chain of faces stands behind each logical font name in each language.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/assetc/texts/text_table.h"

namespace texts {

// The logical font names the game asks for.
inline const std::vector<std::string> kLogicalFonts = {"RussoOne-Regular.ttf", "GROBOLDpro.ttf"};

struct Face {
    std::string file;                    // name in assets/fonts
    std::string source;                  // installed font it is cut from
    int index = 0;                       // face in a collection
    std::vector<std::string> languages;  // whose texts it must draw
    bool ascii = false;                  // also the characters the game draws itself
};

struct FontChoices {
    std::vector<Face> faces;
    // logical font -> language -> face files, main face first
    std::map<std::string, std::map<std::string, std::vector<std::string>>> chains;
};

// Reads fonts.tsv; problems (unknown faces, a language without a chain) go to problems.
FontChoices readFontChoices(const std::string& tsv, std::vector<std::string>& problems);

// The characters a face must hold, as UTF-8 without separators.
std::string faceCharacters(const Face& face, const TextsByLanguage& texts);

// fonts.plist: logical font -> language -> array of {file, index}. Subsets are single faces.
std::string fontsPlist(const FontChoices& choices);

}  // namespace texts
