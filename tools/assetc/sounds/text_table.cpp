// Tab-separated table reading.
#include "tools/assetc/sounds/text_table.h"

#include <fstream>

namespace assetc {
namespace {

// Tabs are not stripped, so a line of nothing but tabs still becomes a row of empty cells.
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace

// Rows are appended to what the caller's vector already holds.
bool readTable(const std::string& path, std::vector<TableRow>& rows) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before any line is skipped, so messages point at the real line, from 1.
        ++number;
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        TableRow row{number, {}};
        size_t at = 0;
        while (true) {
            size_t tab = line.find('\t', at);
            row.cells.push_back(
                trimmed(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at)));
            if (tab == std::string::npos) break;
            // After a final tab this equals the line's length, which substr accepts: "a<TAB>"
            // gives "a" and an empty cell.
            at = tab + 1;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

// A file that cannot be opened gives an empty list, the same as one without names; order and
// duplicates are kept.
std::vector<std::string> readNameList(const std::string& path) {
    std::vector<std::string> names;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = trimmed(line);
        if (!t.empty() && t[0] != '#') names.push_back(t);
    }
    return names;
}

}  // namespace assetc
