// The crowd that says the cheers.
#include "tools/assetc/sounds/chorus.h"

#include <cstdio>
#include <cstdlib>

#include "tools/assetc/sounds/text_table.h"

namespace assetc {

// Puts every member's settings into one string in table order, with the lag in seconds, such as
// "NAME 50 160 0.030;". The sounds are not part of it.
std::string Chorus::describe() const {
    std::string text;
    for (const ChorusMember& m : members) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %d %d %.3f;", m.voice.c_str(), m.pitch, m.rate, m.lag);
        text += line;
    }
    return text;
}

// Adds to whatever `out` already holds. Only an unreadable table returns false; a malformed row is
// reported and skipped.
bool readChorus(const std::string& path, Chorus& out) {
    std::vector<TableRow> rows;
    if (!readTable(path, rows)) return false;
    for (const TableRow& r : rows) {
        if (r.cells.size() == 5 && r.cells[0] == "voice") {
            // The table gives the lag in milliseconds and the member keeps seconds, so 30 becomes
            // 0.03.
            out.members.push_back(ChorusMember{r.cells[1], std::atoi(r.cells[2].c_str()),
                                               std::atoi(r.cells[3].c_str()),
                                               std::atof(r.cells[4].c_str()) / 1000.0});
        } else if (r.cells.size() == 2 && r.cells[0] == "sound") {
            out.sounds.insert(r.cells[1]);
        } else {
            std::fprintf(stderr,
                         "warning: %s:%d: expected voice<TAB>VOICE<TAB>PITCH<TAB>RATE<TAB>LAG-MS or "
                         "sound<TAB>NAME, line skipped\n",
                         path.c_str(), r.line);
        }
    }
    return true;
}

// Nothing is resampled, so all parts of one mix must share a rate. `lag` is in seconds and must
// not be negative, since it becomes an unsigned index.
void mixIn(voice_rules::Clip& mix, const voice_rules::Clip& part, double lag, float gain) {
    mix.rate = part.rate;
    const size_t from = size_t(lag * part.rate);
    // The mix only grows, with silence, so a shorter part never cuts off an earlier one.
    if (mix.samples.size() < from + part.samples.size()) mix.samples.resize(from + part.samples.size(), 0.0f);
    for (size_t i = 0; i < part.samples.size(); ++i) mix.samples[from + i] += gain * part.samples[i];
}

}  // namespace assetc
