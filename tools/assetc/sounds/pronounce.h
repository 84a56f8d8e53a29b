// What espeak-ng is given to read: a voice line as people read it (Russian with its stress marks,
// Chinese in its own script) with the words the engine gets wrong replaced by how to say them
// (espeak-ng phonemes in [[ ]], or pinyin with tone digits), from the table pronounce.tsv.
#pragma once

#include <string>
#include <vector>

namespace assetc {

struct Pronunciation {
    std::string written;  // as in the voice lines, stress marks included; or a sound's file name,
                          // whose whole line is then read as said (a letter's name, where the same
                          // letters as a word in a sentence read right)
    std::string said;     // what espeak-ng reads instead
};

// The rows of the table for one language; false if the file cannot be read.
bool readPronunciations(const std::string& path, const std::string& code, std::vector<Pronunciation>& out);

// The line of the sound `base` with every listed word replaced (longest first, only where it is not
// part of a longer word), the remaining stress marks (U+0301) dropped and Arabic-script vowel marks
// put after the doubling mark they stand with.
std::string spokenForm(const std::string& base, const std::string& line,
                       const std::vector<Pronunciation>& table);

}  // namespace assetc
