// The headless runs of headless_run.h.
#include "headless_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/files.h"
#include "host/desktop/headless.h"
#include "host/desktop/options.h"

namespace headlesstest {

namespace {

// The folders to remove when the test program ends, however its tests ended.
struct FoldersToRemove {
    std::vector<std::string> dirs;
    ~FoldersToRemove() {
        // The error_code overload reports failure through ec instead of throwing; an exception
        // leaving this destructor would terminate the program.
        std::error_code ec;
        for (const auto& dir : dirs) std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

void removeAtExit(const std::string& dir) {
    // Built on the first call and destroyed at normal program exit, so one list serves every
    // caller.
    static FoldersToRemove folders;
    folders.dirs.push_back(dir);
}

std::string makeTempDir(const std::string& prefix) {
    // mkdtemp overwrites the six X's in place, so they must come last; afterwards pattern holds
    // the real path.
    std::string pattern = ::testing::TempDir() + prefix + "-XXXXXX";
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    removeAtExit(pattern);
    return pattern;
}

int HeadlessRun::count(const std::string& part) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding part twice adds one.
    for (const auto& line : trace) n += line.find(part) != std::string::npos;
    return n;
}

HeadlessRun headless(std::vector<std::string> args, const std::string& script) {
    const std::string dir = makeTempDir();
    if (!script.empty()) {
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the run starts.
        std::ofstream(dir + "/script.txt", std::ios::binary) << script;
        args.insert(args.end(), {"--script", dir + "/script.txt"});
    }
    args.insert(args.begin(), "--headless");
    args.insert(args.end(), {"--trace", dir + "/trace.jsonl"});
    HeadlessRun run;
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(args, options, error)) {
        ADD_FAILURE() << error;
        // Status is still -1 and the trace empty here; the folder stays until the program ends.
        return run;
    }
    std::ostringstream errors;
    run.status = desktop::runHeadless(options, errors);
    run.errors = errors.str();
    // An unreadable trace gives no lines rather than a failure, so callers check status first.
    std::istringstream in(engine::readFile(dir + "/trace.jsonl").value_or(""));
    for (std::string line; std::getline(in, line);) run.trace.push_back(line);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return run;
}

Json parseJson(const std::string& text) {
    // Malformed text gives a null pointer, for which cJSON_Delete is not called.
    return Json(cJSON_ParseWithLength(text.data(), text.size()), cJSON_Delete);
}

std::string tourScript() {
    std::istringstream tour(engine::readFile(KOLIRAMA_SOURCE_DIR "/docs/screenshots/tour.txt").value_or(""));
    std::string script;
    for (std::string line; std::getline(tour, line);)
        if (line.rfind("screenshot", 0) != 0) script += line + "\n";
    // Fails the test when the tour could not be read, since an empty script would run without
    // --script.
    EXPECT_NE(script.find("tap"), std::string::npos);
    return script;
}

std::string textOf(const cJSON* object, const char* key) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    // A null item is no string to cJSON, so a missing member also ends as "".
    return cJSON_IsString(item) ? item->valuestring : "";
}

}  // namespace headlesstest
