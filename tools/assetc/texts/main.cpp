// Packages the text table and the fonts.
//   assetc_texts table SRC_TABLE KEYS FONTS_TSV ASSETS_DIR CHARS_DIR VOICES_DIR
//     checks the text table, copies it to ASSETS_DIR/kolirama.j, writes ASSETS_DIR/fonts/fonts.plist
//     and, per face, CHARS_DIR/<face>.txt with the characters it must hold: those of the text table
//     and of the voice lines (VOICES_DIR/CODE.tsv), whose words the parents' recorder shows.
//   assetc_texts subset PYTHON FONTS_TSV FACE CHARS_DIR ASSETS_DIR
//     cuts one face down to its characters with fontTools into ASSETS_DIR/fonts/FACE.
// Files are rewritten only when their contents change, so the fonts are cut again only when the
// characters they must hold change.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetc/common/files.h"
#include "tools/assetc/common/run_program.h"
#include "tools/assetc/texts/font_faces.h"
#include "tools/assetc/texts/text_table.h"

namespace fs = std::filesystem;
using namespace texts;
using assetc::writeFileIfChanged;

static bool readFile(const fs::path& p, std::string& out) {
    auto bytes = assetc::readFile(p);
    if (bytes) out = std::move(*bytes);
    return bytes.has_value();
}

// A face no longer chosen must not stay in the package from an earlier build.
static void removeDroppedFaces(const fs::path& fontsDir, const FontChoices& choices) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fontsDir, ec)) {
        const std::string name = entry.path().filename().string();
        bool keep = name == "fonts.plist";
        for (const auto& face : choices.faces) keep = keep || name == face.file;
        if (!keep) fs::remove(entry.path(), ec);
    }
}

static int fail(const std::vector<std::string>& problems, const char* what) {
    std::fprintf(stderr, "assetc_texts: %s:\n", what);
    for (const auto& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
    return 1;
}

// The words of every voice line, added to its language's texts.
static void addVoiceLines(const fs::path& voicesDir, TextsByLanguage& texts) {
    for (auto& [code, list] : texts) {
        std::string table;
        if (!readFile(voicesDir / (code + ".tsv"), table)) continue;
        std::istringstream lines(table);
        for (std::string line; std::getline(lines, line);) {
            const auto tab = line.find('\t');
            if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
            list.push_back(line.substr(tab + 1));
        }
    }
}

static int packageTable(const fs::path& src, const fs::path& keysFile, const fs::path& fontsTsv,
                        const fs::path& assets, const fs::path& charsDir, const fs::path& voicesDir) {
    std::string json, keysText, tsv;
    if (!readFile(src, json)) return fail({"cannot read " + src.string()}, "no text table");
    if (!readFile(keysFile, keysText)) return fail({"cannot read " + keysFile.string()}, "no key list");
    if (!readFile(fontsTsv, tsv)) return fail({"cannot read " + fontsTsv.string()}, "no font choices");
    std::vector<std::string> keys;
    std::istringstream in(keysText);
    for (std::string key; in >> key;) keys.push_back(key);

    TextsByLanguage texts;
    auto problems = checkTextTable(json, keys, texts);
    if (!problems.empty())
        return fail(problems, ("the text table " + src.string() + " is incomplete").c_str());
    const FontChoices choices = readFontChoices(tsv, problems);
    if (!problems.empty()) return fail(problems, "the font choices are incomplete");
    addVoiceLines(voicesDir, texts);

    bool ok = writeFileIfChanged(assets / "kolirama.j", json);
    ok = writeFileIfChanged(assets / "fonts" / "fonts.plist", fontsPlist(choices)) && ok;
    for (const auto& face : choices.faces)
        ok = writeFileIfChanged(charsDir / (face.file + ".txt"), faceCharacters(face, texts)) && ok;
    removeDroppedFaces(assets / "fonts", choices);
    if (!ok)
        return fail({"cannot write below " + assets.string() + " or " + charsDir.string()}, "write failed");
    return 0;
}

static int cutFace(const std::string& python, const fs::path& fontsTsv, const std::string& faceFile,
                   const fs::path& charsDir, const fs::path& assets) {
    std::string tsv;
    std::vector<std::string> problems;
    if (!readFile(fontsTsv, tsv)) return fail({"cannot read " + fontsTsv.string()}, "no font choices");
    const FontChoices choices = readFontChoices(tsv, problems);
    const Face* face = nullptr;
    for (const auto& f : choices.faces)
        if (f.file == faceFile) face = &f;
    if (!face) return fail({"no face " + faceFile + " in " + fontsTsv.string()}, "unknown face");

    const fs::path out = assets / "fonts" / face->file;
    const fs::path tmp = assetc::scratchPathFor(out);
    fs::create_directories(out.parent_path());
    // Every layout feature is kept: Arabic joining, marks and CJK forms need theirs.
    const bool ran = assetc::runProgram(
        {python, "-m", "fontTools.subset", face->source, "--font-number=" + std::to_string(face->index),
         "--text-file=" + (charsDir / (face->file + ".txt")).string(), "--layout-features=*",
         "--notdef-outline", "--output-file=" + tmp.string()});
    std::error_code ec;
    if (!ran || !fs::exists(tmp)) {
        fs::remove(tmp, ec);
        return fail({"fontTools.subset failed on " + face->source}, ("cannot make " + face->file).c_str());
    }
    fs::rename(tmp, out, ec);
    if (ec) return fail({ec.message()}, ("cannot move " + face->file + " into place").c_str());
    return 0;
}

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "table" && argc == 8)
        return packageTable(argv[2], argv[3], argv[4], argv[5], argv[6], argv[7]);
    if (cmd == "subset" && argc == 7) return cutFace(argv[2], argv[3], argv[4], argv[5], argv[6]);
    std::fprintf(stderr,
                 "usage: assetc_texts table SRC_TABLE KEYS FONTS_TSV ASSETS_DIR CHARS_DIR VOICES_DIR\n"
                 "       assetc_texts subset PYTHON FONTS_TSV FACE CHARS_DIR ASSETS_DIR\n");
    return 2;
}
