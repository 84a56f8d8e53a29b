// Reading the packaged line table and sorting lines into the groups the game uses them in.
#include "game/recordings/voice_lines.h"

#include <cstdlib>
#include <regex>
#include <sstream>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "voice_rules/take_rules.h"

namespace {

using Group = VoiceLine::Group;

Group groupOf(const std::string& base) {
    static const struct {
        std::regex pattern;
        Group group;
    } groups[] = {
        {std::regex(R"(qgame.*)"), Group::questions},
        {std::regex(R"(l\d+\.mp3)"), Group::letters},
        {std::regex(R"(\d+\.mp3)"), Group::numbers},
        {std::regex(R"(s\d+\.mp3)"), Group::shapes},
        {std::regex(R"((left|top|right|bottom|middle)\.mp3)"), Group::positions},
        {std::regex(R"((umbrella|scissors|airplane|socks2)\.mp3)"), Group::objects},
        {std::regex(R"((balloons|socks|strawberries)\.mp3)"), Group::counting},
        {std::regex(R"((happy|sad|angry)\.mp3)"), Group::faces},
        {std::regex(R"((correct_\d+|happy\d+|stamp)\.mp3)"), Group::praise},
        {std::regex(R"(wrong_\d+\.mp3)"), Group::frowns},
    };
    for (const auto& g : groups)
        if (std::regex_match(base, g.pattern)) return g.group;
    return Group::more;
}

}  // namespace

std::string VoiceLine::fileName() const {
    const auto dot = base.rfind('.');
    return base.substr(0, dot) + ".wav";
}

double VoiceLine::longestVoice() const {
    return nextAt > 0 ? nextAt - voice_rules::kGapBeforeNext - lead : voice_rules::kLongestLine;
}

const char* groupKey(Group group) {
    static const char* const keys[kLineGroups] = {
        "rec_group_questions", "rec_group_letters", "rec_group_numbers",  "rec_group_shapes",
        "rec_group_positions", "rec_group_objects", "rec_group_counting", "rec_group_faces",
        "rec_group_praise",    "rec_group_frowns",  "rec_group_more"};
    return keys[static_cast<int>(group)];
}

std::vector<VoiceLine> readVoiceLines(const std::string& code) {
    const std::string name = code + ".tsv";
    const auto text = engine::readAsset("voices", name);
    if (!text) {
        engine::warn("no line table %s: there is nothing to record",
                     engine::assetLabel("voices", name).c_str());
        return {};
    }
    std::vector<VoiceLine> lines;
    std::istringstream in(*text);
    const std::string prefix = code == "en" ? "" : code + "_";
    int number = 0;
    for (std::string row; std::getline(in, row);) {
        ++number;
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> cells;
        std::istringstream cellsIn(row);
        for (std::string cell; std::getline(cellsIn, cell, '\t');) cells.push_back(cell);
        if (cells.size() < 4 || cells[0].rfind(prefix, 0) != 0 || cells[0].size() <= prefix.size() ||
            cells[0].find('/') != std::string::npos) {
            engine::warn("%s line %d: expected sound, words, next sound and pause; skipped",
                         engine::assetLabel("voices", name).c_str(), number);
            continue;
        }
        VoiceLine line;
        line.sound = cells[0];
        line.base = cells[0].substr(prefix.size());
        line.words = cells[1];
        line.nextAt = std::atof(cells[2].c_str());
        line.lead = std::atof(cells[3].c_str());
        if (cells.size() > 4) {
            std::istringstream copies(cells[4]);
            for (std::string copy; copies >> copy;)
                if (copy.rfind(prefix, 0) == 0 && copy.find('/') == std::string::npos)
                    line.copies.push_back(copy);
        }
        line.group = groupOf(line.base);
        lines.push_back(std::move(line));
    }
    return lines;
}
