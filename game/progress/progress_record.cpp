// ProgressRecord: one key per count ("finished_7", "first_7", "last_7", "time_20811"). Days older
// than a week are dropped as the record is saved, so the file stays small.
#include "game/progress/progress_record.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/director.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"

using namespace engine;

namespace {

// Keeps the play counts in one lazily opened record. Each recording call changes its keys in the
// store and ends in save(), which prunes old days and flushes, so no caller has to save. The
// reading calls work from the same keys and write nothing.
std::unique_ptr<ProgressRecord>& opened() {
    static std::unique_ptr<ProgressRecord> record;
    return record;
}

std::string key(const char* what, int n) { return std::string(what) + "_" + std::to_string(n); }

constexpr const char* kFinished = "finished";
constexpr const char* kFirstTap = "first";
constexpr const char* kLast = "last";
constexpr const char* kTime = "time";

}  // namespace

ProgressRecord& ProgressRecord::get() {
    std::unique_ptr<ProgressRecord>& record = opened();
    if (!record) {
        const std::string settings = director().store().path();
        if (settings.empty()) {
            record = std::make_unique<ProgressRecord>(Store::inMemory());
        } else {
            // A folder of its own: the settings' folder is held by the settings while the game runs.
            const std::filesystem::path beside =
                std::filesystem::path(settings).parent_path() / "progress" / "progress.json";
            record = std::make_unique<ProgressRecord>(Store(beside.string()));
        }
    }
    return *record;
}

// Destroys the record, so a reference taken from an earlier get() must not be used afterwards.
void ProgressRecord::close() { opened().reset(); }

int ProgressRecord::today() { return director().host().today(); }

void ProgressRecord::questionStarted(int activity) {
    store_.setInt(key(kLast, activity), today());
    save();
}

void ProgressRecord::questionFinished(int activity, bool rightAtFirstTap) {
    store_.setInt(key(kFinished, activity), store_.getInt(key(kFinished, activity)) + 1);
    if (rightAtFirstTap) store_.setInt(key(kFirstTap, activity), store_.getInt(key(kFirstTap, activity)) + 1);
    // Set again although questionStarted() did so, since midnight may have passed in between.
    store_.setInt(key(kLast, activity), today());
    save();
}

// Rounds each call to whole seconds (12.5 adds 13, 0.4 adds 0) and credits all of it to the day of
// the call, even if play began before midnight.
void ProgressRecord::addPlayTime(double seconds) {
    if (seconds <= 0) return;
    const std::string day = key(kTime, today());
    store_.setInt(day, store_.getInt(day) + static_cast<int>(seconds + 0.5));
    save();
}

void ProgressRecord::clear() {
    // Names are gathered first so that nothing is erased while values() is being walked.
    std::vector<std::string> all;
    for (const auto& [name, value] : store_.values()) all.push_back(name);
    for (const std::string& name : all) store_.erase(name);
    save();
    log("progress: cleared");
}

ProgressRecord::Activity ProgressRecord::activity(int n) const {
    Activity a;
    a.finished = store_.getInt(key(kFinished, n));
    a.rightAtFirstTap = store_.getInt(key(kFirstTap, n));
    // Without a stored day, lastDay keeps its -1; day 0 would be a real date.
    if (store_.has(key(kLast, n))) a.lastDay = store_.getInt(key(kLast, n));
    return a;
}

int ProgressRecord::secondsPlayed(int daysAgo) const { return store_.getInt(key(kTime, today() - daysAgo)); }

int ProgressRecord::secondsThisWeek() const {
    int total = 0;
    for (int d = 0; d < kWeek; ++d) total += secondsPlayed(d);
    return total;
}

void ProgressRecord::save() {
    const std::string prefix = std::string(kTime) + "_";
    // Today counts as one of the seven days: on day 20811 the oldest kept is 20805, the last one
    // secondsThisWeek() reads.
    const int oldest = today() - kWeek + 1;
    std::vector<std::string> stale;
    for (const auto& [name, value] : store_.values()) {
        // rfind from position 0 matches only at the start, so keys such as "finished_7" are never
        // taken for days.
        if (name.rfind(prefix, 0) == 0 && std::atoi(name.c_str() + prefix.size()) < oldest)
            stale.push_back(name);
    }
    for (const std::string& name : stale) store_.erase(name);
    store_.flush();
}
