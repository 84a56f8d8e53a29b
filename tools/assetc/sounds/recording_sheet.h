// The printable script a native speaker records a language from: every line with the file to save
// it as, its words and how long it may take.
#pragma once

#include <string>
#include <vector>

namespace assetc {

struct SheetLine {
    std::string file;    // the recording's name in assets/src/voices/recorded/CODE/
    std::string words;   // as written in the voice lines
    std::string budget;  // how long it may take, in words
    std::string heard;   // what the game plays now: "recorded" or the synthesised length
};

// Writes an HTML page (it prints on A4 and shows right-to-left lines the right way round).
bool writeRecordingSheet(const std::string& path, const std::string& code,
                         const std::vector<SheetLine>& lines);

}  // namespace assetc
