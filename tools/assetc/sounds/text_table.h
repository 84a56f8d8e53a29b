// Tab-separated tables of the asset sources: blank lines and lines starting with '#' are skipped,
// every other line is split at tabs and keeps its line number for messages.
#pragma once

#include <string>
#include <vector>

namespace assetc {

struct TableRow {
    int line = 0;
    std::vector<std::string> cells;
};

// False if the file cannot be opened. Cells are trimmed of surrounding spaces and a final '\r'.
bool readTable(const std::string& path, std::vector<TableRow>& rows);

// One name a line (the packaged name lists).
std::vector<std::string> readNameList(const std::string& path);

}  // namespace assetc
