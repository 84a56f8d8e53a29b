// Table format (tab separated):
//   # comment
//   [TEMPLATE DEST]<TAB>key=value...      starts a group: template file, destination folder, shared values
//   NAME<TAB>key=value...                 one picture of the group, its own values override the group's
// A template may mark one element <g id="fit" data-fit="X Y W H MODE" transform="{{fit}}">: the
// generator measures what that element paints and sets {{fit}} so it sits centred in the box
// (MODE "width": squeezed sideways only, keeping the baseline — for letters; "both": scaled evenly).
#include "tools/assetc/pictures/generator.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "tools/assetc/pictures/files.h"
#include "tools/assetc/pictures/svg_render.h"

namespace pictures {

namespace {

// Turns the family tables into SVG files, one for each row that succeeds. generateFamilies walks a
// table line by line, keeps the current group's template and values, and hands each row to render,
// which expands the template, measures the marked element if there is one, and expands again with
// the transform found. Values are escaped for XML as they are inserted, while included files go in
// as markup. A bad row or group is logged and makes the result false, but the rest still runs.
// Drawings not made in this run are removed at the end.
std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Empty fields are dropped, so several tabs in a row may line up columns: "A", two tabs and "w=3"
// give two fields. A blank line gives none.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, '\t')) {
        if (!field.empty()) {
            out.push_back(field);
        }
    }
    return out;
}

// Splits at the first "=", so a value may hold more of them: "d=a=b" sets d to "a=b". A key
// already present is overwritten, which lets a row override its group; a field without "=" is
// ignored.
void addParams(Params& params, const std::vector<std::string>& fields, size_t first) {
    for (size_t i = first; i < fields.size(); ++i) {
        const auto eq = fields[i].find('=');
        if (eq != std::string::npos) {
            params[fields[i].substr(0, eq)] = fields[i].substr(eq + 1);
        }
    }
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// The transform that places the measured ink box in the wanted box.
std::string fitTransform(const Box& ink, double bx, double by, double bw, double bh,
                         const std::string& mode) {
    // An element that paints nothing has no size to divide by, so it gets an empty transform.
    if (ink.w <= 0 || ink.h <= 0) {
        return "";
    }
    const double cx = ink.x + ink.w / 2, cy = ink.y + ink.h / 2;
    double sx = 1, sy = 1;
    double ty = 0;
    if (mode == "width") {
        // Wide letters (M, W) are squeezed a little; only very wide ones also get smaller.
        sx = std::min(1.0, bw / ink.w);
        // Below 0.8 the height shrinks as well, so that width to height never drops under 0.8: ink
        // 200 wide in a box of 100 gives sx 0.5 and sy 0.625. Here ty keeps the ink's vertical
        // centre in place; otherwise it stays 0 and the baseline does not move. The box's by and
        // bh play no part in this mode.
        if (sx < 0.8) {
            sy = sx / 0.8;
            ty = cy - sy * cy;
        }
    } else {
        // Every mode other than "width" lands here. The tighter side sets the scale and 1.0
        // prevents enlarging: ink 100x50 in a 50x50 box gets 0.5.
        sx = sy = std::min({1.0, bw / ink.w, bh / ink.h});
        ty = by + bh / 2 - sy * cy;
    }
    // SVG applies the scale first and the shift after it, so the shift starts from the scaled
    // centre: with cx 60, sx 0.5 and a box from 0 to 100, tx is 50 - 30 = 20, and 60 lands on 50.
    const double tx = bx + bw / 2 - sx * cx;
    return "translate(" + number(tx) + " " + number(ty) + ") scale(" + number(sx) + " " + number(sy) + ")";
}

std::optional<std::string> render(const std::string& tmpl, Params params, const fs::path& templatesDir,
                                  const std::string& label) {
    // expandTemplate fails on a key without a value, so fit must exist even before it is known.
    // Empty, it also lets the element be measured untransformed. The parameters are a copy, so the
    // caller's group is untouched.
    params["fit"] = "";
    auto svg = expandTemplate(tmpl, params, templatesDir, label);
    if (!svg) {
        return std::nullopt;
    }
    static const std::regex fitRe(R"re(data-fit="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) (\w+)")re");
    std::smatch m;
    // The box is read from the expanded text, so its numbers may themselves come from table
    // values. Without a data-fit the first expansion is already the result.
    if (!std::regex_search(*svg, m, fitRe)) {
        return svg;
    }
    auto measured = measureElement(*svg, "fit", label);
    if (!measured) {
        return std::nullopt;
    }
    params["fit"] =
        fitTransform(measured->ink, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]);
    // Starts again from the template, because {{fit}} is already gone from the expanded text.
    return expandTemplate(tmpl, params, templatesDir, label);
}

}  // namespace

std::optional<std::string> expandTemplate(const std::string& text, const Params& params,
                                          const fs::path& templatesDir, const std::string& label, int depth) {
    // The template itself is depth 0, so includes may nest four deep. The limit also ends a file
    // that includes itself.
    if (depth > 4) {
        std::fprintf(stderr, "pictures: %s: includes nest too deep\n", label.c_str());
        return std::nullopt;
    }
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t open = text.find("{{", pos);
        if (open == std::string::npos) {
            out += text.substr(pos);
            return out;
        }
        const size_t close = text.find("}}", open);
        if (close == std::string::npos) {
            std::fprintf(stderr, "pictures: %s: unclosed {{ in a template\n", label.c_str());
            return std::nullopt;
        }
        out += text.substr(pos, open - pos);
        // In "a{{k}}b" open is 1 and close is 4, so the key is the one character at 3, and the
        // scan goes on at 6.
        const std::string key = text.substr(open + 2, close - open - 2);
        const bool include = key.rfind("include:", 0) == 0;
        const bool includeParam = key.rfind("include-param:", 0) == 0;
        if (include || includeParam) {
            // {{include:FILE}} names the file itself, {{include-param:KEY}} takes it from a value.
            std::string file = key.substr(include ? 8 : 14);
            // A key without a value leaves the name empty, which the check below refuses.
            if (includeParam) {
                auto it = params.find(file);
                file = it != params.end() ? it->second : "";
            }
            // Included files come from the templates folder only: no path may leave it.
            if (file.find("..") != std::string::npos || file.empty() || file[0] == '/') {
                std::fprintf(stderr, "pictures: %s: refusing include \"%s\"\n", label.c_str(), file.c_str());
                return std::nullopt;
            }
            auto part = readFile(templatesDir / file);
            if (!part) {
                std::fprintf(stderr, "pictures: %s: missing include %s\n", label.c_str(), file.c_str());
                return std::nullopt;
            }
            auto expanded = expandTemplate(*part, params, templatesDir, label, depth + 1);
            if (!expanded) {
                return std::nullopt;
            }
            out += *expanded;
        } else {
            auto it = params.find(key);
            if (it == params.end()) {
                std::fprintf(stderr, "pictures: %s: no value for {{%s}}\n", label.c_str(), key.c_str());
                return std::nullopt;
            }
            out += escapeXml(it->second);
        }
        // The scan resumes after the braces in the source text, so "{{" inside an inserted value
        // is not expanded again.
        pos = close + 2;
    }
}

bool generateFamilies(const fs::path& templatesDir, const fs::path& out, const fs::path& stamp) {
    std::vector<fs::path> tables;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(templatesDir, ec)) {
        if (entry.path().extension() == ".families") {
            tables.push_back(entry.path());
        }
    }
    // A fixed order keeps the log and the stamp's listing the same from run to run.
    std::sort(tables.begin(), tables.end());

    bool ok = true;
    // Paths are built from out, as are those listed in the cleanup below, so the two compare
    // equal.
    std::set<fs::path> made;
    std::string listing;
    for (const auto& table : tables) {
        auto text = readFile(table);
        if (!text) {
            std::fprintf(stderr, "pictures: cannot read %s\n", table.c_str());
            ok = false;
            continue;
        }
        std::istringstream lines(*text);
        // An empty tmpl means that no usable group is open. It is declared for each table, so a
        // group does not reach into the next one.
        std::string line, tmplName, dest, tmpl;
        Params group;
        int lineNo = 0;
        while (std::getline(lines, line)) {
            ++lineNo;
            const auto fields = splitTabs(line);
            if (fields.empty() || fields[0][0] == '#') {
                continue;
            }
            const std::string where = table.filename().string() + ":" + std::to_string(lineNo);
            if (fields[0][0] == '[') {
                // Takes off the brackets; template and destination are then split at white space.
                std::istringstream head(fields[0].substr(1, fields[0].size() - 2));
                head >> tmplName >> dest;
                auto t = readFile(templatesDir / tmplName);
                // The destination must be a single folder name, because the cleanup looks just one
                // level below out.
                if (!t || dest.empty() || dest.find('/') != std::string::npos ||
                    dest.find("..") != std::string::npos) {
                    std::fprintf(stderr, "pictures: %s: bad group %s\n", where.c_str(), fields[0].c_str());
                    // Without this the rows of a bad group would be drawn with the previous
                    // group's template.
                    tmpl.clear();
                    ok = false;
                    continue;
                }
                tmpl = *t;
                group.clear();
                addParams(group, fields, 1);
                continue;
            }
            const std::string& name = fields[0];
            if (tmpl.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
                std::fprintf(stderr, "pictures: %s: %s has no usable group\n", where.c_str(), name.c_str());
                ok = false;
                continue;
            }
            // The order sets the priority: group values, then the name, then the row's own values,
            // which may replace either.
            Params params = group;
            params["name"] = name;
            addParams(params, fields, 1);
            auto svg = render(tmpl, params, templatesDir, where + " " + name);
            if (!svg) {
                ok = false;
                continue;
            }
            const fs::path file = out / dest / (name + ".svg");
            // The write stands before "&& ok" so that it still runs after an earlier failure.
            ok = writeFileIfChanged(file, *svg) && ok;
            made.insert(file);
            listing += dest + "/" + name + "\n";
        }
    }

    // Drawings that no table names any more must not linger in an atlas.
    for (const auto& dir : fs::directory_iterator(out, ec)) {
        // The listing is complete before anything is removed, so deleting cannot disturb the
        // iteration. Files other than .svg stay.
        for (const auto& file : svgFilesIn(dir.path())) {
            if (!made.count(file)) {
                fs::remove(file, ec);
            }
        }
    }
    return writeFile(stamp, listing) && ok;
}

}  // namespace pictures
