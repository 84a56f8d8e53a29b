// What the parents' progress page shows, kept on the device in its own file beside the settings
// ("progress/progress.json", saved as the settings are): per activity the finished questions, those
// finished without a wrong tap, and the day it was last played; and the seconds played on each
// of the last seven days. Days come from the host (days since 1 January 1970, local time), so
// nothing here reads a clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/store.h"

class ProgressRecord {
  public:
    static constexpr int kWeek = 7;

    struct Activity {
        int finished = 0;
        int rightAtFirstTap = 0;
        int lastDay = -1;  // -1: never played
    };

    // The record beside the running settings, opened on first use (in memory when the settings
    // are).
    static ProgressRecord& get();
    // Forgets the open record: the next get() reads the file again (a new launch).
    static void close();

    // Entries the record does not write itself are dropped (with a line).
    explicit ProgressRecord(engine::Store store);

    static int today();
    void questionStarted(int activity);
    void questionFinished(int activity, bool rightAtFirstTap);
    void addPlayTime(double seconds);
    void clear();

    Activity activity(int n) const;
    // Every count reads within what play could make: at most ten million finished questions,
    // at most a day's seconds a day, a last day played not after today.
    // Seconds played on the day `daysAgo` days before today (0 = today).
    int secondsPlayed(int daysAgo) const;
    std::int64_t secondsThisWeek() const;

  private:
    void save();
    engine::Store store_;
};
