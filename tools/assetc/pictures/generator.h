// The picture families (letters, digits, shapes, crayons, flags, activity icons, stamps) are made
// from SVG templates and the tables in assets/src/pictures/templates/*.families.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace pictures {

using Params = std::map<std::string, std::string>;

// Replaces {{key}} by the (XML-escaped) value, {{include:FILE}} by that file of the templates
// folder and {{include-param:KEY}} by the file the value of KEY names (included files are expanded
// too). Nothing, after a log line, if a value or a file is missing.
std::optional<std::string> expandTemplate(const std::string& text, const Params& params,
                                          const std::filesystem::path& templatesDir, const std::string& label,
                                          int depth = 0);

// Reads every "*.families" table of the templates folder and writes OUT/<dest>/<name>.svg for each
// row (unchanged files are left alone; drawings no table names any more are removed), then STAMP.
bool generateFamilies(const std::filesystem::path& templatesDir, const std::filesystem::path& out,
                      const std::filesystem::path& stamp);

}  // namespace pictures
