// The user's data folder: found from the environment or the password database, made with 0700.
#include "host/desktop/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/platform/log.h"

namespace desktop {

namespace {

// HOME, else the user's home in the password database (HOME is unset under some service
// managers and in cleaned environments); empty when neither names a folder.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home && *home) return home;
    // sysconf answers -1 when the system names no limit; the buffer is then 16384 bytes.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // For a user without an entry the call returns 0 but leaves found null, so both are tested.
    // pw_dir points into buffer, and the returned string copies it before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return "";
    return found->pw_dir;
}

}  // namespace

std::string userDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as the XDG rules ask, and the home folder is used.
    if (xdg && *xdg == '/') return std::string(xdg) + "/kolirama";
    const std::string home = homeFolder();
    if (home.empty() || home[0] != '/') return "";
    return home + "/.local/share/kolirama";
}

std::string storeFile(const std::string& dir) { return dir + "/settings.json"; }

bool makeDirectories(const std::string& dir) {
    const std::filesystem::path home = std::filesystem::path(homeFolder()).lexically_normal();
    // Takes each prefix that ends before a slash or at the end of dir: for "/a/b", at stops at 2
    // and 4, giving "/a" and "/a/b". Starting at 1 skips the leading slash.
    for (std::size_t at = 1; at <= dir.size(); ++at) {
        if (at != dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        struct stat info {};
        if (::stat(part.c_str(), &info) == 0) continue;
        if (!home.empty() && std::filesystem::path(part).lexically_normal() == home) {
            engine::warn("the home folder %s does not exist; it is not made", part.c_str());
            return false;
        }
        // EEXIST is no failure: another process may have made the folder since stat looked.
        // Folders that were already there keep their mode.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            engine::warn("cannot create the folder %s: %s", part.c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

std::unique_ptr<engine::Store> openSettings(const std::string& dir) {
    // Tested before makeDirectories, which finds nothing to make for an empty name and returns
    // true; storeFile would then give "/settings.json", in the root folder.
    if (dir.empty()) {
        engine::warn(
            "there is no home folder to keep the settings in; this game plays on but saves "
            "neither its settings nor its progress");
        return std::make_unique<engine::Store>(engine::Store::inMemory());
    }
    if (!makeDirectories(dir)) {
        engine::warn("%s cannot be made; this game plays on but saves neither its settings nor its progress",
                     dir.c_str());
        return std::make_unique<engine::Store>(engine::Store::inMemory());
    }
    return std::make_unique<engine::Store>(storeFile(dir));
}

}  // namespace desktop
