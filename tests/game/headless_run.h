// Runs the real game through the headless driver as its command line would, for the tests that
// read its trace: a fresh folder per run, the trace's lines, and small readers of its JSON.
#pragma once

#include <cjson/cJSON.h>

#include <memory>
#include <string>
#include <vector>

namespace headlesstest {

// A new empty folder under the test's temporary directory, removed when the test program ends.
std::string makeTempDir(const std::string& prefix = "kolirama-headless");
// Removes that folder when the test program ends.
void removeAtExit(const std::string& dir);

struct HeadlessRun {
    int status = -1;
    std::vector<std::string> trace;
    std::string errors;

    bool has(const std::string& part) const { return count(part) > 0; }
    int count(const std::string& part) const;
};

// `kolirama --headless ARGS [--script FILE] --trace FILE` with the script (if any) and the trace
// in a fresh folder, which is removed afterwards.
HeadlessRun headless(std::vector<std::string> args, const std::string& script = "");

// The README's screenshot tour (docs/screenshots/tour.txt) without its screenshots, which the trace
// does not show.
std::string tourScript();

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;
Json parseJson(const std::string& text);
// A member's text, or "" when it is missing or no text.
std::string textOf(const cJSON* object, const char* key);

}  // namespace headlesstest
