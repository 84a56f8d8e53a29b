// Standard error put into a temporary file for a while, then logged.
#include "engine/platform/held_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/log.h"

namespace engine {

// Points the standard error descriptor at a nameless temporary file, which also catches writes
// that bypass stdio; the destructor restores it and logs the text. saved_ stays -1 when nothing
// was redirected.
HeldLibraryOutput::HeldLibraryOutput() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/kolirama-held-XXXXXX";
    file_ = mkstemp(pattern.data());
    if (file_ < 0) return;  // nothing held: the lines go where they always went
    unlink(pattern.c_str());
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(file_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
    }
}

HeldLibraryOutput::~HeldLibraryOutput() {
    if (saved_ >= 0) {
        std::fflush(stderr);
        // Restored before logging, since a sink may itself write to standard error.
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::string text;
        char buffer[4096];
        // The duplicated descriptor shares its offset with file_, so the writes left it at the
        // end.
        lseek(file_, 0, SEEK_SET);
        for (ssize_t n; (n = read(file_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            // Empty lines are dropped: "a\n\nb" logs "a" and "b".
            if (end > at) log("%s", text.substr(at, end - at).c_str());
            at = end + 1;
        }
    }
    if (file_ >= 0) close(file_);
}

}  // namespace engine
