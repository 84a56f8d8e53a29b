// printf-style log lines handed to the host's sinks. Without sinks, diagnostics are dropped and
// warnings go to stderr, so a problem is never silent.
#include "engine/platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

LogSinks sinks;

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return fmt;
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    if (sinks.diagnostic) sinks.diagnostic(line);
}

void warn(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    if (sinks.warning)
        sinks.warning(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void setLogSinks(LogSinks s) { sinks = std::move(s); }

}  // namespace engine
