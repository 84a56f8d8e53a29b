// The recording script of one language.
#include "tools/assetc/sounds/recording_sheet.h"

#include "tools/assetc/common/files.h"
#include "tools/assetc/common/xml_text.h"

namespace assetc {

// Builds the whole page as one string: a heading with the count of recorded lines, instructions
// for the speaker, then one table row per line in the order given. The count and the rows come
// from the same list, and the result of the final write is returned to the caller.
bool writeRecordingSheet(const std::string& path, const std::string& code,
                         const std::vector<SheetLine>& lines) {
    int recorded = 0;
    // Only the exact text "recorded" counts; any other value is shown in the last column but not
    // counted.
    for (const SheetLine& l : lines) recorded += l.heard == "recorded";
    std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Kolirama voices: " + code +
        "</"
        "title>\n<style>body{font-family:sans-serif;font-size:11pt}table{border-collapse:collapse;width:100%}"
        "td,th{border:1px solid #999;padding:4px 6px;text-align:start}td.words{font-size:14pt}"
        "tr{page-break-inside:avoid}</style></head><body>\n<h1>Kolirama voices: " +
        code + "</h1>\n<p>" + std::to_string(recorded) + " of " + std::to_string(lines.size()) +
        " lines recorded.</p>\n<p>Speak each line warmly and clearly, as to a three-year-old. Save each take "
        "as a mono 16-bit "
        "WAV file at 44.1 kHz under <code>assets/src/voices/recorded/" +
        code +
        "/</code> with the name in the first column. Silence before and after is cut off and the loudness is "
        "evened out by the build, so keep the room quiet and do not worry about the level. Every line needs "
        "at "
        "least 0.3 s of voice; a line with a time limit must be over by then, or the next sound runs into "
        "it.</p>\n<table><tr><th>file</th><th>line</th><th>time</th><th>now</th></tr>\n";
    // The cell texts are escaped, so a "<" or "&" in a line shows as written. dir="auto" lets the
    // browser choose the direction of each line from its own letters, so one page can mix scripts.
    for (const SheetLine& l : lines)
        page += "<tr><td><code>" + escapeXml(l.file) + "</code></td><td class=\"words\" dir=\"auto\">" +
                escapeXml(l.words) + "</td><td>" + escapeXml(l.budget) + "</td><td>" + escapeXml(l.heard) +
                "</td></tr>\n";
    page += "</table></body></html>\n";
    return writeFileIfChanged(path, page);
}

}  // namespace assetc
