// printf-style diagnostics. Lines go to the sinks set by the host: stderr on the desktop (only
// with --verbose, the game writes some every frame), every line into a headless trace.
#pragma once

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Problems a user or developer should see even without --verbose (a missing file, a broken store).
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct LogSinks {
    std::function<void(const std::string& line)> diagnostic;  // log()
    std::function<void(const std::string& line)> warning;     // warn()
};
void setLogSinks(LogSinks sinks);

}  // namespace engine
