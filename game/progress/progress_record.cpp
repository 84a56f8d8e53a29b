// ProgressRecord: one key per count ("finished_7", "first_7", "last_7", "time_20811"). Days older
// than a week are dropped as the record is saved, so the file stays small.
#include "game/progress/progress_record.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/director.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

// The record of this game, opened on first use.
struct OpenedRecord {
    std::unique_ptr<ProgressRecord> record;
};

std::unique_ptr<ProgressRecord>& opened() { return director().kept<OpenedRecord>().record; }

std::string key(const char* what, int n) { return std::string(what) + "_" + std::to_string(n); }

constexpr const char* kFinished = "finished";
constexpr const char* kFirstTap = "first";
constexpr const char* kLast = "last";
constexpr const char* kTime = "time";

// A damaged or edited file may hold counts no play could make; they read as the nearest count
// that play could make, so the page's sums and the next count stay in range.
constexpr int kMostQuestions = 10'000'000;
constexpr int kSecondsInADay = 86'400;

// "finished_7" for an activity that exists, "time_20811": the names this record writes.
bool known(const std::string& name) {
    const std::size_t cut = name.find('_');
    if (cut == std::string::npos) return false;
    const std::string what = name.substr(0, cut);
    int n = 0;
    const char* first = name.data() + cut + 1;
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, n);
    if (error != std::errc() || end != last || key(what.c_str(), n) != name) return false;
    if (what == kTime) return true;
    return (what == kFinished || what == kFirstTap || what == kLast) && n >= 1 && n <= kActivities;
}

}  // namespace

ProgressRecord& ProgressRecord::get() {
    std::unique_ptr<ProgressRecord>& record = opened();
    if (!record) {
        const Store& settings = director().store();
        if (settings.path().empty()) {
            record = std::make_unique<ProgressRecord>(Store::inMemory());
        } else {
            // Inside the data folder the settings hold: saved only by the game that holds it.
            const std::filesystem::path beside =
                std::filesystem::path(settings.path()).parent_path() / "progress" / "progress.json";
            record = std::make_unique<ProgressRecord>(
                Store(beside.string(), settings.isShared() ? Store::Lock::Elsewhere : Store::Lock::Held));
        }
    }
    return *record;
}

// Destroys the record, so a reference taken from an earlier get() must not be used afterwards.
void ProgressRecord::close() { opened().reset(); }

ProgressRecord::ProgressRecord(Store store) : store_(std::move(store)) {
    std::vector<std::string> unknown;
    for (const auto& [name, value] : store_.values())
        if (!known(name)) unknown.push_back(name);
    if (unknown.empty()) return;
    for (const std::string& name : unknown) store_.erase(name);
    warn("progress: %zu entries of %s are not the record's own; they are dropped", unknown.size(),
         store_.path().c_str());
}

int ProgressRecord::today() { return director().host().today(); }

void ProgressRecord::questionStarted(int activity) {
    store_.setInt(key(kLast, activity), today());
    save();
}

void ProgressRecord::questionFinished(int activity, bool rightAtFirstTap) {
    const Activity a = this->activity(activity);
    const int finished = std::min(a.finished + 1, kMostQuestions);
    store_.setInt(key(kFinished, activity), finished);
    if (rightAtFirstTap) store_.setInt(key(kFirstTap, activity), std::min(a.rightAtFirstTap + 1, finished));
    store_.setInt(key(kLast, activity), today());
    save();
}

void ProgressRecord::addPlayTime(double seconds) {
    if (!(seconds > 0)) return;
    const double total = std::min(secondsPlayed(0) + seconds + 0.5, static_cast<double>(kSecondsInADay));
    store_.setInt(key(kTime, today()), static_cast<int>(total));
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
    a.finished = std::clamp(store_.getInt(key(kFinished, n)), 0, kMostQuestions);
    a.rightAtFirstTap = std::clamp(store_.getInt(key(kFirstTap, n)), 0, a.finished);
    if (store_.has(key(kLast, n))) a.lastDay = std::clamp(store_.getInt(key(kLast, n)), 0, today());
    return a;
}

int ProgressRecord::secondsPlayed(int daysAgo) const {
    return std::clamp(store_.getInt(key(kTime, today() - daysAgo)), 0, kSecondsInADay);
}

std::int64_t ProgressRecord::secondsThisWeek() const {
    std::int64_t total = 0;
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
